#pragma once

#include "admin_module/profile/model/profiel_common_model.h"
#include "admin_module/profile/model/profile_fssai_model.h"
#include "admin_module/profile/model/profile_infomation_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class GeocodingService;

namespace profile {

class ProfileRepository;

// A position in degrees.
struct ProfileLatLng {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const ProfileLatLng &, const ProfileLatLng &) = default;
};
// Where a map is centred when no position is chosen.
inline constexpr ProfileLatLng kDefaultLocation{21.1702, 72.8311};

// The address fields a reverse lookup fills, by the page's field name
// ("houseno", "address", "area", "city", "state", "country", "pincode").
using AddressFields = QMap<QString, QString>;

// The state of the nine pages of the profile editor, kept for the life of
// the process: the editor reopens on the page chosen last and shows what was
// read before until a new read replaces it. Every server operation sets its
// busy flag, awaits the repository and tells a failure in a toast.
class ProfileProvider : public QObject {
    Q_OBJECT

public:
    static inline const QStringList kWeekDays{
        QStringLiteral("Monday"), QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
        QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};
    static inline const QString kClose = QStringLiteral("Close");
    static inline const QString kAllDay = QStringLiteral("24 Hrs");
    static inline const QString kTiming = QStringLiteral("Timing");

    ProfileProvider(ProfileRepository &repository, GeocodingService *geocoding = nullptr, QObject *parent = nullptr);
    ~ProfileProvider() override;

    int selectedIndex() const { return m_selectedIndex; }
    void updateSelectedIndex(int index);

    // --- owner and store information
    bool isInformationLoading() const { return m_isInformationLoading; }
    bool isSaving() const { return m_isSaving; }
    bool isConfigurationLoading() const { return m_isConfigurationLoading; }
    const std::optional<ProfileInfomationModel> &restaurantInformation() const { return m_restaurantInformation; }
    const QList<ProfileTimezoneModel> &timezones() const { return m_timezones; }
    const std::optional<ProfielShopConfigurationModel> &shopConfiguration() const { return m_shopConfiguration; }
    const QList<int> &selectedCuisineIds() const { return m_selectedCuisineIds; }
    const QList<int> &selectedShopTypeIds() const { return m_selectedShopTypeIds; }
    std::optional<int> selectedBusinessTypeId() const { return m_selectedBusinessTypeId; }
    const std::optional<QString> &selectedTimezone() const { return m_selectedTimezone; }
    const QList<ProfileCurrencyModel> &currencies() const { return m_currencies; }
    std::optional<int> selectedCurrencyId() const { return m_selectedCurrencyId; }
    const std::optional<QString> &pickedLogoFile() const { return m_pickedLogoFile; }
    const std::optional<QString> &logoImageUrl() const { return m_logoImageUrl; }
    const std::optional<QString> &countryCode() const { return m_countryCode; }

    QCoro::Task<> fetchRestaurantInformation();
    QCoro::Task<bool> saveOwnerInformation(ProfileInfomationModel model);
    QCoro::Task<> fetchConfigurationData();
    void initializeStoreInfo(const ProfileInfomationModel &record);
    void updateTimezone(std::optional<QString> value);
    void updateCountryCode(std::optional<QString> code);
    void updateCuisines(QList<int> ids);
    void updateShopTypeIds(QList<int> ids);
    void updateBusinessType(std::optional<int> id);
    void updateCurrency(std::optional<int> id);
    void setPickedLogoFile(std::optional<QString> path);
    void updateLogoImageUrl(const QString &name);
    QCoro::Task<QString> updateShopLogo();
    QCoro::Task<bool> updateShopProfile(ProfileInfomationModel model);

    // --- address
    bool isAddressLoading() const { return m_isAddressLoading; }
    bool isGeocodingLoading() const { return m_isGeocodingLoading; }
    const std::optional<ProfileAddressModel> &restaurantAddress() const { return m_restaurantAddress; }
    const std::optional<ProfileLatLng> &selectedLatLng() const { return m_selectedLatLng; }
    QCoro::Task<> fetchRestaurantAddress();
    QCoro::Task<bool> updateRestaurantAddress(ProfileAddressModel model);
    void setGeocodingLoading(bool loading);
    void setSelectedLatLng(ProfileLatLng location);
    // The fields the address at `location` gives (empty when none), after
    // its toast; none when the lookup failed.
    QCoro::Task<std::optional<AddressFields>> fetchAddressFromCoordinates(ProfileLatLng location);

    // --- facilities
    bool isFacilitiesLoading() const { return m_isFacilitiesLoading; }
    const QList<ProfielCommonModel> &allFacilities() const { return m_allFacilities; }
    const QList<int> &selectedFacilityIds() const { return m_selectedFacilityIds; }
    QCoro::Task<> fetchFacilities();
    QCoro::Task<> toggleFacility(int facilityId, bool selected);
    QCoro::Task<bool> addFacilityRequest(QString text);

    // --- timings
    bool isTimingsLoading() const { return m_isTimingsLoading; }
    bool isTimingsSaving() const { return m_isTimingsSaving; }
    // Whether the week shown is the server's: Save is offered only then, so
    // that a failed read never sends a closed week over the real hours.
    bool timingsRead() const { return m_timingsRead; }
    bool isAllExpanded() const { return m_isAllExpanded; }
    QStringList timeSlots(const QString &day) const { return m_timeSlots.value(day); }
    QString selectedOption(const QString &day) const { return m_selectedOptions.value(day, kClose); }
    std::optional<int> timingId(const QString &day) const { return m_timingIds.value(day); }
    void initializeTimingState();
    QCoro::Task<> fetchShopTimings();
    QCoro::Task<bool> saveTimings();
    void setSelectedOption(const QString &day, const QString &kind);
    void updateTimeSlot(const QString &day, int index, const QString &time);
    void applyToAll(const QString &day);
    void toggleExpanded(const QString &day);
    bool isExpanded(const QString &day) const { return m_expandedDays.value(day, false); }
    void toggleExpandAll();

    // --- cover
    bool isCoverLoading() const { return m_isCoverLoading; }
    const std::optional<QString> &coverImageUrl() const { return m_coverImageUrl; }
    std::optional<int> coverImageId() const { return m_coverImageId; }
    const std::optional<QString> &pickedCoverImage() const { return m_pickedCoverImage; }
    const std::optional<QByteArray> &croppedCoverImageBytes() const { return m_croppedCoverImageBytes; }
    QCoro::Task<> fetchShopCoverImage();
    QCoro::Task<bool> saveShopCoverImage();
    QCoro::Task<bool> deleteShopCoverImage();
    void clearCoverImageSelection();
    void setOriginalCoverImage(std::optional<QString> path);
    void setCroppedCoverImageBytes(std::optional<QByteArray> bytes);

    // --- gallery (flag 2) and ambience (any other flag)
    bool isGalleryLoading() const { return m_isGalleryLoading; }
    bool isAmbienceLoading() const { return m_isAmbienceLoading; }
    const QList<ProfielCommonModel> &galleryImages() const { return m_galleryImages; }
    const QList<ProfielCommonModel> &ambienceImages() const { return m_ambienceImages; }
    QCoro::Task<> fetchStoreImages(int imageFlag);
    // Sends the prepared files one after another; the toast says how many
    // were stored and names those the server did not take, and `refused`
    // (the files refused before sending) too.
    QCoro::Task<> uploadStoreImages(QStringList files, int imageFlag, QStringList refused = {});
    QCoro::Task<> deleteStoreImage(int galleryId, int imageFlag);

    // --- story video
    bool isStoryLoading() const { return m_isStoryLoading; }
    const std::optional<QString> &storyVideoUrl() const { return m_storyVideoUrl; }
    const std::optional<QString> &pickedStoryVideo() const { return m_pickedStoryVideo; }
    QCoro::Task<> fetchShopStoryVideo();
    void clearVideo();
    // Checks a picked video (type, at most 10 MiB) and keeps it; false with
    // the toast when it is refused.
    bool pickStoryVideo(const QString &path);
    QCoro::Task<bool> uploadStoryVideo();
    QCoro::Task<bool> deleteStoryVideo();

    // --- food licence
    bool isFssaiLoading() const { return m_isFssaiLoading; }
    const QList<ProfileFssaiModel> &fssaiDetails() const { return m_fssaiDetails; }
    const std::optional<QString> &pickedFssaiFile() const { return m_pickedFssaiFile; }
    QCoro::Task<> loadFssaiDetails();
    // The stored document downloaded into the temporary folder under a safe name.
    QCoro::Task<QString> downloadPdf(QString name);
    QCoro::Task<> uploadFssaiDetails(QString number);
    void setSelectedFssaiImage(std::optional<QString> path);
    void removeFssaiImage();

    // The share of the running upload sent, 0 to 1; none while none runs.
    std::optional<double> uploadProgress() const { return m_uploadProgress; }

    // Where downloads and prepared pictures go (tests: their sandbox).
    void setTemporaryFolder(const QString &folder) { m_temporaryFolder = folder; }
    QString temporaryFolder() const;

signals:
    void changed();

private:
    void notify() { emit changed(); }
    QCoro::Task<> writeCurrencySymbol();
    std::function<void(qint64, qint64)> progressReporter();
    void endUpload();

    ProfileRepository &m_repository;
    std::unique_ptr<GeocodingService> m_ownGeocoding;
    GeocodingService *m_geocoding;
    QString m_temporaryFolder;

    int m_selectedIndex = 0;
    bool m_isInformationLoading = false;
    bool m_isSaving = false;
    bool m_isConfigurationLoading = false;
    std::optional<ProfileInfomationModel> m_restaurantInformation;
    QList<ProfileTimezoneModel> m_timezones;
    std::optional<ProfielShopConfigurationModel> m_shopConfiguration;
    QList<int> m_selectedCuisineIds;
    QList<int> m_selectedShopTypeIds;
    std::optional<int> m_selectedBusinessTypeId;
    std::optional<QString> m_selectedTimezone;
    QList<ProfileCurrencyModel> m_currencies;
    std::optional<int> m_selectedCurrencyId;
    std::optional<QString> m_pickedLogoFile;
    std::optional<QString> m_logoImageUrl;
    std::optional<QString> m_countryCode;

    bool m_isAddressLoading = false;
    bool m_isGeocodingLoading = false;
    std::optional<ProfileAddressModel> m_restaurantAddress;
    std::optional<ProfileLatLng> m_selectedLatLng;

    bool m_isFacilitiesLoading = false;
    QList<ProfielCommonModel> m_allFacilities;
    QList<int> m_selectedFacilityIds;

    QHash<QString, bool> m_expandedDays;
    bool m_isAllExpanded = false;
    bool m_isTimingsLoading = false;
    bool m_isTimingsSaving = false;
    bool m_timingsRead = false;
    QHash<QString, QStringList> m_timeSlots;
    QHash<QString, QString> m_selectedOptions;
    QHash<QString, std::optional<int>> m_timingIds;

    bool m_isCoverLoading = false;
    std::optional<QString> m_coverImageUrl;
    std::optional<int> m_coverImageId;
    std::optional<QString> m_pickedCoverImage;
    std::optional<QByteArray> m_croppedCoverImageBytes;

    bool m_isGalleryLoading = false;
    bool m_isAmbienceLoading = false;
    QList<ProfielCommonModel> m_galleryImages;
    QList<ProfielCommonModel> m_ambienceImages;

    bool m_isStoryLoading = false;
    std::optional<QString> m_storyVideoUrl;
    std::optional<QString> m_pickedStoryVideo;

    bool m_isFssaiLoading = false;
    QList<ProfileFssaiModel> m_fssaiDetails;
    std::optional<QString> m_pickedFssaiFile;

    std::optional<double> m_uploadProgress;
};

// The editor's failure toasts, in the user's language.
namespace profiletexts {
QString timeOut();
QString noInternet();
}   // namespace profiletexts

}   // namespace profile
