#pragma once

// What the order-level reports (total and today's sales, void, discount and
// refunded orders) share: their cell rules, their table columns and their
// export rows; the column makers serve the other report screens too.
// Included by .cpp files only.

#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "admin_module/reports_module/view/widgets/report_filter_item.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace reports::orderreport {

inline QString invoiceId(const QString &posOrderId, const QString &orderId)
{
    return posOrderId.isEmpty() ? orderId : posOrderId;
}

inline QString invoiceId(const std::optional<QString> &posOrderId, const QString &orderId)
{
    return posOrderId ? invoiceId(*posOrderId, orderId) : orderId;
}

inline QString guestOr(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Guest") : name;
}

inline QString dashOr(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

inline QString currencyText()
{
    return AppPref::getShopCurrency().value_or(QString());
}

// A plain number with the shop's decimals, as the PDF summaries want it.
inline QString plainAmount(double amount)
{
    return QString::number(amount, 'f', AppUtils::decimalPoint());
}

inline QString priceText(double amount)
{
    return AppUtils::formatPrice(amount);
}

template<typename Row>
RecordColumn<Row> textColumn(const char *key, std::function<QString(const Row &)> text)
{
    RecordColumn<Row> column;
    column.headerKey = QString::fromLatin1(key);
    column.text = std::move(text);
    return column;
}

template<typename Row>
RecordColumn<Row> amountColumn(const char *key, std::function<double(const Row &)> amount)
{
    RecordColumn<Row> column;
    column.headerKey = QString::fromLatin1(key);
    column.text = [amount](const Row &row) { return AppUtils::formatPrice(amount(row)); };
    column.sortValue = [amount](const Row &row) { return QVariant(amount(row)); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// A whole number, right-aligned and sorted as a number.
template<typename Row, typename Count>
RecordColumn<Row> countColumn(const char *key, Count Row::*count)
{
    RecordColumn<Row> column = textColumn<Row>(key, [count](const Row &row) { return QString::number(row.*count); });
    column.sortValue = [count](const Row &row) { return QVariant(row.*count); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// The day of `transDate`, sorted by the moment.
template<typename Row>
RecordColumn<Row> dateColumn()
{
    RecordColumn<Row> date =
        textColumn<Row>("date", [](const Row &row) { return AppUtils::formatDate(row.transDate); });
    date.sortValue = [](const Row &row) { return QVariant(row.transDate); };
    return date;
}

// Date, invoice id, customer, mobile number: the first four columns of
// every order report.
template<typename Row>
QList<RecordColumn<Row>> orderColumns()
{
    QList<RecordColumn<Row>> all;
    all.append(dateColumn<Row>());
    all.append(textColumn<Row>("invoice_id", [](const Row &row) { return invoiceId(row.posOrderId, row.orderId); }));
    all.append(textColumn<Row>("customer_name", [](const Row &row) { return guestOr(row.name); }));
    all.append(textColumn<Row>("mobile_no", [](const Row &row) { return dashOr(row.mobileNo); }));
    return all;
}

// The PDF and the spreadsheet take the same export row but for its amounts:
// the PDF's are texts, the spreadsheet's stay numbers.
enum class ExportCells { Pdf, Excel };

inline QVariant amountCell(double amount, ExportCells cells, QString (*text)(double) = &priceText)
{
    return cells == ExportCells::Pdf ? QVariant(text(amount)) : exportAmount(amount);
}

// The day of a moment: the shop's date text, or the date itself.
inline QVariant dayCell(const QDateTime &moment, ExportCells cells)
{
    return cells == ExportCells::Pdf ? QVariant(AppUtils::formatDate(moment)) : QVariant(moment.date());
}

// The first six cells of an order's export row: its four columns, then
// the payment and the order type.
template<typename Row>
QVariantList orderCells(const Row &row, const QString &payment, ExportCells cells)
{
    return {dayCell(row.transDate, cells),
            invoiceId(row.posOrderId, row.orderId),
            guestOr(row.name),
            dashOr(row.mobileNo),
            payment,
            row.deliveryMethodName};
}

inline QStringList textsOf(const QVariantList &cells)
{
    QStringList texts;
    texts.reserve(cells.size());
    for (const QVariant &cell : cells)
        texts.append(cell.toString());
    return texts;
}

// The period label of the void and discount summaries; empty for "Custom".
inline QString shortPeriodLabel(const QString &filter)
{
    if (filter == QLatin1String(period::kToday))
        return l10n::tr("today");
    if (filter == QLatin1String(period::kThisWeek))
        return l10n::tr("week");
    if (filter == QLatin1String(period::kMonthWise))
        return l10n::tr("month");
    if (filter == QLatin1String(period::kYearWise))
        return l10n::tr("year");
    return {};
}

}   // namespace reports::orderreport
