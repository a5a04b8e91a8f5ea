#include "engine/font_configuration.h"

#if defined(TABLORIX_HAS_FONTCONFIG)
#include <QByteArray>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>
#endif

namespace engine::font_configuration {

#if defined(TABLORIX_HAS_FONTCONFIG)

namespace {

struct Reader {
    std::thread thread;
    ~Reader()
    {
        if (thread.joinable())
            thread.join();
    }
};

Reader &reader()
{
    static Reader instance;
    return instance;
}

}   // namespace

void beginReading()
{
    // Off-screen platforms start in less time than the reading takes: there
    // it would only be waited for.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return;
    if (reader().thread.joinable())
        return;
    try {
        reader().thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the configuration is read at the first font, as without this.
    }
}

void awaitReading()
{
    if (reader().thread.joinable())
        reader().thread.join();
}

#else

void beginReading() {}
void awaitReading() {}

#endif

}   // namespace engine::font_configuration
