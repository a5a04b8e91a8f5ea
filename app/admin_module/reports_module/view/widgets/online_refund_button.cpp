/*
 * Shows either a dash or a refund button for one order and runs the refund steps behind a press.
 * Each row listens to the same search object, so a refund or sync started anywhere updates every
 * row's button through follow. The press itself runs in a static coroutine that holds its own
 * copies of the order id and amount and a guarded pointer to the screen. The search object is held
 * by reference and must outlive both the widget and a running refund.
 */
#include "admin_module/reports_module/view/widgets/online_refund_button.h"

#include "admin_module/reports_module/controller/customer_order_search.h"
#include "admin_module/reports_module/view/widgets/admin_password_dialog.h"
#include "admin_module/reports_module/view/widgets/refund_dialog.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace reports {

namespace refund_button_parts {

// The guarded pointer covers a deleted screen, the visibility test one that was left but still
// exists.
bool stillShown(const QPointer<QWidget> &screen)
{
    return screen && screen->isVisible();
}

}   // namespace refund_button_parts

OnlineRefundButton::OnlineRefundButton(CustomerOrderSearch &search, QWidget *screen, CustomerOrderModel order,
                                       QWidget *parent)
    : QWidget(parent), m_search(search), m_screen(screen), m_order(std::move(order))
{
    setObjectName(QStringLiteral("onlineRefundButton"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    m_dash = new QLabel(QStringLiteral("-"), this);
    m_dash->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(14, theme::color(theme::kTextPrimary)).applyTo(m_dash);
    line->addWidget(m_dash);
    // Both labels fit, so the button keeps its width when the label changes.
    m_button = new BusyButton(l10n::tr("report_refunded"), QStringLiteral("primary"), this);
    m_button->setMinimumHeight(30);
    m_button->setMinimumWidth(m_button->sizeHint().width());
    connect(m_button, &QPushButton::clicked, this,
            [this] { refundOrder(m_screen, m_search, m_order.orderId, m_order.totalAmount); });
    line->addWidget(m_button);
    connect(&m_search, &CustomerOrderSearch::changed, this, &OnlineRefundButton::follow);
    follow();
}

bool OnlineRefundButton::offersRefund(const CustomerOrderModel &order)
{
    // Trimming and lower-casing make " Failed " count as "failed". An online order with an empty
    // status still gets a button, though follow may leave it disabled.
    const QString status = order.razorpayStatus.trimmed().toLower();
    return order.isOnline() && status != QLatin1String("failed") && status != QLatin1String("created");
}

void OnlineRefundButton::refresh(const CustomerOrderModel &order)
{
    m_order = order;
    follow();
}

BusyButton *OnlineRefundButton::button() const
{
    // Asks whether the button is hidden relative to this widget, so the answer is right even
    // before the row itself is on screen.
    return m_button->isVisibleTo(this) ? m_button : nullptr;
}

void OnlineRefundButton::follow()
{
    const bool offered = offersRefund(m_order);
    m_dash->setVisible(!offered);
    m_button->setVisible(offered);
    if (!offered)
        return;
    // Only the row whose order is being refunded spins; the others are just disabled.
    const bool refundingThis = m_search.isRefunding() && m_search.refundingOrderId() == m_order.orderId;
    m_button->setBusy(false);
    m_button->setText(m_order.displayPaymentStatus());
    m_button->setBusy(refundingThis);
    // Comes after setBusy so that this decision on the enabled state is the last one. While this
    // row spins, the state is left to the busy button.
    if (!refundingThis)
        m_button->setEnabled(!m_search.isRefunding() && !m_search.isSyncing() && m_order.isRefundable());
}

QCoro::Task<> OnlineRefundButton::refundOrder(QPointer<QWidget> screen, CustomerOrderSearch &search, QString orderId,
                                              double amount)
{
    // The screen is tested again after each dialog, because it can be closed or deleted while the
    // coroutine is suspended. Leaving at any step before the last means no refund is requested.
    if (!refund_button_parts::stillShown(screen))
        co_return;
    // The amount is passed as text with two decimals, so 12.5 becomes "12.50".
    auto confirming = RefundDialog::ask(screen, orderId, QString::number(amount, 'f', 2));
    const bool confirmed = co_await std::move(confirming);
    if (!confirmed || !refund_button_parts::stillShown(screen))
        co_return;
    auto checking = AdminPasswordDialog::ask(screen, search, orderId);
    const bool verified = co_await std::move(checking);
    if (!verified || !refund_button_parts::stillShown(screen))
        co_return;
    auto refunding = search.refundRazorpayOrder(orderId);
    co_await std::move(refunding);
}

}   // namespace reports
