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
    // The spinner's side in pixels where a screen asks for another than the
    // theme's; set before the button is first busy.
    void setSpinnerSize(int pixels) { m_spinnerSize = pixels; }
    int spinnerSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
    int m_spinnerSize = 0;   // 0: the theme's
};
