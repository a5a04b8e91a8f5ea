#pragma once

#include "end_day_report_module/model/end_day_models.h"

#include <QList>
#include <QWidget>

namespace endday {

// Taxes, category sales and discount of the day, three boxes per payment
// record: one above the other on narrow screens, three equal columns otherwise.
class FinancialSummaryWidget : public QWidget {
    Q_OBJECT

public:
    FinancialSummaryWidget(const QList<EndDayPaymentModel> &paymentSummary, bool narrow, QWidget *parent = nullptr);
};

}   // namespace endday
