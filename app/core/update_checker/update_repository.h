#pragma once

#include "core/update_checker/update_model.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class ApiClient;

// Asks the admin endpoint for the newest desktop build.
class UpdateRepository {
public:
    // A start-up check must not hang on a silent server.
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    explicit UpdateRepository(ApiClient &client, std::chrono::milliseconds timeout = kDefaultTimeout);

    ApiClient &client() const { return m_client; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // The reply's first entry, or no value when the request fails or the
    // reply holds nothing usable (the reason goes to the debug log).
    QCoro::Task<std::optional<UpdateModel>> fetchLatestVersion();

    // The reply body read as the version request's answer: "data" must be a
    // text holding a JSON array whose first element is the entry. No value
    // (with `error` set) when the body does not have that shape or the text
    // is empty, "null" or an empty array (`error` left empty).
    static std::optional<UpdateModel> parseReply(const nlohmann::ordered_json &body, QString *error);

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout;
};
