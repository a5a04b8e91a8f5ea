#pragma once

#include "authentication/data/partner_restaurant.h"

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

// The list of a partner's restaurants on the main API. Holds no state.
class PartnerRestaurantRepository {
public:
    explicit PartnerRestaurantRepository(ApiClient &client);
    virtual ~PartnerRestaurantRepository() = default;

    // GET /api/MenuMaster/GetUsermenudetailsPOS for the stored partner: the
    // first ten rows, filtered by `search` when it is not empty. Throws as
    // PartnerAuthRepository does ("GetUsermenudetailsPOS failed: <status>"),
    // and when the reply's "data" has the wrong shape.
    virtual QCoro::Task<PartnerRestaurantPage> fetchRestaurants(QString search);

private:
    ApiClient &m_client;
};
