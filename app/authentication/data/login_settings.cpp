#include "authentication/data/login_settings.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name)).trimmed();
}

// The endpoints' settings file (see ApiSettings), read for the login keys only.
json settingsFile()
{
    QString path = environment("TABLORIX_SETTINGS_FILE");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/endpoints.json");
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return json::object();
    const QByteArray bytes = file.readAll();
    json parsed = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

void pick(QString &target, const char *variable, const json &file, const char *key)
{
    const QString fromEnvironment = environment(variable);
    if (!fromEnvironment.isEmpty()) {
        target = fromEnvironment;
        return;
    }
    const auto found = file.find(key);
    if (found != file.end() && found->is_string() && !found->get<std::string>().empty())
        target = QString::fromStdString(found->get<std::string>());
}

} // namespace

LoginSettings LoginSettings::fromEnvironment()
{
    const json file = settingsFile();
    LoginSettings settings;
    pick(settings.demoUserName, "TABLORIX_DEMO_USER_NAME", file, "demo_user_name");
    pick(settings.demoPassword, "TABLORIX_DEMO_PASSWORD", file, "demo_password");
    pick(settings.defaultAdminPassword, "TABLORIX_DEFAULT_ADMIN_PASSWORD", file, "default_admin_password");
    return settings;
}
