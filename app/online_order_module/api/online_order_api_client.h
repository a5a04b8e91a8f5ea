#pragma once

#include "core/network/api_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

// Why a request of the online-order desk failed.
struct ApiFailure {
    enum class Kind {
        Server,       // a status outside 2xx, or a reply that says no
        Timeout,      // no complete reply in time
        NoInternet,   // the request did not reach the server
    };
    Kind kind = Kind::NoInternet;
    std::optional<QString> message;
    std::optional<int> statusCode;

    // "ServerFailure(statusCode: 400, message: ...)", "TimeoutFailure", "NoInternetFailure".
    QString toString() const;
};

// A decoded reply (JSON value, the body text when it is not JSON, null for an
// empty body) or its failure.
template<typename T>
struct OnlineResult {
    std::optional<ApiFailure> failure;
    T value{};

    bool ok() const { return !failure.has_value(); }
};

// Runs the online-order desk's and the reservations' requests on an HTTP
// client of its own, with a 15-second time-out.
class OnlineOrderApiClient {
public:
    using Json = nlohmann::ordered_json;

    explicit OnlineOrderApiClient(std::unique_ptr<ApiClient> http = {});
    ~OnlineOrderApiClient();

    QCoro::Task<OnlineResult<Json>> get(ApiRequest request);
    QCoro::Task<OnlineResult<Json>> post(ApiRequest request);
    QCoro::Task<OnlineResult<Json>> deleteRequest(ApiRequest request);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    ApiClient &http() { return *m_http; }

    // The error message of a reply body ("message", "Message" or "error"), trimmed.
    static std::optional<QString> extractMessage(const QByteArray &body);

private:
    QCoro::Task<OnlineResult<Json>> send(ApiRequest request);

    std::unique_ptr<ApiClient> m_http;
    std::chrono::milliseconds m_timeout{15000};
};

// The text the user sees for a failure: "No internet connection", the
// time-out text, the server's message, or "Couldn't " and the action.
namespace OnlineOrderFeedback {
QString failureMessage(const std::optional<ApiFailure> &failure, const QString &action);
void showFailure(const std::optional<ApiFailure> &failure, const QString &action);
}   // namespace OnlineOrderFeedback
