#pragma once

#include "settings/change_password/change_password_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ApiClient;

namespace settings {

// A new password for one POS user of the shop, set from the back office: the
// administrator's of at least six digits, everyone else's PIN of exactly
// four. Only an administrator's session may change one. One instance for the
// process; the password screen starts every visit from resetAllFields().
class ChangePasswordProvider : public QObject {
    Q_OBJECT

public:
    struct PosUser {
        QString id;         // the text form of the server's id
        QString userName;   // empty when the server gave none
    };
    static constexpr int kPinLength = 4;
    static constexpr int kAdminMinimum = 6;

    // `adminSession` tells whether the signed-in session is the
    // administrator's (the stored admin-login flag by default).
    explicit ChangePasswordProvider(ApiClient &client, std::function<bool()> adminSession = {},
                                    QObject *parent = nullptr);

    const QList<PosUser> &posUsers() const { return m_posUsers; }
    const std::optional<QString> &selectedUserId() const { return m_selectedUserId; }
    bool isAdminUserSelected() const { return m_isAdminUserSelected; }
    bool isShowNewPassword() const { return m_isShowNewPassword; }
    bool isShowConfirmPassword() const { return m_isShowConfirmPassword; }
    bool isNewPassCorrect() const { return m_isNewPassCorrect; }
    bool isConfirmPassCorrect() const { return m_isConfirmPassCorrect; }
    bool isPosUsersLoading() const { return m_isPosUsersLoading; }
    bool isPasswordUpdating() const { return m_isPasswordUpdating; }
    // The update button's rule.
    bool canUpdate() const;

    // Whether `userName` is the administrator's ("admin" in any case).
    static bool isAdminName(const QString &userName);

    // The shop's users; the first one is chosen. An empty or failed list
    // leaves the one entry "Admin" of id 0, which cannot be chosen.
    QCoro::Task<> getAllPOSUser();
    // The first user chosen, both fields hidden and unchecked; no notice.
    void resetAllFields();
    void setSelectedUserId(const QString &id, const QString &newText, const QString &confirmText);
    void setIsNewPassCorrect(const QString &newText, const QString &confirmText);
    void setIsShowNewPassword(bool shown);
    void setIsShowConfirmPassword(bool shown);
    // The dropdown's choice: a PIN user's fields are cut to four digits in
    // place, then the user is selected with what remains.
    void chooseUser(const QString &id, QString &newText, QString &confirmText);

    // Sends the new password of the chosen user. True when the server took
    // it; a refusal or a failure shows its toast and changes nothing here,
    // so the screen keeps what was typed.
    QCoro::Task<bool> updateUserPassword(QString newPassword);

signals:
    void changed();

private:
    bool adminFor(const QString &id) const;
    bool meetsRule(const QString &text) const;

    ChangePasswordRepository m_repository;
    std::function<bool()> m_adminSession;
    QList<PosUser> m_posUsers;
    std::optional<QString> m_selectedUserId;
    bool m_isAdminUserSelected = false;
    bool m_isShowNewPassword = false;
    bool m_isShowConfirmPassword = false;
    bool m_isNewPassCorrect = false;
    bool m_isConfirmPassCorrect = false;
    bool m_isPosUsersLoading = false;
    bool m_isPasswordUpdating = false;
    // The list is the server's, not the stand-in entry of a failed load.
    bool m_hasServerUsers = false;
};

}   // namespace settings
