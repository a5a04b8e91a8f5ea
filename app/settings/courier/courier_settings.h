#pragma once

#include <QString>
#include <QUrl>

namespace settings {

// Where the couriers are: their API base addresses, which the back end takes
// as data when it saves a shop's credentials, and the pages where a shop
// opens an account. Nothing is built in; an unset page is not offered.
//
// Read from the environment (TABLORIX_PORTER_API_URL, TABLORIX_LALAMOVE_API_URL,
// TABLORIX_PORTER_ACCOUNT_URL, TABLORIX_LALAMOVE_LOGIN_URL), else from the
// endpoint settings file ("porter_api_url", "lalamove_api_url",
// "porter_account_url", "lalamove_login_url").
struct CourierSettings {
    QString porterApiBaseUrl;
    QString lalamoveApiBaseUrl;
    QUrl porterAccountPage;
    QUrl lalamoveLoginPage;

    static CourierSettings fromEnvironment();
};

}   // namespace settings
