/*
 * Lets the user pick one payment method from checkable tiles, with PaymentMethodsProvider holding
 * both the list and the current selection. A tapped tile writes its method to the provider, and
 * rebuild draws the tiles from the provider again when that signals a change. The Update button
 * copies the provider's selection into m_chosen and accepts. The static choose wraps all this for
 * callers: it opens the dialog, waits for it to finish and hands back m_chosen.
 */
#include "ordering_module/ordering/view/widgets/payment/change_payment_method_dialog.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/dialogs/dialog_parts.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ordering {

namespace {

// The method is told by its name without regard to case, so "Credit Account" and "CREDIT ACCOUNT"
// both match.
bool isCreditAccountMethod(const shop::OfflinePaymentMethodDataModel &method)
{
    return method.paymentMethodName.toLower() == QLatin1String("credit account");
}

}   // namespace

ChangePaymentMethodDialog::ChangePaymentMethodDialog(PaymentMethodsProvider &orders, bool compact,
                                                     const QString &preselect, bool withoutCreditAccount,
                                                     QWidget *parent)
    : QDialog(parent), m_orders(orders), m_withoutCreditAccount(withoutCreditAccount)
{
    setObjectName(QStringLiteral("changePaymentMethodDialog"));
    // Without a parent no minimum width is set; on a wide screen a parent of 1200 gives 480.
    if (parent)
        setMinimumWidth(compact ? parent->width() : int(parent->width() * 0.4));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(l10n::tr("order_detail_change_payment_method"), this);
    heading->setProperty("role", "accentTitle");
    header->addWidget(heading, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto *title = new QLabel(l10n::tr("order_detail_payment_method"), this);
    title->setProperty("role", "dialogTitleBold");
    column->addWidget(title);
    m_tiles = new QVBoxLayout;
    column->addLayout(m_tiles);
    // Until the stored methods are read.
    m_loader = commonLoader(this);
    column->addWidget(m_loader);
    m_update = new QPushButton(l10n::tr("update"), this);
    m_update->setObjectName(QStringLiteral("updateButton"));
    column->addWidget(m_update);
    connect(m_update, &QPushButton::clicked, this, [this] {
        // Copied before accept, because choose reads it once the dialog has finished; closing in
        // another way leaves m_chosen empty.
        m_chosen = m_orders.selectedPaymentMethod();
        accept();
    });
    connect(&orders, &PaymentMethodsProvider::changed, this, &ChangePaymentMethodDialog::rebuild);
    rebuild();
    // Comes after the connect and the first rebuild, since with methods already loaded the
    // coroutine runs to its end right here and sets the selection.
    start(preselect);
}

// Takes the name by value, as the caller's reference may be gone when the coroutine resumes.
QCoro::Task<> ChangePaymentMethodDialog::start(QString preselect)
{
    QPointer<ChangePaymentMethodDialog> self(this);
    if (m_orders.paymentMethods().isEmpty())
        co_await m_orders.getPaymentMethods();
    // The dialog can be deleted while the methods are read, and then no member may be touched.
    if (!self)
        co_return;
    const QList<shop::OfflinePaymentMethodDataModel> methods = m_orders.paymentMethods();
    std::optional<shop::OfflinePaymentMethodDataModel> pick;
    // The preselected name must match exactly and belong to an active method (status 1); otherwise
    // the next loop falls back to the first active one.
    for (const auto &method : methods) {
        if (method.paymentMethodName == preselect && method.status == 1) {
            pick = method;
            break;
        }
    }
    // An inactive method is never preselected; none when all are inactive.
    for (const auto &method : methods) {
        if (pick)
            break;
        if (method.status == 1)
            pick = method;
    }
    // Without stored methods a choice made before stays.
    if (!methods.isEmpty())
        m_orders.setSelectedPaymentMethod(pick);
}

// Filters a copy at drawing time, so the provider's own list keeps its credit account.
QList<shop::OfflinePaymentMethodDataModel> ChangePaymentMethodDialog::shownMethods() const
{
    QList<shop::OfflinePaymentMethodDataModel> shown;
    for (const auto &method : m_orders.paymentMethods()) {
        if (!m_withoutCreditAccount || !isCreditAccountMethod(method))
            shown.append(method);
    }
    return shown;
}

void ChangePaymentMethodDialog::rebuild()
{
    // takeAt gives up the layout item but leaves its widget on the dialog, so both are deleted.
    while (QLayoutItem *item = m_tiles->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<shop::OfflinePaymentMethodDataModel> selected = m_orders.selectedPaymentMethod();
    for (const shop::OfflinePaymentMethodDataModel &method : shownMethods()) {
        auto *tile = new QPushButton(method.paymentMethodName, this);
        tile->setObjectName(QStringLiteral("methodTile"));
        tile->setCheckable(true);
        // Compared by id, so two methods with the same name are not both checked.
        tile->setChecked(selected && selected->id == method.id);
        tile->setEnabled(method.status == 1);
        // Teal marks the choice; an inactive method is greyed.
        tile->setProperty("variant", "methodTile");
        // The method is captured by value because the list looped over is a temporary.
        connect(tile, &QPushButton::clicked, this, [this, method] { m_orders.setSelectedPaymentMethod(method); });
        m_tiles->addWidget(tile);
    }
    m_loader->setVisible(m_orders.paymentMethods().isEmpty());
    m_update->setEnabled(selected && selected->status == 1);
}

QCoro::Task<std::optional<shop::OfflinePaymentMethodDataModel>>
ChangePaymentMethodDialog::choose(PaymentMethodsProvider &orders, bool compact, QString preselect,
                                  bool withoutCreditAccount, QWidget *parent)
{
    // A parent that goes away takes the dialog with it; the guarded pointer then turns null and
    // none is returned.
    QPointer<ChangePaymentMethodDialog> dialog =
        new ChangePaymentMethodDialog(orders, compact, preselect, withoutCreditAccount, parent);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<shop::OfflinePaymentMethodDataModel> chosen;
    if (dialog) {
        chosen = dialog->chosen();
        // The choice is copied out first, as the dialog is freed once the event loop gets to it.
        dialog->deleteLater();
    }
    co_return chosen;
}

}   // namespace ordering
