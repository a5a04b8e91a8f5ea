/*
 * Keeps one shop's WhatsApp message state in memory and moves it to and from the back end through
 * the repository. The request coroutines check a QPointer to this object after waiting and before
 * touching a member, since the object may have gone meanwhile. Switches are flipped in memory
 * only; saveSettings() compares them with the statuses of the last load, sends the differences and
 * loads again. The single reads emit no changed() themselves: getAllData(), addApiKey() and
 * saveSettings() emit it around their busy flag, and listeners redraw from that.
 */
#include "settings/whatsapp/whatsapp_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPointer>

#include <vector>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Empty when no shop id is stored; the requests are still sent then.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

QByteArray digestOf(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

}   // namespace

WhatsappProvider::WhatsappProvider(ApiClient &client, QObject *parent) : QObject(parent), m_repository(client) {}

// Compares digests, since the token's text is not kept. Without a stored token, or for blanks
// alone, the answer is false.
bool WhatsappProvider::isStoredApiKey(const QString &token) const
{
    const QString trimmed = token.trimmed();
    return hasApiKey() && !trimmed.isEmpty() && digestOf(trimmed) == m_apiKeyDigest;
}

// An empty token clears the digest instead of being hashed: a SHA-256 digest has 32 bytes whatever
// its input, so hasApiKey() would report a stored token. The tail of "abcd1234" is "1234"; a token
// shorter than four characters is its own tail.
void WhatsappProvider::setApiKey(const QString &token)
{
    m_apiKeyDigest = token.isEmpty() ? QByteArray() : digestOf(token);
    m_apiKeyTail = token.right(4);
}

void WhatsappProvider::toastFailure(const ApiResult &result, const char *operation)
{
    switch (result.error().kind) {
    case ApiErrorKind::Timeout:
        CustomToast::showFailedCustomToast(l10n::tr("whatsapp_marketing_request_timed_out_please_try_again"));
        return;
    case ApiErrorKind::NoConnection:
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        return;
    default:
        // The client's message names the route only, never its query.
        qDebug().noquote() << "error :: " + result.error().message + QStringLiteral(" ") + QLatin1String(operation);
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    }
}

QCoro::Task<> WhatsappProvider::getAllData()
{
    m_isLoading = true;
    emit changed();
    const QPointer<WhatsappProvider> self(this);
    // Started together; each part toasts its own failure.
    std::vector<QCoro::Task<>> parts;
    // A QCoro task runs from its creation, so all three requests are out before the first wait,
    // and the loading flag falls only when the slowest has ended.
    parts.push_back(getNotificationCount());
    parts.push_back(getApiKey());
    parts.push_back(getNotificationSettings());
    for (QCoro::Task<> &part : parts)
        co_await std::move(part);
    if (!self)
        co_return;
    m_isLoading = false;
    emit changed();
}

QCoro::Task<> WhatsappProvider::getNotificationCount()
{
    const QPointer<WhatsappProvider> self(this);
    // The repository builds the whole request before it returns, so the temporary shop id need not
    // outlive this statement.
    auto sending = m_repository.getNotificationCount(shopId());
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    // A refusal, or a total that is not a whole number, sets the count to 0; a call without a
    // reply keeps the old count and toasts.
    if (result.ok() || result.refusal()) {
        int count = 0;
        if (WhatsappRepository::succeeded(result)) {
            const json &data = textform::at(result.answerBody(), "data");
            if (data.is_object()) {
                bool number = false;
                const int read =
                    textform::textOf(textform::at(data, "total_message")).value_or(QString()).toInt(&number);
                count = number ? read : 0;
            }
        }
        m_totalMessages = count;
    } else {
        toastFailure(result, "getNotificationCount");
    }
}

QCoro::Task<> WhatsappProvider::getApiKey()
{
    const QPointer<WhatsappProvider> self(this);
    auto sending = m_repository.getApiKey(shopId());
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    if (!result.answered()) {
        toastFailure(result, "getApiKey");
        co_return;
    }
    // A reply without success or with an empty list leaves this empty and so clears the stored
    // state, while a call that got no reply has returned above and keeps it.
    QString token;
    if (WhatsappRepository::succeeded(result)) {
        const json &data = textform::at(result.answerBody(), "data");
        if (data.is_array() && !data.empty() && data.front().is_object())
            token = textform::text(data.front(), "api_key");
    }
    setApiKey(token);
}

QCoro::Task<> WhatsappProvider::getNotificationSettings()
{
    const QPointer<WhatsappProvider> self(this);
    auto sending = m_repository.getAllNotificationSetting(shopId());
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    if (!result.answered()) {
        toastFailure(result, "getNotificationSettings");
        co_return;
    }
    QHash<QString, NotificationItem> records;
    if (WhatsappRepository::succeeded(result)) {
        const json &data = textform::at(result.answerBody(), "data");
        try {
            if (data.is_array())
                for (const json &record : data) {
                    // The later record of one kind counts.
                    const NotificationItem item = NotificationItem::fromJson(record);
                    records.insert(item.notificationType, item);
                }
        } catch (const std::exception &error) {
            // One unreadable record drops the whole load: the former rows and saved statuses stay,
            // as both are replaced only at the end.
            qDebug().noquote() << "eerrror " + QString::fromUtf8(error.what());
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
            co_return;
        }
    }
    // The base list decides which kinds are shown. A record fills in the id and switch of its
    // kind, a kind without a record keeps its base values, and a record of an unlisted kind is
    // left out.
    QList<NotificationCategory> categories = WhatsappMarketingConstants::getBaseCategories();
    QHash<QString, bool> saved;
    for (NotificationCategory &category : categories)
        for (NotificationItem &item : category.items) {
            const auto found = records.constFind(item.notificationType);
            if (found != records.cend()) {
                item.id = found->id;
                item.isEnabled = found->isEnabled;
            }
            saved.insert(item.notificationType, item.isEnabled);
        }
    m_categories = categories;
    m_savedStatuses = saved;
}

QCoro::Task<> WhatsappProvider::addApiKey(QString token)
{
    m_isSaving = true;
    emit changed();
    const QPointer<WhatsappProvider> self(this);
    auto sending = m_repository.addApiKey(shopId(), token);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    if (!result.answered()) {
        toastFailure(result, "addApiKey");
    } else if (WhatsappRepository::succeeded(result)) {
        // Reads the token back so that digest and tail come from what the back end holds, not from
        // what was typed.
        auto reading = getApiKey();
        co_await std::move(reading);
        if (!self)
            co_return;
        CustomToast::showCustomToast(l10n::tr("whatsapp_marketing_api_key_added_successfully"));
    }
    m_isSaving = false;
    emit changed();
}

// The saved statuses stay as they were; that difference is what saveSettings() looks for. An
// unknown kind changes nothing and emits nothing.
void WhatsappProvider::toggleNotificationStatus(const QString &notificationType)
{
    for (NotificationCategory &category : m_categories)
        for (NotificationItem &item : category.items)
            if (item.notificationType == notificationType) {
                item.isEnabled = !item.isEnabled;
                emit changed();
                return;
            }
}

QCoro::Task<> WhatsappProvider::saveSettings()
{
    m_isLoading = true;
    emit changed();
    const QPointer<WhatsappProvider> self(this);
    const QString shop = shopId();
    std::vector<QCoro::Task<ApiResult>> sending;
    for (const NotificationCategory &category : std::as_const(m_categories))
        for (const NotificationItem &item : category.items) {
            // With a saved status of on and id 7, a switch now off sends an update for 7; flipped
            // twice, it equals the saved one and is skipped. A kind without an id has no record to
            // update, so switching it on adds one.
            if (item.isEnabled == m_savedStatuses.value(item.notificationType, false))
                continue;
            if (item.id)
                sending.push_back(m_repository.updateWhatsappNotificationStatus(shop, item));
            else if (item.isEnabled)
                sending.push_back(m_repository.addWhatsappNotificationSetting(item));
        }
    // Every change goes out; one refused or failed does not hold back the others.
    std::optional<ApiResult> failure;
    // The requests are already running; the loop collects the replies in order and keeps the first
    // failure for the toast. It uses locals alone, so the object is checked only after it.
    for (QCoro::Task<ApiResult> &request : sending) {
        const ApiResult result = co_await std::move(request);
        if (!WhatsappRepository::succeeded(result) && !failure)
            failure = result;
    }
    if (!self)
        co_return;
    if (!failure)
        CustomToast::showCustomToast(l10n::tr("whatsapp_marketing_settings_updated_successfully"));
    else if (failure->answered())
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    else
        toastFailure(*failure, "saveSettings");
    // What the back end now holds, whichever replies went through.
    auto reloading = getNotificationSettings();
    co_await std::move(reloading);
    if (!self)
        co_return;
    m_isLoading = false;
    emit changed();
}

}   // namespace settings
