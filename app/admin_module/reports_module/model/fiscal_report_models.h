#pragma once

#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace reports {

// One VAT label's amount: net sales or VAT, whichever the list holds.
struct FiscalVatValueModel {
    QString label;
    double value = 0;

    static FiscalVatValueModel fromJson(const jsonutil::Json &map);
};

struct FiscalVatRateModel {
    QString letter;
    double percentage = 0;

    static FiscalVatRateModel fromJson(const jsonutil::Json &map);
};

// One daily fiscal (VAT) report. Dates that do not read stay invalid; a list
// of another shape throws textform::MapFormError, here and in the monthly form.
struct FiscalDailyReportModel {
    qint64 reportNumber = 0;
    QDateTime reportDate;
    QDateTime salesStartTime;
    QDateTime salesEndTime;
    QList<FiscalVatValueModel> netSalesByVat;
    QList<FiscalVatValueModel> vatAmount;
    double totalVat = 0;
    double grossSales = 0;
    QString referenceCurrency;

    static FiscalDailyReportModel fromJson(const jsonutil::Json &map);

    // The first entry whose label is `label` or, both being non-empty,
    // starts with it ("A (20%)" answers for "A"); 0 when none does.
    double netSalesFor(const QString &label) const;
    double vatAmountFor(const QString &label) const;
};

// One monthly fiscal report, from the whole reply.
struct FiscalMonthlyReportModel {
    qint64 month = 0;
    qint64 year = 0;
    QDateTime reportGeneratedDateTime;
    QDateTime periodStart;
    std::optional<QDateTime> periodEnd;
    std::optional<qint64> firstReportNumber;
    std::optional<qint64> lastReportNumber;
    QList<FiscalVatRateModel> vatRates;
    QList<FiscalVatValueModel> salesSummary;
    QList<FiscalVatValueModel> vatCollected;
    double totalNetSales = 0;
    double totalVat = 0;
    double totalGrossSales = 0;
    QString referenceCurrency;

    // `now` stands in for a generated time or period start that is missing.
    static FiscalMonthlyReportModel fromJson(const jsonutil::Json &reply, const QDateTime &now = appclock::now());

    // Exact label matches only.
    double netSalesFor(const QString &letter) const;
    double vatCollectedFor(const QString &letter) const;
};

}   // namespace reports
