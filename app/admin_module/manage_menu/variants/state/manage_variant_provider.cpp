/*
 * Holds the loaded variants with the part that matches the search, and runs the load, add, rename
 * and delete against the repository. Requests go through the shared bounded steps, which turn
 * failures into toasts; the outcome then updates the lists and emits changed(). m_variants is the
 * full list, newest first, and m_filteredVariants is derived from it, so whoever changes the first
 * has to bring the second in line, mostly through applySearch(). The provider may be destroyed
 * during a wait, so a QPointer is checked before members are touched again.
 */
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"

namespace managevariant {

namespace {

using managemenu::BusyMark;
using managemenu::markBusy;

}   // namespace

ManageVariantProvider::ManageVariantProvider(ManageVariantRepository &repository, menusync::MenuSyncProvider &menuSync,
                                             IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers))
{
}

QString ManageVariantProvider::shopId() const
{
    // Read anew for each request, so a newly selected outlet applies from the next call on.
    return m_menuSync.selectedOutletId();
}

void ManageVariantProvider::storeSorted(QList<ManageVariantModel> variants)
{
    managemenu::sortNewestFirst(variants, &ManageVariantModel::sizeId);
    m_variants = std::move(variants);
    applySearch();
}

void ManageVariantProvider::applySearch()
{
    if (m_searchQuery.isEmpty()) {
        m_filteredVariants = m_variants;
    } else {
        m_filteredVariants.clear();
        for (const ManageVariantModel &variant : std::as_const(m_variants)) {
            // The query is already trimmed and in lower case, so only the name is lowered here:
            // typing " Lar " gives "lar" and finds "Large".
            if (variant.sizeName.toLower().contains(m_searchQuery))
                m_filteredVariants.append(variant);
        }
    }
    emit changed();
}

void ManageVariantProvider::filterVariants(const QString &text)
{
    m_searchQuery = managemenu::normalisedName(text);
    applySearch();
}

void ManageVariantProvider::resetViewState()
{
    m_selectedVariant.reset();
    m_searchQuery.clear();
    // Set directly, because applySearch() would emit changed().
    m_filteredVariants = m_variants;
}

void ManageVariantProvider::selectVariant(std::optional<ManageVariantModel> variant)
{
    const std::optional<int> wanted = variant ? std::optional<int>(variant->sizeId) : std::nullopt;
    const std::optional<int> selected =
        m_selectedVariant ? std::optional<int>(m_selectedVariant->sizeId) : std::nullopt;
    // Compares ids only: picking the selected variant again, or none while none is selected,
    // notifies nobody.
    if (wanted == selected)
        return;
    m_selectedVariant = std::move(variant);
    emit changed();
}

bool ManageVariantProvider::isDuplicateVariantName(const QString &name, std::optional<int> excludeId) const
{
    // Checks the full list and not the filtered one, so a running search cannot hide a clash.
    return managemenu::hasNameClash(m_variants, name, excludeId, &ManageVariantModel::sizeId,
                                    &ManageVariantModel::sizeName);
}

QCoro::Task<> ManageVariantProvider::getVariants()
{
    m_load.start();
    emit changed();
    QPointer<ManageVariantProvider> self(this);
    auto loading = managemenu::boundedLoad(
        m_repository.getVariants(shopId()), kRequestLimit, QStringLiteral("getVariants"), m_timers,
        QStringLiteral("Error getting variants:"), QStringLiteral("managemenu_failed_to_get_variants"));
    managemenu::LoadOutcome<ManageVariantModel> loaded = co_await std::move(loading);
    // The provider may have been destroyed during the wait; settling the load would then touch
    // members that no longer exist.
    if (!self)
        co_return;
    managemenu::settleLoad(
        m_load, std::move(loaded), [this](QList<ManageVariantModel> variants) { storeSorted(std::move(variants)); },
        [this] {
            // Runs for failures other than a time-out or a lost connection. Both lists are emptied
            // together, so no search result outlives the list it came from.
            m_variants.clear();
            m_filteredVariants.clear();
        });
    // Needed after a failure, which has not notified yet; a success has already done so in
    // storeSorted().
    emit changed();
}

QCoro::Task<std::optional<VariantWriteResult>> ManageVariantProvider::bounded(QCoro::Task<VariantWriteResult> write,
                                                                              QString what, QString failureKey)
{
    return managemenu::boundedWrite(std::move(write), kRequestLimit, std::move(what), m_timers, std::move(failureKey));
}

QCoro::Task<> ManageVariantProvider::announce(QString message, bool refresh)
{
    QPointer<ManageVariantProvider> self(this);
    CustomToast::showCustomToast(message);
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    // The reload starts only after the notice has ended, and is left out if the provider went
    // meanwhile.
    if (refresh && self) {
        auto loading = getVariants();
        co_await std::move(loading);
    }
}

QCoro::Task<bool> ManageVariantProvider::addVariant(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSaving)
        co_return false;
    if (isDuplicateVariantName(trimmed)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_variant_name_already_exists"));
        co_return false;
    }
    QPointer<ManageVariantProvider> self(this);
    // Has to be a named local: it keeps m_isSaving raised until the coroutine ends, through the
    // notice and the reload, so a second tap is turned away until then.
    const BusyMark mark = markBusy(self, m_isSaving);
    auto sending = bounded(m_repository.addVariant(shopId(), trimmed), QStringLiteral("addVariant"),
                           QStringLiteral("managemenu_failed_to_add_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    // True when the server accepted but the provider is gone; false after a failed or refused
    // write.
    if (!result || !self)
        co_return result.has_value();
    m_selectedVariant.reset();
    // The result carries no id for the new variant, so the reload is what brings it into the list.
    auto announcing = announce(result->message, true);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<bool> ManageVariantProvider::updateVariant(QString name, ManageVariantModel variant)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSaving)
        co_return false;
    // Letter case counts here: "large" to "Large" is sent to the server, and the id excluded below
    // keeps the variant from clashing with itself.
    if (trimmed == variant.sizeName) {
        m_selectedVariant.reset();
        emit changed();
        co_return true;
    }
    const int id = variant.sizeId;
    if (isDuplicateVariantName(trimmed, id)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_variant_name_already_exists"));
        co_return false;
    }
    QPointer<ManageVariantProvider> self(this);
    const BusyMark mark = markBusy(self, m_isSaving);
    auto sending = bounded(m_repository.updateVariant(id, trimmed), QStringLiteral("updateVariant"),
                           QStringLiteral("managemenu_failed_to_update_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    // Renamed here as well, so the list shows the new name during the reload and keeps it if that
    // reload times out.
    for (ManageVariantModel &stored : m_variants) {
        if (stored.sizeId == id)
            stored = stored.copyWith(trimmed);
    }
    m_selectedVariant.reset();
    applySearch();
    auto announcing = announce(result->message, true);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<bool> ManageVariantProvider::deleteVariant(ManageVariantModel variant)
{
    const int id = variant.sizeId;
    // The guard is per id: different variants can be deleted at the same time, while a second tap
    // on the same one is ignored.
    if (isDeleting(id))
        co_return false;
    QPointer<ManageVariantProvider> self(this);
    const BusyMark mark = markBusy(self, m_deletingIds, id);
    auto sending = bounded(m_repository.deleteVariant(id), QStringLiteral("deleteVariant"),
                           QStringLiteral("managemenu_failed_to_delete_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    m_variants.removeIf([id](const ManageVariantModel &stored) { return stored.sizeId == id; });
    if (m_selectedVariant && m_selectedVariant->sizeId == id)
        m_selectedVariant.reset();
    applySearch();
    // No reload is asked for, as the entry has already been taken out of both lists.
    auto announcing = announce(result->message);
    co_await std::move(announcing);
    co_return true;
}

}   // namespace managevariant
