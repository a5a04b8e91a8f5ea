/*
 * Turns stored order data into the short texts that printed documents carry: rounding differences,
 * tax rows, grouped toppings and preferences, lists of choices, phone numbers and dates. The
 * methods hold no changing state; currency, decimals and the tax switch are read from the shop's
 * settings when needed. Toppings and preferences of an item pass through the two parse methods,
 * which both collect into ordered groups. Failures are handled in two ways: the tax rows log an
 * exception and stop, while the date method throws to its caller.
 */
#include "print_module/helper/printing_method_helper.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/text_form.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QDebug>
#include <QTimeZone>

#include <exception>
#include <stdexcept>

namespace {

// Searches the list in turn because a sorted map would lose the order in which the keys were first
// met. A key met again extends its group: Sauce with Mayo, then Sauce with Ketchup, ends as one
// group with two values.
void appendTo(PrintingMethodHelper::GroupedTexts &groups, const QString &key, const QStringList &values)
{
    for (auto &group : groups) {
        if (group.first == key) {
            group.second += values;
            return;
        }
    }
    groups.append({key, values});
}

}   // namespace

double PrintingMethodHelper::getRoundOffValue(double total)
{
    return AppUtils::getRoundOffValue(total, AppUtils::roundOffRule());
}

QString PrintingMethodHelper::roundOffText(double difference)
{
    // Zero gets the blank as well; the plus is kept for figures above it.
    return (difference > 0 ? QStringLiteral("+") : QStringLiteral(" "))
           + AppUtils::formatPrice(difference, AppUtils::decimalPoint());
}

void PrintingMethodHelper::printTaxDetails(bool is80mm, const TaxRowSink &sink,
                                           const QList<orders::OrderTaxModel> &taxes)
{
    try {
        for (const orders::OrderTaxModel &tax : taxes) {
            // With tax switched off, no row reaches the sink.
            if (!AppPref::getIsTax())
                continue;
            QString label = tax.taxName;
            // Tax type "1" gets its rate in the label, unless the tax name already says
            // "included", in which case the note would appear twice.
            if (tax.taxType == QLatin1String("1") && !label.toLower().contains(QLatin1String("included"))) {
                const QString rate =
                    textform::textOf(jsonutil::Json(tax.taxPercentage)).value_or(QStringLiteral("0.0"));
                if (AppPref::getPrimaryPrintScript() == QLatin1String("polish"))
                    label += QStringLiteral(" (w tym ") + rate + QStringLiteral("%)");
                else
                    label += QStringLiteral(" (") + rate + QStringLiteral("% included)");
            }
            const QString amount =
                AppUtils::currency() + u' ' + AppUtils::formatPrice(tax.taxAmount, AppUtils::decimalPoint());
            // The cut comes after the rate is added, so both share the 12 characters: with a rate
            // of 20, "VAT (20% included)" becomes "VAT (20% inc".
            if (!is80mm && label.size() > 12)
                label.truncate(12);
            sink(label, amount);
        }
    } catch (const std::exception &e) {
        // An exception ends the loop: rows already handed to the sink stay, later taxes are left
        // out, and the caller carries on with its document.
        qDebug().noquote() << QStringLiteral("ERROR IN PRINT ::: ") + QString::fromUtf8(e.what())
                                  + QStringLiteral(" \n ");
    }
}

PrintingMethodHelper::GroupedTexts PrintingMethodHelper::getNewItemToppings(const orders::OrderItemModel &item)
{
    QList<std::pair<QString, QString>> entries;
    for (const orders::OrderCustomDescModel &desc : item.customDesc)
        entries.append({desc.itemCustCategory, desc.itemCustValues});
    return parseToppings(entries);
}

PrintingMethodHelper::GroupedTexts PrintingMethodHelper::getNewItemPreferences(const orders::OrderItemModel &item)
{
    return parsePreferences(item.preferenceNames);
}

PrintingMethodHelper::GroupedTexts
PrintingMethodHelper::parseToppings(const QList<std::pair<QString, QString>> &entries)
{
    GroupedTexts groups;
    for (const auto &[category, values] : entries) {
        QString text = category + QStringLiteral(" : ") + values;
        text.replace(QStringLiteral(",,"), QStringLiteral(","));
        const QStringList pieces = text.split(QStringLiteral(" : "));
        if (pieces.size() < 2)
            continue;
        appendTo(groups, pieces.at(0), pieces.at(1).split(QStringLiteral(",,")));
    }
    return groups;
}

PrintingMethodHelper::GroupedTexts PrintingMethodHelper::parsePreferences(const QString &text)
{
    // For example, "Spice: Hot,Remove: Onion,Spice: Extra" gives Spice with Hot and Extra, then
    // Remove with Onion.
    GroupedTexts groups;
    if (text.isEmpty())
        return groups;
    QStringList pieces = text.split(QLatin1Char(','));
    // A text that starts with a comma would otherwise open with a group that has no name.
    if (!pieces.isEmpty() && pieces.first().trimmed().isEmpty())
        pieces.removeFirst();
    for (const QString &piece : pieces) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        const QString key = parts.at(0).trimmed();
        // A piece without a colon still makes a group, named by the whole piece and holding one
        // empty value.
        appendTo(groups, key, {parts.size() > 1 ? parts.at(1).trimmed() : QString()});
    }
    return groups;
}

bool PrintingMethodHelper::isRemovalGroup(const QString &group)
{
    // Tests the start of the name only, so "REMOVE" and "Removed items" count as well.
    return group.trimmed().startsWith(QLatin1String("remove"), Qt::CaseInsensitive);
}

QString PrintingMethodHelper::printedPreference(const QString &group, const QString &option, bool groupShown)
{
    if (groupShown || !isRemovalGroup(group))
        return option;
    return group + QStringLiteral(": ") + option;
}

QStringList PrintingMethodHelper::kitchenChoices(const QString &values)
{
    // A price closing an entry: a sign, a currency of a few letters or a
    // symbol, a figure (which may hold commas itself).
    static const QRegularExpression price(
        QStringLiteral("\\(\\s*[+-]?[^()\\d]{0,5}?\\s*[+-]?\\d[\\d.,\\s]*\\)(?=\\s*(,|$))"));
    QStringList choices;
    // Prices go before the split because a figure may hold commas itself. "2 x Cheese (+$
    // 1,250.00),Mayo (mild)" gives "2 x Cheese" and "Mayo (mild)"; the second bracket stays, as it
    // holds no figure.
    for (const QString &entry : QString(values).remove(price).split(QLatin1Char(','))) {
        const QString choice = entry.trimmed();
        if (!choice.isEmpty())
            choices.append(choice);
    }
    return choices;
}

QString PrintingMethodHelper::billChoices(const QStringList &values)
{
    QStringList shown;
    for (const QString &value : values) {
        QString choice = value.trimmed();
        // Repeats because trimming can uncover another separator, as in "Mayo, ,". Commas inside a
        // price are untouched, since only the end is cut.
        while (choice.endsWith(u','))
            choice = choice.chopped(1).trimmed();
        if (!choice.isEmpty())
            shown.append(choice);
    }
    return shown.join(QStringLiteral(", "));
}

QString PrintingMethodHelper::extractUserMobile(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('-'));
    if (first < 0)
        return text;
    // Only the part between the first two dashes is wanted: "91-98765-4" gives "98765", and "91-"
    // gives an empty text.
    const qsizetype next = text.indexOf(QLatin1Char('-'), first + 1);
    return next < 0 ? text.mid(first + 1) : text.mid(first + 1, next - first - 1);
}

QString PrintingMethodHelper::formatCreatedDate(const QString &text)
{
    QString digits;
    // Everything but the digits 0 to 9 is skipped, so a wrapped number such as "(1700000000000)"
    // is read as 1700000000000.
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    bool ok = false;
    const qint64 millis = digits.toLongLong(&ok);
    // Reached when the text holds no digit at all, or more than a 64-bit number can take.
    if (!ok)
        throw std::invalid_argument(("not a number of milliseconds: " + text).toStdString());
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()).toLocalTime();
    if (!instant.isValid())
        throw std::invalid_argument(("outside the date range: " + text).toStdString());
    return AppUtils::formatDateTime(instant);
}
