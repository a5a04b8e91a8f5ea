/*
 * Lays out the shop's payment methods as a grid of tiles and shows a card authorisation field
 * while a card method is selected. The selection lives in the payment methods provider: pick()
 * writes it there and then runs the credit check, and the provider's changed signal brings
 * refresh() to redraw the tiles. The widget keeps the ids and selection it last drew, so that
 * signals which alter neither leave the tiles in place.
 */
#include "ordering_module/checkout/view/widgets/payment_method_widget.h"

#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/credit_gate_dialog.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QCoro/QCoroTask>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTilesPerRow = 4;

bool isCreditAccountName(const QString &name)
{
    // The whole name has to match, apart from case and outer spaces: " Credit Account " does,
    // "Credit Account 2" does not.
    return name.trimmed().compare(QLatin1String("credit account"), Qt::CaseInsensitive) == 0;
}

}   // namespace

QList<shop::OfflinePaymentMethodDataModel>
PaymentMethodWidget::shownMethods(const QList<shop::OfflinePaymentMethodDataModel> &all, bool hideCreditAccount)
{
    QList<shop::OfflinePaymentMethodDataModel> shown;
    for (const shop::OfflinePaymentMethodDataModel &method : all)
        if (!hideCreditAccount || !isCreditAccountName(method.paymentMethodName))
            shown.append(method);
    return shown;
}

bool PaymentMethodWidget::isCardMethod(const std::optional<shop::OfflinePaymentMethodDataModel> &method)
{
    // Looser than the credit account test: the word may stand anywhere, so "Debit Card" counts. No
    // selection gives false.
    return method && method->paymentMethodName.contains(QLatin1String("card"), Qt::CaseInsensitive);
}

PaymentMethodWidget::PaymentMethodWidget(QLineEdit *cardAuth, bool hideCreditAccount, CheckOutProvider &checkout,
                                         ordering::PaymentMethodsProvider &orders, ConnectivityProvider *connectivity,
                                         QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_orders(orders), m_connectivity(connectivity),
      m_hideCreditAccount(hideCreditAccount)
{
    setObjectName(QStringLiteral("paymentMethodWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(l10n::tr("Settle_print_payment_method"), this);
    title->setProperty("role", QStringLiteral("strong"));
    column->addWidget(title);
    m_loader = commonLoader(this);
    column->addWidget(m_loader);
    m_tiles = new QGridLayout;
    // Measured on the navigator's context when there is one, since this widget has no size of its
    // own yet; the parent is the fallback.
    m_compact = Responsive::isMobile(navigatorKey().context() ? navigatorKey().context() : parent);
    const int gap = m_compact ? 8 : 10;
    m_tiles->setHorizontalSpacing(gap);
    m_tiles->setVerticalSpacing(gap);
    column->addLayout(m_tiles);

    m_cardSection = new QWidget(this);
    auto *card = new QVBoxLayout(m_cardSection);
    card->setContentsMargins(0, 6, 0, 0);
    card->addWidget(new QLabel(l10n::tr("order_detail_card_authorization_code"), m_cardSection));
    if (cardAuth) {
        // setParent() hides a widget, so the field needs the explicit show(). From then on it
        // appears and disappears with the card section.
        cardAuth->setParent(m_cardSection);
        cardAuth->setPlaceholderText(l10n::tr("order_detail_enter_code"));
        cardAuth->show();
        card->addWidget(cardAuth);
    }
    column->addWidget(m_cardSection);

    connect(&m_orders, &ordering::PaymentMethodsProvider::changed, this, &PaymentMethodWidget::refresh);
    refresh();
    // Every showing starts from the stored methods.
    const QPointer<PaymentMethodWidget> self(this);
    // The load waits for the next pass of the event loop, when construction is over. Until then
    // the tiles come from whatever the provider already holds.
    QTimer::singleShot(0, this, [self] {
        if (self)
            QCoro::connect(self->m_orders.getPaymentMethods(), self.data(), [] {});
    });
}

QPushButton *PaymentMethodWidget::tile(const QString &name) const
{
    for (QPushButton *button : m_buttons)
        if (button->text() == name)
            return button;
    return nullptr;
}

void PaymentMethodWidget::refresh()
{
    const QList<shop::OfflinePaymentMethodDataModel> shown =
        shownMethods(m_orders.settlePaymentMethods(), m_hideCreditAccount);
    const std::optional<shop::OfflinePaymentMethodDataModel> selected = m_orders.selectedPaymentMethod();
    const std::optional<int> selectedId = selected ? std::optional<int>(selected->id) : std::nullopt;
    // Set before the early return below, so the card section follows the selection even when the
    // tiles are kept.
    m_cardSection->setVisible(isCardMethod(selected));
    QList<int> ids, shownIds;
    for (const auto &m : shown)
        ids << m.id;
    for (const auto &m : std::as_const(m_shown))
        shownIds << m.id;
    // Same ids in the same order and the same selection mean the tiles stay. With no tiles yet the
    // rebuild always runs, which also sets the loader on the first call.
    if (!m_buttons.isEmpty() && ids == shownIds && selectedId == m_shownSelection)
        return;
    m_shown = shown;
    m_shownSelection = selectedId;
    // A tile may be the sender of the pick that got us here.
    for (QPushButton *old : std::as_const(m_buttons)) {
        m_tiles->removeWidget(old);
        // Deletion waits for the event loop, so the old tile is hidden now to keep it from showing
        // among the new ones.
        old->hide();
        old->deleteLater();
    }
    m_buttons.clear();
    m_loader->setVisible(shown.isEmpty());
    for (int i = 0; i < shown.size(); ++i) {
        const shop::OfflinePaymentMethodDataModel method = shown.at(i);
        // Qt reads a single & in button text as a shortcut marker: "A&B" would appear as "AB", so
        // each one is doubled.
        auto *button =
            new QPushButton(QString(method.paymentMethodName).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        button->setObjectName(QStringLiteral("paymentMethodTile"));
        button->setMinimumSize(m_compact ? 60 : 80, 44);
        button->setMaximumWidth(200);
        const bool active = method.status != 0;
        button->setEnabled(active);
        // An empty selectedId equals no id, so without a selection no tile is highlighted.
        if (selectedId == method.id)
            button->setProperty("variant", QStringLiteral("primary"));
        // The method is captured by value because the local goes away with this loop pass.
        connect(button, &QPushButton::clicked, this, [this, method] { pick(method); });
        // Rows fill left to right: with four per row, tile 5 lands in row 1, column 1, counting
        // from zero.
        m_tiles->addWidget(button, i / kTilesPerRow, i % kTilesPerRow);
        m_buttons << button;
    }
}

void PaymentMethodWidget::pick(const shop::OfflinePaymentMethodDataModel &method)
{
    // Disabled tiles cannot be clicked, but pick() is public and can be called directly, so an
    // inactive method is turned away here too.
    if (method.status == 0)
        return;
    // The selection is stored before the credit check. This may rebuild the tiles while the
    // clicked one is still running its handler; method then refers to that handler's captured
    // copy, which lives on because refresh() defers the deletion.
    m_orders.setSelectedPaymentMethod(method);
    // Without a connectivity provider the check treats the till as online.
    const bool online = !m_connectivity || m_connectivity->isOnline();
    const CreditGateResult result = m_checkout.evaluateCreditSelection(online, method, m_checkout.roundedTotal());
    QCoro::connect(handleCreditGateResult(this, result, m_orders), this, [] {});
}
