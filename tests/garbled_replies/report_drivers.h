#pragma once

// The report client's calls of the garbled-replies test, one per report
// route of the stand-in.

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class ApiClient;

namespace garbledreports {

// One call of the report client over `client`: whether it succeeded. A
// failure may also escape as an exception.
using ReportCall = std::function<QCoro::Task<bool>(ApiClient &client)>;

// Hands `add` the call that reaches each report route, by the route's path.
// `seed` is the stand-in's seed, which fixes the day its history ends on.
void addReportDrivers(const nlohmann::ordered_json &seed,
                      const std::function<void(const QString &path, ReportCall call)> &add);

}   // namespace garbledreports
