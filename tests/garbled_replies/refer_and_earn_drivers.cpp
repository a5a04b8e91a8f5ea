/*
 * Supplies the garbled-replies test with calls for four referral campaign routes, two that read
 * and two that save. addDrivers pairs each path with a number, and the closure it registers passes
 * that number to reading or writing, which build a repository and make the request. Reads turn an
 * exception into a failure, while saves report what the repository answered.
 */
#include "refer_and_earn_drivers.h"

#include "admin_module/refer_and_earn/models/campaign_model.h"
#include "admin_module/refer_and_earn/models/qr_standee_model.h"
#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "core/network/api_client.h"

namespace garbledreferearn {

namespace {

using Result = std::optional<bool>;
using referearn::CampaignModel;
using referearn::CampaignRepository;
using referearn::QrStandeeModel;

// Fills in a name, a reward type and both rewards, and leaves the other fields at their defaults.
CampaignModel campaign()
{
    CampaignModel made;
    made.campaignName = QStringLiteral("Garbled Friends");
    made.rewardType = QStringLiteral("Money Off");
    made.friendReward = 5;
    made.referrerReward = 5;
    return made;
}

// Campaign 1 and shop 1001 are the same ids that the standee read asks for.
QrStandeeModel standee()
{
    QrStandeeModel made;
    made.campaignId = 1;
    made.shopId = 1001;
    made.restaurantName = QStringLiteral("Garbled Kitchen");
    return made;
}

// The reads throw on a reply they cannot use; that is their failure.
QCoro::Task<Result> reading(ApiClient &client, int which)
{
    CampaignRepository repository(client);
    try {
        if (which == 0) {
            auto asking = repository.getCampaignsPaginated(1);
            const referearn::CampaignPage page = co_await std::move(asking);
            // A page that parses but holds no campaigns counts as a failure.
            co_return Result(!page.items.isEmpty());
        }
        auto asking = repository.fetchQrDetails(1, QStringLiteral("1001"));
        co_await std::move(asking);
        // Finishing without an exception gives no verdict here, so only a throw marks this read as
        // failed.
        co_return Result();
    } catch (...) {
        co_return Result(false);
    }
}

// Number 0 saves the campaign and any other number saves the standee. Exceptions are not caught
// here and pass to whoever awaits the task.
QCoro::Task<Result> writing(ApiClient &client, int which)
{
    CampaignRepository repository(client);
    if (which == 0) {
        auto saving = repository.saveCampaign(campaign().toSaveJson());
        co_return Result(co_await std::move(saving));
    }
    auto saving = repository.saveQrDetails(standee().toSaveJson());
    const std::optional<int> made = co_await std::move(saving);
    // The standee save answers with an optional int; having a value is the success, whatever the
    // number is.
    co_return Result(made.has_value());
}

}   // namespace

void addDrivers(const std::function<void(const char *path, const char *owner, garbledbackoffice::Call call)> &add)
{
    const char *owner = "admin_module/refer_and_earn";
    const struct {
        const char *path;
        int which;
    } reads[] = {{"/api/refercampaign/pagination-list", 0}, {"/api/refercampaign/qr", 1}};
    // The number is copied into the closure because the table is local and gone once addDrivers
    // returns.
    for (const auto &read : reads)
        add(read.path, owner, [which = read.which](ApiClient &client) { return reading(client, which); });
    const struct {
        const char *path;
        int which;
    } writes[] = {{"/api/refercampaign/save", 0}, {"/api/refercampaign/qr/save", 4}};
    for (const auto &write : writes)
        add(write.path, owner, [which = write.which](ApiClient &client) { return writing(client, which); });
}

}   // namespace garbledreferearn
