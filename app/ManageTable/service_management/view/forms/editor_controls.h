#pragma once

#include <QString>

class QIcon;
class QPushButton;
class QWidget;

namespace managetable {

// The small controls shared across the table editor.
namespace FButtonTheme {
// The light raised-button look, put on an existing button.
void lightElevatedButtonTheme(QPushButton *button);
}   // namespace FButtonTheme

// The labelled add button.
QPushButton *CustomButton(const QString &text, QWidget *parent = nullptr);
// With its own icon in the square in place of the plus, `padding` pixels in.
QPushButton *CustomButton(const QString &text, const QIcon &icon, int padding, QWidget *parent = nullptr);

// The round icon buttons of the editor.
QPushButton *editIconButton(QWidget *parent = nullptr);
QPushButton *deleteIconButton(QWidget *parent = nullptr);
QPushButton *moveIconButton(QWidget *parent = nullptr);

// A square button showing an asset picture: light with a teal frame, or
// filled red when `danger`.
QPushButton *pictureButton(const QString &assetPath, int size, int pictureSize, bool danger, QWidget *parent);

}   // namespace managetable
