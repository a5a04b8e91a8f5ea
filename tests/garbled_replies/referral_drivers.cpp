/*
 * Supplies the garbled-replies test with calls for six restaurant referral routes. Four go through
 * read, which asks the repository directly and judges by exceptions alone; the create and the
 * claim go through write, which asks a provider and passes on its own bool. addReferralDrivers
 * ties each path to the number or flag that selects the request.
 */
#include "referral_drivers.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"
#include "core/network/api_client.h"

namespace garbledbackoffice {

namespace {

using Result = std::optional<bool>;
using restaurantrefer::RestaurantReferProvider;
using restaurantrefer::RestaurantReferRepository;

// A read through the repository: a success when it did not throw.
QCoro::Task<Result> read(ApiClient &client, int which)
{
    RestaurantReferRepository repository(client);
    try {
        switch (which) {
        case 0:
            co_await repository.getReferralProfile();
            break;
        case 1:
            co_await repository.getOverview();
            break;
        case 2:
            co_await repository.getReferralListData();
            break;
        default:
            // Number 3, the place search, lands here, as would any number without a case of its
            // own.
            co_await repository.getGooglePlaceSuggestions(QStringLiteral("bistro"));
            break;
        }
    } catch (const std::exception &) {
        co_return Result(false);
    }
    // The data that came back is not looked at, so an empty list also counts as success.
    co_return Result(true);
}

// The holder's own judgement of a create and a claim.
QCoro::Task<Result> write(ApiClient &client, bool create)
{
    RestaurantReferRepository repository(client);
    // The provider is given a URL callback that always answers false, and an empty URL. The
    // callback captures nothing, so its coroutine relies on no captured state.
    RestaurantReferProvider provider(repository, {[](QUrl) -> QCoro::Task<bool> { co_return false; }, QUrl()});
    if (create) {
        // The name and email are set before checkAndContinue, which takes no arguments.
        provider.setSearchQuery(QStringLiteral("Garbled Grill"));
        provider.setEmail(QStringLiteral("owner@garbled-grill.test"));
        auto checking = provider.checkAndContinue();
        co_return Result(co_await std::move(checking));
    }
    auto claiming = provider.claimReferral(11, QStringLiteral("1"));
    co_return Result(co_await std::move(claiming));
}

}   // namespace

// The flag given to write selects the action: true creates a referral, false claims one.
void addReferralDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add)
{
    const char *owner = "admin_module/restaurant_refer";
    add("/api/referral/profile", owner, [](ApiClient &client) { return read(client, 0); });
    add("/api/referral/overview", owner, [](ApiClient &client) { return read(client, 1); });
    add("/api/referral/list", owner, [](ApiClient &client) { return read(client, 2); });
    add("/maps/api/place/textsearch/json", owner, [](ApiClient &client) { return read(client, 3); });
    add("/api/referral/create", owner, [](ApiClient &client) { return write(client, true); });
    add("/api/referral/claim", owner, [](ApiClient &client) { return write(client, false); });
}

}   // namespace garbledbackoffice
