#pragma once

#include "shared/navigation/app_registry.h"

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
    // With the data sync's steps as the modules registered them.
    explicit SyncDialog(QWidget *parent = nullptr);
    SyncDialog(QList<nav::Step> steps, QWidget *parent);

    // Shows the dialog over the root navigator's window; it deletes itself when done.
    static SyncDialog *present(QWidget *parent = nullptr);

    // The failures that steps passed on, as the console line gives them.
    const QStringList &failures() const { return m_failures; }
    // "number name" of every step that did not succeed, in step order.
    const QStringList &failedSteps() const { return m_failedSteps; }

    void reject() override;

signals:
    void syncFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> runAll();

    QList<nav::Step> m_steps;
    bool m_started = false;
    bool m_closing = false;
    QStringList m_failures;
    QStringList m_failedSteps;
};
