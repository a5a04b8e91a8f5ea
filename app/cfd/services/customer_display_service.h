#pragma once

#include "ordering_module/ordering/service/customer_display_feed.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QString>

#include <optional>

class CartProvider;
class CheckOutProvider;
class LanguageProvider;

namespace ordering {
class DineInSelection;
class PaymentMethodsProvider;
}   // namespace ordering
namespace shop {
struct CustomerDisplaySettingsModel;
}

namespace cfd {

class CfdSettingsController;
class SecondaryDisplayService;

// The payment QR text for a method: the stored UPI link for a method whose
// name holds "upi" (any case), else the Paytm one for "paytm", else none. A
// stored link beginning "upi://" or "http" is taken as it is; any other
// stored text is a payee address, made into a UPI payment link for the
// amount (two decimals), the settings' currency code and the order number.
std::optional<QString> buildQrData(const shop::CustomerDisplaySettingsModel &settings, const QString &method,
                                   const QString &orderNo, double amount);

// Decides what the customer display shows on this counter: after each change
// of the cart, the checkout, the order store, the display settings, the
// language or the connection it sends the message of the current state (idle,
// cart, payment or success), and the configuration where that changed. Only
// the change listeners wait for a connected display; the order workflow's
// calls always send, so the preview sees them.
class CustomerDisplayService : public QObject, public ordering::CustomerDisplayFeed {
    Q_OBJECT

public:
    CustomerDisplayService(CartProvider &cart, CfdSettingsController &settings, CheckOutProvider &checkout,
                           SecondaryDisplayService &display, LanguageProvider &language,
                           ordering::DineInSelection &dineIn, ordering::PaymentMethodsProvider &payments,
                           QObject *parent = nullptr);

    void pushConfig();
    void pushIdle();
    // The active seat's cart.
    void pushCart();
    // The order being settled at checkout; nothing without one.
    void pushPayment();
    void pushPaymentForCart(std::optional<QString> paymentMethod = std::nullopt,
                            std::optional<double> total = std::nullopt) override;
    // The order being settled at checkout; nothing without one.
    void pushSuccess();
    void pushSuccessForOrder(const orders::ActiveOrderModel &order) override;
    // The configuration, then the screen of the current state.
    void resyncDisplay();
    void closeQuickSettleDialog() override;

    // A success screen is up: an emptied cart does not send idle, so the
    // display's own timers lead it on.
    bool isSuccessShowing() const { return m_successShowing; }
    // The quick-settle dialog shows the cart's payment: cart changes send nothing.
    bool isQuickSettleOpen() const { return m_quickSettle; }

private:
    void onSettingsChanged();
    void onCartChanged();
    void onOrderChanged();
    void onCheckoutChanged();
    void onLanguageChanged();
    void onConnectionStatusChanged(bool connected);

    // Idle for an empty cart (unless success shows), else the cart.
    void pushCartOrIdle();
    // Success or payment of the order being settled.
    void pushCheckoutState();
    bool isConnected() const;
    const shop::CustomerDisplaySettingsModel &settings() const;
    void send(const nlohmann::ordered_json &message);

    CartProvider &m_cart;
    CfdSettingsController &m_settings;
    CheckOutProvider &m_checkout;
    SecondaryDisplayService &m_display;
    ordering::DineInSelection &m_dineIn;
    ordering::PaymentMethodsProvider &m_payments;
    bool m_successShowing = false;
    bool m_quickSettle = false;
};

}   // namespace cfd
