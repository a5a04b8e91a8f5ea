/*
 * Checks what is typed into the staff form and turns role and status numbers into what the views
 * need. The field checks ignore surrounding spaces and return the translation key of the first
 * rule that fails, or nullopt when the text passes. They don't hand back the trimmed text.
 */
#include "admin_module/manage_staff/view/staff_rules.h"

#include "localization/app_localizations.h"

#include <QRegularExpression>

namespace managestaff::rules {

// The comparison is case-sensitive: "Admin" is an ordinary account here.
bool isAdminAccount(const StaffUserModel &account)
{
    return account.userName == QLatin1String("admin");
}

std::optional<QString> userNameError(const QString &typed)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9]+$"));
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("manage_staff_please_enter_username");
    if (!allowed.match(trimmed).hasMatch())
        return QStringLiteral("manage_staff_username_invalid");
    return std::nullopt;
}

std::optional<QString> requiredError(const QString &typed, const char *key)
{
    if (typed.trimmed().isEmpty())
        return QString::fromLatin1(key);
    return std::nullopt;
}

std::optional<QString> emailError(const QString &typed)
{
    static const QRegularExpression shape(QStringLiteral("^[a-zA-Z0-9._%+-]+@(?:[a-zA-Z0-9-]+\\.)+[a-zA-Z]{2,}$"));
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("manage_staff_please_enter_email");
    if (!shape.match(trimmed).hasMatch())
        return QStringLiteral("manage_staff_invalid_email");
    return std::nullopt;
}

std::optional<QString> pinError(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("manage_staff_please_enter_pin");
    if (trimmed.size() != 4)
        return QStringLiteral("manage_staff_pin_must_be_4_digits");
    return std::nullopt;
}

bool isUserNameTaken(const QList<StaffUserModel> &staff, const QString &typed, std::optional<int> ownId)
{
    // Case and outer spaces don't make a name different: " Anna " clashes with "anna".
    const QString wanted = typed.trimmed().toLower();
    for (const StaffUserModel &account : staff) {
        // Skips the account being edited, so keeping its own name is no clash. Without the test on
        // ownId, two empty ids would compare equal and accounts without an id would be skipped
        // when adding.
        if (ownId && account.id == ownId)
            continue;
        if (account.userName.toLower() == wanted)
            return true;
    }
    return false;
}

QString listRoleName(const StaffUserModel &account)
{
    // The user name decides before the type, so "admin" reads as administrator whatever its
    // userType.
    if (isAdminAccount(account))
        return l10n::tr("manage_staff_admin");
    switch (account.userType) {
    case 1:
        return l10n::tr("manage_staff_cashier");
    case 2:
        return l10n::tr("manage_staff_waiter");
    case 4:
        return l10n::tr("manage_staff_driver");
    default:
        return l10n::tr("manage_staff_unknown_role");
    }
}

// Returns a key still to be translated, unlike listRoleName, which returns the finished text.
const char *detailRoleKey(int userType)
{
    switch (userType) {
    case 1:
        return "manage_staff_cashier";
    case 2:
        return "manage_staff_waiter";
    case 3:
        return "admin";
    case 4:
        return "manage_staff_driver";
    default:
        return "unknown";
    }
}

// Only 1 turns into 0; any other value becomes 1.
int switchedStatus(int status)
{
    return status == 1 ? 0 : 1;
}

}   // namespace managestaff::rules
