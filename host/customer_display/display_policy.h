#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Where and whether the counter shows its customer display, and the command
// line that tells the display process so: plain functions of what the
// system has, so that every case is checked without screens.
namespace customer_display {

enum class ConnectMode {
    Physical,               // full screen on a second screen, when there is one
    SimulateConnected,      // a window beside the main one, on its screen
    SimulateDisconnected,   // none
};

// "physical", "simulate_connected" or "simulate_disconnected".
std::optional<ConnectMode> connectModeFromText(const QString &text);

// The screen for the display: the first of the system's screens that is not
// the main window's (-1 for an unknown one counts as the primary, the
// first); -1 when there is none.
int secondScreen(int screenCount, int mainWindowScreen);

struct DisplayPlacement {
    bool shown = false;
    int screen = -1;         // index in the system's list of screens; -1 the primary
    bool windowed = false;   // a 1024x600 window; otherwise frameless full screen

    friend bool operator==(const DisplayPlacement &, const DisplayPlacement &) = default;
};

DisplayPlacement placeDisplay(ConnectMode mode, int screenCount, int mainWindowScreen);

// What the display process reads from its command line.
struct DisplayOptions {
    QString serverName;
    int screen = -1;
    bool windowed = false;
};

inline constexpr auto kServerArgument = "--customer-display=";
inline constexpr auto kScreenArgument = "--display-screen=";
inline constexpr auto kWindowedArgument = "--display-windowed";

// The arguments that start this program as the display of `placement`. A
// windowed display names its screen too, so that it opens beside the main
// window.
QStringList displayArguments(const QString &serverName, const DisplayPlacement &placement);
// None when the arguments do not ask for a display process; a screen that is
// not a number reads as the primary.
std::optional<DisplayOptions> displayOptions(const QStringList &arguments);

// The wait before the next start of a display that ended: 1 s, doubled at
// each try up to 30 s; a run of a minute or more starts again from 1 s.
class RestartBackoff {
public:
    using ms = std::chrono::milliseconds;

    static constexpr ms kFirst{1000};
    static constexpr ms kLongest{30000};
    static constexpr ms kCleanRun{60000};

    // The delay after a run that lasted `ranFor`.
    ms next(ms ranFor);
    void reset() { m_next = kFirst; }

private:
    ms m_next = kFirst;
};

}   // namespace customer_display
