/*
 * Registers three dining-area downloads twice, once for the restaurant login phase and once for
 * the demo login phase. Both phases share the same callables and display names and differ only in
 * the step identifiers. When a step runs, its callable fetches the provider and returns what the
 * provider's download method gives.
 */
#include "ManageTable/table_steps.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "shared/navigation/phase_steps.h"

namespace managetable {

void addTableSteps(nav::Registry &registry, std::function<MainPageProvider &()> tables)
{
    // `tables` is captured by value because the steps run after this function has returned; a
    // captured reference to the parameter would dangle by then.
    const auto floors = [tables](nav::StepInput) { return tables().initFloors(); };
    const auto services = [tables](nav::StepInput) { return tables().initObjects(); };
    const auto merged = [tables](nav::StepInput) { return tables().loadMergedGroups(); };
    const QString floorsName = QStringLiteral("floors");
    const QString servicesName = QStringLiteral("services");
    const QString mergedName = QStringLiteral("merged tables");
    using namespace nav::steps;
    registry.addStep(nav::Phase::RestaurantLogin, nav::reportingStep(restaurant::Floors, floorsName, floors));
    registry.addStep(nav::Phase::RestaurantLogin, nav::reportingStep(restaurant::Services, servicesName, services));
    registry.addStep(nav::Phase::RestaurantLogin, nav::reportingStep(restaurant::MergedTables, mergedName, merged));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(demo::Floors, floorsName, floors));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(demo::Services, servicesName, services));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(demo::MergedTables, mergedName, merged));
}

}   // namespace managetable
