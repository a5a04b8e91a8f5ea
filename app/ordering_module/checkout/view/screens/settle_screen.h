#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "local_database_source/models/active_order_model.h"
#include "ordering_module/checkout/controller/settle_flow.h"

#include <QWidget>

#include <functional>

class CartProvider;
class CheckOutProvider;
class ConnectivityProvider;
class CustomerOfferProvider;
namespace print {
class OrderPrinter;
}
class QLineEdit;
class SettleFormFields;
class SettleInteractivePanel;
struct ChromeContext;
namespace managestaff {
class ManageStaffProvider;
}
namespace netsync {
class PosNetworkProvider;
}
namespace ordering {
}

// The full screen on which one order is settled: its lines and amounts, the
// customer, the payment, and one of four endings (split payments, a credit
// account, placing a pay-later delivery, or the payment step).
class SettleScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        CartProvider &cart;
        ordering::OrderParts orders;
        CheckOutProvider &checkout;
        CustomerOfferProvider &offers;
        print::OrderPrinter *printer = nullptr;
        ConnectivityProvider *connectivity = nullptr;
        managestaff::ManageStaffProvider *staff = nullptr;
        netsync::PosNetworkProvider *network = nullptr;
        settle::SettleHooks hooks = {};
        std::function<bool()> canDiscount = {};
        // Closes this screen (the pay-later ending).
        std::function<void(QWidget *screen)> close = {};
    };
    SettleScreen(Services services, orders::ActiveOrderModel order, bool isPlacedOrder, const ChromeContext *chrome,
                 QWidget *parent = nullptr);
    ~SettleScreen() override;

    // A stored number reduced to its national digits for its country.
    static QString stripDial(const QString &number, const QString &isoCode);
    // The customer of the typed details; "Guest" for a blank name.
    orders::OrderCustomerModel extractCustomerDetails() const;

    void onProceedPressed();
    SettleFormFields *form() const { return m_form; }
    SettleInteractivePanel *panel() const { return m_panel; }
    QLineEdit *cardAuthField() const { return m_cardAuth; }

private:
    void start();
    void settleWith(std::optional<shop::OfflinePaymentMethodDataModel> method, double amount);
    QWidget *buildSummary(QWidget *parent);

    Services m_services;
    orders::ActiveOrderModel m_order;
    bool m_isPlacedOrder;
    QString m_mobileIso;
    QString m_whatsappIso;
    QLineEdit *m_cardAuth = nullptr;
    SettleFormFields *m_form = nullptr;
    SettleInteractivePanel *m_panel = nullptr;
};
