#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

class ApiClient;
class PrinterStatus;
class QWidget;

namespace endday {

// The cash session of this device: whether an opening balance is recorded
// for the user and shop, and its balance, times and id in the preferences.
class EndDayReportProvider : public QObject {
    Q_OBJECT

public:
    // `openDialog` opens the opening-balance dialog over a screen; without it
    // no dialog is offered.
    EndDayReportProvider(ApiClient *client, PrinterStatus *printer, std::function<void(QWidget *)> openDialog = {},
                         QObject *parent = nullptr);

    bool isOpeningBalanceLoading() const { return m_openingBalanceLoading; }

    // Asks the back end for the open session. With none, kicks the cash
    // drawer and, with a shop stored and `context` still shown, opens the
    // opening-balance dialog without waiting for it; otherwise stores the
    // session. Failures are a toast and a report; it never throws.
    QCoro::Task<> getOpeningBalance(QPointer<QWidget> context);

signals:
    void changed();

private:
    QCoro::Task<> storeSession(const QString &dataText);
    void setOpeningBalanceLoading(bool loading);

    ApiClient *m_client;
    PrinterStatus *m_printer;
    std::function<void(QWidget *)> m_openDialog;
    bool m_openingBalanceLoading = false;
};

}   // namespace endday
