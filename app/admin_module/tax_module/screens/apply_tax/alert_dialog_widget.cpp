/*
 * Asks for confirmation before a tax is applied to, or removed from, all items or all deals, and
 * runs the operation once confirmed. confirm() locks the dialog and starts runConfirm(), which
 * awaits the provider, sends the menu change notice and then closes the dialog if it still exists.
 * While work is under way, the dialog's own flag and the provider's busy flag together block both
 * buttons and closing by the user. The provider's changed() signal keeps the buttons in step.
 */
#include "admin_module/tax_module/screens/apply_tax/alert_dialog_widget.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tax {

namespace {

constexpr int kBadgeSize = 64;
// Half the badge, which leaves a margin of 16 on each side of the sign.
constexpr int kWarningSize = 32;

// The pale disc of the accent colour with the warning sign in it.
QPixmap warningBadge(const QColor &accent, qreal ratio)
{
    // Sized in device pixels: at a ratio of 2 the badge has 128 by 128 pixels but still covers 64
    // by 64 on screen.
    QPixmap badge(QSize(kBadgeSize, kBadgeSize) * ratio);
    // Set before the painter is opened, so that all drawing below counts in logical units.
    badge.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; without this the corners around the disc would show it.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CustomColors::liteFrom(accent));
    painter.drawEllipse(QRectF(0, 0, kBadgeSize, kBadgeSize));
    const QPixmap sign =
        svgPixmap(QStringLiteral("assets/warning.svg"), QSize(kWarningSize, kWarningSize), accent, ratio);
    const qreal at = (kBadgeSize - kWarningSize) / 2.0;
    // The source is the sign's full pixel area, so it fills the 32 by 32 box at any ratio.
    painter.drawPixmap(QRectF(at, at, kWarningSize, kWarningSize), sign, QRectF(sign.rect()));
    return badge;
}

// Hands the task back without awaiting it; the caller has to keep it and await it.
QCoro::Task<> operationOnAll(TaxProvider &provider, bool isDeal, bool apply, int taxId, int taxType)
{
    if (isDeal)
        return apply ? provider.applyTaxOnAllDeals(taxId, taxType) : provider.removeTaxOnAllDeals(taxId, taxType);
    return apply ? provider.applyTaxOnAllItems(taxId, taxType) : provider.removeTaxOnAllItems(taxId, taxType);
}

}   // namespace

// Provider and menu sync are kept as references and must outlive the dialog. The texts and colours
// are chosen once, here, from the members set in the initialiser list.
AlertDialogWidget::AlertDialogWidget(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId,
                                     int taxType, QString actionCode, bool isDeal, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_menuSync(menuSync), m_taxId(taxId), m_taxType(taxType),
      m_actionCode(std::move(actionCode)), m_isDeal(isDeal)
{
    setObjectName(QStringLiteral("applyTaxAlertDialog"));
    setWindowTitle(titleText());
    setModal(true);
    setFixedWidth(380);
    // Teal for applying, red for removing; the confirm button's variant below follows the same
    // choice.
    const QColor accent = theme::color(isApplyTax() ? theme::kBrandTeal : theme::kFailureRed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto *badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("alertBadge"));
    badge->setPixmap(warningBadge(accent, devicePixelRatioF()));
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    auto *title = new QLabel(titleText(), this);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(messageText(), this);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(message);
    column->addWidget(message);
    column->addSpacing(4);

    auto *answers = new QHBoxLayout;
    answers->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", "outlinedMuted");
    // Push buttons in a QDialog are auto-default, so without this Enter could press Cancel.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(42);
    connect(m_cancel, &QPushButton::clicked, this, &AlertDialogWidget::reject);
    m_confirm = new BusyButton(titleText(), isApplyTax() ? QStringLiteral("primary") : QStringLiteral("danger"), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setMinimumHeight(42);
    connect(m_confirm, &QPushButton::clicked, this, &AlertDialogWidget::confirm);
    answers->addWidget(m_cancel, 1);
    answers->addWidget(m_confirm, 1);
    column->addLayout(answers);

    connect(&m_provider, &TaxProvider::changed, this, &AlertDialogWidget::refresh);
    // The provider may already be busy when the dialog opens, and no signal would report that.
    refresh();
}

// Serves as window title, heading and label of the confirm button.
QString AlertDialogWidget::titleText() const
{
    return l10n::tr(isApplyTax() ? "apply_tax" : "remove_tax");
}

QString AlertDialogWidget::messageText() const
{
    if (m_isDeal)
        return l10n::tr(isApplyTax() ? "are_you_sure_you_want_to_apply_tax_on_all_deals"
                                     : "are_you_sure_you_want_to_remove_tax_from_applied_deals");
    return l10n::tr(isApplyTax() ? "are_you_sure_you_want_to_apply_tax_on_all_items"
                                 : "are_you_sure_you_want_to_remove_tax_from_applied_items");
}

QPushButton *AlertDialogWidget::cancelButton() const
{
    return m_cancel;
}

QPushButton *AlertDialogWidget::confirmButton() const
{
    return m_confirm;
}

// Cancel, Escape and the window's close button all end up here, so this one check covers them.
void AlertDialogWidget::reject()
{
    // Not abandoned midway: the dialog closes by itself once the operation
    // has ended.
    if (m_running || m_provider.isOnAllBusy())
        return;
    QDialog::reject();
}

void AlertDialogWidget::refresh()
{
    // Both flags are needed: the provider's also covers an operation started elsewhere, and
    // m_running covers the time until runConfirm() has finished.
    const bool busy = m_running || m_provider.isOnAllBusy();
    m_cancel->setEnabled(!busy);
    m_confirm->setBusy(busy);
}

void AlertDialogWidget::confirm()
{
    if (m_running || m_provider.isOnAllBusy())
        return;
    // Must be set before runConfirm() is called: a QCoro task starts at once and may finish within
    // the call, and setting the flag afterwards would leave it on.
    m_running = true;
    refresh();
    auto confirming = runConfirm(QPointer<AlertDialogWidget>(this), m_provider, m_menuSync, m_isDeal, isApplyTax(),
                                 m_taxId, m_taxType);
    // The provider outlives the dialog: the notice goes out even when the
    // dialog was closed from outside meanwhile.
    QCoro::connect(std::move(confirming), &m_provider, [] {});
}

QCoro::Task<> AlertDialogWidget::runConfirm(QPointer<AlertDialogWidget> dialog, TaxProvider &provider,
                                            menusync::MenuSyncProvider &menuSync, bool isDeal, bool apply, int taxId,
                                            int taxType)
{
    // Everything needed comes in as parameters, since the dialog may be destroyed during the wait.
    // The task carries no result, so the steps after it run whatever the outcome.
    auto operation = operationOnAll(provider, isDeal, apply, taxId, taxType);
    co_await std::move(operation);
    // Not awaited: the reply is not used and the dialog need not wait for it.
    auto notice = menuSync.updateMenuChange();
    // Connecting keeps the notice running after this coroutine has returned.
    QCoro::connect(std::move(notice), &menuSync, [] {});
    if (!dialog)
        co_return;
    // Reached only if the QPointer still holds the dialog. accept() does not pass through the
    // check in reject().
    dialog->m_running = false;
    dialog->accept();
}

}   // namespace tax
