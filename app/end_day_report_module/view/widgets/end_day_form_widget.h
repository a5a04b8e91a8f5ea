#pragma once

#include "end_day_report_module/model/end_day_models.h"
#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BusyButton;
class QLabel;
class QLineEdit;

namespace endday {

// The cash the drawer should hold: the first payment record's cash takings
// plus the opening balance, less the day's expenses when they are merged;
// 0 without a payment record. Unreadable amounts count as 0.
double expectedCash(const QList<EndDayPaymentModel> &paymentSummary, const std::optional<QString> &openingBalance,
                    bool mergeExpense);
// The counted cash less the expected cash, with the shop's decimals; "0"
// while nothing is counted. A counted text that is not a number counts as 0.
QString differenceText(const QString &actualCash, double expected);
// Whether a counted amount may close the day: not empty, and a number or a
// lone decimal point (which counts as 0).
bool isCountedCashValid(const QString &actualCash);

// The closing form: expected cash, the counted cash and the difference, and
// the button that sends the close and, once the back end has accepted it,
// prints the summary and leaves for the restaurant login options.
class EndDayFormWidget : public QWidget {
    Q_OBJECT

public:
    EndDayFormWidget(bool narrow, QList<EndDayOrderModel> orderSummary, QList<EndDayPaymentModel> paymentSummary,
                     const EndDayViewServices &services, QWidget *parent = nullptr);

    QLineEdit *expectedField() const { return m_expected; }
    QLineEdit *actualField() const { return m_actual; }
    QLineEdit *differenceField() const { return m_difference; }
    QLabel *errorLabel() const { return m_error; }
    BusyButton *endDayButton() const { return m_button; }

private:
    double currentExpected() const;
    void refreshExpected();
    void onActualCashChanged(const QString &text);
    void refreshBusy();
    void submit();

    QList<EndDayOrderModel> m_orderSummary;
    QList<EndDayPaymentModel> m_paymentSummary;
    EndDayViewServices m_services;
    QLineEdit *m_expected;
    QLineEdit *m_actual;
    QLineEdit *m_difference;
    QLabel *m_error;
    BusyButton *m_button;
    double m_expectedCash = 0;
    bool m_submitting = false;
};

}   // namespace endday
