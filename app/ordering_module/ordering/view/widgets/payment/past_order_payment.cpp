/*
 * Changes the payment method of a past order and shows how a split payment was made up. The change
 * runs as a coroutine: it checks the order and the user's permission, asks for a method through
 * ChangePaymentMethodDialog and passes the choice to PastOrderProvider. The split payment dialog
 * is separate and only displays the list it is given, with a total from totalPaid.
 */
#include "ordering_module/ordering/view/widgets/payment/past_order_payment.h"

#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_rows.h"
#include "ordering_module/ordering/view/widgets/payment/change_payment_method_dialog.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

// The order is taken by value so that it outlives the wait for the dialog.
QCoro::Task<> changePastOrderPaymentMethod(PastPaymentChange parts, orders::PastOrderModel order, bool compact,
                                           QWidget *parent)
{
    // Both cases end silently: a credit account order has nothing to change here, and an order
    // whose update is still running must not get a second one.
    if (pastrows::isCreditAccount(order.orderObject.paymentMethod) || parts.past.isUpdatingPaymentMethod(order.orderId))
        co_return;
    // Checked before the dialog opens, so a user without the permission gets the toast and no
    // choice to make.
    if (!parts.permissions.allows(settings::OrderPermission::changePaymentMethod)) {
        CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
        co_return;
    }
    // The dialog may stay open for long; the guarded pointer tells afterwards whether the provider
    // still exists, which the plain reference in parts could not.
    QPointer<PastOrderProvider> store(&parts.past);
    // The false keeps credit account methods among the tiles, so an order can be moved to one but
    // not away from it.
    const std::optional<shop::OfflinePaymentMethodDataModel> chosen = co_await ChangePaymentMethodDialog::choose(
        parts.payments, compact, order.orderObject.paymentMethod, false, parent);
    if (!chosen || !store)
        co_return;
    co_await store->updatePaymentMethod(order, order.orderId, order.posOrderId, chosen->paymentMethodName, chosen->id);
}

// An empty list gives 0; amounts of 12.5 and 7.5 give 20.
double totalPaid(const QList<orders::SplitPaymentModel> &payments)
{
    double total = 0;
    for (const orders::SplitPaymentModel &payment : payments)
        total += payment.amount;
    return total;
}

// Reads the list once while building, so later changes to the payments do not show in an open
// dialog.
ShowPaymentMethodDialog::ShowPaymentMethodDialog(const QList<orders::SplitPaymentModel> &payments, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("showPaymentMethodDialog"));
    auto *column = new QVBoxLayout(this);
    // No side margins here, so the band reaches both edges; the headings, rows and total bring
    // their own 12 instead.
    column->setContentsMargins(0, 0, 0, 12);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("splitPaymentBand"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->addWidget(new QLabel(l10n::tr("order_detail_split_payment_details"), band), 1);
    QToolButton *close = dialogparts::circleCloseButton(band);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    bandRow->addWidget(close);
    column->addWidget(band);

    auto *headings = new QHBoxLayout;
    headings->setContentsMargins(12, 0, 12, 0);
    auto *methodHeading = new QLabel(l10n::tr("order_detail_payment_method"), this);
    // Puts the shop's currency in place of the {currency} token; without a stored currency the
    // token becomes empty text.
    auto *amountHeading = new QLabel(l10n::fillTokens(l10n::tr("order_detail_amount_in_currency"),
                                                      {{"{currency}", AppPref::getShopCurrency().value_or(QString())}}),
                                     this);
    for (QLabel *heading : {methodHeading, amountHeading})
        heading->setProperty("role", "columnHeading");
    headings->addWidget(methodHeading, 1);
    headings->addWidget(amountHeading, 0, Qt::AlignRight);
    column->addLayout(headings);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows widget take the width of the scroll area, which pushes the amounts to the
    // right edge under their heading.
    scroll->setWidgetResizable(true);
    auto *rows = new QWidget(scroll);
    rows->setObjectName(QStringLiteral("paymentRows"));
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(12, 0, 12, 0);
    for (const orders::SplitPaymentModel &payment : payments) {
        auto *row = new QFrame(rows);
        row->setObjectName(QStringLiteral("paymentRow"));
        row->setProperty("role", "underlinedRow");
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->addWidget(new QLabel(payment.paymentMethod, row), 1);
        auto *amount = new QLabel(CurrencyFormatter::toCurrency(payment.amount), row);
        amount->setProperty("role", "accentAmount");
        line->addWidget(amount);
        rowsLayout->addWidget(row);
    }
    // Takes up the spare height, so a few rows stay together at the top.
    rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    // Only the rows scroll; the band, headings and total are outside the scroll area and stay in
    // view.
    column->addWidget(scroll, 1);

    auto *total = new QFrame(this);
    total->setObjectName(QStringLiteral("totalPaid"));
    auto *totalRow = new QHBoxLayout(total);
    totalRow->setContentsMargins(12, 8, 12, 0);
    totalRow->addWidget(new QLabel(l10n::tr("order_detail_total_paid"), total), 1);
    auto *sum = new QLabel(CurrencyFormatter::toCurrency(totalPaid(payments)), total);
    sum->setObjectName(QStringLiteral("totalPaidAmount"));
    totalRow->addWidget(sum);
    column->addWidget(total);

    // The width is fixed only when the parent's window is at least kMobileBelow wide; narrower
    // windows, or no parent, leave it to the layout.
    if (parent && parent->window()->width() >= theme::kMobileBelow)
        setFixedWidth(450);
    // At most 70% of the usable screen height: 1000 gives 700, and longer lists scroll.
    if (const QScreen *screen = this->screen())
        setMaximumHeight(int(screen->availableGeometry().height() * 0.7));
}

// The payments are needed only during this call, since the constructor copies what it shows into
// labels.
void ShowPaymentMethodDialog::present(const QList<orders::SplitPaymentModel> &payments, QWidget *parent)
{
    dialogparts::presentDismissible(new ShowPaymentMethodDialog(payments, parent), parent);
}

}   // namespace ordering
