/*
 * Puts two title bars into a screen's column and shows one of them by window kind. Both are built
 * once as children of the screen, so showFor() just flips visibility and can run on each layout;
 * until its first call neither bar is hidden.
 */
#include "settings/view/settings_app_bars.h"

#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"

#include <QVBoxLayout>

namespace settings {

SettingsAppBars::SettingsAppBars(const QString &title, QVBoxLayout *column, QWidget *screen)
    : SettingsAppBars(title, column, screen, Options{})
{
}

SettingsAppBars::SettingsAppBars(const QString &title, QVBoxLayout *column, QWidget *screen, Options options)
{
    ChromeContext chrome;
    // Without a registered context the back-office bar gets a default-constructed one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, screen);
    m_adminBar->setOnBack(options.onBack);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    phone.onBack = options.onBack;
    phone.showHelpVideo = options.helpVideo;
    // Without the help video the handler is an empty function.
    m_mobileBar = new CustomMobileAppBar(
        phone, options.helpVideo ? CustomMobileAppBar::registryVideoHelp() : std::function<void(const QString &)>{},
        screen);
    column->addWidget(m_mobileBar);
}

void SettingsAppBars::showFor(bool phone) const
{
    m_adminBar->setVisible(!phone);
    m_mobileBar->setVisible(phone);
}

}   // namespace settings
