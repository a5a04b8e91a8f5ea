/*
 * Fills the login account settings from the environment, then from the settings file, and
 * otherwise keeps the defaults of the struct. The file is read once, and pick() then settles each
 * value on its own, so the values may come from different places.
 */
#include "authentication/data/login_settings.h"
#include "core/network/api_settings.h"

#include <QDebug>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name)).trimmed();
}

void pick(QString &target, const char *variable, const json &file, const char *key)
{
    const QString fromEnvironment = environment(variable);
    // A variable holding only spaces counts as unset, because environment() trims it.
    if (!fromEnvironment.isEmpty()) {
        target = fromEnvironment;
        return;
    }
    const auto found = file.find(key);
    // Only a non-empty JSON text is taken, and without trimming. A password written as the number
    // 1234 is passed over, so it has to stand in quotes.
    if (found != file.end() && found->is_string() && !found->get<std::string>().empty())
        target = QString::fromStdString(found->get<std::string>());
}

}   // namespace

LoginSettings LoginSettings::fromEnvironment()
{
    const json file = ApiSettings::settingsFile();
    LoginSettings settings;
    pick(settings.demoUserName, "TABLORIX_DEMO_USER_NAME", file, "demo_user_name");
    pick(settings.demoPassword, "TABLORIX_DEMO_PASSWORD", file, "demo_password");
    pick(settings.defaultAdminPassword, "TABLORIX_DEFAULT_ADMIN_PASSWORD", file, "default_admin_password");
    return settings;
}
