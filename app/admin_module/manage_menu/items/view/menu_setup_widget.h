#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace manageitem {

// What the items tab shows while the shop has no items at all: the way to
// scan a printed menu and the way to type the items in. A card whose way is
// not given is not shown.
class MenuSetupWidget : public QWidget {
    Q_OBJECT

public:
    struct Ways {
        std::function<void()> scan;
        std::function<void()> addManually;
    };

    explicit MenuSetupWidget(Ways ways, QWidget *parent = nullptr);

    // None when its way is not given.
    QAbstractButton *scanCard() const { return m_scanCard; }
    QAbstractButton *manualCard() const { return m_manualCard; }

private:
    QAbstractButton *m_scanCard = nullptr;
    QAbstractButton *m_manualCard = nullptr;
};

}   // namespace manageitem
