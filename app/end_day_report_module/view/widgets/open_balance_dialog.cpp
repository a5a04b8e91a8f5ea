/*
 * Runs the opening-balance dialog in its add and update modes and hands the typed text to the
 * provider. A click or Return leads to save, which starts a coroutine, waits for the provider and
 * then closes the topmost visible dialog of a shared list. The constructor enters each dialog in
 * that list and the destructor takes it out. The provider's changed signal drives the button's
 * busy state, which in turn keeps a second save from starting.
 */
#include "end_day_report_module/view/widgets/open_balance_dialog.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/text_form.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace endday {

namespace {

// The opening-balance dialogs on show, oldest first: a save closes the
// topmost, which is a fresh add dialog when the back end still reports no
// session, so that one add dialog stays.
QList<QPointer<OpenBalanceDialog>> &openDialogs()
{
    // Built on first use and shared by all instances. The entries are guarded pointers, so one
    // whose dialog has gone reads as null and must be tested before use.
    static QList<QPointer<OpenBalanceDialog>> dialogs;
    return dialogs;
}

}   // namespace

OpenBalanceDialog::OpenBalanceDialog(bool update, const EndDayViewServices &services, QWidget *parent)
    : QDialog(parent), m_update(update), m_services(services)
{
    setObjectName(QStringLiteral("OpenBalanceDialog"));
    setWindowTitle(l10n::tr("end_day_reports_opening_balance"));
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    m_close = dialogparts::addTitleRow(this, layout, l10n::tr("end_day_reports_opening_balance"));
    // The add dialog is answered, never dismissed.
    m_close->setVisible(m_update);

    m_amount = endday::amountField(this);
    m_amount->setObjectName(QStringLiteral("openingBalanceField"));
    m_amount->setPlaceholderText(l10n::tr("order_detail_enter_opening_balance"));
    if (m_update)
        m_amount->setText(storedBalanceText());
    layout->addWidget(m_amount);

    m_button = new BusyButton(l10n::tr(m_update ? "update" : "submit"), QStringLiteral("primary"), this);
    m_button->setObjectName(QStringLiteral("openingBalanceButton"));
    m_button->setFixedHeight(theme::kFullWidthButtonHeight);
    connect(m_button, &QPushButton::clicked, this, &OpenBalanceDialog::save);
    // Return goes through the button's click, so it does nothing while the button is disabled.
    connect(m_amount, &QLineEdit::returnPressed, m_button, &QPushButton::click);
    layout->addWidget(m_button);

    // Without a provider the dialog still shows, but save returns at once. The call to refreshBusy
    // below covers a save that was already running when this dialog was built, since no signal
    // would announce it.
    if (m_services.provider)
        connect(m_services.provider, &EndDayReportProvider::changed, this, &OpenBalanceDialog::refreshBusy);
    refreshBusy();
    openDialogs().append(this);
}

OpenBalanceDialog::~OpenBalanceDialog()
{
    openDialogs().removeAll(this);
}

OpenBalanceDialog *OpenBalanceDialog::openAdd(QWidget *parent, const EndDayViewServices &services)
{
    // The dialog is modal to the top-level window, not just to the widget passed in. open returns
    // at once and the dialog deletes itself on closing, so callers must not hold the plain pointer
    // beyond that.
    auto *dialog = new OpenBalanceDialog(false, services, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

OpenBalanceDialog *OpenBalanceDialog::openUpdate(QWidget *host, const EndDayViewServices &services)
{
    auto *dialog = new OpenBalanceDialog(true, services, host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

QString OpenBalanceDialog::storedBalanceText()
{
    // A balance that was never stored takes the same path as text that is not a number.
    const std::optional<double> stored = textform::decimalOfText(AppPref::getOpenBalance().value_or(QString()));
    return stored ? AppUtils::formatPrice(*stored) : QStringLiteral("0.00");
}

void OpenBalanceDialog::reject()
{
    // Escape and the window's close button: an add dialog stays.
    if (m_update || m_closing)
        QDialog::reject();
}

void OpenBalanceDialog::refreshBusy()
{
    m_button->setBusy(m_services.provider && m_services.provider->isOpeningBalanceBusy());
}

void OpenBalanceDialog::save()
{
    EndDayReportProvider *provider = m_services.provider;
    if (!provider || m_button->isBusy())
        return;
    // The lambda captures nothing because it is destroyed when save returns, while the coroutine
    // may still be waiting. Its parameters are copied into the coroutine's own frame, and the
    // guarded pointers show whether the dialog still exists afterwards.
    const auto run = [](QPointer<OpenBalanceDialog> self, QPointer<EndDayReportProvider> provider, bool update,
                        QString amount) -> QCoro::Task<> {
        if (update) {
            auto saving = provider->updateOpeningBalance(amount, self.data());
            co_await std::move(saving);
        } else {
            auto saving = provider->addOpeningBalance(amount, self.data());
            co_await std::move(saving);
        }
        // Whatever the outcome; the provider has said what went wrong. A
        // dialog closed meanwhile takes no other with it.
        if (!self || !self->isVisible())
            co_return;
        // Searches from the newest entry back, skipping null and hidden ones. With a first add
        // dialog and a fresh one both visible, the fresh one closes and the first stays.
        for (auto it = openDialogs().crbegin(); it != openDialogs().crend(); ++it) {
            if (OpenBalanceDialog *top = *it; top && top->isVisible()) {
                // Set before done so that a reject arriving while an add dialog closes is let
                // through.
                top->m_closing = true;
                top->done(Accepted);
                break;
            }
        }
    };
    auto saving = run(this, provider, m_update, m_amount->text());
    Q_UNUSED(saving);
}

}   // namespace endday
