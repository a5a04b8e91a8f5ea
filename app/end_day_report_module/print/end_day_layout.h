#pragma once

#include "end_day_report_module/model/end_day_models.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace endday {

// The day's close: orders and takings per order method, the optional
// extra details and the payment summary with the grand total.
struct EndDayInputs {
    QString dateText;
    QString difference;   // counted minus expected cash, as typed
    bool extraDetails = false;
    bool is80mm = false;
    bool mergeExpense = false;
    bool primaryRtl = false;
    double openingBalance = 0;
    bool secondaryRtl = false;
    PrintLabels primaryLabels;
    QList<EndDayOrderModel> orderMethods;
    QList<EndDayPaymentModel> payments;   // only the first is read
    std::optional<PrintLabels> secondaryLabels;
    QString shopName;
    printpage::Theme theme;
};

// An order method without a record prints no block and an empty payment
// list an empty table. Throws "Invalid double" for a payment amount or a
// difference that is not a number.
QByteArray buildEndDaySummaryPdf(const EndDayInputs &in);

// "5 March 2026": the day without a leading zero and the English month name.
QString endDayDateText(const QDate &date);

}   // namespace endday
