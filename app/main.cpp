// The app's entry point: binds the host's channels and builds the root of
// the user interface in the engine's view.
#include "core/platform/method_channel.h"
#include "root_shell.h"
#include "single_instance_manager.h"

#include "engine/platform_channels.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {

QCoro::Task<> startApp(QStringList arguments)
{
    try {
        // A second copy is ended by the host once it has handed over.
        co_await SingleInstanceManager::initialize(std::move(arguments), [](const QStringList &) {});
    } catch (const std::exception &error) {
        qWarning() << "single instance guard:" << error.what();
    }
}

} // namespace

TABLORIX_APP_EXPORT int tablorix_app_main(const engine::EngineStartSettings &settings,
                                          engine::PlatformChannels &channels, QWidget &view)
{
    platform::bindChannels(&channels);

    auto *layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootShell(&view));

    startApp(settings.arguments);
    return 0;
}
