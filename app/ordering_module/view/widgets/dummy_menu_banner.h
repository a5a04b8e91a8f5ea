#pragma once

#include <QFrame>

#include <functional>

class QPushButton;

// "You are previewing a sample menu": the way to add the real menu (left
// out when none of its screens is offered) and a test online order.
class DummyMenuBanner : public QFrame {
    Q_OBJECT

public:
    DummyMenuBanner(std::function<void()> onAddRealMenu, std::function<void()> onTestOrder, bool narrow,
                    QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_add; }
    QPushButton *testOrderButton() const { return m_testOrder; }

private:
    QPushButton *m_add = nullptr;
    QPushButton *m_testOrder = nullptr;
};
