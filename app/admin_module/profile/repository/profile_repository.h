#pragma once

#include "admin_module/profile/model/profile_infomation_model.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class ApiClient;

namespace profile {

// The restaurant-profile routes of the API endpoint. So far the two reads
// the payout form fills itself from.
class ProfileRepository {
public:
    // Why a read gave no record.
    enum class Failure {
        None,           // the server answered, with or without a record
        Timeout,        // the call's own time-out
        NoConnection,   // the server could not be reached
        Other,          // an unreadable reply
    };
    // What a read gives: the record, or none, and why.
    template<typename Record>
    struct Read {
        std::optional<Record> record;
        Failure failure = Failure::None;
    };

    explicit ProfileRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<Read<ProfileInfomationModel>> getRestaurantInformation();
    QCoro::Task<Read<ProfileAddressModel>> getRestaurantAddress();

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{10000};
};

}   // namespace profile
