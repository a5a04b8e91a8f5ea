#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

class BlinkingNewOrderIcon;
class OnlineOrderProvider;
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
void setPicture(QLabel *label, const QString &name, int size, std::optional<QColor> tint);

// The brand-teal filled button look, carried by the button itself.
void applyPrimaryLook(QPushButton *button);

// Puts a new screen on top of the navigator; nothing when the opener is empty
// or builds nothing.
void openOnTop(QWidget *screen);
// Replaces the whole navigation stack with the screen.
void openAlone(QWidget *screen);

// The "New Order" entry of the back-office bars: its icon blinks while the
// alert is set; a tap silences the sounds and clears the alert, opening
// nothing. `icon` receives the blinking icon.
QWidget *newOrderEntry(OnlineOrderProvider *orders, int size, BlinkingNewOrderIcon *&icon, QWidget *parent);

} // namespace chrome
