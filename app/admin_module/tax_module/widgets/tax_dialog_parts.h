#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tax {

// What the tax dialogs share.
namespace dialogbits {

// The white card of a dialog, at most `widest` wide (and no wider than most
// of `parent`'s window), scrolling when the window is too short for it.
// Gives the column that the dialog's contents go into.
QVBoxLayout *cardColumn(QDialog *dialog, int widest, QWidget *parent);
// Sizes the dialog to its contents once they are in, up to most of the
// window's height.
void fitHeight(QDialog *dialog, QWidget *parent);

// The close control ("assets/close.svg") that rejects `dialog`.
QToolButton *closeButton(QDialog *dialog, QWidget *parent);
// The outlined Cancel button of a dialog's actions, which rejects `dialog`.
QPushButton *cancelButton(QDialog *dialog, QWidget *parent);
// An asset picture at `size`, tinted when asked.
QLabel *picture(const QString &asset, int size, std::optional<QColor> tint, QWidget *parent);
// A box with the theme's corners, filled and outlined.
QWidget *roundedBox(const QColor &fill, const QColor &border, QWidget *parent);
// A field's caption above it.
QLabel *caption(const QString &text, QWidget *parent);

// Adds `field` to `column` with its (hidden) message line under it.
void addWithMessage(QVBoxLayout *column, QWidget *field, QWidget *parent);
// Shows `message` under the field and marks the field, or clears both.
// True when there is no message.
bool showMessage(QWidget *field, const std::optional<QString> &message);
QString messageOf(const QWidget *field);

}   // namespace dialogbits

}   // namespace tax
