#include "shared/sync_dialogs/sync_dialog.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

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

// Where a running step tells the steps that wait for it that it is done.
class StepDone : public QObject {
    Q_OBJECT

public:
    bool done = false;
    void finish()
    {
        done = true;
        emit finished();
    }

signals:
    void finished();
};

struct SyncRun {
    int pending = 0;
    bool menuRefreshed = false;
    QStringList failures;
    QHash<int, std::shared_ptr<StepDone>> done;
    StepDone all;
};

QCoro::Task<> runStep(std::shared_ptr<SyncRun> run, SyncStep step)
{
    if (step.waitsFor != 0) {
        const std::shared_ptr<StepDone> before = run->done.value(step.waitsFor);
        if (before && !before->done) {
            auto waiting = qCoro(before.get(), &StepDone::finished);
            co_await std::move(waiting);
        }
    }
    SyncStepResult result;
    try {
        auto running = step.run();
        result = co_await std::move(running);
    } catch (const std::exception &e) {
        result = SyncStepResult::failure(QString::fromUtf8(e.what()));
    } catch (...) {
        result = SyncStepResult::failure(QString::fromLatin1("unknown error"));
    }
    if (!result.succeeded && result.passedOnFailure)
        run->failures.append(*result.passedOnFailure);
    if (step.refreshesMenu && result.succeeded)
        run->menuRefreshed = true;
    if (const std::shared_ptr<StepDone> mine = run->done.value(step.order))
        mine->finish();
    if (--run->pending == 0)
        run->all.finish();
}

} // namespace

SyncDialog::SyncDialog(QWidget *parent) : SyncDialog(DataSyncSteps::all(), parent) {}

SyncDialog::SyncDialog(QList<SyncStep> steps, QWidget *parent) : QDialog(parent), m_steps(std::move(steps))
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
    auto *dialog = new SyncDialog(parent ? parent : navigatorKey().context());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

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
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] { runAll(); });
}

QCoro::Task<> SyncDialog::runAll()
{
    const QPointer<SyncDialog> self(this);
    auto run = std::make_shared<SyncRun>();
    run->pending = int(m_steps.size());
    for (const SyncStep &step : m_steps)
        run->done.insert(step.order, std::make_shared<StepDone>());
    const QList<SyncStep> steps = m_steps;
    for (const SyncStep &step : steps)
        runStep(run, step);   // each runs on its own; the count says when all are done
    if (run->pending > 0) {
        auto waiting = qCoro(&run->all, &StepDone::finished);
        co_await std::move(waiting);
    }
    for (const QString &failure : run->failures)
        qWarning().noquote() << "Sync error:" << failure;
    // Only a refresh that succeeded settles the "menu changed" notice.
    if (run->menuRefreshed && AppPref::isOpen())
        AppPref::setIsUpdateMenu(false);
    if (!self)
        co_return;
    m_failures = run->failures;
    m_closing = true;
    emit syncFinished();
    accept();
}

#include "sync_dialog.moc"
