#pragma once

// What the order-level reports (today's sales, void, discount and refunded
// orders) share: their cell rules and their table columns. Included by
// their .cpp files only.

#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "admin_module/reports_module/view/widgets/report_filter_item.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"

#include <QString>

#include <functional>

namespace reports::orderreport {

inline QString invoiceId(const QString &posOrderId, const QString &orderId)
{
    return posOrderId.isEmpty() ? orderId : posOrderId;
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

// Date, invoice id, customer, mobile number: the first four columns of
// every order report.
template<typename Row>
QList<RecordColumn<Row>> orderColumns()
{
    QList<RecordColumn<Row>> all;
    RecordColumn<Row> date =
        textColumn<Row>("date", [](const Row &row) { return AppUtils::formatDate(row.transDate); });
    date.sortValue = [](const Row &row) { return QVariant(row.transDate); };
    all.append(date);
    all.append(textColumn<Row>("invoice_id", [](const Row &row) { return invoiceId(row.posOrderId, row.orderId); }));
    all.append(textColumn<Row>("customer_name", [](const Row &row) { return guestOr(row.name); }));
    all.append(textColumn<Row>("mobile_no", [](const Row &row) { return dashOr(row.mobileNo); }));
    return all;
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
