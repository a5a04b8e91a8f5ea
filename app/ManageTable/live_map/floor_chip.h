#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace managetable {

// A floor's chip of the floor strips: teal when it is the floor shown.
QPushButton *floorChip(const QString &floorName, bool selected, QWidget *parent);

}   // namespace managetable
