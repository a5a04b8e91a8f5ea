/*
 * Gathers the courier addresses, each from its environment variable or else from the settings
 * file. The two API bases are passed on as text, while the two account pages must also pass as web
 * addresses or they come out empty.
 */
#include "settings/courier/courier_settings.h"

#include "core/network/api_settings.h"

#include <nlohmann/json.hpp>

namespace settings {

namespace {

// A variable that is set but blank counts as unset, so the file is asked next. find gives end()
// even when the file's JSON is not an object, so a missing file entry simply ends in an empty
// string.
QString pick(const char *variable, const nlohmann::ordered_json &file, const char *key)
{
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv(variable)).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const auto found = file.find(key);
    if (found != file.end() && found->is_string())
        return QString::fromStdString(found->get<std::string>()).trimmed();
    return {};
}

// Only a web page is opened from the screen.
QUrl webPage(const QString &text)
{
    // Text without a scheme parses as a mere path with no host, and so gives an empty page.
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
                   && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
               ? url
               : QUrl();
}

}   // namespace

CourierSettings CourierSettings::fromEnvironment()
{
    const nlohmann::ordered_json file = ApiSettings::settingsFile();
    CourierSettings settings;
    settings.porterApiBaseUrl = pick("TABLORIX_PORTER_API_URL", file, "porter_api_url");
    settings.lalamoveApiBaseUrl = pick("TABLORIX_LALAMOVE_API_URL", file, "lalamove_api_url");
    settings.porterAccountPage = webPage(pick("TABLORIX_PORTER_ACCOUNT_URL", file, "porter_account_url"));
    settings.lalamoveLoginPage = webPage(pick("TABLORIX_LALAMOVE_LOGIN_URL", file, "lalamove_login_url"));
    return settings;
}

}   // namespace settings
