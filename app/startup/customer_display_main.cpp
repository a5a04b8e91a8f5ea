// The entry of a process that drives a second, customer-facing screen. The
// desktop host never starts one; the display itself comes with the customer
// display module, and this entry only prepares what it stands on.
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"

#include "engine/platform_channels.h"

#include <QDebug>
#include <QStandardPaths>

namespace {

QCoro::Task<> prepareDisplay()
{
    // Every failure here is ignored: a display without settings still shows.
    try {
        co_await AppPref::init();
    } catch (const std::exception &error) {
        qDebug() << "Customer display: preferences not available:" << error.what();
    }
}

}   // namespace

TABLORIX_APP_EXPORT int customerDisplayMain(const engine::EngineStartSettings &settings,
                                            engine::PlatformChannels &channels, QWidget &view)
{
    Q_UNUSED(view);
    platform::bindChannels(&channels);
    assets::setRoot(settings.assetsPath);
    // The display's store lives in the documents folder itself.
    localdb::LocalStore::global().init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    prepareDisplay();
    return 0;
}
