#pragma once

#include <QString>

namespace dashboard {

// A value-axis label: the whole part shortened by thousands ("12.3K"),
// lakhs ("23.5L") or crores ("1.0Cr"), with one decimal; below a thousand
// the whole number.
QString formatAxisLabel(double value);

// A sold quantity: the weight with `decimals` decimals and its unit when a
// weight was sold, else the count.
QString soldQuantity(double weight, const QString &unit, int totalQuantity, int decimals);
// The shop's decimal places for weights (2 when the stored value is no number).
int weightDecimals();

// The top of the value axis: a fifth above the largest value, 100 for none.
double valueAxisTop(double largest);
// The bar width in pixels for a period code.
int barWidthFor(const QString &filter);

}   // namespace dashboard
