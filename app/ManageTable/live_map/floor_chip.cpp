/*
 * Makes a push button owned by the parent and marks it with properties that a style sheet can
 * match.
 */
#include "ManageTable/live_map/floor_chip.h"

#include <QPushButton>

namespace managetable {

QPushButton *floorChip(const QString &floorName, bool selected, QWidget *parent)
{
    auto *chip = new QPushButton(floorName, parent);
    chip->setProperty("variant", "floorChip");
    chip->setProperty("selected", selected);
    return chip;
}

}   // namespace managetable
