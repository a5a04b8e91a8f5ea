#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace credit {

class CreditCustomerListProvider;
class CreditLedgerProvider;
class LedgerCreditStatsRow;
class LedgerCustomerCard;
class LedgerCustomerSelector;
class LedgerStatementTable;

// The customer-ledger tab of the credit area: the customer selector, then
// the loader, the error panel or the ledger (customer card, credit figures,
// statement). It starts by reloading the credit list, then shows the given
// customer's ledger, else the first listed customer's. Leaving it resets
// the ledger state, so the next visit starts afresh with the same filter.
class CreditCustomerLedgerScreen : public QWidget {
    Q_OBJECT

public:
    CreditCustomerLedgerScreen(CreditLedgerProvider &ledger, CreditCustomerListProvider &customers,
                               std::optional<int> customerId, QWidget *parent = nullptr);
    ~CreditCustomerLedgerScreen() override;

    // Opens the picker; a choice loads that customer's ledger.
    QCoro::Task<> pickCustomer();
    // "Retry": the same customer again.
    void retry();

    LedgerCustomerSelector *selector() const { return m_selector; }
    LedgerCustomerCard *card() const { return m_card; }
    LedgerStatementTable *statement() const { return m_statement; }
    QWidget *loader() const { return m_loader; }
    QWidget *errorPanel() const { return m_errorPanel; }
    QLabel *errorLabel() const { return m_errorText; }
    QLabel *hint() const { return m_hint; }

private:
    QCoro::Task<> start();
    void follow();
    void refresh();
    void showLedger();

    CreditLedgerProvider &m_ledger;
    CreditCustomerListProvider &m_customers;
    std::optional<int> m_customerId;
    bool m_narrow = false;
    QVBoxLayout *m_column = nullptr;
    LedgerCustomerSelector *m_selector = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    LedgerCustomerCard *m_card = nullptr;
    LedgerCreditStatsRow *m_stats = nullptr;
    LedgerStatementTable *m_statement = nullptr;
    // What the card and figures were built from, so that only a new ledger
    // or layout rebuilds them.
    std::optional<CustomerLedgerModel> m_shownLedger;
    bool m_shownNarrow = false;
};

}   // namespace credit
