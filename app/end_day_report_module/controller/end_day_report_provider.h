#pragma once

#include "end_day_report_module/controller/end_day_report_repository.h"
#include "end_day_report_module/model/end_day_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class ApiClient;
class ApiResult;
class PrinterStatus;
class QWidget;

namespace endday {

class SettledOrderSender;

// The cash session of this device and the day's figures: whether an opening
// balance is recorded for the user and shop (its balance, times and id live
// in the preferences), the two end-of-day summaries and the close.
// Every operation catches its failures (a toast and a report) and clears its
// busy flag, with `changed()` at its start and its end.
class EndDayReportProvider : public QObject {
    Q_OBJECT

public:
    // `openDialog` opens the opening-balance dialog in add mode over a
    // screen; without it no dialog is offered.
    EndDayReportProvider(ApiClient *client, PrinterStatus *printer, std::function<void(QWidget *)> openDialog = {},
                         QObject *parent = nullptr);

    // A shop is stored: not absent, not blank, not the text "null".
    static bool hasShop();

    // What hands the back end the settled orders it may lack before the
    // day's figures are asked for; without one none are sent.
    void setSettledOrderSender(SettledOrderSender *sender) { m_settledOrders = sender; }

    bool isOpeningBalanceLoading() const { return m_openingBalanceLoading; }
    bool isAddingOpeningBalance() const { return m_addingOpeningBalance; }
    bool isUpdatingOpeningBalance() const { return m_updatingOpeningBalance; }
    // Any of the three above: the opening-balance dialog's button waits.
    bool isOpeningBalanceBusy() const;
    bool isPaymentLoading() const { return m_paymentLoading; }
    bool isMethodLoading() const { return m_methodLoading; }
    bool isClosing() const { return m_closing; }
    // While `loadEndDayFigures` or either summary load runs.
    bool isFiguresLoading() const { return m_figuresLoading || m_paymentLoading || m_methodLoading; }
    // The last loads of both summaries succeeded, and no settled order is
    // missing from them: only then may the figures be printed or closed on.
    bool hasFigures() const;
    // Why the last load gave no figures; none when it gave them.
    std::optional<QString> loadFailure() const;

    // Results of the last loads; the payment summary holds at most one record.
    const QList<EndDayOrderModel> &orderMethodSummary() const { return m_orderMethodSummary; }
    const QList<EndDayPaymentModel> &paymentSummary() const { return m_paymentSummary; }

    // Asks the back end for the open session. With none, and with a shop
    // stored, a user logged in and `context` still shown, kicks the cash
    // drawer and opens the opening-balance dialog without waiting for it;
    // otherwise stores the session.
    QCoro::Task<> getOpeningBalance(QPointer<QWidget> context);
    // Records the opening balance ("0.00" for an empty or blank text) and,
    // with `context` still shown, fetches the session it opened.
    QCoro::Task<> addOpeningBalance(QString amount, QPointer<QWidget> context);
    // Corrects the running session's balance (an empty text is sent as it
    // is), then fetches the session as above.
    QCoro::Task<> updateOpeningBalance(QString amount, QPointer<QWidget> context);
    // Start of the running session as "yyyy-MM-dd HH:mm"; the current local
    // time when the back end cannot say. Throws on a failed request.
    QCoro::Task<QString> getStartDate();
    QCoro::Task<> getEndDayPaymentReportData();
    QCoro::Task<> getEndDayMethodReportData();
    // The day's figures afresh: the settled orders the back end lacks are
    // sent first (one that cannot be sent fails the load, naming it, and
    // nothing more is asked), then both summaries load together.
    QCoro::Task<> loadEndDayFigures();
    // Sends the close; true when the back end accepted it, which also logs
    // this device out. A refusal shows the back end's message.
    QCoro::Task<bool> settleEndDayReport(QString expectedCash, QString actualCash, QString difference);

    QCoro::Task<> errorLogToServer(QString tag, QString message);

signals:
    void changed();

private:
    QCoro::Task<> storeSession(const QString &dataText);
    // The reply of a recorded or corrected balance: the failure toast, or
    // the session fetched again while `context` is shown.
    QCoro::Task<> afterOpeningBalanceSaved(ApiResult result, QString tag, QPointer<QWidget> context);
    // The `data` text of a summary, none when the day has no figures (with
    // the toast that says so); throws when the request fails.
    QCoro::Task<std::optional<QString>> summaryData(QString path, QString label);
    jsonutil::Json closingBody(const QString &expectedCash, const QString &actualCash, const QString &difference) const;
    // The failure toast and a report under `tag`, sent without waiting.
    void fail(const QString &tag, const QString &error, const QString &toast);
    void setFlag(bool &flag, bool on);

    EndDayReportRepository m_repository;
    PrinterStatus *m_printer;
    std::function<void(QWidget *)> m_openDialog;
    SettledOrderSender *m_settledOrders = nullptr;
    QList<EndDayOrderModel> m_orderMethodSummary;
    QList<EndDayPaymentModel> m_paymentSummary;
    bool m_openingBalanceLoading = false;
    bool m_addingOpeningBalance = false;
    bool m_updatingOpeningBalance = false;
    bool m_paymentLoading = false;
    bool m_methodLoading = false;
    bool m_closing = false;
    bool m_figuresLoading = false;
    bool m_paymentLoaded = false;
    bool m_methodLoaded = false;
    // Settled orders the back end lacks, and each summary's failure.
    std::optional<QString> m_unsentFailure;
    std::optional<QString> m_paymentFailure;
    std::optional<QString> m_methodFailure;
};

}   // namespace endday
