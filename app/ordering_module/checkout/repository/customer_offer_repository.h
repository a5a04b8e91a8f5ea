#pragma once

#include "ordering_module/checkout/models/customer_offer_model.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

class ApiClient;

// The server's search of claimed customer offers.
class CustomerOfferRepository {
public:
    static constexpr char kSearchPath[] = "/api/OfferMaster/SearchCustomerOffers";

    explicit CustomerOfferRepository(ApiClient *client = nullptr);

    // Throws OperationFailure, with the client's error when the reply did
    // not come (a lost connection, the time-out). A reply without a "data" list gives
    // no offers; elements that are not objects are skipped.
    QCoro::Task<QList<CustomerOfferModel>> searchCustomerOffers(QString keyword, int orderMethodId) const;

private:
    ApiClient *m_client;
};
