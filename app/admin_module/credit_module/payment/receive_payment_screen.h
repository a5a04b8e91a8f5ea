#pragma once

#include "admin_module/credit_module/payment/credit_list_parts.h"
#include "admin_module/credit_module/payment/receive_payment_widget.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTableView;
class QTimer;

namespace credit {

class ReceivePaymentProvider;
class ReceivePaymentListModel;

// The receive-payment tab: the customers who owe money, searched by name or
// phone, each with the button that opens the payment form. Every opening
// starts with an empty search and a fresh download.
class ReceivePaymentScreen : public QWidget {
    Q_OBJECT

public:
    ReceivePaymentScreen(ReceivePaymentProvider &provider, PaymentHooks hooks, QWidget *parent = nullptr);
    ~ReceivePaymentScreen() override;

    // The pause after a keystroke before the list is searched.
    void setSearchDelay(int milliseconds);

    bool isMobileLayout() const { return m_narrow; }
    QLineEdit *searchField() const { return m_search; }
    QTableView *list() const { return m_view; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *errorView() const { return m_load.error; }
    QLabel *errorLabel() const { return m_load.errorText; }
    QPushButton *retryButton() const { return m_load.retry; }
    bool isLoaderShown() const;
    // The customers shown, in order.
    QList<ReceivePaymentModel> shownPayments() const;
    // Where the row's "receive payment" button is drawn, in the list's viewport.
    QRect buttonRect(int row) const;
    // What the row's button does.
    ReceivePaymentWidget *openPayment(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void relayout();

    ReceivePaymentProvider &m_provider;
    PaymentHooks m_hooks;
    bool m_narrow = false;
    LoadPages m_load;
    QLineEdit *m_search = nullptr;
    QTimer *m_searchDebounce = nullptr;
    QWidget *m_header = nullptr;
    QStackedLayout *m_listPages = nullptr;
    QLabel *m_empty = nullptr;
    ReceivePaymentListModel *m_model = nullptr;
    QTableView *m_view = nullptr;
};

}   // namespace credit
