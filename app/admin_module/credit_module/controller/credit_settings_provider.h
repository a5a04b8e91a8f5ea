#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace credit {

class CreditRepository;

// The shop's three credit settings: sales on account, the hidden balance and
// the tax basis. The server holds them; the preference store keeps the last
// known values, which stand in whenever a download fails. Edits stay in the
// holder until saved; the preferences change only once the server accepted.
class CreditSettingsProvider : public QObject {
    Q_OBJECT

public:
    explicit CreditSettingsProvider(CreditRepository &repository, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    TaxBasis taxBasis() const { return m_taxBasis; }
    bool isHideBalance() const { return m_isHideBalance; }
    bool isSaving() const { return m_isSaving; }
    bool isLoading() const { return m_isLoading; }
    // The last download failed: the values shown are the stored ones.
    bool isCached() const { return m_isCached; }

    // Gives the enabled flag it ended with; never throws.
    QCoro::Task<bool> fetchCreditSettings();
    // Shows its own toast; never throws.
    QCoro::Task<> saveSettings();

    void setEnabled(bool enabled);
    void setHideBalance(bool hide);
    void setTaxBasis(TaxBasis basis);

signals:
    void changed();

private:
    void loadStored();

    CreditRepository &m_repository;
    bool m_isEnabled = true;
    TaxBasis m_taxBasis = TaxBasis::onSale;
    bool m_isHideBalance = true;
    bool m_isSaving = false;
    bool m_isLoading = false;
    bool m_isCached = false;
    // Only the latest download fills the holder and clears the loading flag.
    RequestSequence m_fetches;
};

}   // namespace credit
