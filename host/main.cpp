#include "customer_display/display_process.h"
#include "engine_window.h"
#include "engine/font_configuration.h"
#include "platform_services/host_probe.h"
#include "utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The command line as the display mode reads it.
QStringList argumentList(const std::vector<std::string> &arguments)
{
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromUtf8(argument.data(), qsizetype(argument.size()));
    return list;
}

#if !defined(_WIN32)
// A termination request (SIGTERM from a logout or a service manager, SIGINT
// from the terminal) closes the main window as its close button would, so
// the app's own exit runs instead of the process being cut off. The handler
// only writes a byte; the loop does the rest.
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

void closeOnTermination(QWidget *window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    ::fcntl(terminationPipe[1], F_SETFL, O_NONBLOCK);
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminationPipe[0], &byte, 1);
        window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#endif

// Steps of the start shared by every platform, from the project to the loop.
int runHost(std::vector<std::string> arguments, const QElapsedTimer &sinceStart)
{
    // Started by a counter to drive its customer display.
    if (const auto display = customer_display::displayOptions(argumentList(arguments)))
        return RunCustomerDisplay(*display, std::move(arguments));

    EngineProject project(L"data");
    project.SetEntryPointArguments(std::move(arguments));

    EngineWindow window(project);
    window.SetFirstFrameObserver([&window, &sinceStart] {
        host_probe::report(QStringLiteral("first-frame %1").arg(sinceStart.elapsed()));
        if (qEnvironmentVariableIntValue("TABLORIX_CLOSE_AFTER_FIRST_FRAME") == 1) {
#if defined(_WIN32)
            PostMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
#else
            QTimer::singleShot(0, window.GetHandle(), [&window] { window.GetHandle()->close(); });
#endif
        }
    });
    if (!window.Create(L"tablorix_pos", WindowPoint{10, 10}, WindowSize{1280, 720}))
        return 1;
    window.SetQuitOnClose(true);
#if !defined(_WIN32)
    closeOnTermination(window.GetHandle());
#endif
    return QApplication::exec();
}

}   // namespace

#if defined(_WIN32)

int APIENTRY wWinMain(_In_ HINSTANCE, _In_opt_ HINSTANCE, _In_ wchar_t *, _In_ int)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    engine::font_configuration::beginReading();
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        AttachOrOpenConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    QApplication application(__argc, __argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int status = runHost(CommandLineArguments(), sinceStart);

    ::CoUninitialize();
    return status;
}

#else

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    engine::font_configuration::beginReading();
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    QApplication application(argc, argv);
    // The main window ends the loop itself when it is destroyed with quit-on-close.
    QApplication::setQuitOnLastWindowClosed(false);
    return runHost(std::move(arguments), sinceStart);
}

#endif
