#pragma once

#include <QString>

// The account values the logins use that are not typed by anyone: the shared
// demonstration account and the password every new restaurant's
// administrator starts with. They are settings, not code: a deployment sets
// its own, and the defaults are the back end's documented starting values.
//
// Read, each value from the first place that has it:
//  1. the environment: TABLORIX_DEMO_USER_NAME, TABLORIX_DEMO_PASSWORD,
//     TABLORIX_DEFAULT_ADMIN_PASSWORD;
//  2. the settings file of the endpoints (TABLORIX_SETTINGS_FILE, else
//     "endpoints.json" in the user's app config folder), keys
//     "demo_user_name", "demo_password" and "default_admin_password";
//  3. the defaults below.
struct LoginSettings {
    QString demoUserName = QStringLiteral("demo");
    QString demoPassword = QStringLiteral("1234");             // four digits
    QString defaultAdminPassword = QStringLiteral("123456");   // six digits

    static LoginSettings fromEnvironment();
};
