#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QWidget>

class CheckOutProvider;
class ConnectivityProvider;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ordering {
class PaymentMethodsProvider;
}

// The shop's payment methods as tiles; a pick runs the credit-account gate,
// and a card method asks for its authorisation code.
class PaymentMethodWidget : public QWidget {
    Q_OBJECT

public:
    // `cardAuth` belongs to the host, which reads it when it settles.
    PaymentMethodWidget(QLineEdit *cardAuth, bool hideCreditAccount, CheckOutProvider &checkout,
                        ordering::PaymentMethodsProvider &orders, ConnectivityProvider *connectivity,
                        QWidget *parent = nullptr);

    // The methods shown, in order.
    static QList<shop::OfflinePaymentMethodDataModel>
    shownMethods(const QList<shop::OfflinePaymentMethodDataModel> &all, bool hideCreditAccount);
    static bool isCardMethod(const std::optional<shop::OfflinePaymentMethodDataModel> &method);

    QPushButton *tile(const QString &name) const;
    QWidget *cardAuthSection() const { return m_cardSection; }

    void pick(const shop::OfflinePaymentMethodDataModel &method);

private:
    void refresh();

    CheckOutProvider &m_checkout;
    ordering::PaymentMethodsProvider &m_orders;
    ConnectivityProvider *m_connectivity;
    bool m_hideCreditAccount;
    bool m_compact = false;
    QGridLayout *m_tiles = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_cardSection = nullptr;
    QList<QPushButton *> m_buttons;
    QList<shop::OfflinePaymentMethodDataModel> m_shown;
    std::optional<int> m_shownSelection;
};
