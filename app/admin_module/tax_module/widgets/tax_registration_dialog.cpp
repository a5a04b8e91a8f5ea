/*
 * Builds the registration form once in its constructor and runs each save as a coroutine started
 * by the submit button. save() checks the two fields, writes the messages under them and hands the
 * trimmed texts to the provider. The button's busy state comes from the provider alone, through
 * its changed signal and follow(). The form may be closed while a save is awaited, so after that
 * point save() works from locals and a guarded pointer.
 */
#include "admin_module/tax_module/widgets/tax_registration_dialog.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/tax_dialog_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tax {

namespace {

constexpr int kWidestRegistrationForm = 420;

QLineEdit *registrationField(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMinimumHeight(44);
    field->setPlaceholderText(hint);
    return field;
}

// Text of nothing but spaces counts as blank, matching save(), which sends the trimmed text. An
// empty optional means the entry passes.
std::optional<QString> blankError(const QString &text, const char *key)
{
    if (text.trimmed().isEmpty())
        return l10n::tr(key);
    return std::nullopt;
}

}   // namespace

// isEdit counts only together with a registration: asked to edit nothing, the form works as an add
// form, so the prefill below never reads an empty optional.
TaxRegistrationDialog::TaxRegistrationDialog(TaxProvider &provider, bool isEdit,
                                             std::optional<TaxRegistrationModel> registration, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_isEdit(isEdit && registration.has_value())
{
    setObjectName(QStringLiteral("taxRegistrationDialog"));
    setWindowTitle(l10n::tr("tax_registration"));
    QVBoxLayout *column = dialogbits::cardColumn(this, kWidestRegistrationForm, parent);
    // The widget that carries the column, not the dialog itself, is the parent of the controls
    // below.
    QWidget *page = column->parentWidget();

    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("tax_registration"), page);
    title->setObjectName(QStringLiteral("taxRegistrationTitle"));
    AppTextStyles::semiBold(18).applyTo(title);
    heading->addWidget(title, 1);
    m_close = dialogbits::closeButton(this, page);
    heading->addWidget(m_close);
    column->addLayout(heading);
    auto *description = new QLabel(l10n::tr("tax_register_description") + QLatin1Char('.'), page);
    description->setWordWrap(true);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(description);
    column->addWidget(description);
    column->addSpacing(8);

    column->addWidget(dialogbits::caption(l10n::tr("tax_name"), page));
    m_label = registrationField(QStringLiteral("taxLabelField"),
                                l10n::tr("tax_name") + QStringLiteral(" (For e.g., GST / VAT / TIN)"), page);
    dialogbits::addWithMessage(column, m_label, page);
    column->addWidget(dialogbits::caption(l10n::tr("tax_number"), page));
    m_number = registrationField(QStringLiteral("taxNumberField"), l10n::tr("tax_number"), page);
    dialogbits::addWithMessage(column, m_number, page);
    column->addSpacing(12);

    m_submit = new BusyButton(l10n::tr(m_isEdit ? "update" : "submit"), QStringLiteral("primary"), page);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setFixedHeight(theme::kFullWidthButtonHeight);
    // save() deals with its own outcome, so there is nothing left to do in the continuation.
    connect(m_submit, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    column->addWidget(m_submit);
    column->addStretch(1);

    if (m_isEdit) {
        m_label->setText(registration->taxLabel);
        m_number->setText(registration->taxRegNo);
    }
    connect(&m_provider, &TaxProvider::changed, this, &TaxRegistrationDialog::follow);
    // The signal reports only later changes; this first call shows the right state when the form
    // opens while a save is already running.
    follow();
    dialogbits::fitHeight(this, parent);
}

TaxRegistrationDialog::~TaxRegistrationDialog() = default;

// The dialog's parent is the host's top-level window rather than the host; a null host gives a
// dialog without a parent.
TaxRegistrationDialog *TaxRegistrationDialog::present(TaxProvider &provider, bool isEdit,
                                                      std::optional<TaxRegistrationModel> registration, QWidget *host)
{
    auto *dialog =
        new TaxRegistrationDialog(provider, isEdit, std::move(registration), host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

QString TaxRegistrationDialog::errorOf(const QWidget *field) const
{
    return dialogbits::messageOf(field);
}

void TaxRegistrationDialog::follow()
{
    m_submit->setBusy(m_provider.isRegistrationSaving());
}

QCoro::Task<> TaxRegistrationDialog::save()
{
    // The flag belongs to the provider, so the check holds for direct calls of save() too, not
    // just for clicks on the button.
    if (m_provider.isRegistrationSaving())
        co_return;
    bool passed = dialogbits::showMessage(m_label, blankError(m_label->text(), "enter_tax_name"));
    // The &= evaluates its right side even when the name has failed, so two blank fields both get
    // their message in one go. A && here would leave the second unchecked.
    passed &= dialogbits::showMessage(m_number, blankError(m_number->text(), "please_fill_all_required_fields"));
    if (!passed)
        co_return;
    // These copies live in the coroutine's frame. After the await the dialog may be destroyed, and
    // reading m_provider or m_isEdit would then go through a dangling this.
    TaxProvider *provider = &m_provider;
    const bool isEdit = m_isEdit;
    QPointer<TaxRegistrationDialog> self(this);
    auto saving = provider->saveTaxRegistrationNo(m_label->text().trimmed(), m_number->text().trimmed());
    const bool saved = co_await std::move(saving);
    if (!saved)
        co_return;
    // Null when the dialog was destroyed during the save. The toast and the reload below still run
    // then, because the registration has been stored either way.
    if (self)
        self->accept();
    CustomToast::showCustomToast(
        l10n::tr(isEdit ? "tax_registration_no_updated_successfully" : "tax_registration_no_added_successfully"));
    // Goes through the local pointer, so the provider has to outlive the save even though the
    // dialog need not. The form is already closed by now and does not wait for the list.
    auto reloading = provider->getTaxRegistrationNo();
    co_await std::move(reloading);
}

}   // namespace tax
