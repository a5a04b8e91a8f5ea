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

// A lost connection or a time-out shows its toast; whether it was one.
bool toastConnectionFailure(const std::exception_ptr &failure)
{
    const OperationOutcome outcome = outcomeOf(failure);
    const OperationTexts texts = OperationTexts::standard();
    if (outcome == OperationOutcome::NoConnection)
        CustomToast::showFailedCustomToast(texts.connectionLost);
    else if (outcome == OperationOutcome::TimedOut)
        CustomToast::showFailedCustomToast(texts.timedOut);
    else
        return false;
    return true;
}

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
    read.totalRecords = int(read.items.size());
    read.totalPages = read.items.size() >= ReportRepository::kSearchPageSize ? page + 1 : page;
    co_return read;
}

}   // namespace

CustomerOrderSearch::CustomerOrderSearch(ReportFilter &filter, ReportRepository &repository, QObject *parent)
    : ReportHolder(parent), m_filter(filter), m_repository(repository)
{
}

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
    std::function<QCoro::Task<>()> work = [this, found, askedPage] {
        *askedPage = m_state.currentPage;
        return reportfetch::storeInto(
            m_repository.fetchSearchCustomerReport(m_filter.reportPeriod(), m_filter.selectedMonth(),
                                                   m_filter.selectedYear(), *askedPage, m_query),
            found);
    };
    std::function<void(OperationOutcome)> apply = [this, found, askedPage](OperationOutcome outcome) {
        reportfetch::markOutcome(m_state.failed, m_state.loaded, outcome);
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
    m_state.currentPage = page;
    fetch();   // runs on by itself
}

void CustomerOrderSearch::reset()
{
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
    const int number = m_passwordRequests.start();
    // A new check replaces whatever an earlier one allowed.
    m_refundGrant.reset();
    m_isCheckingPassword = true;
    emit changed();
    const QPointer<CustomerOrderSearch> self(this);
    bool accepted = false;
    std::exception_ptr failure;
    try {
        auto checking = m_repository.verifyAdminPassword(std::move(password));
        accepted = co_await std::move(checking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    // A newer check, or leaving the search, took over: only its answer counts.
    if (!m_passwordRequests.isCurrent(number))
        co_return false;
    if (failure) {
        accepted = false;
        if (!toastConnectionFailure(failure))
            qWarning().noquote() << QLatin1String("verifyAdminPassword: ") + describeFailure(failure);
    } else if (accepted) {
        m_refundGrant = orderId;
        CustomToast::showCustomToast(l10n::tr("report_admin_password_verified_successfully"));
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("report_invalid_admin_password"));
    }
    m_isCheckingPassword = false;
    emit changed();
    co_return accepted;
}

QCoro::Task<> CustomerOrderSearch::refundRazorpayOrder(QString orderId)
{
    // A grant is spent by any attempt, so a second refund needs a new check.
    const bool granted = m_refundGrant && *m_refundGrant == orderId;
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
    const QPointer<CustomerOrderSearch> self(this);
    std::pair<bool, QString> answer;
    std::exception_ptr failure;
    try {
        auto refunding = m_repository.refundRazorpayOrder(orderId);
        answer = co_await std::move(refunding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (!toastConnectionFailure(failure))
            qWarning().noquote() << QLatin1String("refundRazorpayOrder: ") + describeFailure(failure);
    } else {
        QString message = answer.second;
        if (message.startsWith(kErrorPrefix))
            message.remove(0, kErrorPrefix.size());
        if (answer.first) {
            CustomToast::showCustomToast(message.isEmpty() ? l10n::tr("report_refunded_successfully") : message);
            localRefundUpdate(orderId);
        } else {
            CustomToast::showFailedCustomToast(message.isEmpty() ? l10n::tr("report_failed_to_refund") : message);
        }
    }
    if (m_refundRequests.isCurrent(number)) {
        m_refundingOrderId.reset();
        m_isRefunding = false;
    }
    emit changed();
}

void CustomerOrderSearch::localRefundUpdate(const QString &orderId)
{
    QList<CustomerOrderModel> rows;
    rows.reserve(m_state.rows.size());
    for (const CustomerOrderModel &row : std::as_const(m_state.rows))
        rows.append(row.orderId == orderId ? row.copyWith(QStringLiteral("refunded")) : row);
    m_state.rows = std::move(rows);
}

QCoro::Task<QList<Json>> CustomerOrderSearch::syncPaymentStatus()
{
    auto updated = std::make_shared<QList<Json>>();
    std::function<QCoro::Task<>()> work = [this, updated] {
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
                co_await std::move(searching);
            }
            *into = orders;
        };
        return syncing(this, m_repository.syncOrders(), updated);
    };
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
    source.readPage = [repository = &m_repository, asked](int page) {
        return searchPage(
            repository->fetchSearchCustomerReport(asked.period, asked.month, asked.year, page, asked.subject), page);
    };
    return source;
}

}   // namespace reports
