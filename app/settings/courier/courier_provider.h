#pragma once

#include "core/operation/request_sequence.h"
#include "settings/courier/courier_repository.h"
#include "settings/courier/courier_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class ApiClient;

namespace settings {

// The shop's link to a courier service (Porter or Lalamove): its API key,
// for Lalamove also its secret and market country, and the dispatch mode.
// The device keeps none of it: the courier shown is loaded from the server
// each time the screen opens, and Validate sends what the form holds. One
// instance for the process.
//
// Only the courier shown is ever loaded into the form, and a load that a
// newer one or a change of courier overtook is dropped, so the form never
// holds one courier's key under the other's name. A saved secret is never
// held: the form says that one is saved, and Validate sends a secret only
// when it has been typed again.
class CourierProvider : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kLalamove = "Lalamove";
    static constexpr const char *kPorter = "Porter";

    enum class Validation {
        MissingFields,   // a required field is blank; nothing was sent
        Accepted,
        Refused,   // the server refused or could not be reached
    };

    CourierProvider(ApiClient &client, CourierSettings settings = {}, QObject *parent = nullptr);

    const CourierSettings &courierSettings() const { return m_settings; }
    const QStringList &deliveryMethods() const { return m_deliveryMethods; }
    const QString &selectedDeliveryMethod() const { return m_selectedDeliveryMethod; }
    bool showsLalamove() const { return m_selectedDeliveryMethod == QLatin1String(kLalamove); }

    const QString &apiKey() const { return m_apiKey; }
    // What was typed into the secret field; never the saved secret.
    const QString &apiSecret() const { return m_apiSecret; }
    // The server holds a Lalamove secret for the shop.
    bool hasSavedSecret() const { return m_hasSavedSecret; }
    // "1" automatic, "0" manual, empty: none chosen.
    const QString &deliveryProcess() const { return m_deliveryProcess; }
    const std::optional<QString> &selectedCountry() const { return m_selectedCountry; }
    const QStringList &countryList() const { return m_countryList; }

    // Typing: stored without a notice, the field already shows it.
    void setApiKey(const QString &key) { m_apiKey = key; }
    void setApiSecret(const QString &secret) { m_apiSecret = secret; }
    void setDeliveryProcess(const QString &process);
    void setSelectedCountry(const QString &country);
    void setSelectedDeliveryMethod(const QString &method);
    // Empties key and secret, clears the dispatch mode and the country, and
    // drops every load under way.
    void clearDeliveryFields();

    // The screen's start: the saved details of the courier shown, then the
    // market list.
    QCoro::Task<> openScreen();
    // Shows another courier: the form is emptied, then that courier's saved
    // details are loaded (an unknown name only empties it).
    QCoro::Task<> chooseDeliveryMethod(QString method);
    QCoro::Task<> loadSelectedDetails();
    QCoro::Task<> getPorterDetails();
    QCoro::Task<> getLalamoveDetails();
    // A failed load keeps the list it had.
    QCoro::Task<> getCountryList();

    // Sends the courier shown after the blank check of its key (and for
    // Lalamove its secret), with the success or failure toast. An accepted
    // secret leaves the form: the server holds it now.
    QCoro::Task<Validation> validateSelected();

signals:
    void changed();

private:
    QCoro::Task<> loadDetails(QString courier);
    nlohmann::ordered_json porterBody() const;
    nlohmann::ordered_json lalamoveBody() const;

    CourierRepository m_repository;
    CourierSettings m_settings;
    QStringList m_deliveryMethods{QString::fromLatin1(kLalamove), QString::fromLatin1(kPorter)};
    QString m_selectedDeliveryMethod = QString::fromLatin1(kLalamove);
    QString m_apiKey;
    QString m_apiSecret;
    bool m_hasSavedSecret = false;
    QString m_deliveryProcess;
    std::optional<QString> m_selectedCountry;
    QStringList m_countryList;
    RequestSequence m_loads;
    RequestSequence m_marketLoads;
};

}   // namespace settings
