#pragma once

#include <QString>

class QWidget;

namespace endday {

// A stored session time ("2025-3-7 14:5:0") in the shop's date form, " | "
// and the time as "2:05PM"; a text that does not read so is shown as it is.
QString formatBoxDate(const QString &stored);

// The last closing and the current opening date-times that are stored,
// each a box with its picture and caption; nullptr when neither is.
QWidget *buildDateBoxesWidget(QWidget *parent);

}   // namespace endday
