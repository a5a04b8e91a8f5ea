#pragma once

#include "shared/navigation/app_registry.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>

class QLabel;

// What the order sync dialog needs of the order store: its bulk-sync counters
// (the handled count may pass the total) and the sync of every settled order
// that has not reached the back end.
class BulkOrderSync : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int totalToSync() const = 0;
    virtual int handledCount() const = 0;
    // Reports its outcome itself (toasts); a failure passed on is logged by the dialog.
    virtual QCoro::Task<nav::StepResult> syncAllUnsyncedOrders() = 0;

signals:
    void countersChanged();
};

// Pushes every unsynced settled order with a live count and closes itself
// exactly once when the push has ended. It has no close control.
class SyncOrderDialog : public QDialog {
    Q_OBJECT

public:
    SyncOrderDialog(BulkOrderSync &sync, QWidget *parent = nullptr);

    // Never below 0.
    static int pendingCount(int total, int handled);

    QLabel *progressLabel() const { return m_progress; }
    void reject() override;

signals:
    void syncFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    QCoro::Task<> run();

    BulkOrderSync &m_sync;
    bool m_started = false;
    bool m_closing = false;
    QLabel *m_progress;
};
