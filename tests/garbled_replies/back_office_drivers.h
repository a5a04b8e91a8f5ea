#pragma once

// The garbled-replies test's calls of the notification devices, the help
// videos, the messaging campaigns, payout onboarding and the restaurant
// profile reads, one per route of the stand-in.

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class ApiClient;

namespace garbledbackoffice {

// One call over `client`: whether it succeeded, or none where its result
// tells nothing of the reply.
using Call = std::function<QCoro::Task<std::optional<bool>>(ApiClient &client)>;

// Hands `add` the call that reaches each route, by the route's path and the
// folder whose code reads the reply.
void addDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add);

}   // namespace garbledbackoffice
