#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace credit {

// Opens the receive-payment form for a customer of the ledger (a page on
// narrow windows, a dialog otherwise): a service registry entry of the part
// that builds the form. Without one the ledger shows no receive button.
class LedgerPaymentForm {
public:
    virtual ~LedgerPaymentForm() = default;
    virtual void open(QWidget *context, const ReceivePaymentModel &payment, bool narrow) = 0;
};

// The box that names the customer shown (or asks for one) and opens the
// picker on a tap.
class LedgerCustomerSelector : public QFrame {
    Q_OBJECT

public:
    LedgerCustomerSelector(std::function<void()> onTap, QWidget *parent = nullptr);

    // The loaded ledger's name (the guest text when empty), or the hint.
    void display(bool narrow, bool ledgerLoaded, const QString &name);
    QString shownText() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    QLabel *m_text;
};

// The customer picker over the whole credit list: searched by name or
// phone, closed with a choice or none.
class LedgerCustomerPicker : public QDialog {
    Q_OBJECT

public:
    LedgerCustomerPicker(QList<CreditCustomer> customers, bool fullPage, QWidget *parent = nullptr);

    using QWidget::show;

    // The chosen customer, or none when the picker was closed.
    static QCoro::Task<std::optional<CreditCustomer>> show(QWidget *context, QList<CreditCustomer> customers);

    // An empty text lists everyone; otherwise lower-cased, against the
    // lower-cased full name or the phone as stored. Nothing is trimmed.
    static QList<CreditCustomer> matching(const QList<CreditCustomer> &customers, const QString &search);

    void search(const QString &text);
    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QLabel *noneFound() const { return m_none; }
    const std::optional<CreditCustomer> &chosen() const { return m_chosen; }
    void choose(int row);

private:
    QList<CreditCustomer> m_customers;
    QList<CreditCustomer> m_shown;
    std::optional<CreditCustomer> m_chosen;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_none;
};

// The customer card of the ledger: avatar, name with its chips, and the
// PDF and receive-payment buttons.
class LedgerCustomerCard : public QFrame {
    Q_OBJECT

public:
    LedgerCustomerCard(bool narrow, std::optional<int> customerId, CustomerLedgerModel ledger,
                       QWidget *parent = nullptr);

    QPushButton *pdfButton() const { return m_pdf; }
    // Null when no module offers the receive-payment form.
    QPushButton *receivePaymentButton() const { return m_receive; }

private:
    void openReceivePayment();

    bool m_narrow;
    std::optional<int> m_customerId;
    CustomerLedgerModel m_ledger;
    QPushButton *m_pdf;
    QPushButton *m_receive = nullptr;
};

// The four credit figures: limit, used (red), available (brand colour) and
// the payment terms; one row wide, two rows of two narrow.
class LedgerCreditStatsRow : public QWidget {
    Q_OBJECT

public:
    LedgerCreditStatsRow(bool narrow, double creditLimit, double creditUsed, double availableCredit, int paymentTerms,
                         QWidget *parent = nullptr);
};

}   // namespace credit
