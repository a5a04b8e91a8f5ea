/*
 * Reads and changes the bill round-off rule through requests to the admin endpoint and copies what
 * the back end answers into the preferences. The requests all start from roundOffRequest, which
 * sets the shop, the success rule and the timeout. Changing the flag ends in fetchRoundOffType, so
 * the preferences then follow the back end; changing the type only reports whether the call
 * succeeded. The free functions spell a step and a rule name from the step index.
 */
#include "customization/round_off/round_off_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"

#include <chrono>

namespace customization {

namespace {

using json = nlohmann::ordered_json;

constexpr std::chrono::seconds kTimeout{15};
// The position in this table is the round-off type kept in the preferences, so reordering the
// entries would change what a stored rule means.
const char *const kSteps[] = {"0.0005", "0.005", "0.05", "0.1", "0.25", "0.5", "1.0", "10.0"};

ApiRequest roundOffRequest(const char *action)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/") + QLatin1String(action));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(AppPref::getShopId().value_or(QString())));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = kTimeout;
    return request;
}

QString signOf(const QString &name)
{
    // The first sign found wins: "Round Off - 0.05" gives "-". A name without a sign counts as
    // plus.
    for (const QChar c : name)
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QChar(0x00B1))
            return QString(c);
    return QStringLiteral("+");
}

}   // namespace

QString roundOffStepText(int index)
{
    // Clamped to the table: -1 gives "0.0005" and 12 gives "10.0".
    return QLatin1String(kSteps[qBound(0, index, 7)]);
}

QString roundOffRuleName(const QString &sign, int index)
{
    return QStringLiteral("Round Off ") + sign + QLatin1Char(' ') + roundOffStepText(index);
}

QCoro::Task<bool> RoundOffRepository::fetchRoundOffType()
{
    auto sending = m_client.send(roundOffRequest("getRoundoffType"));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok())
        co_return false;
    const json body = jsonutil::parseOrDiscarded(result.value().raw.toStdString());
    if (!body.is_object() || !body.contains("data") || !body["data"].is_string())
        co_return false;
    // The data field is itself JSON written as text, so it takes a second parse.
    const json rules = jsonutil::parseOrDiscarded(body["data"].get<std::string>());
    if (rules.is_discarded())
        co_return false;
    if (!rules.is_array() || rules.empty() || !rules.front().is_object())
        co_return true;
    const json &rule = rules.front();
    if (rule.contains("flag")) {
        const json &flag = rule["flag"];
        // A flag takes precedence over a name in the same rule. Only a number equal to zero
        // switches round-off off.
        auto storing = AppPref::setIsRoundOff(!(flag.is_number() && flag.get<double>() == 0));
        co_await std::move(storing);
    } else if (rule.contains("name")) {
        const json value = rule.value("value", json(""));
        const json name = rule["name"];
        if (!value.is_string() || !name.is_string())
            co_return false;
        auto switching = AppPref::setIsRoundOff(true);
        co_await std::move(switching);
        bool ok = false;
        const qint64 type = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        // A value that is not a whole number leaves the stored type as it was, while the sign
        // below is still updated.
        if (ok) {
            auto typing = AppPref::setRoundOffType(type);
            co_await std::move(typing);
        }
        auto moding = AppPref::setRoundOffMode(signOf(QString::fromStdString(name.get<std::string>())));
        co_await std::move(moding);
    }
    co_return true;
}

QCoro::Task<bool> RoundOffRepository::updateType(QString name, QString value)
{
    ApiRequest request = roundOffRequest("updateRoundoffType");
    request.query.addQueryItem(QStringLiteral("name"), queryLiteral(name));
    request.query.addQueryItem(QStringLiteral("value"), queryLiteral(value));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return result.ok();
}

QCoro::Task<bool> RoundOffRepository::updateFlag(QString flag)
{
    ApiRequest request = roundOffRequest("updateRoundoffFlage");
    request.query.addQueryItem(QStringLiteral("flag"), queryLiteral(flag));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok())
        co_return false;
    auto reading = fetchRoundOffType();
    co_return co_await std::move(reading);
}

}   // namespace customization
