/*
 * Drives the sign-up and onboarding routes of the back end, handing the path, the owner folder and
 * the call of each to the registration callback. The table of paths and the numbered switch work
 * as a pair: the position of a path is the number that picks its repository call. A call builds
 * its own repository over the caller's client, awaits one request of it and answers with an
 * optional bool; an empty one means that the result tells nothing of the reply. The two question
 * routes share one coroutine and differ by a flag.
 */
#include "signup_drivers.h"

#include "authentication/onboarding/repository/onboarding_questions_repository.h"
#include "authentication/onboarding/repository/onboarding_signup_repository.h"

namespace garbledbackoffice {

namespace {

using onboarding::OnboardingQuestionsRepository;
using onboarding::OnboardingSignupRepository;
using Result = std::optional<bool>;

const QString kEmail = QStringLiteral("asha@spicegarden.co.in");

// `which` is the position of a route in the table of addSignupDrivers(), so the cases and the
// table must keep the same order: 3 is the fourth path, the one that checks a code, and reaches
// verifyOtp(). A number without a case of its own, 9 in that table, takes the default branch.
QCoro::Task<Result> signup(ApiClient &client, int which)
{
    OnboardingSignupRepository repository(client);
    switch (which) {
    case 0: {
        // An outage counts as available, so the answer tells nothing.
        auto asking = repository.checkEmailAvailability(kEmail);
        co_await std::move(asking);
        co_return Result();
    }
    case 1: {
        auto asking = repository.checkEmailValidity(kEmail);
        co_await std::move(asking);
        co_return Result();
    }
    case 2: {
        auto sending = repository.sendEmailOtp(kEmail, QStringLiteral("Asha"));
        co_return Result(co_await std::move(sending));
    }
    case 3: {
        auto checking = repository.verifyOtp(kEmail, QStringLiteral("123456"));
        // Just `accepted` is a success; whatever else the check can answer counts as a failure.
        co_return Result(co_await std::move(checking) == onboarding::OtpCheck::accepted);
    }
    case 4: {
        auto loading = repository.getCuisineList();
        co_return Result(!(co_await std::move(loading)).isEmpty());
    }
    case 5: {
        auto asking = repository.checkSubdomainAvailability(QStringLiteral("spicegarden"));
        co_return Result(co_await std::move(asking));
    }
    case 6: {
        onboarding::RestaurantSignupRequest request;
        request.email = kEmail;
        request.shopName = QStringLiteral("Spice Garden");
        request.subdomain = QStringLiteral("spicegarden");
        auto saving = repository.saveFreeRestaurantWebsite(request);
        const auto saved = co_await std::move(saving);
        // A reply that was read but carries another code than "1" is a failure too.
        co_return Result(saved && saved->responseCode == QLatin1String("1"));
    }
    case 7: {
        auto setting = repository.updateFreeRestaurantWebsite(QStringLiteral("701"), QStringLiteral("Garden2026!"));
        const std::optional<QString> shop = co_await std::move(setting);
        co_return Result(shop && !shop->isEmpty());
    }
    case 8: {
        auto setting = repository.setStoreBusinessType(QStringLiteral("1001"));
        co_await std::move(setting);
        co_return Result();
    }
    default: {
        auto adding = repository.setDummyDataForRestaurant(QStringLiteral("1001"));
        co_await std::move(adding);
        co_return Result();
    }
    }
}

QCoro::Task<Result> questions(ApiClient &client, bool submit)
{
    OnboardingQuestionsRepository repository(client);
    if (!submit) {
        auto loading = repository.getQuestions();
        co_return Result((co_await std::move(loading)).has_value());
    }
    auto sending =
        repository.submitResponses({onboarding::OnboardingQuestionResponse{1, {12}}}, QStringLiteral("1001"));
    co_return Result(co_await std::move(sending));
}

}   // namespace

void addSignupDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add)
{
    const char *const paths[] = {
        "/api/TablorixWD/CheckEmailAvailability",
        "/verify-email/email-check.php",
        "/api/TablorixWD/SendSignupOTP",
        "/api/TablorixWD/VerifySignupOTP",
        "/api/RestaurantProfile/GetShopTypesAndCuisine",
        "/api/TablorixWD/CheckSubdomainAvailability",
        "/api/TablorixWD/SaveFreeRestaurantWebsiteWD",
        "/api/TablorixWD/UpdateFreeRestaurantWebsiteRMS",
        "/api/DashboardMaster/SetStoreBusinessType",
        "/api/TablorixWD/AddDemoDataForPOSCustomer",
    };
    // The number is copied into the closure and from there into the coroutine as a parameter, so
    // it outlives this loop.
    for (int which = 0; which < int(std::size(paths)); ++which)
        add(paths[which], "authentication", [which](ApiClient &client) { return signup(client, which); });
    add("/api/Onboarding/Questions", "authentication", [](ApiClient &client) { return questions(client, false); });
    add("/api/Onboarding/Responses", "authentication", [](ApiClient &client) { return questions(client, true); });
}

}   // namespace garbledbackoffice
