#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include "shared/navigation/app_registry.h"

#include <functional>
#include <optional>

class BlinkingNewOrderIcon;
class OnlineOrderStatus;
class QLabel;
class QPushButton;
class QWidget;

// The pictures of the screen headers and the drawer ("assets/chrome/<name>.svg").
namespace chrome {

// The height of the home and the mobile app bar.
inline constexpr int kBarHeight = 56;

QString pictureAsset(const QString &name);
// A label showing the picture at size x size, optionally tinted.
QLabel *pictureLabel(const QString &name, int size, std::optional<QColor> tint, QWidget *parent);
QIcon pictureIcon(const QString &name, int size, std::optional<QColor> tint);
QPixmap picturePixmap(const QString &name, int size, std::optional<QColor> tint);
void setPicture(QLabel *label, const QString &name, int size, std::optional<QColor> tint);

// The brand-teal filled button look, carried by the button itself.
void applyPrimaryLook(QPushButton *button);

// Puts a new screen on top of the navigator; nothing when there is none.
void openOnTop(QWidget *screen);
// Replaces the whole navigation stack with the screen.
void openAlone(QWidget *screen);
// The same with the screen `make` makes; the navigator keeps `make` to make
// the screen again when the language changes.
void openOnTop(const std::function<QWidget *()> &make);
void openAlone(const std::function<QWidget *()> &make);

// The same with the screen of a registry entry, looked up at the tap; an
// entry no longer offered opens nothing.
template<nav::Id id>
void openOnTop()
{
    openOnTop(nav::registry().get<id>());
}
template<nav::Id id>
void openAlone()
{
    openAlone(nav::registry().get<id>());
}

// The "New Order" entry of the back-office bars: its icon blinks while the
// alert is set; a tap silences the sounds and clears the alert, opening
// nothing. `icon` receives the blinking icon.
QWidget *newOrderEntry(OnlineOrderStatus *orders, int size, BlinkingNewOrderIcon *&icon, QWidget *parent);

}   // namespace chrome
