/*
 * Loads the credit customers and answers which of them to show. getCreditCustomers() moves the
 * state through loading to success or error, and numbers each load so that an overtaken one cannot
 * replace newer results. The search and the filter only store their value and notify;
 * visibleCustomers() applies both to the loaded list whenever it is asked, so neither needs a new
 * download.
 */
#include "admin_module/credit_module/controller/credit_customer_list_state.h"

#include "admin_module/credit_module/controller/credit_load_failure.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "localization/app_localizations.h"

#include <QPointer>

#include <exception>

namespace credit {

QString title(FilterEnum filter)
{
    switch (filter) {
    case FilterEnum::owing:
        return l10n::tr("credit_customer_owing");
    case FilterEnum::cleared:
        return l10n::tr("credit_customer_cleared");
    case FilterEnum::all:
        break;
    }
    return l10n::tr("all");
}

// The two narrower filters do not cover everyone. A limit of 500 with 120 used is owing, and with
// 0 used is cleared; a limit of 0 with nothing used shows under `all` alone.
bool matches(FilterEnum filter, const CreditCustomer &customer)
{
    switch (filter) {
    case FilterEnum::owing:
        return customer.creditUsed > 0;
    case FilterEnum::cleared:
        return customer.creditLimit > 0 && customer.creditUsed == 0;
    case FilterEnum::all:
        break;
    }
    return true;
}

CreditCustomerListProvider::CreditCustomerListProvider(CreditRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> CreditCustomerListProvider::getCreditCustomers()
{
    // The provider may be destroyed while the load waits. The guarded pointer lives in the
    // coroutine's frame and is tested first after the co_await, before m_loads or any other member
    // is read.
    const QPointer<CreditCustomerListProvider> self(this);
    const int number = m_loads.start();
    m_state = LoadState::loading;
    m_errorMessage.reset();
    emit changed();

    // Filled only when the repository call returns a list, so an empty value afterwards marks the
    // failure.
    std::optional<CreditCustomerModel> loaded;
    Operation operation = creditLoadOperation(this, "getCreditCustomers");
    auto work = [this, &loaded]() -> QCoro::Task<> {
        auto loading = m_repository.getCreditCustomers();
        loaded = co_await std::move(loading);
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // Only the latest load may say what the list is.
    if (!self || !m_loads.isCurrent(number))
        co_return;
    if (loaded) {
        m_customerModel = std::move(*loaded);
        m_state = LoadState::success;
    } else {
        m_errorMessage = loadFailureMessage(outcome, "credit_customer_failed_to_load_customers");
        m_state = LoadState::error;
    }
    emit changed();
}

void CreditCustomerListProvider::search(const QString &text)
{
    // Normalised before comparing, so " Shop " after "shop" counts as no change.
    const QString query = text.trimmed().toLower();
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    emit changed();
}

void CreditCustomerListProvider::setFilter(FilterEnum filter)
{
    m_filter = filter;
    emit changed();
}

bool CreditCustomerListProvider::matchesSearch(const CreditCustomer &customer) const
{
    if (m_searchQuery.isEmpty())
        return true;
    // The query is already lower case, so only the name needs lowering. The phone number is
    // searched as stored, spaces and signs included.
    return customer.fullName().toLower().contains(m_searchQuery) || customer.phoneNumber.contains(m_searchQuery);
}

QList<CreditCustomer> CreditCustomerListProvider::visibleCustomers() const
{
    QList<CreditCustomer> out;
    for (const CreditCustomer &customer : m_customerModel.customers) {
        if (matches(m_filter, customer) && matchesSearch(customer))
            out.append(customer);
    }
    return out;
}

}   // namespace credit
