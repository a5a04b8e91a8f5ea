#pragma once

#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QDialog>

class BusyButton;
class QLineEdit;
class QToolButton;

namespace endday {

// Asks for the cash in the drawer when a session opens (add mode), or
// corrects it for the running session (update mode). An add dialog stays
// until its button is pressed: neither a tap outside nor Escape closes it.
class OpenBalanceDialog : public QDialog {
    Q_OBJECT

public:
    OpenBalanceDialog(bool update, const EndDayViewServices &services, QWidget *parent = nullptr);
    ~OpenBalanceDialog() override;

    // Shows the add dialog over `parent`'s window, modal.
    static OpenBalanceDialog *openAdd(QWidget *parent, const EndDayViewServices &services);
    // Shows the update dialog over `host`; a tap outside closes it.
    static OpenBalanceDialog *openUpdate(QWidget *host, const EndDayViewServices &services);

    // The opening balance as the update dialog first shows it: the stored
    // value with the shop's decimals, "0.00" when it is not a number.
    static QString storedBalanceText();

    bool isUpdate() const { return m_update; }
    QLineEdit *amountField() const { return m_amount; }
    BusyButton *actionButton() const { return m_button; }
    QToolButton *closeButton() const { return m_close; }

public slots:
    void reject() override;

private:
    void save();
    void refreshBusy();

    bool m_update;
    EndDayViewServices m_services;
    QLineEdit *m_amount;
    BusyButton *m_button;
    QToolButton *m_close;
    bool m_closing = false;
};

}   // namespace endday
