/*
 * Keeps a stack with a permanent hint page and at most one details screen, which is replaced
 * rather than updated. The desk's change signal runs follow(), which reduces the selection to
 * order id, tab, status and paid status and rebuilds only when one of them moved.
 */
#include "online_order_module/view/widgets/order_details_pane.h"

#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/details/view_details_screen.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

QLabel *paneHint(const QString &text, QFont::Weight weight, int pixels, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

}   // namespace

OrderDetailsPane::OrderDetailsPane(const DeskServices &services, QWidget *parent)
    : QStackedWidget(parent), m_services(services), m_empty(new QWidget(this))
{
    setObjectName(QStringLiteral("orderDetailsPane"));
    m_empty->setObjectName(QStringLiteral("noOrderDetails"));
    auto *column = new QVBoxLayout(m_empty);
    column->setSpacing(10);
    column->addStretch(1);
    auto *picture = new QLabel(m_empty);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/NoOrders.svg"), QSize(120, 120), std::nullopt, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addWidget(paneHint(l10n::tr("online_order_no_order_details_found"), QFont::DemiBold, 18, m_empty));
    column->addWidget(paneHint(l10n::tr("online_order_tap_to_view_details"), QFont::Light, 14, m_empty));
    column->addStretch(1);
    addWidget(m_empty);
    if (m_services.desk)
        connect(m_services.desk, &OnlineOrderProvider::changed, this, &OrderDetailsPane::follow);
    follow();
}

void OrderDetailsPane::follow()
{
    const OnlineOrderProvider *desk = m_services.desk;
    // A pointer to the desk's optional, so that "no desk" and "no selection" both end up as any
    // being false.
    const std::optional<OrderDetailsModel> *selected = desk ? &desk->selectedOrder() : nullptr;
    const bool any = selected && selected->has_value();
    const int tab = desk ? int(desk->selectedTab()) : -1;
    const QString orderId = any ? (*selected)->orderId : QString();
    const int status = any ? (*selected)->orderStatus : 0;
    const int paid = any ? (*selected)->orderPaidStatus : 0;
    // The last condition checks that the right page is really up, besides the four values. If the
    // same order goes from paid status 0 to 1, the screen is built again; a signal that touches
    // none of the four leaves it, and its scroll position, alone.
    if (orderId == m_orderId && tab == m_tab && status == m_status && paid == m_paid
        && (any ? m_details != nullptr : currentWidget() == m_empty))
        return;
    m_orderId = orderId;
    m_tab = tab;
    m_status = status;
    m_paid = paid;
    if (m_details) {
        // removeWidget only takes the page out of the stack and does not delete it. The deletion
        // waits for the event loop, so a handler of the old screen that led here can still finish.
        removeWidget(m_details);
        m_details->deleteLater();
        m_details = nullptr;
    }
    if (!any) {
        setCurrentWidget(m_empty);
        return;
    }
    m_details = new ViewDetailsScreen(**selected, desk->selectedTab(), false, this);
    addWidget(m_details);
    setCurrentWidget(m_details);
}

}   // namespace onlineorder
