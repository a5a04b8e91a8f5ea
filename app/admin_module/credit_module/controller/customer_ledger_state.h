#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace credit {

class CreditRepository;

// The statement filters of the ledger, in their order.
enum class LedgerFilterEnum { allActivity, orders, payments };

inline constexpr LedgerFilterEnum kLedgerFilters[] = {LedgerFilterEnum::allActivity, LedgerFilterEnum::orders,
                                                      LedgerFilterEnum::payments};

// The translated title of the filter.
QString title(LedgerFilterEnum filter);
// orders: "Use Credit" lines; payments: "Payment Received" lines (exact case).
bool matches(LedgerFilterEnum filter, const LedgerItemModel &entry);

// The ledger of the one credit customer the ledger tab shows: which
// customer, the load state, the last loaded statement and the statement
// filter. Only the reply to the latest request is applied, so a slow reply
// for a customer the user has left never replaces the one now chosen.
class CreditLedgerProvider : public QObject {
    Q_OBJECT

public:
    explicit CreditLedgerProvider(CreditRepository &repository, QObject *parent = nullptr);

    LedgerFilterEnum filter() const { return m_filter; }
    std::optional<int> customerId() const { return m_customerId; }
    LoadState state() const { return m_state; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<CustomerLedgerModel> &loadedLedger() const { return m_loadedLedger; }

    // Clears the shown ledger at once; a failure ends in the error state
    // with its reason and never reaches the caller.
    QCoro::Task<> getCustomerLedger(int customerId);
    // The loaded entries under the filter, in the reply's order.
    QList<LedgerItemModel> visibleEntries() const;
    // Notifies even when unchanged; never sends a request.
    void setFilter(LedgerFilterEnum filter);
    // Back to no customer without notifying; the filter stays.
    void reset();

signals:
    void changed();

private:
    CreditRepository &m_repository;
    LedgerFilterEnum m_filter = LedgerFilterEnum::allActivity;
    std::optional<int> m_customerId;
    LoadState m_state = LoadState::idle;
    std::optional<QString> m_errorMessage;
    std::optional<CustomerLedgerModel> m_loadedLedger;
    RequestSequence m_loads;
};

}   // namespace credit
