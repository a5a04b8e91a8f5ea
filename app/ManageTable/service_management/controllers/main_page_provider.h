#pragma once

#include "ManageTable/core/providers/base_provider.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace localdb {
class LocalStore;
}

namespace netsync {
class PosNetworkProvider;
struct PosNetworkEvent;
}   // namespace netsync

namespace managetable {

class ApiRepository;

// The dining-area state shared by the table editor, the live table map and
// the logins' refresh: the floors (box "floors") and the chosen floor, the
// services with their tables (box "services"), the editor's selection of
// tables, the floor name fields, and the merged table groups (preference
// "merged_table_groups", shared with the other terminals). Downloads never
// fail towards the caller: on any failure the stored copies stay, so the
// counter works from them offline.
class MainPageProvider : public BaseProvider {
    Q_OBJECT

public:
    // `network` (may be null) carries merges to the other terminals.
    MainPageProvider(ApiRepository &repository, localdb::LocalStore &store,
                     netsync::PosNetworkProvider *network = nullptr, QObject *parent = nullptr);

    // The three start-up loads, not awaited: floors, services, merged groups.
    void startLoads();

    // ---- floors and services ----
    QList<shop::OfflineFloorModel> floors() const { return m_floors; }
    // "1" until a floor is chosen.
    QString selectedFloorId() const { return m_selectedFloorId; }
    // A new floor clears the table selection, sending the selected tables'
    // rectangles (not awaited).
    void selectFloor(const QString &floorId);

    // The services with their tables from the server, keeping this
    // terminal's table geometry and the live state of tables in use.
    QCoro::Task<> initObjects();
    // The cached floors first, then the server's.
    QCoro::Task<> initFloors();
    // The services as the server has them (its geometry wins), keeping the
    // live state; then the floors. Toasts the outcome; throws on failure,
    // and a download without any table counts as one (the box stays).
    QCoro::Task<> syncWithAPI();

    // ---- the editor's selection (child ids, in selection order) ----
    QStringList selectedTableIds() const { return m_selectedTableIds; }
    bool isTableSelected(const QString &childId) const { return m_selectedTableIds.contains(childId); }
    // Tables of different service types are never selected together: a
    // table of another type replaces the selection. A deselected table's
    // rectangle goes to the server (not awaited), on either way.
    void toggleTableSelection(const QString &childId);
    // The editor is closing: the selected tables' rectangles go to the
    // server (not awaited) and the selection is cleared.
    void leaveEditor();
    QCoro::Task<> removeTableId(QString childId);
    // Sends the selected tables' rectangles, then clears the selection;
    // `isDelete` clears without sending. A failed send keeps the selection.
    QCoro::Task<> clearSelection(bool isDelete = false);
    // One position update per service holding the ids, in order of first id.
    QCoro::Task<> clearTableSelection(QStringList childIds);

    // ---- adding, renaming and deleting floors ----
    std::optional<QString> errorText() const { return m_errorText; }
    std::optional<QString> editingFloorId() const { return m_editingFloorId; }
    void setEditingFloorId(const std::optional<QString> &floorId);
    QString floorName() const { return m_floorName; }
    void setFloorName(const QString &name) { m_floorName = name; }
    QString editFloorName() const { return m_editFloorName; }
    void setEditFloorName(const QString &name) { m_editFloorName = name; }
    // The new floor's id, or none (the reason in errorText()).
    QCoro::Task<std::optional<QString>> addNewFloor();
    // Throws "Failed to create floor" unless the server gives the new id.
    QCoro::Task<QString> createNewFloor(QString name);
    // Renames only once the server answered "success" true; false with the
    // reason in errorText() and a failure toast. Busy meanwhile.
    QCoro::Task<bool> saveFloor(QString floorId, QString name);
    bool isSavingFloor() const { return m_savingFloor; }
    // After the server confirmed the deletion: the floor, its tables and
    // their selection go; the chosen floor moves to a neighbour.
    void deleteFloor(const QString &floorId);
    void setErrorText();
    void resetFields();
    // "delivery" or "pickup"; a change of mode sends and clears the table
    // selection as a new floor does.
    QString deliveryMode() const { return m_deliveryMode; }
    void selectDeliveryMode(const QString &mode);

    // ---- merged table groups (by table number) ----
    bool isMergeTable() const { return m_isMergeTable; }
    QList<QStringList> pendingMergeGroups() const { return m_pendingMergeGroups; }
    QList<QStringList> mergedGroups() const { return m_mergedGroups; }
    bool startNewGroup() const { return m_startNewGroup; }

    // The saved merged groups; groups whose tables are unknown or lie in
    // different sections are dropped (and the preference rewritten).
    QCoro::Task<> loadMergedGroups();
    // The stored groups as they are, unchecked; empty when unreadable.
    static QList<QStringList> storedMergeGroups();
    // "#4, #5" for the stored group holding the table; none when none does.
    static std::optional<QString> storedMergedTableLabel(const QString &tableNumber);
    // "#4, #5"; none for fewer than two tables.
    static std::optional<QString> mergedTableLabel(const QStringList &numbers);
    std::optional<QString> mergedTableLabelFor(const QString &tableNumber) const;
    QStringList getTablesInMergedGroup(const QString &tableNumber) const;
    std::optional<QStringList> getMergedGroupForTable(const QString &tableNumber) const;
    bool isTableInMergedGroup(const QString &tableNumber) const;
    bool isReadonlyTableSelected(const QString &tableNumber) const;
    // A tap in merge mode: refuses tables already merged or of another
    // section (with a toast), else adds or removes the table.
    void toggleReadonlyTableSelection(const QString &tableNumber);
    void setMergeTable(bool on);
    // Saves the pending groups of two or more tables and sends each to the
    // other terminals as a merge.
    void saveAndMergeTables();
    // Splits the group holding the table, telling the other terminals.
    void splitMergedGroup(const QString &tableNumber);
    // Events of other terminals: a merge replaces the groups it overlaps, a
    // split removes them, a snapshot replaces all groups.
    void applyRemoteMerge(const QStringList &tableNumbers);
    void applyRemoteUnmerge(const QStringList &tableNumbers);
    void replaceMergeGroups(const QList<QStringList> &groups);
    // The table part of an event of another terminal: a merge, a split or
    // the merge groups of a snapshot; other events change nothing here.
    void applyTableEvent(const netsync::PosNetworkEvent &event);
    // Registers applyTableEvent with the engine for those three actions.
    void addAppliers(netsync::PosNetworkProvider &network);

    // Section key of a table number: the child name of the first stored
    // service holding it, with "/" and the section when there is one.
    std::optional<QString> sectionKeyOf(const QString &tableNumber) const;

signals:
    // The floor list was replaced.
    void floorsChanged();

private:
    localdb::TypedBox<shop::ServiceModel> servicesBox();
    localdb::TypedBox<shop::OfflineFloorModel> floorsBox();
    void setFloors(QList<shop::OfflineFloorModel> floors);
    QList<shop::OfflineFloorModel> readStoredFloors(localdb::TypedBox<shop::OfflineFloorModel> &box);
    std::optional<shop::ServiceModel> serviceHolding(const QString &childId);
    void sendAndDropSelection();
    void saveMergedGroups();
    void broadcastMerge(const netsync::PosNetworkEvent &event);
    QString sourceDeviceId() const;

    ApiRepository &m_repository;
    localdb::LocalStore &m_store;
    netsync::PosNetworkProvider *m_network;
    QList<shop::OfflineFloorModel> m_floors;
    QString m_selectedFloorId = QStringLiteral("1");
    QStringList m_selectedTableIds;
    std::optional<QString> m_errorText;
    std::optional<QString> m_editingFloorId;
    QString m_deliveryMode = QStringLiteral("delivery");
    QString m_floorName;
    QString m_editFloorName;
    bool m_isMergeTable = false;
    QList<QStringList> m_pendingMergeGroups;
    QList<QStringList> m_mergedGroups;
    bool m_startNewGroup = true;
    bool m_savingFloor = false;
};

}   // namespace managetable
