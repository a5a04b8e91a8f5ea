/*
 * Shows a small form around one name field and sends the name either as a new payment method or as
 * a rename, depending on whether a stored method was handed in. The submit button and the Return
 * key both lead to submit(), which checks the text, marks the dialog as sending and starts the
 * provider's task. When that task ends, the mark is cleared and an accepted request closes the
 * dialog. The busy look is worked out afresh from the dialog's own mark and the provider's flags
 * whenever the provider signals a change.
 */
#include "settings/view/payment_method_dialog.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace settings {

// The method is moved into m_method in the initialiser list, before the body runs, because
// isEditing() reads that member to choose the title and the button's text.
PaymentMethodDialog::PaymentMethodDialog(SettingProvider &provider,
                                         std::optional<shop::OfflinePaymentMethodDataModel> method, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_method(std::move(method))
{
    setObjectName(QStringLiteral("paymentMethodDialog"));
    const QString title = l10n::tr(isEditing() ? "setting_edit_payment_method" : "setting_add_payment_method");
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("paymentMethodDialogTitle"));
    AppTextStyles::semiBold(18).applyTo(heading);
    column->addWidget(heading);
    column->addWidget(dialogparts::divider(this));

    auto *label = new QLabel(l10n::tr("setting_payment_method_name"), this);
    AppTextStyles::semiBold(14).applyTo(label);
    column->addWidget(label);
    m_name = new QLineEdit(m_method ? m_method->paymentMethodName : QString(), this);
    m_name->setObjectName(QStringLiteral("paymentMethodNameField"));
    m_name->setPlaceholderText(l10n::tr("setting_payment_method_name"));
    m_name->setMinimumHeight(40);
    m_name->addAction(QIcon(svgPixmap(QStringLiteral("assets/cardIcon.svg"), QSize(20, 20),
                                      theme::color(theme::kGrey500), devicePixelRatioF())),
                      QLineEdit::LeadingPosition);
    label->setBuddy(m_name);
    column->addWidget(m_name);

    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("paymentMethodCancel"));
    m_cancel->setProperty("variant", "outlined");
    // Push buttons in a QDialog are auto-default, so without this Return in the name field could
    // also press Cancel and close the dialog.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new BusyButton(l10n::tr(isEditing() ? "update" : "add"), QStringLiteral("primary"), this);
    m_submit->setObjectName(QStringLiteral("paymentMethodSubmit"));
    m_submit->setAutoDefault(false);
    m_submit->setMinimumHeight(40);
    connect(m_submit, &QPushButton::clicked, this, &PaymentMethodDialog::submit);
    // Return reaches submit() through the field's own signal, which is why the submit button is
    // not auto-default either.
    connect(m_name, &QLineEdit::returnPressed, this, &PaymentMethodDialog::submit);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 1);
    column->addLayout(buttons);

    connect(&m_provider, &SettingProvider::changed, this, &PaymentMethodDialog::refreshBusy);
    // The provider may already be busy when the dialog opens, so its state is read once without
    // waiting for a signal.
    refreshBusy();
}

PaymentMethodDialog::~PaymentMethodDialog() = default;

PaymentMethodDialog *PaymentMethodDialog::present(SettingProvider &provider,
                                                  std::optional<shop::OfflinePaymentMethodDataModel> method,
                                                  QWidget *host)
{
    auto *dialog = new PaymentMethodDialog(provider, std::move(method), host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    dialog->m_name->setFocus();
    return dialog;
}

void PaymentMethodDialog::refreshBusy()
{
    m_submit->setBusy(m_sending || m_provider.isAddingPaymentMethod() || m_provider.isUpdatingPaymentMethod());
}

void PaymentMethodDialog::submit()
{
    // Return does not pass through the button, so a busy button alone would not stop a second
    // request.
    if (m_submit->isBusy())
        return;
    const QString typed = m_name->text();
    const QString trimmed = typed.trimmed();
    // A name of blanks only, such as three spaces, trims to nothing: the toast appears, no request
    // is made and the dialog stays open.
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_fill_all_required_fields"));
        return;
    }
    // Set before the provider is called, since a QCoro task runs at once up to its first
    // suspension and may signal a change on the way.
    m_sending = true;
    refreshBusy();
    // The lambda is no coroutine itself: it runs here and hands back the provider's task, so its
    // references to the locals are not used after submit() returns. A rename passes the stored
    // status along unchanged.
    QCoro::Task<bool> sending = [&] {
        if (m_method)
            return m_provider.updatePaymentMethod(
                SettingProvider::paymentMethodUpdateBody(*m_method, trimmed, m_method->status));
        // A new name goes as typed; only a rename is trimmed.
        nlohmann::ordered_json body;
        // Without a stored shop id an empty string is sent.
        body["shop_id"] = AppPref::getShopId().value_or(QString()).toStdString();
        body["payment_method_name"] = typed.toStdString();
        body["status"] = "1";
        return m_provider.addPaymentMethod(std::move(body));
    }();
    // Closed meanwhile (a tap beside it): nothing more to do here.
    QCoro::connect(std::move(sending), this, [this](bool accepted) {
        // Cleared before refreshBusy(), or the button would stay busy after a refusal and the name
        // could not be sent again.
        m_sending = false;
        refreshBusy();
        if (accepted)
            accept();
    });
}

}   // namespace settings
