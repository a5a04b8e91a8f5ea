/*
 * Puts the currency symbol before the text from AppUtils::formatPrice(), so a minus sign stays
 * with the number: "$" and -5 with two decimals give "$ -5.00".
 */
#include "core/utils/currency_formatter.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"

QString CurrencyFormatter::toCurrency(double amount)
{
    return toCurrency(amount, AppPref::getShopCurrency(), AppUtils::decimalPoint());
}

QString CurrencyFormatter::toCurrency(double amount, const std::optional<QString> &symbol, int decimals)
{
    const QString number = AppUtils::formatPrice(amount, decimals);
    if (!symbol || symbol->isEmpty())
        return number;
    return *symbol + u' ' + number;
}
