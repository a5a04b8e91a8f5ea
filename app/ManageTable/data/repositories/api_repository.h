#pragma once

#include "ManageTable/models/table_api_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class ApiClient;

namespace managetable {

// The table-management calls of the main API ("/api/TableMaster/", paths
// spelt as the server has them). Each returns the decoded reply object, or
// null when the reply has no body, and throws OperationFailure on a
// transport failure, a status other than 200 or a body that is no JSON
// object. The calls carry the shop id as given (an unset one as "null").
class ApiRepository {
public:
    explicit ApiRepository(ApiClient &client);

    ApiClient &client() const { return m_client; }

    QCoro::Task<Json> getAllMainServices();
    // GET GetAllSeviceChildList?shopId=...
    QCoro::Task<Json> getAllServiceWithChildList(QString shopId);
    QCoro::Task<Json> getFloorsForService(QString shopId);
    QCoro::Task<Json> addFloorForService(QString name, QString shopId);
    QCoro::Task<Json> updateFloorForService(int floorId, QString name);
    // Sends the stored shop id itself.
    QCoro::Task<Json> deleteFloor(QString floorId);
    QCoro::Task<Json> addBulkChildForService(QStringList numbers, int floorId, int persons, QString sectionName,
                                             int serviceId, QString shape, QString shopId);
    QCoro::Task<Json> updateSingleChildService(int childId, QString childNumber, int floorId, int persons,
                                               int serviceId, QString shape, double height, double positionX,
                                               double positionY, double width, QString shopId);
    QCoro::Task<Json> updateTablePositions(QList<UpdateTablePositionRequest> requests);
    QCoro::Task<Json> updateFloorBulk(QList<int> childIds, int floorId, QString shopId);
    QCoro::Task<Json> deleteBulkChildService(QList<int> childIds, QString shopId);

private:
    QCoro::Task<Json> getWith(QString path, QList<std::pair<QString, QString>> query);
    QCoro::Task<Json> postWith(QString path, Json body);

    ApiClient &m_client;
};

}   // namespace managetable
