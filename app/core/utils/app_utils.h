#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The shop's round-off rule for bill totals.
struct RoundOffRule {
    bool enabled = false;
    qint64 type = 0;                      // index into the step table, 0 to 7
    QString mode = QStringLiteral("±");   // "±" nearest, "+" up, "-" down
};

// Turns amounts, weights and dates into text in the shop's chosen form, reads
// dates that arrive as text, and applies the round-off rule. Every function
// comes in a form that takes the shop's choices as arguments; the short forms
// read them from the preferences at every call.
class AppUtils {
public:
    // ---- the shop's choices, read from the preferences at every call ----
    static int decimalPoint();
    static QString currency();
    static QString formatPrice(double amount);
    static QString dateFormat();
    static QString formatDate(const QDateTime &date);
    static QString formatDateTime(const QDateTime &date, const QString &timePattern = QStringLiteral("hh:mm a"));
    static QString formatDateString(const QString &text);
    static RoundOffRule roundOffRule();
    static double getRoundOffValue(double amount);

    // ---- the same with the choices given ----
    // Decimals of amounts: "1", "2" or "3" give that many, anything else 0.
    static int decimalPointOf(const QString &decimalType);
    // The stored currency text; nothing at all when none is stored.
    static QString currencyOf(const std::optional<QString> &shopCurrency);

    // Fixed-point text with `decimals` digits, no grouping, rounded half away
    // from zero on the amount's decimal value (its shortest text), not on the
    // binary double: 1.005 gives "1.01", -2.675 "-2.68". Every amount that is
    // rounded, shown or sent goes through here.
    static QString formatPrice(double amount, int decimals);
    // The same rounding as a number: the double nearest to that text.
    static double roundPrice(double amount, int decimals);
    // At most three decimals, trailing zeros dropped (2.5, 3, 0.125).
    static QString formatWeight(double weight);

    // The stored shop pattern when it is one of the accepted seven, else
    // "DD/MM/YYYY".
    static QString validDateFormat(const std::optional<QString> &stored);
    // "DD/MM/YYYY" -> "dd/MM/yyyy"; other characters are kept.
    static QString toIntlPattern(const QString &shopPattern);

    static QString formatDateIn(const QString &shopPattern, const QDateTime &date);
    static QString formatDateTimeIn(const QString &shopPattern, const QDateTime &date,
                                    const QString &timePattern = QStringLiteral("hh:mm a"));
    // The fixed sample date 1 September 2026 in `shopPattern` (not validated).
    static QString previewOf(const QString &shopPattern);
    // Re-writes a date text (with an optional trailing time) in the shop
    // pattern; a text that is no date comes back trimmed, a blank one as "".
    static QString formatDateStringIn(const QString &shopPattern, const QString &text);

    static std::optional<QDateTime> tryParseDateTime(const QString &text);

    static double getRoundOffValue(double amount, const RoundOffRule &rule);

    // Step of a round-off type, or none outside 0 to 7.
    static std::optional<double> roundOffStep(qint64 type);

private:
    static std::optional<QDateTime> tryParseDate(const QString &text);
    static std::optional<QDateTime> parseTextMonthDate(const QString &text);
    static std::optional<QDateTime> buildDate(const QString &year, const QString &monthName, const QString &day);
};
