/*
 * Holds the state behind the change of a POS user's password: the users, the chosen one, and
 * whether the two typed texts pass. The selected user decides which length rule meetsRule applies,
 * so a change of user can change the verdict on the same text. The typed texts are not kept here;
 * callers pass them in with each check. Most setters end with changed(), which views use to
 * redraw, but resetAllFields stays silent. Loading and updating run as logged operations that are
 * given a busy flag and the same signal.
 */
#include "settings/change_password/change_password_provider.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

namespace settings {

namespace {

using json = nlohmann::ordered_json;

}   // namespace

ChangePasswordProvider::ChangePasswordProvider(ApiClient &client, std::function<bool()> adminSession, QObject *parent)
    : QObject(parent), m_repository(client), m_adminSession(std::move(adminSession))
{
    // The flag is read at each call and not once here, so a login made after construction is taken
    // into account.
    if (!m_adminSession)
        m_adminSession = [] { return AppPref::getIsAdminLogin(); };
}

bool ChangePasswordProvider::isAdminName(const QString &userName)
{
    return userName.toLower() == QLatin1String("admin");
}

// An id that is not in the list counts as no administrator, which puts it under the PIN rule.
bool ChangePasswordProvider::adminFor(const QString &id) const
{
    for (const PosUser &user : m_posUsers)
        if (user.id == id && isAdminName(user.userName))
            return true;
    return false;
}

bool ChangePasswordProvider::meetsRule(const QString &text) const
{
    // With a PIN user "1234" passes while "123" and "12345" fail; with the administrator "12345"
    // fails and "123456" or longer passes. Only the length is judged here, not the characters.
    return m_isAdminUserSelected ? text.size() >= kAdminMinimum : text.size() == kPinLength;
}

bool ChangePasswordProvider::canUpdate() const
{
    return m_isNewPassCorrect && m_isConfirmPassCorrect && m_selectedUserId && !m_isPasswordUpdating;
}

QCoro::Task<> ChangePasswordProvider::getAllPOSUser()
{
    // Emptied before the request, so that an empty list afterwards means either a failure or a
    // shop without users, and both get the same fallback below.
    m_posUsers.clear();
    m_hasServerUsers = false;
    Operation operation = loggedOperation(this, QStringLiteral("ERROR ::: "), std::nullopt);
    operation.busy = &m_isPosUsersLoading;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto sending = m_repository.fetchUsers(AppPref::getShopId().value_or(QString()));
        const ApiResult result = co_await std::move(sending);
        const json &data = textform::at(requireOk(result).body, "data");
        if (!data.is_array())
            throw OperationFailure(QString::fromLatin1("the POS users are not a list"));
        // Collected aside first: if reading an entry throws, m_posUsers is still empty and not
        // half filled.
        QList<PosUser> users;
        for (const json &entry : data)
            users.append(
                {textform::textOr(textform::at(entry, "id")), textform::textOr(textform::at(entry, "user_name"))});
        m_posUsers = users;
        m_hasServerUsers = !users.isEmpty();
        if (!users.isEmpty()) {
            m_selectedUserId = users.first().id;
            m_isAdminUserSelected = isAdminName(users.first().userName);
        }
    });
    co_await std::move(running);
    if (m_posUsers.isEmpty()) {
        // m_hasServerUsers stays false for this entry, which is how resetAllFields knows to leave
        // no user selected.
        m_posUsers.append({QStringLiteral("0"), QStringLiteral("Admin")});
        emit changed();
    }
}

// Emits nothing, so a caller that needs the view redrawn must cause a changed() itself.
void ChangePasswordProvider::resetAllFields()
{
    if (m_hasServerUsers && !m_posUsers.isEmpty()) {
        m_selectedUserId = m_posUsers.first().id;
        m_isAdminUserSelected = isAdminName(m_posUsers.first().userName);
    } else {
        m_selectedUserId.reset();
        m_isAdminUserSelected = false;
    }
    m_isShowNewPassword = false;
    m_isShowConfirmPassword = false;
    m_isNewPassCorrect = false;
    m_isConfirmPassCorrect = false;
}

void ChangePasswordProvider::setSelectedUserId(const QString &id, const QString &newText, const QString &confirmText)
{
    m_selectedUserId = id;
    const bool wasAdmin = m_isAdminUserSelected;
    m_isAdminUserSelected = adminFor(id);
    // The flags depend on the rule, so they are recomputed only when the rule switches; between
    // two PIN users they stand.
    if (wasAdmin != m_isAdminUserSelected)
        setIsNewPassCorrect(newText, confirmText);
    emit changed();
}

void ChangePasswordProvider::setIsNewPassCorrect(const QString &newText, const QString &confirmText)
{
    m_isNewPassCorrect = meetsRule(newText);
    // Two equal texts are not enough: "12" typed twice for a PIN user matches but still fails the
    // length rule.
    m_isConfirmPassCorrect = meetsRule(confirmText) && confirmText == newText;
    emit changed();
}

void ChangePasswordProvider::setIsShowNewPassword(bool shown)
{
    m_isShowNewPassword = shown;
    emit changed();
}

void ChangePasswordProvider::setIsShowConfirmPassword(bool shown)
{
    m_isShowConfirmPassword = shown;
    emit changed();
}

void ChangePasswordProvider::chooseUser(const QString &id, QString &newText, QString &confirmText)
{
    // Cut before selecting, so that the check sees the shortened text: "123456" typed for the
    // administrator becomes "1234" and passes as a PIN.
    if (!adminFor(id)) {
        newText.truncate(kPinLength);
        confirmText.truncate(kPinLength);
    }
    setSelectedUserId(id, newText, confirmText);
}

QCoro::Task<bool> ChangePasswordProvider::updateUserPassword(QString newPassword)
{
    if (m_isPasswordUpdating || !m_selectedUserId)
        co_return false;
    // The back office is an administrator's; a session that is not one
    // never sets anyone's password.
    if (!m_adminSession()) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_only_the_admin_can_change_passwords"));
        co_return false;
    }
    if (!meetsRule(newPassword)) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_try_again_after_some_time"));
        co_return false;
    }
    bool accepted = false;
    // Copied because the selection may change while the request is under way.
    const QString userId = *m_selectedUserId;
    // Its log lines carry the failure's kind and the route, never the query.
    Operation operation =
        loggedOperation(this, QStringLiteral("ERROR ::: "), l10n::tr("setting_try_again_after_some_time"));
    operation.busy = &m_isPasswordUpdating;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, &accepted, userId, newPassword]() -> QCoro::Task<> {
        auto sending = m_repository.updatePassword(userId, newPassword);
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
        // Set as soon as the server has agreed, so a later failure to store the password locally
        // does not turn the answer into false.
        accepted = true;
        // Kept as a salted hash only.
        auto storing = AppPref::setUserPassword(newPassword);
        co_await std::move(storing);
        resetAllFields();
        CustomToast::showCustomToast(l10n::tr("setting_password_changed_successfully"));
    });
    co_await std::move(running);
    co_return accepted;
}

}   // namespace settings
