/*
 * Registers the menu refresh as a step of the restaurant login, the demo login and the data sync.
 * The two logins share one callable wrapped by reportingStep(), while the sync fills in its step
 * by hand so that it can return a result of its own.
 */
#include "ordering_module/menu/menu_steps.h"

#include "ordering_module/menu/menu_loader_provider.h"
#include "shared/navigation/phase_steps.h"

namespace menu {

namespace {

// Only a refresh that loaded the menus counts as done: it settles the
// "menu changed" notice.
QCoro::Task<nav::StepResult> refreshForSync(MenuLoaderProvider &menus)
{
    co_await menus.refreshAllMenus();
    // hasError() is set anew at the end of each refresh, so it is read after the wait.
    co_return menus.hasError() ? nav::StepResult::failure() : nav::StepResult::success();
}

}   // namespace

void addMenuSteps(nav::Registry &registry, std::function<MenuLoaderProvider &()> menus)
{
    // The getter is captured by copy, since the steps run after this function has returned.
    const auto refresh = [menus](nav::StepInput) { return menus().refreshAllMenus(); };
    const QString name = QStringLiteral("menus");
    registry.addStep(nav::Phase::RestaurantLogin, nav::reportingStep(nav::steps::restaurant::Menus, name, refresh));
    registry.addStep(nav::Phase::DemoLogin, nav::reportingStep(nav::steps::demo::Menus, name, refresh));
    nav::Step sync;
    sync.number = nav::steps::sync::Menus;
    sync.name = name;
    sync.run = [menus](nav::StepInput) { return refreshForSync(menus()); };
    registry.addStep(nav::Phase::DataSync, std::move(sync));
}

}   // namespace menu
