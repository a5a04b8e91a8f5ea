#include "ManageTable/service_management/view/forms/editor_controls.h"

#include <QPushButton>

// Stand-ins until the controls land.
namespace managetable {

void FButtonTheme::lightElevatedButtonTheme(QPushButton *) {}
QPushButton *CustomButton(const QString &text, QWidget *parent) { return new QPushButton(text, parent); }
QPushButton *editIconButton(QWidget *parent) { return new QPushButton(parent); }
QPushButton *deleteIconButton(QWidget *parent) { return new QPushButton(parent); }
QPushButton *moveIconButton(QWidget *parent) { return new QPushButton(parent); }

}   // namespace managetable
