#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace localdb {
class LocalStore;
}

namespace managetable {

class ApiRepository;

// The dining-area state shared by the table editor and the live table map.
// This form holds what a login refreshes: the services with their tables
// (box "services"), the floors (box "floors") and the merged table groups
// (preference "merged_table_groups"). Downloads never fail towards the
// caller: on any failure the stored copies stay, so the counter works from
// them offline.
class MainPageProvider : public QObject {
    Q_OBJECT

public:
    MainPageProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QList<shop::OfflineFloorModel> floors() const { return m_floors; }
    // "1" until a floor is chosen.
    QString selectedFloorId() const { return m_selectedFloorId; }
    QList<QStringList> mergedGroups() const { return m_mergedGroups; }

    void selectFloor(const QString &floorId);

    // The services with their tables from the server, keeping this
    // terminal's table geometry and the live state of tables in use.
    QCoro::Task<> initObjects();
    // The cached floors first, then the server's.
    QCoro::Task<> initFloors();
    // The saved merged groups; groups whose tables are unknown or lie in
    // different sections are dropped (and the preference rewritten).
    QCoro::Task<> loadMergedGroups();

    // The stored merge groups (preference "merged_table_groups"), without
    // the section checks of loadMergedGroups; unreadable entries are skipped.
    static QList<QStringList> storedMergeGroups();
    // The first stored group holding the table, its numbers joined by
    // " - "; none when the table is merged with no other.
    static std::optional<QString> storedMergedTableLabel(const QString &tableNo);

    // Section key of a table number: the child name of the first stored
    // service holding it, with "/" and the section when there is one.
    std::optional<QString> sectionKeyOf(const QString &tableNumber) const;

signals:
    void changed();

private:
    void setLoading(bool loading);

    ApiRepository &m_repository;
    localdb::LocalStore &m_store;
    bool m_isLoading = false;
    QList<shop::OfflineFloorModel> m_floors;
    QString m_selectedFloorId = QStringLiteral("1");
    QList<QStringList> m_mergedGroups;
};

} // namespace managetable
