/*
 * Asks whether to remove the sample menu and watches the removal until it ends. The work itself is
 * the `clear` coroutine handed in; progress and error text are read from the MenuProvider, whose
 * changed signal drives refresh(). confirm() starts the coroutine and closes the dialog with
 * Accepted only when it returns true. ask() turns the dialog's result into one yes or no for the
 * caller.
 */
#include "ordering_module/view/widgets/clear_dummy_data_dialog.h"

#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ClearDummyDataDialog::ClearDummyDataDialog(menu::MenuProvider &menu, Clear clear, QWidget *parent)
    : QDialog(parent), m_menu(menu), m_clear(std::move(clear))
{
    setObjectName(QStringLiteral("clearDummyDataDialog"));
    setWindowTitle(l10n::tr("menu_screen_clear_sample_menu"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(l10n::tr("menu_screen_clear_sample_menu"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("role", "strong");
    auto *text = new QLabel(l10n::tr("menu_screen_clear_sample_menu_desc"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("clearDummyDataError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setProperty("role", "error");
    column->addWidget(title);
    column->addWidget(text);
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", "outlined");
    m_continue = new QPushButton(l10n::tr("menu_screen_continue"), this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setProperty("variant", "primary");
    // The spinner is a child of the button and in no layout, so refresh() has to position it.
    m_spinner = new ProgressSpinner(16, Qt::white, m_continue);
    m_spinner->hide();
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_continue, 1);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_continue, &QPushButton::clicked, this, &ClearDummyDataDialog::confirm);
    connect(&m_menu, &menu::MenuProvider::changed, this, &ClearDummyDataDialog::refresh);
    // Sets the first state, which also hides the error label if there is no error and covers a
    // clearing that is already running.
    refresh();
}

ClearDummyDataDialog *ClearDummyDataDialog::ask(menu::MenuProvider &menu, Clear clear, QWidget *parent,
                                                std::function<void(bool)> done)
{
    auto *dialog = new ClearDummyDataDialog(menu, std::move(clear), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished carries the result of every done() call, so a cancel or Esc arrives as false and
    // only Accepted as true.
    connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int result) {
        if (done)
            done(result == QDialog::Accepted);
    });
    dialog->open();
    return dialog;
}

// Esc and the window's close request both end up here. If the base call is skipped the dialog
// stays visible, and QDialog then ignores the close request.
void ClearDummyDataDialog::reject()
{
    // Only Cancel answers; the clearing is never left half-watched.
    if (!m_menu.isClearingSampleMenu())
        QDialog::reject();
}

QString ClearDummyDataDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden, so the text is found even before the
    // dialog is shown; isVisible() would be false then.
    return m_error->isHidden() ? QString() : m_error->text();
}

void ClearDummyDataDialog::refresh()
{
    const bool clearing = m_menu.isClearingSampleMenu();
    const std::optional<QString> &error = m_menu.sampleMenuError();
    m_error->setText(error.value_or(QString()));
    // An error that is set but empty counts as none, so no blank line takes up space.
    m_error->setVisible(error.has_value() && !error->isEmpty());
    m_cancel->setEnabled(!clearing);
    m_continue->setEnabled(!clearing);
    m_continue->setText(clearing ? QString() : l10n::tr("menu_screen_continue"));
    m_spinner->setVisible(clearing);
    // Centred by hand from the current sizes: a button 100 wide and a spinner 16 wide give x =
    // (100 - 16) / 2 = 42.
    if (clearing)
        m_spinner->move((m_continue->width() - m_spinner->width()) / 2,
                        (m_continue->height() - m_spinner->height()) / 2);
}

void ClearDummyDataDialog::confirm()
{
    // A second clearing is not started while one runs, whoever began it. With no `clear` function,
    // Continue has no effect.
    if (!m_clear || m_menu.isClearingSampleMenu())
        return;
    const QPointer<ClearDummyDataDialog> self(this);
    QCoro::connect(m_clear(), this, [self](bool ok) {
        if (!self)
            return;
        // Takes over the final state before deciding: after a failure the buttons are enabled
        // again and the error shows, so the user can retry or cancel.
        self->refresh();
        if (ok)
            self->done(QDialog::Accepted);
    });
}
