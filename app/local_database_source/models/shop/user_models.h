#pragma once

// The shop's users and the restaurant logins a terminal remembers.

#include "core/utils/app_clock.h"
#include "core/local_db/local_store.h"
#include "core/prefs/data_protector.h"
#include "core/prefs/password_hash.h"
#include "core/utils/json_utils.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace shop {

inline constexpr char kUserBox[] = "OfflineUserModel";
inline constexpr char kSavedLoginBox[] = "offlineSaveAdminLoginData";

struct OfflineUserModel : localdb::ManagedObject<OfflineUserModel> {
    int id = 0;
    QString userName;
    std::optional<QString> emailId;
    // A salted hash of the password (PasswordHash), never the password; empty
    // when the reply gave none.
    QString password;
    QString firstName;
    QString lastName;
    int userType = 0;
    int shopId = 0;
    int status = 0;
    std::optional<QString> userMobileNo;
    QDateTime createdDate;
    std::optional<QString> updatedDate;

    // One entry of the users reply. The clear password is hashed here and
    // goes no further. Throws textform::MapFormError on a value of the wrong
    // kind; an unreadable "created_date" gives `now`.
    static OfflineUserModel fromJson(const jsonutil::Json &json, const QDateTime &now = appclock::now(),
                                     int hashIterations = PasswordHash::defaultIterations);
    jsonutil::Json toJson() const;

    bool passwordMatches(const QString &password) const;
    bool isCaptain() const { return userType == 2 && status == 1; }

    friend bool operator==(const OfflineUserModel &, const OfflineUserModel &) = default;
};

// Rewrites the users box, each user under its id in reply order.
localdb::Status replaceUsers(localdb::TypedBox<OfflineUserModel> box, const QList<OfflineUserModel> &users);

struct SaveAdminLoginData : localdb::ManagedObject<SaveAdminLoginData> {
    localdb::Value loginId;
    // The sealed form of the password (DataProtector), as bytes.
    localdb::Value loginPassword;
    friend bool operator==(const SaveAdminLoginData &, const SaveAdminLoginData &) = default;
};

// The remembered restaurant logins. Passwords are sealed with the
// DataProtector and unsealed only to fill the login form.
class RememberedLogins {
public:
    struct Entry {
        QString loginId;
        QByteArray sealedPassword;
    };

    RememberedLogins(localdb::TypedBox<SaveAdminLoginData> box, DataProtector &protector);

    // Adds the login, or, when its id is already remembered (compared without
    // regard to case), puts the new password in place of the old one.
    localdb::Status remember(const QString &loginId, const QString &password);
    // Removes every remembered login of this id and its sealed password.
    localdb::Status forget(const QString &loginId);
    // In box order, the passwords still sealed.
    QList<Entry> entries() const;
    std::optional<QString> unsealPassword(const Entry &entry) const;

private:
    localdb::TypedBox<SaveAdminLoginData> m_box;
    DataProtector &m_protector;
};

void registerUserAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
