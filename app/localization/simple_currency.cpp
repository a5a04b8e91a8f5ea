/*
 * Turns a currency code into the text shown beside an amount through one fixed lookup table. The
 * table is built on the first call and then shared by later calls, which only read it. The result
 * is for display: several codes share a symbol, so a code can't be recovered from it.
 */
#include "localization/simple_currency.h"

#include <QHash>

namespace l10n {

// The lookup is exact and case-sensitive: "USD" gives "$", but "usd" is no key and comes back as
// "usd". Callers must pass the upper-case code without spaces around it. CAD and USD both give
// "$", and KWD and RSD both give "din", so amounts in different currencies can look alike.
QString simpleCurrencySymbol(const QString &currencyCode)
{
    // Short symbols as the usual number-formatting tables give them: a
    // symbol shared by several currencies is not disambiguated.
    static const QHash<QString, QString> symbols = {
        {"AFN", "Af."},  {"TOP", "T$"},   {"MGA", "Ar"},   {"THB", "฿"},    {"PAB", "B/."},  {"ETB", "Birr"},
        {"VES", "Bs"},   {"BOB", "Bs"},   {"GHS", "GHS"},  {"CRC", "₡"},    {"NIO", "C$"},   {"GMD", "GMD"},
        {"MKD", "din"},  {"BHD", "din"},  {"DZD", "din"},  {"IQD", "din"},  {"JOD", "din"},  {"KWD", "din"},
        {"LYD", "din"},  {"RSD", "din"},  {"TND", "din"},  {"AED", "dh"},   {"MAD", "dh"},   {"STN", "Db"},
        {"BSD", "$"},    {"FJD", "$"},    {"GYD", "$"},    {"KYD", "$"},    {"LRD", "$"},    {"SBD", "$"},
        {"SRD", "$"},    {"AUD", "$"},    {"BBD", "$"},    {"BMD", "$"},    {"BND", "$"},    {"BZD", "$"},
        {"CAD", "$"},    {"HKD", "$"},    {"JMD", "$"},    {"NAD", "$"},    {"NZD", "$"},    {"SGD", "$"},
        {"TTD", "$"},    {"TWD", "NT$"},  {"USD", "$"},    {"XCD", "$"},    {"VND", "₫"},    {"AMD", "Dram"},
        {"CVE", "Esc"},  {"EUR", "€"},    {"AWG", "Afl."}, {"HUF", "Ft"},   {"BIF", "FBu"},  {"CDF", "FrCD"},
        {"CHF", "CHF"},  {"DJF", "Fdj"},  {"GNF", "FG"},   {"RWF", "RF"},   {"XOF", "CFA"},  {"XPF", "FCFP"},
        {"KMF", "CF"},   {"XAF", "FCFA"}, {"HTG", "HTG"},  {"PYG", "Gs"},   {"UAH", "₴"},    {"PGK", "PGK"},
        {"LAK", "₭"},    {"CZK", "Kč"},   {"SEK", "kr"},   {"ISK", "kr"},   {"DKK", "kr"},   {"NOK", "kr"},
        {"HRK", "kn"},   {"MWK", "MWK"},  {"ZMW", "ZK"},   {"AOA", "Kz"},   {"MMK", "K"},    {"GEL", "GEL"},
        {"ALL", "Lek"},  {"HNL", "L"},    {"SLL", "SLL"},  {"MDL", "MDL"},  {"RON", "RON"},  {"BGN", "lev"},
        {"SZL", "SZL"},  {"TRY", "TL"},   {"LSL", "LSL"},  {"AZN", "man."}, {"BAM", "KM"},   {"MZN", "MTn"},
        {"NGN", "₦"},    {"ERN", "Nfk"},  {"BTN", "Nu."},  {"MRU", "MRU"},  {"MOP", "MOP"},  {"CUP", "$"},
        {"CUC", "$"},    {"ARS", "$"},    {"CLF", "UF"},   {"CLP", "$"},    {"COP", "$"},    {"DOP", "$"},
        {"MXN", "$"},    {"PHP", "₱"},    {"UYU", "$"},    {"FKP", "£"},    {"GIP", "£"},    {"SHP", "£"},
        {"EGP", "E£"},   {"LBP", "L£"},   {"SDG", "SDG"},  {"SSP", "SSP"},  {"GBP", "£"},    {"SYP", "£"},
        {"BWP", "P"},    {"GTQ", "Q"},    {"ZAR", "R"},    {"BRL", "R$"},   {"OMR", "Rial"}, {"QAR", "Rial"},
        {"YER", "Rial"}, {"IRR", "Rial"}, {"KHR", "Riel"}, {"MYR", "RM"},   {"SAR", "Rial"}, {"BYN", "BYN"},
        {"RUB", "₽"},  {"MUR", "Rs"},   {"SCR", "SCR"},  {"LKR", "Rs"},   {"NPR", "Rs"},   {"INR", "₹"},
        {"PKR", "Rs"},   {"IDR", "Rp"},   {"ILS", "₪"},    {"KES", "Ksh"},  {"SOS", "SOS"},  {"TZS", "TSh"},
        {"UGX", "UGX"},  {"PEN", "S/."},  {"KGS", "KGS"},  {"UZS", "soʼm"}, {"TJS", "Som"},  {"BDT", "৳"},
        {"WST", "WST"},  {"KZT", "₸"},    {"MNT", "₮"},    {"VUV", "VUV"},  {"KPW", "₩"},    {"KRW", "₩"},
        {"JPY", "¥"},    {"CNY", "¥"},    {"PLN", "zł"},   {"MVR", "Rf"},   {"ANG", "NAf."}, {"TMT", "TMT"},
    };
    // The second argument is the fallback, so an unlisted code such as "XYZ" is shown as "XYZ"
    // instead of leaving the amount without a currency. Entries that map to themselves, such as
    // CHF, give the same result as a missing entry would.
    return symbols.value(currencyCode, currencyCode);
}

}   // namespace l10n
