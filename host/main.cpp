#include "customer_display/display_process.h"
#include "engine_window.h"
#include "engine/font_configuration.h"
#include "platform_services/host_probe.h"
#include "utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#if defined(_WIN32)
#include <windows.h>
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
