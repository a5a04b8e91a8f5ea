/*
 * Holds the colour and the e-mail choice of the shop's web ordering page, loads them together and
 * saves each with its own request. The colour is kept twice: the one shown, which setPageColor()
 * changes in memory, and the last one loaded or saved, to which a failed save returns. The e-mail
 * choice is shown as wanted at once and put back when the server does not take it. Each operation
 * has its own busy flag, with changed() when it rises and when it falls, and either save turns
 * away a second call while its own is out.
 */
#include "settings/widget_setting/widget_setting_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "settings/widget_setting/widget_setting_data.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The server's reason for a refusal, else the standard text of the failure.
void showFailure(const ApiResult &result)
{
    const OperationTexts texts = OperationTexts::failingWith(l10n::tr("something_went_wrong_please_try_again"));
    // error() is read for failed calls only. An ok result gets here when the reply came but its
    // content did not serve: settings that are not a list, or an e-mail choice not taken.
    if (result.ok()) {
        CustomToast::showFailedCustomToast(texts.failed);
        return;
    }
    const ApiError &error = result.error();
    const QString reason = error.replyMessage();
    if (error.kind == ApiErrorKind::NoConnection)
        CustomToast::showFailedCustomToast(texts.connectionLost);
    else if (error.kind == ApiErrorKind::Timeout)
        CustomToast::showFailedCustomToast(texts.timedOut);
    else if (!reason.isEmpty() && error.kind == ApiErrorKind::Rejected)
        CustomToast::showFailedCustomToast(reason);
    else
        CustomToast::showFailedCustomToast(texts.failed);
}

// The e-mail choice is taken only with "SUCCESS" and a response code of 1.
bool emailChoiceTaken(const ApiResult &result)
{
    if (!result.ok())
        return false;
    const json &body = result.value().body;
    return ApiClient::messageText(body) == QStringLiteral("SUCCESS")
           && textform::textOf(textform::at(body, "response_code")) == QStringLiteral("1");
}

}   // namespace

WidgetSettingProvider::WidgetSettingProvider(ApiClient &client, QObject *parent) : QObject(parent), m_client(client) {}

// Changes the shown colour only; updateWidgetSettings() sends it. An equal colour emits nothing,
// so a listener that sets it back ends there.
void WidgetSettingProvider::setPageColor(const QColor &color)
{
    if (color == m_pageColor)
        return;
    m_pageColor = color;
    emit changed();
}

QCoro::Task<> WidgetSettingProvider::loadWidgetSettingData()
{
    m_isLoading = true;
    emit changed();
    ApiRequest request = ApiRequest::get(ApiEndpoint::Web, QStringLiteral("/api/TablorixWD/GetWidgetSetting"));
    request.query.addQueryItem(QStringLiteral("shpid"), queryLiteral(shopId()));
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.successRule = SuccessRule::AnyJson;
    auto loading = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(loading);
    if (!result.ok()) {
        qDebug().noquote() << "Error loading widget settings:" << result.error().message;
        showFailure(result);
    } else if (const json &data = textform::at(result.value().body, "data");
               data.is_string() && !data.get_ref<const std::string &>().empty()) {
        // The data is JSON text inside the JSON reply, a list whose first object holds the
        // settings, so it is parsed a second time. Text that does not parse is no array either and
        // ends in the failure toast; an empty list keeps the present values without a toast.
        const json settings = jsonutil::parseOrDiscarded(data.get_ref<const std::string &>());
        if (!settings.is_array()) {
            qDebug().noquote() << "Error loading widget settings: the data is not a list";
            showFailure(result);
        } else if (!settings.empty() && settings.front().is_object()) {
            const WidgetSettingData loaded = WidgetSettingData::fromJson(settings.front());
            m_emailRequired = loaded.emailRequired == 1;
            if (const std::optional<QColor> color = WidgetSettingData::colorFromServer(loaded.colorPicker)) {
                // Both colours move together, as the loaded one is also what a failed save goes
                // back to. An unreadable colour leaves both alone, though the e-mail choice above
                // is already taken over.
                m_pageColor = *color;
                m_savedColor = *color;
            } else {
                qDebug().noquote() << "Error loading widget settings: unreadable colour" << loaded.colorPicker;
            }
        }
    }
    m_isLoading = false;
    emit changed();
}

QCoro::Task<bool> WidgetSettingProvider::updateWidgetSettings()
{
    // No request and no toast while a save is out, so false does not always mean that the server
    // declined.
    if (m_isSaving)
        co_return false;
    m_isSaving = true;
    emit changed();
    // The page colour may change during the wait, so the sent one is kept apart. If red is sent
    // over a saved black and fails, the page returns to black unless blue was picked meanwhile; on
    // success red becomes the saved colour even if the page now shows blue.
    const QColor sent = m_pageColor;
    json body;
    body["shop_id"] = shopId().toStdString();
    body["color_picker"] = WidgetSettingData::colorToServer(sent).toStdString();
    qDebug().noquote() << "Request Body:" << QString::fromStdString(body.dump());
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Web, QStringLiteral("/api/TablorixWD/UpdateColorPickerWidgetSetting"), body);
    // The reply's text is only logged; ok() alone decides whether the colour was saved.
    request.successRule = SuccessRule::AnyBody;
    auto saving = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(saving);
    const bool saved = result.ok();
    if (saved) {
        qDebug().noquote() << "Response:" << QString::fromUtf8(result.value().raw);
        m_savedColor = sent;
        CustomToast::showCustomToast(l10n::tr("setting_widget_settings_updated_successfully"));
    } else {
        qDebug().noquote() << "Error updating widget settings:" << result.error().message;
        // The page shows what the ordering page really has; a colour picked
        // while this was out stays for its own submit.
        if (m_pageColor == sent)
            m_pageColor = m_savedColor;
        showFailure(result);
    }
    m_isSaving = false;
    emit changed();
    co_return saved;
}

QCoro::Task<bool> WidgetSettingProvider::updateEmailRequiredFlag(bool wanted)
{
    if (m_isEmailBusy)
        co_return false;
    // Read before the wanted value is written, as the choice returns to it on failure. Without the
    // busy check above, a second call during the wait would take the unconfirmed value for the
    // previous one.
    const bool previous = m_emailRequired;
    m_isEmailBusy = true;
    m_emailRequired = wanted;
    emit changed();
    ApiRequest request = ApiRequest::get(ApiEndpoint::Web, QStringLiteral("/api/TablorixWD/UpdateWidgetSettingsWeb"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId()));
    request.query.addQueryItem(QStringLiteral("status"), wanted ? QStringLiteral("1") : QStringLiteral("0"));
    request.query.addQueryItem(QStringLiteral("flag"), QStringLiteral("1"));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const bool taken = emailChoiceTaken(result);
    if (taken) {
        CustomToast::showCustomToast(l10n::tr("setting_email_setting_updated"));
    } else {
        // A reply that came but did not take the choice has no error to log; the choice is still
        // put back and the failure shown.
        if (!result.ok())
            qDebug().noquote() << "Update flag error:" << result.error().message;
        m_emailRequired = previous;
        showFailure(result);
    }
    m_isEmailBusy = false;
    emit changed();
    co_return taken;
}

}   // namespace settings
