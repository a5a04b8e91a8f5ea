/*
 * Keeps the credit settings in step between server, preference store and screen. The constructor
 * fills the members from the preferences; a download replaces them with the server's reply and
 * then writes the preferences, while a save sends the members and writes the preferences after the
 * server call returned. Both run their work through runOperation, which hands back an outcome.
 * Downloads are numbered by m_fetches, so a late reply is dropped, and saves are held back by
 * m_isSaving. Listeners hear of new values through changed().
 */
#include "admin_module/credit_module/controller/credit_settings_provider.h"

#include "admin_module/credit_module/controller/credit_load_failure.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace credit {

namespace {

// A flag of the server's reply: the fallback when missing or null; a value
// of any other kind fails the whole download.
bool replyFlag(const Json &data, const char *key, bool fallback)
{
    // With a fallback of true, a missing key or a null gives true, false gives false, and the text
    // "true" throws, because no conversion is tried.
    const auto found = data.find(key);
    if (found == data.end() || found->is_null())
        return fallback;
    if (!found->is_boolean())
        throw OperationFailure(QStringLiteral("credit setting \"%1\" is not a boolean").arg(QLatin1String(key)));
    return found->get<bool>();
}

// Turns a false result into an exception, so that a preference that was not written fails the
// surrounding work. The key is read after the wait, so it must outlive it; string literals do.
QCoro::Task<> writeOrThrow(QCoro::Task<bool> writing, const char *key)
{
    const bool written = co_await std::move(writing);
    if (!written)
        throw OperationFailure(QStringLiteral("preference %1 not written").arg(QLatin1String(key)));
}

}   // namespace

CreditSettingsProvider::CreditSettingsProvider(CreditRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
    // No signal is emitted here, as nothing can be connected to an object still under
    // construction.
    loadStored();
}

void CreditSettingsProvider::loadStored()
{
    m_isEnabled = AppPref::getIsCreditEnabled();
    m_taxBasis = taxBasisFromText(AppPref::getTaxBasis());
    m_isHideBalance = AppPref::getIsHideBalance();
}

QCoro::Task<bool> CreditSettingsProvider::fetchCreditSettings()
{
    // Turns null if the provider is destroyed while the coroutine waits; it is tested before the
    // members are touched again.
    const QPointer<CreditSettingsProvider> self(this);
    const int number = m_fetches.start();
    m_isLoading = true;
    m_isCached = false;
    emit changed();
    // Without an answer the stored values stand, marked as cached.
    Operation operation = creditLoadOperation(this, "fetchCreditSettings");
    auto work = [this, self, number]() -> QCoro::Task<> {
        auto asking = m_repository.getCreditSetting();
        const Json data = co_await std::move(asking);
        // A reply overtaken by a newer download changes neither the members nor the preferences.
        if (self && m_fetches.isCurrent(number)) {
            // All three flags are read before a member is assigned, so a reply with one malformed
            // flag throws without leaving a mix of new and old values.
            const bool enabled = replyFlag(data, "isEnabled", AppPref::getIsCreditEnabled());
            const bool hide = replyFlag(data, "isHideBalance", AppPref::getIsHideBalance());
            // The stored basis is turned into the flag's form to serve as the fallback: a stored
            // onPayment gives false, which becomes onPayment again below.
            const bool onSale =
                replyFlag(data, "isOnSale", taxBasisFromText(AppPref::getTaxBasis()) == TaxBasis::onSale);
            m_isEnabled = enabled;
            m_isHideBalance = hide;
            m_taxBasis = onSale ? TaxBasis::onSale : TaxBasis::onPayment;
            co_await writeOrThrow(AppPref::setIsCreditEnabled(enabled), "isCreditEnabled");
            co_await writeOrThrow(AppPref::setIsHideBalance(hide), "isHideBalance");
            co_await writeOrThrow(AppPref::setTaxBasis(taxBasisText(m_taxBasis)), "taxBasis");
        }
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return false;
    // A newer download owns the values and the flags now.
    if (!m_fetches.isCurrent(number)) {
        const bool enabled = m_isEnabled;
        co_return enabled;
    }
    // Covers a failed request, a malformed flag and a preference that was not written. Reloading
    // also drops edits that were not saved.
    if (outcome != OperationOutcome::Succeeded) {
        m_isCached = true;
        loadStored();
    }
    // Reached only by the latest download, so an older one that ends first leaves the loading flag
    // set.
    m_isLoading = false;
    emit changed();
    const bool enabled = m_isEnabled;
    co_return enabled;
}

QCoro::Task<> CreditSettingsProvider::saveSettings()
{
    // A second call during a running save returns without sending anything or showing a toast.
    if (m_isSaving)
        co_return;
    // Copies taken before the first wait: an edit made during the save stays in the members, and
    // the preferences get the same values that were sent.
    const bool enabled = m_isEnabled;
    const bool hide = m_isHideBalance;
    const TaxBasis basis = m_taxBasis;
    Operation operation;
    operation.name = QStringLiteral("saveCreditSettings");
    operation.owner = this;
    operation.busy = &m_isSaving;
    operation.notify = [this] { emit changed(); };
    operation.reportFailures = false;
    operation.texts = OperationTexts{l10n::tr("credit_customer_no_internet_connection"),
                                     l10n::tr("credit_customer_request_timed_out"),
                                     l10n::tr("credit_customer_failed_to_save_settings")};
    auto running = runOperation(std::move(operation), [this, enabled, hide, basis]() -> QCoro::Task<> {
        auto sending = m_repository.setCreditSetting(enabled, hide, basis == TaxBasis::onSale);
        co_await std::move(sending);
        // The server has the values: a preference that cannot be written
        // is only stale until the next download.
        bool written = co_await AppPref::setIsCreditEnabled(enabled);
        // The write stands left of && so that it runs even when an earlier one failed; with the
        // operands swapped, a first false would skip the remaining writes.
        written = co_await AppPref::setTaxBasis(taxBasisText(basis)) && written;
        written = co_await AppPref::setIsHideBalance(hide) && written;
        if (!written)
            qWarning().noquote() << "saveCreditSettings: a preference was not written";
        // Shown even when a preference was not written, since the server took the values. An
        // exception from the request skips both the writes and this toast.
        CustomToast::showToast(l10n::tr("credit_customer_settings_saved_successfully"));
    });
    co_await std::move(running);
}

// Like the other two setters, changes the member only and notifies even when the value is the
// same; saveSettings carries it further.
void CreditSettingsProvider::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
    emit changed();
}

void CreditSettingsProvider::setHideBalance(bool hide)
{
    m_isHideBalance = hide;
    emit changed();
}

void CreditSettingsProvider::setTaxBasis(TaxBasis basis)
{
    m_taxBasis = basis;
    emit changed();
}

}   // namespace credit
