#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class ConnectivityProvider;
class OnlineOrderProvider;
class BusyButton;
class QLineEdit;
class QToolButton;
class QWidget;
namespace ordering {
class ActiveOrderProvider;
class KitchenDisplayProvider;
class TableStateProvider;
}   // namespace ordering
namespace print {
class OrderPrinter;
}

namespace onlineorder {

// What the order dialogs work with: the program's from the registry, a
// test's of its own.
struct OrderDialogServices {
    OnlineOrderProvider *desk = nullptr;
    print::OrderPrinter *printer = nullptr;                // none: nothing prints
    ordering::ActiveOrderProvider *orders = nullptr;       // none: no counter order can be made
    ordering::KitchenDisplayProvider *kitchen = nullptr;   // none: the kitchen display is not told
    ordering::TableStateProvider *tables = nullptr;        // none: no table is known
    ConnectivityProvider *connectivity = nullptr;          // none: online
    std::function<QList<shop::OfflinePaymentMethodDataModel>()> paymentMethods;
    // One identifying text per table stored on this terminal (error reports).
    std::function<QStringList()> storedTables;
    std::function<QDateTime()> clock;   // local time

    static OrderDialogServices fromRegistry();

    bool isOnline() const;
    QDateTime now() const;
};

// A dialog's title with the order it acts on ("Decline Order WEB-5102"), so
// that a list that moved under the tap cannot pass one order off as another.
QString orderDialogTitle(const QString &title, const QString &orderId);
// The ready time of an order `minutes` from `now`: "7 Mar 2025 09:05".
QString readyTimeText(const QDateTime &now, int minutes);
// The ready time as the server takes it: a query component, blanks as "+".
QString encodedReadyTime(const QString &readyTime);

// Whether the bill printed at acceptance is marked settled.
bool acceptanceBillSettled(const OrderDetailsModel &order);
// The print of an accepted order under automatic printing: the kitchen ticket
// (with the ready time) unless the order's push printed it already, then the
// bill unless that did. Done when both jobs have run.
// `settled` overrides the bill's mark (an order paid at the counter as it was accepted).
QCoro::Task<> printAfterAcceptance(QPointer<print::OrderPrinter> printer, OrderDetailsModel order, QString readyTime,
                                   std::optional<bool> settled = std::nullopt);

// A server action's button: busy while its action runs, else disabled with
// the reason while offline.
void showServerAction(BusyButton *button, bool busy, bool online);
// Runs `refresh` whenever the desk or the connection changes, for `owner`'s life.
void followDeskAndConnection(const OrderDialogServices &services, QObject *owner, std::function<void()> refresh);

// The round brand-teal button of the minutes counters.
QToolButton *circleIconButton(const QString &symbol, const QString &name, QWidget *parent);
// The minutes field of the counters: digits only, centred, 60 by 40.
QLineEdit *minutesField(QWidget *parent);

// Shows `dialog` over `host` so that a tap outside closes it; done when it
// has closed. The dialog is deleted on close.
QCoro::Task<> presentAndWait(QDialog *dialog, QWidget *host);

// presentAndWait giving what `read` takes from the dialog as it closes.
template<typename Dialog, typename Read>
auto askDismissible(Dialog *dialog, QWidget *host, Read read)
    -> QCoro::Task<std::invoke_result_t<Read &, const Dialog &>>
{
    using Value = std::invoke_result_t<Read &, const Dialog &>;
    auto value = std::make_shared<Value>();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [value, dialog, read]() mutable { *value = read(std::as_const(*dialog)); });
    auto waiting = presentAndWait(dialog, host);
    co_await std::move(waiting);
    co_return *value;
}

}   // namespace onlineorder
