#pragma once

#include "ordering_module/checkout/models/customer_offer_model.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <stdexcept>

class ApiClient;

// Why an offer search failed: `connection` for a lost connection or a
// time-out, which the cashier can do something about.
class CustomerOfferSearchError : public std::runtime_error {
public:
    CustomerOfferSearchError(const std::string &message, bool connection)
        : std::runtime_error(message), connection(connection)
    {
    }
    bool connection;
};

// The server's search of claimed customer offers.
class CustomerOfferRepository {
public:
    static constexpr char kSearchPath[] = "/api/OfferMaster/SearchCustomerOffers";

    explicit CustomerOfferRepository(ApiClient *client = nullptr);

    // Throws CustomerOfferSearchError. A reply without a "data" list gives
    // no offers; elements that are not objects are skipped.
    QCoro::Task<QList<CustomerOfferModel>> searchCustomerOffers(QString keyword, int orderMethodId) const;

private:
    ApiClient *m_client;
};
