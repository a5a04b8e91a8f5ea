/*
 * Supplies the garbled-replies test with calls that reach the store-profile routes and the address
 * lookup. addProfileDrivers hands `add` a path, an owner and a closure; running the closure starts
 * drive with a number, and that number picks the case that makes the request. A route's position
 * in the table and its case number are one shared numbering, so the table and the switch have to
 * change together. drive builds its own repository, geocoder and provider, does the picks or reads
 * that come before the request, and answers with an optional bool that is empty when the call
 * gives no verdict.
 */
#include "profile_drivers.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "core/geocoding/geocoding_service.h"
#include "core/network/api_client.h"

#include <QFile>
#include <QTemporaryDir>

namespace garbledbackoffice {

namespace {

using Result = std::optional<bool>;
using profile::ProfileProvider;

// Files the uploads send, in the test's own sandbox.
QString sandboxFile(const char *name, const QByteArray &bytes)
{
    // Static, so the folder outlives this call and the returned path still names a file when the
    // upload reads it. The folder is removed at program exit.
    static QTemporaryDir sandbox;
    const QString path = sandbox.filePath(QString::fromLatin1(name));
    QFile file(path);
    // WriteOnly truncates, so a second call with the same name, as the two gallery.png uploads
    // make, replaces the bytes rather than adding to them. The path is returned even if the file
    // could not be opened.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The image is carried in the source as Base64, so the uploads depend on no picture on disk.
QByteArray tinyPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
}

// Each call runs on a holder of its own; a read's result tells nothing of
// the reply, a save says whether the server was taken to agree.
QCoro::Task<Result> drive(ApiClient &client, int which)
{
    // These objects live in the coroutine's frame and so stay alive across the awaits below. The
    // provider is declared after the repository and geocoder it is given, and is therefore
    // destroyed before them.
    profile::ProfileRepository repository(client);
    GeocodingService geocoding(&client);
    ProfileProvider provider(repository, &geocoding);
    // Removed with its contents when the coroutine ends, so one call's downloads are not there for
    // the next.
    QTemporaryDir downloads;
    provider.setTemporaryFolder(downloads.path());
    switch (which) {
    case 0: {
        profile::ProfileInfomationModel owner;
        owner.shopId = QStringLiteral("1001");
        owner.firstName = owner.lastName = QStringLiteral("Garbled");
        owner.ownerEamil = QStringLiteral("garbled@check.test");
        owner.ownerPhoneno = QStringLiteral("9876543210");
        auto saving = provider.saveOwnerInformation(owner);
        co_return Result(co_await std::move(saving));
    }
    case 1: {
        auto configuring = provider.fetchConfigurationData();
        co_await std::move(configuring);
        // An empty optional, which differs from Result(false): the call ended, but it offers no
        // opinion on the reply.
        co_return Result();
    }
    case 2: {
        // All three steps run on one provider: the configuration read has finished before currency
        // 1 is picked, and the save comes last.
        auto reading = provider.fetchConfigurationData();
        co_await std::move(reading);
        provider.updateCurrency(1);
        profile::ProfileInfomationModel store;
        store.shopId = QStringLiteral("1001");
        store.shopName = QStringLiteral("Garbled");
        store.emailId = QStringLiteral("garbled@check.test");
        store.mobileno = QStringLiteral("9876543210");
        store.timezone = QStringLiteral("India Standard Time");
        store.cuisineType = QStringLiteral("1");
        store.shoplogo = QStringLiteral("logo.png");
        auto saving = provider.updateShopProfile(store);
        co_return Result(co_await std::move(saving));
    }
    case 3: {
        provider.setPickedLogoFile(sandboxFile("logo.png", tinyPng()));
        auto uploading = provider.updateShopLogo();
        // The upload answers with something that can be empty rather than a bool; a non-empty
        // answer is counted as success.
        co_return Result(!(co_await std::move(uploading)).isEmpty());
    }
    case 4: {
        profile::ProfileAddressModel address;
        address.houseno = address.address = address.city = address.state = address.country = address.pincode =
            QStringLiteral("Garbled");
        auto saving = provider.updateRestaurantAddress(address);
        co_return Result(co_await std::move(saving));
    }
    case 5: {
        auto reading = provider.fetchFacilities();
        co_await std::move(reading);
        co_return Result();
    }
    case 6: {
        auto adding = provider.toggleFacility(3, true);
        co_await std::move(adding);
        // The verdict is taken from the provider's selection after the toggle: facility 3 counts
        // as added if its id is among the selected ones.
        co_return Result(provider.selectedFacilityIds().contains(3));
    }
    case 7: {
        auto removing = provider.toggleFacility(1, false);
        co_await std::move(removing);
        co_return Result();
    }
    case 8: {
        auto asking = provider.addFacilityRequest(QStringLiteral("Garbled terrace"));
        co_return Result(co_await std::move(asking));
    }
    case 9: {
        auto reading = provider.fetchShopTimings();
        co_await std::move(reading);
        co_return Result();
    }
    case 10: {
        // saveTimings is given no hours as an argument, so the timings are read first on the same
        // provider.
        auto reading = provider.fetchShopTimings();
        co_await std::move(reading);
        auto saving = provider.saveTimings();
        co_return Result(co_await std::move(saving));
    }
    case 11: {
        auto reading = provider.fetchShopCoverImage();
        co_await std::move(reading);
        co_return Result();
    }
    case 12: {
        provider.setCroppedCoverImageBytes(tinyPng());
        auto saving = provider.saveShopCoverImage();
        co_return Result(co_await std::move(saving));
    }
    case 13: {
        // The cover of a known id updated in place.
        auto saving = repository.updateShopCoverImage(1, tinyPng());
        co_return Result(co_await std::move(saving));
    }
    case 14: {
        // A deletion is read by its status: the harness serves no DELETE.
        auto deleting = provider.deleteShopCoverImage();
        co_await std::move(deleting);
        co_return Result();
    }
    case 15: {
        auto reading = provider.fetchStoreImages(2);
        co_await std::move(reading);
        co_return Result();
    }
    case 16: {
        auto uploading = provider.uploadStoreImages({sandboxFile("gallery.png", tinyPng())}, 2);
        co_await std::move(uploading);
        co_return Result();
    }
    case 17: {
        // An image is uploaded first so that the gallery may hold one to delete.
        auto uploading = provider.uploadStoreImages({sandboxFile("gallery.png", tinyPng())}, 2);
        co_await std::move(uploading);
        // With an empty gallery the id falls back to 1, so the delete is still asked for when the
        // upload's reply left no image behind.
        const int id = provider.galleryImages().isEmpty() ? 1 : provider.galleryImages().first().id;
        auto deleting = provider.deleteStoreImage(id, 2);
        co_await std::move(deleting);
        co_return Result();
    }
    case 18: {
        auto reading = provider.fetchShopStoryVideo();
        co_await std::move(reading);
        co_return Result();
    }
    case 19: {
        // The video is 64 bytes of the letter v, so the upload has a body to send without a real
        // recording. The pick has to come before uploadStoryVideo, which takes no file argument.
        provider.pickStoryVideo(sandboxFile("story.mp4", QByteArray(64, 'v')));
        auto uploading = provider.uploadStoryVideo();
        co_return Result(co_await std::move(uploading));
    }
    case 20: {
        auto deleting = provider.deleteStoryVideo();
        co_await std::move(deleting);
        co_return Result();
    }
    case 21: {
        auto reading = provider.loadFssaiDetails();
        co_await std::move(reading);
        co_return Result();
    }
    case 22: {
        // The document is picked on the provider first, since uploadFssaiDetails is passed the
        // number alone.
        provider.setSelectedFssaiImage(sandboxFile("licence.pdf", QByteArrayLiteral("%PDF-1.4")));
        auto uploading = provider.uploadFssaiDetails(QStringLiteral("12345678901234"));
        co_await std::move(uploading);
        co_return Result();
    }
    default: {
        auto asking = provider.fetchAddressFromCoordinates(profile::kDefaultLocation);
        // Success means that some address came back; its text is not compared with anything.
        co_return Result((co_await std::move(asking)).has_value());
    }
    }
}

}   // namespace

void addProfileDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add)
{
    // Index i here is the `which` of drive: entry 0 saves the owner, entry 12 adds a cover, and
    // entry 23, the last, falls to the default case. Inserting or moving a route shifts the
    // numbers after it, so the cases must be renumbered to match.
    const char *routes[] = {"/api/RestaurantProfile/SaveOwnerInformation",
                            "/api/RestaurantProfile/GetShopTypesAndCuisine",
                            "/api/RestaurantProfile/UpdateShopProfile",
                            "/api/RestaurantProfile/UpdateShopLogo",
                            "/api/RestaurantProfile/UpdateShopAddress",
                            "/api/Facilities/GetFacilityList",
                            "/api/RestaurantProfile/AddShopFacilities",
                            "/api/RestaurantProfile/DeleteShopFacilities",
                            "/api/RestaurantProfile/AddShopFacilitiesRequest",
                            "/api/RestaurantProfile/GetShopTimings",
                            "/api/RestaurantProfile/UpdateShopTimings",
                            "/api/RestaurantProfile/GetShopCoverImage",
                            "/api/RestaurantProfile/AddShopCoverImage",
                            "/api/RestaurantProfile/UpdateShopCoverImage",
                            "/api/RestaurantProfile/DeleteShopCoverImage",
                            "/api/TablorixRMS/GetImagesByShopWD",
                            "/api/UploadImages/upload_shop_images",
                            "/api/TablorixRMS/DeleteRestaurantImagesByIdRMS",
                            "/api/RestaurantProfile/GetShopStoryVideo",
                            "/api/RestaurantProfile/AddShopStoryVideo",
                            "/api/RestaurantProfile/DeleteShopStoryVideo",
                            "/api/RestaurantProfile/GetShopFssaiDetails",
                            "/api/RestaurantProfile/AddShopFssaiDetails",
                            "/reverse"};
    const int count = int(std::size(routes));
    // The last entry alone is owned by the geocoding code, so a route appended after it would take
    // over that owner. The index is captured by value because the closures run after the loop
    // variable has changed.
    for (int i = 0; i < count; ++i)
        add(routes[i], i == count - 1 ? "core/geocoding" : "admin_module/profile",
            [i](ApiClient &client) { return drive(client, i); });
    // Shares case 5 with the facility list, so the same fetchFacilities call is registered under
    // both paths.
    add("/api/RestaurantProfile/GetShopFacilities", "admin_module/profile",
        [](ApiClient &client) { return drive(client, 5); });
    // The two masters the store page reads with the configuration.
    add("/api/Master/GetCurrencyList", "admin_module/profile", [](ApiClient &client) { return drive(client, 1); });
    // Like the currency list, this runs case 1, the plain configuration read.
    add("/api/TablorixWD/GetTimeZoneList", "admin_module/profile", [](ApiClient &client) { return drive(client, 1); });
}

}   // namespace garbledbackoffice
