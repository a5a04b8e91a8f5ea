#pragma once

#include "end_day_report_module/model/end_day_models.h"
#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class BusyButton;

namespace endday {

// Prints the day's summary (difference "0") on the end-of-day printers;
// busy while the end-of-day print runs.
class PrintSummaryButton : public QWidget {
    Q_OBJECT

public:
    PrintSummaryButton(bool narrow, QList<EndDayOrderModel> orderSummary, QList<EndDayPaymentModel> paymentSummary,
                       const EndDayViewServices &services, QWidget *parent = nullptr);

    BusyButton *button() const { return m_button; }

private:
    void print();
    void showBusy(bool busy);

    QList<EndDayOrderModel> m_orderSummary;
    QList<EndDayPaymentModel> m_paymentSummary;
    EndDayViewServices m_services;
    BusyButton *m_button;
    QIcon m_icon;
};

}   // namespace endday
