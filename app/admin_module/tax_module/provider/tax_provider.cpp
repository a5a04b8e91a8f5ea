/*
 * Keeps the state behind the tax screens and carries out their requests as coroutines over the
 * repository. Requests run through a few helpers that turn a failure into a fallback value or a
 * plain false, so the methods need no error handling of their own. Loads take a number from a
 * sequence, and one that has been overtaken leaves the state alone. Where members are touched
 * after a wait, a guarded pointer first tells whether the provider still exists. A successful
 * change of items or deals reloads both lists before it reports success and drops its busy flag,
 * and `changed` tells the screens to read the state again.
 */
#include "admin_module/tax_module/provider/tax_provider.h"

#include "admin_module/tax_module/repository/tax_repository.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>

namespace tax {

namespace {

const char kSomethingWentWrong[] = "something_went_wrong_please_try_again";

// The tax operations write their failures to the debug log; with a key, a
// failure other than a lost connection or a time-out shows that key's text,
// without one the caller's screen tells the user.
Operation taxOperation(TaxProvider *provider, QString logPrefix, const char *failureKey)
{
    return loggedOperation(provider, std::move(logPrefix),
                           failureKey ? std::optional<QString>(l10n::tr(failureKey)) : std::nullopt);
}

// Runs `work` as a tax operation and tells whether it got through.
QCoro::Task<bool> attempt(TaxProvider *provider, QString logPrefix, const char *failureKey,
                          std::function<QCoro::Task<>()> work)
{
    Operation operation = taxOperation(provider, std::move(logPrefix), failureKey);
    auto running = runOperation(std::move(operation), std::move(work));
    const OperationOutcome outcome = co_await std::move(running);
    // Everything but success becomes false, so callers cannot tell a lost connection from a
    // refusal by the server.
    co_return outcome == OperationOutcome::Succeeded;
}

// The value `request` brings, or `fallback` when it fails.
template<typename T>
QCoro::Task<T> valueOr(TaxProvider *provider, QString logPrefix, const char *failureKey,
                       std::function<QCoro::Task<T>()> request, T fallback)
{
    Operation operation = taxOperation(provider, std::move(logPrefix), failureKey);
    auto running = runOperationFor<T>(std::move(operation), std::move(request));
    const OperationResult<T> result = co_await std::move(running);
    co_return result.valueOr(std::move(fallback));
}

// Loads one list of `provider` into `target`; only the latest load of it
// (by `sequence`) fills it and clears `loading`, and a failed load empties it.
template<typename T>
QCoro::Task<> loadLatest(TaxProvider *provider, RequestSequence &sequence, bool &loading, QList<T> &target,
                         QString logPrefix, std::function<QCoro::Task<QList<T>>()> request)
{
    // The number is taken before the first wait. If load 1 answers after load 2 has started, 1 is
    // no longer current and leaves both the list and the flag to load 2.
    const int number = sequence.start();
    loading = true;
    emit provider->changed();
    // `sequence`, `loading` and `target` are references to members of the provider, so after the
    // wait this pointer has to be tested before any of them is used.
    QPointer<TaxProvider> alive(provider);
    auto running = valueOr<QList<T>>(provider, std::move(logPrefix), kSomethingWentWrong, std::move(request), {});
    QList<T> loaded = co_await std::move(running);
    // A later load owns the list now.
    if (!alive || !sequence.isCurrent(number))
        co_return;
    // The previous list stays visible until this point, as nothing empties it when the load
    // starts.
    target = std::move(loaded);
    loading = false;
    emit provider->changed();
}

bool nameMatches(const std::optional<QString> &name, const QString &query)
{
    // Only the name is lower-cased here, so `query` must already be in lower case. An absent name
    // counts as empty text.
    return name.value_or(QString()).toLower().contains(query);
}

}   // namespace

TaxProvider::TaxProvider(TaxRepository &repository, QObject *parent) : QObject(parent), m_repository(repository) {}

bool TaxProvider::hasTaxRegistrationNo() const
{
    // One filled number among the registrations is enough; before they are loaded, or after a
    // failed load, the answer is false.
    return std::any_of(m_registrations.cbegin(), m_registrations.cend(),
                       [](const TaxRegistrationModel &registration) { return registration.hasRegistrationNo(); });
}

bool TaxProvider::canApplyTaxOfType(std::optional<int> taxType) const
{
    // The store's type is held as text, so a tax type of 1 is compared as "1". While the store's
    // type is unknown, or when the tax has none, nothing can be applied.
    return isTaxTypeKnown() && taxType && m_taxType == QString::number(*taxType);
}

QCoro::Task<> TaxProvider::getAllStoreTax()
{
    auto loading = loadLatest<FoodShopTaxModel>(this, m_storeTaxSequence, m_isStoreTaxLoading, m_storeTaxes,
                                                QStringLiteral("error while getting store tax: "),
                                                [this] { return m_repository.getAllStoreTax(); });
    co_await std::move(loading);
}

QCoro::Task<> TaxProvider::getTaxType()
{
    // The same rule of the latest request as in loadLatest, written out because this is a single
    // value without a loading flag. A failure shows no message but replaces a type known before
    // with the unknown one.
    const int number = m_taxTypeSequence.start();
    QPointer<TaxProvider> alive(this);
    auto running = valueOr<QString>(
        this, QStringLiteral("error while getting tax type: "), nullptr, [this] { return m_repository.getTaxType(); },
        QString::fromLatin1(kUnknownTaxType));
    QString type = co_await std::move(running);
    if (!alive || !m_taxTypeSequence.isCurrent(number))
        co_return;
    m_taxType = std::move(type);
    emit changed();
}

QCoro::Task<> TaxProvider::refreshStoreTaxes()
{
    // Both are under way before either is awaited; neither throws.
    auto taxes = getAllStoreTax();
    auto type = getTaxType();
    co_await std::move(taxes);
    co_await std::move(type);
}

QCoro::Task<QString> TaxProvider::addNewTax(FoodShopTaxModel tax)
{
    // An empty text means that saving failed, and with no failure key the caller has to tell the
    // user. The lambda refers to `tax`, which lives in this coroutine's frame until the wait is
    // over. The list of taxes is not reloaded here.
    auto running = valueOr<QString>(
        this, QStringLiteral("error while saving store tax: "), nullptr,
        [this, &tax] { return m_repository.saveStoreTax(tax); }, QString());
    co_return co_await std::move(running);
}

QCoro::Task<QString> TaxProvider::deleteTax(int taxId)
{
    // As with saving, a failure comes back as empty text without a message, and the list of taxes
    // is left as it is.
    auto running = valueOr<QString>(
        this, QStringLiteral("error while deleting store tax: "), nullptr,
        [this, taxId] { return m_repository.deleteStoreTax(taxId); }, QString());
    co_return co_await std::move(running);
}

QCoro::Task<bool> TaxProvider::isTaxDeletable(QString taxId)
{
    // A failed check counts as not deletable, so a lost connection never opens the way to a
    // deletion.
    auto running = valueOr<bool>(
        this, QStringLiteral("error while checking tax deletable: "), nullptr,
        [this, &taxId] { return m_repository.isTaxDeletable(taxId); }, false);
    co_return co_await std::move(running);
}

QCoro::Task<> TaxProvider::getTaxRegistrationNo()
{
    auto loading =
        loadLatest<TaxRegistrationModel>(this, m_registrationSequence, m_isRegistrationLoading, m_registrations,
                                         QStringLiteral("error while getting tax registration no: "),
                                         [this] { return m_repository.getTaxRegistrations(); });
    co_await std::move(loading);
}

QCoro::Task<bool> TaxProvider::saveTaxRegistrationNo(QString label, QString number)
{
    Operation operation =
        taxOperation(this, QStringLiteral("error while saving tax registration no: "), kSomethingWentWrong);
    // Here the operation is handed the busy flag and the notification, where the item and deal
    // changes below set and clear their flags themselves.
    operation.busy = &m_isRegistrationSaving;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, &label, &number]() -> QCoro::Task<> {
        auto saving = m_repository.saveTaxRegistration(label, number);
        co_await std::move(saving);
    });
    const OperationOutcome outcome = co_await std::move(running);
    // The loaded registrations are not touched, so the new number appears only after
    // getTaxRegistrationNo has run again.
    co_return outcome == OperationOutcome::Succeeded;
}

void TaxProvider::searchQuery(const QString &text)
{
    // The text is stored as typed; trimming and lower-casing happen in applyFilter. Since it is
    // kept, the next list that loads is filtered by it as well.
    m_searchText = text;
    applyFilter();
    emit changed();
}

void TaxProvider::setApplyTaxTab(int index)
{
    // Choosing the current tab again causes no signal and no needless redraw.
    if (index == m_applyTabIndex)
        return;
    m_applyTabIndex = index;
    applyFilter();
    emit changed();
}

void TaxProvider::applyFilter()
{
    // Filtering starts from the full records each time, not from the last result, so shortening
    // the text brings records back. " Piz " becomes "piz" and finds "Pizza".
    const QString query = m_searchText.trimmed().toLower();
    if (query.isEmpty()) {
        // QList shares its data until one side is written to, so showing everything costs no deep
        // copy.
        m_filteredItemRecords = m_itemRecords;
        m_filteredDealRecords = m_dealRecords;
        return;
    }
    QList<ItemTaxModel> items;
    for (const ItemTaxModel &item : std::as_const(m_itemRecords)) {
        if (nameMatches(item.itemName, query))
            items.append(item);
    }
    QList<DealTaxModel> deals;
    for (const DealTaxModel &deal : std::as_const(m_dealRecords)) {
        if (deal.dealName.toLower().contains(query))
            deals.append(deal);
    }
    m_filteredItemRecords = std::move(items);
    m_filteredDealRecords = std::move(deals);
}

QCoro::Task<> TaxProvider::getItemListForTax(int taxId, int taxType)
{
    // One number covers both lists, so items and deals on show come from the same load.
    const int number = m_itemListSequence.start();
    m_isItemListLoading = true;
    emit changed();
    QPointer<TaxProvider> alive(this);
    // The answers are collected in this frame first; the members change only once both requests
    // have ended and the load is still the latest.
    QList<ItemTaxModel> items;
    QList<DealTaxModel> deals;
    auto running = attempt(this, QStringLiteral("error while getting item/deal list for tax: "), kSomethingWentWrong,
                           [this, &items, &deals, taxId, taxType]() -> QCoro::Task<> {
                               // Both requests are sent before either is awaited, and both are
                               // waited for even when the first fails.
                               auto itemLoad = m_repository.getItemListForTax(taxId, taxType);
                               auto dealLoad = m_repository.getDealListForTax(taxId, taxType);
                               // The first exception is held back, because throwing it at once
                               // would leave this coroutine while the deal request is still
                               // running.
                               std::exception_ptr failure;
                               try {
                                   items = co_await std::move(itemLoad);
                               } catch (...) {
                                   failure = std::current_exception();
                               }
                               try {
                                   deals = co_await std::move(dealLoad);
                               } catch (...) {
                                   // When both requests fail, the item request's exception is the
                                   // one reported.
                                   if (!failure)
                                       failure = std::current_exception();
                               }
                               // Thrown on only now, so that `attempt` sees the failure, logs it
                               // and returns false.
                               if (failure)
                                   std::rethrow_exception(failure);
                           });
    const bool ok = co_await std::move(running);
    // The records belong to the tax of the latest load.
    if (!alive || !m_itemListSequence.isCurrent(number))
        co_return;
    if (ok) {
        // The search text may have changed during the load, so the filtered lists are built anew
        // from the new records.
        m_itemRecords = std::move(items);
        m_dealRecords = std::move(deals);
        applyFilter();
    } else {
        // All four lists are emptied even if one request succeeded. Records kept from an earlier
        // load could belong to another tax.
        m_itemRecords.clear();
        m_filteredItemRecords.clear();
        m_dealRecords.clear();
        m_filteredDealRecords.clear();
    }
    // An overtaken load returns before this line, which keeps the flag set until the latest load
    // has ended.
    m_isItemListLoading = false;
    emit changed();
}

QCoro::Task<> TaxProvider::setItemsTax(bool apply, QList<ItemTaxModel> records, int taxId, int taxType)
{
    (apply ? m_isApplying : m_isRemoving) = true;
    emit changed();
    QPointer<TaxProvider> alive(this);
    const char *failureKey = apply ? "failed_to_add_tax_please_try_again" : "failed_tax_deleted";
    // Counts the requests that got through, to notice a run in which there was nothing to send.
    int sent = 0;
    auto running = attempt(this, QStringLiteral("error while updating item tax: "), failureKey,
                           [this, &records, &sent, apply, taxId]() -> QCoro::Task<> {
                               const QString tax = QString::number(taxId);
                               // The records go out one after another, and a failing request
                               // leaves the loop by its exception. If the second of three fails,
                               // the first stays changed on the server and the third is not sent.
                               for (const ItemTaxModel &record : std::as_const(records)) {
                                   // Without an item id there is nothing the server could change.
                                   if (!record.itemId) {
                                       qWarning().noquote()
                                           << "error while updating item tax: a record without an item id is skipped";
                                       continue;
                                   }
                                   const QString item = QString::number(*record.itemId);
                                   // A record without a size id is still sent, with an empty text
                                   // in place of the size.
                                   const QString size =
                                       record.itemSizeId ? QString::number(*record.itemSizeId) : QString();
                                   auto changing = apply ? m_repository.addTaxWithTaxID(item, size, tax)
                                                         : m_repository.deleteTaxDetailsWithSize(item, size, tax);
                                   co_await std::move(changing);
                                   // Reached only when the request did not throw, so a failed one
                                   // is not counted.
                                   ++sent;
                               }
                           });
    bool ok = co_await std::move(running);
    if (!alive)
        co_return;
    // An empty selection, or one whose records all lack an item id, ends without an error although
    // nothing changed. It is turned into a failure here, with the message that `attempt` had no
    // cause to show.
    if (ok && sent == 0) {
        CustomToast::showFailedCustomToast(l10n::tr(failureKey));
        ok = false;
    }
    // The tax type plays no part in the change itself; it is passed on because the reload asks for
    // the lists by tax and type.
    auto ending = endRecordChange(ok, apply, taxId, taxType);
    co_await std::move(ending);
}

QCoro::Task<> TaxProvider::setDealTax(bool apply, DealTaxModel deal, int taxId, int taxType)
{
    (apply ? m_isApplying : m_isRemoving) = true;
    emit changed();
    QPointer<TaxProvider> alive(this);
    auto running = attempt(this, QStringLiteral("error while updating deal tax: "),
                           apply ? "failed_to_add_tax_please_try_again" : "failed_tax_deleted",
                           [this, &deal, apply, taxId]() -> QCoro::Task<> {
                               // The lambda refers to `deal`, which stays alive in this
                               // coroutine's frame until the request has been waited for.
                               const QString dealId = QString::number(deal.dealId);
                               const QString tax = QString::number(taxId);
                               auto changing = apply ? m_repository.addTaxWithDealID(dealId, tax)
                                                     : m_repository.deleteTaxDetailsWithDeal(dealId, tax);
                               co_await std::move(changing);
                           });
    const bool ok = co_await std::move(running);
    if (!alive)
        co_return;
    auto ending = endRecordChange(ok, apply, taxId, taxType);
    co_await std::move(ending);
}

QCoro::Task<bool> TaxProvider::reloadWithToast(int taxId, int taxType, const char *successKey)
{
    QPointer<TaxProvider> alive(this);
    auto reloading = getItemListForTax(taxId, taxType);
    co_await std::move(reloading);
    // False means that the provider was destroyed during the reload, not that the reload failed.
    // The caller must then leave without touching a member.
    if (!alive)
        co_return false;
    // The change had already got through, so this message appears whatever became of the reload.
    // Coming after it, the message meets a list that has been refreshed.
    CustomToast::showCustomToast(l10n::tr(successKey));
    co_return true;
}

QCoro::Task<> TaxProvider::endRecordChange(bool ok, bool apply, int taxId, int taxType)
{
    if (ok) {
        auto reloading = reloadWithToast(taxId, taxType, apply ? "tax_added" : "tax_deleted");
        // The busy flags stay on during the reload, so the screen does not look ready while it
        // still shows the old records. After a failed change there is no reload, and the flags are
        // cleared straight away.
        if (!co_await std::move(reloading))
            co_return;
    }
    // Both flags are cleared, whichever of the two the change had set.
    m_isApplying = false;
    m_isRemoving = false;
    emit changed();
}

bool TaxProvider::refuseOtherType(int taxType)
{
    // True means refused, with the user already told why. With a store type of "1", a tax of type
    // 0 is refused as the other type; while the store's type is unknown, the message says so
    // instead.
    if (canApplyTaxOfType(taxType))
        return false;
    CustomToast::showFailedCustomToast(
        l10n::tr(isTaxTypeKnown() ? "other_type_of_tax_applied" : "store_tax_type_unknown"));
    return true;
}

QCoro::Task<> TaxProvider::onAll(OnAll which, int taxId, int taxType)
{
    struct Step {
        bool applies;
        const char *logPrefix;
        const char *successKey;
        // A pointer to the repository method lets the four actions share one course and differ
        // only in their data.
        QCoro::Task<> (TaxRepository::*request)(int);
    };
    // The rows are picked by the number of the OnAll value, so their order must follow that enum;
    // a new value needs its row in the same place. Being static, the table outlives the waits
    // during which `step` refers to it.
    static const Step steps[] = {
        {true, "error while applying tax on all items: ", "tax_applied_on_items", &TaxRepository::applyTaxOnAllItems},
        {false, "error while removing tax on all items: ", "tax_deleted", &TaxRepository::removeTaxOnAllItems},
        {true, "error while applying tax on all deals: ", "tax_applied_on_items", &TaxRepository::applyTaxOnAllDeals},
        {false, "error while removing tax on all deals: ", "tax_deleted", &TaxRepository::removeTaxOnAllDeals},
    };
    const Step &step = steps[int(which)];
    // Only applying depends on the store's type; removing is let through for any. The test comes
    // before the busy flag is set, so a refusal has nothing to undo.
    if (step.applies && refuseOtherType(taxType))
        co_return;
    m_isOnAllBusy = true;
    emit changed();
    QPointer<TaxProvider> alive(this);
    auto running = attempt(this, QString::fromLatin1(step.logPrefix), kSomethingWentWrong,
                           [this, &step, taxId]() -> QCoro::Task<> {
                               auto changing = (m_repository.*step.request)(taxId);
                               co_await std::move(changing);
                           });
    const bool ok = co_await std::move(running);
    if (!alive)
        co_return;
    // A failed request has already shown its message in `attempt`, so only the flag is left to
    // clear.
    if (ok) {
        auto reloading = reloadWithToast(taxId, taxType, step.successKey);
        if (!co_await std::move(reloading))
            co_return;
    }
    m_isOnAllBusy = false;
    emit changed();
}

QCoro::Task<> TaxProvider::applyTaxOnAllItems(int taxId, int taxType)
{
    // This is no coroutine itself; it hands on the task from onAll, which the caller awaits.
    return onAll(OnAll::ApplyItems, taxId, taxType);
}

QCoro::Task<> TaxProvider::removeTaxOnAllItems(int taxId, int taxType)
{
    // As removing skips the test of the type, `taxType` serves only the reload here.
    return onAll(OnAll::RemoveItems, taxId, taxType);
}

QCoro::Task<> TaxProvider::applyTaxOnAllDeals(int taxId, int taxType)
{
    return onAll(OnAll::ApplyDeals, taxId, taxType);
}

QCoro::Task<> TaxProvider::removeTaxOnAllDeals(int taxId, int taxType)
{
    return onAll(OnAll::RemoveDeals, taxId, taxType);
}

}   // namespace tax
