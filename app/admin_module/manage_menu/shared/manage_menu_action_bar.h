#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace managemenu {

class ManageMenuButton;

// The buttons of an assignment screen's bottom bar; `create` is null when
// the bar has none.
struct ActionBarButtons {
    ManageMenuButton *create = nullptr;
    ManageMenuButton *cancel = nullptr;
    ManageMenuButton *save = nullptr;
};

// What the bar holds: an outlined create button on the left when its text
// is not empty, then cancel and save; the names are the buttons' object names.
struct ActionBarSpec {
    QString createText;
    QIcon createIcon;
    QString createName;
    QString cancelName;
    QString saveName;
};

// The bottom bar of the assignment screens: on wide windows one row with
// fixed widths, on a phone the create button above cancel and save, each as
// wide as the bar.
QWidget *assignmentActionBar(bool phone, const ActionBarSpec &spec, ActionBarButtons *out);

}   // namespace managemenu
