/*
 * Runs a dialog that collects one address, has the provider check it and send the instructions,
 * and reports the outcome in a toast. present() creates and opens it. Typing passes through
 * lowerCase(), and both the send button and the Return key lead to send(), which stops at the
 * first problem or waits for the provider. The link to the shop's page goes its own way through
 * openShopPage() and the callback given at construction. The provider is held by reference and
 * must outlive the dialog.
 */
#include "settings/ordering_widget/email_dialog_widget.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace settings {

namespace {

QLabel *previewLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Wraps the text so that a long sentence grows downwards, as the dialog's width is limited.
    label->setWordWrap(true);
    return label;
}

}   // namespace

// Links, sub-domain and callback are moved into the members, so the body has to read the members;
// the parameters are left in a moved-from state.
EmailDialogWidget::EmailDialogWidget(OrderingWidgetProvider &provider, OrderingWidgetLinks links, QString subDomain,
                                     std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_links(std::move(links)), m_subDomain(std::move(subDomain)),
      m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("emailDialogWidget"));
    const QString title = l10n::tr("setting_email_instructions_to_developer");
    setWindowTitle(title);
    setMinimumWidth(420);
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    AppTextStyles::semiBold(17).applyTo(heading);
    header->addWidget(heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("emailDialogClose"));
    close->setProperty("variant", "symbol");
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(QIcon(svgPixmap(QStringLiteral("assets/CloseBottomsheet.svg"), QSize(24, 24),
                                   theme::color(theme::kGrey500), devicePixelRatioF())));
    close->setIconSize(QSize(24, 24));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(dialogparts::divider(this));

    column->addWidget(previewLine(
        l10n::tr("setting_send_instructions_to_your_developer_telling_them_how_to_embed_code_to_your_website"), this));
    auto *label = new QLabel(l10n::tr("setting_email") + QStringLiteral(" *"), this);
    AppTextStyles::semiBold(14).applyTo(label);
    column->addWidget(label);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("emailInstructionAddress"));
    m_address->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_address->setMinimumHeight(40);
    label->setBuddy(m_address);
    // textChanged is used rather than textEdited, so text set by code is put in lower case as well
    // as typed or pasted text.
    connect(m_address, &QLineEdit::textChanged, this, &EmailDialogWidget::lowerCase);
    column->addWidget(m_address);
    // Stays hidden and takes no room until send() has something to report.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("emailInstructionProblem"));
    m_problem->setProperty("role", QStringLiteral("error"));
    m_problem->hide();
    column->addWidget(m_problem);

    auto *instructions = new QLabel(l10n::tr("setting_instructions"), this);
    AppTextStyles::semiBold(14).applyTo(instructions);
    column->addWidget(instructions);
    column->addWidget(previewLine(l10n::tr("setting_greetings_from_tablorix") + QStringLiteral("!!"), this));
    column->addWidget(previewLine(
        l10n::tr("setting_please_go_through_the_following_link_so_that_you_can_embed_our_code_into_your_website")
            + QLatin1Char(':'),
        this));
    // The shop's page, underlined; a click opens it.
    m_link = new QPushButton(OrderingWidgetProvider::shopPageAddress(m_subDomain, m_links.storefrontDomain), this);
    m_link->setObjectName(QStringLiteral("emailInstructionShopLink"));
    m_link->setProperty("variant", "link");
    // Push buttons in a QDialog are auto-default, so Return in the address field could press one
    // of them. With this turned off on all three, the returnPressed connection below is the one
    // way Return acts.
    m_link->setAutoDefault(false);
    m_link->setCursor(Qt::PointingHandCursor);
    QFont underlined = m_link->font();
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    connect(m_link, &QPushButton::clicked, this, &EmailDialogWidget::openShopPage);
    column->addWidget(m_link, 0, Qt::AlignLeft);
    column->addWidget(previewLine(l10n::tr("setting_for_any_queries_feel_free_to_contact_us_at") + QLatin1Char(' ')
                                      + m_links.supportEmail + QLatin1Char('.'),
                                  this));

    column->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_send = new QPushButton(l10n::tr("setting_send_instruction"), this);
    m_send->setObjectName(QStringLiteral("emailInstructionSend"));
    m_send->setProperty("variant", "primary");
    m_send->setAutoDefault(false);
    m_send->setMinimumHeight(40);
    // send() starts running at the call and carries on after the task object here is gone; nothing
    // waits for its result.
    connect(m_send, &QPushButton::clicked, this, [this] {
        auto sending = send();
        Q_UNUSED(sending);
    });
    // Going through click() gives Return the same path as the button, and a disabled button would
    // ignore it.
    connect(m_address, &QLineEdit::returnPressed, m_send, &QPushButton::click);
    auto *closeButton = new QPushButton(l10n::tr("setting_close"), this);
    closeButton->setObjectName(QStringLiteral("emailInstructionClose"));
    closeButton->setProperty("variant", "outlined");
    closeButton->setAutoDefault(false);
    closeButton->setMinimumHeight(40);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_send, 1);
    buttons->addWidget(closeButton, 1);
    column->addLayout(buttons);
}

// The returned pointer is valid only until the dialog closes, because the dialog then deletes
// itself; a caller that keeps it longer needs a QPointer. Without a host the dialog has no parent
// and opens as a window of its own.
EmailDialogWidget *EmailDialogWidget::present(OrderingWidgetProvider &provider, OrderingWidgetLinks links,
                                              QString subDomain, std::function<void(const QUrl &)> openUrl,
                                              QWidget *host)
{
    auto *dialog = new EmailDialogWidget(provider, std::move(links), std::move(subDomain), std::move(openUrl),
                                         host ? host->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // open() returns at once instead of waiting for the dialog to finish, which is why the focus
    // can be set and the pointer returned afterwards.
    dialog->open();
    dialog->m_address->setFocus();
    return dialog;
}

// The address check accepts only lower-case letters, so capitals are changed while typing instead
// of being refused later. setText() fires textChanged again and re-enters this method once; that
// inner call finds the text already in lower case and returns, which ends the loop. After a change
// the cursor is at the end, even when the capital was typed in the middle.
void EmailDialogWidget::lowerCase(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == text)
        return;
    m_address->setText(lower);
    m_address->setCursorPosition(int(lower.size()));
}

QCoro::Task<> EmailDialogWidget::send()
{
    // A copy of the text as it was when Send was pressed. It is compared with the field after the
    // wait, so an address typed in the meantime is not cleared.
    const QString typed = m_address->text();
    const QString problem = OrderingWidgetProvider::emailProblem(typed);
    // The problem comes back as a translation key, and an empty one means the address is
    // acceptable. The label and the field's invalid mark are set on each attempt, so an earlier
    // error disappears once the address passes.
    m_problem->setText(problem.isEmpty() ? QString() : l10n::tr(problem));
    m_problem->setVisible(!problem.isEmpty());
    m_address->setProperty("invalid", !problem.isEmpty());
    // Changing a property does not restyle a widget by itself. Removing and applying the style
    // again makes rules that depend on the invalid property take effect.
    m_address->style()->unpolish(m_address);
    m_address->style()->polish(m_address);
    if (!problem.isEmpty())
        co_return;
    // The dialog can be closed and deleted while the request runs. After the co_await its members
    // may be reached only through this pointer, once it has been tested. The toasts need no dialog
    // and appear either way.
    QPointer<EmailDialogWidget> self(this);
    auto sending = m_provider.sendEmailInstruction(typed.trimmed());
    const bool sent = co_await std::move(sending);
    if (sent)
        CustomToast::showCustomToast(l10n::tr("setting_email_instruction_sent_successfully"));
    else
        CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_send_email"));
    // Only an address the server took leaves the field.
    if (sent && self && self->m_address->text() == typed)
        self->m_address->clear();
}

void EmailDialogWidget::openShopPage() const
{
    // Without a sub-domain there is no page to open, and calling an empty std::function would
    // throw.
    if (m_subDomain.isEmpty() || !m_openUrl)
        return;
    // The address is put together from parts instead of being parsed from text. The sub-domain is
    // then taken strictly as part of the host, so a slash in it makes the URL invalid rather than
    // starting a path.
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(m_subDomain + QLatin1Char('.') + m_links.storefrontDomain);
    // A sub-domain that is no host name gives no page to open.
    if (page.isValid() && !page.host().isEmpty())
        m_openUrl(page);
}

}   // namespace settings
