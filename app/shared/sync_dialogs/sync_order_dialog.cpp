/*
 * Shows a live count while the order store pushes its unsynced orders, then closes itself. The
 * first show event queues run(), which awaits the store's bulk sync. Meanwhile each
 * countersChanged signal redraws the label through refresh(). The dialog holds the store by
 * reference, so the store must outlive it.
 */
#include "shared/sync_dialogs/sync_order_dialog.h"

#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

SyncOrderDialog::SyncOrderDialog(BulkOrderSync &sync, QWidget *parent) : QDialog(parent), m_sync(sync)
{
    setModal(true);
    setWindowTitle(l10n::tr("order_detail_sync_orders_in_progress"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *animation = new QWidget(this);
    animation->setFixedSize(200, 200);
    auto *animationLayout = new QVBoxLayout(animation);
    animationLayout->addWidget(new ProgressSpinner(120, theme::color(theme::kBrandTeal), animation), 0,
                               Qt::AlignCenter);
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("order_detail_sync_orders_in_progress") + QStringLiteral(".."), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    layout->addWidget(title);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progressLabel"));
    m_progress->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(14).applyTo(m_progress);
    layout->addWidget(m_progress);
    connect(&m_sync, &BulkOrderSync::countersChanged, this, &SyncOrderDialog::refresh);
    // The label needs a first text, since the counters may not change before the dialog appears.
    refresh();
}

// With 5 orders and 2 handled this gives 3; with 7 handled the difference is -2 and the result is
// 0.
int SyncOrderDialog::pendingCount(int total, int handled)
{
    return std::max(0, total - handled);
}

void SyncOrderDialog::refresh()
{
    const int handled = m_sync.handledCount();
    m_progress->setText(l10n::tr("order_detail_synced") + QStringLiteral(": ") + QString::number(handled)
                        + QStringLiteral(" | ") + l10n::tr("order_detail_pending") + QStringLiteral(": ")
                        + QString::number(pendingCount(m_sync.totalToSync(), handled)));
}

void SyncOrderDialog::reject()
{
    // Until run() sets m_closing, Escape and the window's close button are ignored.
    if (!m_closing)
        return;
    QDialog::reject();
}

void SyncOrderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] { run(); });
}

QCoro::Task<> SyncOrderDialog::run()
{
    const QPointer<SyncOrderDialog> self(this);
    nav::StepResult result;
    // An exception from the sync becomes a failed result, so the closing lines below are still
    // reached; otherwise the dialog would stay open with no way for the user to dismiss it.
    try {
        auto syncing = m_sync.syncAllUnsyncedOrders();
        result = co_await std::move(syncing);
    } catch (const std::exception &e) {
        result = nav::StepResult::failure(QString::fromUtf8(e.what()));
    }
    if (!result.succeeded && result.passedOnFailure)
        qWarning().noquote() << "Sync error:" << *result.passedOnFailure;
    // Destroying the dialog during the await leaves only the local result usable, which is why
    // logging comes before this check and member access after it.
    if (!self)
        co_return;
    m_closing = true;
    emit syncFinished();
    accept();
}
