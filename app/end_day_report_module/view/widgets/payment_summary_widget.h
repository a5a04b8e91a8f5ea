#pragma once

#include "end_day_report_module/model/end_day_models.h"

#include <QList>
#include <QWidget>

namespace endday {

// The day's figures by payment method: one tile per payment row, the last
// row first; the grand-total tile is marked and shows the order count.
class PaymentSummaryWidget : public QWidget {
    Q_OBJECT

public:
    PaymentSummaryWidget(const QList<EndDayPaymentModel> &paymentSummary, bool narrow, QWidget *parent = nullptr);

    // Whether a payment row is the grand total: its name is the translation
    // of "end_day_reports_grand_total" in the current language.
    static bool isGrandTotal(const PaymentMethodData &row);
};

}   // namespace endday
