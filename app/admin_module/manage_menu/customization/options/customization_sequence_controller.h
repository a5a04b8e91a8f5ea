#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}

namespace manageitem {

class ManageItemRepository;

// One open order editor's entries in display order. Nothing is sent while
// entries move; a save stores the whole order at once.
class CustomizationSequenceController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    CustomizationSequenceController(qint64 itemId, QList<CustomizationSequenceModel> entries,
                                    ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                                    QObject *parent = nullptr, IntervalTimerFactory timers = {});

    qint64 itemId() const { return m_itemId; }
    const QList<CustomizationSequenceModel> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool isSaving() const { return m_isSaving; }

    // `to` is the entry's index once it has been taken out of the list.
    void reorder(int from, int to);
    // The stored order; none when it was not stored (the toast says why) or
    // when there is nothing to store or a save already runs.
    QCoro::Task<std::optional<QList<CustomizationSequenceModel>>> save();

signals:
    void changed();

private:
    qint64 m_itemId;
    QList<CustomizationSequenceModel> m_entries;
    ManageItemRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    bool m_isSaving = false;
};

}   // namespace manageitem
