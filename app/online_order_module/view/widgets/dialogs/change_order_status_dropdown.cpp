/*
 * Shows the status of an accepted order in a combo box and sends a picked one to the desk. The
 * entries come from the order's delivery method, and the selected one is worked out from the
 * order's numeric status. A pick does not move the box by itself: it snaps back to the known
 * status, pickStatus sends the change, and refresh takes over the order as the desk then holds it.
 * The completing status of an unpaid order first asks whether the payment was received.
 */
#include "online_order_module/view/widgets/dialogs/change_order_status_dropdown.h"

#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/dialogs/payment_confirmation_dialog.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>

namespace onlineorder {

ChangeOrderStatusDropdown::ChangeOrderStatusDropdown(const OrderDetailsModel &order, bool closeOnChange,
                                                     QWidget *parent)
    : ChangeOrderStatusDropdown(order, closeOnChange, OrderDialogServices::fromRegistry(), parent)
{
}

// The entries are fixed here from the delivery method; refresh replaces m_order later but does not
// rebuild them.
ChangeOrderStatusDropdown::ChangeOrderStatusDropdown(const OrderDetailsModel &order, bool closeOnChange,
                                                     OrderDialogServices services, QWidget *parent)
    : QWidget(parent), m_order(order), m_closeOnChange(closeOnChange), m_services(std::move(services)),
      m_entries(getOrderStatus(order.deliveryMethod))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QFrame(this);
    box->setProperty("role", "panel");
    outer->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    m_combo = new QComboBox(box);
    m_combo->setObjectName(QStringLiteral("statusBox"));
    m_combo->setPlaceholderText(l10n::tr("online_order_update_order_status"));
    // The label is translated but the item data is the untranslated value, so lookups and the
    // value sent to the desk do not depend on the language.
    for (const StatusEntry &entry : std::as_const(m_entries))
        m_combo->addItem(l10n::tr(entry.labelKey), entry.value);
    row->addWidget(m_combo, 1);
    m_spinner = new ProgressSpinner(16, theme::color(theme::kBlack), box);
    m_spinner->hide();
    row->addWidget(m_spinner);

    // Picking the current entry again sends it again.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        // The signal is activated, which only a user's choice emits, so the setCurrentIndex calls
        // in showCurrent do not start a change.
        const QString value = m_combo->itemData(index).toString();
        // Puts the box back on the order's known status, so a pick that is refused or abandoned is
        // not left showing.
        showCurrent();
        auto picking = pickStatus(value);
        Q_UNUSED(picking);   // runs on by itself
    });
    showCurrent();
    followDeskAndConnection(m_services, this, [this] { refresh(); });
}

QList<ChangeOrderStatusDropdown::StatusEntry> ChangeOrderStatusDropdown::getOrderStatus(const QString &deliveryMethod)
{
    // The first step is common to the three methods. Each list must end with its completing
    // status, because pickStatus recognises completion by the last position.
    const StatusEntry preparing{QStringLiteral("Order Preparing"), "online_order_order_preparing"};
    if (deliveryMethod == QLatin1String("Home Delivery"))
        return {preparing,
                {QStringLiteral("Ready to Deliver"), "online_order_ready_to_deliver"},
                {QStringLiteral("Picked up By Driver"), "online_order_picked_up_by_driver"},
                {QStringLiteral("Delivered"), "online_order_delivered"}};
    if (deliveryMethod == QLatin1String("Dine In"))
        return {preparing,
                {QStringLiteral("Ready to Served"), "online_order_ready_to_served"},
                {QStringLiteral("Order Served"), "online_order_order_served"}};
    if (deliveryMethod == QLatin1String("Take Away"))
        return {preparing,
                {QStringLiteral("Ready for Pickup"), "online_order_ready_for_pickup"},
                {QStringLiteral("Picked up"), "online_order_picked_up"}};
    return {};
}

QStringList ChangeOrderStatusDropdown::getLocalizedOrderStatus(const QString &deliveryMethod)
{
    QStringList labels;
    for (const StatusEntry &entry : getOrderStatus(deliveryMethod))
        labels.append(l10n::tr(entry.labelKey));
    return labels;
}

// Translates the numeric status into one of the values getOrderStatus offers for the same method;
// the strings must match exactly, or showCurrent finds no entry.
QString ChangeOrderStatusDropdown::getOrderStatusValue(const OrderDetailsModel &order)
{
    const QString &method = order.deliveryMethod;
    const bool delivery = method == QLatin1String("Home Delivery");
    const bool dineIn = method == QLatin1String("Dine In");
    const bool takeAway = method == QLatin1String("Take Away");
    switch (order.orderStatus) {
    case 2:
        return QStringLiteral("Order Preparing");
    case 100:
        return delivery   ? QStringLiteral("Ready to Deliver")
               : dineIn   ? QStringLiteral("Ready to Served")
               : takeAway ? QStringLiteral("Ready for Pickup")
                          : QString();
    // Dine In has no picked-up step, so status 5 gives an empty value there. Take Away shows
    // Picked up for both 5 and 6, as its list has no later entry.
    case 5:
        return delivery ? QStringLiteral("Picked up By Driver") : takeAway ? QStringLiteral("Picked up") : QString();
    case 6:
        return delivery   ? QStringLiteral("Delivered")
               : dineIn   ? QStringLiteral("Order Served")
               : takeAway ? QStringLiteral("Picked up")
                          : QString();
    default:
        return QString();
    }
}

void ChangeOrderStatusDropdown::showCurrent()
{
    // An empty or unlisted value makes findData return -1, which clears the selection and brings
    // up the placeholder text.
    m_combo->setCurrentIndex(m_combo->findData(getOrderStatusValue(m_order)));
}

void ChangeOrderStatusDropdown::refresh()
{
    OnlineOrderProvider *desk = m_services.desk;
    // The order as the desk holds it now: a change it applied shows here.
    if (desk) {
        // Looks only among the orders in progress; if this one is no longer there, the last known
        // copy stays.
        for (const OrderDetailsModel &held : desk->tabState(OnlineOrderTab::inProgress).orders)
            if (held.orderId == m_order.orderId) {
                m_order = held;
                break;
            }
    }
    const bool changing = desk && desk->isChangingOrderStatus(m_order.orderId);
    const bool online = m_services.isOnline();
    m_combo->setEnabled(desk && !changing && online);
    m_combo->setToolTip(online ? QString() : l10n::tr("online_order_no_internet_connection"));
    m_spinner->setVisible(changing);
    // While the list is open the selection is left alone, so an update from the desk does not move
    // it under the user's hand.
    if (!m_combo->view()->isVisible())
        showCurrent();
}

QCoro::Task<> ChangeOrderStatusDropdown::pickStatus(QString value)
{
    // The widget may be destroyed while the question or the change is pending, so the rest works
    // on locals and checks this pointer before touching members.
    QPointer<ChangeOrderStatusDropdown> self(this);
    QPointer<OnlineOrderProvider> desk = m_services.desk;
    // Also stops a second pick for the same order while its first change is still running.
    if (value.isEmpty() || !desk || desk->isChangingOrderStatus(m_order.orderId))
        co_return;
    const QString orderId = m_order.orderId;
    // For Home Delivery only Delivered counts as completing, being the last entry. The empty check
    // matters because last() must not be called on an empty list.
    const bool completing = !m_entries.isEmpty() && m_entries.last().value == value;
    const bool paid = m_order.paymentMethod == QLatin1String("Online")
                      || QString::number(m_order.orderPaidStatus) == QLatin1String("1");
    // Left unset, it means the payment question got no answer, and then no change is sent.
    std::optional<QString> paidFlag;
    // Steps before the last send 0 without asking, as the question belongs to completion only.
    if (!completing) {
        paidFlag = QStringLiteral("0");
    } else if (paid) {
        paidFlag = QStringLiteral("1");
    } else {
        auto asking = PaymentConfirmationDialog::ask(this);
        const std::optional<bool> received = co_await std::move(asking);
        if (received)
            paidFlag = *received ? QStringLiteral("1") : QStringLiteral("0");
    }
    bool refused = false;
    // The desk is checked again because it may have gone while the question was open.
    if (paidFlag && desk) {
        auto changing = desk->changeOrderStatus(orderId, value, *paidFlag);
        refused = !co_await std::move(changing);
    }
    if (!self)
        co_return;
    self->showCurrent();
    // A refused change leaves the page open on the unchanged order.
    if (self->m_closeOnChange && !refused)
        emit self->closeRequested();
}

}   // namespace onlineorder
