#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace managetable {

// The small controls shared across the table editor.
namespace FButtonTheme {
// The light raised-button look, put on an existing button.
void lightElevatedButtonTheme(QPushButton *button);
}

// The labelled add button.
QPushButton *CustomButton(const QString &text, QWidget *parent = nullptr);

// The round icon buttons of the editor.
QPushButton *editIconButton(QWidget *parent = nullptr);
QPushButton *deleteIconButton(QWidget *parent = nullptr);
QPushButton *moveIconButton(QWidget *parent = nullptr);

}   // namespace managetable
