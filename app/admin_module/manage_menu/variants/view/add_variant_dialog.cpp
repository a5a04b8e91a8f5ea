/*
 * Shows the dialog that names a new variant or renames an existing one. With a VariantAssignment
 * the duplicate check, the add and the busy state come from its hooks, otherwise from the
 * provider. present() builds and opens the dialog; Return or a click on the button runs submit(),
 * which checks the name, awaits the write and closes the dialog once that has succeeded. The
 * dialog may go during the wait, so submit() reaches it through a QPointer.
 */
#include "admin_module/manage_menu/variants/view/add_variant_dialog.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace managevariant {

namespace {

constexpr int kWideContent = 350;
constexpr int kPhoneMargin = 16;

}   // namespace

AddVariantDialog::AddVariantDialog(ManageVariantProvider *provider, std::optional<ManageVariantModel> variant,
                                   std::optional<VariantAssignment> assignment, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_variant(std::move(variant)), m_assignment(std::move(assignment))
{
    setObjectName(QStringLiteral("addVariantDialog"));
    const QString title = l10n::tr(isEdit() ? "managemenu_edit_variant" : "managemenu_add_variant");
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    dialogparts::addTitleRow(this, column, title);

    m_name = new managemenu::ManageMenuTextField(l10n::tr("managemenu_variant_name"), this);
    m_name->setObjectName(QStringLiteral("addVariantName"));
    m_name->setText(m_variant ? m_variant->sizeName : QString());
    column->addWidget(m_name);
    column->addSpacing(4);
    m_submit = new managemenu::ManageMenuButton(l10n::tr(isEdit() ? "managemenu_update" : "managemenu_add_variant"), {},
                                                {}, this);
    m_submit->setObjectName(QStringLiteral("addVariantSubmit"));
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_submit);

    const QWidget *host = parent ? parent->window() : nullptr;
    const bool phone = host && Responsive::isMobile(host);
    // The fixed width includes the two layout margins of 16: 350 + 32 = 382. On a phone a host 360
    // wide gives 360 - 32 = 328, while one 260 wide gives 228, which is raised to 240.
    setFixedWidth(phone ? qMax(240, host->width() - 2 * kPhoneMargin) : kWideContent + 32);

    // textEdited fires for typing and not for setText(), so an error stays until the user changes
    // the name.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_name->error())
            m_name->setError(std::nullopt);
    });
    const auto submitting = [this] { QCoro::connect(submit(this), this, [] {}); };
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, submitting);
    connect(m_submit, &QPushButton::clicked, this, submitting);
    // The provider emits changed() when a save starts and when it ends, so the button follows it
    // and submit() turns away a second Return in between.
    if (m_provider && !m_assignment)
        connect(m_provider, &ManageVariantProvider::changed, this, &AddVariantDialog::refreshBusy);
    // A save may already be running when the dialog opens.
    refreshBusy();
    // Ready for typing as soon as it shows.
    QTimer::singleShot(0, m_name->lineEdit(), qOverload<>(&QWidget::setFocus));
}

AddVariantDialog *AddVariantDialog::present(QWidget *host, ManageVariantProvider *provider,
                                            std::optional<ManageVariantModel> variant,
                                            std::optional<VariantAssignment> assignment)
{
    // The host's window becomes the Qt parent: it owns the dialog, and the constructor takes the
    // phone width from it.
    auto *dialog = new AddVariantDialog(provider, std::move(variant), std::move(assignment), host->window());
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

void AddVariantDialog::refreshBusy()
{
    bool busy = false;
    // A hook that is not set counts as not busy.
    if (m_assignment)
        busy = m_assignment->isAdding && m_assignment->isAdding();
    else if (m_provider)
        busy = m_provider->isSaving();
    m_submit->setBusy(busy);
}

QCoro::Task<> AddVariantDialog::submit(QPointer<AddVariantDialog> dialog)
{
    if (!dialog || dialog->m_submit->isBusy())
        co_return;
    const QString name = dialog->m_name->text().trimmed();
    if (name.isEmpty()) {
        dialog->m_name->setError(l10n::tr("managemenu_enter_valid_variant_name"));
        co_return;
    }
    // A rename leaves its own entry out of the check, so changing only the letter case is no
    // clash.
    const std::optional<int> exclude = dialog->m_variant ? std::optional<int>(dialog->m_variant->sizeId) : std::nullopt;
    // With an assignment the provider is not asked, and a hook that is not set counts as no
    // duplicate.
    const bool duplicate = dialog->m_assignment
                               ? dialog->m_assignment->isDuplicate && dialog->m_assignment->isDuplicate(name)
                               : dialog->m_provider && dialog->m_provider->isDuplicateVariantName(name, exclude);
    if (duplicate) {
        dialog->m_name->setError(l10n::tr("managemenu_variant_name_already_exists"));
        co_return;
    }
    dialog->m_name->setError(std::nullopt);
    bool saved = false;
    if (dialog->m_assignment) {
        // Held here: the dialog, and the hook with it, may go while the add runs.
        const std::function<QCoro::Task<bool>(QString)> add = dialog->m_assignment->add;
        if (!add)
            co_return;
        auto adding = add(name);
        saved = co_await std::move(adding);
    } else if (QPointer<ManageVariantProvider> provider = dialog->m_provider) {
        // updateVariant takes the variant by value, so the rename does not depend on the dialog
        // staying alive.
        if (dialog->m_variant) {
            auto renaming = provider->updateVariant(name, *dialog->m_variant);
            saved = co_await std::move(renaming);
        } else {
            auto adding = provider->addVariant(name);
            saved = co_await std::move(adding);
        }
    }
    // A failed write leaves the dialog open with the typed name for another try; one that was
    // dismissed during the wait must not be accepted afterwards.
    if (saved && dialog && dialog->isVisible())
        dialog->accept();
}

}   // namespace managevariant
