/*
 * Loads one customer's ledger and offers its entries under a chosen filter. getCustomerLedger
 * clears the old statement, notifies, waits for the repository and then ends in success or error
 * with a second notification. Each load takes a number from m_loads, and a reply whose number is
 * no longer current is dropped. The filter is applied when entries are read, so changing it leaves
 * the loaded ledger untouched.
 */
#include "admin_module/credit_module/controller/customer_ledger_state.h"

#include "admin_module/credit_module/controller/credit_load_failure.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "localization/app_localizations.h"

#include <QPointer>

#include <exception>

namespace credit {

QString title(LedgerFilterEnum filter)
{
    switch (filter) {
    case LedgerFilterEnum::orders:
        return l10n::tr("credit_customer_orders");
    case LedgerFilterEnum::payments:
        return l10n::tr("credit_customer_payments");
    case LedgerFilterEnum::allActivity:
        break;
    }
    return l10n::tr("credit_customer_all_activity");
}

// An entry that is neither credit used nor a payment received shows up only under allActivity.
bool matches(LedgerFilterEnum filter, const LedgerItemModel &entry)
{
    switch (filter) {
    case LedgerFilterEnum::orders:
        return entry.isCreditUsed();
    case LedgerFilterEnum::payments:
        return entry.isPaymentReceived();
    case LedgerFilterEnum::allActivity:
        break;
    }
    return true;
}

CreditLedgerProvider::CreditLedgerProvider(CreditRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> CreditLedgerProvider::getCustomerLedger(int customerId)
{
    const QPointer<CreditLedgerProvider> self(this);
    const int number = m_loads.start();
    // Customer, state, ledger and error change together before the signal, so a listener does not
    // see the new customer with the old statement.
    m_customerId = customerId;
    m_state = LoadState::loading;
    m_loadedLedger.reset();
    m_errorMessage.reset();
    emit changed();

    // Lives in this coroutine's frame and is filled by reference from the work, so the frame has
    // to stay alive until the work has ended.
    std::optional<CustomerLedgerModel> loaded;
    Operation operation = creditLoadOperation(this, "getCustomerLedger");
    auto work = [this, customerId, &loaded]() -> QCoro::Task<> {
        auto loading = m_repository.getCustomerLedger(customerId);
        loaded = co_await std::move(loading);
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // A newer request (another customer, or a reset) owns the state now.
    if (!self || !m_loads.isCurrent(number))
        co_return;
    // The presence of a ledger decides between success and error; the outcome serves only to word
    // the message.
    if (loaded) {
        m_loadedLedger = std::move(*loaded);
        m_state = LoadState::success;
    } else {
        m_errorMessage = loadFailureMessage(outcome, "credit_customer_failed_to_load_ledger");
        m_state = LoadState::error;
    }
    emit changed();
}

QList<LedgerItemModel> CreditLedgerProvider::visibleEntries() const
{
    // Holds copies, built anew at each call; the list is empty while loading, after an error and
    // after a reset.
    QList<LedgerItemModel> out;
    if (!m_loadedLedger)
        return out;
    for (const LedgerItemModel &entry : m_loadedLedger->ledger) {
        if (matches(m_filter, entry))
            out.append(entry);
    }
    return out;
}

void CreditLedgerProvider::setFilter(LedgerFilterEnum filter)
{
    m_filter = filter;
    emit changed();
}

void CreditLedgerProvider::reset()
{
    // Makes the number of a load still under way outdated, so its reply cannot bring back the
    // customer cleared below.
    m_loads.dropAll();
    m_customerId.reset();
    m_loadedLedger.reset();
    m_state = LoadState::idle;
    m_errorMessage.reset();
}

}   // namespace credit
