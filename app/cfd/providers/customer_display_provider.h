#pragma once

#include "core/utils/interval_timer.h"
#include "core/utils/json_utils.h"
#include "ordering_module/cart/cart_item_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace cfd {

enum class CfdScreen { idle, cart, offer, payment, success, postOrder, error };

// "idle", "cart", "offer", "payment", "success", "post_order"; anything else
// (none and "config" included) is `error`.
CfdScreen cfdScreenFrom(const std::optional<QString> &text);
// "CfdScreen.idle" and so on.
QString cfdScreenText(CfdScreen screen);

// A row of "taxes", "charges" ({"displayName", "amount"}) or "splitPayments"
// ({"method", "amount"}).
struct CfdAmountRow {
    QString label;
    double amount = 0;
};

// Everything the display window shows, filled by the counter's messages. It
// moves itself from success to post-order to idle after the configured
// durations. Screens read it and never write to it.
class CustomerDisplayProvider : public QObject {
    Q_OBJECT

public:
    // Without a factory the screen timer runs on the event loop.
    explicit CustomerDisplayProvider(IntervalTimerFactory timers = {}, QObject *parent = nullptr);
    ~CustomerDisplayProvider() override;

    // Applies one display message. A value of the wrong kind throws
    // textform::MapFormError where it is met: what was taken before stays,
    // and no changed() is sent.
    void apply(const jsonutil::Json &message);
    // The channel's call: "updateCart" and "update" apply their argument;
    // a message that fails is logged in one line and never leaves it.
    void handleCall(const QString &method, const jsonutil::Json &argument);

    CfdScreen screen() const { return m_screen; }
    bool enabled() const { return m_enabled; }
    const QString &displayMode() const { return m_displayMode; }
    const std::optional<QString> &primaryColor() const { return m_primaryColor; }
    const std::optional<QString> &liteColor() const { return m_liteColor; }
    const QString &restaurantName() const { return m_restaurantName; }
    const QString &currency() const { return m_currency; }
    const std::optional<QString> &logoUrl() const { return m_logoUrl; }
    bool showBranding() const { return m_showBranding; }
    bool showCustomerName() const { return m_showCustomerName; }

    const QList<CartItemModel> &items() const { return m_items; }
    double subtotal() const { return m_subtotal; }
    double discount() const { return m_discount; }
    double total() const { return m_total; }
    const QString &orderNo() const { return m_orderNo; }
    const QString &orderType() const { return m_orderType; }
    const QString &tableNo() const { return m_tableNo; }
    const QList<CfdAmountRow> &taxes() const { return m_taxes; }
    const QList<CfdAmountRow> &charges() const { return m_charges; }

    const std::optional<QString> &offerBanner() const { return m_offerBanner; }
    const std::optional<QString> &orderOnlineQrUrl() const { return m_orderOnlineQrUrl; }
    const QStringList &rotation() const { return m_rotation; }
    bool adsEnabled() const { return m_adsEnabled; }
    const QString &adPlacement() const { return m_adPlacement; }
    int adRotateMs() const { return m_adRotateMs; }
    const QStringList &adImages() const { return m_adImages; }
    const QStringList &offers() const { return m_offers; }

    const QString &paymentMethod() const { return m_paymentMethod; }
    const std::optional<QString> &qrCodeUrl() const { return m_qrCodeUrl; }
    const QList<CfdAmountRow> &splitPayments() const { return m_splitPayments; }
    const QString &paymentStatus() const { return m_paymentStatus; }
    const std::optional<QString> &customerName() const { return m_customerName; }
    const QString &postOrderAction() const { return m_postOrderAction; }
    const std::optional<QString> &postOrderQrUrl() const { return m_postOrderQrUrl; }
    const QString &postOrderTitle() const { return m_postOrderTitle; }
    std::chrono::milliseconds successDuration() const { return m_successDuration; }
    std::chrono::milliseconds postOrderDuration() const { return m_postOrderDuration; }

signals:
    void changed();

private:
    void onTimer();
    // The message's steps, each throwing where a value has the wrong kind.
    void applySettings(const jsonutil::Json &message);
    void applyAds(const jsonutil::Json &ads);
    void applyIdle(const jsonutil::Json &message);
    void applyCart(const jsonutil::Json &message);
    void applyOffer(const jsonutil::Json &message);
    void applyPayment(const jsonutil::Json &message);
    void applySuccess(const jsonutil::Json &message);
    void applyPostOrder(const jsonutil::Json &message);

    std::unique_ptr<IntervalTimer> m_timer;
    // Where the running screen timer leads.
    CfdScreen m_timerLeadsTo = CfdScreen::idle;
    CfdScreen m_screen = CfdScreen::idle;
    bool m_enabled = true;
    QString m_displayMode = QStringLiteral("full_marketing");
    std::optional<QString> m_primaryColor;
    std::optional<QString> m_liteColor;
    QString m_restaurantName = QStringLiteral("Tablorix");
    QString m_currency = QStringLiteral("\u20B9");
    std::optional<QString> m_logoUrl;
    bool m_showBranding = true;
    bool m_showCustomerName = true;
    QList<CartItemModel> m_items;
    double m_subtotal = 0;
    double m_discount = 0;
    double m_total = 0;
    QString m_orderNo;
    QString m_orderType = QStringLiteral("dine_in");
    QString m_tableNo;
    QList<CfdAmountRow> m_taxes;
    QList<CfdAmountRow> m_charges;
    std::optional<QString> m_offerBanner;
    std::optional<QString> m_orderOnlineQrUrl;
    QStringList m_rotation;
    bool m_adsEnabled = false;
    QString m_adPlacement = QStringLiteral("banner");
    int m_adRotateMs = 5000;
    QStringList m_adImages;
    QStringList m_offers;
    QString m_paymentMethod = QStringLiteral("UPI");
    std::optional<QString> m_qrCodeUrl;
    QList<CfdAmountRow> m_splitPayments;
    QString m_paymentStatus = QStringLiteral("waiting");
    std::optional<QString> m_customerName;
    QString m_postOrderAction = QStringLiteral("review");
    std::optional<QString> m_postOrderQrUrl;
    QString m_postOrderTitle;
    std::chrono::milliseconds m_successDuration{5000};
    std::chrono::milliseconds m_postOrderDuration{10000};
};

}   // namespace cfd
