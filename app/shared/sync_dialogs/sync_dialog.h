#pragma once

#include "shared/sync_dialogs/sync_step.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QStringList>

// The full data sync: starts every step together (a step that waits for
// another starts when that one has completed), waits for all, and closes
// itself exactly once, whatever failed. The back action cannot close it.
class SyncDialog : public QDialog {
    Q_OBJECT

public:
    // With the registered steps (DataSyncSteps).
    explicit SyncDialog(QWidget *parent = nullptr);
    SyncDialog(QList<SyncStep> steps, QWidget *parent);

    // Shows the dialog over the root navigator's window; it deletes itself when done.
    static SyncDialog *present(QWidget *parent = nullptr);

    const QStringList &failures() const { return m_failures; }

    void reject() override;

signals:
    void syncFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> runAll();

    QList<SyncStep> m_steps;
    bool m_started = false;
    bool m_closing = false;
    QStringList m_failures;
};
