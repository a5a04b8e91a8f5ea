/*
 * Searches customer orders by a typed text, one page at a time, refunds an order once a password
 * check has allowed it, and syncs payment statuses with the server. Search and password replies
 * wait in shared holders until a later step copies them into the members, so an overtaken reply
 * can be dropped. verifyAdminRefundPassword must succeed first for the same order id, as it sets
 * the grant that refundRazorpayOrder spends. A sync that changed orders runs the held search
 * again, and an export reads its pages from a copy of the filter's values.
 */
#include "admin_module/reports_module/controller/customer_order_search.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <utility>

namespace reports {

namespace {

const QLatin1String kErrorPrefix("Error: ");

// "updated_orders" as a list of objects; missing or null is none.
QList<Json> updatedOrdersOf(const Json &reply)
{
    if (!reply.is_object())
        throw OperationFailure(QStringLiteral("the sync reply is not an object"));
    const Json &orders = textform::at(reply, "updated_orders");
    if (orders.is_null())
        return {};
    if (!orders.is_array())
        throw OperationFailure(QStringLiteral("\"updated_orders\" is not a list"));
    QList<Json> updated;
    for (const Json &order : orders) {
        // One bad entry fails the whole reply, so a partly read list never reaches the caller.
        if (!order.is_object())
            throw OperationFailure(QStringLiteral("an entry of \"updated_orders\" is not an object"));
        updated.append(order);
    }
    return updated;
}

// The search rows have no paging figures: a full page may have a next one.
QCoro::Task<PaginatedResponseModel<CustomerOrderModel>> searchPage(QCoro::Task<QList<CustomerOrderModel>> fetching,
                                                                   int page)
{
    PaginatedResponseModel<CustomerOrderModel> read;
    read.items = co_await std::move(fetching);
    read.currentPage = page;
    // Counts this page's rows alone. A full page 3 makes totalPages 4, so there is a page to go on
    // to; a short or empty page 3 makes it 3, which ends the reading.
    read.totalRecords = int(read.items.size());
    read.totalPages = read.items.size() >= ReportRepository::kSearchPageSize ? page + 1 : page;
    co_return read;
}

}   // namespace

// The filter and the repository are held by reference, so both must outlive this object.
CustomerOrderSearch::CustomerOrderSearch(ReportFilter &filter, ReportRepository &repository, QObject *parent)
    : ReportHolder(parent), m_filter(filter), m_repository(repository)
{
}

// Holds the text without a request or changed(); a later fetch() with no argument searches it at
// the held page.
void CustomerOrderSearch::setQuery(const QString &text)
{
    m_query = text.trimmed();
}

QCoro::Task<> CustomerOrderSearch::fetch(std::optional<QString> query)
{
    if (query) {
        m_query = query->trimmed();
        m_state.currentPage = 1;
    }
    // Blank text is no search: no request goes out, and the state goes back to not loaded rather
    // than to a search that found nothing.
    if (m_query.isEmpty()) {
        // A search still under way was for another text.
        m_requests.dropAll();
        m_state.rows.clear();
        m_state.totalRecords = 0;
        m_state.totalPages = 1;
        m_state.isLoading = false;
        m_state.failed = false;
        m_state.loaded = false;
        emit changed();
        co_return;
    }
    auto found = std::make_shared<QList<CustomerOrderModel>>();
    auto askedPage = std::make_shared<int>(m_state.currentPage);
    // The page is noted again when the work runs, so the page asked for and the totalPages worked
    // out from it agree even if setPage changes m_state.currentPage before the reply.
    std::function<QCoro::Task<>()> work = [this, found, askedPage] {
        *askedPage = m_state.currentPage;
        return reportfetch::storeInto(
            m_repository.fetchSearchCustomerReport(m_filter.reportPeriod(), m_filter.selectedMonth(),
                                                   m_filter.selectedYear(), *askedPage, m_query),
            found);
    };
    std::function<void(OperationOutcome)> apply = [this, found, askedPage](OperationOutcome outcome) {
        reportfetch::markOutcome(m_state.failed, m_state.loaded, outcome);
        // A lost connection or a time-out matches neither branch: the earlier rows stay and only
        // the flags set by markOutcome tell of it.
        if (outcome == OperationOutcome::Succeeded) {
            m_state.rows = *found;
            m_state.totalRecords = int(found->size());
            // The reply has no paging figures: a full page may have a next one.
            m_state.totalPages = found->size() >= ReportRepository::kSearchPageSize ? *askedPage + 1 : *askedPage;
        } else if (outcome == OperationOutcome::Failed) {
            m_state.rows.clear();
            m_state.totalRecords = 0;
            m_state.totalPages = 1;
        }
    };
    auto running =
        reportfetch::runFetch(this, QStringLiteral("fetchSearchCustomerReport"), m_requests, &m_state.isLoading,
                              std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
}

void CustomerOrderSearch::setPage(int page)
{
    // Stored before the fetch, because fetch() without a query reads the page from m_state. No
    // range is checked here.
    m_state.currentPage = page;
    fetch();   // runs on by itself
}

void CustomerOrderSearch::reset()
{
    // Dropped before the state is cleared, so a late search reply can't fill it again. A refund
    // under way is not dropped: its flags stay up until it ends.
    m_requests.dropAll();
    m_state.clear();
    m_query.clear();
    // The search is left: a password checked in it allows no later refund.
    m_passwordRequests.dropAll();
    m_isCheckingPassword = false;
    m_refundGrant.reset();
    emit changed();
}

void CustomerOrderSearch::togglePasswordVisibility()
{
    m_showPassword = !m_showPassword;
    emit changed();
}

QCoro::Task<bool> CustomerOrderSearch::verifyAdminRefundPassword(QString password, QString orderId)
{
    // A new check replaces whatever an earlier one allowed.
    m_refundGrant.reset();
    auto accepted = std::make_shared<bool>(false);
    auto answered = std::make_shared<bool>(false);
    std::function<QCoro::Task<>()> work = [this, accepted, password = std::move(password)] {
        return reportfetch::storeInto(m_repository.verifyAdminPassword(password), accepted);
    };
    // Only the latest check's answer counts: a newer one, or leaving the
    // search, took over from the others.
    std::function<void(OperationOutcome)> apply = [this, accepted, answered, orderId](OperationOutcome outcome) {
        *answered = true;
        if (outcome != OperationOutcome::Succeeded)
            *accepted = false;
        else if (*accepted) {
            // The grant holds the order id it was checked for, so it allows no refund of another
            // order.
            m_refundGrant = orderId;
            CustomToast::showCustomToast(l10n::tr("report_admin_password_verified_successfully"));
        } else {
            CustomToast::showFailedCustomToast(l10n::tr("report_invalid_admin_password"));
        }
    };
    // Another failure than a lost connection or a time-out is the log's.
    auto running = reportfetch::runFetch(
        this, loggedOperation(nullptr, QStringLiteral("verifyAdminPassword: "), QString()), m_passwordRequests,
        &m_isCheckingPassword, std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
    // accepted alone is not enough: the request may fill it although a newer check or reset() took
    // over, and then no grant was given. answered is set only in the step that decides the grant.
    co_return *answered &&*accepted;
}

QCoro::Task<> CustomerOrderSearch::refundRazorpayOrder(QString orderId)
{
    // A grant is spent by any attempt, so a second refund needs a new check.
    const bool granted = m_refundGrant && *m_refundGrant == orderId;
    // Cleared before the test and before any await, so a refused attempt spends it too: after a
    // check for order A, a try at order B is refused and A needs a new check. A second call made
    // during the request finds no grant either.
    m_refundGrant.reset();
    if (!granted) {
        qWarning().noquote() << "refundRazorpayOrder: refused without an admin password check for" << orderId;
        CustomToast::showFailedCustomToast(l10n::tr("report_admin_password_required_to_refund"));
        co_return;
    }
    const int number = m_refundRequests.start();
    m_refundingOrderId = orderId;
    m_isRefunding = true;
    emit changed();
    // This object may be destroyed while the reply is awaited, so self must be tested before any
    // member is touched again.
    const QPointer<CustomerOrderSearch> self(this);
    auto answer = std::make_shared<std::pair<bool, QString>>();
    std::function<QCoro::Task<>()> work = [this, answer, orderId] {
        return reportfetch::storeInto(m_repository.refundRazorpayOrder(orderId), answer);
    };
    // Another failure than a lost connection or a time-out is the log's.
    Operation operation = loggedOperation(nullptr, QStringLiteral("refundRazorpayOrder: "), QString());
    auto running = runOperation(std::move(operation), std::move(work));
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    if (outcome == OperationOutcome::Succeeded) {
        // The pair's first value says whether the refund was made, the second is the server's text
        // for the toast.
        QString message = answer->second;
        // "Error: card declined" is shown as "card declined". A text that is only the prefix
        // becomes empty, and the localized default is shown instead.
        if (message.startsWith(kErrorPrefix))
            message.remove(0, kErrorPrefix.size());
        if (answer->first) {
            CustomToast::showCustomToast(message.isEmpty() ? l10n::tr("report_refunded_successfully") : message);
            localRefundUpdate(orderId);
        } else {
            CustomToast::showFailedCustomToast(message.isEmpty() ? l10n::tr("report_failed_to_refund") : message);
        }
    }
    // A newer refund may have started meanwhile, and then its order id and flag must stay. The
    // toast and the row update above are not bound to this, since they concern this refund's own
    // order.
    if (m_refundRequests.isCurrent(number)) {
        m_refundingOrderId.reset();
        m_isRefunding = false;
    }
    emit changed();
}

// Puts a changed copy in place of each row with this id and keeps the order of the rows. It sends
// no changed(); refundRazorpayOrder does so afterwards, and another caller has to see to the
// notice itself.
void CustomerOrderSearch::localRefundUpdate(const QString &orderId)
{
    QList<CustomerOrderModel> rows;
    rows.reserve(m_state.rows.size());
    // as_const keeps the loop from detaching the shared list, which would copy it for nothing.
    for (const CustomerOrderModel &row : std::as_const(m_state.rows))
        rows.append(row.orderId == orderId ? row.copyWith(QStringLiteral("refunded")) : row);
    m_state.rows = std::move(rows);
}

QCoro::Task<QList<Json>> CustomerOrderSearch::syncPaymentStatus()
{
    auto updated = std::make_shared<QList<Json>>();
    std::function<QCoro::Task<>()> work = [this, updated] {
        // This coroutine lambda captures nothing and gets all it needs as parameters. Parameters
        // are copied or moved into the coroutine's frame, while captures would die with the lambda
        // object as soon as the outer function returns, before the reply is in.
        auto syncing = [](CustomerOrderSearch *search, QCoro::Task<Json> asking,
                          std::shared_ptr<QList<Json>> into) -> QCoro::Task<> {
            const Json reply = co_await std::move(asking);
            const QList<Json> orders = updatedOrdersOf(reply);
            if (orders.isEmpty()) {
                const QString message = textform::text(reply, "message");
                CustomToast::showCustomToast(message.isEmpty() ? l10n::tr("report_sync_complete") : message);
            } else if (!search->m_query.isEmpty()) {
                // The shown rows should carry the new statuses.
                auto searching = search->fetch();
                // Awaited here, so the sync is not over before the search it started is.
                co_await std::move(searching);
            }
            *into = orders;
        };
        return syncing(this, m_repository.syncOrders(), updated);
    };
    // No member takes the result: it reaches the caller through the shared list, which stays empty
    // when the request fails or updatedOrdersOf throws.
    std::function<void(OperationOutcome)> apply = [](OperationOutcome) {};
    auto running = reportfetch::runFetch(this, QStringLiteral("syncPaymentStatus"), m_syncRequests, &m_isSyncing,
                                         std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
    QList<Json> result = *updated;
    co_return result;
}

ExportSource<CustomerOrderModel> CustomerOrderSearch::exportSource() const
{
    const ReportQueryValues asked = m_filter.queryValues(m_query);
    ExportSource<CustomerOrderModel> source;
    source.path = ReportRepository::unpagedPath(catalog::Report::CustomerOrders, asked, m_filter.today());
    // Captures the repository and the copied values but not this object, so later changes of the
    // filter or the text don't mix into a running export. The repository must outlive the source.
    source.readPage = [repository = &m_repository, asked](int page) {
        return searchPage(
            repository->fetchSearchCustomerReport(asked.period, asked.month, asked.year, page, asked.subject), page);
    };
    return source;
}

}   // namespace reports
