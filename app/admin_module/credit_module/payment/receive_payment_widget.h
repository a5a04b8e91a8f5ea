#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace credit {

class ReceivePaymentProvider;

// The amount a quick button writes: `share` of the outstanding amount (as
// the shop writes it, see roundedOutstanding) with the shop's `decimals`,
// never above it, so that "Full" clears the debt exactly.
QString quickAmountText(double outstanding, double share, int decimals);

// What the form leads to once a payment is recorded, given by the credit
// area (which the form cannot include).
struct PaymentHooks {
    // Shows the customer's ledger in a new credit area over the first screen.
    std::function<void(int customerId)> viewLedger;
    // Reloads what the payment changed (the customer's ledger, the list).
    std::function<QCoro::Task<>(int customerId)> refresh;
};

// The confirmation of a recorded payment, with the way to the ledger.
class ReceivePaymentSuccessView : public QWidget {
    Q_OBJECT

public:
    ReceivePaymentSuccessView(bool isMobile, int customerId, const QString &customerName, double amount,
                              const QString &paymentMethodName, double newOutstanding, QWidget *parent = nullptr);

    QLabel *lineLabel() const { return m_line; }
    QLabel *newOutstandingLabel() const { return m_newOutstanding; }
    QPushButton *viewLedgerButton() const { return m_viewLedger; }
    QPushButton *doneButton() const { return m_done; }
    int customerId() const { return m_customerId; }

signals:
    void viewLedgerRequested(int customerId);
    void doneRequested();

private:
    int m_customerId = 0;
    QLabel *m_line = nullptr;
    QLabel *m_newOutstanding = nullptr;
    QPushButton *m_viewLedger = nullptr;
    QPushButton *m_done = nullptr;
};

// The form that records a payment from one customer against what they owe,
// then shows the success view in its place.
class ReceivePaymentWidget : public QWidget {
    Q_OBJECT

public:
    ReceivePaymentWidget(ReceivePaymentProvider &provider, ReceivePaymentModel payment, bool isMobile,
                         PaymentHooks hooks, std::function<void()> close, QWidget *parent = nullptr);

    // What a tap of the enabled record button runs.
    QCoro::Task<> submit();

    const ReceivePaymentModel &payment() const { return m_payment; }
    bool isMobileLayout() const { return m_mobile; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *notesField() const { return m_notes; }
    QPushButton *fullButton() const { return m_full; }
    QPushButton *halfButton() const { return m_half; }
    QComboBox *methodBox() const { return m_methods; }
    QLabel *noMethodsLabel() const { return m_noMethods; }
    BusyButton *recordButton() const { return m_record; }
    QLabel *receivedValue() const { return m_receivedValue; }
    QLabel *afterValue() const { return m_afterValue; }
    // The success view once a payment is recorded, else none.
    ReceivePaymentSuccessView *successView() const { return m_success; }

private:
    QWidget *buildFormView(bool showHeader);
    QWidget *customerCard(QWidget *parent);
    QWidget *summary(QWidget *parent);
    double enteredAmount() const;
    // The figures that follow the outstanding amount.
    void showOutstanding();
    void showSummary();
    // After a payment of unknown outcome: the balance the server gave since,
    // and an empty amount, so that the same payment is not sent by a tap.
    void followUnknownOutcome();
    void showRecordButton();
    void showMethods();
    void follow();

    ReceivePaymentProvider &m_provider;
    ReceivePaymentModel m_payment;
    const bool m_mobile;
    PaymentHooks m_hooks;
    std::function<void()> m_close;
    bool m_submitting = false;   // this form's payment is on its way
    double m_recordedAmount = 0;
    QString m_recordedMethodName;
    double m_recordedNewOutstanding = 0;

    QStackedLayout *m_pages = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_full = nullptr;
    QPushButton *m_half = nullptr;
    QComboBox *m_methods = nullptr;
    QLabel *m_noMethods = nullptr;
    BusyButton *m_record = nullptr;
    QLabel *m_beforeValue = nullptr;
    QLabel *m_receivedValue = nullptr;
    QLabel *m_afterValue = nullptr;
    ReceivePaymentSuccessView *m_success = nullptr;
};

// Opens the form for `payment`: a page pushed on the navigator on phones, a
// dialog over `host` otherwise. Gives the form.
ReceivePaymentWidget *presentReceivePayment(ReceivePaymentProvider &provider, const ReceivePaymentModel &payment,
                                            PaymentHooks hooks, QWidget *host);

}   // namespace credit
