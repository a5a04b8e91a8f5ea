/*
 * Decides where the customer display goes, carries that decision to the display process as
 * command-line arguments, and paces its restarts. One side turns a mode and the screens into a
 * placement and then into arguments; the other parses them back with the same constants. Only the
 * backoff keeps state between calls.
 */
#include "display_policy.h"

#include <algorithm>

namespace customer_display {

std::optional<ConnectMode> connectModeFromText(const QString &text)
{
    if (text == QLatin1String("physical"))
        return ConnectMode::Physical;
    if (text == QLatin1String("simulate_connected"))
        return ConnectMode::SimulateConnected;
    if (text == QLatin1String("simulate_disconnected"))
        return ConnectMode::SimulateDisconnected;
    return std::nullopt;
}

int secondScreen(int screenCount, int mainWindowScreen)
{
    // With two screens and the main window on screen 1, the loop returns 0; with the main window
    // unknown, it counts as screen 0 and the loop returns 1.
    const int main = mainWindowScreen < 0 ? 0 : mainWindowScreen;
    for (int index = 0; index < screenCount; ++index)
        if (index != main)
            return index;
    return -1;
}

DisplayPlacement placeDisplay(ConnectMode mode, int screenCount, int mainWindowScreen)
{
    switch (mode) {
    case ConnectMode::Physical: {
        const int screen = secondScreen(screenCount, mainWindowScreen);
        return DisplayPlacement{screen >= 0, screen, false};
    }
    case ConnectMode::SimulateConnected: {
        // An index outside the list becomes -1, the primary screen; the window is shown either
        // way.
        const bool known = mainWindowScreen >= 0 && mainWindowScreen < screenCount;
        return DisplayPlacement{true, known ? mainWindowScreen : -1, true};
    }
    case ConnectMode::SimulateDisconnected:
        break;
    }
    return {};
}

QStringList displayArguments(const QString &serverName, const DisplayPlacement &placement)
{
    QStringList arguments{QLatin1String(kServerArgument) + serverName};
    if (placement.windowed)
        arguments << QLatin1String(kWindowedArgument);
    // A screen of -1 is left out, and the parser's default gives the same -1 back.
    if (placement.screen >= 0)
        arguments << QLatin1String(kScreenArgument) + QString::number(placement.screen);
    return arguments;
}

std::optional<DisplayOptions> displayOptions(const QStringList &arguments)
{
    std::optional<DisplayOptions> options;
    // Held aside until the end, because these arguments may come before the server's, which is the
    // one that creates the options.
    int screen = -1;
    bool windowed = false;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String(kServerArgument))) {
            options.emplace();
            options->serverName = argument.mid(qsizetype(qstrlen(kServerArgument)));
        } else if (argument.startsWith(QLatin1String(kScreenArgument))) {
            bool ok = false;
            const int index = argument.mid(qsizetype(qstrlen(kScreenArgument))).toInt(&ok);
            screen = ok && index >= 0 ? index : -1;
        } else if (argument == QLatin1String(kWindowedArgument)) {
            windowed = true;
        }
    }
    if (options) {
        options->screen = screen;
        options->windowed = windowed;
    }
    return options;
}

RestartBackoff::ms RestartBackoff::next(ms ranFor)
{
    if (ranFor >= kCleanRun)
        m_next = kFirst;
    const ms delay = m_next;
    // Short runs in a row wait 1, 2, 4, 8, 16 and then 30 s, as 32 is over the limit.
    m_next = std::min(m_next * 2, kLongest);
    return delay;
}

}   // namespace customer_display
