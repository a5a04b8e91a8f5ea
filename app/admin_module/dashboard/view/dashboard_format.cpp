/*
 * Small helpers that turn figures into axis labels, quantity texts and chart sizes. They keep no
 * state of their own; weightDecimals alone reads a stored setting.
 */
#include "admin_module/dashboard/view/dashboard_format.h"

#include "core/prefs/app_pref.h"

#include <cmath>

namespace dashboard {

namespace {

QString oneDecimal(qint64 whole, double unit, const char *suffix)
{
    return QString::number(double(whole) / unit, 'f', 1) + QLatin1String(suffix);
}

}   // namespace

QString formatAxisLabel(double value)
{
    // Cut to a whole number before the limits are tested, from the largest down: 12345 gives
    // "12.3K" and 2350000 gives "23.5L".
    const auto whole = qint64(std::trunc(value));
    if (whole >= 10000000)
        return oneDecimal(whole, 10000000.0, "Cr");
    if (whole >= 100000)
        return oneDecimal(whole, 100000.0, "L");
    // Negative numbers end here too and are written in full.
    if (whole < 1000)
        return QString::number(whole);
    return oneDecimal(whole, 1000.0, "K");
}

QString soldQuantity(double weight, const QString &unit, int totalQuantity, int decimals)
{
    if (weight != 0)
        return QString::number(weight, 'f', decimals) + QLatin1Char(' ') + unit;
    return QString::number(totalQuantity);
}

int weightDecimals()
{
    bool ok = false;
    const int decimals = AppPref::getDecimalType().trimmed().toInt(&ok);
    // A negative number falls back to 2 just like text that is no number.
    return ok && decimals >= 0 ? decimals : 2;
}

double valueAxisTop(double largest)
{
    // A largest value of 500 gives 600, and a chart without sales still gets an axis with some
    // height.
    return largest > 0 ? largest * 1.2 : 100;
}

int barWidthFor(const QString &filter)
{
    if (filter == QLatin1String("ThisMonth"))
        return 6;
    if (filter == QLatin1String("ThisYear"))
        return 14;
    return 22;
}

}   // namespace dashboard
