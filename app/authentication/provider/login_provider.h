#pragma once

#include "authentication/data/login_models.h"
#include "authentication/data/login_settings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class DataProtector;
class LoginRepository;
namespace localdb {
class LocalStore;
}

struct AdminStaffLoginOptions {
    bool isPartner = false;   // the partner variant of the call
    bool isStaff = false;     // a cashier with a PIN, else the administrator
    bool navigateOnSuccess = true;
    std::optional<QString> selectedUser;   // user name; absent: "Admin"
};

// The one state holder of every login: restaurant login and its downloads,
// admin and staff login, the cashier PIN, the staff list, the remembered
// restaurant logins, the device login status, and the demo, onboarding and
// partner auto-logins. Emits changed() whenever a field the screens show
// changes. No operation throws towards a screen.
class LoginProvider : public QObject {
    Q_OBJECT

public:
    LoginProvider(LoginRepository &repository, localdb::LocalStore &store, std::shared_ptr<DataProtector> protector,
                  QObject *parent = nullptr);
    // The process-wide local store and the platform's protector.
    explicit LoginProvider(LoginRepository &repository, QObject *parent = nullptr);
    ~LoginProvider() override;

    // How long a user login waits for its reply (20 s).
    void setUserLoginTimeout(std::chrono::milliseconds timeout);

    // ---- state ----
    bool isLoading() const { return m_isLoading; }
    bool isStaffLoginLoading() const { return m_isStaffLoginLoading; }
    bool isRememberMe() const { return m_isRememberMe; }
    bool isPasswordVisible() const { return m_isPasswordVisible; }
    bool isSavedLoginsLoading() const { return m_isSavedLoginsLoading; }
    bool isPosUserLoading() const { return m_isPosUserLoading; }
    bool isForgotPasswordLoading() const { return m_isForgotPasswordLoading; }
    bool isCheckingLoginStatus() const { return m_isCheckingLoginStatus; }
    // The last device-status check failed (no answer, a reply that does not
    // read): where the user is logged in is not known.
    bool loginStatusCheckFailed() const { return m_loginStatusCheckFailed; }
    bool isAdminDataLoaded() const { return m_isAdminDataLoaded; }
    // One map per remembered login, keys "loginId" and "loginPassword".
    QList<QMap<QString, QString>> adminDataList() const { return m_adminDataList; }
    QStringList pinDigits() const { return m_pinDigits; }
    int currentPinIndex() const { return m_currentPinIndex; }
    std::optional<QString> selectedStaff() const { return m_selectedStaff; }
    std::optional<QString> selectedUserId() const { return m_selectedUserId; }
    LoginMode loginMode() const { return m_loginMode; }
    // The password a new restaurant's administrator starts with (a setting).
    QString defaultAdminPassword() const;

    void setIsRememberMe(bool value);
    void setIsPasswordVisible(bool value);
    void setLoginMode(LoginMode mode);   // notifies only on a change

    // ---- restaurant login ----
    // Signs the terminal in to a restaurant, runs the downloads, remembers
    // the login when asked. False on a refusal, no network or any other
    // failure (each with its toast; unexpected ones are also reported).
    QCoro::Task<bool> restaurantLogin(QString email, QString password, bool navigateOnSuccess = true,
                                      bool showLoadingDialog = true);
    QCoro::Task<> getDeviceIdFromAPI();   // never fails
    // Remembers a restaurant login unless its e-mail (in any case) already
    // is; throws when the store refuses.
    QCoro::Task<> insertIntoOfflineLoginDatabase(QString email, QString password);
    QCoro::Task<> loadSavedAdminLogins();   // never fails

    // ---- admin and staff login ----
    QCoro::Task<bool> adminStaffLogin(QString password, AdminStaffLoginOptions options = {});

    void addPinDigit(const QString &digit);
    void deletePinDigit();
    void clearPin();
    QString getPinValue() const;
    void setSelectedStaff(const QString &userName);
    void setSelectedUserId(const QString &id);
    void resetStaffLoginState();

    // The shop's staff as the users' JSON objects without their "password";
    // an empty array on failure. Rewrites the stored user list when not empty.
    QCoro::Task<nlohmann::ordered_json> getAllPOSUser();
    // Rewrites the "OfflineUserModel" box; false when the store refuses.
    bool saveUserData(const nlohmann::ordered_json &users);
    QCoro::Task<> getAdminUserData();   // never fails

    // Device login status; none of them fails.
    QCoro::Task<> getIsUserLoggedIn(std::optional<QString> userId = std::nullopt);
    QCoro::Task<> addUserLoginStatus();
    QCoro::Task<> updateUserLoginStatus();

    // ---- composite logins ----
    QCoro::Task<> demoLogin();   // never fails
    // Restaurant login, then `onRestaurantLoggedIn`, then the administrator
    // with the same password, which the sign-up set for both; never navigates. `caller`: the screen
    // that started it; gone or hidden stops after the restaurant login.
    QCoro::Task<bool> runOnboardingAutoLogin(QString email, std::function<void()> onRestaurantLoggedIn,
                                             QString password, QPointer<QObject> caller = {});
    // Signs in to one restaurant of a partner and logs in as its administrator.
    QCoro::Task<bool> partnerRestaurantAutoLogin(qint64 shopId, QString adminPassword, QPointer<QObject> caller = {});

    // The user code rule: initials of first and last name, else of the user
    // name, else "U".
    static QString userCodeFor(const QString &firstName, const QString &lastName, const QString &userName);

signals:
    void changed();

private:
    // The restaurant login; with `rethrow` its failure, once shown, reaches
    // the caller.
    QCoro::Task<bool> signInRestaurant(QString email, QString password, bool navigateOnSuccess, bool showLoadingDialog,
                                       bool rethrow);
    QCoro::Task<> saveLoginPreferences(QString shopId, bool isPartner = false);
    QCoro::Task<> initializeAppData();
    QCoro::Task<> setUserLoginStatus(bool isUpdate);
    void notify() { emit changed(); }
    void showLoading();
    void closeLoading();
    static bool callerShown(const QPointer<QObject> &caller, bool hadCaller);

    LoginRepository &m_repository;
    localdb::LocalStore &m_store;
    std::shared_ptr<DataProtector> m_protector;
    std::chrono::milliseconds m_userLoginTimeout{20000};

    bool m_isLoading = false;
    bool m_isStaffLoginLoading = false;
    bool m_isRememberMe = false;
    bool m_isPasswordVisible = false;
    bool m_isSavedLoginsLoading = false;
    bool m_isPosUserLoading = false;
    bool m_isForgotPasswordLoading = false;
    bool m_isCheckingLoginStatus = false;
    bool m_loginStatusCheckFailed = false;
    bool m_isAdminDataLoaded = false;
    QList<QMap<QString, QString>> m_adminDataList;
    QStringList m_pinDigits{QString(), QString(), QString(), QString()};
    int m_currentPinIndex = 0;
    std::optional<QString> m_selectedStaff;
    std::optional<QString> m_selectedUserId;
    LoginMode m_loginMode = LoginMode::restaurant;
};
