/*
 * Runs the data sync's steps behind a modal dialog. The first show event queues runAll(), which
 * hands the steps to the navigation module and waits for their outcomes. It then logs the
 * failures, updates the menu preference, stores the results and closes the dialog. Two flags guard
 * this path: m_started allows one run, and m_closing marks that the run has ended.
 */
#include "shared/sync_dialogs/sync_dialog.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/phase_steps.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The loading animation: a drawn spinner of the animation's size.
QWidget *syncAnimation(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedSize(200, 200);
    auto *layout = new QVBoxLayout(holder);
    layout->addWidget(new ProgressSpinner(120, theme::color(theme::kBrandTeal), holder), 0, Qt::AlignCenter);
    return holder;
}

}   // namespace

// The step list is taken at construction, so a step registered later is not part of this dialog's
// run.
SyncDialog::SyncDialog(QWidget *parent) : SyncDialog(nav::registry().steps(nav::Phase::DataSync), parent) {}

SyncDialog::SyncDialog(QList<nav::Step> steps, QWidget *parent) : QDialog(parent), m_steps(std::move(steps))
{
    setModal(true);
    setWindowTitle(l10n::tr("order_detail_sync_in_progress"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(syncAnimation(this), 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("order_detail_sync_in_progress"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    layout->addWidget(title);
    auto *text = new QLabel(l10n::tr("order_detail_please_wait_while_we_update_your_data"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(14).applyTo(text);
    layout->addWidget(text);
}

SyncDialog *SyncDialog::present(QWidget *parent)
{
    // The returned pointer is good only until the sync ends, because closing deletes the dialog.
    auto *dialog = new SyncDialog(parent ? parent : navigatorKey().context());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

// QDialog routes both Escape and a close event here; returning early leaves the dialog visible,
// and the close event is then ignored.
void SyncDialog::reject()
{
    // Neither Escape nor the window's close button ends a running sync.
    if (!m_closing)
        return;
    QDialog::reject();
}

void SyncDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden, and that must not start a second sync.
    if (m_started)
        return;
    m_started = true;
    // The zero timer lets the show event finish before any step starts, and drops the call if the
    // dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { runAll(); });
}

QCoro::Task<> SyncDialog::runAll()
{
    // The dialog may be destroyed while the coroutine is suspended, so after the await its members
    // are off limits until this pointer has been checked.
    const QPointer<SyncDialog> self(this);
    nav::StepInput input;
    input.shopId = AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
    input.userId = AppPref::isOpen() ? AppPref::getUserId().value_or(QString()) : QString();
    input.caller = this;
    // A failure of one step does not stop the others.
    auto running = nav::runSteps(m_steps, std::move(input));
    const QList<nav::StepOutcome> outcomes = co_await std::move(running);
    QStringList failures;
    bool menuRefreshed = false;
    for (const nav::StepOutcome &outcome : outcomes) {
        // A step that failed without passing on a text is not logged here; it still counts in
        // failedSteps().
        if (!outcome.result.succeeded && outcome.result.passedOnFailure)
            failures.append(*outcome.result.passedOnFailure);
        if (outcome.number == nav::steps::sync::Menus && outcome.result.succeeded)
            menuRefreshed = true;
    }
    for (const QString &failure : failures)
        qWarning().noquote() << "Sync error:" << failure;
    // Only a refresh that succeeded settles the "menu changed" notice.
    if (menuRefreshed && AppPref::isOpen())
        AppPref::setIsUpdateMenu(false);
    if (!self)
        co_return;
    // The results are stored before the signal, so a slot connected to syncFinished() can already
    // read them.
    m_failures = failures;
    m_failedSteps = nav::failedSteps(outcomes);
    m_closing = true;
    emit syncFinished();
    accept();
}
