#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace credit {

class CreditRepository;

// The filters of the credit customer list, in their order.
enum class FilterEnum { all, owing, cleared };

// The translated title of the filter.
QString title(FilterEnum filter);
// owing: something used; cleared: a limit and nothing used.
bool matches(FilterEnum filter, const CreditCustomer &customer);

// The shared credit customer list: the last loaded list with its totals,
// the load state, the filter and the search. A load keeps the previous
// list while it runs and after it fails.
class CreditCustomerListProvider : public QObject {
    Q_OBJECT

public:
    explicit CreditCustomerListProvider(CreditRepository &repository, QObject *parent = nullptr);

    LoadState state() const { return m_state; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    FilterEnum filter() const { return m_filter; }
    const QString &searchQuery() const { return m_searchQuery; }
    const CreditCustomerModel &customerModel() const { return m_customerModel; }

    // Falls back to the stored copy offline; a failure ends in the error
    // state with its reason and never reaches the caller.
    QCoro::Task<> getCreditCustomers();
    // Trimmed and lower-cased; notifies only on a change.
    void search(const QString &text);
    void setFilter(FilterEnum filter);

    // The loaded customers under the filter and the search, in server order.
    QList<CreditCustomer> visibleCustomers() const;
    bool hasNoCustomersAtAll() const { return m_customerModel.customers.isEmpty(); }

signals:
    void changed();

private:
    bool matchesSearch(const CreditCustomer &customer) const;

    CreditRepository &m_repository;
    LoadState m_state = LoadState::idle;
    std::optional<QString> m_errorMessage;
    FilterEnum m_filter = FilterEnum::all;
    QString m_searchQuery;
    CreditCustomerModel m_customerModel;
    RequestSequence m_loads;
};

}   // namespace credit
