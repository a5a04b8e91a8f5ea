#pragma once

#include "end_day_report_module/model/end_day_models.h"

#include <QList>
#include <QWidget>

namespace endday {

// The day's figures by order method: a title row (with the date boxes at its
// end on wide screens) and one card per order method.
class OrderSummaryWidget : public QWidget {
    Q_OBJECT

public:
    // Takes over `dateBoxes` (may be null); narrow screens leave it out.
    OrderSummaryWidget(const QList<EndDayOrderModel> &orderSummary, bool narrow, QWidget *dateBoxes,
                       QWidget *parent = nullptr);
};

}   // namespace endday
