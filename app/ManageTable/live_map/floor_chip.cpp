#include "ManageTable/live_map/floor_chip.h"

#include <QPushButton>

namespace managetable {

QPushButton *floorChip(const QString &floorName, bool selected, QWidget *parent)
{
    auto *chip = new QPushButton(floorName, parent);
    chip->setStyleSheet(selected ? QStringLiteral("QPushButton{background:#0aa89e;color:white;border:1px solid "
                                                  "#0aa89e;border-radius:4px;padding:6px 14px;font-size:16px;"
                                                  "font-weight:600;}")
                                 : QStringLiteral("QPushButton{background:white;color:#212121;border:1px solid "
                                                  "#bdbdbd;border-radius:4px;padding:6px 14px;font-size:16px;"
                                                  "font-weight:600;}"));
    return chip;
}

}   // namespace managetable
