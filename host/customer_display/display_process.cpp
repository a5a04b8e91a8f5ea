/*
 * Runs the customer display as a process of its own: opens a window on the display's entry point,
 * places it, links it to the counter and stays in the event loop until the link ends or the window
 * closes. The link's callback both records the exit code and stops the loop.
 */
#include "display_process.h"

#include "display_link.h"
#include "engine_window.h"
#include "platform_services/host_probe.h"

#include "engine/channel_names.h"
#include "engine/platform_channels.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr WindowSize kWindowedSize{1024, 600};

QScreen *displayScreen(int index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The index comes from the command line and may not match the screens present here, so the
    // primary stands in; the result is null when there is no screen at all.
    return index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
}

}   // namespace

int RunCustomerDisplay(const customer_display::DisplayOptions &options, std::vector<std::string> arguments)
{
    using customer_display::DisplayLink;
    if (options.serverName.isEmpty()) {
        qWarning("tablorix_pos: the customer display needs the counter's name");
        return DisplayLink::Unreachable;
    }

    EngineProject project(L"data");
    project.SetEntryPoint(engine::kCustomerDisplayEntryPoint);
    project.SetEntryPointArguments(std::move(arguments));
    // The display's app has no platform services: it only shows what it is sent.
    EngineWindow window(project, nullptr);
#if defined(_WIN32)
    window.UseWindowClass(engine::kDisplayWindowClassName);
#endif

    QScreen *screen = displayScreen(options.screen);
    // Without a screen the area is an empty rectangle at 0, 0, and the window is asked for at 10,
    // 10.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!window.Create(L"Customer Display", WindowPoint{area.x() + 10, area.y() + 10}, kWindowedSize))
        return 1;
    if (options.windowed)
        window.Center();
    else
        window.SetFullScreenOn(screen);
    // Closing the window ends the process; the counter starts it again.
    window.SetQuitOnClose(true);
    window.SetFirstFrameObserver([] { host_probe::report(QStringLiteral("display-first-frame")); });

    int exitCode = 0;
    // The link keeps a reference to the window's channels and its callback one to exitCode, so
    // both are declared before it and outlive it.
    DisplayLink link(*window.channels(), [&exitCode](int code) {
        host_probe::report(QStringLiteral("display-link-ended %1").arg(code));
        exitCode = code;
        // Queued: a name nobody answers fails before the loop runs.
        QMetaObject::invokeMethod(
            qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    });
    link.connectTo(options.serverName);
    const int status = QApplication::exec();
    // A failed link keeps its own code, 2 or 3; when the counter simply left, the code is 0 and
    // the loop's status is returned.
    return exitCode != 0 ? exitCode : status;
}
