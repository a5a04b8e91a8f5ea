// Each command makes the calls that the screens make for the same action:
// the landing page's demo login, the local server screen's role, start,
// stop and "Sync now", an order of a method with items scanned, tapped,
// weighed and deals built, placed from the cart; the menu chooser's switch
// to another of the cached menus; the settle screen's
// payments, discount and coupon; the order board's ticket deletion; the
// past order's void and refund; the opening balance, an expense of the
// expense page and the end of day; the back office's launch of a real-time
// offer and the discount step's claimed customer offer;
// the online desk's accept and decline; the reports' figures of the day.
#include "startup/test_control.h"
#include "core/utils/app_clock.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/view/widget/launch/launch_steps.h"
#include "authentication/provider/login_provider.h"
#include "core/device/machine_id_source.h"
#include "core/device/persistent_device_id.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "admin_module/reports_module/controller/report_states.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/view/settle_view_entries.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/view/screens/deal_screen.h"
#include "ordering_module/menu/view/widgets/item_weight_dialog.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/preview/bill_preview_dialog.h"
#include "local_database_source/models/order_method.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/controller/settle_flow.h"
#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/network_sync/view/pos_network_sections.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/sync_dialogs/sync_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace testcontrol {

namespace {

using jsonutil::Json;

// A request line longer than this is dropped whole.
constexpr qsizetype kControlLineLimit = 65536;

// Made by loopbackSyncAddress after its checks, so the port is not 0 in an address that it
// returns.
struct SyncAddress {
    QString ip;
    quint16 port = 0;
};

// Only an IPv4 loopback address with a port: the sync of a test stays on
// this machine.
std::optional<SyncAddress> loopbackSyncAddress(const QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QHostAddress address(text.left(colon));
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    // QHostAddress looks up no names, so "localhost" is refused, and so is the IPv6 loopback. The
    // range is checked before the cast to 16 bits, where 65536 would otherwise turn into 0.
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback() || !ok || port == 0
        || port > 65535)
        return std::nullopt;
    return SyncAddress{address.toString(), quint16(port)};
}

// The socket must lie inside this user's home, which a test makes anew for
// each copy.
bool insideHome(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return false;
    // Both sides are compared in canonical form, with links and ".." resolved, so a link inside
    // the home that leads out of it does not pass.
    const QString home = QDir(QDir::homePath()).canonicalPath();
    // The folder is resolved and not the socket, which need not exist yet. A folder that does not
    // exist gives an empty text and is refused below.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The added slash keeps a neighbour with the same beginning out: "/home/pos2" starts with
    // "/home/pos" but is not inside it.
    return !home.isEmpty() && !folder.isEmpty() && (folder == home || folder.startsWith(home + QLatin1Char('/')));
}

Json textOrNull(const std::optional<QString> &text)
{
    // A missing text becomes JSON null, which a client can tell from an empty text.
    return text ? jsonutil::str(*text) : Json();
}

const char *peerStatusName(netsync::PeerStatus status)
{
    // The switch has no default branch; a value outside the listed states falls through to
    // "unknown", so a reply always carries some text here.
    switch (status) {
    case netsync::PeerStatus::connecting:
        return "connecting";
    case netsync::PeerStatus::connected:
        return "connected";
    case netsync::PeerStatus::failed:
        return "failed";
    }
    return "unknown";
}

netsync::PosNetworkProvider &engine()
{
    // Looked up at each use and not kept, so that creating the channel asks the registry for no
    // sync provider.
    return getIt().get<netsync::PosNetworkProvider>();
}

ordering::OrderParts orderStore()
{
    return ordering::OrderParts::fromRegistry();
}

ordering::OrderRepository &orderRepository()
{
    return getIt().get<ordering::OrderRepository>();
}

std::optional<orders::ActiveOrderModel> activeOrder(const QString &orderId)
{
    return orderRepository().getActiveOrderById(orderId);
}

// Gives a copy of the stored order. A command can hold it across its waits while the store
// changes, but must read again to see those changes. An unknown id throws, which answer turns into
// an error reply.
orders::ActiveOrderModel requireActiveOrder(const Json &request)
{
    const QString orderId = textform::text(request, "orderId");
    if (std::optional<orders::ActiveOrderModel> order = activeOrder(orderId))
        return *order;
    throw std::runtime_error("no active order " + orderId.toStdString());
}

// Two copies on one machine read one machine id, so the back end would
// take them for one device and give both the same order numbers.
class NamedMachineId final : public MachineIdSource {
public:
    explicit NamedMachineId(QString id) : m_id(std::move(id)) {}
    // The same id at each read, so reading it again cannot change the identity of this copy.
    Reading read() override { return {m_id, {}}; }

private:
    QString m_id;
};

// The local socket that a test drives the program through. A request is one JSON object on a line,
// with a "command" and its fields; the reply is one JSON line with the request's "id", "ok" and
// either the command's fields or an "error". follow cuts the lines, answer runs a command and
// replies, and run picks the command by name. Commands are coroutines on the event loop and are
// not queued: a second one can start while the first waits, and replies can come in another order,
// so a client matches them by id and waits before a step that depends on another.
class Channel : public QObject {
public:
    // The application object owns the channel, so it must exist before this runs. An empty sync
    // address is allowed and makes joinMain refuse.
    explicit Channel(std::optional<SyncAddress> sync) : QObject(QCoreApplication::instance()), m_sync(std::move(sync))
    {
    }

    bool listen(const QString &path)
    {
        m_server = new QLocalServer(this);
        // Has to be set before listen, as it decides the access rights the socket is created with:
        // only the same user can connect.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        // A copy that ended without closing leaves its socket file behind on Unix, and listen
        // would then fail because the name is in use.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            qWarning().noquote() << "Test control channel not opened: " + m_server->errorString();
            // The channel stays allocated here; startFromEnvironment deletes it when it gets
            // false.
            return false;
        }
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            // Takes all the connections waiting by now; a null pointer marks the end of the queue.
            while (QLocalSocket *socket = m_server->nextPendingConnection())
                follow(socket);
        });
        return true;
    }

private:
    void follow(QLocalSocket *socket)
    {
        // A pending connection starts out as the server's child; from here on the channel owns it
        // until it disconnects.
        socket->setParent(this);
        // One buffer for a connection, kept alive by the slot that captures it, because a request
        // can arrive spread over several reads.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            qsizetype end;
            // One read can hold several requests or part of one: "a", newline, "b", newline, "c"
            // gives two calls of answer and leaves "c" waiting for its newline.
            while ((end = buffer->indexOf('\n')) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 1);
                // The task is not awaited: a QCoro task starts at the call and goes on by itself
                // when its handle is dropped. The line is passed by value, so later changes to the
                // buffer do not reach it.
                answer(QPointer<QLocalSocket>(socket), line);
            }
            // Complete lines have been taken out above, so this measures an unfinished one and
            // keeps the buffer from growing without end. The reply has a null id, as none could be
            // read.
            if (buffer->size() > kControlLineLimit) {
                buffer->clear();
                reply(socket, Json(), "the request is too long");
            }
        });
    }

    // An empty error text means success, so a caller that reports a failure must pass a text that
    // is not empty.
    static void reply(QLocalSocket *socket, const Json &id, const std::string &error, Json body = Json::object())
    {
        Json out = Json::object();
        out["id"] = id;
        out["ok"] = error.empty();
        if (!error.empty())
            out["error"] = error;
        // The body's fields go beside "id", "ok" and "error" at the top level and would overwrite
        // them, so a command must not use these three names in its body.
        for (auto it = body.begin(); it != body.end(); ++it)
            out[it.key()] = it.value();
        socket->write(jsonutil::dumpBytes(out) + '\n');
    }

    // Both parameters are values because the coroutine outlives the slot that started it. The
    // socket pointer turns null when the client disconnects; the command still runs to its end and
    // only the reply is left out.
    QCoro::Task<> answer(QPointer<QLocalSocket> socket, QByteArray line)
    {
        QString error;
        const std::optional<Json> request = jsonutil::parse(line, &error);
        if (!request || !request->is_object()) {
            if (socket)
                reply(socket, Json(), ("not a JSON object: " + error).toStdString());
            co_return;
        }
        // The id goes back as it came, whatever its JSON type, and is null when the request has
        // none.
        const Json id = request->contains("id") ? request->at("id") : Json();
        Json body;
        std::string failure;
        try {
            auto running = run(*request);
            body = co_await std::move(running);
        } catch (...) {
            // Nobody awaits this coroutine, so an exception let through would reach no client. All
            // failures of the commands end here and become the reply's error text.
            failure = failureText(std::current_exception()).toStdString();
            // An empty text would make reply say "ok", so a failure without a message gets one.
            if (failure.empty())
                failure = "failed";
        }
        if (socket)
            reply(socket, id, failure, failure.empty() ? body : Json::object());
    }

    // A command: runs on the channel and gives its reply's body.
    using Command = QCoro::Task<Json> (*)(Channel &, Json);

    // A sync engine step, answered with the sync state it leaves.
    QCoro::Task<Json> syncStep(QCoro::Task<> step)
    {
        // The step has already started when it is passed in, as QCoro tasks run from their call.
        // If it throws, no state is read and the client gets the error.
        co_await std::move(step);
        co_return syncState();
    }

    // A reply body ready at once.
    static QCoro::Task<Json> answered(Json body) { co_return body; }

    QCoro::Task<Json> run(Json request)
    {
        // Built at the first request and kept. The lambdas capture nothing, which lets them be
        // plain function pointers, so the channel is passed as an argument. A new command needs
        // its line here.
        static const std::pair<const char *, Command> commands[] = {
            {"signIn", [](Channel &c, Json r) { return c.signIn(std::move(r)); }},
            {"addPrinter", [](Channel &c, Json r) { return c.addPrinter(std::move(r)); }},
            {"printPreviewedBill", [](Channel &, Json) { return answered(printPreviewedBill()); }},
            {"syncState", [](Channel &c, Json) { return answered(c.syncState()); }},
            {"orders", [](Channel &c, Json) { return answered(c.ordersNow()); }},
            {"useAsMain", [](Channel &c, Json) { return c.syncStep(engine().useAsMainDevice()); }},
            {"joinMain", [](Channel &c, Json r) { return c.syncStep(c.joinMain(std::move(r))); }},
            {"goAway", [](Channel &c, Json) { return c.syncStep(engine().stopServer()); }},
            {"comeBack", [](Channel &c, Json) { return c.syncStep(engine().startServer()); }},
            {"syncNow", [](Channel &c, Json) { return c.syncStep(engine().processPendingEvents()); }},
            {"chooseMenu", [](Channel &c, Json r) { return answered(c.chooseMenu(r)); }},
            {"placeOrder", [](Channel &c, Json r) { return c.placeOrder(std::move(r)); }},
            {"settleOrder", [](Channel &c, Json r) { return c.settleOrder(std::move(r)); }},
            {"deleteOrder", [](Channel &c, Json r) { return c.deleteOrder(std::move(r)); }},
            {"moveTicket", [](Channel &c, Json r) { return c.moveTicket(std::move(r)); }},
            {"dataSync", [](Channel &c, Json) { return c.dataSync(); }},
            {"pastOrders", [](Channel &c, Json) { return answered(c.pastOrdersNow()); }},
            {"voidOrder", [](Channel &c, Json r) { return c.voidOrRefund(std::move(r), false); }},
            {"refundOrder", [](Channel &c, Json r) { return c.voidOrRefund(std::move(r), true); }},
            {"openingBalance", [](Channel &c, Json r) { return c.openingBalance(std::move(r)); }},
            {"addExpense", [](Channel &c, Json r) { return c.addExpense(std::move(r)); }},
            {"launchOffer", [](Channel &, Json r) { return launchOffer(std::move(r)); }},
            {"endOfDay", [](Channel &c, Json r) { return c.endOfDay(std::move(r)); }},
            {"reports", [](Channel &c, Json) { return c.reportsToday(); }},
            {"dashboard", [](Channel &c, Json) { return c.dashboardSummary(); }},
            {"webOrders", [](Channel &c, Json) { return c.webOrders(); }},
            {"acceptWebOrder", [](Channel &c, Json r) { return c.answerWebOrder(std::move(r), true); }},
            {"declineWebOrder", [](Channel &c, Json r) { return c.answerWebOrder(std::move(r), false); }},
        };
        const QString command = textform::text(request, "command");
        for (const auto &[name, handler] : commands) {
            if (command == QLatin1String(name)) {
                // The command's name was copied out above, so the request can be moved away. A
                // command that is no coroutine runs inside this call, and what it throws reaches
                // answer in the same way.
                auto running = handler(*this, std::move(request));
                co_return co_await std::move(running);
            }
        }
        throw std::runtime_error("unknown command \"" + command.toStdString() + "\"");
    }

    // The demo login, or with an "email" the restaurant login with its
    // "password" and then the administrator's login with "adminPassword",
    // as the login screens make them; then the ordering screen as the
    // login's last screen opens it; its start loads the menu, the payment
    // methods and the orders.
    QCoro::Task<Json> signIn(Json request)
    {
        // An "email" in the request selects the restaurant login; without one the demo login runs
        // and the passwords are not looked at.
        LoginProvider &login = getIt().get<LoginProvider>();
        if (const QString email = textform::text(request, "email"); !email.isEmpty()) {
            auto restaurant = login.restaurantLogin(email, textform::text(request, "password"), false, false);
            if (!co_await std::move(restaurant))
                throw std::runtime_error("the restaurant login was refused");
            AdminStaffLoginOptions options;
            // This command opens the ordering screen itself below, so the login is told not to
            // navigate.
            options.navigateOnSuccess = false;
            auto admin = login.adminStaffLogin(textform::text(request, "adminPassword"), options);
            if (!co_await std::move(admin))
                throw std::runtime_error("the administrator's login was refused");
            // The login's own result is not taken as enough: the preference that marks an
            // administrator is read as well, before the ordering screen is opened.
            if (!AppPref::getIsAdminLogin())
                throw std::runtime_error("the administrator is not signed in");
        } else {
            auto logging = login.demoLogin();
            co_await std::move(logging);
            // The demo login's outcome is judged by the preference that it leaves.
            if (!AppPref::getIsUserLogin())
                throw std::runtime_error("the demo login did not sign in");
        }
        QWidget *screen = nav::registry().call<nav::Id::OrderingScreen>();
        // Remembered before the screen is shown, as the later commands look at it. Should the
        // registry give a widget of another class, the pointer is null and the commands that need
        // the ordering screen refuse.
        m_ordering = qobject_cast<OrderingScreen *>(screen);
        navigatorKey().pushAndRemoveAll(screen);
        Json body = Json::object();
        // The reply does not wait for the screen's start. A client sees that it has finished when
        // syncState gives "ordering" as true.
        body["shopId"] = textOrNull(AppPref::getShopId());
        co_return body;
    }

    // A network printer added as the printer settings' form adds it: the
    // LAN type, what it prints ("bill", "kitchen", "endOfDay"), its "address" as
    // "ip:port". The reply lists the saved printers' addresses.
    QCoro::Task<Json> addPrinter(Json request)
    {
        PrinterProvider &printers = getIt().get<PrinterProvider>();
        const QString address = textform::text(request, "address");
        // The last colon separates host and port. The port is passed on as text, without a check
        // here.
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0)
            throw std::runtime_error("not a printer address: " + address.toStdString());
        // The form belongs to a shared provider, so it is reset before it is filled and cleared
        // after the save; otherwise the choices of one printer could reach the next.
        printers.resetPrinterForm();
        printers.setSelectedPrinterType(QStringLiteral("WIFI/LAN"));
        printers.setBillPrint(textform::flag(request, "bill"));
        printers.setKotPrint(textform::flag(request, "kitchen"));
        printers.setEndDayPrint(textform::flag(request, "endOfDay"));
        auto describing =
            printers.newPrinterJsonText(textform::text(request, "label"), address.left(colon), address.mid(colon + 1));
        const QString json = co_await std::move(describing);
        printers.addNewPrinter(json);
        printers.clearPrinterForm();
        Json saved = Json::array();
        // Read back from the saved printers, so the list shows what was stored, with the printers
        // saved earlier.
        for (const print::PrinterConfig &printer : PrinterProvider::readSavedPrinters())
            saved.push_back(jsonutil::toStd(printer.id + u':' + printer.port));
        co_return Json{{"printers", std::move(saved)}};
    }

    // The demo's bill preview on top: its Print Bill pressed, as a cashier
    // presses it.
    static Json printPreviewedBill()
    {
        BillPreviewDialog *shown = nullptr;
        // Hidden previews are passed over. With several visible ones the last in Qt's list is
        // used.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<BillPreviewDialog *>(window); preview && preview->isVisible())
                shown = preview;
        if (!shown)
            throw std::runtime_error("no bill preview shown");
        // click runs the button's handlers before it returns. The reply says that the button was
        // pressed, not that a print has finished.
        shown->printButton()->click();
        return Json::object();
    }

    // False before signIn, during the screen's start and again once the screen is destroyed,
    // because m_ordering then turns null.
    bool orderingStarted() const { return m_ordering && m_ordering->startSequenceDone(); }

    // Called first by the commands that need the loaded menu, payment methods or orders, so that
    // they fail with a clear text and do not work on lists that are still filling.
    void requireOrderingStarted() const
    {
        if (!orderingStarted())
            throw std::runtime_error("the ordering screen has not finished its start");
    }

    QCoro::Task<> joinMain(Json request)
    {
        const QString address = textform::text(request, "address");
        const qint64 port = textform::integer(request, "port");
        // connectToMainDevice is given an address without a port, so a request for another port
        // could not be met. Without a test sync address no main device can be joined by this
        // command at all.
        if (!m_sync || port != m_sync->port)
            throw std::runtime_error("a terminal reaches its main device on its own sync port");
        const std::optional<netsync::MainDeviceAddress> parsed = netsync::MainDeviceAddress::parse(address);
        if (!parsed)
            throw std::runtime_error("not an address: " + address.toStdString());
        co_await engine().connectToMainDevice(parsed->ip);
    }

    // The cart's order method, as the ordering screen's method buttons and
    // the table map's tap on a free table set it.
    QCoro::Task<> chooseMethod(const Json &request, CartProvider &cart, ordering::PlaceOrderOptions &options)
    {
        // request and options are references held across waits. This works because placeOrder
        // keeps both in its own frame and awaits the task to its end.
        const QString method = textform::text(request, "method");
        if (method.isEmpty() || method == QLatin1String("takeAway")) {
            co_await cart.setSelectedMethod(orders::OrderMethod::TakeAway);
        } else if (method == QLatin1String("dineIn")) {
            // Checked before anything is set, so a dine-in request without a table leaves the
            // dine-in selection as it was.
            const QString table = textform::text(request, "table");
            if (table.isEmpty())
                throw std::runtime_error("a dine-in order needs its table");
            ordering::OrderParts orders = orderStore();
            // At least one guest is set: a count of 0 or -3 becomes 1. Guests and table go into
            // the shared dine-in selection, while the method goes into the cart.
            orders.dineIn.setSelectPersonDialogGuestCount(
                int(std::max<qint64>(1, textform::integer(request, "guests"))));
            orders.dineIn.setSelectedTableNumber(table);
            co_await cart.setSelectedMethod(orders::OrderMethod::DineIn);
        } else if (method == QLatin1String("delivery")) {
            co_await cart.setSelectedMethod(orders::OrderMethod::HomeDelivery);
            // A missing customer is read as an empty object, so it is refused by the check of name
            // and phone below and not by a JSON error.
            const Json customer = request.value("customer", Json::object());
            orders::OrderCustomerModel details;
            details.userName = textform::text(customer, "name");
            details.userMobile = textform::text(customer, "phone");
            details.userAddress = textform::text(customer, "address");
            if (details.userName.isEmpty() || details.userMobile.isEmpty())
                throw std::runtime_error("a delivery needs its customer's name and phone");
            // Filled options also keep placeOrder from putting the cart's pending customer in
            // their place.
            options.customerDetails = details;
        } else {
            throw std::runtime_error("unknown order method \"" + method.toStdString() + "\"");
        }
    }

    static const menu::MenuItemModel &menuItem(int itemId)
    {
        // An item without an id counts as 0, so a request for 0 can match such an item.
        for (const menu::MenuItemModel &item : getIt().get<menu::MenuProvider>().allItems())
            if (item.itemId.value_or(0) == itemId)
                return item;
        throw std::runtime_error("no item " + std::to_string(itemId) + " on the menu");
    }

    // A weighed item through the weight dialog that its tap opens: the
    // quantity tab, the weight typed on the keypad, Add.
    static void weighIn(const menu::MenuItemModel &item, double weight, CartProvider &cart)
    {
        // The outcome is checked first because the search below takes any visible weight dialog.
        // If the tap opened none, one left from before could be filled in its place.
        if (menu::handleItemTap(item, cart, nav::registry()) != menu::ItemTapOutcome::openedWeight)
            throw std::runtime_error("the weighed item did not open its weight dialog");
        menu::ItemWeightDialog *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<menu::ItemWeightDialog *>(window); found && found->isVisible())
                dialog = found;
        if (!dialog)
            throw std::runtime_error("no weight dialog shown");
        // The tab has to be chosen before the keys are pressed, so that the typed weight goes into
        // the quantity field.
        dialog->tabButton(1)->click();
        // The weight is written with three decimals and typed key by key: 0.5 becomes "0.500" and
        // presses 0, the point, 5, 0, 0. QString::number writes a point in any locale, so the
        // keypad needs a key of that name.
        for (const QChar key : QString::number(weight, 'f', 3)) {
            QPushButton *button = dialog->keyButton(QString(key));
            if (!button)
                throw std::runtime_error("no key " + QString(key).toStdString() + " on the weight dialog");
            button->click();
        }
        // Whether the cart took the weighed item is not checked here; addLine sees it from the
        // cart's count of added items.
        dialog->addButton()->click();
    }

    // One line: a scanned barcode, or a tapped item of the menu (a size as
    // the add-on screen adds it), a weight through the weight dialog; then
    // the quantity as the cart's stepper sets it.
    static void addLine(const Json &line, CartProvider &cart)
    {
        // Two marks are taken before the line is added: the number of rows tells whether a new row
        // appeared, and the added count tells whether anything went in, even when it merged into
        // an equal row.
        const qsizetype before = cart.cartItems().size();
        const int added = cart.itemAddedCount();
        const QString barcode = textform::text(line, "barcode");
        const double weight = textform::real(line, "weight");
        if (!barcode.isEmpty()) {
            const ordering::BarcodeOutcome outcome = ordering::BarcodeOrderingHelper::addBarcodeToCart(
                barcode, getIt().get<menu::MenuProvider>(), cart, nav::registry());
            // A scan that was routed onward put nothing into the cart yet. With a weight in the
            // request the item is looked up by the same barcode and weighed; without one the
            // routed scan is an error here.
            if (outcome == ordering::BarcodeOutcome::routed && weight > 0) {
                const std::optional<menu::MenuBarcodeMatch> match =
                    getIt().get<menu::MenuProvider>().findByBarcode(barcode);
                // The weight dialogs open by now, such as one from the scan, are closed first,
                // because weighIn opens its own and then searches among the visible ones.
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (qobject_cast<menu::ItemWeightDialog *>(window))
                        window->close();
                weighIn(match->item, weight, cart);
            } else if (outcome != ordering::BarcodeOutcome::added) {
                throw std::runtime_error("barcode " + barcode.toStdString() + " did not go into the cart");
            }
        } else {
            const menu::MenuItemModel &item = menuItem(int(textform::integer(line, "itemId")));
            const QString sizeId = textform::text(line, "sizeId");
            // The weight is looked at before the size, so a line that has both is weighed and its
            // "sizeId" is not used.
            if (weight > 0) {
                weighIn(item, weight, cart);
            } else if (!sizeId.isEmpty()) {
                // The size is found by its id as text. When two sizes share the id the last one
                // counts, and a size without a price is added at 0.
                std::optional<menu::MenuItemSizeModel> size;
                for (const menu::MenuItemSizeModel &each :
                     item.sizeListWidget.value_or(QList<menu::MenuItemSizeModel>{}))
                    if (each.sizeId.value_or(QString()) == sizeId)
                        size = each;
                if (!size)
                    throw std::runtime_error("no size " + sizeId.toStdString());
                const double price = size->price.value_or(0);
                cart.addToCartWithCustomization({}, {}, QString(), item, sizeId, price, price,
                                                size->sizeName.value_or(QString()), QString());
            } else if (menu::handleItemTap(item, cart, nav::registry()) != menu::ItemTapOutcome::addedToCart) {
                throw std::runtime_error("item " + item.itemName.value_or(QString()).toStdString()
                                         + " needs a choice this command does not make");
            }
        }
        // Checked for all the ways above, because a click on a dialog returns nothing that tells
        // whether the cart accepted the item.
        if (cart.itemAddedCount() == added)
            throw std::runtime_error("the line did not go into the cart");
        const qint64 quantity = textform::integer(line, "quantity");
        // A quantity of 1 or less leaves the line as the adding made it.
        if (quantity > 1) {
            // The line added, or the equal line it merged into.
            int index = int(cart.cartItems().size()) - 1;
            // The last row is the added one only if the cart grew. From 2 rows to 3 the index is
            // 2; if the count stays 2, the line merged into a row at an unknown place, and the
            // command stops before it changes the wrong one.
            if (cart.cartItems().size() == before)
                throw std::runtime_error("a quantity on a line that merged into another");
            cart.updateItemQuantityByIndex(index, int(quantity));
        }
    }

    // A deal built group by group on the deal screen, the item named for each group.
    static void addDeal(const Json &deal, CartProvider &cart)
    {
        const int dealId = int(textform::integer(deal, "dealId"));
        // Deals are looked up in the menu shown now, so chooseMenu must come first for a deal of
        // another menu. Without a current menu the list is empty and the deal is reported as not
        // found.
        const std::optional<menu::MenuModel> &shown = getIt().get<menu::MenuProvider>().currentMenu();
        std::optional<menu::MenuDealModel> found;
        for (const menu::MenuDealModel &each :
             shown ? shown->dealList.value_or(QList<menu::MenuDealModel>{}) : QList<menu::MenuDealModel>{})
            if (each.dealId.value_or(0) == dealId)
                found = each;
        if (!found)
            throw std::runtime_error("no deal " + std::to_string(dealId));
        menu::DealProvider &deals = getIt().get<menu::DealProvider>();
        // Refuses before any choice is made when the deal is not offered for the cart's method,
        // which is why placeOrder sets the method before it adds deals.
        if (!menu::openDeal(*found, deals, cart))
            throw std::runtime_error("the deal is not offered for this order method");
        const qsizetype before = cart.dealCartItems().size();
        const Json picks = deal.value("items", Json::array());
        // The picks go to the groups by position: the first item id to group 0, the second to
        // group 1. An entry that is no whole number is looked up as 0.
        int group = 0;
        for (const Json &pick : picks)
            menu::selectSimpleDealItem(deals, cart, group++, menuItem(pick.is_number_integer() ? pick.get<int>() : 0),
                                       {});
        // No separate step adds the deal after the last pick, so the choices themselves must have
        // put it into the cart. Exactly one new row is expected, and anything else is reported.
        if (cart.dealCartItems().size() != before + 1)
            throw std::runtime_error("the deal did not go into the cart");
    }

    // The ordering screen's menu chooser: the cached menu named "menu"
    // shown, as picking it there shows it. The reply names the menu shown.
    Json chooseMenu(const Json &request) const
    {
        requireOrderingStarted();
        menu::MenuProvider &menus = getIt().get<menu::MenuProvider>();
        const QString name = textform::text(request, "menu");
        // All names are collected, even after a match, so that the error can list what the chooser
        // offers. Of two menus with one name the first is taken.
        QStringList offered;
        std::optional<menu::MenuModel> chosen;
        for (const menu::MenuModel &each : menus.storedMenus()) {
            offered << each.menuName.value_or(QString());
            if (!chosen && offered.last() == name)
                chosen = each;
        }
        if (!chosen)
            throw std::runtime_error("the menu chooser offers no menu \"" + name.toStdString()
                                     + "\" (offered: " + offered.join(QStringLiteral(", ")).toStdString() + ")");
        menus.switchMenu(*chosen);
        // The switch reports no result here, so the provider's error flag and the name it now
        // shows decide whether it worked.
        if (menus.hasError() || menus.selectedMenuName() != name)
            throw std::runtime_error("the menu \"" + name.toStdString() + "\" was not shown");
        return Json{{"menu", jsonutil::toStd(menus.selectedMenuName())}};
    }

    // An order of a method ("takeAway", "dineIn" on a "table", "delivery"
    // to a "customer") of "lines" and "deals"; a lone "barcode" is one
    // scanned item. With "orderId" the cart holds that placed order and the
    // lines become one more ticket of it.
    QCoro::Task<Json> placeOrder(Json request)
    {
        requireOrderingStarted();
        CartProvider &cart = getIt().get<CartProvider>();
        ordering::OrderParts orders = orderStore();
        // The cart is the one the screens use, and a command that failed halfway leaves its lines
        // there. Clearing comes before anything is put in.
        cart.clearCart();
        ordering::PlaceOrderOptions options;
        // The order is placed but stays active; settleOrder takes it to payment later.
        options.isSettled = false;
        if (request.contains("orderId")) {
            const orders::ActiveOrderModel existing = requireActiveOrder(request);
            // Has to follow clearCart, so that the cart starts empty and then belongs to the
            // placed order.
            cart.setActiveOrderModel(existing);
            const std::optional<orders::OrderMethod> method =
                orders::orderMethodFromId(int(existing.orderDetails.deliveryMethodId));
            // The dine-in selection is shared as well and may still name another order's table, so
            // it is set to the table of this order.
            if (method == orders::OrderMethod::DineIn)
                orders.dineIn.setSelectedTableNumber(existing.orderDetails.tableNo);
            // A method id that is not known is treated as take away.
            co_await cart.setSelectedMethod(method.value_or(orders::OrderMethod::TakeAway));
            // Marks the placing as an addition: with it set, no customer details are filled in
            // below.
            options.existingOrder = existing;
        } else {
            auto choosing = chooseMethod(request, cart, options);
            co_await std::move(choosing);
        }
        Json lines = request.value("lines", Json::array());
        // A lone barcode is put behind the "lines", so a request may have both and they are added
        // by the same code.
        if (request.contains("barcode"))
            lines.push_back(Json{{"barcode", request.at("barcode")}});
        // A line that throws ends the command before anything is placed. The lines added before it
        // stay in the cart until the next placeOrder clears it.
        for (const Json &line : lines)
            addLine(line, cart);
        for (const Json &deal : request.value("deals", Json::array()))
            addDeal(deal, cart);
        if (!CartValidator::canPlaceOrder(cart))
            throw std::runtime_error("the cart cannot be placed");
        // Only for a new order whose method gave no customer. A delivery has its customer from
        // chooseMethod, and the others get the cart's pending one or an empty one.
        if (!options.existingOrder && !options.customerDetails)
            options.customerDetails = cart.pendingCustomerDetails().value_or(orders::OrderCustomerModel{});
        auto placing = ordering::OrderService::placeAndSettleOrder(cart, &engine(), orders, options);
        const std::optional<orders::ActiveOrderModel> placed = co_await std::move(placing);
        // An order that could not be placed comes back empty and not as an exception, so it is
        // turned into an error here.
        if (!placed)
            throw std::runtime_error("the order was not placed");
        Json body = Json::object();
        body["orderId"] = jsonutil::str(placed->orderId);
        body["tickets"] = placed->kotList.size();
        body["total"] = placed->orderDetails.totalAmount;
        co_return body;
    }

    static shop::OfflinePaymentMethodDataModel paymentMethod(const QString &name)
    {
        // Upper and lower case do not matter, so "cash" finds "Cash". The search sees only the
        // methods loaded so far, so settleOrder loads them before it comes here.
        for (const shop::OfflinePaymentMethodDataModel &method :
             getIt().get<ordering::PaymentMethodsProvider>().settlePaymentMethods())
            if (method.paymentMethodName.compare(name, Qt::CaseInsensitive) == 0)
                return method;
        throw std::runtime_error("no payment method " + name.toStdString());
    }

    // The settle screen's delivery-charge button, which a delivery shows
    // while the owner allows manual charges: one of the amounts it offers.
    static void applyOfferedDeliveryCharge(CheckOutProvider &checkout, const orders::ActiveOrderModel &order,
                                           double charge)
    {
        // Three conditions in turn: the order is a delivery, the owner's switch is on, and the
        // amount is one of the choices. The checkout is changed only after all three.
        if (orders::orderMethodFromId(int(order.orderDetails.deliveryMethodId)) != orders::OrderMethod::HomeDelivery)
            throw std::runtime_error("a delivery charge on an order that is not a delivery");
        if (!AppPref::getIsDeliveryChargeEnabled())
            throw std::runtime_error("manual delivery charges are switched off");
        const QStringList offered = manualDeliveryChargeChoices(AppPref::getManualDeliveryCharges());
        // Compared as numbers and not as text, so a charge of 2.5 matches a choice written "2.50".
        // A choice that cannot be read as a number matches nothing.
        const bool listed = std::any_of(offered.cbegin(), offered.cend(), [charge](const QString &amount) {
            return textform::decimalOfText(amount) == charge;
        });
        if (!listed)
            throw std::runtime_error("the delivery charge " + std::to_string(charge) + " is not offered (offered: "
                                     + offered.join(QStringLiteral(", ")).toStdString() + ")");
        checkout.applyManualDeliveryChargeValue(charge);
    }

    // The discount step's customer offers: the claims found for `mobile`
    // (typed into its search, answered after the search's pause), and the
    // one that can be used applied to the bill.
    static QCoro::Task<> applyClaimedOffer(CheckOutProvider &checkout, const orders::ActiveOrderModel &order,
                                           QString mobile)
    {
        CustomerOfferProvider &offers = getIt().get<CustomerOfferProvider>();
        // Tells the offers the order's method before the search starts.
        offers.init(int(order.orderDetails.deliveryMethodId));
        // The search answers later through a signal, after a pause, so the wait below is in place
        // in time even though it comes after this call.
        offers.onKeywordChanged(mobile);
        for (;;) {
            // The 30 seconds hold for one signal and start anew with each turn of the loop. A
            // timeout gives an empty result.
            const auto finished =
                co_await qCoro(&offers, &CustomerOfferProvider::searchFinished, std::chrono::seconds(30));
            if (!finished)
                throw std::runtime_error("the customer offer search did not answer");
            // The signal carries the search's generation and a flag. A result counts only with the
            // flag set and the current generation, so a late answer to an earlier keyword is
            // passed over and the wait goes on.
            if (std::get<1>(*finished) && std::get<0>(*finished) == offers.searchGeneration())
                break;
        }
        if (offers.state() != CustomerOfferSearchState::success)
            throw std::runtime_error("the customer offer search failed: "
                                     + offers.error().value_or(QString()).toStdString());
        QStringList found;
        for (const CustomerOfferModel &offer : offers.offers()) {
            // The number must match exactly, as the search may list others as well. An offer that
            // cannot be used is passed over, and its status goes into the error text.
            if (offer.mobile == mobile && offer.isApplicable()) {
                offers.selectOffer(offer);
                if (!checkout.applyCustomerOffer(offer))
                    throw std::runtime_error("the customer offer was refused");
                co_return;
            }
            found << offer.mobile + u'/' + offer.statusText;
        }
        throw std::runtime_error("no claimed offer for " + mobile.toStdString() + " among "
                                 + found.join(u' ').toStdString());
    }

    // From the settle screen of a placed order: a discount of an amount or
    // a coupon from the discount step, a "customerOffer" claimed by that
    // mobile number, a "deliveryCharge" of the amounts
    // offered, then "payment" (Cash when none) for
    // the whole amount, or "split" rows of a method and an amount. The bill
    // prints as the order complete dialog's Print Bill prints it. The reply
    // gives the settled total and the times the settlement and the bill's
    // print took in here.
    QCoro::Task<Json> settleOrder(Json request)
    {
        requireOrderingStarted();
        const orders::ActiveOrderModel order = requireActiveOrder(request);
        ordering::OrderParts orders = orderStore();
        // The settle screen's payment tiles load the stored methods.
        co_await orders.payments.getPaymentMethods();
        CheckOutProvider &checkout = getIt().get<CheckOutProvider>();
        // The checkout is shared by the program and may hold another order. It is set to this one
        // before any discount, coupon or charge is applied.
        checkout.initOrder(order);
        CheckOutDiscountProvider &discount = checkout.discount();
        // An amount of 0 or less means that no discount is asked for.
        if (const double amount = textform::real(request, "discount"); amount > 0) {
            discount.setDiscountType(CheckOutDiscountProvider::kAmount);
            // The provider takes the amount as typed text, here with two decimals: 5 becomes
            // "5.00".
            discount.setDiscountAmount(QString::number(amount, 'f', 2));
            if (!checkout.applyCustomDiscount())
                throw std::runtime_error("the discount was refused");
        }
        if (const QString code = textform::text(request, "coupon"); !code.isEmpty()) {
            // The coupons are fetched first, and only those that apply to this order are searched.
            // The error tells how many are stored and the amount they were measured against, to
            // separate a missing coupon from one that does not apply.
            auto fetching = discount.fetchCoupons();
            co_await std::move(fetching);
            std::optional<shop::CouponModel> coupon;
            for (const shop::CouponModel &each : discount.applicableCoupons())
                if (each.couponCode == code)
                    coupon = each;
            if (!coupon)
                throw std::runtime_error("coupon " + code.toStdString() + " does not apply to this order ("
                                         + std::to_string(discount.coupons().size()) + " coupons stored, base "
                                         + std::to_string(discount.discountBase()) + ")");
            discount.selectCoupon(coupon);
            if (!checkout.applyCoupon())
                throw std::runtime_error("the coupon was refused");
        }
        if (const QString mobile = textform::text(request, "customerOffer"); !mobile.isEmpty()) {
            auto applying = applyClaimedOffer(checkout, order, mobile);
            co_await std::move(applying);
        }
        if (const double charge = textform::real(request, "deliveryCharge"); charge > 0)
            applyOfferedDeliveryCharge(checkout, order, charge);
        // The bill is printed from the order complete dialog, as a cashier does.
        auto complete = std::make_shared<std::optional<orders::ActiveOrderModel>>();
        // The program's own hooks, with three replaced. No ordering screen is opened afterwards,
        // nothing prints by itself, and the settled order is stored and not shown in a dialog. So
        // the bill is printed once, further down, where its time is taken apart from the
        // settlement's.
        settle::SettleHooks hooks = settle::programHooks();
        hooks.openOrderingScreen = nullptr;
        hooks.automaticPrinting = [] { return false; };
        // The order lands in shared storage because the hooks may be copied; the copies still
        // write to the place that is read below.
        hooks.showOrderComplete = [complete](const orders::ActiveOrderModel &settled) { *complete = settled; };
        // Read after all discounts and charges have been applied, and before the settlement. The
        // payments are checked against this amount and the reply gives it.
        const double total = checkout.roundedTotal();
        QElapsedTimer clock;
        clock.start();
        bool settled = false;
        const Json split = request.value("split", Json::array());
        // Rows in "split" choose the split settlement, and the request's single "payment" is then
        // not used.
        if (!split.empty()) {
            CheckOutPaymentProvider &payment = checkout.payment();
            payment.setIsSplitPayment(true);
            payment.initSplitPayments();
            for (int i = 0; i < int(split.size()); ++i) {
                // Rows that initSplitPayments made are filled first and new ones are added only
                // when they run out. If it starts with two rows, a split of three adds one at i =
                // 2.
                if (i >= int(payment.splitPayments().size()))
                    payment.addSplitPayment();
                payment.updateSplitPaymentMethod(i, paymentMethod(textform::text(split.at(i), "payment")));
                // A row without an amount keeps the rest that the row before filled in.
                if (const double amount = textform::real(split.at(i), "amount"); amount > 0)
                    payment.updateSplitAmount(i, QString::number(amount, 'f', 2));
            }
            // Checked before the order is changed, so refused rows leave the order without split
            // details.
            if (!payment.validateSplitPayments(total))
                throw std::runtime_error("the split payments were refused");
            orders::ActiveOrderModel::Changes changes;
            // The rows must be written into the checkout's order before the settlement starts,
            // since settleSplitPayments is not given them as an argument.
            changes.splitPaymentDetails = payment.splitPayments();
            checkout.updateOrder(checkout.order()->copyWith(changes));
            auto settling = settle::settleSplitPayments(checkout, getIt().get<CartProvider>(), orders, hooks, true);
            settled = co_await std::move(settling);
        } else {
            QString name = textform::text(request, "payment");
            const shop::OfflinePaymentMethodDataModel method =
                paymentMethod(name.isEmpty() ? QStringLiteral("Cash") : name);
            // The choice is stored in the shared provider as a tap on the tile would leave it, and
            // is also passed to the settlement.
            orders.payments.setSelectedPaymentMethod(method);
            auto settling =
                settle::settleOrderAndPrint(checkout, getIt().get<CartProvider>(), orders, hooks, true, method, total);
            settled = co_await std::move(settling);
        }
        // Taken before the print starts, so the two times in the reply do not overlap.
        const qint64 settleMs = clock.elapsed();
        if (!settled)
            throw std::runtime_error("the order was not settled");
        // Shared because the print job keeps a copy of the callback, which may outlast this
        // command.
        auto printed = std::make_shared<bool>(false);
        clock.restart();
        // Empty when the settlement did not call the order complete hook. Then nothing is printed
        // and the reply says "printed" false.
        if (*complete) {
            // find gives null when there is no printer object, and the print is then skipped
            // without an error.
            if (QPointer<print::OrderPrinter> printer = getIt().find<print::OrderPrinter>()) {
                const orders::ActiveOrderModel bill = **complete;
                // Named: inside the co_await expression GCC 12 destroys the
                // callback's temporary twice, and the print job's copy of it
                // then frees the flag again when the job ends.
                auto printing = printer->printBillNew(bill.orderId, PrintingObj::fromActiveOrder(bill),
                                                      bill.isOrderSettled, [printed] { *printed = true; });
                co_await std::move(printing);
            }
            // The dialog's work is over here, so the shared checkout lets go of the settled order.
            checkout.updateOrder(std::nullopt);
        }
        Json body = Json::object();
        body["total"] = total;
        body["settleMs"] = settleMs;
        // True only if the job has called back by now; false can also mean that no printer object
        // was found.
        body["printed"] = *printed;
        body["printMs"] = clock.elapsed();
        co_return body;
    }

    // Every ticket of the order, as the board deletes them one by one.
    QCoro::Task<Json> deleteOrder(Json request)
    {
        requireOrderingStarted();
        const orders::ActiveOrderModel order = requireActiveOrder(request);
        // Runs over the copy of the order, so a deletion in the store does not disturb the loop. A
        // ticket that fails ends the command, and the tickets before it stay deleted.
        for (const orders::OrderKotModel &kot : order.kotList) {
            auto deleting = getIt().get<ordering::ActiveOrderProvider>().deleteKot(kot.kotId, order.orderId);
            if (!co_await std::move(deleting))
                throw std::runtime_error("ticket " + kot.kotId.toStdString() + " was not deleted");
        }
        co_return Json::object();
    }

    // The kitchen moves the order's first ticket on to "status", as its
    // board's button does.
    QCoro::Task<Json> moveTicket(Json request)
    {
        requireOrderingStarted();
        const orders::ActiveOrderModel order = requireActiveOrder(request);
        // Checked because first() on an empty list is not allowed.
        if (order.kotList.isEmpty())
            throw std::runtime_error("the order has no ticket");
        // The status goes on as the request gives it. The update's result is not looked at, so
        // "ok" says that the call ended without an exception; orders does not give ticket states
        // either.
        auto moving = getIt().get<ordering::ActiveOrderProvider>().updateKotStatus(
            order.kotList.first().kotId, textform::text(request, "status"), order.orderId);
        co_await std::move(moving);
        co_return Json::object();
    }

    static orders::PastOrderModel requirePastOrder(const Json &request)
    {
        const QString orderId = textform::text(request, "orderId");
        QStringList today;
        // Searches the local store for the current day of the app's clock, so an order of an
        // earlier day is not found.
        for (const orders::PastOrderModel &order : orderRepository().local().getPastOrdersByDate(appclock::now())) {
            // Either of the order's two ids is accepted. The ids of the orders passed over are
            // collected as pairs for the error text.
            if (order.posOrderId == orderId || order.orderId == orderId)
                return order;
            today << order.posOrderId + u'/' + order.orderId;
        }
        throw std::runtime_error("no past order " + orderId.toStdString() + " among today's "
                                 + today.join(u' ').toStdString());
    }

    // The past order's Void, confirmed, and its Refund with a reason.
    QCoro::Task<Json> voidOrRefund(Json request, bool refund)
    {
        requireOrderingStarted();
        const orders::PastOrderModel order = requirePastOrder(request);
        ordering::OrderParts orders = orderStore();
        // Both calls get both ids of the order. The reason is read for a refund only.
        if (refund) {
            auto refunding =
                orders.past.refundPastOrder(order.orderId, order.posOrderId, textform::text(request, "reason"));
            co_await std::move(refunding);
        } else {
            auto voiding = orders.past.voidPastOrder(order.orderId, order.posOrderId);
            co_await std::move(voiding);
        }
        // A voided order leaves the past orders; a refunded one stays, marked.
        Json body = Json::object();
        // The store is read again, because the copy above still has the old status. The order is
        // matched by its posOrderId.
        for (const orders::PastOrderModel &after : orderRepository().local().getPastOrdersByDate(appclock::now()))
            if (after.posOrderId == order.posOrderId)
                body["status"] = jsonutil::str(after.orderStatus);
        // A body without "status" means that the order is no longer among today's past orders.
        co_return body;
    }

    // The data sync dialog run to its end over the ordering screen: the
    // shop's menus, payment methods, coupons and service charges afresh.
    QCoro::Task<Json> dataSync()
    {
        requireOrderingStarted();
        // The dialog deletes itself when it closes, which may happen before the lines below run;
        // the guarded pointer is then null and not dangling.
        QPointer<SyncDialog> dialog = new SyncDialog(m_ordering);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The wait is set up before the dialog opens, so an end that is signalled early is not
        // missed.
        auto finishing = qCoro(dialog.data(), &SyncDialog::syncFinished);
        dialog->open();
        co_await std::move(finishing);
        Json failed = Json::array();
        // If the dialog is already gone, the list of failed steps stays empty.
        if (dialog)
            for (const QString &step : dialog->failedSteps())
                failed.push_back(jsonutil::str(step));
        Json body = Json::object();
        body["failed"] = std::move(failed);
        co_return body;
    }

    // The opening-balance dialog's Save for the day's first session.
    QCoro::Task<Json> openingBalance(Json request)
    {
        endday::EndDayReportProvider &day = getIt().get<endday::EndDayReportProvider>();
        // The ordering screen is passed as a guarded pointer and may be null, since this command
        // does not ask for a finished start.
        auto adding = day.addOpeningBalance(textform::text(request, "amount"), QPointer<QWidget>(m_ordering.data()));
        co_await std::move(adding);
        Json body = Json::object();
        // Read back from the preferences, so the reply shows the balance that was stored and not
        // the one requested.
        body["openingBalance"] = jsonutil::str(AppPref::getOpenBalance().value_or(QString()));
        co_return body;
    }

    // The expense page: its end-of-day switch set to "mergeIntoEndDay", then
    // the form filled with an "amount", the "category" of that name, a
    // "reason" and a "payment" type, dated now, and saved.
    QCoro::Task<Json> addExpense(Json request)
    {
        expense::ExpenseProvider &expenses = getIt().get<expense::ExpenseProvider>();
        // A stored preference that stays after this command. endOfDay reads the same one when it
        // works out the expected cash.
        auto merging = AppPref::setIsMergeExpense(textform::flag(request, "mergeIntoEndDay"));
        co_await std::move(merging);
        // The categories must be loaded before one can be found by name below.
        auto loading = expenses.viewExpenseCategory();
        co_await std::move(loading);
        // The form belongs to a shared provider, so fields left from another expense are emptied
        // before this one is filled in.
        expenses.clearAll();
        const QString category = textform::text(request, "category");
        // A name that matches no active category selects none, and it is then left to saveExpense
        // to accept or refuse the form.
        for (const expense::ExpenseCategoryModel &c : expenses.activeCateList())
            if (c.expCategoryName == category)
                expenses.setSelectedCateName(c.expCategoryName, c.id);
        const QDateTime now = appclock::now();
        // The seconds are set to zero, so 14:35:42 is entered as 14:35:00, and the text follows
        // the pattern that the date picker uses.
        expenses.setSelectedDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), 0))
                                         .toString(QString::fromLatin1(expense::kPickedPattern)));
        expenses.setAmountText(textform::text(request, "amount"));
        expenses.setReasonText(textform::text(request, "reason"));
        expenses.setSelectedPaymentType(textform::text(request, "payment"));
        auto saving = expenses.saveExpense();
        const expense::ExpenseSaveResult result = co_await std::move(saving);
        if (result != expense::ExpenseSaveResult::Saved)
            throw std::runtime_error("the expense was not saved");
        Json body = Json::object();
        body["saved"] = true;
        co_return body;
    }

    // The back office's launch of a real-time offer through its steps: a
    // "discount" percentage, "count" places, every day of the week, from
    // "startDate" to "endDate" ("yyyy-MM-dd") between "startTime" and
    // "endTime" ("HH:mm"), for take away and dine in, its "terms"; checked
    // as the availability step checks it, then launched without a banner.
    // The reply gives the launched offer's id.
    static QCoro::Task<Json> launchOffer(Json request)
    {
        using realtimeoffer::TimeOfDay;
        realtimeoffer::RealTimeOfferProvider &offers = getIt().get<realtimeoffer::RealTimeOfferProvider>();
        // The form is shared with the back office's screens, so it is reset before it is filled.
        offers.resetForm();
        // A text that is no valid date gives an empty value and not an error here, so the
        // availability check below judges it like a field left blank.
        const auto day = [&](const char *key) {
            const QDate date = QDate::fromString(textform::text(request, key), Qt::ISODate);
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        };
        // The same for times: "09:30" gives 9 and 30, while "25:00" gives no time.
        const auto time = [&](const char *key) {
            const QTime at = QTime::fromString(textform::text(request, key), QStringLiteral("HH:mm"));
            return at.isValid() ? std::optional<TimeOfDay>(TimeOfDay{at.hour(), at.minute()}) : std::nullopt;
        };
        offers.setStartDate(day("startDate"));
        offers.setEndDate(day("endDate"));
        offers.setStartTime(time("startTime"));
        offers.setEndTime(time("endTime"));
        // Looks at the dates and times just set and stops the launch before the other fields are
        // filled.
        if (const std::optional<QString> problem = realtimeoffer::launchrules::availabilityProblem(offers))
            throw std::runtime_error("the offer's availability was refused: " + problem->toStdString());
        offers.setDiscountPercentage(textform::integer(request, "discount"));
        offers.setOfferCount(QString::number(textform::integer(request, "count")));
        const QString terms = textform::text(request, "terms");
        offers.setTermsAndConditions(terms);
        auto saving = offers.saveOffer(QString());
        if (!co_await std::move(saving))
            throw std::runtime_error("the offer was not launched");
        // The launch gives no id, so the offer is searched by its terms. Offers with equal terms
        // cannot be told apart and the first one is given, so a test should use terms of its own
        // for each launch.
        for (const realtimeoffer::RealTimeOfferModel &offer : offers.allOffers())
            if (offer.termCondition.value_or(QString()) == terms && offer.id)
                co_return Json{{"offerId", *offer.id}};
        throw std::runtime_error("the launched offer is not among the shop's offers");
    }

    // The end-of-day screen's figures and, with "counted", its close with
    // the counted drawer against the expected cash.
    QCoro::Task<Json> endOfDay(Json request)
    {
        endday::EndDayReportProvider &day = getIt().get<endday::EndDayReportProvider>();
        auto loading = day.loadEndDayFigures();
        co_await std::move(loading);
        // The load does not throw for missing figures; the provider keeps the reason, which goes
        // into the error.
        if (!day.hasFigures())
            throw std::runtime_error("no end-of-day figures: " + day.loadFailure().value_or(QString()).toStdString());
        Json methods = Json::array();
        for (const endday::EndDayOrderModel &method : day.orderMethodSummary()) {
            // Keyed by the payment's name, so two entries of one name within a method would leave
            // the last.
            Json payments = Json::object();
            for (const endday::PaymentMethod &payment : method.paymentMethods)
                payments[jsonutil::toStd(payment.name)] =
                    Json{{"amount", payment.amount}, {"orders", payment.totalOrders}};
            methods.push_back(Json{{"method", jsonutil::toStd(method.orderMethod)},
                                   {"orders", method.totalOrdersCount()},
                                   {"amount", method.totalAmountForMethod()},
                                   {"payments", std::move(payments)}});
        }
        Json body = Json::object();
        body["methods"] = std::move(methods);
        // The balance is stored as text. No balance, or one that is no number, counts as 0.
        const double opening = textform::decimalOfText(AppPref::getOpenBalance().value_or(QString())).value_or(0);
        // Without a payment summary the fields from "payments" to "expected" are missing from the
        // reply, while "methods" is still there.
        if (!day.paymentSummary().isEmpty()) {
            const endday::EndDayPaymentModel &summary = day.paymentSummary().first();
            Json payments = Json::object();
            for (const endday::PaymentMethodData &payment : summary.paymentMethods)
                payments[jsonutil::toStd(payment.paymentMethod)] = jsonutil::str(payment.amount);
            Json taxes = Json::object();
            for (const endday::TaxModel &tax : summary.taxes)
                taxes[jsonutil::toStd(tax.taxName)] = jsonutil::str(tax.taxAmount);
            body["payments"] = std::move(payments);
            body["taxes"] = std::move(taxes);
            body["cash"] = summary.totalCashPayment();
            body["discount"] = jsonutil::str(summary.totalDiscount);
            // Rests on the opening balance and on the switch that addExpense sets, so both have to
            // be in place before this command.
            body["expected"] = summary.expectedCash(opening, AppPref::getIsMergeExpense());
        }
        // The day is closed only when the request has "counted"; without it the command just reads
        // the figures.
        if (request.contains("counted")) {
            const double expected = textform::real(body, "expected");
            const double counted = textform::real(request, "counted");
            // The amounts go in as text with two decimals, the last one being counted less
            // expected. With 120.5 expected and 118 counted they are "120.50", "118.00" and
            // "-2.50", so a short drawer is negative.
            auto closing = day.settleEndDayReport(QString::number(expected, 'f', 2), QString::number(counted, 'f', 2),
                                                  QString::number(counted - expected, 'f', 2));
            // A close that did not succeed is given in "closed" and not thrown, so the figures
            // still reach the client.
            body["closed"] = co_await std::move(closing);
        }
        co_return body;
    }

    // Fetches the report's figures; throws when it has none.
    template<typename Report>
    static QCoro::Task<> load(Report &report, std::string what)
    {
        // Works for any report with fetch and a state that knows whether it has figures. The
        // report is held by reference across the wait, so it must outlive the task; the name is a
        // value and needs no such care.
        auto fetching = report.fetch();
        co_await std::move(fetching);
        if (!report.state().hasFigures())
            throw std::runtime_error(what + " did not load");
    }

    // Today's figures as the reports show them: today's sales, the tax
    // summary, the daily closing by order method and by payment.
    // The back office's dashboard refreshed as its screen loads it: the
    // summary of the day that its cards show.
    QCoro::Task<Json> dashboardSummary()
    {
        dashboard::DashboardProvider &provider = getIt().get<dashboard::DashboardProvider>();
        auto loading = provider.fetchOrderSummary();
        co_await std::move(loading);
        // Checked before the summary is read through the pointer-like value below.
        if (!provider.orderSummary())
            throw std::runtime_error("the dashboard holds no summary");
        const dashboard::OrderSummaryModel summary = *provider.orderSummary();
        co_return Json{{"totalSalesAmount", summary.totalSalesAmount},
                       {"totalOrders", summary.totalOrders},
                       {"takeAwayOrdersCount", summary.takeAwayOrdersCount},
                       {"dineInOrdersCount", summary.dineInOrdersCount},
                       {"deliveryOrdersCount", summary.deliveryOrdersCount},
                       {"onlineOrders", summary.onlineOrders},
                       {"voidOrders", summary.voidOrders}};
    }

    QCoro::Task<Json> reportsToday()
    {
        reports::ReportFilter &filter = getIt().get<reports::ReportFilter>();
        reports::ReportStates &report = getIt().get<reports::ReportStates>();
        // The filter is shared with the report screens and keeps these settings afterwards. It is
        // set before the first fetch, so that all three reports are asked for the same day.
        filter.setReportPeriod(QStringLiteral("Today"));
        filter.setSelectedDate(appclock::today());
        Json sales = Json::array();
        // Pages count from 1, and how many there are is known only after a load. With three pages
        // the loop loads 1, 2 and 3; with a total of 0 or 1 it ends after the first.
        for (int page = 1;; ++page) {
            report.todaySales.setPage(page);
            auto loading = load(report.todaySales, "today's sales");
            co_await std::move(loading);
            // The rows are copied out before the next turn, because all pages are loaded through
            // the same report object.
            for (const reports::TodaySalesModel &row : report.todaySales.state().rows)
                sales.push_back(Json{{"orderId", jsonutil::toStd(row.posOrderId)},
                                     {"payment", jsonutil::toStd(row.paymentMethod)},
                                     {"method", jsonutil::toStd(row.deliveryMethodName)},
                                     {"amount", row.totalAmount}});
            if (page >= report.todaySales.state().totalPages)
                break;
        }
        auto taxing = load(report.taxSummary, "the tax summary");
        co_await std::move(taxing);
        Json taxes = Json::object();
        // Keyed by the tax's name, so rows that share a name leave the last amount.
        for (const reports::TaxSummaryModel &row : report.taxSummary.state().rows)
            taxes[jsonutil::toStd(row.taxName)] = row.totalTaxAmount;
        auto closing = load(report.dailyClosing, "the daily closing");
        co_await std::move(closing);
        Json methods = Json::object();
        for (const reports::DailyClosingOrder &row : report.dailyClosing.state().rows)
            methods[jsonutil::toStd(row.deliveryMethodName)] =
                Json{{"orders", row.totalOrders}, {"amount", row.totalAmount}};
        Json payments = Json::object();
        // The payments come from the same report object as the rows above, so no further load is
        // needed.
        for (const reports::DailyClosingPayment &row : report.dailyClosing.payments())
            payments[jsonutil::toStd(row.paymentMethod)] = row.amount;
        Json body = Json::object();
        body["todaySales"] = std::move(sales);
        body["taxSummary"] = std::move(taxes);
        body["closingMethods"] = std::move(methods);
        body["closingPayments"] = std::move(payments);
        co_return body;
    }

    // The online desk's New tab, loaded afresh.
    QCoro::Task<Json> webOrders()
    {
        OnlineOrderProvider &desk = getIt().get<OnlineOrderProvider>();
        // The two tabs are loaded one after the other, and each list is taken from its own call's
        // result, so the second load does not change the first list.
        auto loading = desk.getNewOrderData(onlineorder::OnlineOrderTab::newOrders);
        const QList<onlineorder::OrderDetailsModel> shown = co_await std::move(loading);
        Json list = Json::array();
        for (const onlineorder::OrderDetailsModel &order : shown)
            list.push_back(jsonutil::str(order.orderId));
        auto progressing = desk.getNewOrderData(onlineorder::OnlineOrderTab::inProgress);
        const QList<onlineorder::OrderDetailsModel> accepted = co_await std::move(progressing);
        Json inProgress = Json::array();
        for (const onlineorder::OrderDetailsModel &order : accepted)
            inProgress.push_back(jsonutil::str(order.orderId));
        Json body = Json::object();
        body["new"] = std::move(list);
        body["inProgress"] = std::move(inProgress);
        // After these minutes the desk counts a new order missed.
        body["missedOrderMinutes"] = AppPref::getMissedOrderTime();
        co_return body;
    }

    // The accept dialog's Accept with the default preparation time, or the
    // decline dialog's Decline with a reason.
    QCoro::Task<Json> answerWebOrder(Json request, bool accept)
    {
        OnlineOrderProvider &desk = getIt().get<OnlineOrderProvider>();
        const QString orderId = textform::text(request, "orderId");
        // The order is looked up among the new ones before either answer, so an id that is not
        // there is refused without a call to accept or decline. The order found also gives the
        // delivery method that accepting needs.
        auto finding = desk.fetchNewOrderById(orderId);
        const std::optional<onlineorder::OrderDetailsModel> order = co_await std::move(finding);
        if (!order)
            throw std::runtime_error("no new web order " + orderId.toStdString());
        bool done = false;
        if (accept) {
            // Made from the app's clock and the preparation minutes in the preferences, then
            // encoded for the accept call.
            const QString readyTime =
                onlineorder::readyTimeText(appclock::now(), int(AppPref::getDefaultPrepTimeMinutes()));
            auto accepting = desk.acceptOrder(orderId, onlineorder::encodedReadyTime(readyTime), order->deliveryMethod);
            done = co_await std::move(accepting);
        } else {
            auto declining = desk.declineOrder(orderId, textform::text(request, "reason"));
            done = co_await std::move(declining);
        }
        // Both ways report by a flag and not by an exception, so one check serves accept and
        // decline.
        if (!done)
            throw std::runtime_error("the web order was not answered");
        co_return Json::object();
    }

    // The day's settled orders as the past orders board shows them.
    Json pastOrdersNow() const
    {
        Json list = Json::array();
        for (const orders::PastOrderModel &order : orderRepository().local().getPastOrdersByDate(appclock::now())) {
            // Amounts by payment method: empty for an order that was not split. Two parts paid by
            // the same method would show only the last amount.
            Json splits = Json::object();
            for (const orders::SplitPaymentModel &part : order.orderObject.splitPaymentDetails)
                splits[jsonutil::toStd(part.paymentMethod)] = part.amount;
            list.push_back(Json{{"orderId", jsonutil::toStd(order.posOrderId)},
                                {"status", jsonutil::toStd(order.orderStatus)},
                                {"method", jsonutil::toStd(order.orderObject.deliveryMethod)},
                                {"payment", jsonutil::toStd(order.orderObject.paymentMethod)},
                                {"split", std::move(splits)},
                                {"discount", order.orderObject.discountedAmount},
                                {"serviceCharge", order.orderObject.serviceCharge},
                                {"total", order.orderObject.getBillNetTotal()},
                                {"synced", order.isSync}});
        }
        Json body = Json::object();
        body["orders"] = std::move(list);
        return body;
    }

    // The stored orders: active ones, and today's settled ones.
    Json ordersNow() const
    {
        // Reads the local store and does not need the ordering screen, so a test can compare two
        // copies while one is still starting.
        ordering::OrderRepository &repository = orderRepository();
        Json active = Json::array();
        // Active orders of any day are listed, while the settled ones below are limited to the
        // current day.
        for (const orders::ActiveOrderModel &order : repository.getAllActiveOrders()) {
            Json row = Json::object();
            row["orderId"] = jsonutil::str(order.orderId);
            row["settled"] = order.isOrderSettled;
            row["tickets"] = order.kotList.size();
            row["table"] = jsonutil::str(order.orderDetails.tableNo);
            row["total"] = order.orderTotalAmount;
            // The order whose refused change it was made of.
            row["splitFrom"] = jsonutil::str(order.splitOrderId);
            active.push_back(std::move(row));
        }
        Json settled = Json::array();
        for (const orders::PastOrderModel &order : repository.local().getPastOrdersByDate(appclock::now()))
            settled.push_back(Json{{"orderId", jsonutil::toStd(order.posOrderId)}});
        Json body = Json::object();
        body["active"] = std::move(active);
        body["settled"] = std::move(settled);
        return body;
    }

    // Asks for no finished start, so a test can poll it and watch "ready", "ordering" and
    // "pending" until a step is done. The sync commands also answer with it.
    Json syncState() const
    {
        const netsync::PosNetworkProvider &sync = engine();
        Json body = Json::object();
        body["ready"] = sync.isReady();
        body["ordering"] = orderingStarted();
        body["signedIn"] = AppPref::getIsUserLogin();
        body["role"] = jsonutil::str(netsync::LanRoleX::key(sync.role()));
        body["running"] = sync.isRunning();
        body["mainDevice"] = jsonutil::str(sync.mainDeviceIp());
        body["connected"] = sync.isConnectedToMain();
        body["rejection"] = textOrNull(sync.rejectionReason());
        body["cutOff"] = sync.isCutOff();
        body["pending"] = sync.pendingEventCount();
        // What the local server screen's banner says.
        const std::optional<netsync::LanWarning> warning =
            netsync::lanWarningFor(sync.duplicateMainIp(), sync.rejectionReason(), !sync.shopId().isEmpty());
        // Without a warning both banner texts are empty, so the keys are there in all cases.
        body["banner"] = jsonutil::str(warning ? warning->text : QString());
        body["bannerHint"] = jsonutil::str(warning ? warning->secondLine : QString());
        Json peers = Json::array();
        // The status goes out as the name from peerStatusName, so a change of those names changes
        // what clients read.
        for (const netsync::PeerInfo &peer : sync.peers())
            peers.push_back(Json{{"ip", jsonutil::toStd(peer.ip)}, {"status", peerStatusName(peer.status)}});
        body["peers"] = std::move(peers);
        Json holding = Json::array();
        for (const QString &terminal : sync.terminalsHoldingSales())
            holding.push_back(jsonutil::toStd(terminal));
        body["terminalsHoldingSales"] = std::move(holding);
        body["lostTerminals"] = static_cast<qint64>(sync.lostTerminals().size());
        // Checked first, as the object may not be registered. The key is then missing, which
        // differs from 0 unsent sales.
        if (getIt().isRegistered<ordering::PastOrderSync>())
            body["unsentSales"] = getIt().get<ordering::PastOrderSync>().unsentCount();
        Json log = Json::array();
        for (const QString &line : sync.logLines())
            log.push_back(jsonutil::toStd(line));
        body["log"] = std::move(log);
        return body;
    }

    // Empty unless a test sync address was given; its port is the one that joinMain accepts.
    std::optional<SyncAddress> m_sync;
    // A child of the channel, deleted together with it.
    QLocalServer *m_server = nullptr;
    // Set by signIn. It turns null by itself when the navigator destroys the screen, so a later
    // command sees a missing screen and not a dangling pointer.
    QPointer<OrderingScreen> m_ordering;
};

}   // namespace

// Does nothing unless the environment names a socket path. The order matters: the path and the
// sync address are checked before anything is registered, then the sync options go in, then the
// channel is made, the machine id is replaced, and listening comes last, so that no command can
// run before the rest is in place. It must be called once the application object exists and before
// the terminal sync is built.
void startFromEnvironment()
{
    const QString path = qEnvironmentVariable("TABLORIX_TEST_CONTROL");
    if (path.isEmpty())
        return;
    if (!insideHome(path)) {
        qWarning().noquote() << "Test control channel not opened: " + path + " is not inside the home folder";
        return;
    }
    std::optional<SyncAddress> sync;
    if (const QString text = qEnvironmentVariable("TABLORIX_TEST_SYNC"); !text.isEmpty()) {
        sync = loopbackSyncAddress(text);
        if (!sync) {
            qWarning().noquote() << "Test control channel not opened: TABLORIX_TEST_SYNC is not a loopback address "
                                    "and port: "
                                        + text;
            // A wrong address stops the whole channel; going on without it would leave the sync on
            // its usual settings.
            return;
        }
        // The options take effect only if they are registered before the sync service is built,
        // and only one set can be in place. If either is already there, the loopback limit could
        // not be kept, so the channel is not opened.
        if (getIt().isRegistered<netsync::PosNetworkOptions>() || getIt().isBuilt<netsync::PosNetworkService>()) {
            qWarning() << "Test control channel not opened: the terminal sync has already started";
            return;
        }
        getIt().registerInstance(
            std::make_unique<netsync::PosNetworkOptions>(netsync::PosNetworkOptions::onLoopback(sync->ip, sync->port)));
    }
    // The channel belongs to the application object and is deleted here only when it cannot
    // listen.
    auto *channel = new Channel(sync);
    if (const QString machine = qEnvironmentVariable("TABLORIX_TEST_MACHINE_ID"); !machine.isEmpty()) {
        // The start has read the machine's own id by now: read again, long
        // before a sign-in sends it.
        PersistentDeviceId::setMachineIdSource(std::make_unique<NamedMachineId>(machine));
        // The id read during the start is still cached. Without this the new source would not be
        // asked.
        PersistentDeviceId::forgetCachedId();
        // Reads the id now, so that it is cached again from the new source. The result itself is
        // not needed, and the channel only serves as the context object of the callback.
        QCoro::connect(PersistentDeviceId::getId(), channel, [](const QString &) {});
    }
    if (!channel->listen(path))
        delete channel;
}

}   // namespace testcontrol
