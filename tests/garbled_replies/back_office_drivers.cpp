/*
 * Drives the code behind each listed back-end route with one call, so that a test can see how it
 * copes with a garbled reply. addDrivers pairs a route's path and owning folder with a callable;
 * run later, it goes to one of four coroutines, whose number picks the provider or repository
 * call. That number is the route's place in its array, so arrays and switches must stay in the
 * same order. A call answers true or false where its outcome tells something of the reply, and
 * none where it does not. Each coroutine builds its own providers over the client it is given, so
 * calls share no provider state, only the stored preferences.
 */
#include "back_office_drivers.h"

#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"
#include "admin_module/online_order_payout/repository/online_order_payout_repository.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "admin_module/video_player/video_provider.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "customization/notification/pos_notification_provider.h"
#include "settings/whatsapp/whatsapp_provider.h"

namespace garbledbackoffice {

namespace {

// Used as the device id throughout: stored in the preferences for some calls, passed as an
// argument to others.
const QString kKitchen = QStringLiteral("4e1d8b60-kitchen-pass");

using Result = std::optional<bool>;

// The provider lives in the coroutine's frame and so lasts until the awaited call is over. The
// client is only referenced, so whoever runs the call must keep it alive until the task ends.
QCoro::Task<Result> devices(ApiClient &client, int which)
{
    customization::PosNotificationProvider provider(client);
    switch (which) {
    case 0: {
        auto loading = provider.getPosNotificationSetting();
        co_await std::move(loading);
        co_return Result();
    }
    // getFlag is not told which device to ask for, so the id is put in the preferences first, and
    // the store is awaited before the request is made. A missing flag counts as failure.
    case 1: {
        auto storing = AppPref::setDeviceId(kKitchen);
        co_await std::move(storing);
        auto asking = provider.getFlag();
        const std::optional<QString> flag = co_await std::move(asking);
        co_return Result(flag.has_value());
    }
    case 2: {
        auto updating = provider.updatePosNotificationSetting(kKitchen, QStringLiteral("1"));
        const bool updated = co_await std::move(updating);
        co_return Result(updated);
    }
    // The awaited call gives nothing that is looked at here, so the answer is none; the run still
    // shows whether the code gets through the reply.
    case 3: {
        auto deleting = provider.deletePosNotificationSetting(QStringLiteral("2"), kKitchen);
        co_await std::move(deleting);
        co_return Result();
    }
    // Stands for number 4, the last device route. As with getFlag, the device id has to be stored
    // first, because the call is handed only the new status.
    default: {
        auto storing = AppPref::setDeviceId(kKitchen);
        co_await std::move(storing);
        auto updating = provider.updateDeviceStatus(1);
        co_await std::move(updating);
        co_return Result();
    }
    }
}

QCoro::Task<Result> videos(ApiClient &client, int which)
{
    video::VideoProvider provider(client, video::VideoHost::of(client.settings()));
    if (which == 0) {
        auto loading = provider.fetchVideos();
        co_await std::move(loading);
        // An empty list counts as failure, so a reply that was read without error but gave no
        // links is reported as false.
        co_return Result(!provider.videoLinks().isEmpty());
    }
    auto asking = provider.getThumbnailUrl(QStringLiteral("login-tour"));
    const std::optional<QString> thumbnail = co_await std::move(asking);
    co_return Result(thumbnail.has_value());
}

// All branches end in the same empty answer, so this group can show only that a garbled reply is
// got through, not whether it was accepted.
QCoro::Task<Result> messaging(ApiClient &client, int which)
{
    settings::WhatsappProvider provider(client);
    switch (which) {
    case 0: {
        auto reading = provider.getApiKey();
        co_await std::move(reading);
        break;
    }
    case 1: {
        auto adding = provider.addApiKey(QStringLiteral("garbled-check-token"));
        co_await std::move(adding);
        break;
    }
    case 2: {
        auto reading = provider.getNotificationSettings();
        co_await std::move(reading);
        break;
    }
    case 3: {
        auto reading = provider.getNotificationCount();
        co_await std::move(reading);
        break;
    }
    // Serves numbers 4 and 5, and the order matters: the settings are read first, so the toggle
    // has stored kinds to compare with, and the save then sends what the toggle changed. Number 4
    // toggles payment_failed and reaches the Add route; number 5 toggles order_accepted and
    // reaches the UpdateStatus one.
    default: {
        // A new kind (a new record) or a stored one (its status).
        auto reading = provider.getNotificationSettings();
        co_await std::move(reading);
        provider.toggleNotificationStatus(which == 4 ? QStringLiteral("payment_failed")
                                                     : QStringLiteral("order_accepted"));
        auto saving = provider.saveSettings();
        co_await std::move(saving);
        break;
    }
    }
    co_return Result();
}

// A completely filled form with the terms accepted. The values keep the usual Indian shapes: a PAN
// of five letters, four digits and a letter, an IFSC code with a zero in fifth place, and a postal
// code of six digits.
payout::PayoutOnboardingModel onboarding()
{
    payout::PayoutOnboardingModel model;
    model.shopId = 1001;
    model.legalName = QStringLiteral("Garbled Check Pvt Ltd");
    model.email = QStringLiteral("garbled@check.restaurant");
    model.phone = QStringLiteral("9876543210");
    model.businessType = QStringLiteral("individual");
    model.contactName = QStringLiteral("Garbled Check");
    model.customerFacingBusinessName = QStringLiteral("Garbled Check");
    model.category = QStringLiteral("food");
    model.subcategory = QStringLiteral("restaurant");
    model.street1 = QStringLiteral("1 Test Street");
    model.city = QStringLiteral("Pune");
    model.state = QStringLiteral("Maharashtra");
    model.postalCode = QStringLiteral("411001");
    model.country = QStringLiteral("IN");
    model.pan = QStringLiteral("ABCDE1234F");
    model.ifscCode = QStringLiteral("HDFC0000053");
    model.accountNumber = QStringLiteral("123456789012");
    model.beneficiaryName = QStringLiteral("Garbled Check");
    model.tncAccepted = true;
    return model;
}

// Numbers 0 to 2 go through the payout provider, the other two straight to the profile repository.
// The provider is built from both repositories and declared after them, so it is destroyed before
// them.
QCoro::Task<Result> payouts(ApiClient &client, int which)
{
    profile::ProfileRepository profiles(client);
    payout::OnlineOrderPayoutRepository repository(client);
    payout::OnlineOrderPayoutProvider provider(profiles, repository);
    switch (which) {
    case 0: {
        auto reading = provider.fetchBankList();
        co_await std::move(reading);
        co_return Result();
    }
    case 1: {
        auto posting = provider.postPayoutDetail(onboarding());
        const bool posted = co_await std::move(posting);
        co_return Result(posted);
    }
    case 2: {
        auto connecting = provider.razorpayConnectAccount(QStringLiteral("1"));
        co_await std::move(connecting);
        co_return Result();
    }
    // No provider stands between here and the reply: the call succeeded if the repository could
    // make a record of it.
    case 3: {
        auto reading = profiles.getRestaurantInformation();
        const auto read = co_await std::move(reading);
        co_return Result(read.record.has_value());
    }
    default: {
        auto reading = profiles.getRestaurantAddress();
        const auto read = co_await std::move(reading);
        co_return Result(read.record.has_value());
    }
    }
}

}   // namespace

void addDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add)
{
    const char *deviceOwner = "customization/notification";
    const char *deviceRoutes[] = {
        "/api/UserMaster/GetPosNotificationSetting", "/api/UserMaster/GetPosNotificationSettingByDeviceId",
        "/api/UserMaster/UpdatePosNotificationSetting", "/api/UserMaster/DeletePosNotificationSettingWithDeviceId",
        "/api/UserMaster/UpdatePosNotificationStatus"};
    // The limit is written out, so it has to change together with the array: too low leaves a
    // route without a call, too high reads past the end. The number is captured by value because
    // the callable is kept and runs after the loop is over. The paths are string literals and so
    // outlive the local array.
    for (int i = 0; i < 5; ++i)
        add(deviceRoutes[i], deviceOwner, [i](ApiClient &client) { return devices(client, i); });
    const char *videoRoutes[] = {"/api/WidgetMaster/GetTablorixVideoHelp", "/api/oembed.json"};
    for (int i = 0; i < 2; ++i)
        add(videoRoutes[i], "admin_module/video_player", [i](ApiClient &client) { return videos(client, i); });
    // The last two entries share the default branch of messaging(), which tells them apart by
    // number 4; swapping them would register each call under the other's route.
    const char *messagingRoutes[] = {
        "/api/WhatsappMaster/GetWhatsappApiKey",           "/api/WhatsappMaster/AddWhatsappApiKey",
        "/api/UserMaster/GetWhatsappNotificationCampaign", "/api/UserMaster/GetShopWhatsAppNotificationCount",
        "/api/UserMaster/AddWhatsappNotificationCampaign", "/api/UserMaster/UpdateWhatsappNotificationCampaignStatus"};
    for (int i = 0; i < 6; ++i)
        add(messagingRoutes[i], "settings/whatsapp", [i](ApiClient &client) { return messaging(client, i); });
    const char *payoutRoutes[] = {"/api/Stripe/GetRazorpayBankDetails", "/api/Stripe/OnboardRazorpay",
                                  "/api/Stripe/ConnectRazorpay", "/api/RestaurantProfile/GetRestaurantInformation",
                                  "/api/RestaurantProfile/GetRestaurantAddress"};
    // The owner changes within the array: entries 0 to 2 are read by the payout folder, 3 and 4 by
    // the profile folder.
    for (int i = 0; i < 5; ++i)
        add(payoutRoutes[i], i < 3 ? "admin_module/online_order_payout" : "admin_module/profile",
            [i](ApiClient &client) { return payouts(client, i); });
}

}   // namespace garbledbackoffice
