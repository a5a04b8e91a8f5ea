#include "online_order_module/view/widgets/dialogs/payment_confirmation_dialog.h"

#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace onlineorder {

PaymentConfirmationDialog::PaymentConfirmationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PaymentConfirmationDialog"));
    setWindowTitle(l10n::tr("online_order_payment_confirmation_title"));
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    m_close = dialogparts::addTitleRow(
        this, layout, l10n::tr("online_order_payment_confirmation_title"),
        dialogparts::tintedIcon(style(), QStyle::SP_DialogApplyButton, theme::color(theme::kBrandTeal), 22));

    auto *message = new QLabel(l10n::tr("online_order_payment_confirmation_message"), this);
    message->setWordWrap(true);
    AppTextStyles::body(15).applyTo(message);
    layout->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_no = buildButton(l10n::tr("online_order_no"), "danger", false);
    m_no->setObjectName(QStringLiteral("noButton"));
    m_yes = buildButton(l10n::tr("online_order_yes"), "primary", true);
    m_yes->setObjectName(QStringLiteral("yesButton"));
    buttons->addWidget(m_no);
    buttons->addWidget(m_yes);
    layout->addLayout(buttons);
}

QPushButton *PaymentConfirmationDialog::buildButton(const QString &label, const char *variant, bool answer)
{
    auto *button = new QPushButton(label, this);
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        m_answer = answer;
        done(answer ? Accepted : Rejected);
    });
    return button;
}

QCoro::Task<std::optional<bool>> PaymentConfirmationDialog::ask(QWidget *host)
{
    return askDismissible(new PaymentConfirmationDialog(host), host,
                          [](const PaymentConfirmationDialog &dialog) { return dialog.answer(); });
}

}   // namespace onlineorder
