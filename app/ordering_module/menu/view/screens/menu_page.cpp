/*
 * Shared frame for the menu's full pages: picks the app bar, closes a page whichever way it was
 * shown, and passes dialog and background helpers on to the shared code.
 */
#include "ordering_module/menu/view/screens/menu_page.h"

#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"

#include <QDialog>
#include <QPalette>
#include <QWidget>

namespace menu {

QWidget *menuPageAppBar(const QString &title, bool narrow, std::function<void()> onBack, QWidget *page)
{
    if (narrow) {
        MobileAppBarOptions bar;
        bar.title = title;
        bar.onBack = std::move(onBack);
        return new CustomMobileAppBar(std::move(bar), {}, page);
    }
    // The default context serves when none is registered. onBack goes to the narrow bar alone;
    // this one is made in CloseScreen mode.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, page);
}

void closeMenuPage(QWidget *page)
{
    Navigator &navigator = navigatorKey();
    if (navigator.contains(page)) {
        // popUntil leaves the page itself on top, so one more pop takes it off.
        navigator.popUntil(page);
        navigator.pop();
    } else {
        page->close();
    }
}

QWidget *presentDismissible(QDialog *dialog, QWidget *host)
{
    return dialogparts::presentDismissible(dialog, host);
}

void paintWhite(QWidget *widget)
{
    AppStyle::paintWhite(widget);
}

}   // namespace menu
