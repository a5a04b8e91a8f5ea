/*
 * Accepts pushed online orders without the cashier, at most once per order id in a run of the
 * program. autoAcceptOnlineOrder claims the id in a process-wide set, then the convert-to-POS
 * setting picks the route: acceptToInProgress has the desk accept the order, while acceptToPOS
 * asks the server first, makes a counter order and tells the kitchen display. Both routes log
 * their failures instead of passing them on, and finish by silencing the sounds and clearing the
 * desk's alert.
 */
#include "online_order_module/service/auto_order_service.h"
#include "core/utils/app_clock.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/date_text.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace {

// One set for all instances, created on first use. Ids are never taken out, so an order whose
// acceptance failed is also skipped when it is announced again in the same run.
QSet<QString> &acceptedIds()
{
    static QSet<QString> ids;
    return ids;
}

// The sounds stop even when the desk is gone; only the alert needs it.
void finish(OnlineOrderProvider *desk)
{
    SoundManager::stopAllSounds();
    if (desk)
        desk->setNewOrderAlert(false);
}

void reportAcceptFailure(const QString &logPrefix, const QString &tagPrefix, const QString &orderId,
                         const QString &error)
{
    qDebug().noquote() << logPrefix + error;
    ErrorLogger::logError(error + QStringLiteral(":::"), tagPrefix + orderId);
}

}   // namespace

// The desk, order store and kitchen are held in QPointers, which turn null when their object is
// destroyed. `approvals` is a plain pointer, so the repository must outlive this service.
AutoOrderService::AutoOrderService(OnlineOrderProvider *onlineOrderProvider, ordering::ActiveOrderProvider *orders,
                                   ordering::KitchenDisplayProvider *kitchen, OnlineOrderRepository *approvals)
    : m_onlineOrderProvider(onlineOrderProvider), m_orders(orders), m_kitchen(kitchen), m_approvals(approvals)
{
}

const QSet<QString> &AutoOrderService::autoAcceptedOrderIds()
{
    return acceptedIds();
}

// 600 seconds are the ten minutes. "HH:mm" pads both numbers: 08:55 gives "09:05".
QString AutoOrderService::inProgressReadyTime(const QDateTime &now)
{
    return DateText::format(now.addSecs(600), QStringLiteral("d MMM yyyy HH:mm"));
}

// Same ten minutes, but "H:m" pads neither number: 08:55 gives "9:5".
QString AutoOrderService::counterOrderReadyTime(const QDateTime &now)
{
    return DateText::format(now.addSecs(600), QStringLiteral("d MMM yyyy H:m"));
}

// The order and id are taken by value, so they live in the coroutine's frame and survive a caller
// that does not wait.
QCoro::Task<> AutoOrderService::autoAcceptOnlineOrder(onlineorder::OrderDetailsModel order, QString orderId)
{
    if (orderId.isEmpty())
        co_return;
    if (acceptedIds().contains(orderId)) {
        qDebug().noquote() << "AUTO ACCEPT GUARD: Order " + orderId
                                  + " has already been auto-accepted or is currently processing. Skipping.";
        co_return;
    }
    // Claimed before the first co_await: a second announcement that arrives while this one is
    // suspended already finds the id and stops at the guard above.
    acceptedIds().insert(orderId);
    if (AppPref::getIsConvertToPOS()) {
        auto accepting = acceptToPOS(order, orderId);
        co_await std::move(accepting);
    } else {
        auto accepting = acceptToInProgress(order, orderId);
        co_await std::move(accepting);
    }
}

// Without a desk nothing is accepted and only the closing step runs. The desk is called with the
// model's own order id; the `orderId` argument serves the failure report.
QCoro::Task<> AutoOrderService::acceptToInProgress(onlineorder::OrderDetailsModel order, QString orderId)
{
    try {
        if (m_onlineOrderProvider) {
            const QString readyTime = inProgressReadyTime(appclock::now());
            auto accepting = m_onlineOrderProvider->acceptOrder(order.orderId, readyTime, order.deliveryMethod);
            co_await std::move(accepting);
            // Checked again because the desk may have been destroyed while the acceptance was
            // awaited.
            if (m_onlineOrderProvider) {
                auto refreshing = m_onlineOrderProvider->handleBackgroundOrderChange();
                co_await std::move(refreshing);
            }
        }
    } catch (const std::exception &error) {
        reportAcceptFailure(QStringLiteral("ERROR ACCEPT TO IN PROGRESS :: "),
                            QStringLiteral("autoAcceptToInProgress-"), orderId, QString::fromUtf8(error.what()));
    }
    // Placed after the catch, so a failed acceptance also ends the sound and the alert.
    finish(m_onlineOrderProvider);
}

QCoro::Task<> AutoOrderService::acceptToPOS(onlineorder::OrderDetailsModel order, QString orderId)
{
    if (!m_orders || !m_approvals) {
        // Without the store the approval would lose the order, and without the
        // approval the kitchen would cook an order the server never took: it
        // stays on the New tab for the cashier.
        qDebug().noquote() << "AUTO ACCEPT TO POS FAILED for " + orderId + " :: "
                                  + (m_orders ? "no server approval to ask"
                                              : "no order store to make the counter order");
        finish(m_onlineOrderProvider);
        co_return;
    }
    // Both live outside the try block, because the report after it depends on whether the server
    // had approved when the failure came.
    std::exception_ptr failure;
    bool approved = false;
    try {
        const QString readyTime = counterOrderReadyTime(appclock::now());
        // The server approves first: a refused order stays on the New tab and
        // never reaches the kitchen as a counter order.
        auto approving = approveConversion(orderId, readyTime);
        // A refusal comes back as false, not as an exception: the counter order and kitchen steps
        // are skipped, but the desk is still refreshed below.
        approved = co_await std::move(approving);
        if (approved) {
            // The store gets the order's source row, not the model. The counter order it returns
            // supplies the id for the kitchen status call.
            auto converting = m_orders->acceptOnlineOrder(order.source);
            const orders::ActiveOrderModel counterOrder = co_await std::move(converting);
            // The counter order exists by now, so a kitchen display failure is caught here and
            // logged under its own tag. It must not count as a failed conversion: the refresh and
            // reload still follow, and no failure toast appears for it.
            try {
                if (m_kitchen) {
                    auto saving = m_kitchen->saveKotOrderForKds(counterOrder);
                    co_await std::move(saving);
                }
                // Saving may have outlasted the kitchen provider, hence the second check.
                if (m_kitchen) {
                    auto notifying =
                        m_kitchen->notifyKdsOrderStatus(counterOrder.orderId, QStringLiteral("place order"));
                    co_await std::move(notifying);
                }
            } catch (const std::exception &error) {
                reportAcceptFailure(QStringLiteral("AUTO ACCEPT: KDS notify failed for ") + orderId
                                        + QStringLiteral(" :: "),
                                    QStringLiteral("autoAcceptKds-"), orderId, QString::fromUtf8(error.what()));
            }
        }
        if (m_onlineOrderProvider) {
            auto refreshing = m_onlineOrderProvider->handleBackgroundOrderChange();
            co_await std::move(refreshing);
        }
        // The order store is reloaded only after an approval, since a refused order added nothing
        // to it.
        if (approved && m_orders) {
            auto reloading = m_orders->loadAllActiveOrders();
            co_await std::move(reloading);
        }
    } catch (...) {
        // Catches exceptions of every type, not just std::exception, and keeps the failure for the
        // report below.
        failure = std::current_exception();
    }
    if (failure) {
        // A failure before the approval is logged without a toast.
        reportAcceptFailure(QStringLiteral("AUTO ACCEPT TO POS FAILED for ") + orderId + QStringLiteral(" :: "),
                            QStringLiteral("autoAcceptToPOS-"), orderId, failureText(failure));
        // Approved but not made here: the order has left the New tab, so the
        // cashier must hear of it.
        if (approved)
            CustomToast::showFailedCustomToast(
                OnlineOrderFeedback::failureMessage(std::nullopt, l10n::tr("online_order_convert_order_to_pos")));
    }
    finish(m_onlineOrderProvider);
}

// The server's side of the conversion: true when it approved. A refusal, in
// a reply's status or in its body, is logged and reported; the order stays
// on the New tab.
QCoro::Task<bool> AutoOrderService::approveConversion(QString orderId, QString readyTime)
{
    // Used without a null check: acceptToPOS, the one caller, has already returned if
    // `m_approvals` is null.
    auto sending = m_approvals->approveAndConvertOrderToPOS(orderId, readyTime);
    const OnlineResult<QString> reply = co_await std::move(sending);
    if (reply.ok())
        co_return true;
    const QString message = QStringLiteral("Error approving and converting order to POS: ") + reply.failure->toString()
                            + QStringLiteral(" StackTrace: ");
    qDebug().noquote() << message;
    // Tagged with the shop id, or with nothing after the dash when none is stored, unlike the
    // other reports here, which carry the order id.
    ErrorLogger::logError(message,
                          QStringLiteral("approveAndConvertOrderToPOS-") + AppPref::getShopId().value_or(QString()));
    co_return false;
}
