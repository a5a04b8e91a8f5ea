#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class QWidget;

// The four toasts: cards at the top right of the main window with a bell, the
// message and a close button, each closing by itself 3 seconds after it
// appeared; newer toasts stack above older ones. Callers pass text that is
// already translated. Safe to call from state holders: nothing here needs a
// widget from the caller.
class CustomToast {
public:
    enum class Kind {
        Success,           // brand teal, message as title
        Failure,           // failure red, message as title
        Information,       // brand teal, longer message as body, black text
        DetailedFailure,   // failure red, longer message as body
    };
    struct Shown {
        Kind kind;
        QString message;
    };
    using Clock = std::function<std::chrono::milliseconds()>;

    static void showCustomToast(const QString &message);
    static void showFailedCustomToast(const QString &message);
    static void showToast(const QString &message);
    static void showDetailedFailedCustomToast(const QString &message);
    static void show(Kind kind, const QString &message);

    // The window the toasts appear on; until set, the active window (or the
    // first visible one). Without any window the message goes to the debug log.
    static void setHost(QWidget *window);
    // What "now" is, for the closing time (tests step it by hand); empty
    // restores the steady clock.
    static void setClock(Clock clock);
    // How often the closing times are checked while toasts are shown.
    static void setCheckInterval(std::chrono::milliseconds interval);

    // The toasts on screen, newest first.
    static QList<Shown> shown();
    // Closes the toasts whose time is up (the periodic check does the same).
    static void closeExpired();
    static void closeAll();
};
