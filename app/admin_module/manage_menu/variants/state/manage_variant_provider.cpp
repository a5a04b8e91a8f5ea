#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace managevariant {

namespace {

using managemenu::BusyMark;
using managemenu::kTimeoutKey;

QString normalised(const QString &name)
{
    return name.trimmed().toLower();
}

}   // namespace

ManageVariantProvider::ManageVariantProvider(ManageVariantRepository &repository, menusync::MenuSyncProvider &menuSync,
                                             IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers))
{
}

QString ManageVariantProvider::shopId() const
{
    return m_menuSync.selectedOutletId();
}

void ManageVariantProvider::storeSorted(QList<ManageVariantModel> variants)
{
    std::stable_sort(variants.begin(), variants.end(),
                     [](const ManageVariantModel &a, const ManageVariantModel &b) { return a.sizeId > b.sizeId; });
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
            if (variant.sizeName.toLower().contains(m_searchQuery))
                m_filteredVariants.append(variant);
        }
    }
    emit changed();
}

void ManageVariantProvider::filterVariants(const QString &text)
{
    m_searchQuery = normalised(text);
    applySearch();
}

void ManageVariantProvider::resetViewState()
{
    m_selectedVariant.reset();
    m_searchQuery.clear();
    m_filteredVariants = m_variants;
}

void ManageVariantProvider::selectVariant(std::optional<ManageVariantModel> variant)
{
    const std::optional<int> wanted = variant ? std::optional<int>(variant->sizeId) : std::nullopt;
    const std::optional<int> selected =
        m_selectedVariant ? std::optional<int>(m_selectedVariant->sizeId) : std::nullopt;
    if (wanted == selected)
        return;
    m_selectedVariant = std::move(variant);
    emit changed();
}

bool ManageVariantProvider::isDuplicateVariantName(const QString &name, std::optional<int> excludeId) const
{
    const QString candidate = normalised(name);
    if (candidate.isEmpty())
        return false;
    return std::any_of(m_variants.cbegin(), m_variants.cend(), [&](const ManageVariantModel &variant) {
        return (!excludeId || variant.sizeId != *excludeId) && normalised(variant.sizeName) == candidate;
    });
}

QCoro::Task<> ManageVariantProvider::getVariants()
{
    m_isLoading = true;
    emit changed();
    QPointer<ManageVariantProvider> self(this);
    try {
        auto loading = m_repository.getVariants(shopId());
        auto waiting = asyncutil::boundedBy(std::move(loading), kRequestLimit, QStringLiteral("getVariants"), m_timers);
        QList<ManageVariantModel> variants = co_await std::move(waiting);
        if (!self)
            co_return;
        storeSorted(std::move(variants));
    } catch (const asyncutil::TimeoutError &) {
        CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error getting variants:" << error.what();
        if (managemenu::isClientTimeout(error)) {
            CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
        } else {
            if (self) {
                m_variants.clear();
                m_filteredVariants.clear();
            }
            CustomToast::showFailedCustomToast(l10n::tr("managemenu_failed_to_get_variants"));
        }
    }
    if (!self)
        co_return;
    m_isLoading = false;
    emit changed();
}

QCoro::Task<std::optional<VariantWriteResult>> ManageVariantProvider::bounded(QCoro::Task<VariantWriteResult> write,
                                                                              QString what, QString failureKey)
{
    try {
        auto waiting = asyncutil::boundedBy(std::move(write), kRequestLimit, what, m_timers);
        VariantWriteResult result = co_await std::move(waiting);
        if (!result.success) {
            CustomToast::showDetailedFailedCustomToast(result.message);
            co_return std::nullopt;
        }
        co_return result;
    } catch (const asyncutil::TimeoutError &) {
        CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error in" << what << ":" << error.what();
        CustomToast::showFailedCustomToast(managemenu::isClientTimeout(error) ? l10n::tr(kTimeoutKey)
                                                                              : l10n::tr(failureKey));
    }
    co_return std::nullopt;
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
    m_isSaving = true;
    emit changed();
    QPointer<ManageVariantProvider> self(this);
    const BusyMark mark(self, [this] {
        m_isSaving = false;
        emit changed();
    });
    auto sending = bounded(m_repository.addVariant(shopId(), trimmed), QStringLiteral("addVariant"),
                           QStringLiteral("managemenu_failed_to_add_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    m_selectedVariant.reset();
    CustomToast::showCustomToast(result->message);
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    if (self) {
        auto loading = getVariants();
        co_await std::move(loading);
    }
    co_return true;
}

QCoro::Task<bool> ManageVariantProvider::updateVariant(QString name, ManageVariantModel variant)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSaving)
        co_return false;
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
    m_isSaving = true;
    emit changed();
    QPointer<ManageVariantProvider> self(this);
    const BusyMark mark(self, [this] {
        m_isSaving = false;
        emit changed();
    });
    auto sending = bounded(m_repository.updateVariant(id, trimmed), QStringLiteral("updateVariant"),
                           QStringLiteral("managemenu_failed_to_update_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    for (ManageVariantModel &stored : m_variants) {
        if (stored.sizeId == id)
            stored = stored.copyWith(trimmed);
    }
    m_selectedVariant.reset();
    applySearch();
    CustomToast::showCustomToast(result->message);
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    if (self) {
        auto loading = getVariants();
        co_await std::move(loading);
    }
    co_return true;
}

QCoro::Task<bool> ManageVariantProvider::deleteVariant(ManageVariantModel variant)
{
    const int id = variant.sizeId;
    if (isDeleting(id))
        co_return false;
    m_deletingIds.insert(id);
    emit changed();
    QPointer<ManageVariantProvider> self(this);
    const BusyMark mark(self, [this, id] {
        m_deletingIds.remove(id);
        emit changed();
    });
    auto sending = bounded(m_repository.deleteVariant(id), QStringLiteral("deleteVariant"),
                           QStringLiteral("managemenu_failed_to_delete_variant"));
    const std::optional<VariantWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    m_variants.removeIf([id](const ManageVariantModel &stored) { return stored.sizeId == id; });
    if (m_selectedVariant && m_selectedVariant->sizeId == id)
        m_selectedVariant.reset();
    applySearch();
    CustomToast::showCustomToast(result->message);
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    co_return true;
}

}   // namespace managevariant
