/*
 * Picks the banner from the stored preferences and joins its buttons to the services and to the
 * screens in the registry. One test-order handler is built first and given to whichever banner is
 * made. A screen that is not registered leaves its handler empty, which in turn leaves out the
 * button or the way that needs it. The caller gets a widget owned by the parent, or nullptr.
 */
#include "ordering_module/view/widgets/ordering_banner.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/view/widgets/add_real_menu_options.h"
#include "ordering_module/view/widgets/dummy_menu_banner.h"
#include "ordering_module/view/widgets/onboarding_promo_banners.h"
#include "ordering_module/view/widgets/test_online_order.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QUrl>

QWidget *orderingBanner(QWidget *parent, bool narrow, OrderingBannerServices services)
{
    if (!AppPref::getIsAdminLogin())
        return nullptr;
    // The menu and orders are kept as plain pointers, so both must outlive the banner. The parent
    // is tracked, and a tap after it has gone does nothing.
    const auto testOrder = [menu = services.menu, orders = services.orders, parent = QPointer<QWidget>(parent)] {
        if (!menu || !orders || !parent)
            return;
        // Each tap reports on its own; nothing waits for an earlier one.
        QCoro::connect(placeTestOnlineOrder(*menu, *orders), parent.data(), [] {});
    };
    const nav::Registry &registry = nav::registry();
    if (AppPref::getIsDummyData()) {
        AddRealMenuOptions::Ways ways;
        if (const auto upload = registry.get<nav::Id::AiMenuUpload>())
            ways.aiUpload = [upload] { return upload(true, true); };
        if (const auto manage = registry.get<nav::Id::ManageMenu>())
            ways.manualEntry = manage;
        ways.menu = services.menu;
        ways.clear = services.clearSampleMenu;
        std::function<void()> addRealMenu;
        // With no way to offer, addRealMenu stays empty and the banner is built without its add
        // button.
        if (ways.any()) {
            const QPointer<QWidget> context(parent);
            addRealMenu = [context, ways] {
                // If the parent has gone by the time of the tap, the navigator's context takes its
                // place.
                showAddRealMenuChooser(context ? context.data() : navigatorKey().context(), ways);
            };
        }
        return new DummyMenuBanner(std::move(addRealMenu), testOrder, narrow, parent);
    }
    // Asked after the sample-menu test, so an admin with sample data keeps that banner even once
    // the questions are answered.
    if (AppPref::getQuestionCompleted())
        return nullptr;
    OnboardingPromoBanners::Actions actions;
    actions.openWebsite = [open = services.openUrl, domain = services.storefrontDomain] {
        // Read at the tap: the sub-domain may have been set meanwhile.
        if (open)
            open(webStoreUrl(AppPref::getShopSubDomain(), domain));
    };
    if (const auto questions = registry.get<nav::Id::OnboardingQuestions>())
        actions.startTakingOrders = [questions] { navigatorKey().push(questions()); };
    actions.placeTestOrder = testOrder;
    return new OnboardingPromoBanners(std::move(actions), services.storefrontDomain, narrow, parent);
}
