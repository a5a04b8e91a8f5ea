#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace managetable {

struct TableLayoutResult {
    QList<QRectF> rects;
    double width = 0;
    double height = 0;
};

// Places one section's tables for the live map: stored rectangles stay,
// the rest fill rows of default squares, and overlaps move to the first
// free place. Same input, same result.
class TableLayoutCalculator {
public:
    static TableLayoutResult calculate(const QList<shop::TableChild> &tables, double width);
    static double defaultTableSize(double width);
    static double snap(double value);
    static QString signature(const QList<shop::TableChild> &tables, double width);
};

}   // namespace managetable
