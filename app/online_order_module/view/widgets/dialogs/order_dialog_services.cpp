#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"
#include "core/utils/app_clock.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"
#include "localization/app_localizations.h"
#include "local_database_source/models/shop/table_models.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "online_order_module/utils/online_order_settled.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"

#include <QCoro/QCoroSignal>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QUrl>

namespace onlineorder {

namespace {

// Printing mode 2: prints as orders are accepted; 1 leaves it to the cashier.
constexpr qint64 kAutomaticPrinting = 2;
// A refunded or voided order: its bill never shows it as paid.
constexpr int kClosedUnpaidStatus = 12;

}   // namespace

OrderDialogServices OrderDialogServices::fromRegistry()
{
    di::ServiceRegistry &services = getIt();
    OrderDialogServices found;
    found.desk = services.find<OnlineOrderProvider>();
    found.printer = services.find<print::OrderPrinter>();
    found.orders = services.find<ordering::ActiveOrderProvider>();
    found.kitchen = services.find<ordering::KitchenDisplayProvider>();
    found.tables = services.find<ordering::TableStateProvider>();
    found.connectivity = services.find<ConnectivityProvider>();
    found.paymentMethods = [] {
        return getIt()
            .get<localdb::LocalStore>()
            .box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox))
            .values();
    };
    found.storedTables = [] {
        QStringList ids;
        const QList<shop::OfflineTableListModel> tables =
            getIt()
                .get<localdb::LocalStore>()
                .box<shop::OfflineTableListModel>(QString::fromLatin1(shop::kTableListBox))
                .values();
        for (const shop::OfflineTableListModel &table : tables)
            ids.append(table.texts[1]);
        return ids;
    };
    return found;
}

bool OrderDialogServices::isOnline() const
{
    return !connectivity || connectivity->isOnline();
}

QDateTime OrderDialogServices::now() const
{
    return clock ? clock() : appclock::now();
}

QString orderDialogTitle(const QString &title, const QString &orderId)
{
    return orderId.isEmpty() ? title : title + QLatin1Char(' ') + orderId;
}

QString readyTimeText(const QDateTime &now, int minutes)
{
    return DateText::format(now.addSecs(qint64(minutes) * 60), QStringLiteral("d MMM yyyy HH:mm"));
}

QString encodedReadyTime(const QString &readyTime)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(readyTime)).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

bool acceptanceBillSettled(const OrderDetailsModel &order)
{
    return order.orderStatus != kClosedUnpaidStatus && isSettledOnline(order);
}

QCoro::Task<> printAfterAcceptance(QPointer<print::OrderPrinter> printer, OrderDetailsModel order, QString readyTime,
                                   std::optional<bool> settled)
{
    if (!printer || AppPref::getPrintingMode() != kAutomaticPrinting)
        co_return;
    const PushedPrint printed = printedWhenPushed(order.orderId);
    if (!printed.kitchenTicket) {
        auto printing = printer->printKotNew(order.orderId, printDataOf(order, readyTime));
        co_await std::move(printing);
    }
    if (!printed.bill && printer) {
        auto printing =
            printer->printBillNew(order.orderId, printDataOf(order), settled.value_or(acceptanceBillSettled(order)));
        co_await std::move(printing);
    }
}

void showServerAction(BusyButton *button, bool busy, bool online)
{
    button->setBusy(busy);
    if (!busy)
        button->setEnabled(online);
    button->setToolTip(online ? QString() : l10n::tr("online_order_no_internet_connection"));
}

void followDeskAndConnection(const OrderDialogServices &services, QObject *owner, std::function<void()> refresh)
{
    if (services.desk)
        QObject::connect(services.desk, &OnlineOrderProvider::changed, owner, refresh);
    if (services.connectivity)
        QObject::connect(services.connectivity, &ConnectivityProvider::changed, owner, refresh);
    refresh();
}

QToolButton *circleIconButton(const QString &symbol, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("variant", "roundAction");
    button->setText(symbol);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

QLineEdit *minutesField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("minutesField"));
    field->setAlignment(Qt::AlignCenter);
    field->setFixedSize(60, 40);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

QCoro::Task<> presentAndWait(QDialog *dialog, QWidget *host)
{
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    co_await std::move(waiting);
}

}   // namespace onlineorder
