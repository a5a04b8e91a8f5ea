#include "ManageTable/data/repositories/api_repository.h"

#include "core/network/api_client.h"
#include "shared/operation/run_operation.h"

namespace managetable {

namespace {

QCoro::Task<nlohmann::ordered_json> getObject(ApiClient &client, QString path, QString name, QString value)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/TableMaster/") + path);
    request.query.addQueryItem(name, value);
    request.successRule = SuccessRule::AnyJson;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const ApiResponse &response = requireOk(result);
    if (!response.body.is_object())
        throw OperationFailure(QString::fromLatin1("the reply of %1 is not a JSON object").arg(path));
    co_return response.body;
}

} // namespace

ApiRepository::ApiRepository(ApiClient &client) : m_client(client)
{
}

QCoro::Task<nlohmann::ordered_json> ApiRepository::getAllServiceWithChildList(QString shopId)
{
    const QString path = QString::fromLatin1("GetAllSeviceChildList");
    const QString name = QString::fromLatin1("shopId");
    auto asking = getObject(m_client, path, name, shopId);
    nlohmann::ordered_json reply = co_await std::move(asking);
    co_return reply;
}

QCoro::Task<nlohmann::ordered_json> ApiRepository::getFloorsForService(QString shopId)
{
    const QString path = QString::fromLatin1("GetFloorForService");
    const QString name = QString::fromLatin1("shop_id");
    auto asking = getObject(m_client, path, name, shopId);
    nlohmann::ordered_json reply = co_await std::move(asking);
    co_return reply;
}

} // namespace managetable
