#pragma once

#include "admin_module/refer_and_earn/models/campaign_model.h"
#include "admin_module/refer_and_earn/models/qr_standee_model.h"
#include "admin_module/reports_module/model/paginated_response_model.h"

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
struct ApiRequest;

namespace referearn {

using CampaignPage = reports::PaginatedResponseModel<CampaignModel>;

// The campaign and standee calls of the main endpoint under
// "/api/refercampaign". The two reads throw OperationFailure (a time-out, no
// connection, a reply that does not parse) or textform::MapFormError (a
// value of the wrong kind); the writes never throw and say only whether the
// back end accepted them.
class CampaignRepository {
public:
    static constexpr int kPageSize = 10;

    explicit CampaignRepository(ApiClient &client);

    // The page asked for; the empty page (current page 1) when the back end
    // answers with another status or not with an object.
    QCoro::Task<CampaignPage> getCampaignsPaginated(int pageNumber);
    QCoro::Task<bool> saveCampaign(Json body);
    QCoro::Task<bool> updateCampaign(Json body);
    // The back end turns the campaign on or off. A refusal shows its message.
    QCoro::Task<bool> updateCampaignStatus(int campaignId);
    QCoro::Task<bool> deleteCampaign(int campaignId);
    QCoro::Task<std::optional<CampaignModel>> getCampaignById(int campaignId);

    // The stored standee of a campaign; none when the back end has none.
    QCoro::Task<std::optional<QrStandeeModel>> fetchQrDetails(int campaignId, QString shopId);
    // The id of the design just made (0 when the reply names none); none
    // when it was not accepted.
    QCoro::Task<std::optional<int>> saveQrDetails(Json body);
    QCoro::Task<bool> updateQrDetails(Json body);

private:
    // The reply's object (its "data" object where it has one); null when the
    // back end answered with another status or not with an object. Throws
    // OperationFailure when it did not answer or the reply is not JSON.
    struct ObjectReply {
        Json object;
        QByteArray raw;
    };
    QCoro::Task<ObjectReply> readObject(ApiRequest asking);
    QCoro::Task<bool> change(QByteArray method, QString path, std::optional<Json> body, const char *operation,
                             bool showRefusal);

    ApiClient &m_client;
};

}   // namespace referearn
