/*
 * Holds the courier form's state and moves it between the server and the screen. Choosing a
 * courier empties the form, then a load fills it from the saved record; validateSelected goes the
 * other way, building a body from the fields and sending it through the repository. The setters
 * that emit changed(), and the loads, tell listeners to reread the getters. Loads suspend while
 * waiting for a reply, so their fields may have changed owner meanwhile; the two request sequences
 * and the selected courier's name decide whether a reply may still be stored.
 */
#include "settings/courier/courier_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Read afresh for each request, so a change of shop takes effect on the next one. Without a stored
// shop the id goes out as an empty string.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The saved details of a reply: the first element of the payload's
// "result" ("Result" wraps the payload on some replies), an empty object
// when the list is empty, none when there is no list.
std::optional<json> savedRecord(const json &body)
{
    // The two spellings are different levels: "Result" is the optional wrapper, "result" the list
    // within. {"Result":{"result":[{"api_key":"k"}]}} gives {"api_key":"k"}, as does the same
    // payload without the wrapper.
    const json &payload = body.is_object() && body.contains("Result") ? body.at("Result") : body;
    const json &result = textform::at(payload, "result");
    if (!result.is_array())
        return std::nullopt;
    if (result.empty())
        return json::object();
    // A first element that is no object counts as an empty record, not as a missing list, so the
    // load still goes on to fill the form.
    return result.front().is_object() ? result.front() : json::object();
}

QString dispatchModeOrManual(const QString &mode)
{
    // Applied only when a body is built: the stored mode stays empty, so the form goes on showing
    // neither choice while "0" is sent.
    return mode.isEmpty() ? QStringLiteral("0") : mode;
}

}   // namespace

// The repository keeps a reference to the client, so the client must outlive this object.
CourierProvider::CourierProvider(ApiClient &client, CourierSettings settings, QObject *parent)
    : QObject(parent), m_repository(client), m_settings(std::move(settings))
{
}

void CourierProvider::setDeliveryProcess(const QString &process)
{
    m_deliveryProcess = process;
    emit changed();
}

void CourierProvider::setSelectedCountry(const QString &country)
{
    m_selectedCountry = country;
    emit changed();
}

// Changes the name only; key, secret, mode and country stay as they are. chooseDeliveryMethod
// therefore follows it with clearDeliveryFields.
void CourierProvider::setSelectedDeliveryMethod(const QString &method)
{
    m_selectedDeliveryMethod = method;
    emit changed();
}

void CourierProvider::clearDeliveryFields()
{
    // Loads under way are dropped before the fields are emptied, so a late reply cannot fill them
    // again. The market list and its own load are left alone, as they belong to no saved record.
    m_loads.dropAll();
    m_apiKey.clear();
    m_apiSecret.clear();
    m_hasSavedSecret = false;
    m_deliveryProcess.clear();
    m_selectedCountry.reset();
    emit changed();
}

QCoro::Task<> CourierProvider::openScreen()
{
    // One after the other: the market request starts only when the details have been dealt with,
    // whether they loaded or failed.
    auto loading = loadSelectedDetails();
    co_await std::move(loading);
    auto markets = getCountryList();
    co_await std::move(markets);
}

QCoro::Task<> CourierProvider::chooseDeliveryMethod(QString method)
{
    setSelectedDeliveryMethod(method);
    // The other courier's key must not stay in the form: a failed load
    // would leave it there, to be sent under this courier's name.
    clearDeliveryFields();
    auto loading = loadSelectedDetails();
    co_await std::move(loading);
}

QCoro::Task<> CourierProvider::loadSelectedDetails()
{
    // Another name sends nothing, which leaves the form as clearDeliveryFields made it.
    if (m_selectedDeliveryMethod == QLatin1String(kPorter) || m_selectedDeliveryMethod == QLatin1String(kLalamove)) {
        auto loading = loadDetails(m_selectedDeliveryMethod);
        co_await std::move(loading);
    }
}

// The reply is stored only while Porter is the courier shown; otherwise loadDetails discards it.
QCoro::Task<> CourierProvider::getPorterDetails()
{
    return loadDetails(QString::fromLatin1(kPorter));
}

QCoro::Task<> CourierProvider::getLalamoveDetails()
{
    return loadDetails(QString::fromLatin1(kLalamove));
}

// The name is taken by value because it is compared again after the wait, when a caller's string
// might be gone.
QCoro::Task<> CourierProvider::loadDetails(QString courier)
{
    const bool lalamove = courier == QLatin1String(kLalamove);
    const int number = m_loads.start();
    emit changed();
    auto sending = lalamove ? m_repository.getLalamoveDetails(shopId()) : m_repository.getPorterDetails(shopId());
    const ApiResult result = co_await std::move(sending);
    // A newer load, or another courier, owns the form now.
    if (!m_loads.isCurrent(number) || m_selectedDeliveryMethod != courier)
        co_return;
    const QString prefix = lalamove ? QStringLiteral("Getting Lalamove Details Error: ")
                                    : QStringLiteral("Getting Porter Details Error: ");
    // The fields are untouched on a failure: blank after a change of courier, or the earlier
    // values when the screen was just opened.
    if (!result) {
        if (result.error().kind != ApiErrorKind::ServerError)
            qDebug().noquote() << prefix + result.error().message;
        emit changed();
        co_return;
    }
    const std::optional<json> record = savedRecord(result.value().body);
    if (!record) {
        qDebug().noquote() << prefix + QStringLiteral("the reply holds no result");
        emit changed();
        co_return;
    }
    m_apiKey = textform::text(*record, "api_key");
    m_deliveryProcess = textform::text(*record, "delivery_process");
    if (lalamove) {
        // The secret stays on the server; the form only learns that one is saved.
        m_apiSecret.clear();
        m_hasSavedSecret = !textform::text(*record, "api_secret").isEmpty();
        const QString country = textform::text(*record, "country");
        if (country.isEmpty()) {
            m_selectedCountry.reset();
        } else {
            m_selectedCountry = country;
            // The screen selects the country by looking it up in this list, so a saved one must be
            // in it even before the markets have arrived.
            if (!m_countryList.contains(country))
                m_countryList.append(country);
        }
    }
    emit changed();
}

QCoro::Task<> CourierProvider::getCountryList()
{
    // Counted apart from the detail loads: changing the courier drops those, but must not drop the
    // market list.
    const int number = m_marketLoads.start();
    auto sending = m_repository.getMarkets();
    const ApiResult result = co_await std::move(sending);
    if (!m_marketLoads.isCurrent(number))
        co_return;
    if (!result) {
        if (result.error().kind != ApiErrorKind::ServerError)
            qDebug().noquote() << "Error fetching countries: " + result.error().message;
        co_return;
    }
    const json &body = result.value().body;
    const json &status = textform::at(body, "status");
    const json &markets = textform::at(body, "result");
    // Only a JSON true passes: a status of 1 or "true" leaves the old list in place.
    if (!status.is_boolean() || !status.get<bool>() || !markets.is_array())
        co_return;
    // Collected aside and assigned whole, so listeners see either the old list or the complete new
    // one. Entries with no country name are skipped; an accepted empty array does empty the list.
    QStringList countries;
    for (const json &market : markets) {
        const QString country = textform::text(market, "country");
        if (!country.isEmpty())
            countries.append(country);
    }
    m_countryList = countries;
    emit changed();
}

// The key is trimmed for sending only; the field keeps what was typed. Each inner pair must stay a
// string and one value, as nlohmann makes an object only from a list made up of such pairs, and an
// array otherwise.
json CourierProvider::porterBody() const
{
    return json{{"ApiKey", jsonutil::toStd(m_apiKey.trimmed())},
                {"shopId", jsonutil::toStd(shopId())},
                {"t1", "Porter"},
                {"delivery_process", jsonutil::toStd(dispatchModeOrManual(m_deliveryProcess))},
                {"porterbaseurl", jsonutil::toStd(m_settings.porterApiBaseUrl)}};
}

// Not the Porter body with more fields: the mode goes under "delivery_process_lala" here. With no
// country chosen, "country" is sent as null rather than left out.
json CourierProvider::lalamoveBody() const
{
    return json{{"ApiKey", jsonutil::toStd(m_apiKey.trimmed())},
                {"ApiSecret", jsonutil::toStd(m_apiSecret.trimmed())},
                {"country", m_selectedCountry ? json(jsonutil::toStd(*m_selectedCountry)) : json()},
                {"shopId", jsonutil::toStd(shopId())},
                {"t1", "LalaMove"},
                {"delivery_process_lala", jsonutil::toStd(dispatchModeOrManual(m_deliveryProcess))},
                {"lalamovebaseurl", jsonutil::toStd(m_settings.lalamoveApiBaseUrl)}};
}

QCoro::Task<CourierProvider::Validation> CourierProvider::validateSelected()
{
    // Copied, as the user may pick another courier during the wait; the messages and the clean-up
    // below must concern the one that was sent.
    const QString courier = m_selectedDeliveryMethod;
    const bool lalamove = courier == QLatin1String(kLalamove);
    // An unknown courier ends here without a toast.
    if (!lalamove && courier != QLatin1String(kPorter))
        co_return Validation::MissingFields;
    // The same check at every width: a blank key would be saved over the
    // shop's working one.
    if (m_apiKey.trimmed().isEmpty() || (lalamove && m_apiSecret.trimmed().isEmpty())) {
        CustomToast::showFailedCustomToast(l10n::tr("please_fill_all_required_fields"));
        co_return Validation::MissingFields;
    }
    auto sending = lalamove ? m_repository.saveLalamove(lalamoveBody()) : m_repository.savePorter(porterBody());
    const ApiResult result = co_await std::move(sending);
    if (!lalamove) {
        const int status = result.ok() ? result.value().status : result.error().status;
        if (status != 0)
            qDebug().noquote() << "Porter Integration Status Code: " + QString::number(status);
    }
    if (!result) {
        const ApiError &error = result.error();
        qDebug().noquote() << (lalamove ? "Error validating Lalamove integration: "
                                        : "Error validating Porter integration: ")
                                  + error.message;
        // The server's own explanation is preferred; the general text stands in when the reply
        // carries none.
        const QString reason = error.replyMessage();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("setting_integration_not_validated") : reason);
        co_return Validation::Refused;
    }
    CustomToast::showCustomToast(
        l10n::tr(lalamove ? "setting_lalamove_integration_validated" : "setting_porter_integration_validated"));
    // If Porter is shown by now, the change of courier has already emptied the secret, and the
    // saved mark must not be set on its form.
    if (lalamove && m_selectedDeliveryMethod == courier) {
        m_apiSecret.clear();
        m_hasSavedSecret = true;
        emit changed();
    }
    co_return Validation::Accepted;
}

}   // namespace settings
