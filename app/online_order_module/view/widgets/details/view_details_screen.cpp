/*
 * Assembles the details of one order: an app bar when shown as a page, then a scroll area holding
 * the customer card, the items card and the action buttons. The widgets are built once in the
 * constructor. Going back and the actions' close both lead to closePage, which removes the page
 * through the navigator.
 */
#include "online_order_module/view/widgets/details/view_details_screen.h"

#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/details/order_action_buttons.h"
#include "online_order_module/view/widgets/details/order_customer_info_card.h"
#include "online_order_module/view/widgets/details/order_items_card.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace onlineorder {

// Hands over to the other constructor with the program's own services, so both ways build the same
// screen.
ViewDetailsScreen::ViewDetailsScreen(const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage, QWidget *parent)
    : ViewDetailsScreen(programDetailsServices(), order, tab, isPage, parent)
{
}

ViewDetailsScreen::ViewDetailsScreen(DetailsActionServices services, const OrderDetailsModel &order, OnlineOrderTab tab,
                                     bool isPage, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("viewDetailsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (isPage) {
        MobileAppBarOptions options;
        options.title = l10n::tr("online_order_details");
        // The callback holds a guarded pointer, so a call after the screen is destroyed does
        // nothing.
        QPointer<ViewDetailsScreen> self(this);
        options.onBack = [self] {
            if (self)
                self->closePage();
        };
        layout->addWidget(new CustomMobileAppBar(std::move(options), {}, this));
    }
    // The pane of the wide desk keeps the wide sizes whatever the window.
    const QWidget *context = parent ? parent : navigatorKey().host();
    const bool isMobile = isPage && Responsive::isMobile(context);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("detailsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(isMobile ? 8 : 12, 12, isMobile ? 8 : 12, 12);
    column->setSpacing(12);
    column->addWidget(new OrderCustomerInfoCard(order, isMobile, body));
    column->addWidget(new OrderItemsCard(order, isMobile, body));
    if (isPage) {
        QPointer<ViewDetailsScreen> self(this);
        // Overwrites a close passed in by the caller. It has to happen before the services are
        // moved into the buttons below.
        services.close = [self] {
            if (self)
                self->closePage();
        };
    } else {
        // A pane has no page to pop, so its buttons get an empty function.
        services.close = {};
    }
    m_actions = new OrderActionButtons(std::move(services), order, tab, isPage, body);
    column->addWidget(m_actions);
    column->addStretch(1);
    // Qt wants the layout in place before setWidget; the scroll area then owns the body.
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

void ViewDetailsScreen::closePage()
{
    Navigator &navigator = navigatorKey();
    // Without this test a late or repeated call would pop whatever other screen is on top by then.
    if (navigator.current() == this)
        navigator.pop();
}

}   // namespace onlineorder
