/*
 * Builds a fixed-width modal question with two answer buttons and reports the choice as the
 * dialog's result. present() is the way to use it without managing its lifetime: it returns at
 * once, so the caller connects to finished() and carries on from there.
 */
#include "settings/view/unsaved_changes_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

UnsavedChangesDialog::UnsavedChangesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("unsavedChangesDialog"));
    setWindowTitle(l10n::tr("setting_unsaved_changes"));
    setModal(true);
    constexpr int kWidth = 360;
    constexpr int kMargin = 20;
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);

    auto *title = new QLabel(l10n::tr("setting_unsaved_changes"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("setting_if_you_go_back_now_your_changes_will_not_be_saved") + QLatin1Char('\n')
                                   + l10n::tr("setting_are_you_sure_you_want_to_exit"),
                               this);
    message->setObjectName(QStringLiteral("unsavedMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(14).applyTo(message);
    // A dialog window does not grow for wrapped lines by itself.
    message->setMinimumHeight(message->heightForWidth(kWidth - 2 * kMargin));
    column->addWidget(message);

    const dialogparts::AnswerButtons answers =
        dialogparts::addAnswerButtons(this, column, l10n::tr("setting_cancel"), l10n::tr("setting_exit_without_saving"),
                                      QStringLiteral("exitButton"), "danger");
    m_cancel = answers.reject;
    m_exit = answers.accept;
}

UnsavedChangesDialog *UnsavedChangesDialog::present(QWidget *host)
{
    // Without a host the dialog has no parent window.
    auto *dialog = new UnsavedChangesDialog(host ? host->window() : nullptr);
    // The returned pointer dangles once the dialog has closed, so a caller that keeps it needs a
    // QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A modal window of its own: a tap beside it does not close it.
    dialog->open();
    return dialog;
}

}   // namespace settings
