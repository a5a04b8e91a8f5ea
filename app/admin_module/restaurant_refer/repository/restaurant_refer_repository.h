#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

class ApiClient;
struct ApiRequest;

namespace restaurantrefer {

// The calls of the referral programme: the referral API under the main
// endpoint, and the restaurant search of the place-search service. It keeps
// nothing. A failure throws OperationFailure: the client's error for a lost
// connection or a time-out (told apart by its kind), else the operation's
// failure text or the reading error.
class RestaurantReferRepository {
public:
    // The outside service of the restaurant search in ApiSettings; its key
    // is that service's key setting.
    static constexpr const char *kPlaceSearchService = "place_search";

    explicit RestaurantReferRepository(ApiClient &client);

    QCoro::Task<Json> getReferralProfile();
    QCoro::Task<ReferralOverviewModel> getOverview();
    QCoro::Task<ReferralListDataModel> getReferralListData();
    QCoro::Task<ReferralModel> getReferralDetails(QString id);
    // The whole reply of a status-200 answer.
    QCoro::Task<Json> createReferral(QString countryCode, QString email, QString restaurantName,
                                     QString whatsappNumber);
    QCoro::Task<Json> claimReferral(int planId, int referralProgressId);
    // Nothing is sent for fewer than 3 characters (trimmed); another status
    // than 200 gives no places.
    QCoro::Task<QList<Json>> getGooglePlaceSuggestions(QString query);

    // The request bodies, for the calls above and the tests.
    static Json createBody(const QString &shopId, const QString &countryCode, const QString &email,
                           const QString &restaurantName, const QString &whatsappNumber);
    static Json claimBody(const QString &shopId, int planId, int referralProgressId);
    // "/api/referral/<id>" with the id as one encoded path segment.
    static QString detailsPath(const QString &id);

private:
    // The `data` of a GET whose reply has "success" true and a `data`.
    QCoro::Task<Json> getData(QString path, QString failureText);
    QCoro::Task<Json> post(QString path, Json body, QString failureText);

    ApiClient &m_client;
};

}   // namespace restaurantrefer
