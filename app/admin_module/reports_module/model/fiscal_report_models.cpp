/*
 * Turns the JSON of daily and monthly fiscal replies into plain records and looks up amounts per
 * VAT label in them. Each fromJson fills a fresh record field by field, sending dates through
 * dateIn and lists through the fromJson of their entry type. The lookup methods then scan the
 * lists stored that way, so on a record that was not filled they give 0.
 */
#include "admin_module/reports_module/model/fiscal_report_models.h"

#include "core/utils/text_form.h"

namespace reports {

namespace {

using jsonutil::Json;

// A text that does not fit the whole pattern gives an invalid QDateTime rather than an error. The
// monthly reader relies on that when it tests isValid. A pattern without a time part gives
// midnight.
QDateTime dateIn(const Json &map, std::string_view key, const QString &pattern)
{
    return QDateTime::fromString(textform::text(map, key).trimmed(), pattern);
}

const QString kDateTimePattern = QStringLiteral("dd-MM-yyyy HH:mm");

// The order of `keys` is a priority: the first non-null value decides and later keys are not
// looked at. With all of them null the result is nullopt, which keeps "not sent" apart from a
// number 0.
std::optional<qint64> firstNumber(const Json &map, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const Json &value = textform::at(map, key);
        if (value.is_null())
            continue;
        return textform::integerOf(value);
    }
    return std::nullopt;
}

// List order decides: the first entry that fits ends the search. The daily report passes
// `prefixToo`, so "A" finds "A (20%)"; the monthly one does not, so there "A" finds only "A". The
// test for an empty `label` is needed because startsWith is true for an empty text, which would
// make the first labelled entry answer.
double valueOf(const QList<FiscalVatValueModel> &entries, const QString &label, bool prefixToo)
{
    for (const FiscalVatValueModel &entry : entries) {
        if (entry.label == label
            || (prefixToo && !entry.label.isEmpty() && !label.isEmpty() && entry.label.startsWith(label)))
            return entry.value;
    }
    return 0;
}

}   // namespace

FiscalVatValueModel FiscalVatValueModel::fromJson(const Json &map)
{
    FiscalVatValueModel entry;
    entry.label = textform::text(map, "label");
    // One entry type serves several lists that name their amount differently. The test is for
    // null, not for zero, so an entry with netSales 0 and vatAmount 5 gives 0. With none of the
    // three keys the value stays 0.
    for (std::string_view key : {"netSales", "vatAmount", "value"}) {
        if (!textform::at(map, key).is_null()) {
            entry.value = textform::real(map, key);
            break;
        }
    }
    return entry;
}

FiscalVatRateModel FiscalVatRateModel::fromJson(const Json &map)
{
    return {textform::text(map, "letter"), textform::real(map, "percentage")};
}

FiscalDailyReportModel FiscalDailyReportModel::fromJson(const Json &map)
{
    FiscalDailyReportModel report;
    report.reportNumber = textform::integer(map, "reportNumber");
    report.reportDate = dateIn(map, "reportDate", QStringLiteral("dd-MM-yyyy"));
    report.salesStartTime = dateIn(map, "salesStartTime", kDateTimePattern);
    report.salesEndTime = dateIn(map, "salesEndTime", kDateTimePattern);
    report.netSalesByVat = textform::list<FiscalVatValueModel>(map, "netSalesByVat", &FiscalVatValueModel::fromJson);
    report.vatAmount = textform::list<FiscalVatValueModel>(map, "vatAmount", &FiscalVatValueModel::fromJson);
    report.totalVat = textform::real(map, "totalVat");
    report.grossSales = textform::real(map, "grossSales");
    report.referenceCurrency = textform::text(map, "referenceCurrency");
    return report;
}

double FiscalDailyReportModel::netSalesFor(const QString &label) const
{
    return valueOf(netSalesByVat, label, true);
}

double FiscalDailyReportModel::vatAmountFor(const QString &label) const
{
    return valueOf(vatAmount, label, true);
}

FiscalMonthlyReportModel FiscalMonthlyReportModel::fromJson(const Json &reply, const QDateTime &now)
{
    FiscalMonthlyReportModel report;
    const Json &info = textform::at(reply, "reportInformation");
    const Json &totals = textform::at(reply, "totals");
    report.month = textform::integer(info, "month");
    report.year = textform::integer(info, "year");
    const auto orNow = [&](QDateTime read) { return read.isValid() ? read : now; };
    report.reportGeneratedDateTime = orNow(dateIn(info, "reportGeneratedDateTime", kDateTimePattern));
    report.periodStart = orNow(dateIn(info, "periodStart", kDateTimePattern));
    // Unlike the two dates above, a missing end is not replaced by `now`; it stays nullopt, so
    // callers must check periodEnd before using it.
    const QDateTime end = dateIn(info, "periodEnd", kDateTimePattern);
    if (end.isValid())
        report.periodEnd = end;
    report.firstReportNumber = firstNumber(info, {"firstReportNumber", "startReportNo", "firstReportNo"});
    report.lastReportNumber = firstNumber(info, {"lastReportNumber", "endReportNo", "lastReportNo"});
    report.vatRates = textform::list<FiscalVatRateModel>(reply, "vatRates", &FiscalVatRateModel::fromJson);
    report.salesSummary = textform::list<FiscalVatValueModel>(reply, "salesSummary", &FiscalVatValueModel::fromJson);
    report.vatCollected = textform::list<FiscalVatValueModel>(reply, "vatCollected", &FiscalVatValueModel::fromJson);
    report.totalNetSales = textform::real(totals, "totalNetSales");
    report.totalVat = textform::real(totals, "totalVat");
    report.totalGrossSales = textform::real(totals, "totalGrossSales");
    report.referenceCurrency = textform::text(totals, "referenceCurrency");
    return report;
}

double FiscalMonthlyReportModel::netSalesFor(const QString &letter) const
{
    return valueOf(salesSummary, letter, false);
}

double FiscalMonthlyReportModel::vatCollectedFor(const QString &letter) const
{
    return valueOf(vatCollected, letter, false);
}

}   // namespace reports
