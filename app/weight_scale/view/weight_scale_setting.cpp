/*
 * Lays out the settings page: an app bar that suits the device, then two panels given the same
 * controller, through which they share the scale's state. Once the event loop runs, the page asks
 * that controller to load the ports.
 */
#include "weight_scale/view/weight_scale_setting.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/responsive.h"
#include "weight_scale/controller/weight_scale_controller.h"
#include "weight_scale/view/scale_connect_screen.h"
#include "weight_scale/view/scale_test_screen.h"

#include <QBoxLayout>
#include <QTimer>

namespace weightscale {

WeightScaleSetting::WeightScaleSetting(WeightScaleController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("WeightScaleSetting"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The parent is measured when there is one, since this widget has not been laid out yet. The
    // choice is made once: a later resize changes neither the bar nor the direction of the panels.
    const bool phone = Responsive::isMobile(parent ? parent : this);
    if (phone) {
        MobileAppBarOptions options;
        options.title = l10n::tr("weight_scale_machine_setting");
        column->addWidget(new CustomMobileAppBar(options, {}, this));
    } else {
        // A default context stands in when none is registered, so the page can be built without
        // one.
        ChromeContext chrome;
        if (getIt().isRegistered<ChromeContext>())
            chrome = getIt().get<ChromeContext>();
        column->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen,
                                                l10n::tr("weight_scale_machine_setting"), chrome, this));
    }
    auto *body = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    m_connect = new ScaleConnectScreen(m_controller, this);
    m_test = new ScaleTestScreen(m_controller, this);
    body->addWidget(m_connect, 1);
    body->addWidget(m_test, 1);
    column->addLayout(body, 1);
    // Each visit refreshes the ports once, after the first frame.
    QTimer::singleShot(0, this, [this] {
        // The timer is bound to this widget, so a page deleted before it fires starts no load. The
        // task is not awaited.
        auto loading = m_controller.loadPorts();
        Q_UNUSED(loading);
    });
}

}   // namespace weightscale
