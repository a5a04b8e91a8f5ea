#pragma once

#include "admin_module/profile/model/profiel_common_model.h"
#include "admin_module/profile/model/profile_fssai_model.h"
#include "admin_module/profile/model/profile_infomation_model.h"
#include "admin_module/profile/model/profile_store_timing_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class ApiClient;
struct ApiRequest;
struct ApiResponse;

namespace profile {

// The stored cover picture: its record id as the server wrote it and its file name.
struct ProfileCoverImage {
    QString id;
    QString imageName;
};

// Told the bytes sent and the total while an upload goes out.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// The restaurant-profile routes of the main, web and admin endpoints, and the
// image-upload script of the public site ("image_upload" service of the API
// settings; unset, the web endpoint's own).
//
// Apart from the two reads other modules share (Read<>), a call gives its
// failure result (none, an empty list, false or an empty text) when the
// server answers with another status or refuses, and throws
// OperationFailure when it cannot be asked (time-out, no connection) or its
// reply cannot be read, for the state holder's operation to tell.
class ProfileRepository {
public:
    // Why a read gave no record.
    enum class Failure {
        None,           // the server answered, with or without a record
        Timeout,        // the call's own time-out
        NoConnection,   // the server could not be reached
        Other,          // an unreadable reply
    };
    // What a read gives: the record, or none, and why.
    template<typename Record>
    struct Read {
        std::optional<Record> record;
        Failure failure = Failure::None;
    };

    explicit ProfileRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<Read<ProfileInfomationModel>> getRestaurantInformation();
    QCoro::Task<Read<ProfileAddressModel>> getRestaurantAddress();

    QCoro::Task<bool> saveOwnerInformation(ProfileInfomationModel model);
    QCoro::Task<bool> updateShopProfile(ProfileInfomationModel model);
    // The new logo's file name; empty unless the server said success and
    // named the file.
    QCoro::Task<QString> updateShopLogo(QByteArray newLogoBase64, QString oldLogoName);
    QCoro::Task<std::optional<ProfielShopConfigurationModel>> getShopConfiguration();
    QCoro::Task<QList<ProfileCurrencyModel>> getCurrencyList();
    QCoro::Task<QList<ProfileTimezoneModel>> getTimeZones();

    QCoro::Task<bool> updateShopAddress(ProfileAddressModel model);

    QCoro::Task<QList<ProfielCommonModel>> getAllFacilities();
    QCoro::Task<QList<int>> getShopFacilities();
    QCoro::Task<bool> addShopFacility(int facilityId);
    QCoro::Task<bool> deleteShopFacility(int facilityId);
    QCoro::Task<bool> addShopFacilityRequest(QString request);

    QCoro::Task<QList<ProfileStoreTimingModel>> getShopTimings();
    QCoro::Task<bool> updateShopTimings(QList<ProfileStoreTimingModel> days);

    QCoro::Task<std::optional<ProfileCoverImage>> getShopCoverImage();
    // Adds a cover without an id, else updates that one. Catches every
    // failure itself: false.
    QCoro::Task<bool> updateShopCoverImage(std::optional<int> id, QByteArray bytes, UploadProgress progress = {});
    QCoro::Task<bool> deleteShopCoverImage();

    // imageFlag 2: gallery, 4: ambience.
    QCoro::Task<QList<ProfielCommonModel>> getStoreImages(int imageFlag);
    // The stored file name, or an empty text.
    QCoro::Task<QString> uploadStoreImage(int imageFlag, QString path, UploadProgress progress = {});
    QCoro::Task<bool> deleteStoreImage(int galleryId);

    QCoro::Task<std::optional<QString>> getShopStoryVideo();
    QCoro::Task<bool> addShopStoryVideo(QString path, UploadProgress progress = {});
    QCoro::Task<bool> deleteShopStoryVideo();

    // The licence records that read; one that does not is left out.
    QCoro::Task<QList<ProfileFssaiModel>> getShopFssaiDetails();
    QCoro::Task<bool> addShopFssaiDetails(QString path, QString number, UploadProgress progress = {});

    // A file of the public site (`folder` "Testimonials_Images/"): its bytes.
    QCoro::Task<QByteArray> downloadProfileFile(QString folder, QString name);

    // In place of every call's own time-out (tests).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    std::chrono::milliseconds timeout(std::chrono::milliseconds standard) const { return m_timeout.value_or(standard); }
    // The response of status 200, none for another status; throws on the rest.
    QCoro::Task<std::optional<ApiResponse>> call(ApiRequest request);
    QCoro::Task<bool> confirmed(ApiRequest request);
    // The body of a reply whose "success" is true, none for any other.
    QCoro::Task<std::optional<nlohmann::ordered_json>> confirmedBody(ApiRequest request);
    // The body of a reply whose message is `message`, none for any other.
    QCoro::Task<std::optional<nlohmann::ordered_json>> bodyWithMessage(ApiRequest request, QString message);
    // A record other modules share: `readData` turns the reply's "data" into
    // the record (throwing MapFormError on a wrong shape, told as `what`).
    template<typename Record, typename ReadData>
    QCoro::Task<Read<Record>> readRecord(const char *path, const char *what, ReadData readData);

    ApiClient &m_client;
    std::optional<std::chrono::milliseconds> m_timeout;
};

}   // namespace profile
