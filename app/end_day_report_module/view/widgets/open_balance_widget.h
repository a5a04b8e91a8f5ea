#pragma once

#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace endday {

// The stored opening balance with its change button, which opens the
// opening-balance dialog in update mode while a shop is stored.
class OpenBalanceWidget : public QFrame {
    Q_OBJECT

public:
    OpenBalanceWidget(bool narrow, const EndDayViewServices &services, QWidget *parent = nullptr);

    QLabel *amountLabel() const { return m_amount; }
    QPushButton *changeButton() const { return m_change; }

private:
    void refresh();

    EndDayViewServices m_services;
    QLabel *m_amount;
    QPushButton *m_change;
    double m_shown = 0;
};

}   // namespace endday
