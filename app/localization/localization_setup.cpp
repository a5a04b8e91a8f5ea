/*
 * Registers the language state lazily, so it is built on first use, and adds a demo-login step
 * that returns the provider's task, so the step lasts as long as that task.
 */
#include "localization/localization_setup.h"

#include "core/di/service_registry.h"
#include "localization/language_provider.h"
#include "shared/navigation/phase_steps.h"

namespace localization {

void setup()
{
    getIt().registerLazySingleton<LanguageProvider>([] { return std::make_unique<LanguageProvider>(); });
    nav::registry().addStep(
        nav::Phase::DemoLogin,
        nav::reportingStep(nav::steps::demo::Language, QStringLiteral("language"), [](nav::StepInput) {
            return getIt().get<LanguageProvider>().autoSelectDefaultFromIPForDemo();
        }));
}

}   // namespace localization
