/*
 * Warns about a refused credit payment and, once the warning is dismissed, puts the payment method
 * back to the default. The dialog only displays; the coroutine decides whether to show it and what
 * follows.
 */
#include "ordering_module/checkout/view/widgets/credit_gate_dialog.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CreditGateDialog::CreditGateDialog(const CreditGateWarning &warning, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("creditGateDialog"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(warning.title, this);
    title->setObjectName(QStringLiteral("creditGateTitle"));
    column->addWidget(title);
    auto *message = new QLabel(warning.message, this);
    message->setWordWrap(true);
    column->addWidget(message);
    auto *ok = new QPushButton(l10n::tr("ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok);
}

QCoro::Task<> handleCreditGateResult(QWidget *context, CreditGateResult result,
                                     ordering::PaymentMethodsProvider &orders)
{
    const std::optional<CreditGateWarning> warning = creditGateWarning(result);
    if (!warning)
        co_return;
    // The wait below lets other events run, so the context may be destroyed meanwhile; the revert
    // is then skipped. The orders reference gets no such guard and must outlive the wait.
    QPointer<QWidget> guard(context);
    QPointer<CreditGateDialog> dialog = new CreditGateDialog(*warning, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the coroutine waits for finished, which both accepting and
    // rejecting emit.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (guard)
        CheckOutProvider::revertToDefaultPaymentMethod(orders);
}
