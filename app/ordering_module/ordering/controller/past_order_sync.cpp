/*
 * Sends settled orders to the back end and keeps track of those it may not hold yet. Uploads from
 * a single sync, the retry rounds and the bulk sync go through guardedSyncPosOrder, which runs one
 * upload per id at a time and reports failure as a thrown OrderFailure. m_unsent maps the waiting
 * sales to their bill totals: noteUnsent and loadUnsent fill it, noteSent empties it. After
 * startRetrying, a single-shot timer drives runRound, which calls uploadUnsent and sets the next
 * wait. Uploads may outlive the object, so the single uploads and the rounds check a QPointer
 * after waiting.
 */
#include "ordering_module/ordering/controller/past_order_sync.h"

#include "core/network/error_logger.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/past_action_failure.h"
#include "ordering_module/ordering/helper/pos_order_matcher.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace ordering {

std::chrono::milliseconds PastOrderSync::firstRetry{5000};
std::chrono::milliseconds PastOrderSync::lastRetry{300000};

PastOrderSync::PastOrderSync(OrderRepository *repository, PastOrderProvider &past, QObject *parent)
    : QObject(parent), m_repository(repository), m_past(past)
{
}

// Compares the local order, as JSON, with the copy the server returned; a null copy is no match.
// On a match the store is marked first and the sale dropped from m_unsent second, so an exception
// while marking leaves it counted as unsent.
bool PastOrderSync::markSyncedIfServerMatches(const orders::PastOrderModel &pastOrder,
                                              const jsonutil::Json *serverObject)
{
    if (!serverObject || !PosOrderMatcher::isSameOrder(pastOrder.orderObject.toJson(), *serverObject))
        return false;
    OrderStoreError::check(m_repository->local().updatePastOrderSyncStatus(pastOrder.posOrderId));
    noteSent(pastOrder.posOrderId);
    return true;
}

void PastOrderSync::logServerConflict(const QString &posOrderId)
{
    qWarning().noquote() << "Server order " + posOrderId + " differs from local order, left unsynced.";
    ErrorLogger::logError(QStringLiteral("Server order ") + posOrderId
                              + QStringLiteral(" differs from local unsynced order."),
                          QStringLiteral("SYNC ORDER CONFLICT"));
}

// False when an upload of the id is already running; a stored copy that is
// already synced is not uploaded again. A failed upload comes back as its
// failure. An id whose last upload timed out is asked for first: the back
// end may hold it, and what it holds decides.
QCoro::Task<bool> PastOrderSync::guardedSyncPosOrder(orders::PastOrderModel pastOrder)
{
    const QString id = pastOrder.posOrderId;
    if (m_syncingOrderIds.contains(id))
        co_return false;
    // The id is claimed before the first co_await, so a second caller that arrives while this one
    // waits gets false instead of sending the order twice. The claim has to be released on failure
    // too, or the id could not be uploaded again; that is why failures are kept and thrown at the
    // end.
    m_syncingOrderIds.insert(id);
    // An upload may outlive the store that started it (it runs on after a
    // settlement); it then ends without touching it.
    QPointer<PastOrderSync> self(this);
    std::optional<OrderFailure> failure;
    try {
        // The stored past order wins over the one passed in. The argument is used when there is no
        // past copy, as for a settled order still on the boards.
        const std::optional<orders::PastOrderModel> stored = m_past.getPastOrderById(id);
        if (!stored || !stored->isSync) {
            const orders::PastOrderModel upload = stored.value_or(pastOrder);
            const bool afterTimeout = m_timedOut.contains(id);
            bool askFirst = afterTimeout;
            bool settled = false;
            if (!askFirst) {
                auto sending = m_repository->syncPosOrder(upload);
                const OrderResult<Done> uploaded = co_await std::move(sending);
                if (!self)
                    co_return false;
                if (uploaded) {
                    settled = true;
                } else if (uploaded.failure().kind == OrderFailure::Kind::AlreadyExists) {
                    askFirst = true;
                } else {
                    failure = uploaded.failure();
                    if (failure->kind == OrderFailure::Kind::Timeout)
                        m_timedOut.insert(id);
                }
            }
            if (askFirst) {
                auto asking = m_repository->getPosOrdersByIds({id});
                const OrderResult<PosOrdersLookup> lookup = co_await std::move(asking);
                if (!self)
                    co_return false;
                if (!lookup) {
                    // An id in m_timedOut stays there when the question itself fails, so the next
                    // attempt asks again before it sends.
                    failure = lookup.failure();
                } else if (const auto found = lookup.value().found.constFind(id);
                           found != lookup.value().found.cend()) {
                    m_timedOut.remove(id);
                    if (markSyncedIfServerMatches(upload, &found.value())) {
                        settled = true;
                    } else {
                        logServerConflict(id);
                        failure = OrderFailure{OrderFailure::Kind::Failed,
                                               QStringLiteral("Order ") + id
                                                   + QStringLiteral(" on server differs from this order. Not synced.")};
                    }
                } else if (afterTimeout && lookup.value().notFound.contains(id)) {
                    // The timed-out upload never arrived: it is sent now.
                    m_timedOut.remove(id);
                    // The nested call claims the id itself and would return false at once if it
                    // were still claimed here. With the id gone from m_timedOut it goes straight
                    // to sending, so the nesting is one level deep.
                    m_syncingOrderIds.remove(id);
                    auto again = guardedSyncPosOrder(upload);
                    co_return co_await std::move(again);
                } else {
                    // It said the number is taken, yet shows no copy of it.
                    logServerConflict(id);
                    failure = OrderFailure{OrderFailure::Kind::Failed,
                                           QStringLiteral("Order ") + id
                                               + QStringLiteral(" on server differs from this order. Not synced.")};
                }
            }
            if (settled)
                noteSent(id);
        } else {
            noteSent(id);
        }
    } catch (...) {
        failure = OrderFailure{OrderFailure::Kind::Store, failureText(std::current_exception())};
    }
    m_syncingOrderIds.remove(id);
    if (failure)
        throw *failure;
    co_return true;
}

// Enters a sale, or its new total when the amount has changed, and asks for a round soon. The same
// id with the same amount returns early, so a repeated call neither emits again nor sets a long
// wait back to firstRetry.
void PastOrderSync::noteUnsent(const orders::PastOrderModel &sale)
{
    const double amount = sale.orderObject.getBillTotal();
    const auto held = m_unsent.constFind(sale.posOrderId);
    if (held != m_unsent.cend() && held.value() == amount)
        return;
    m_unsent.insert(sale.posOrderId, amount);
    emit changed();
    if (m_retrying)
        scheduleRound(true);
}

void PastOrderSync::noteSent(const QString &posOrderId)
{
    if (m_unsent.remove(posOrderId))
        emit changed();
}

double PastOrderSync::unsentAmount() const
{
    double total = 0;
    for (const double amount : m_unsent)
        total += amount;
    return total;
}

// A past copy decides alone when there is one: synced gives none, unsynced gives that copy.
// Otherwise a settled active order is turned into a past order, and an open or missing one gives
// none.
std::optional<orders::PastOrderModel> PastOrderSync::unsentSale(const QString &posOrderId) const
{
    OrderLocalDataSource &local = m_repository->local();
    if (std::optional<orders::PastOrderModel> past = local.getPastOrderById(posOrderId))
        return past->isSync ? std::nullopt : past;
    const std::optional<orders::ActiveOrderModel> active = local.getActiveOrder(posOrderId);
    if (!active || !active->isOrderSettled)
        return std::nullopt;
    return OrderService::pastOrderOf(*active);
}

void PastOrderSync::loadUnsent()
{
    if (m_unsentLoaded)
        return;
    try {
        const QString shopId = AppPref::getShopId().value_or(QString());
        OrderLocalDataSource &local = m_repository->local();
        for (const orders::PastOrderModel &order : local.getUnsyncedPastOrders())
            if (shopId.isEmpty() || order.orderObject.shopId == shopId)
                m_unsent.insert(order.posOrderId, order.orderObject.getBillTotal());
        for (const orders::ActiveOrderModel &order : local.getAllActiveOrders()) {
            // Settled and still on the boards while the kitchen works on it;
            // its past copy, when it has one, is counted above.
            if (!order.isOrderSettled || (!shopId.isEmpty() && order.shopId != shopId)
                || local.getPastOrderById(order.orderId))
                continue;
            const orders::PastOrderModel sale = OrderService::pastOrderOf(order);
            m_unsent.insert(sale.posOrderId, sale.orderObject.getBillTotal());
        }
        // Set after both reads went through, so a failed read is tried again by the next call.
        // Entries made before the failure stay and are overwritten under the same ids.
        m_unsentLoaded = true;
    } catch (...) {
        qWarning().noquote() << "The sales not yet uploaded could not be read: "
                                    + failureText(std::current_exception());
    }
    emit changed();
}

QCoro::Task<QStringList> PastOrderSync::uploadUnsent()
{
    loadUnsent();
    // The single entry is a message, not an id; it keeps the list non-empty so that a caller does
    // not take the result for all sent.
    if (!m_unsentLoaded)
        co_return QStringList{QStringLiteral("(the order store could not be read)")};
    QPointer<PastOrderSync> self(this);
    QStringList left;
    bool unreachable = false;
    // A sorted copy of the keys: noteSent changes m_unsent while the loop runs, and the hash has
    // no fixed order. Sales added meanwhile are left to a later call.
    QStringList ids = m_unsent.keys();
    ids.sort();
    for (const QString &id : ids) {
        // For ids A, B and C where B times out, A is sent, B and C come back in the list, and C is
        // not tried.
        if (unreachable) {
            left.append(id);
            continue;
        }
        std::optional<orders::PastOrderModel> sale;
        try {
            sale = unsentSale(id);
        } catch (...) {
            left.append(id);
            continue;
        }
        if (!sale) {
            // Uploaded by another path, or no longer a sale (deleted unpaid).
            noteSent(id);
            continue;
        }
        try {
            auto sending = guardedSyncPosOrder(*sale);
            if (!co_await std::move(sending))
                left.append(id);   // its upload is running: not known to be there yet
        } catch (const OrderFailure &failure) {
            left.append(id);
            // The rest would wait for the same dead line one by one.
            unreachable =
                failure.kind == OrderFailure::Kind::NoConnection || failure.kind == OrderFailure::Kind::Timeout;
        }
        if (!self)
            co_return left;
    }
    co_return left;
}

void PastOrderSync::startRetrying()
{
    if (m_retrying)
        return;
    m_retrying = true;
    // The store is read by the first round, not during the start.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        auto round = runRound();
        Q_UNUSED(round);   // runs on by itself
    });
    scheduleRound(true);
}

// Starts the timer for the next round; before startRetrying there is no timer and nothing happens.
// With soon the wait falls back to firstRetry and a running timer starts over, so a sale settled 3
// s into a 5 s wait moves the round to 8 s. Without soon a pending round keeps its time.
void PastOrderSync::scheduleRound(bool soon)
{
    if (!m_retryTimer)
        return;
    if (soon)
        m_retryWait = firstRetry;
    if (m_roundRunning)
        return;   // the round's end schedules the next
    if (soon || !m_retryTimer->isActive())
        m_retryTimer->start(m_retryWait);
}

QCoro::Task<> PastOrderSync::runRound()
{
    // Nobody signed in to a shop: nothing can be uploaded yet.
    if (!AppPref::getShopId() || m_roundRunning) {
        // Without a shop the timer is set again with the same wait, not doubled, so the check goes
        // on until a shop is stored. While another round runs, this call changes nothing.
        scheduleRound(false);
        co_return;
    }
    m_roundRunning = true;
    QPointer<PastOrderSync> self(this);
    auto uploading = uploadUnsent();
    const QStringList left = co_await std::move(uploading);
    if (!self)
        co_return;
    m_roundRunning = false;
    // Both tests are needed. A sale settled during the round is in m_unsent but not in left, and
    // when the store could not be read, left holds the message while m_unsent may be empty. With
    // nothing waiting, the timer stays off until noteUnsent starts it.
    if (left.isEmpty() && m_unsent.isEmpty()) {
        m_retryWait = firstRetry;
        co_return;
    }
    // Each failed round waits longer, up to lastRetry.
    m_retryWait = std::min(lastRetry, m_retryWait * 2);
    // With the default values the waits grow 5, 10, 20, 40, 80, 160 and then 300 s, as 320 is cut
    // to lastRetry.
    m_retryTimer->start(m_retryWait);
}

QCoro::Task<> PastOrderSync::syncPosOrder(orders::PastOrderModel pastOrder)
{
    m_isUploading = true;
    emit changed();
    QPointer<PastOrderSync> self(this);
    co_await uploadWithToasts(std::move(pastOrder));
    if (self) {
        m_isUploading = false;
        emit changed();
    }
}

void PastOrderSync::syncPosOrderInBackground(orders::PastOrderModel pastOrder)
{
    // Listed before the upload starts: a QCoro task runs at once up to its first wait, so an
    // upload that ended there would call noteSent too early and leave the sale listed. It also has
    // to come before pastOrder is moved away.
    noteUnsent(pastOrder);
    auto uploading = uploadWithToasts(std::move(pastOrder));
    Q_UNUSED(uploading);   // runs on by itself
}

QCoro::Task<> PastOrderSync::uploadWithToasts(orders::PastOrderModel pastOrder)
{
    QPointer<PastOrderSync> self(this);
    try {
        const bool uploaded = co_await guardedSyncPosOrder(pastOrder);
        if (!self)
            co_return;
        if (uploaded) {
            CustomToast::showCustomToast(l10n::tr("order_detail_order_synced_successfully"));
            m_past.reload();
        }
    } catch (const OrderFailure &failure) {
        if (self)
            showPastActionFailure(failure, QStringLiteral("Error in syncPosOrder: "), {},
                                  {QStringLiteral("No Internet Connection. Please check your network."),
                                   QStringLiteral("Request Timed Out. Please try again.")});
    }
}

// Works in two phases. The server is first asked about the orders, which sorts them into synced,
// differing, failed and still to upload; then a few workers share the uploads. A verification that
// breaks off empties the upload list, so the second phase sends nothing.
QCoro::Task<> PastOrderSync::syncAllUnsyncedOrders()
{
    if (m_isSyncingAll)
        co_return;
    const QList<orders::PastOrderModel> unsynced = m_repository->local().getUnsyncedPastOrders();
    if (unsynced.isEmpty()) {
        CustomToast::showCustomToast(l10n::tr("order_detail_no_unsynced_orders_to_sync"));
        co_return;
    }
    const int total = int(unsynced.size());
    m_isSyncingAll = true;
    m_syncTotalCount = total;
    m_syncDoneCount = 0;
    emit changed();

    // Shared by the upload workers, which live no longer than this call.
    struct Run {
        int synced = 0, failed = 0, differing = 0;
        bool noConnection = false, verifyFailed = false;
        QList<orders::PastOrderModel> uploads;
        qsizetype next = 0;
    };
    auto run = std::make_shared<Run>();

    try {
        // 120 orders are asked about as 50, 50 and 20; mid cuts the last slice to what is left.
        for (qsizetype start = 0; start < unsynced.size(); start += kVerifySliceSize) {
            const QList<orders::PastOrderModel> slice = unsynced.mid(start, kVerifySliceSize);
            QStringList ids;
            for (const orders::PastOrderModel &order : slice)
                ids.append(order.posOrderId);
            auto asking = m_repository->getPosOrdersByIds(ids);
            const OrderResult<PosOrdersLookup> lookup = co_await std::move(asking);
            if (!lookup)
                throw lookup.failure();
            for (const orders::PastOrderModel &order : slice) {
                const auto found = lookup.value().found.constFind(order.posOrderId);
                if (found != lookup.value().found.cend()) {
                    if (markSyncedIfServerMatches(order, &found.value())) {
                        ++run->synced;
                    } else {
                        logServerConflict(order.posOrderId);
                        ++run->differing;
                    }
                    ++m_syncDoneCount;
                } else if (lookup.value().notFound.contains(order.posOrderId)) {
                    run->uploads.append(order);
                } else {
                    // The answer names the order neither as found nor as missing, so it is not
                    // uploaded.
                    ++run->failed;
                    ++m_syncDoneCount;
                }
            }
            emit changed();
        }
    } catch (const OrderFailure &failure) {
        if (failure.kind == OrderFailure::Kind::NoConnection) {
            run->noConnection = true;
        } else {
            run->verifyFailed = true;
            if (failure.kind != OrderFailure::Kind::Timeout) {
                qWarning().noquote() << "Bulk sync verify failed: " + failure.message;
                ErrorLogger::logError(QStringLiteral("Error: ") + failure.message + QStringLiteral(", StackTrace: "),
                                      QStringLiteral("SYNC ALL ORDERS VERIFY"));
            }
        }
        // Orders from earlier slices that wait for upload are dropped as well; those already
        // marked as synced stay so and keep their count.
        run->uploads.clear();
    } catch (...) {
        const QString error = failureText(std::current_exception());
        run->verifyFailed = true;
        qWarning().noquote() << "Bulk sync verify failed: " + error;
        ErrorLogger::logError(QStringLiteral("Error: ") + error + QStringLiteral(", StackTrace: "),
                              QStringLiteral("SYNC ALL ORDERS VERIFY"));
        run->uploads.clear();
    }

    // A lambda coroutine reads its captures through the closure, so worker has to live until the
    // tasks have been awaited below. There is no co_await between checking next and advancing it,
    // so two workers cannot take the same order. A lost connection stops the workers from taking
    // more; uploads in flight still finish.
    const auto worker = [this, run]() -> QCoro::Task<> {
        while (!run->noConnection && run->next < run->uploads.size()) {
            const orders::PastOrderModel order = run->uploads.at(run->next++);
            try {
                if (co_await guardedSyncPosOrder(order))
                    ++run->synced;
            } catch (const OrderFailure &failure) {
                if (failure.kind == OrderFailure::Kind::NoConnection) {
                    run->noConnection = true;
                } else if (failure.kind != OrderFailure::Kind::Timeout) {
                    qWarning().noquote() << "Bulk sync item failed: " + failure.message;
                    ErrorLogger::logError(QStringLiteral("Error: ") + failure.message
                                              + QStringLiteral(", StackTrace: "),
                                          QStringLiteral("SYNC ALL ORDERS"));
                }
                ++run->failed;
            }
            ++m_syncDoneCount;
            emit changed();
        }
    };
    const int workers = int(std::min<qsizetype>(kUploadWorkers, run->uploads.size()));
    // Each task is already running when it is stored here, so the uploads overlap; awaiting them
    // in turn just collects them.
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < workers; ++i)
        running.push_back(worker());
    for (QCoro::Task<> &task : running)
        co_await std::move(task);

    const QString synced = QString::number(run->synced);
    const auto counted = [&](const char *key) {
        return l10n::fillTokens(l10n::tr(key), {{"{synced}", synced},
                                                {"{total}", QString::number(total)},
                                                {"{differing}", QString::number(run->differing)},
                                                {"{failed}", QString::number(run->failed)}});
    };
    // The order of the tests matters. An interrupted run can end with failed at 0, because orders
    // that were not tried are not counted, and it would be reported as done if the lost connection
    // and the broken verification were not looked at first.
    if (run->noConnection)
        CustomToast::showFailedCustomToast(counted("order_detail_sync_all_no_connection"));
    else if (run->verifyFailed)
        CustomToast::showFailedCustomToast(counted("order_detail_sync_all_not_verified"));
    else if (run->differing > 0)
        CustomToast::showDetailedFailedCustomToast(counted("order_detail_sync_all_differing"));
    else if (run->failed == 0)
        CustomToast::showCustomToast(counted("order_detail_sync_all_done"));
    else if (run->synced == 0)
        CustomToast::showDetailedFailedCustomToast(counted("order_detail_sync_all_failed"));
    else
        CustomToast::showCustomToast(counted("order_detail_sync_all_partly"));

    m_isSyncingAll = false;
    emit changed();
    m_past.reload();
}

}   // namespace ordering
