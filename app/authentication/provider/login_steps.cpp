/*
 * Adds one step to the restaurant-login phase, which asks the login holder for the device id;
 * `login` is called inside the step, so the holder need not exist at registration.
 */
#include "authentication/provider/login_steps.h"

#include "authentication/provider/login_provider.h"
#include "shared/navigation/phase_steps.h"

namespace authentication {

void addLoginSteps(nav::Registry &registry, std::function<LoginProvider &()> login)
{
    registry.addStep(nav::Phase::RestaurantLogin,
                     nav::reportingStep(nav::steps::restaurant::TerminalRegistration,
                                        QStringLiteral("terminal registration"),
                                        [login](nav::StepInput) { return login().getDeviceIdFromAPI(); }));
}

}   // namespace authentication
