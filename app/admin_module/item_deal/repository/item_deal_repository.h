#pragma once

#include "admin_module/item_deal/model/item_deal_models.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class ApiClient;

namespace itemdeal {

// What the server said to a create or an update: whether it took it, and its words.
struct DealWriteAnswer {
    bool accepted = false;
    QString message;
};

// The deal routes: the list, the detail, the update, the switch and the
// deletion on the web endpoint (/api/TablorixRMS/), the creation and the
// picture on the admin endpoint (/api/FoodDeal/). A failure throws
// OperationFailure whose text starts with the operation's ("Failed to load
// deals: " and the status or the cause); a lost connection and a time-out
// keep their kind for the state holder's toasts.
class ItemDealRepository {
public:
    explicit ItemDealRepository(ApiClient &client);
    virtual ~ItemDealRepository() = default;

    virtual QCoro::Task<QList<ItemDealModel>> getAllDeals();
    // None when the server does not answer "SUCCESS".
    virtual QCoro::Task<std::optional<DealDetailsModel>> getDealByDealId(QString dealId);
    // The create body as the form's "dealData", and the picture as its file
    // part when imagePath names a local file. Accepted only when the reply
    // says so (success true or a response code of 1).
    virtual QCoro::Task<DealWriteAnswer> addDeal(Json body, QString imagePath);
    // Accepted exactly when the message is "Deal has been updated successfully".
    virtual QCoro::Task<DealWriteAnswer> updateDeal(Json body);
    // The stored file name; none on any failure, which is only logged.
    virtual QCoro::Task<std::optional<QString>> uploadFoodDealImage(QString dealId, QString imagePath,
                                                                    QString oldPhoto);
    // status "1" on, "0" off; true when the response code is 1.
    virtual QCoro::Task<bool> updateDealStatus(QString dealId, QString status);
    // The server's message; none when it has none.
    virtual QCoro::Task<std::optional<QString>> deleteDeal(QString dealId);

    // The request timeouts: 15 s for reads, the update, the switch and the deletion; 30 s for uploads.
    void setTimeouts(std::chrono::milliseconds shortOne, std::chrono::milliseconds upload);

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{15000};
    std::chrono::milliseconds m_uploadTimeout{30000};
};

}   // namespace itemdeal
