#pragma once

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/variants/model/manage_variant_model.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}

namespace managevariant {

class ManageVariantRepository;
struct VariantWriteResult;

// The variant masters of the outlet, newest first, the part that matches the
// search, the one the desktop side panel edits, and the add, rename and
// delete with their guards against repeated taps. Each change the server
// accepts is followed by the menu-change notice. Every request is awaited
// for at most kRequestLimit; a later reply is ignored. One instance for the
// process.
class ManageVariantProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    // `timers` bounds the waits; tests hand in timers they fire themselves.
    ManageVariantProvider(ManageVariantRepository &repository, menusync::MenuSyncProvider &menuSync,
                          IntervalTimerFactory timers = {}, QObject *parent = nullptr);

    const QList<ManageVariantModel> &variants() const { return m_variants; }
    const QList<ManageVariantModel> &filteredVariants() const { return m_filteredVariants; }
    bool isLoading() const { return m_load.isRunning(); }
    const managemenu::ListLoad &listLoad() const { return m_load; }
    bool isSaving() const { return m_isSaving; }
    const QString &searchQuery() const { return m_searchQuery; }
    // None: the side panel adds.
    const std::optional<ManageVariantModel> &selectedVariant() const { return m_selectedVariant; }
    bool isDeleting(int sizeId) const { return m_deletingIds.contains(sizeId); }

    // Never fails: failures are toasts and listLoad()'s failure.
    QCoro::Task<> getVariants();
    // Clears the selection and the search without notifying.
    void resetViewState();
    void filterVariants(const QString &text);
    void selectVariant(std::optional<ManageVariantModel> variant);

    // Trimmed and in any letter case, against every loaded variant but the
    // excluded one.
    bool isDuplicateVariantName(const QString &name, std::optional<int> excludeId = std::nullopt) const;

    // True when the change is done (a rename to the same name needs none).
    QCoro::Task<bool> addVariant(QString name);
    QCoro::Task<bool> updateVariant(QString name, ManageVariantModel variant);
    QCoro::Task<bool> deleteVariant(ManageVariantModel variant);

signals:
    void changed();

private:
    void storeSorted(QList<ManageVariantModel> variants);
    void applySearch();
    // The bounded write's result when it succeeded; none after its failure
    // toast.
    QCoro::Task<std::optional<VariantWriteResult>> bounded(QCoro::Task<VariantWriteResult> write, QString what,
                                                           QString failureKey);
    // Says the accepted change, sends the menu-change notice and, with
    // `refresh`, loads the list again.
    QCoro::Task<> announce(QString message, bool refresh = false);
    QString shopId() const;

    ManageVariantRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<ManageVariantModel> m_variants;
    QList<ManageVariantModel> m_filteredVariants;
    managemenu::ListLoad m_load;
    bool m_isSaving = false;
    QString m_searchQuery;
    std::optional<ManageVariantModel> m_selectedVariant;
    QSet<int> m_deletingIds;
};

}   // namespace managevariant
