#include "online_order_module/service/auto_order_service.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/date_text.h"
#include "online_order_module/provider/online_order_provider.h"

#include <QDebug>

namespace {

QSet<QString> &acceptedIds()
{
    static QSet<QString> ids;
    return ids;
}

void finish(OnlineOrderProvider *desk)
{
    SoundManager::stopAllSounds();
    if (desk)
        desk->setNewOrderAlert(false);
}

}   // namespace

AutoOrderService::AutoOrderService(OnlineOrderProvider *onlineOrderProvider)
    : m_onlineOrderProvider(onlineOrderProvider)
{
}

const QSet<QString> &AutoOrderService::autoAcceptedOrderIds()
{
    return acceptedIds();
}

QString AutoOrderService::inProgressReadyTime(const QDateTime &now)
{
    return DateText::format(now.addSecs(600), QStringLiteral("d MMM yyyy HH:mm"));
}

QString AutoOrderService::counterOrderReadyTime(const QDateTime &now)
{
    return DateText::format(now.addSecs(600), QStringLiteral("d MMM yyyy H:m"));
}

QCoro::Task<> AutoOrderService::autoAcceptOnlineOrder(onlineorder::OrderDetailsModel order, QString orderId)
{
    if (orderId.isEmpty())
        co_return;
    if (acceptedIds().contains(orderId)) {
        qDebug().noquote() << "AUTO ACCEPT GUARD: Order " + orderId
                                  + " has already been auto-accepted or is currently processing. Skipping.";
        co_return;
    }
    acceptedIds().insert(orderId);
    if (AppPref::getIsConvertToPOS()) {
        auto accepting = acceptToPOS(order, orderId);
        co_await std::move(accepting);
    } else {
        auto accepting = acceptToInProgress(order, orderId);
        co_await std::move(accepting);
    }
}

QCoro::Task<> AutoOrderService::acceptToInProgress(onlineorder::OrderDetailsModel order, QString orderId)
{
    try {
        if (m_onlineOrderProvider) {
            const QString readyTime = inProgressReadyTime(QDateTime::currentDateTime());
            auto accepting = m_onlineOrderProvider->acceptOrder(order.orderId, readyTime, order.deliveryMethod);
            co_await std::move(accepting);
            auto refreshing = m_onlineOrderProvider->handleBackgroundOrderChange();
            co_await std::move(refreshing);
        }
    } catch (const std::exception &error) {
        const QString what = QString::fromUtf8(error.what());
        qDebug().noquote() << "ERROR ACCEPT TO IN PROGRESS :: " + what;
        const QString message = what + QStringLiteral(":::");
        const QString tag = QStringLiteral("autoAcceptToInProgress-") + orderId;
        ErrorLogger::logError(message, tag);
    }
    finish(m_onlineOrderProvider);
}

QCoro::Task<> AutoOrderService::acceptToPOS(onlineorder::OrderDetailsModel order, QString orderId)
{
    Q_UNUSED(order);
    // Turning an online order into a counter order is not built yet (it is on
    // the start's not-built list). Approving the conversion on the server without
    // the counter order would lose the order, so nothing is sent and the
    // order stays on the New tab for the cashier.
    qDebug().noquote() << "AUTO ACCEPT TO POS FAILED for " + orderId
                              + " :: automatic acceptance as a counter order is not built yet";
    finish(m_onlineOrderProvider);
    co_return;
}
