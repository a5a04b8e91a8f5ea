#pragma once

#include <QPushButton>
#include <QString>

class ProgressSpinner;

// A push button that, while busy, is disabled and shows a small spinner
// instead of its label.
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    // variant: "primary", "danger", "outlined" or "" (white).
    BusyButton(const QString &label, const QString &variant, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // A label that changes with the screen's mode; shown once not busy.
    void setLabel(const QString &label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
};
