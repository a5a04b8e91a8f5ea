#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace customerdetails {

// One customer as the customer API sends and receives it.
struct CustomerModel {
    std::optional<int> id;   // the server's; none for a customer made here
    int shopId = 0;
    QString name;
    QString emailId;
    QString phoneNumber;   // without the dial code
    QString countryCode;   // "+91"
    QString address;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;

    // A missing or null key takes its default ("Guest", "-", 0); an empty
    // text stays empty. A value of another JSON type gives none, with why.
    static std::optional<CustomerModel> fromJson(const nlohmann::ordered_json &object, QString *why = nullptr);
    // The keys the insert call takes, "shop_id" as text, never "id".
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const CustomerModel &, const CustomerModel &) = default;
};

// The stored record of a customer; `synced`: the server has it.
shop::OfflineCustomerDataModel toOffline(const CustomerModel &customer, bool synced);
CustomerModel toApi(const shop::OfflineCustomerDataModel &record);

}   // namespace customerdetails
