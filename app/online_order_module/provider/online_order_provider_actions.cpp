// The desk's missed-order countdowns, its order actions with their per-order
// guard, and the accept dialogs' small state.
#include "online_order_module/provider/online_order_provider.h"
#include "core/utils/app_clock.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/order_countdown.h"
#include "online_order_module/repository/online_order_repository.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QLocale>
#include <QPointer>

using onlineorder::OnlineOrderTab;
using onlineorder::OrderAction;
using onlineorder::OrderDetailsModel;
using onlineorder::OrderStatusAction;
using std::chrono::milliseconds;

namespace {

QString shopTag(const char *operation)
{
    return QString::fromLatin1(operation) + QLatin1Char('-') + AppPref::getShopId().value_or(QString());
}

quint32 bitOf(OrderAction action)
{
    return quint32(1) << int(action);
}

// The placing time as the restaurant's wall clock read it, held as UTC.
std::optional<QDateTime> parsePlacedOrderTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (trimmed.isEmpty() || blank < 0)
        return std::nullopt;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate day = QDate::fromString(trimmed.left(blank), QStringLiteral("dd-MM-yyyy"));
    const QTime time = english.toTime(trimmed.mid(blank + 1).trimmed(), QStringLiteral("hh.mm.ss a"));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

// Stops a timer that may be firing right now and lets the event loop delete it.
void retire(std::unique_ptr<IntervalTimer> &timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->disconnect();
    timer.release()->deleteLater();
}

QString messageOr(const std::optional<QString> &message, const QString &fallback)
{
    return message && !message->isEmpty() ? *message : fallback;
}

}   // namespace

// Holds an action's in-flight mark for as long as the operation runs.
struct OnlineOrderProvider::ActionClaim {
    QPointer<OnlineOrderProvider> desk;
    QString orderId;
    OrderAction action;

    ActionClaim(OnlineOrderProvider *owner, QString id, OrderAction what)
        : desk(owner), orderId(std::move(id)), action(what)
    {
    }
    ActionClaim(const ActionClaim &) = delete;
    ActionClaim &operator=(const ActionClaim &) = delete;
    ~ActionClaim()
    {
        if (desk)
            desk->setInFlight(orderId, action, false);
    }
};

bool OnlineOrderProvider::isActionInFlight(const QString &orderId, OrderAction action) const
{
    return (m_inFlightActions.value(orderId) & bitOf(action)) != 0;
}

bool OnlineOrderProvider::claimAction(const QString &orderId, OrderAction action)
{
    if (isActionInFlight(orderId, action))
        return false;
    setInFlight(orderId, action, true);
    return true;
}

void OnlineOrderProvider::setInFlight(const QString &orderId, OrderAction action, bool on)
{
    if (on) {
        m_inFlightActions[orderId] |= bitOf(action);
    } else if (auto found = m_inFlightActions.find(orderId); found != m_inFlightActions.end()) {
        *found &= ~bitOf(action);
        if (*found == 0)
            m_inFlightActions.erase(found);
    }
    emit changed();
}

// Countdowns.

QDateTime OnlineOrderProvider::nowUtc() const
{
    return m_clock ? m_clock().toUTC() : appclock::nowUtc();
}

milliseconds OnlineOrderProvider::remainingFor(const QDateTime &placed) const
{
    const qint64 missedMinutes = AppPref::getMissedOrderTime();
    const qint64 offsetMinutes = AppPref::getShopTimezoneOffsetMinutes();
    const QDateTime deadline = placed.addSecs((missedMinutes - offsetMinutes) * 60);
    const qint64 left = nowUtc().msecsTo(deadline);
    return milliseconds(std::max<qint64>(0, left));
}

OrderCountdown *OnlineOrderProvider::countdownListenable(const QString &orderId) const
{
    const auto found = m_countdowns.find(orderId);
    return found == m_countdowns.end() ? nullptr : found->second.get();
}

void OnlineOrderProvider::setupTimersForCurrentOrders()
{
    const QList<OrderDetailsModel> &orders = tabState(OnlineOrderTab::newOrders).orders;
    QSet<QString> ids;
    ids.reserve(orders.size());
    for (const OrderDetailsModel &order : orders)
        ids.insert(order.orderId);
    for (auto entry = m_placedTimes.begin(); entry != m_placedTimes.end();)
        entry = ids.contains(entry.key()) ? std::next(entry) : m_placedTimes.erase(entry);
    std::erase_if(m_countdowns, [&](const auto &entry) { return !ids.contains(entry.first); });
    for (const OrderDetailsModel &order : orders) {
        if (m_placedTimes.contains(order.orderId))
            continue;
        const std::optional<QDateTime> placed = parsePlacedOrderTime(order.placedOrderTime);
        if (!placed)
            continue;
        m_placedTimes.insert(order.orderId, *placed);
        const milliseconds remaining = remainingFor(*placed);
        // A card already listening keeps its holder.
        if (OrderCountdown *shown = countdownListenable(order.orderId))
            shown->setRemaining(remaining);
        else
            m_countdowns.emplace(order.orderId, std::make_unique<OrderCountdown>(remaining));
    }
    if (m_placedTimes.isEmpty()) {
        retire(m_countdownTimer);
    } else if (!m_countdownTimer || !m_countdownTimer->isActive()) {
        retire(m_countdownTimer);
        m_countdownTimer = m_timers();
        connect(m_countdownTimer.get(), &IntervalTimer::fired, this, &OnlineOrderProvider::tick);
        m_countdownTimer->start(kTick, true);
    }
}

void OnlineOrderProvider::tick()
{
    QStringList expired;
    for (auto entry = m_placedTimes.cbegin(); entry != m_placedTimes.cend(); ++entry) {
        const milliseconds remaining = remainingFor(entry.value());
        if (OrderCountdown *countdown = countdownListenable(entry.key()))
            countdown->setRemaining(remaining);
        if (remaining == milliseconds(0))
            expired.append(entry.key());
    }
    for (const QString &orderId : std::as_const(expired)) {
        m_placedTimes.remove(orderId);
        // Under another tab the order is reported when the New tab shows it again.
        if (m_selectedTab == OnlineOrderTab::newOrders)
            markOrderAsMissing(orderId);
    }
}

void OnlineOrderProvider::clearAllTimers()
{
    retire(m_countdownTimer);
    m_placedTimes.clear();
    m_countdowns.clear();
}

QCoro::Task<> OnlineOrderProvider::markOrderAsMissing(QString orderId)
{
    if (m_reportedMissing.contains(orderId))
        co_return;
    m_reportedMissing.insert(orderId);
    auto reporting = reportMissing(orderId);
    co_await std::move(reporting);
}

QCoro::Task<> OnlineOrderProvider::reportMissing(QString orderId)
{
    if (!m_repository)
        co_return;
    QPointer<OnlineOrderProvider> self(this);
    auto sending = m_repository->markOrderAsMissing(orderId);
    const OnlineResult<bool> result = co_await std::move(sending);
    if (!self)
        co_return;
    const QString said = result.failure ? result.failure->message.value_or(QString()).toLower() : QString();
    const bool alreadyMissed = result.failure && result.failure->kind == ApiFailure::Kind::Server
                               && (said.contains(QLatin1String("already")) || said.contains(QLatin1String("missed")));
    if (result.ok() || alreadyMissed) {
        m_missingToRetry.remove(orderId);
        removeOrderLocally(orderId, Removal{0, 1, 0});
        co_return;
    }
    ErrorLogger::logError(QStringLiteral("Error marking order as missing: ") + result.failure->toString()
                              + QStringLiteral(":::"),
                          shopTag("markOrderAsMissing"));
    m_missingToRetry.insert(orderId);
}

void OnlineOrderProvider::retryRefusedMissingReports()
{
    if (m_missingToRetry.isEmpty())
        return;
    // Orders the server no longer lists as new wait until it does again (or
    // stay answered elsewhere); the listed ones are sent once more.
    QStringList again;
    for (const OrderDetailsModel &order : tabState(OnlineOrderTab::newOrders).orders)
        if (m_missingToRetry.remove(order.orderId))
            again.append(order.orderId);
    // A report may change the list it was found in.
    for (const QString &orderId : std::as_const(again))
        reportMissing(orderId);
}

// Order actions.

QCoro::Task<bool> OnlineOrderProvider::acceptOrder(QString orderId, QString readyTime, QString orderType)
{
    if (!m_repository || !claimAction(orderId, OrderAction::accept))
        co_return false;
    ActionClaim claim(this, orderId, OrderAction::accept);
    QPointer<OnlineOrderProvider> self(this);
    auto accepting = m_repository->acceptOrder(orderId, orderType, readyTime);
    const OnlineResult<bool> result = co_await std::move(accepting);
    if (!self)
        co_return false;
    if (!result.ok()) {
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_accept_order"));
        ErrorLogger::logError(QStringLiteral("Error accepting order: ") + result.failure->toString()
                                  + QStringLiteral(" StackTrace: "),
                              shopTag("acceptOrder"));
        co_return false;
    }
    removeOrderLocally(orderId, Removal{0, 0, 1});
    co_return true;
}

QCoro::Task<std::optional<QString>> OnlineOrderProvider::approveAndConvertOrderToPOS(QString orderId, QString readyTime)
{
    if (!m_repository || !claimAction(orderId, OrderAction::accept))
        co_return std::nullopt;
    ActionClaim claim(this, orderId, OrderAction::accept);
    QPointer<OnlineOrderProvider> self(this);
    auto approving = m_repository->approveAndConvertOrderToPOS(orderId, readyTime);
    const OnlineResult<QString> result = co_await std::move(approving);
    if (!self)
        co_return std::nullopt;
    if (!result.ok()) {
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_convert_order_to_pos"));
        ErrorLogger::logError(QStringLiteral("Error approving and converting order to POS: ")
                                  + result.failure->toString() + QStringLiteral(" StackTrace: "),
                              shopTag("approveAndConvertOrderToPOS"));
        co_return std::nullopt;
    }
    if (result.value.toLower() == QLatin1String("success"))
        co_return std::optional<QString>(l10n::tr("online_order_converted_to_pos"));
    co_return std::optional<QString>(result.value);
}

QCoro::Task<bool> OnlineOrderProvider::acceptSettleOrder(QString orderId, QString readyTime, QString paymentMethodName)
{
    if (!m_repository || !claimAction(orderId, OrderAction::acceptSettle))
        co_return false;
    ActionClaim claim(this, orderId, OrderAction::acceptSettle);
    QPointer<OnlineOrderProvider> self(this);
    auto accepting = m_repository->acceptSettleOrder(orderId, paymentMethodName, readyTime);
    const OnlineResult<bool> result = co_await std::move(accepting);
    if (!self)
        co_return false;
    if (!result.ok()) {
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_settle_and_accept_order"));
        ErrorLogger::logError(QStringLiteral("Error accepting settle order: ") + result.failure->toString()
                                  + QStringLiteral(" StackTrace: "),
                              shopTag("acceptSettleOrder"));
        co_return false;
    }
    removeOrderLocally(orderId, Removal{0, 0, 1});
    co_return true;
}

QCoro::Task<bool> OnlineOrderProvider::changeOrderStatus(QString orderId, QString statusLabel, QString paidFlag)
{
    if (!m_repository || !claimAction(orderId, OrderAction::changeStatus))
        co_return false;
    ActionClaim claim(this, orderId, OrderAction::changeStatus);
    QPointer<OnlineOrderProvider> self(this);
    const OrderStatusAction status = onlineorder::orderStatusActionFromLabel(statusLabel);
    auto changing = m_repository->changeOrderStatus(status, orderId, paidFlag);
    const OnlineResult<std::optional<QString>> result = co_await std::move(changing);
    if (!self)
        co_return false;
    if (!result.ok()) {
        qDebug().noquote() << "Error while changing order status: " + result.failure->toString() + " ::: ";
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_update_order_status"));
        co_return false;
    }
    switch (status) {
    case OrderStatusAction::completed:
        removeOrderLocally(orderId, Removal{1, 0, 0});
        break;
    case OrderStatusAction::preparing:
        patchOrderLocally(orderId, 2, std::nullopt);
        break;
    case OrderStatusAction::ready:
        patchOrderLocally(orderId, 100, std::nullopt);
        break;
    case OrderStatusAction::dispatched:
        patchOrderLocally(orderId, 5, std::nullopt);
        break;
    }
    const QString said = result.value.value_or(QString());
    CustomToast::showCustomToast(
        said.isEmpty() || said.toLower() == QLatin1String("success") ? l10n::tr("online_order_status_updated") : said);
    co_return true;
}

QCoro::Task<bool> OnlineOrderProvider::declineOrder(QString orderId, QString reason)
{
    if (!m_repository || !claimAction(orderId, OrderAction::decline))
        co_return false;
    ActionClaim claim(this, orderId, OrderAction::decline);
    QPointer<OnlineOrderProvider> self(this);
    auto declining = m_repository->declineOrder(orderId, reason);
    const OnlineResult<bool> result = co_await std::move(declining);
    if (!self)
        co_return false;
    if (!result.ok()) {
        qDebug().noquote() << "Error declining order: " + result.failure->toString();
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_decline_order"));
        co_return false;
    }
    removeOrderLocally(orderId, Removal{});
    CustomToast::showCustomToast(l10n::tr("online_order_declined"));
    co_return true;
}

void OnlineOrderProvider::removeConvertedOrder(const QString &orderId)
{
    removeOrderLocally(orderId, Removal{});
}

QCoro::Task<> OnlineOrderProvider::voidOrder(QString orderId)
{
    if (!m_repository || !claimAction(orderId, OrderAction::voidOrder))
        co_return;
    ActionClaim claim(this, orderId, OrderAction::voidOrder);
    QPointer<OnlineOrderProvider> self(this);
    auto voiding = m_repository->voidOrder(orderId);
    const OnlineResult<bool> result = co_await std::move(voiding);
    if (!self)
        co_return;
    if (!result.ok()) {
        qDebug().noquote() << "Error voiding order: " + result.failure->toString();
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_void_order_action"));
        co_return;
    }
    removeOrderLocally(orderId, Removal{});
    CustomToast::showCustomToast(l10n::tr("online_order_voided"));
}

QCoro::Task<bool> OnlineOrderProvider::refundOrder(QString orderId, QString reason)
{
    if (!m_repository || !claimAction(orderId, OrderAction::refund))
        co_return false;
    ActionClaim claim(this, orderId, OrderAction::refund);
    QPointer<OnlineOrderProvider> self(this);
    auto refunding = m_repository->refundOrder(orderId, reason);
    const OnlineResult<std::pair<bool, QString>> result = co_await std::move(refunding);
    if (!self)
        co_return false;
    if (!result.ok()) {
        qDebug().noquote() << "Error refunding order: " + result.failure->toString();
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_refund_order_action"));
        co_return false;
    }
    const auto &[accepted, said] = result.value;
    if (!accepted) {
        CustomToast::showFailedCustomToast(messageOr(said, l10n::tr("online_order_refund_failed")));
        co_return false;
    }
    removeOrderLocally(orderId, Removal{});
    CustomToast::showCustomToast(messageOr(said, l10n::tr("online_order_refunded")));
    co_return true;
}

QCoro::Task<> OnlineOrderProvider::markOrderAsPaid(QString orderId)
{
    if (!m_repository || !claimAction(orderId, OrderAction::markPaid))
        co_return;
    ActionClaim claim(this, orderId, OrderAction::markPaid);
    QPointer<OnlineOrderProvider> self(this);
    auto marking = m_repository->markOrderAsPaid(orderId);
    const OnlineResult<bool> result = co_await std::move(marking);
    if (!self)
        co_return;
    if (!result.ok()) {
        qDebug().noquote() << "Error marking order as paid: " + result.failure->toString();
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_mark_order_as_paid"));
        co_return;
    }
    patchOrderLocally(orderId, std::nullopt, 1);
    CustomToast::showCustomToast(l10n::tr("online_order_marked_paid"));
}

QCoro::Task<> OnlineOrderProvider::updateRazorpayOrderPaidStatus(QString orderId)
{
    if (!m_repository || !claimAction(orderId, OrderAction::syncPayment))
        co_return;
    ActionClaim claim(this, orderId, OrderAction::syncPayment);
    QPointer<OnlineOrderProvider> self(this);
    auto syncing = m_repository->syncUnpaidOrders(orderId);
    const OnlineResult<std::optional<QString>> result = co_await std::move(syncing);
    if (!self)
        co_return;
    if (!result.ok()) {
        qDebug().noquote() << "Error while updating razorpay order paid status: " + result.failure->toString()
                                  + QLatin1Char('\n');
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_sync"));
        co_return;
    }
    patchOrderLocally(orderId, std::nullopt, 1);
    CustomToast::showCustomToast(messageOr(result.value, l10n::tr("online_order_synced")));
}

QCoro::Task<> OnlineOrderProvider::deletePorterOrder(QString porterOrderId)
{
    auto cancelling = cancelDelivery(porterOrderId, true);
    co_await std::move(cancelling);
}

QCoro::Task<> OnlineOrderProvider::deleteLalamoveOrder(QString lalamoveOrderId)
{
    auto cancelling = cancelDelivery(lalamoveOrderId, false);
    co_await std::move(cancelling);
}

QCoro::Task<> OnlineOrderProvider::cancelDelivery(QString courierOrderId, bool porter)
{
    if (!m_repository)
        co_return;
    // Not tested first: a second cancellation of one booking is let through.
    setInFlight(courierOrderId, OrderAction::cancelDelivery, true);
    ActionClaim claim(this, courierOrderId, OrderAction::cancelDelivery);
    QPointer<OnlineOrderProvider> self(this);
    const OnlineOrderTab tab = m_selectedTab;
    OnlineResult<bool> result;
    if (porter) {
        auto cancelling = m_repository->cancelPorterOrder(courierOrderId);
        result = co_await std::move(cancelling);
    } else {
        auto cancelling = m_repository->cancelLalamoveOrder(courierOrderId);
        result = co_await std::move(cancelling);
    }
    if (!self)
        co_return;
    if (!result.ok()) {
        qDebug().noquote() << (porter ? "Error while deleting porter order: "
                                      : "Error while deleting lalamove order : ")
                                  + result.failure->toString();
        OnlineOrderFeedback::showFailure(result.failure, porter ? l10n::tr("online_order_cancel_porter_delivery")
                                                                : l10n::tr("online_order_cancel_lalamove_delivery"));
        co_return;
    }
    auto reloading = getNewOrderData(tab);
    co_await std::move(reloading);
    if (!self)
        co_return;
    state(tab).selectedOrder.reset();
    emit changed();
    CustomToast::showCustomToast(l10n::tr("online_order_delivery_cancelled"));
}

// The accept dialogs' state.

void OnlineOrderProvider::setOrderMinuteCount(int minutes)
{
    m_orderMinuteCount = std::max(1, minutes);
    emit changed();
}

void OnlineOrderProvider::resetOrderMinuteCount()
{
    setOrderMinuteCount(int(AppPref::getDefaultPrepTimeMinutes()));
}

void OnlineOrderProvider::incrementOrderMinuteCount()
{
    const int step = int(std::max<qint64>(1, AppPref::getPrepTimeStepMinutes()));
    m_orderMinuteCount = step * (m_orderMinuteCount / step + 1);
    emit changed();
}

void OnlineOrderProvider::decrementOrderMinuteCount()
{
    const int step = int(std::max<qint64>(1, AppPref::getPrepTimeStepMinutes()));
    const int lower = step * ((m_orderMinuteCount - 1) / step);
    if (lower <= 0)
        return;
    m_orderMinuteCount = lower;
    emit changed();
}

void OnlineOrderProvider::updateOrderPaymentMethod(int id, const QString &name)
{
    m_selectedPaymentMethodId = id;
    // Stored in the background; the dialog goes on at once.
    AppPref::setPaymentMethod(id);
    AppPref::setPaymentMethodName(name);
    emit changed();
}

void OnlineOrderProvider::clearPaymentMethodSelection()
{
    m_selectedPaymentMethodId.reset();
    emit changed();
}
