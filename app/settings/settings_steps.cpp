/*
 * Adds the settings downloads to the phases of login and data sync. Each function wraps a provider
 * call in a lambda, gives it a readable name and a step id of the phase, and hands it to the
 * registry through nav::reportingStep. The provider getters are copied into the lambdas, so they
 * stay usable after the adding function has returned. A provider is resolved only when its step
 * runs.
 */
#include "settings/settings_steps.h"

#include "settings/group_discount/group_discount_provider.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/user_permission/permission_service.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/navigation/phase_steps.h"

namespace settings {

namespace {

// The steps wait for the download only; its rows stay with the holder.
QCoro::Task<> downloadServiceCharges(SettingProvider &settings)
{
    // Awaiting the task and dropping its result gives the step a plain QCoro::Task<> to wait for.
    auto downloading = settings.getServiceCharges();
    co_await std::move(downloading);
}

// The coroutine keeps only a reference, so the provider has to live until the download ends. The
// registered singleton does.
QCoro::Task<> downloadDeliveryCharges(ManualDeliveryChargeProvider &charges)
{
    auto downloading = charges.getManualDeliveryCharge();
    co_await std::move(downloading);
}

}   // namespace

// Spreads the downloads over the phases: a step added to one phase only is not repeated in
// another, so whatever a data sync should renew needs its own DataSync entry.
void addSettingSteps(nav::Registry &registry, std::function<SettingProvider &()> settings,
                     std::function<VoidReasonProvider &()> voidReasons)
{
    // One action serves three phases; only the step id differs. The getter is called inside the
    // lambda, because calling it out here would build the provider during setup.
    const auto payments = [settings](nav::StepInput) { return settings().fetchPaymentMethods(); };
    const QString paymentsName = QStringLiteral("payment methods");
    registry.addStep(nav::Phase::RestaurantLogin,
                     nav::reportingStep(nav::steps::restaurant::PosPaymentMethods, paymentsName, payments));
    registry.addStep(nav::Phase::DemoLogin,
                     nav::reportingStep(nav::steps::demo::PosPaymentMethods, paymentsName, payments));
    registry.addStep(nav::Phase::DataSync,
                     nav::reportingStep(nav::steps::sync::PaymentMethods, paymentsName, payments));

    // Belongs to the user login, not the restaurant login, and is also loaded for the demo login
    // and the data sync.
    const auto address = [settings](nav::StepInput) { return settings().getAddressFromAPIAndStoreInHive(); };
    const QString addressName = QStringLiteral("address fields");
    registry.addStep(nav::Phase::UserLogin, nav::reportingStep(nav::steps::user::AddressFields, addressName, address));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(nav::steps::demo::AddressFields, addressName, address));
    registry.addStep(nav::Phase::DataSync, nav::reportingStep(nav::steps::sync::AddressFields, addressName, address));

    // Goes through the helper above because the step needs only the end of the download. The demo
    // login gets no such step here.
    const auto charges = [settings](nav::StepInput) { return downloadServiceCharges(settings()); };
    const QString chargesName = QStringLiteral("service charges");
    registry.addStep(nav::Phase::UserLogin, nav::reportingStep(nav::steps::user::ServiceCharges, chargesName, charges));
    registry.addStep(nav::Phase::DataSync, nav::reportingStep(nav::steps::sync::ServiceCharges, chargesName, charges));

    const auto dateFormat = [settings](nav::StepInput) { return settings().getDateFormat(); };
    const QString dateFormatName = QStringLiteral("date format");
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::DateFormat, dateFormatName, dateFormat));
    registry.addStep(nav::Phase::DataSync,
                     nav::reportingStep(nav::steps::sync::DateFormat, dateFormatName, dateFormat));

    // Added to the user login alone, so the data-sync steps here do not fetch the shop mode again.
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::ShopMode, QStringLiteral("shop mode"),
                                        [settings](nav::StepInput) { return settings().getPosMode(); }));

    // The only step here that uses the second getter; the reasons are fetched at the restaurant
    // login and not in the data sync.
    registry.addStep(nav::Phase::RestaurantLogin,
                     nav::reportingStep(nav::steps::restaurant::VoidReasons, QStringLiteral("void reasons"),
                                        [voidReasons](nav::StepInput) { return voidReasons().fetchReasons(); }));
}

void addPermissionSteps(nav::Registry &registry, std::function<PermissionService &()> permissions)
{
    // A login step takes the user id from its input and not from the stored preferences. refresh()
    // returns without a request if that id is not a number.
    const auto forUser = [permissions](nav::StepInput input) { return permissions().refresh(input.userId); };
    const QString name = QStringLiteral("permissions");
    registry.addStep(nav::Phase::UserLogin, nav::reportingStep(nav::steps::user::Permissions, name, forUser));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(nav::steps::demo::Permissions, name, forUser));
    // A data sync refreshes whoever is logged in, so the step input is ignored. For an
    // administrator this step does nothing.
    registry.addStep(nav::Phase::DataSync,
                     nav::reportingStep(nav::steps::sync::Permissions, name,
                                        [permissions](nav::StepInput) { return permissions().refreshCurrentUser(); }));
}

void addDiscountExclusionSteps(nav::Registry &registry, std::function<GroupDiscountProvider &()> exclusions)
{
    // Shares the provider of the GroupDiscount screen through the getter, so both work on one
    // instance.
    registry.addStep(nav::Phase::RestaurantLogin,
                     nav::reportingStep(nav::steps::restaurant::DiscountExclusions,
                                        QStringLiteral("discount exclusions"),
                                        [exclusions](nav::StepInput) { return exclusions().getNoDiscountGroup(); }));
}

void addDeliveryChargeSteps(nav::Registry &registry, std::function<ManualDeliveryChargeProvider &()> charges)
{
    // Only the user login carries this step; the restaurant login and the data sync have none from
    // here.
    registry.addStep(nav::Phase::UserLogin,
                     nav::reportingStep(nav::steps::user::DeliveryCharges, QStringLiteral("delivery charges"),
                                        [charges](nav::StepInput) { return downloadDeliveryCharges(charges()); }));
}

}   // namespace settings
