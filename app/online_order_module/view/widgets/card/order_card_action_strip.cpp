#include "online_order_module/view/widgets/card/order_card_action_strip.h"

#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/card/order_action_button.h"
#include "online_order_module/view/widgets/details/view_details_screen.h"
#include "online_order_module/view/widgets/dialogs/change_order_status_dropdown.h"
#include "online_order_module/view/widgets/dialogs/order_accept_dialogs.h"
#include "online_order_module/view/widgets/dialogs/order_action_dialogs.h"
#include "shared/dialogs/refund_order_dialog.h"
#include "shared/dialogs/void_order_dialog.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QPointer>

namespace onlineorder {

namespace {

using Button = OrderCardActionStrip::Button;

bool isPaidOrder(const OrderDetailsModel &order)
{
    return order.orderPaidStatus == 1;
}

QString offlineTooltip()
{
    return l10n::tr("online_order_no_internet_connection");
}

// The actions run past the card: a list change may delete it while a
// dialog or the server is still answering.
QCoro::Task<> acceptFlow(QPointer<QWidget> parent, OrderDetailsModel order)
{
    auto asking = askAcceptFor(parent, std::move(order));
    co_await std::move(asking);
}

QCoro::Task<> declineFlow(QPointer<QWidget> parent, QString orderId)
{
    auto asking = askDeclineOrder(parent, std::move(orderId));
    co_await std::move(asking);
}

QCoro::Task<> refundFlow(QPointer<QWidget> parent, QPointer<OnlineOrderProvider> desk, QString orderId)
{
    auto asking = RefundOrderDialog::ask(parent);
    const std::optional<QString> reason = co_await std::move(asking);
    if (!reason || !desk)
        co_return;
    auto refunding = desk->refundOrder(std::move(orderId), *reason);
    co_await std::move(refunding);
}

QCoro::Task<> voidFlow(QPointer<QWidget> parent, QPointer<OnlineOrderProvider> desk, QString orderId)
{
    auto asking = VoidOrderDialog::ask(parent);
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (confirmed != true || !desk)
        co_return;
    auto voiding = desk->voidOrder(std::move(orderId));
    co_await std::move(voiding);
}

QWidget *dialogParent(QWidget *from)
{
    return from ? from->window() : nullptr;
}

}   // namespace

OrderCardActionStrip::OrderCardActionStrip(const DeskServices &services, const OrderDetailsModel &order,
                                           OnlineOrderTab tab, bool isMobile, QWidget *parent)
    : QWidget(parent), m_services(services), m_order(std::make_shared<const OrderDetailsModel>(order)), m_tab(tab),
      m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("orderCardActionStrip"));
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor red = theme::color(theme::kFailureRed);
    const QColor green = theme::color(theme::kSuccessGreen);
    const QColor white = theme::color(theme::kWhite);
    const bool paid = isPaidOrder(order);
    const QString orderId = order.orderId;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);

    auto group = [](QBoxLayout::Direction direction) {
        auto *box = new QBoxLayout(direction);
        box->setSpacing(8);
        return box;
    };
    auto refundVoidGroup = [&] {
        QBoxLayout *box = group(QBoxLayout::LeftToRight);
        if (paid) {
            OrderActionButton *refund =
                add(Button::refund, l10n::tr("online_order_refund_order"), white, teal, {}, true);
            connect(refund, &QAbstractButton::clicked, this, [this, orderId] {
                auto flow = refundFlow(dialogParent(this), m_services.desk, orderId);
                Q_UNUSED(flow);
            });
            box->addWidget(refund);
        }
        OrderActionButton *voidButton =
            add(Button::voidOrder, l10n::tr("online_order_void_order"), white, red, {}, true);
        connect(voidButton, &QAbstractButton::clicked, this, [this, orderId] {
            auto flow = voidFlow(dialogParent(this), m_services.desk, orderId);
            Q_UNUSED(flow);
        });
        box->addWidget(voidButton);
        return box;
    };

    if (tab == OnlineOrderTab::inProgress) {
        QBoxLayout *box = group(isMobile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        box->addLayout(refundVoidGroup());
        m_statusDropdown = new ChangeOrderStatusDropdown(order, false, this);
        box->addWidget(m_statusDropdown);
        row->addLayout(box);
    } else if (tab == OnlineOrderTab::newOrders || tab == OnlineOrderTab::missedOrders) {
        QBoxLayout *box = group(QBoxLayout::LeftToRight);
        OrderActionButton *accept = add(Button::accept, l10n::tr("online_order_accept"), teal, white);
        connect(accept, &QAbstractButton::clicked, this, [this] {
            auto flow = acceptFlow(dialogParent(this), *m_order);
            Q_UNUSED(flow);
        });
        OrderActionButton *decline = add(Button::decline, l10n::tr("online_order_decline"), red, white);
        connect(decline, &QAbstractButton::clicked, this, [this, orderId] {
            auto flow = declineFlow(dialogParent(this), orderId);
            Q_UNUSED(flow);
        });
        box->addWidget(accept);
        box->addWidget(decline);
        row->addLayout(box);
    } else if (tab == OnlineOrderTab::completed) {
        row->addLayout(refundVoidGroup());
    }
    row->addStretch(1);

    QBoxLayout *viewGroup = group(QBoxLayout::LeftToRight);
    if (!paid && order.paymentMethod.toLower() == QLatin1String("online")) {
        OrderActionButton *sync =
            add(Button::sync, l10n::tr("order_detail_sync"), green, white, QStringLiteral("assets/chrome/sync.svg"));
        connect(sync, &QAbstractButton::clicked, this, [this, orderId] {
            if (!m_services.desk)
                return;
            auto syncing = m_services.desk->updateRazorpayOrderPaidStatus(orderId);
            Q_UNUSED(syncing);
        });
        viewGroup->addWidget(sync);
    }
    OrderActionButton *view =
        add(Button::view, l10n::tr("online_order_view"), teal, white, QStringLiteral("assets/eye.svg"));
    connect(view, &QAbstractButton::clicked, this, &OrderCardActionStrip::onViewTapped);
    viewGroup->addWidget(view);
    row->addLayout(viewGroup);

    if (tab == OnlineOrderTab::completed && !paid) {
        OrderActionButton *markPaid = add(Button::markPaid, l10n::tr("online_order_mark_as_paid"), green, white);
        connect(markPaid, &QAbstractButton::clicked, this, [this, orderId] {
            if (!m_services.desk)
                return;
            auto marking = m_services.desk->markOrderAsPaid(orderId);
            Q_UNUSED(marking);
        });
        column->addWidget(markPaid);
    }

    if (m_services.desk)
        connect(m_services.desk, &OnlineOrderProvider::changed, this, &OrderCardActionStrip::refreshState);
    if (m_services.connectivity)
        connect(m_services.connectivity, &ConnectivityProvider::changed, this, &OrderCardActionStrip::refreshState);
    refreshState();
}

OrderCardActionStrip::~OrderCardActionStrip() = default;

OrderActionButton *OrderCardActionStrip::button(Button which) const
{
    const auto found = m_buttons.find(which);
    return found == m_buttons.end() ? nullptr : found->second;
}

OrderActionButton *OrderCardActionStrip::add(Button which, const QString &text, const QColor &background,
                                             const QColor &textColour, const QString &icon, bool outlined)
{
    OrderActionButton::Look look{background, textColour, std::nullopt};
    if (outlined)
        look.border = textColour;
    auto *button = new OrderActionButton(text, look, m_isMobile, icon, this);
    button->setObjectName(QStringLiteral("orderAction") + QString::number(int(which)));
    m_buttons[which] = button;
    return button;
}

void OrderCardActionStrip::refreshState()
{
    const bool offline = !m_services.isOnline();
    OnlineOrderProvider *desk = m_services.desk;
    const QString &orderId = m_order->orderId;
    auto inFlight = [&](OrderAction action) { return desk && desk->isActionInFlight(orderId, action); };

    if (OrderActionButton *accept = button(Button::accept)) {
        const bool autoAccepted = m_tab == OnlineOrderTab::newOrders && AppPref::getAutoAcceptOnlineOrder();
        // Only the connection explains itself: automatic acceptance is the
        // restaurant's own choice.
        const QString tooltip = offline ? offlineTooltip() : QString();
        accept->setDisabledState(offline || autoAccepted, tooltip);
        if (OrderActionButton *decline = button(Button::decline))
            decline->setDisabledState(offline || autoAccepted, tooltip);
    }
    const std::pair<Button, OrderAction> serverButtons[] = {{Button::refund, OrderAction::refund},
                                                            {Button::voidOrder, OrderAction::voidOrder},
                                                            {Button::markPaid, OrderAction::markPaid},
                                                            {Button::sync, OrderAction::syncPayment}};
    for (const auto &[which, action] : serverButtons) {
        if (OrderActionButton *shown = button(which)) {
            shown->setBusy(inFlight(action));
            shown->setDisabledState(offline, offlineTooltip());
        }
    }
    refreshView();
}

void OrderCardActionStrip::refreshView()
{
    OrderActionButton *view = button(Button::view);
    if (!view)
        return;
    const bool closes = !m_isMobile && m_services.desk && m_services.desk->selectedTab() == m_tab
                        && m_services.desk->tabState(m_tab).selectedOrder
                        && m_services.desk->tabState(m_tab).selectedOrder->orderId == m_order->orderId;
    const QColor background = theme::color(closes ? theme::kFailureRed : theme::kBrandTeal);
    view->setLook(l10n::tr(closes ? "online_order_close" : "online_order_view"),
                  {background, theme::color(theme::kWhite), std::nullopt});
}

void OrderCardActionStrip::onViewTapped()
{
    if (m_isMobile) {
        navigatorKey().push(new ViewDetailsScreen(*m_order, m_tab, true));
        return;
    }
    OnlineOrderProvider *desk = m_services.desk;
    if (!desk)
        return;
    const std::optional<OrderDetailsModel> &selected = desk->tabState(m_tab).selectedOrder;
    if (desk->selectedTab() == m_tab && selected && selected->orderId == m_order->orderId)
        desk->selectOrder(std::nullopt);
    else
        desk->selectOrder(*m_order);
}

}   // namespace onlineorder
