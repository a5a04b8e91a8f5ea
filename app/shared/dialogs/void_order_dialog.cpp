/*
 * Asks a yes/no question before an order is voided and returns one of three outcomes to a
 * coroutine caller. The two buttons and the close control go through closeWith(), which records
 * the answer and ends the dialog. Escape takes QDialog's own reject path and records nothing, so
 * ask() can tell a dismissal from a "no".
 */
#include "shared/dialogs/void_order_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

VoidOrderDialog::VoidOrderDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(l10n::tr("online_order_void_order"));
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(dialogparts::tintedIcon(style(), QStyle::SP_TrashIcon, theme::color(theme::kFailureRed), 22));
    titleRow->addWidget(icon);
    auto *title = new QLabel(l10n::tr("online_order_void_order"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    // The title takes the spare width, which pushes the close control to the far edge.
    titleRow->addWidget(title, 1);
    m_close = dialogparts::circleCloseButton(this);
    connect(m_close, &QToolButton::clicked, this, [this] { closeWith(false); });
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);
    layout->addWidget(dialogparts::divider(this));

    auto *message = new QLabel(l10n::tr("online_order_void_order_confirm_message"), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(15).applyTo(message);
    layout->addWidget(message);

    auto *buttons = new QHBoxLayout;
    m_no = new QPushButton(l10n::tr("online_order_no"), this);
    m_no->setObjectName(QStringLiteral("noButton"));
    m_no->setProperty("variant", "outlined");
    // With this off on both buttons, the dialog has no default button for Enter to press, so a
    // stray Enter does not answer the question.
    m_no->setAutoDefault(false);
    connect(m_no, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_yes = new QPushButton(l10n::tr("online_order_yes"), this);
    m_yes->setObjectName(QStringLiteral("yesButton"));
    m_yes->setProperty("variant", "danger");
    m_yes->setAutoDefault(false);
    connect(m_yes, &QPushButton::clicked, this, [this] { closeWith(true); });
    // Equal stretch factors share the spare width evenly between the two buttons.
    buttons->addWidget(m_no, 1);
    buttons->addWidget(m_yes, 1);
    layout->addLayout(buttons);
}

QCoro::Task<std::optional<bool>> VoidOrderDialog::ask(QWidget *parent)
{
    // The result is an optional holding a bool, so callers must look at the value inside: a "no"
    // is a filled optional with false, and testing only whether it is filled would take it for a
    // yes.
    return askDialog(new VoidOrderDialog(parent), [](const VoidOrderDialog &dialog) { return dialog.answer(); });
}

void VoidOrderDialog::closeWith(bool answer)
{
    // Set before done(), since done() emits the closing signals and the answer is read after them.
    m_answer = answer;
    // The result code alone cannot tell "no" from Escape, as both give Rejected; only m_answer
    // keeps them apart.
    done(answer ? Accepted : Rejected);
}
