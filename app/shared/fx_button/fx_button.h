#pragma once

#include "shared/theme/app_text_styles.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPushButton>

#include <functional>

class ProgressSpinner;

// The look of an FxButton.
struct FXButtonOptions {
    TextStyle textStyle;   // of the label; its colour also colours the spinner
    QMargins padding;
    QColor color;   // the fill, in every state
    int radius = 6;
};

// A raised button that runs an asynchronous action and shows a spinner
// until it ends. A tap while busy does nothing, so a double click runs the
// action once. The button is never drawn disabled.
class FxButton : public QPushButton {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;

    FxButton(const QString &label, Action action, FXButtonOptions options, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setLabel(const QString &label);

    // What a tap does: runs the action unless busy, and rethrows its failure
    // unchanged after the spinner is gone. A click that nobody awaits hands
    // the failure to the debug log as an unhandled error.
    QCoro::Task<> press();

    QSize sizeHint() const override;

private:
    void setBusy(bool busy);

    QString m_label;
    Action m_action;
    FXButtonOptions m_options;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
};
