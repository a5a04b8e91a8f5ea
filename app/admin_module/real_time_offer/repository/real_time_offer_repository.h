#pragma once

#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "core/network/api_settings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <utility>
#include <optional>

class ApiClient;
class ApiResult;
struct ApiRequest;
class QNetworkAccessManager;

namespace realtimeoffer {

// The answer of one messaging trigger: accepted, or why not.
struct SendOutcome {
    bool accepted = false;
    QString reason;   // the service's words (or the status) when it refused
};

// Every server call of the offers: the main endpoint's offer, dashboard,
// banner, report and customer routes, the admin endpoint's bookings and the
// messaging-campaign service's trigger (its address and bearer token are the
// settings of the service "messaging"). Calls fail by throwing
// OperationFailure: the server client's error (no connection, time-out) or
// the route's own words with the status ("Failed to fetch offers: 500"), or a
// reply that cannot be read. Nothing is stored; every call is limited to 15
// seconds, the download of a banner link too.
class RealTimeOfferRepository {
public:
    static constexpr char kMessagingService[] = "messaging";

    explicit RealTimeOfferRepository(ApiClient &client);
    ~RealTimeOfferRepository();

    QCoro::Task<QList<RealTimeOfferModel>> getAllOffers();
    QCoro::Task<QList<RealTimeOfferModel>> getActiveOffers();
    QCoro::Task<QList<RealTimeOfferModel>> getInactiveOffers();
    QCoro::Task<std::optional<HappyHourDashboardModel>> getHappyHourDashboard();
    // `imagePath` is the banner the user picked (a local file) or a web
    // address; its bytes go into the body. The server's reply "message".
    QCoro::Task<QString> saveOffer(QString imagePath, RealTimeOfferModel offer);
    // The same, for an offer with an id; an empty path sends no banner.
    QCoro::Task<QString> updateOffer(QString imagePath, RealTimeOfferModel offer);
    // A web address comes back as it is, nothing sent; a local file's bytes
    // are posted and the server's "message" comes back.
    QCoro::Task<QString> uploadOfferImage(QString imagePath);
    QCoro::Task<std::optional<QString>> getLastOfferImage();
    QCoro::Task<QString> changeOfferStatus(qint64 id, int status);
    // flag 1: the claims not redeemed yet; 2: the redeemed ones.
    QCoro::Task<QList<OfferBookingModel>> getOfferBookings(QString filterDate, int flag);
    QCoro::Task<QList<CustomerDetailsModel>> getCustomerList();
    QCoro::Task<std::optional<HappyHourDetailsReportModel>> getHappyHourDetailsReport(qint64 offerId);
    // A refused or unsuccessful trigger is an outcome; the time-out, a lost
    // connection and a reply that is not JSON throw. Without a bearer token
    // set nothing is sent and the outcome says so.
    QCoro::Task<SendOutcome> sendOfferToCustomer(QString campaignName, QString countryCode, QString destination,
                                                 QString mediaLink, QString templateName, QStringList templateParams,
                                                 QString userName);

    // The banner as base64: the bytes of a local file, or of an http(s)
    // address downloaded; "" when it cannot be had (logged).
    QCoro::Task<QString> base64Image(QString path);

    // The public web endpoint's address, without a closing slash.
    QString webBase() const;

    // The limits of the calls and of the banner download (15 seconds each).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setImageDownloadTimeout(std::chrono::milliseconds timeout) { m_downloadTimeout = timeout; }

    // The bodies' readers, for the replies as the routes send them.
    static QList<RealTimeOfferModel> offersOf(const Json &reply);
    static QList<OfferBookingModel> bookingsOf(const Json &reply);
    static SendOutcome triggerOutcome(int status, const QByteArray &body);

private:
    QCoro::Task<QList<RealTimeOfferModel>> fetchOffers(int status);
    QCoro::Task<ApiResult> send(ApiRequest request);
    // A GET whose reply (accepting or refusing) is read as JSON; another
    // status fails with `failWords` and the code.
    QCoro::Task<Json> getAnswer(ApiEndpoint endpoint, QString path, QList<std::pair<QString, QString>> query,
                                QString failWords);

    ApiClient &m_client;
    std::unique_ptr<QNetworkAccessManager> m_downloads;
    std::chrono::milliseconds m_timeout{15000};
    std::chrono::milliseconds m_downloadTimeout{15000};
};

}   // namespace realtimeoffer
