#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace settings {

// The way back out of a settings editor that holds unsaved changes: the
// back arrows (through requestBack()), Escape, the system back key and the
// mouse's back button leave the screen at once while nothing would be lost,
// and otherwise only once the unsaved-changes question is answered "exit
// without saving". One question at a time; a screen that is leaving is not
// asked again.
class LeaveGuard : public QObject {
    Q_OBJECT

public:
    // `asks` tells, at the moment of leaving, whether leaving would lose changes.
    LeaveGuard(QWidget *screen, std::function<bool()> asks);

    void requestBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leave();

    QWidget *m_screen;
    std::function<bool()> m_asks;
    bool m_asking = false;
    bool m_closing = false;
};

}   // namespace settings
