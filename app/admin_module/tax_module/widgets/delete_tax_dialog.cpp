/*
 * Asks for confirmation and then deletes one tax. confirm() is a coroutine: it locks the dialog,
 * asks the provider whether the tax may go, deletes it, closes the dialog and only then reloads
 * the taxes and announces the menu change. A refusal or a failed deletion unlocks the dialog for
 * another try and shows a toast. As the dialog deletes itself on closing, the steps after a wait
 * must not count on it still being there.
 */
#include "admin_module/tax_module/widgets/delete_tax_dialog.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/tax_dialog_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tax {

namespace {
constexpr int kWidestQuestion = 380;
}   // namespace

DeleteTaxDialog::DeleteTaxDialog(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId,
                                 QWidget *parent)
    : QDialog(parent), m_provider(provider), m_menuSync(menuSync), m_taxId(taxId)
{
    setObjectName(QStringLiteral("deleteTaxDialog"));
    setWindowTitle(l10n::tr("delete_tax"));
    QVBoxLayout *column = dialogbits::cardColumn(this, kWidestQuestion, parent);
    // The labels and buttons are created on the card's page, the widget that holds the column, not
    // on the dialog itself.
    QWidget *page = column->parentWidget();
    column->setSpacing(12);
    column->addWidget(dialogbits::picture(QStringLiteral("assets/dustbin.svg"), 80, std::nullopt, page), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("delete_tax"), page);
    title->setObjectName(QStringLiteral("deleteTaxTitle"));
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("delete_tax_confirm"), page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(text);
    column->addWidget(text);
    column->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = dialogbits::cancelButton(this, page);
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), page);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setMinimumHeight(44);
    connect(m_delete, &QPushButton::clicked, this, [this] { QCoro::connect(confirm(), this, [] {}); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_delete, 1);
    column->addLayout(buttons);
    // Comes last, when all the content that decides the height is in place.
    dialogbits::fitHeight(this, parent);
}

DeleteTaxDialog::~DeleteTaxDialog() = default;

DeleteTaxDialog *DeleteTaxDialog::present(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, int taxId,
                                          QWidget *host)
{
    auto *dialog = new DeleteTaxDialog(provider, menuSync, taxId, host ? host->window() : nullptr);
    // The dialog frees itself once closed, so a caller must not keep the returned pointer beyond
    // that without a guard.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->open();
    return dialog;
}

void DeleteTaxDialog::reject()
{
    // Escape and the window's close button end up here too, so while a deletion runs the user
    // cannot dismiss the dialog by any of them.
    if (!m_busy)
        QDialog::reject();
}

void DeleteTaxDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_delete->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

QCoro::Task<> DeleteTaxDialog::confirm()
{
    if (m_busy)
        co_return;
    // Taken out of the members before the first wait, because the later steps run even when the
    // dialog is gone.
    TaxProvider *provider = &m_provider;
    menusync::MenuSyncProvider *menuSync = &m_menuSync;
    const int taxId = m_taxId;
    setBusy(true);
    // Turns null when the dialog is destroyed, which is why each use after a wait checks it first.
    QPointer<DeleteTaxDialog> self(this);
    auto checking = provider->isTaxDeletable(QString::number(taxId));
    const bool deletable = co_await std::move(checking);
    if (!deletable) {
        if (self)
            self->setBusy(false);
        CustomToast::showFailedCustomToast(l10n::tr("tax_this_tax_is_applied_to_some_items"));
        co_return;
    }
    auto deleting = provider->deleteTax(taxId);
    // Put in lower case so that the search below finds the word in any spelling of its letters.
    const QString reply = (co_await std::move(deleting)).toLower();
    if (!reply.contains(QLatin1String("success"))) {
        if (self)
            self->setBusy(false);
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("tax_deleted"));
    // Closes without setBusy(false): accept() is not held back by the busy flag, and the buttons
    // stay locked to the end.
    if (self)
        self->accept();
    // The store taxes are loaded again before the menu change is announced, and the user waits for
    // neither.
    auto reloading = provider->refreshStoreTaxes();
    co_await std::move(reloading);
    auto announcing = menuSync->updateMenuChange();
    co_await std::move(announcing);
}

}   // namespace tax
