#pragma once

#include "admin_module/manage_staff/model/staff_user_model.h"

#include <QList>
#include <QString>

#include <optional>

// What the staff screens decide without a widget: the form's field rules,
// the duplicate check, the role names and the status a switch asks for.
namespace managestaff::rules {

// The shop's administrator account, whose names and role stay as they are
// and which cannot be disabled.
bool isAdminAccount(const StaffUserModel &account);

// Each gives the message key of a field that fails, none when it passes.
std::optional<QString> userNameError(const QString &typed);
std::optional<QString> requiredError(const QString &typed, const char *key);
std::optional<QString> emailError(const QString &typed);
std::optional<QString> pinError(const QString &typed);

// Another account of the list already has this user name, in any letter
// case; `ownId` (the edited account) does not count.
bool isUserNameTaken(const QList<StaffUserModel> &staff, const QString &typed, std::optional<int> ownId);

// The role as the list shows it, untranslated: "Admin" for the
// administrator account, else by user type.
QString listRoleName(const StaffUserModel &account);
// The translation key of the role that titles the detail dialog, by user
// type alone.
const char *detailRoleKey(int userType);
// The status the form's switch sends: an active account is disabled, any
// other enabled.
int switchedStatus(int status);

}   // namespace managestaff::rules
