#pragma once

#include "ManageTable/core/providers/base_provider.h"
#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace localdb {
class LocalStore;
}

namespace managetable {

class ApiRepository;

// The move dialog's state: the stored services and the target floor, and
// moving tables to it on the server and in box "services".
class ServiceProvider : public BaseProvider {
    Q_OBJECT

public:
    ServiceProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent = nullptr);

    // "1" until a floor is chosen; kept between openings of the dialog.
    QString selectedFloorId() const { return m_selectedFloorId; }
    void selectFloor(const QString &floorId);
    QList<shop::ServiceModel> services() const { return m_services; }

    QCoro::Task<> loadServices();
    // Moves the tables on the server in one call; only once it answers
    // "success" true are their floors changed and stored. A refusal shows a
    // failure toast and throws, so the dialog stays open.
    QCoro::Task<> moveTableToFloor(QStringList childIds, QString floorId);

private:
    ApiRepository &m_repository;
    localdb::LocalStore &m_store;
    QString m_selectedFloorId = QStringLiteral("1");
    QList<shop::ServiceModel> m_services;
};

}   // namespace managetable
