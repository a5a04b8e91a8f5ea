#pragma once

#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace reports {

// Fiscal reports print two decimals and the report's own currency at fixed
// sizes, whatever the shop's settings.
struct FiscalDailyInputs {
    bool is80mm = false;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    PrintLabels primaryLabels;
    QList<FiscalDailyReportModel> reports;
    std::optional<PrintLabels> secondaryLabels;
    QString shopName;
    printpage::Theme theme;
};

struct FiscalMonthlyInputs {
    bool is80mm = false;
    bool primaryRtl = false;
    bool secondaryRtl = false;
    PrintLabels primaryLabels;
    FiscalMonthlyReportModel report;
    std::optional<PrintLabels> secondaryLabels;
    printpage::Theme theme;
};

// One block per day, then a summary over all days.
QByteArray buildFiscalDailyReportPdf(const FiscalDailyInputs &in);
QByteArray buildFiscalMonthlyReportPdf(const FiscalMonthlyInputs &in);

}   // namespace reports
