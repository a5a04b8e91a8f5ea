#pragma once

#include <QPushButton>

class ProgressSpinner;

// A filled button that, while busy, is disabled and shows a small white
// progress ring in place of its label.
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    BusyButton(const QString &label, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
};
