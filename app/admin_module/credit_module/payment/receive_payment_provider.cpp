/*
 * Keeps the list of customers who owe money and carries out payments against it. A download passes
 * through takeRows, which replaces the rows, and listeners then learn of it through changed() and
 * read the new state back. A payment either lowers the customer's row locally or, when no reply
 * came in time, leads to a new download. If that download fails too, the customer is remembered in
 * m_outcomeUnknown, and the next submission for them downloads instead of paying. Network work
 * runs as coroutines through runOperation, so the provider may be destroyed during a wait and is
 * checked through a QPointer before its members are used again.
 */
#include "admin_module/credit_module/payment/receive_payment_provider.h"

#include "admin_module/credit_module/controller/credit_load_failure.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace credit {

namespace {

// The stored id as a whole number, 0 when absent or not one.
int wholeNumberOf(const std::optional<QString> &stored)
{
    bool ok = false;
    const int value = stored.value_or(QString()).toInt(&ok);
    return ok ? value : 0;
}

}   // namespace

ReceivePaymentProvider::ReceivePaymentProvider(CreditRepository &repository,
                                               const settings::PaymentMethodLocalDataSource &paymentMethods,
                                               QObject *parent)
    : QObject(parent), m_repository(repository), m_paymentMethodSource(paymentMethods)
{
}

QCoro::Task<> ReceivePaymentProvider::fetchReceivePaymentCustomers()
{
    const QPointer<ReceivePaymentProvider> self(this);
    // Set and announced before the first wait, so listeners see the loading state at once. The old
    // rows are kept meanwhile.
    m_loadState = LoadState::loading;
    m_errorMessage.reset();
    emit changed();

    std::optional<QList<ReceivePaymentModel>> loaded;
    // The list tells a failure in its own place, not as a toast.
    Operation operation;
    operation.name = QStringLiteral("fetchReceivePaymentCustomers");
    operation.owner = this;
    operation.toasts = false;
    operation.reportAs = [](const QString &detail) {
        return FailureReport{QStringLiteral("Error:-") + detail + QStringLiteral(" StackTrace:-"),
                             QStringLiteral("FETCH RECEIVEPAYMENT")};
    };
    auto work = [this, &loaded]() -> QCoro::Task<> {
        auto loading = m_repository.getReceivePaymentCustomers();
        loaded = co_await std::move(loading);
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    // Only the last step of the work fills `loaded`, so it is read on success alone.
    if (outcome == OperationOutcome::Succeeded) {
        takeRows(std::move(*loaded));
        m_loadState = LoadState::success;
    } else {
        m_errorMessage = loadFailureMessage(outcome, "credit_customer_failed_to_load_customers");
        m_loadState = LoadState::error;
    }
    emit changed();
}

// Typing " Ann " after "ann" gives the same query and emits nothing.
void ReceivePaymentProvider::search(const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    emit changed();
}

QList<ReceivePaymentModel> ReceivePaymentProvider::visiblePayments() const
{
    if (m_searchQuery.isEmpty())
        return m_payments;
    QList<ReceivePaymentModel> out;
    for (const ReceivePaymentModel &row : m_payments) {
        // The query is already lower-cased, so only the name needs it: "AN" is kept as "an" and
        // finds "Joanna". The phone is matched without its country code.
        if (row.customerName.toLower().contains(m_searchQuery) || row.phoneNumber.contains(m_searchQuery))
            out.append(row);
    }
    return out;
}

void ReceivePaymentProvider::loadPaymentMethods()
{
    // Loading again puts the choice back to the first method. With an empty list the earlier
    // choice stays.
    m_paymentMethods = m_paymentMethodSource.getPaymentMethods();
    if (!m_paymentMethods.isEmpty())
        m_selectedPaymentMethod = m_paymentMethods.first();
    emit changed();
}

void ReceivePaymentProvider::selectPaymentMethod(const shop::OfflinePaymentMethodDataModel &method)
{
    m_selectedPaymentMethod = method;
    emit changed();
}

void ReceivePaymentProvider::setPaymentRecorded(bool recorded)
{
    m_paymentRecorded = recorded;
    emit changed();
}

// Rounds each balance before storing it, so later subtraction starts from rounded amounts. Emits
// nothing itself: callers do so once the rest of their state is set.
void ReceivePaymentProvider::takeRows(QList<ReceivePaymentModel> rows)
{
    for (ReceivePaymentModel &row : rows)
        row = row.copyWith(roundedOutstanding(row.outstandingAmount));
    m_payments = std::move(rows);
    // Every balance is the server's again.
    m_outcomeUnknown.clear();
}

std::optional<ReceivePaymentModel> ReceivePaymentProvider::owingRow(int customerId) const
{
    for (const ReceivePaymentModel &row : m_payments) {
        if (row.tablorixCustomerId == customerId)
            return row;
    }
    return std::nullopt;
}

// Success clears the whole set of unknown outcomes through takeRows, as the download covers all
// customers. Failure adds this customer to it. It leaves m_loadState alone, so the list does not
// switch to its loading or error state.
QCoro::Task<bool> ReceivePaymentProvider::reloadAfterUnknownOutcome(int customerId)
{
    const QPointer<ReceivePaymentProvider> self(this);
    bool reloaded = false;
    // Part of a payment's operation, which tells the user.
    Operation operation = loggedOperation(this, QStringLiteral("reloadAfterUnknownOutcome: "), std::nullopt);
    auto work = [this, self, &reloaded]() -> QCoro::Task<> {
        auto loading = m_repository.getReceivePaymentCustomers();
        QList<ReceivePaymentModel> rows = co_await std::move(loading);
        if (!self)
            co_return;
        takeRows(std::move(rows));
        emit changed();
        reloaded = true;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    // A provider destroyed during the wait has no set left to write to; `reloaded` lives in the
    // coroutine and can still be returned.
    if (self && !reloaded)
        m_outcomeUnknown.insert(customerId);
    co_return reloaded;
}

// The arguments are taken by value because the coroutine outlives the call: references could
// dangle after the first wait.
QCoro::Task<PaymentSubmission> ReceivePaymentProvider::submitPayment(ReceivePaymentModel payment,
                                                                     QString paymentMethodName, QString remarks,
                                                                     double amount)
{
    const QPointer<ReceivePaymentProvider> self(this);
    // A second submission during a running one ends here, without a toast or a request. The same
    // flag is handed to the operation as `busy` below.
    if (m_isSubmitting)
        co_return PaymentSubmission::notRecorded;
    const int customerId = payment.tablorixCustomerId;
    // Set when the payment's outcome is not known: none, or whether the
    // balance could be downloaded again.
    std::optional<bool> reloaded;
    Operation operation;
    operation.name = QStringLiteral("PAY OUTSTANDING AMOUNT");
    operation.owner = this;
    operation.busy = &m_isSubmitting;
    operation.notify = [this] { emit changed(); };
    operation.texts = OperationTexts{l10n::tr("credit_customer_no_internet_connection"),
                                     l10n::tr("credit_customer_request_timed_out"),
                                     l10n::tr("something_went_wrong_please_try_again")};
    auto run = runOperation(
        std::move(operation),
        [this, self, payment, paymentMethodName, remarks, amount, customerId, &reloaded]() -> QCoro::Task<> {
            // Even when this download succeeds the payment is not sent: the user first sees the
            // fresh balance and has to submit again.
            if (m_outcomeUnknown.contains(customerId)) {
                // Nothing is sent over a balance that may be out of date.
                auto reloading = reloadAfterUnknownOutcome(customerId);
                reloaded = co_await std::move(reloading);
                co_return;
            }
            const int cashierId = wholeNumberOf(AppPref::getUserId());
            const QString shopId = AppPref::getShopId().value_or(QString());
            // C++ does not allow co_await inside a catch block, so the handler only notes the
            // timeout and the download follows after it.
            bool timedOut = false;
            try {
                auto paying = m_repository.payOutstandingAmount(cashierId, customerId, paymentMethodName, remarks,
                                                                shopId, amount);
                co_await std::move(paying);
            } catch (...) {
                // Other failures go on to runOperation, which turns them into the outcome examined
                // below.
                if (outcomeOf(std::current_exception()) != OperationOutcome::TimedOut)
                    throw;
                timedOut = true;
            }
            if (!self)
                co_return;
            if (timedOut) {
                qDebug().noquote() << "submitPayment: timeout, the balance is downloaded again";
                auto reloading = reloadAfterUnknownOutcome(customerId);
                reloaded = co_await std::move(reloading);
                co_return;
            }
            // Reckoned from the balance the form was opened with: 250.50 less 100 leaves 150.50,
            // while 80 less 100 would be -20 and becomes 0. A row paid down to 0 stays in the list
            // until the next download.
            const double left = std::max(0.0, roundedOutstanding(payment.outstandingAmount - amount));
            for (ReceivePaymentModel &row : m_payments) {
                if (row.tablorixCustomerId == customerId)
                    row = row.copyWith(left);
            }
            // Comes after the row is updated, because its changed() announces both the new balance
            // and the flag.
            setPaymentRecorded(true);
        });
    const OperationOutcome outcome = co_await std::move(run);
    if (!self)
        co_return PaymentSubmission::notRecorded;
    // Must be looked at before `outcome`: on these paths the work returns normally, so the outcome
    // alone would pass an unconfirmed payment off as recorded.
    if (reloaded) {
        CustomToast::showDetailedFailedCustomToast(
            *reloaded ? l10n::tr("credit_customer_payment_may_be_recorded")
                      : l10n::tr("credit_customer_payment_may_be_recorded_no_balance"));
        co_return PaymentSubmission::unknown;
    }
    // Only logs; the texts for the user were given to the operation above.
    switch (outcome) {
    case OperationOutcome::TimedOut:
        qDebug().noquote() << "submitPayment: timeout";
        break;
    case OperationOutcome::NoConnection:
        qDebug().noquote() << "submitPayment: SocketException";
        break;
    case OperationOutcome::Failed:
        qDebug().noquote() << "submitPayment ERROR: failed";
        break;
    case OperationOutcome::Succeeded:
        break;
    }
    co_return outcome == OperationOutcome::Succeeded ? PaymentSubmission::recorded : PaymentSubmission::notRecorded;
}

}   // namespace credit
