// Every route of the back end's stand-in, replayed garbled to the call of
// the program that uses it: each value of the seeded reply turned to null,
// to another type or removed, the body cut in half, values nested 100000
// deep. The call must not crash; a failed call, and any call given a body
// that cannot be read, changes no box and no preference; a call that takes
// a garbled reply keeps no list or huge real as text.
#include "customization/round_off/round_off_repository.h"
#include "core/utils/app_clock.h"
#include "profile_drivers.h"
#include "signup_drivers.h"
#include "print_module/controller/printer_provider.h"
#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"
#include "admin_module/dashboard/repository/dashboard_repository.h"
#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/tax_module/repository/tax_repository.h"
#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/data/login_repository.h"
#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/data/partner_auth_repository.h"
#include "authentication/provider/partner_auth_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/select_item/select_item_repository.h"
#include "core/update_checker/update_repository.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "localization/language_provider.h"
#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/utils/common_functions.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_repository.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "print_module/service/font_service.h"
#include "report_drivers.h"
#include "back_office_drivers.h"
#include "refer_and_earn_drivers.h"
#include "referral_drivers.h"
#include "bio_link_drivers.h"
#include "local_database_source/models/shop/reference_models.h"
#include "settings/group_discount/group_discount_provider.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"
#include "settings/online_order_setting/repository/online_order_setting_repository.h"
#include "settings/provider/setting_provider.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "settings/courier/courier_provider.h"
#include "settings/item_code/item_code_provider.h"
#include "settings/ordering_widget/ordering_widget_provider.h"
#include "settings/widget_setting/widget_setting_provider.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "admin_module/additional_menu/repository/additional_menu_repository.h"
#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "admin_module/item_deal/repository/item_deal_repository.h"
#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"
#include "settings/marketing/marketing_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/toast/custom_toast.h"
#include "startup/hive_registrar.h"
#include "support/fake_http_server.h"
#include "support/reply_mutations.h"
#include "support/stand_in.h"
#include "support/api_at.h"
#include "core/core_setup.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <type_traits>

using Json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

// How a driven call ended, as its driver judges it. garbledReply() holds Succeeded against a call
// whose whole body was broken, and Failed against one that changed a file of the world. Unknown
// makes no claim about the result; after a broken body the files must still be as they were, since
// that check does not ask for the outcome.
enum class Outcome { Succeeded, Failed, Unknown };

// What the call under test works on: a fresh folder with the preferences and
// the local store, and the client pointed at the fake back end.
// In memory where the machine offers it: the calls write preferences
// through fsync, which on a slow disk costs more than everything else.
QString worldTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    // The memory folder is taken if it exists and can be written to. A machine without it, or one
    // that forbids writing there, gets the system's temporary folder, and the test then does the
    // same work against a disk.
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    // QTemporaryDir replaces the trailing X's by a unique ending, so worlds that follow each
    // other, or other runs of this test on the same machine, do not meet in one folder.
    return base + QStringLiteral("/tablorix-garbled-XXXXXX");
}

// The order of the members matters. They are destroyed from the last to the first: the client
// goes, then the store, and the folder is deleted once the store that works in it is gone. The
// preferences are no member, since AppPref is reached through static calls: they belong to the
// process and follow the world that was built last.
struct World {
    QTemporaryDir dir{worldTemplate()};
    std::unique_ptr<localdb::LocalStore> store;
    std::unique_ptr<ApiClient> client;

    explicit World(const ApiSettings &settings)
    {
        // The file is chosen before init(), so that the preferences start from this world's own,
        // still missing file and not from that of an earlier world. The setters come after init()
        // and give the world a shop, a user and an admin login. Each task is waited for in turn,
        // as a constructor cannot be a coroutine.
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setUserId(QStringLiteral("2")));
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        // The boxes get a subfolder next to prefs.json. snapshot() walks the world's folder with
        // its subfolders, so one map covers preferences and boxes alike, and files that a driver
        // puts elsewhere in the folder as well.
        QDir(dir.path()).mkpath(QStringLiteral("boxes"));
        store = std::make_unique<localdb::LocalStore>();
        store->init(dir.filePath(QStringLiteral("boxes")));
        // The adapters are registered before a driver opens a box, so that typed boxes can be read
        // and written from the first access on. The constructor opens no box by itself: a driver
        // whose service needs one opens it, or leaves that to the service.
        HiveRegistrar::registerAdapters(store->adapters());
        client = std::make_unique<ApiClient>(settings);
    }

    // Every file of the preferences and the store, as it is on the disk.
    std::map<QString, QByteArray> snapshot() const
    {
        // Preferences that the call set may still be on their way to the disk. Without this wait,
        // such a write could miss the snapshot of its own call, turn up in that of a later one and
        // be blamed on the wrong garbled reply.
        QCoro::waitFor(AppPref::flush());
        // A compaction that earlier writes started replaces its box file
        // once it is on the disk, maybe during the next call: wait for it,
        // so that the files are what the calls left.
        bool onDisk = false;
        QEventLoop settling;
        store->whenOnDisk([&](bool) {
            onDisk = true;
            settling.quit();
        });
        // The callback may have run already, inside whenOnDisk(). Its quit() then met a loop that
        // was not running, which has no effect, and exec() would wait for a second call that does
        // not come. The flag keeps the two cases apart. Both are captured by reference, which
        // holds because this function does not go on before the callback ran.
        if (!onDisk)
            settling.exec();
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // The keys are paths relative to the world's folder, such as prefs.json or boxes/ and
            // a file name, so that they can be shown in a fault as they are. The values are whole
            // file contents: two snapshots are equal when names and bytes are, and a file
            // rewritten with the same bytes is no change.
            if (file.open(QIODevice::ReadOnly))
                files[QDir(dir.path()).relativeFilePath(path)] = file.readAll();
        }
        return files;
    }
};

// For calls that answer with an optional. It asks whether there is a value, not what the value is:
// an engaged optional that holds an empty text or a zero is a success here. Drivers that need more
// than that look at the value themselves and use byFlag().
template<typename T>
Outcome byValue(const std::optional<T> &value)
{
    return value ? Outcome::Succeeded : Outcome::Failed;
}

// For calls that say by a bool whether the reply was accepted. It has the exact signature that
// judged() takes, as byStatusOnly() has, so either of the two can be handed over by its name.
Outcome byFlag(bool ok)
{
    return ok ? Outcome::Succeeded : Outcome::Failed;
}

// Calls whose answer is the status alone: a 200 is a success whatever its
// body says, so a garbled body proves nothing either way. Run for the crash
// and the stored state only.
Outcome byStatusOnly(bool)
{
    return Outcome::Unknown;
}

// A call of the program that uses a route.
using Run = std::function<QCoro::Task<Outcome>(World &)>;
// One entry of the route table. `owner` is a bare pointer and must outlive the table, which string
// literals do. `run` often holds a coroutine lambda with captures; these live in this object, not
// in the coroutine's frame, so a driver must stay where it is, unchanged, while its call runs. The
// map in the test class takes care of that.
struct Driver {
    const char *owner;   // the folder whose code reads the reply
    Run run;
};

// Registers the call that drives the route at `path`.
using AddDriver = std::function<void(const char *path, const char *owner, Run run)>;

// A provider or repository over the world: over its store too where it keeps one.
template<typename Service>
Service serviceOver(World &world)
{
    // Chosen at compile time: a service that can be built from a client and a store gets both,
    // another one the client alone. The object is returned as a prvalue and so is built directly
    // in the caller's variable, which lets providers work that can be neither copied nor moved. It
    // is built on the world's own client and store, so the world has to outlive it.
    if constexpr (std::is_constructible_v<Service, ApiClient &, localdb::LocalStore &>)
        return Service(*world.client, *world.store);
    else
        return Service(*world.client);
}

// One call on a fresh `Service`, its result read by `judge`. The call is a
// parameter, so it lives in the coroutine for as long as the call runs.
template<typename Service, typename Call, typename Judge>
QCoro::Task<Outcome> callOnService(World &world, Call call, Judge judge)
{
    // The service sits in the coroutine's frame: it is there for as long as the call runs and is
    // gone when the task ends. What it held in memory is therefore not carried over to the next
    // garbled reply; what it wrote to the store or the preferences is, because the world stays.
    Service service = serviceOver<Service>(world);
    // A nullptr judge picks this branch at compile time, and the other one is then not
    // instantiated. That is what lets the call be a task without a result, which could not be
    // passed to a judge at all.
    if constexpr (std::is_same_v<Judge, std::nullptr_t>) {
        co_await call(service);
        co_return Outcome::Unknown;
    } else {
        co_return judge(co_await call(service));
    }
}

// The driver of a call whose result tells nothing of the reply: run for the
// crash and the stored state only.
template<typename Service, typename Call>
Run awaited(Call call)
{
    // The returned lambda is no coroutine. It hands a copy of `call` to callOnService(), whose
    // frame owns it from then on, so the call does not depend on this closure while it is
    // suspended.
    return [call](World &world) { return callOnService<Service>(world, call, nullptr); };
}

// The driver of a call whose result `judge` turns into the outcome.
template<typename Service, typename Call>
Run judged(Call call, Outcome (*judge)(bool))
{
    // The judge is a plain function that takes a bool, so the result of the call has to convert to
    // one implicitly. An optional does not: a call that returns one needs a driver of its own that
    // goes through byValue().
    return [call, judge](World &world) { return callOnService<Service>(world, call, judge); };
}

// Adds, under `owner`, calls on a fresh `Service` that judge their own result.
// `add` is kept by value: a caller's lambda becomes a temporary AddDriver here.
template<typename Service>
auto serviceCalls(AddDriver add, const char *owner)
{
    // Gives back a registration function for one service and one owner folder, so that a list of
    // routes names just the path and the call. The call arrives as a std::function, which takes
    // coroutine lambdas and the closures made by helpers such as `read` and `answer` alike.
    return [add = std::move(add), owner](const char *path, std::function<QCoro::Task<Outcome>(Service &)> call) {
        add(path, owner, [call](World &world) {
            // The identity judge passes the outcome on as the call found it. The std::function is
            // copied into the frame of callOnService(), so a coroutine lambda inside it keeps its
            // captures until the call has ended, even across a suspension.
            return callOnService<Service>(world, call, [](Outcome outcome) { return outcome; });
        });
    };
}

// An account without an id, as the insert sends it. The driver of the update route starts from the
// same account and sets the id 2 on top, so the two requests differ in that one field and in the
// mode of the provider.
managestaff::StaffUserModel newDriver()
{
    managestaff::StaffUserModel account;
    account.userName = QStringLiteral("driver1");
    account.password = QStringLiteral("2222");
    account.firstName = QStringLiteral("Dee");
    account.lastName = QStringLiteral("Driver");
    account.userType = 4;
    account.shopId = QStringLiteral("1001");
    account.status = 1;
    return account;
}

// The order gateway over the world's boxes, with one settled order that is
// stored once and never rewritten by the set-up itself.
struct OrderGateway {
    // Opens the four boxes and hands the same store back, so that it can stand in the initialiser
    // of `orders`: the boxes are open before the data source is built. The payment box is among
    // them because the constructor below takes that box from the store for the repository.
    static localdb::LocalStore &opened(localdb::LocalStore &store)
    {
        for (const char *name :
             {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
              "services", "OfflinePaymentMethodDatabase"})
            store.openBox(QString::fromLatin1(name));
        return store;
    }

    // Needs a world whose store has its adapters registered, which World's constructor sees to.
    // The repository gets pointers to the world's client and to this object's data source, so a
    // gateway must not outlive the world and must stay in place while a call runs; the drivers
    // keep it as a local of their coroutine.
    explicit OrderGateway(World &world)
        : orders(opened(*world.store)), repository(world.client.get(), &orders, nullptr,
                                                   world.store->box<shop::OfflinePaymentMethodDataModel>(
                                                       QStringLiteral("OfflinePaymentMethodDatabase")))
    {
    }

    orders::PastOrderModel settled()
    {
        // The order is written the first time a world is asked for it. garbledReply() makes a call
        // with the good reply before it takes a snapshot, so the order is in the box by then, and
        // the garbled calls find it here. A box that changes later is then the doing of the call
        // under test.
        if (std::optional<orders::PastOrderModel> stored = orders.getPastOrderById(QStringLiteral("T1-001")))
            return *stored;
        orders::PastOrderModel order;
        order.posOrderId = order.orderId = order.orderObject.orderId = QStringLiteral("T1-001");
        // The time is the moment of the first request in this world. An order built anew for each
        // call would carry another time each time, and the rewritten box would look like a change
        // made by the garbled reply.
        order.transDate = appclock::now();
        orders.insertIntoPastOrder(order.posOrderId, order);
        return order;
    }

    // Must stay ahead of `repository`: members are built in the order of their declaration, and
    // the repository takes the address of the data source and a box that opened() has to open
    // first.
    ordering::OrderLocalDataSource orders;
    ordering::OrderRepository repository;
};

// The web store's settings: a read that throws has failed; the yes/no
// writes say by their answer; the status switch reads the status alone.
void addOnlineOrderSettingDrivers(const AddDriver &add)
{
    using onlineordersetting::OnlineOrderSettingRepository;
    const auto call = serviceCalls<OnlineOrderSettingRepository>(add, "settings/online_order_setting");
    // Turns a request into a driver that fails when the request throws and succeeds when it
    // returns, whatever it returns. A broken body must therefore end in an exception here: a read
    // that quietly gives defaults would be reported as a false success. `ask` lives in the
    // closure, which the frame of callOnService() keeps alive.
    const auto read = [](auto ask) {
        return [ask](OnlineOrderSettingRepository &repository) -> QCoro::Task<Outcome> {
            try {
                co_await ask(repository);
            } catch (const std::exception &) {
                co_return Outcome::Failed;
            }
            co_return Outcome::Succeeded;
        };
    };
    // Like `read`, but the awaited flag decides: false is a failure as well as an exception is.
    // The co_await stands inside the try, so what the request throws while it is suspended is
    // caught here too.
    const auto answer = [](auto ask) {
        return [ask](OnlineOrderSettingRepository &repository) -> QCoro::Task<Outcome> {
            try {
                co_return byFlag(co_await ask(repository));
            } catch (const std::exception &) {
                co_return Outcome::Failed;
            }
        };
    };
    call("/api/TablorixWD/GetOrderingMethods", read([](auto &r) { return r.getOrderingMethods(); }));
    call("/api/TablorixWD/GetPaymentMethods", read([](auto &r) { return r.getPaymentMethods(); }));
    call("/api/TablorixWD/GetOrderMethodForShopAndMenu", read([](auto &r) { return r.getOrderMethodSetting(1, 0); }));
    call("/api/TablorixWD/InsertDefaultEntryForShopOrderMethod", answer([](auto &r) {
             return r.updateOrderMethodFlag(1, 0, QStringLiteral("custom_notes"), QStringLiteral("Garbled check"));
         }));
    call("/api/TablorixWD/GetShopPaymentMethodFromOrderMethod",
         read([](auto &r) { return r.getShopPaymentMethodFromOrderMethod(1, 0); }));
    // This and the next driver use the same method. The last argument leads to the one route or
    // the other: true sends the choice of a payment method to the assigning route, false to the
    // one that takes it back. Each of them is garbled on its own.
    call("/api/TablorixWD/AssignPaymentMethodToShop",
         answer([](auto &r) { return r.updatePaymentMethodSelection(1, 0, 3, true); }));
    call("/api/TablorixWD/DeAssignPaymentMethodToShop",
         answer([](auto &r) { return r.updatePaymentMethodSelection(1, 0, 2, false); }));
    call("/api/TablorixWD/getUserOptionDetails", read([](auto &r) { return r.getUserOptionDetails(); }));
    call("/api/TablorixWD/MakeUserDetailsOptional",
         answer([](auto &r) { return r.updateUserOption(QStringLiteral("l_name"), true); }));
    call("/api/DashboardMaster/GetStoreOrderOnlineStatus", read([](auto &r) { return r.getOnlineOrderStatus(); }));
    add("/api/DashboardMaster/UpdateStoreOrderOnlineStatus", "settings/online_order_setting",
        judged<OnlineOrderSettingRepository>([](auto &r) { return r.updateOnlineOrderStatus(1); }, byStatusOnly));
    call("/api/WidgetMaster/GetMissedOrderTiming", read([](auto &r) { return r.getMissedOrderTiming(); }));
    call("/api/WidgetMaster/UpdateMissedOrderTiming", answer([](auto &r) { return r.setMissedOrderTiming(5); }));
    call("/api/WidgetMaster/UpdateShopDeliveryOption",
         answer([](auto &r) { return r.updateShopDeliveryOption(QStringLiteral("shop,self")); }));
    call("/api/OrderMethodComments/GetAutoSendEmail", answer([](auto &r) { return r.getAutoSendEmail(); }));
    call("/api/OrderMethodComments/UpdateAutoSendEmail", answer([](auto &r) { return r.updateAutoSendEmail(true); }));
    call("/api/OrderMethodComments/GetLoginRequired", answer([](auto &r) { return r.getLoginRequired(); }));
    call("/api/OrderMethodComments/UpdateLoginRequired", answer([](auto &r) { return r.updateLoginRequired(true); }));
    call("/api/OrderMethodComments/GetCommentsRequired", answer([](auto &r) { return r.getCommentsRequired(1); }));
    call("/api/OrderMethodComments/UpdateCommentsRequired",
         answer([](auto &r) { return r.updateCommentsRequired(1, true); }));
    // getTip() answers with an optional, which byFlag() does not take, so this driver is written
    // out instead of going through `answer`. It has no try: an exception passes through to
    // guarded(), which turns it into a failure there.
    call("/api/OrderMethodComments/GetTip",
         [](OnlineOrderSettingRepository &r) -> QCoro::Task<Outcome> { co_return byValue(co_await r.getTip()); });
    call("/api/OrderMethodComments/UpdateTip", answer([](auto &r) { return r.updateTip(1, true); }));
}

void addOrderDrivers(const AddDriver &add)
{
    // The calls of the order repository. Each builds its gateway inside its own coroutine, so the
    // data source and the repository last until the awaited request is done. Where the outcome is
    // judged, ok() of the returned result decides; the kitchen calls further down are awaited
    // without a look at a result.
    const char *owner = "ordering_module/ordering";
    add("/api/TablorixWD/SyncPosOrder", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto syncing = gateway.repository.syncPosOrder(gateway.settled());
        co_return byFlag((co_await std::move(syncing)).ok());
    });
    add("/api/PosOrder/GetPosOrdersByIds", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto asking = gateway.repository.getPosOrdersByIds({QStringLiteral("T1-001"), QStringLiteral("T1-002")});
        co_return byFlag((co_await std::move(asking)).ok());
    });
    add("/api/TablorixWD/GetPosPastOrder", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto asking = gateway.repository.getPastOrdersFromAPI(appclock::now());
        co_return byFlag((co_await std::move(asking)).ok());
    });
    add("/api/TablorixWD/OrderRefund", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        // The order is fetched from the box first, so that the refund names ids which the terminal
        // holds. On the first call in a world this stores the order; afterwards it is read back as
        // the earlier calls left it, including what a successful refund may have noted on it.
        const orders::PastOrderModel order = gateway.settled();
        auto refunding = gateway.repository.refundPastOrder(order.orderId, order.posOrderId, QStringLiteral("cold"));
        co_return byFlag((co_await std::move(refunding)).ok());
    });
    add("/api/TablorixWD/OrderVoid", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        // Nothing is prepared for this call: it asks for an order that this driver did not store,
        // unlike the refund above, which works on the settled order. A change of the box after a
        // failed reply can then come from the voiding alone.
        auto voiding = gateway.repository.voidPastOrder(QStringLiteral("T1-009"), QStringLiteral("T1-009"));
        co_return byFlag((co_await std::move(voiding)).ok());
    });
    add("/api/UserMaster/UpdateFoodOrderPosObject", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        const orders::PastOrderModel order = gateway.settled();
        auto changing =
            gateway.repository.updatePaymentMethod(order.orderId, order.posOrderId, QStringLiteral("Card"), 2, order);
        co_return byFlag((co_await std::move(changing)).ok());
    });
    // This and the next three drivers send changes to the kitchen display and end as Unknown. They
    // cannot be held to have reported a success by mistake; a crash, and files changed after a
    // broken body, are still found.
    add("/api/tablorixwd/SavePoskotOrder", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        orders::ActiveOrderModel order;
        order.orderId = QStringLiteral("T1-001");
        // One default entry in the list of tickets, so that the request is built by going through
        // a list that is not empty.
        order.kotList = {orders::OrderKotModel{}};
        auto sending = gateway.repository.saveKotOrderForKds(order);
        co_await std::move(sending);
        co_return Outcome::Unknown;
    });
    add("/api/v1/order", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto sending = gateway.repository.notifyKdsOrderStatus(QStringLiteral("T1-001"), QStringLiteral("place order"));
        co_await std::move(sending);
        co_return Outcome::Unknown;
    });
    add("/api/MenuMaster/updateKdsOrderQuantity", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto sending = gateway.repository.updateKotItemQtyForKds(QStringLiteral("9"), QStringLiteral("K1"),
                                                                 QStringLiteral("T1-001"), 1);
        co_await std::move(sending);
        co_return Outcome::Unknown;
    });
    add("/api/MenuMaster/CancelPosKot", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto sending = gateway.repository.voidKotAndItemForKDS(QStringLiteral("K1"), QStringLiteral("T1-001"));
        co_await std::move(sending);
        co_return Outcome::Unknown;
    });
    add("/api/TablorixWD/SaveCartWD_TestOrder", owner, [](World &world) -> QCoro::Task<Outcome> {
        OrderGateway gateway(world);
        auto placing = gateway.repository.placeTestOnlineOrder(Json{{"item", "Tea"}});
        co_return byFlag((co_await std::move(placing)).ok());
    });
}

// The table editor's calls, over one stored service whose tables the
// seeded replies name (child ids 11 and 12 of the stand-in's main hall).
shop::ServiceModel storedHall(World &world)
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    world.store->openBox(name);
    auto box = world.store->box<shop::ServiceModel>(name);
    // The hall is written when the box has none and is otherwise taken as it is. The call with the
    // good reply stores it before the first snapshot, so later garbled calls do not see the set-up
    // as a change. It also means that a call gets the hall as earlier ones left it, not the
    // original one.
    if (!box.containsKey(QStringLiteral("Main Hall"))) {
        shop::ServiceModel hall;
        hall.serviceType = QStringLiteral("Resturant");
        hall.serviceId = QStringLiteral("1");
        hall.childName = QStringLiteral("Main Hall");
        hall.tables = {shop::TableChild(QStringLiteral("11"), shop::ServiceShape::square, QStringLiteral("1")),
                       shop::TableChild(QStringLiteral("12"), shop::ServiceShape::square, QStringLiteral("2"))};
        // boxKey() has to give "Main Hall", the key that is looked up before and after. With
        // another key the lookup at the end would find nothing to dereference.
        box.put(hall.boxKey(), hall);
    }
    return *box.get(QStringLiteral("Main Hall"));
}

void addOnlineOrderDrivers(const AddDriver &add)
{
    using onlineorder::OnlineOrderTab;
    using onlineorder::OrderStatusAction;
    const char *owner = "online_order_module";
    // Each call works on its own seeded web-store order, as the stand-in
    // keeps what an action did for the run.
    using Call = std::function<QCoro::Task<Outcome>(OnlineOrderRepository &)>;
    // Wraps a call of the order desk. The desk's client wants an ApiClient of its own, so one is
    // made from the settings of the world's client and talks to the same fake server. The
    // repository holds a pointer to the desk's client, which is why the two are locals in this
    // order and live in the frame until the call has ended.
    const auto desk = [&add, owner](const char *path, Call call) {
        add(path, owner, [call](World &world) -> QCoro::Task<Outcome> {
            OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
            OnlineOrderRepository repository(&client);
            auto running = call(repository);
            co_return co_await std::move(running);
        });
    };
    // The three lists share one request and differ in the tab, and it is the tab that leads to the
    // route. The page is asked for from its start, with a length of two orders.
    const auto list = [&desk](const char *path, OnlineOrderTab tab) {
        // Two orders show every shape of a page, at a fraction of its mutations.
        desk(path, [tab](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
            auto asking = repository.fetchOrders(2, 0, tab);
            co_return byFlag((co_await std::move(asking)).ok());
        });
    };
    list("/api/Order/PendingOrdersWDDriver_optimized", OnlineOrderTab::inProgress);
    list("/api/Order/DeliveredOrdersForPosOnlineOrderWD_optimized", OnlineOrderTab::completed);
    list("/api/Order/MissedOrdersForPosOnlineOrderWD_optimized", OnlineOrderTab::missedOrders);
    // Calls whose reply is not read: the status alone answers them.
    desk("/api/MenuMaster/MarkOrderAsMissing", [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
        auto sending = repository.markOrderAsMissing(QStringLiteral("WEB-5104"));
        co_return byStatusOnly((co_await std::move(sending)).ok());
    });
    desk("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi",
         [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
             auto sending = repository.acceptOrder(QStringLiteral("WEB-5101"), QStringLiteral("Home Delivery"),
                                                   QStringLiteral("16 Dec 2026 12:30"));
             co_return byStatusOnly((co_await std::move(sending)).ok());
         });
    desk("/api/MenuMaster/ApproveAndConvertOrderToPOS", [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
        auto sending = repository.approveAndConvertOrderToPOS(QStringLiteral("WEB-5102"), QStringLiteral("12:30"));
        co_return byStatusOnly((co_await std::move(sending)).ok());
    });
    desk("/api/TablorixRMS/Order_ApproveWDWithSettlement",
         [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
             auto sending = repository.acceptSettleOrder(QStringLiteral("WEB-5103"), QStringLiteral("Cash"),
                                                         QStringLiteral("12:30"));
             co_return byStatusOnly((co_await std::move(sending)).ok());
         });
    // One method stands behind the three routes and the action picks among them. The order's id is
    // kept as a pointer until the call runs, long after this function has returned, so a string
    // literal has to be passed.
    const auto status = [&desk](const char *path, OrderStatusAction action, const char *orderId) {
        desk(path, [action, orderId](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
            auto sending = repository.changeOrderStatus(action, QString::fromLatin1(orderId), QStringLiteral("1"));
            co_return byStatusOnly((co_await std::move(sending)).ok());
        });
    };
    status("/api/TablorixRMS/ChangeOrderStatusForDriver", OrderStatusAction::preparing, "WEB-5105");
    status("/api/TablorixRMS/Order_DispatchWD", OrderStatusAction::dispatched, "WEB-5106");
    status("/api/TablorixRMS/Order_DeliverWDPaid", OrderStatusAction::completed, "WEB-5107");
    desk("/api/TablorixRMS/Order_DeclineWD", [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
        auto sending = repository.declineOrder(QStringLiteral("WEB-5001"), QStringLiteral("Kitchen closing"));
        co_return byStatusOnly((co_await std::move(sending)).ok());
    });
    desk("/api/LalaMove/CancelOrder", [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
        auto sending = repository.cancelLalamoveOrder(QStringLiteral("LLM-240551"));
        co_return byStatusOnly((co_await std::move(sending)).ok());
    });
    // Calls that read the reply's success flag.
    desk("/api/MenuMaster/MarkOrderStatusAsPaid", [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
        // Unlike the status changes above, this call has to find a proper answer in the body. A
        // garbled reply that still lets ok() be true is taken as accepted, and a broken one that
        // does so is a fault.
        auto sending = repository.markOrderAsPaid(QStringLiteral("WEB-5108"));
        co_return byFlag((co_await std::move(sending)).ok());
    });
    desk("/api/RazorPaySync/UpdateRazorpayOrderPaidStatus",
         [](OnlineOrderRepository &repository) -> QCoro::Task<Outcome> {
             auto sending = repository.syncUnpaidOrders(QStringLiteral("WEB-5105"));
             co_return byFlag((co_await std::move(sending)).ok());
         });
}

void addTableDrivers(const AddDriver &add)
{
    const char *owner = "ManageTable";
    // Adding a table reaches both routes in one go, so both get the same call. garbledReply()
    // garbles the route of its own row and leaves the other one with its good reply, which shows
    // how the call copes with either reply alone.
    for (const char *path : {"/api/TableMaster/getAllServices", "/api/TableMaster/addTablesInBulkForService"}) {
        add(path, owner, [](World &world) -> QCoro::Task<Outcome> {
            // A new number each time: the numbers added before are taken.
            static int next = 100;
            managetable::ApiRepository api(*world.client);
            managetable::AddServiceProvider tables(api, *world.store);
            tables.selectService(QStringLiteral("Resturant"));
            tables.setTableNo(QString::number(++next));
            auto adding = tables.addTable(QStringLiteral("1"));
            co_await std::move(adding);
            // Reached when nothing was thrown, and addTable() gives no result that is looked at. A
            // broken body therefore has to leave the provider as an exception, which guarded()
            // turns into a failure; a quiet return counts as a success and is reported.
            co_return Outcome::Succeeded;
        });
    }
    add("/api/TableMaster/AddFloorForService", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        managetable::MainPageProvider tables(api, *world.store);
        // The provider takes the name of the new floor from its own state, so it is set before the
        // floor is added.
        tables.setFloorName(QStringLiteral("Roof"));
        auto adding = tables.addNewFloor();
        co_return byValue(co_await std::move(adding));
    });
    add("/api/TableMaster/updateFloorForService", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        managetable::MainPageProvider tables(api, *world.store);
        auto loading = tables.initFloors();
        co_await std::move(loading);
        // Without a floor there is nothing to save, and last() must not be called on an empty
        // list. This is also the way the first drives in the set-up can go, as long as no good
        // reply for the list of floors is known.
        if (tables.floors().isEmpty())
            co_return Outcome::Failed;
        // Its own name: the floors downloaded next stay as they are.
        const shop::OfflineFloorModel floor = tables.floors().last();
        auto saving = tables.saveFloor(QString::number(floor.floorId), floor.floorName);
        co_return byFlag(co_await std::move(saving));
    });
    // The delete-floor dialog's own request; the state holder follows only
    // a confirmed deletion.
    add("/api/TableMaster/DeleteFloor", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        auto deleting = api.deleteFloor(QStringLiteral("2"));
        const Json reply = co_await std::move(deleting);
        // Just the JSON value true counts. A text "true", the number 1, a null and a missing key
        // all compare unequal to it and give a failure. is_object() has to come first, since
        // value() throws on a reply that is a list, a number or null.
        co_return byFlag(reply.is_object() && reply.value("success", Json()) == Json(true));
    });
    add("/api/TableMaster/updateChildService", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        managetable::AddServiceProvider tables(api, *world.store);
        tables.setTableNo(QStringLiteral("1"));
        auto saving = tables.updateTable(QStringLiteral("11"), storedHall(world));
        co_await std::move(saving);
        co_return Outcome::Succeeded;
    });
    add("/api/TableMaster/updateChildServiceInBulk", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        auto sending = managetable::CommonFunctions::updateTablePositions(api, *world.store, storedHall(world),
                                                                          {QStringLiteral("11")});
        co_await std::move(sending);
        co_return Outcome::Succeeded;
    });
    add("/api/TableMaster/UpdateFloorOfChildInBulk", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        // Called for what it does to the box: the hall with table 11 has to be stored before the
        // provider that moves it is built. The returned copy is not needed here, whereas the calls
        // around this one pass it on.
        storedHall(world);
        managetable::ServiceProvider move(api, *world.store);
        auto moving = move.moveTableToFloor({QStringLiteral("11")}, QStringLiteral("2"));
        co_await std::move(moving);
        co_return Outcome::Succeeded;
    });
    add("/api/TableMaster/DeleteChildServiceInBulk", owner, [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        auto deleting = managetable::CommonFunctions::deleteTablesInParallel(api, *world.store, storedHall(world),
                                                                             {QStringLiteral("12")});
        co_return byValue(co_await std::move(deleting));
    });
}

// The item administration's calls. Lists and units read leniently (a reply
// without a list is an empty one), the switches by their status, and an
// assignment reply that is not a map counts as done: those prove nothing
// either way.
void addItemAdminDrivers(const AddDriver &add)
{
    using manageitem::ManageItemRepository;
    const auto itemCall = serviceCalls<ManageItemRepository>(add, "admin_module/manage_menu/items");
    // Builds a new request for each use. The saving driver sends it without an item id; the
    // editing one sets the id 302 on its copy first, so the two requests are otherwise the same.
    const auto saved = [] {
        manageitem::SaveItemInventoryRequest request;
        request.categoryId = 4;
        request.itemName = QStringLiteral("Masala Dosa");
        request.price = 7.5;
        return request;
    };
    itemCall("/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew",
             [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
                 auto loading = repository.getItems(QStringLiteral("1001"));
                 co_await std::move(loading);
                 co_return Outcome::Unknown;
             });
    itemCall("/api/TablorixWD/GetAllUnitsOfItem", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto loading = repository.getUnits();
        co_await std::move(loading);
        co_return Outcome::Unknown;
    });
    itemCall("/api/ItemInventory/GetInventoryUnitsList", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto loading = repository.getInventoryUnits();
        co_await std::move(loading);
        co_return Outcome::Unknown;
    });
    itemCall("/api/ItemInventory/GetStoreItemWithInventoryDetails",
             [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
                 // An item's detail is the one read of this group that can be judged: it comes as
                 // an optional, and an empty one is a failure, after which the files must be
                 // unchanged.
                 auto loading = repository.getItemDetail(103, QStringLiteral("1001"));
                 co_return byValue(co_await std::move(loading));
             });
    itemCall("/api/ItemInventory/SaveStoreItemWithInventory",
             [saved](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
                 auto saving = repository.saveItem(saved(), QStringLiteral("1001"));
                 co_return byFlag((co_await std::move(saving)).success);
             });
    itemCall("/api/ItemInventory/EditStoreItemWithInventory",
             [saved](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
                 manageitem::SaveItemInventoryRequest request = saved();
                 request.itemId = 302;
                 // The edit also wants to know what happens to the picture. RemoveItemImage is
                 // passed, so the driver gets by without a picture file.
                 auto editing = repository.editItem(request, manageitem::RemoveItemImage{}, QStringLiteral("1001"));
                 co_return byFlag((co_await std::move(editing)).success);
             });
    itemCall("/api/MenuMaster/DeleteStoreItem", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto deleting = repository.deleteItem(502, QStringLiteral("1001"));
        co_return byFlag((co_await std::move(deleting)).success);
    });
    itemCall("/api/MenuMaster/ChangeStoreItemStatus", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto switching = repository.updateItemStatus(203, 1);
        co_return byStatusOnly(co_await std::move(switching));
    });
    itemCall("/api/TablorixWD/updateSoldOutItemOnly", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto switching = repository.updateSoldOutStatus(1, 202, QStringLiteral("1001"));
        co_return byStatusOnly(co_await std::move(switching));
    });
    itemCall("/api/TablorixWD/updateSoldOutFlagItemSize", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto switching = repository.updateVariantSoldOut(1, 204, 2042);
        co_return byStatusOnly(co_await std::move(switching));
    });
    itemCall("/api/MenuMaster/AssignVariantToItemWithBarcode",
             [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
                 auto assigning =
                     repository.assignVariantToItem(QStringLiteral("2000000050219"), 502, QStringLiteral("4.5"), 5021);
                 co_await std::move(assigning);
                 co_return Outcome::Unknown;
             });
    itemCall("/api/MenuMaster/AssignChoicesToItem", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto assigning = repository.assignChoiceToItem(22, true, 502, 1);
        co_await std::move(assigning);
        co_return Outcome::Unknown;
    });
    itemCall("/api/MenuMaster/AssignExtraToItem", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto assigning = repository.assignExtraToItem(12, QStringLiteral("1201"), false, true, 502, 1, 0);
        co_await std::move(assigning);
        co_return Outcome::Unknown;
    });
    itemCall("/api/FoodItem/UpdateCustomizationSequence", [](ManageItemRepository &repository) -> QCoro::Task<Outcome> {
        auto ordering =
            repository.updateCustomizationSequence(502, {{manageitem::CustomizationType::choice, 22, QString()}});
        co_await std::move(ordering);
        co_return Outcome::Unknown;
    });
}

// The extras master's calls: the list throws on a failure, the writes give
// their result, the switches only true or false.
void addExtraDrivers(const AddDriver &add)
{
    using manageextra::ExtraWriteResult;
    using manageextra::ManageExtraItemModel;
    using manageextra::ManageExtraRepository;
    using Write = std::function<QCoro::Task<ExtraWriteResult>(ManageExtraRepository &)>;
    using Switch = std::function<QCoro::Task<bool>(ManageExtraRepository &)>;
    // Wraps a call that answers with an ExtraWriteResult, whose `success` decides. The closure
    // with `call` is kept in the route table, and the repository in this coroutine's frame, so
    // both are there while the request is under way.
    const auto write = [&add](const char *path, Write call) {
        add(path, "admin_module/manage_menu/extras", [call](World &world) -> QCoro::Task<Outcome> {
            ManageExtraRepository repository(*world.client);
            auto running = call(repository);
            const ExtraWriteResult result = co_await std::move(running);
            co_return result.success ? Outcome::Succeeded : Outcome::Failed;
        });
    };
    // The counterpart of `write` for calls that give a plain bool. That bool follows the status
    // alone, so it is awaited and then dropped by byStatusOnly(): the outcome is Unknown for true
    // and for false.
    const auto flip = [&add](const char *path, Switch call) {
        add(path, "admin_module/manage_menu/extras", [call](World &world) -> QCoro::Task<Outcome> {
            ManageExtraRepository repository(*world.client);
            auto running = call(repository);
            co_return byStatusOnly(co_await std::move(running));
        });
    };
    add("/api/BulkEdit/GetExtraWithOptionWithSoldOut", "admin_module/manage_menu/extras",
        [](World &world) -> QCoro::Task<Outcome> {
            ManageExtraRepository repository(*world.client);
            auto loading = repository.getExtras(QStringLiteral("1001"));
            co_await std::move(loading);
            co_return Outcome::Succeeded;
        });
    write("/api/MenuMaster/AddExtraCategory", [](ManageExtraRepository &repository) {
        return repository.saveCategory(std::nullopt, QStringLiteral("Garbled Sauces"), QStringLiteral("1001"));
    });
    write("/api/MenuMaster/DeleteExtraCategory",
          [](ManageExtraRepository &repository) { return repository.deleteCategory(13); });
    write("/api/MenuMaster/DeleteExtraCategoryItem",
          [](ManageExtraRepository &repository) { return repository.deleteItem(1202); });
    write("/api/MenuMaster/AddExtraCategoryItem", [](ManageExtraRepository &repository) {
        // This lambda is no coroutine: it returns the repository's task and ends, and `extra` ends
        // with it. The repository therefore may not refer to this object after its first
        // suspension. The same holds for the update below.
        ManageExtraItemModel extra;
        extra.ingredientName = QStringLiteral("Garbled Dip");
        extra.price = 0.5;
        return repository.addItem(12, extra, QStringLiteral("1001"));
    });
    write("/api/MenuMaster/UpdateExtraOption", [](ManageExtraRepository &repository) {
        ManageExtraItemModel extra;
        // The change names the option by its id, which the adding call above leaves out, as a new
        // option has none yet.
        extra.ingredientId = 1201;
        extra.ingredientName = QStringLiteral("Garlic Dip");
        extra.price = 0.75;
        return repository.updateItem(extra);
    });
    flip("/api/MenuMaster/ChangeStoreItemExtraCategoryStatus",
         [](ManageExtraRepository &repository) { return repository.updateCategoryStatus(12, 0); });
    flip("/api/MenuMaster/ChangeStoreItemExtraCategoryOptionStatus",
         [](ManageExtraRepository &repository) { return repository.updateItemStatus(1201, 0); });
    flip("/api/tablorixwd/updateSoldOutIngredient", [](ManageExtraRepository &repository) {
        return repository.updateItemSoldOut(1, 1201, QStringLiteral("1001"));
    });
}

// The call that uses each route, by the route's path.
// The tax master's calls; a failure escapes as an exception.
void addTaxDrivers(const AddDriver &add)
{
    using Call = std::function<QCoro::Task<>(tax::TaxRepository &)>;
    // Wraps a tax call that has no result here: its end is a success and an exception, passed on
    // to guarded(), a failure. A reply that cannot be read must make the repository throw, since a
    // quiet return after a broken body is reported as a fault.
    const auto taxCall = [&add](const char *path, Call call) {
        add(path, "admin_module/tax_module", [call](World &world) -> QCoro::Task<Outcome> {
            tax::TaxRepository repository(*world.client);
            auto running = call(repository);
            co_await std::move(running);
            co_return Outcome::Succeeded;
        });
    };
    // These lambdas are coroutines that capture nothing and reach the repository by reference. It
    // lives in the frame of the wrapper above, which waits for them, so the reference holds until
    // they have ended.
    taxCall("/api/TaxMaster/GetAllStoreTax", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto loading = repository.getAllStoreTax();
        co_await std::move(loading);
    });
    taxCall("/api/TaxMaster/SaveStoreTax", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        tax::FoodShopTaxModel levy;
        levy.foodShopTaxId = 0;
        levy.shopId = 1001;
        levy.taxName = QStringLiteral("Garbled Levy");
        levy.taxPercentage = 1.5;
        levy.taxType = 1;
        auto saving = repository.saveStoreTax(levy);
        co_await std::move(saving);
    });
    taxCall("/api/TaxMaster/DeleteStoreTax", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto deleting = repository.deleteStoreTax(3);
        co_await std::move(deleting);
    });
    taxCall("/api/TablorixWD/checktaxisapply", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        // The yes or no is not looked at. Both are proper answers of the back end, so neither
        // tells a good reply from a garbled one; what counts is whether the reply could be read at
        // all.
        auto checking = repository.isTaxDeletable(QStringLiteral("1"));
        co_await std::move(checking);
    });
    taxCall("/api/TablorixWD/getTaxType", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto asking = repository.getTaxType();
        co_await std::move(asking);
    });
    taxCall("/api/TaxMaster/GetItemListForTax", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto loading = repository.getItemListForTax(1, 0);
        co_await std::move(loading);
    });
    taxCall("/api/TaxMaster/GetDealListForTax", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto loading = repository.getDealListForTax(1, 0);
        co_await std::move(loading);
    });
    taxCall("/api/TaxMaster/AddTaxWithTaxID", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto adding = repository.addTaxWithTaxID(QStringLiteral("301"), QString(), QStringLiteral("1"));
        co_await std::move(adding);
    });
    taxCall("/api/TaxMaster/DeleteTaxDetailsWithSize", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto removing =
            repository.deleteTaxDetailsWithSize(QStringLiteral("103"), QStringLiteral("1033"), QStringLiteral("1"));
        co_await std::move(removing);
    });
    taxCall("/api/TaxMaster/AddTaxWithDealID", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto adding = repository.addTaxWithDealID(QStringLiteral("902"), QStringLiteral("1"));
        co_await std::move(adding);
    });
    taxCall("/api/TaxMaster/DeleteTaxDetailsWithDeal", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto removing = repository.deleteTaxDetailsWithDeal(QStringLiteral("901"), QStringLiteral("1"));
        co_await std::move(removing);
    });
    taxCall("/api/TaxMaster/ApplyTaxOnAllItems", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto applying = repository.applyTaxOnAllItems(1);
        co_await std::move(applying);
    });
    taxCall("/api/TaxMaster/RemoveTaxOnAllItems", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto removing = repository.removeTaxOnAllItems(1);
        co_await std::move(removing);
    });
    taxCall("/api/TaxMaster/ApplyTaxOnAllDeals", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto applying = repository.applyTaxOnAllDeals(1);
        co_await std::move(applying);
    });
    taxCall("/api/TaxMaster/RemoveTaxOnAllDeals", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto removing = repository.removeTaxOnAllDeals(1);
        co_await std::move(removing);
    });
    taxCall("/api/TaxMaster/GetTaxRegistrationNo", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto loading = repository.getTaxRegistrations();
        co_await std::move(loading);
    });
    taxCall("/api/TaxMaster/SaveTaxRegistrationNoWithName", [](tax::TaxRepository &repository) -> QCoro::Task<> {
        auto saving = repository.saveTaxRegistration(QStringLiteral("GST"), QStringLiteral("GST-77"));
        co_await std::move(saving);
    });
}

// The choice groups' and variant masters' calls: a write by its result, a
// switch by its status alone; a failed list escapes as an exception.
void addMenuMasterDrivers(const AddDriver &add)
{
    using managechoice::ManageChoiceRepository;
    using managevariant::ManageVariantRepository;
    // Binds the choice repository and its folder once, so the routes below name a path and a call.
    // Each call gets a new repository over the world's client, built by callOnService().
    const auto choiceCall = serviceCalls<ManageChoiceRepository>(add, "admin_module/manage_menu/choices");
    choiceCall("/api/BulkEdit/GetChoicesWithOptionWithSoldOut", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto loading = r.getChoices(QStringLiteral("1001"));
        co_await std::move(loading);
        // The list itself is dropped: an empty one is a proper answer too. A reply that cannot be
        // read has to throw on the line before, so that this one is not reached.
        co_return Outcome::Succeeded;
    });
    choiceCall("/api/MenuMaster/AddChoices", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto adding = r.addChoice(QStringLiteral("Garbled Sauces"), {QStringLiteral("Mint")}, QStringLiteral("1001"));
        co_return byFlag((co_await std::move(adding)).success);
    });
    choiceCall("/api/MenuMaster/AddChoicesOption", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto adding = r.addChoiceOption(302, QStringLiteral("Garlic Naan"));
        co_return byFlag((co_await std::move(adding)).success);
    });
    choiceCall("/api/MenuMaster/UpdateChoiceName", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto renaming = r.updateChoiceName(303, QStringLiteral("Doneness"));
        co_return byFlag((co_await std::move(renaming)).success);
    });
    choiceCall("/api/MenuMaster/DeleteChoices", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto deleting = r.deleteChoice(302);
        co_return byFlag((co_await std::move(deleting)).success);
    });
    choiceCall("/api/MenuMaster/DeleteChoiceOptionById", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto deleting = r.deleteChoiceOption(3033);
        co_return byFlag((co_await std::move(deleting)).success);
    });
    choiceCall("/api/MenuMaster/ChangeStoreItemChoiceNameStatus",
               [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
                   auto switching = r.updateChoiceStatus(303, 1);
                   co_return byStatusOnly(co_await std::move(switching));
               });
    choiceCall("/api/tablorixwd/updateSoldOutPreference", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto switching = r.updateChoiceSoldOut(301, 1, QStringLiteral("1001"));
        co_return byStatusOnly(co_await std::move(switching));
    });
    choiceCall("/api/TablorixWD/updateSoldOutPreferenceOpions", [](ManageChoiceRepository &r) -> QCoro::Task<Outcome> {
        auto switching = r.updateOptionSoldOut(301, 1, 3013);
        co_return byStatusOnly(co_await std::move(switching));
    });

    // The variants use the same scheme with their own repository. The list counts as done when it
    // does not throw, and the two writes by the `success` of their result.
    const auto variantCall = serviceCalls<ManageVariantRepository>(add, "admin_module/manage_menu/variants");
    variantCall("/api/MenuMaster/GetVariantList", [](ManageVariantRepository &r) -> QCoro::Task<Outcome> {
        auto loading = r.getVariants(QStringLiteral("1001"));
        co_await std::move(loading);
        co_return Outcome::Succeeded;
    });
    variantCall("/api/MenuMaster/AddUpdateVariant", [](ManageVariantRepository &r) -> QCoro::Task<Outcome> {
        auto adding = r.addVariant(QStringLiteral("1001"), QStringLiteral("Garbled Quarter"));
        co_return byFlag((co_await std::move(adding)).success);
    });
    variantCall("/api/MenuMaster/DeleteVariant", [](ManageVariantRepository &r) -> QCoro::Task<Outcome> {
        auto deleting = r.deleteVariant(8002);
        co_return byFlag((co_await std::move(deleting)).success);
    });
}

void addCategoryDrivers(const AddDriver &add)
{
    using managecategory::ManageCategoryItemModel;
    using managecategory::ManageCategoryRepository;
    const auto categoryCall = serviceCalls<ManageCategoryRepository>(add, "admin_module/manage_menu/categories");
    categoryCall("/api/MenuMaster/GetCategoryShopWiseSubcategories",
                 [](ManageCategoryRepository &r) -> QCoro::Task<Outcome> {
                     auto loading = r.getCategories(QStringLiteral("1001"));
                     co_await std::move(loading);
                     co_return Outcome::Succeeded;
                 });
    categoryCall("/api/MenuMaster/AddStoreCategoryWithSubCategory",
                 [](ManageCategoryRepository &r) -> QCoro::Task<Outcome> {
                     ManageCategoryItemModel category;
                     category.cateName = QStringLiteral("Garbled Soups");
                     auto adding = r.addCategory(category, false, QStringLiteral("1001"));
                     // The call answers with a number. 0 stands for a category that was not
                     // created; whatever else comes back counts as a success. A garbled reply that
                     // leads to another number than 0 is thus taken as accepted.
                     co_return byFlag(co_await std::move(adding) != 0);
                 });
    categoryCall("/api/MenuMaster/DeleteCategory", [](ManageCategoryRepository &r) -> QCoro::Task<Outcome> {
        auto deleting = r.deleteCategory(1);
        co_return byStatusOnly(co_await std::move(deleting));
    });
    categoryCall("/api/MenuMaster/ChangeStoreCategoryStatus", [](ManageCategoryRepository &r) -> QCoro::Task<Outcome> {
        auto switching = r.updateStatusOfCategory(QStringLiteral("1"), QStringLiteral("1"));
        co_return byStatusOnly(co_await std::move(switching));
    });
    categoryCall("/api/MenuMaster/CategoryImageUpload", [](ManageCategoryRepository &r) -> QCoro::Task<Outcome> {
        auto uploading = r.uploadCategoryImage(QStringLiteral("1"), QStringLiteral("https://127.0.0.1/pizzas.png"));
        co_return byStatusOnly(co_await std::move(uploading));
    });
}

// A small real picture for the uploads: both services tell a picture by
// its content, not its name.
QString writtenPhoto(const QTemporaryDir &folder)
{
    // A picture of 16 by 16 pixels in one colour, saved as a PNG and small enough to be made anew
    // for each garbled reply. The returned path is good for as long as the folder object of the
    // caller lives, since QTemporaryDir deletes its content.
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(QColor(0xC0, 0x40, 0x30));
    const QString path = folder.filePath(QStringLiteral("menu.png"));
    photo.save(path, "PNG");
    return path;
}

// The menu import's and the item photo tool's calls. The import counts any
// 200 as done, as its design says, so its reply proves nothing either way.
void addMenuScanDrivers(const AddDriver &add)
{
    const char *importer = "admin_module/ai_menu_upload";
    add("/upload-menu", importer, [](World &world) -> QCoro::Task<Outcome> {
        // Declared first so that it is destroyed last: the picture is on the disk until the scan
        // has ended and the provider is gone. It lies outside the world's folder, so snapshot()
        // does not see it.
        const QTemporaryDir folder;
        aimenu::AiMenuRepository repository(*world.client);
        aimenu::AIMenuProvider menus(repository);
        menus.addFiles({aimenu::MenuFileRef::fromPath(writtenPhoto(folder))});
        auto scanning = menus.getScannedMenu();
        co_await std::move(scanning);
        // The scan tells its result by the state of the provider, not by a returned value. The
        // provider is new for this call, so a success seen here comes from this reply and not from
        // an earlier one.
        co_return byFlag(menus.scanStatus() == aimenu::AiScanStatus::success);
    });
    add("/api/MenuMaster/AddMenuInTable", importer, [](World &world) -> QCoro::Task<Outcome> {
        aimenu::MenuItemModel dish;
        dish.name = QStringLiteral("Garbled Tart");
        dish.price = 4.5;
        dish.isVeg = true;
        aimenu::MenuCategoryModel bakes;
        bakes.category = QStringLiteral("Garbled Bakes");
        bakes.items = {dish};
        bakes.itemCount = 1;
        aimenu::AiMenuScanResponseModel scan;
        scan.status = QStringLiteral("success");
        scan.shopId = QStringLiteral("1001");
        scan.categories = {bakes};
        // The counts agree with the lists: one category that holds one dish. The import is thus
        // sent a consistent menu, and what goes wrong comes from the reply.
        scan.totalItems = 1;
        scan.totalCategories = 1;
        aimenu::AiMenuRepository repository(*world.client);
        auto importing = repository.addMenuObject(scan, QStringLiteral("1001"));
        co_return byStatusOnly(co_await std::move(importing));
    });
    const char *photoTool = "admin_module/ai_glintfold";
    add("/api/v1/upload", photoTool, [](World &world) -> QCoro::Task<Outcome> {
        const QTemporaryDir folder;
        aiglintfold::AiGlintfoldRepository repository(*world.client);
        aiglintfold::AiGlintfoldProvider photos(repository);
        auto enhancing = photos.processImage(writtenPhoto(folder));
        co_await std::move(enhancing);
        // As with the menu scan, the state of a new provider is read after the task has ended, and
        // the outcome follows from it.
        co_return byFlag(photos.state() == aiglintfold::GlintfoldState::success);
    });
    // A reply it cannot read escapes as an exception.
    add("/api/MenuMaster/GetCategoryShopWise", photoTool, [](World &world) -> QCoro::Task<Outcome> {
        aiglintfold::AiGlintfoldRepository repository(*world.client);
        auto loading = repository.getCategory(QStringLiteral("1001"));
        co_await std::move(loading);
        co_return Outcome::Succeeded;
    });
    add("/api/MenuMaster/ItemImageUpload", photoTool, [](World &world) -> QCoro::Task<Outcome> {
        const QTemporaryDir folder;
        aiglintfold::AiGlintfoldRepository repository(*world.client);
        aiglintfold::AiGlintfoldProvider photos(repository);
        auto saving = photos.updateItemImage(writtenPhoto(folder), QStringLiteral("101"));
        const bool saved = co_await std::move(saving);
        // A save loads the items again, detached: it ends before the provider goes.
        while (photos.isLoading()) {
            auto reloaded = qCoro(&photos, &aiglintfold::AiGlintfoldProvider::changed);
            co_await std::move(reloaded);
        }
        co_return byFlag(saved);
    });
}

std::map<QString, Driver> drivers(const Json &seed)
{
    // The entries are read through a const object, and operator[] does not check for a missing key
    // there: the seed must hold at least one restaurant with an email and a password. The values
    // are copied into QStrings, which the drivers capture, so that the calls do not depend on the
    // seed afterwards.
    const Json &restaurant = seed["login"]["restaurants"][0];
    const QString email = QString::fromStdString(restaurant["email"].get<std::string>());
    const QString password = QString::fromStdString(restaurant["password"].get<std::string>());
    std::map<QString, Driver> all;
    // Enters a call under the path of its route. emplace() leaves an entry alone that is there
    // already, so the first call registered for a path stays and a second one is dropped without a
    // word. The path is copied into the key, the owner is kept as a pointer.
    const auto add = [&all](const char *path, const char *owner, Run run) {
        all.emplace(QString::fromLatin1(path), Driver{owner, std::move(run)});
    };

    // The world is not used for the request. The logger is a static call without a client, so it
    // relies on the settings that initTestCase() gives to the process as a whole, and they point
    // at the same fake server.
    add("/api/TablorixWD/LogErrorPOS", "core/network", [](World &) -> QCoro::Task<Outcome> {
        auto reporting = ErrorLogger::logError(QStringLiteral("harness"), QStringLiteral("garbled"));
        co_await std::move(reporting);
        co_return Outcome::Unknown;
    });
    add("/json", "localization", [](World &world) -> QCoro::Task<Outcome> {
        LanguageProvider provider(world.client.get());
        auto asking = provider.getCountryFromIP();
        const IpCountry country = co_await std::move(asking);
        // The flag of the answer decides, not the country that comes with it: the call returns an
        // object in either case, so the object itself does not show whether the service was heard.
        co_return byFlag(country.answered);
    });
    // The stand-in starts with no cash session: one is recorded first, so
    // that the seeded reply holds a session to garble.
    add("/api/TablorixWD/GetPosUserOpeningBalanceData", "end_day_report_module",
        [](World &world) -> QCoro::Task<Outcome> {
            endday::EndDayReportProvider provider(world.client.get(), nullptr);
            auto recording = provider.addOpeningBalance(QStringLiteral("150"), nullptr);
            co_await std::move(recording);
            auto fetching = provider.getOpeningBalance(nullptr);
            co_await std::move(fetching);
            co_return Outcome::Unknown;
        });
    // Neither reply is read beyond its status.
    add("/api/TablorixWD/SavePosDeviceOpenSession", "end_day_report_module", [](World &world) -> QCoro::Task<Outcome> {
        endday::EndDayReportProvider provider(world.client.get(), nullptr);
        auto recording = provider.addOpeningBalance(QStringLiteral("150"), nullptr);
        co_await std::move(recording);
        co_return Outcome::Unknown;
    });
    add("/api/TablorixWD/UpdatePosOpeningBalanceOnly", "end_day_report_module",
        [](World &world) -> QCoro::Task<Outcome> {
            // The call works on an open session, so its id is put into the preferences first. The
            // value is the same on each run: the call with the good reply has written it before
            // the first snapshot, and writing it again leaves the bytes of the file as they are.
            co_await AppPref::setOpenBalanceDateSession(QStringLiteral("701"));
            endday::EndDayReportProvider provider(world.client.get(), nullptr);
            auto correcting = provider.updateOpeningBalance(QStringLiteral("90"), nullptr);
            co_await std::move(correcting);
            co_return Outcome::Unknown;
        });
    add("/api/tablorixrms/GetDateTimeBySession", "end_day_report_module", [](World &world) -> QCoro::Task<Outcome> {
        co_await AppPref::setOpenBalanceDateSession(QStringLiteral("701"));
        endday::EndDayReportProvider provider(world.client.get(), nullptr);
        // Throws on a reply it cannot read.
        auto asking = provider.getStartDate();
        co_await std::move(asking);
        // No value is looked at: since the call throws on a reply it cannot read, getting here is
        // the success.
        co_return Outcome::Succeeded;
    });
    add("/api/TablorixRMS/EndDayReportByPaymentMethodPOSUserNew", "end_day_report_module",
        [](World &world) -> QCoro::Task<Outcome> {
            co_await AppPref::setOpenBalanceDateSession(QStringLiteral("701"));
            endday::EndDayReportProvider provider(world.client.get(), nullptr);
            auto loading = provider.getEndDayPaymentReportData();
            co_await std::move(loading);
            // The provider is new, so its summary is empty before the download. A filled one can
            // come from this reply alone, and an empty one means that nothing usable was found,
            // which makes the call a failure.
            co_return byFlag(!provider.paymentSummary().isEmpty());
        });
    add("/api/TablorixRMS/EndDayReportByDeliveryMethodsPOSUser", "end_day_report_module",
        [](World &world) -> QCoro::Task<Outcome> {
            co_await AppPref::setOpenBalanceDateSession(QStringLiteral("701"));
            endday::EndDayReportProvider provider(world.client.get(), nullptr);
            auto loading = provider.getEndDayMethodReportData();
            co_await std::move(loading);
            co_return byFlag(!provider.orderMethodSummary().isEmpty());
        });
    add("/api/TablorixWD/SaveEndDayPOSCloseSessionDataWithMail", "end_day_report_module",
        [](World &world) -> QCoro::Task<Outcome> {
            co_await AppPref::setOpenBalanceDateSession(QStringLiteral("701"));
            endday::EndDayReportProvider provider(world.client.get(), nullptr);
            // A close stands on both summaries of the day.
            auto loading = provider.loadEndDayFigures();
            co_await std::move(loading);
            auto closing =
                provider.settleEndDayReport(QStringLiteral("150.00"), QStringLiteral("150"), QStringLiteral("0"));
            // Judged by the close itself. The summaries loaded before it come from routes that
            // have their good replies while this one is garbled, so a failure here is due to the
            // reply of the close.
            co_return byFlag(co_await std::move(closing));
        });
    add("/api/TablorixWD/GetPOSVersion", "core/update_checker", [](World &world) -> QCoro::Task<Outcome> {
        UpdateRepository repository(*world.client);
        auto asking = repository.fetchLatestVersion();
        co_return byValue(co_await std::move(asking));
    });
    add("/api/Order/GetDashboardNewOrdersWD_optimized", "online_order_module",
        [](World &world) -> QCoro::Task<Outcome> {
            // The same set-up as in addOnlineOrderDrivers(): a client of the desk's own, made from
            // the world's settings and declared ahead of the repository that points to it. The
            // reservation drivers below repeat it with their repository.
            OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
            OnlineOrderRepository repository(&client);
            auto asking = repository.fetchOrders(10, 0, onlineorder::OnlineOrderTab::newOrders);
            co_return byFlag((co_await std::move(asking)).ok());
        });
    add("/api/tablorixrms/OrdersCountForPos", "online_order_module", [](World &world) -> QCoro::Task<Outcome> {
        OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
        OnlineOrderRepository repository(&client);
        auto asking = repository.fetchOrderCount();
        co_return byFlag((co_await std::move(asking)).ok());
    });
    addOnlineOrderDrivers(add);
    add("/api/TablorixWD/GetReservationList_withAllstatus", "online_order_module",
        [](World &world) -> QCoro::Task<Outcome> {
            OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
            ReservationRepository repository(&client);
            auto asking = repository.fetchReservationsWithAllStatus();
            co_return byFlag((co_await std::move(asking)).ok());
        });
    add("/api/admin/GetReservationRequestList/", "online_order_module", [](World &world) -> QCoro::Task<Outcome> {
        OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
        ReservationRepository repository(&client);
        auto asking = repository.fetchReservationRequests();
        co_return byFlag((co_await std::move(asking)).ok());
    });
    add("/api/TablorixWD/ChangeTableReservationRequest_RMS", "online_order_module",
        [](World &world) -> QCoro::Task<Outcome> {
            OnlineOrderApiClient client(std::make_unique<ApiClient>(world.client->settings()));
            ReservationRepository repository(&client);
            auto asking = repository.changeReservationStatus(101, 1);
            co_return byFlag((co_await std::move(asking)).ok());
        });
    add("/api/TableMaster/GetAllSeviceChildList", "ManageTable", [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        managetable::MainPageProvider tables(api, *world.store);
        auto loading = tables.initObjects();
        co_await std::move(loading);
        co_return Outcome::Unknown;
    });
    // A QR identifier counts as bound only on the back end's success answer.
    add("/api/tablorixwd/UpdateDynamicQRBindingFromAppDynamicURL", "admin_module/download_qr",
        [](World &world) -> QCoro::Task<Outcome> {
            // The shop's web name is put into the preferences before the provider is built, so
            // that the binding has one to work with. It is the same text on each call and so makes
            // no difference between two snapshots.
            co_await AppPref::setShopSubDomain(QStringLiteral("demo-kitchen"));
            downloadqr::DownloadQrPageProvider qr(*world.client);
            auto binding = qr.updateDynamicQrBinding(15, QStringLiteral("Default Layout"), QStringLiteral("QR-15"),
                                                     QStringLiteral("A&B"));
            co_return byFlag(co_await std::move(binding));
        });
    add("/api/TableMaster/GetFloorForService", "ManageTable", [](World &world) -> QCoro::Task<Outcome> {
        managetable::ApiRepository api(*world.client);
        managetable::MainPageProvider tables(api, *world.store);
        auto loading = tables.initFloors();
        co_await std::move(loading);
        co_return Outcome::Unknown;
    });
    add("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026", "ordering_module/menu",
        awaited<menu::MenuLoaderProvider>([](auto &menus) { return menus.fetchMenu(); }));
    // One call of the loader answers for both routes. In the row of the one route the other keeps
    // its good reply, so the loader is tried with a broken list of menus and, apart from that,
    // with a broken menu.
    for (const char *path :
         {"/api/TablorixWD/GetAllShopMenuTypeWD", "/api/TablorixWD/GetRestaurantMenuForShopMenuWDSoldOutFlag"}) {
        add(path, "ordering_module/menu",
            awaited<menu::MenuLoaderProvider>([](auto &menus) { return menus.fetchAdditionalMenus(); }));
    }
    add("/api/Onboarding/DeleteDemoMenuData", "ordering_module/menu",
        judged<menu::MenuRepository>(
            [](auto &repository) { return repository.deleteDemoMenuData(QStringLiteral("1001")); }, byFlag));
    add("/api/TablorixWD/ToggleShopRealOrDummy", "ordering_module/menu",
        judged<menu::MenuRepository>(
            [](auto &repository) { return repository.toggleShopRealOrDummy(QStringLiteral("1001")); }, byStatusOnly));
    // This and the next two drivers make the same call, which reads three replies. Each route has
    // a row of its own, in which that one reply is garbled and the other two are good.
    add("/api/TablorixWD/GetShopDetailsWDRMS", "ordering_module/menu",
        awaited<menu::MenuRepository>([](auto &repository) { return repository.fetchRestaurantDetails(); }));
    add("/api/DashboardMaster/GetDecimalPoint", "ordering_module/menu",
        awaited<menu::MenuRepository>([](auto &repository) { return repository.fetchRestaurantDetails(); }));
    add("/api/tablorixwd/getRoundoffType", "ordering_module/menu",
        awaited<menu::MenuRepository>([](auto &repository) { return repository.fetchRestaurantDetails(); }));
    // The back end's answer to a rule change is its status alone.
    add("/api/tablorixwd/updateRoundoffType", "customization",
        judged<customization::RoundOffRepository>(
            [](auto &r) { return r.updateType(QStringLiteral("Round Off + 1.0"), QStringLiteral("6")); },
            byStatusOnly));
    add("/api/tablorixwd/updateRoundoffFlage", "customization",
        judged<customization::RoundOffRepository>([](auto &r) { return r.updateFlag(QStringLiteral("1")); },
                                                  byStatusOnly));
    add("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration", "settings",
        awaited<settings::SettingProvider>([](auto &provider) { return provider.fetchPaymentMethods(); }));
    add("/api/TablorixWD/GetAddressConfigurationForShop", "settings",
        awaited<settings::SettingProvider>([](auto &provider) { return provider.getAddressFromAPIAndStoreInHive(); }));
    add("/api/TablorixWD/UpdateAddressConfigurationForShop", "settings", [](World &world) -> QCoro::Task<Outcome> {
        // The fields to send come from one download; later runs send what
        // the provider holds then, so only the upload's reply (and the
        // download it leads to) can change the box.
        settings::SettingProvider provider(*world.client, *world.store);
        if (world.store
                ->box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox))
                .isEmpty()) {
            auto loading = provider.getAddressFromAPIAndStoreInHive();
            co_await std::move(loading);
        }
        auto saving = provider.updateAddressConfiguration(provider.addressConfigurationBody());
        co_await std::move(saving);
        co_return Outcome::Unknown;
    });
    add("/api/FoodUserMaster/GetShopModSetting", "settings",
        awaited<settings::SettingProvider>([](auto &provider) { return provider.getPosMode(); }));
    add("/api/FoodUserMaster/UpdateShopModSetting", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::SettingProvider provider(*world.client, *world.store);
        // The mode is changed on a provider built over the world's store, so what it writes there
        // is seen by the snapshots. byStatusOnly() ignores its argument; the outcome is Unknown
        // whatever the call came to.
        auto saving = provider.updatePosMode(1);
        co_await std::move(saving);
        co_return byStatusOnly(true);
    });
    add("/api/ShopSettings/GetDateFormat", "settings",
        awaited<settings::SettingProvider>([](auto &provider) { return provider.getDateFormat(); }));
    add("/api/ShopSettings/UpdateDateFormat", "settings",
        judged<settings::SettingProvider>(
            [](auto &provider) { return provider.updateDateFormat(QStringLiteral("DD MMM YYYY")); }, byFlag));
    add("/api/DashboardMaster/UpdateDecimalPoint", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::SettingProvider provider(*world.client, *world.store);
        auto saving = provider.updateDecimalPoint();
        // The call answers with a number, and 1 is the one that counts as a success. Another
        // number is a failure, after which neither a box nor a preference may have changed.
        co_return byFlag(co_await std::move(saving) == 1);
    });
    // An empty list is a download too: the result tells nothing.
    add("/api/tablorixwd/getServiceCharge", "settings",
        awaited<settings::SettingProvider>([](auto &provider) { return provider.getServiceCharges(); }));
    // The charge added here is the one deleted below.
    add("/api/tablorixwd/addServiceCharge", "settings",
        judged<settings::SettingProvider>(
            [](auto &provider) {
                return provider.addCharges(QStringLiteral("Packing Charge"), 1, QStringLiteral("5"));
            },
            byFlag));
    add("/api/tablorixwd/updateServiceCharge", "settings",
        judged<settings::SettingProvider>(
            [](auto &provider) {
                return provider.updateCharges(1, QStringLiteral("Service Charge"), 2, QStringLiteral("12"));
            },
            byFlag));
    add("/api/tablorixwd/deleteServiceCharge", "settings",
        judged<settings::SettingProvider>([](auto &provider) { return provider.deleteCharges(2); }, byFlag));
    add("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration", "settings",
        judged<settings::SettingProvider>(
            [](auto &provider) {
                return provider.addPaymentMethod(
                    Json{{"shop_id", "1001"}, {"payment_method_name", "Wallet"}, {"status", "1"}});
            },
            byFlag));
    add("/api/PaymentConfiguration/UpdatePosPaymentMethodConfiguration", "settings",
        [](World &world) -> QCoro::Task<Outcome> {
            settings::SettingProvider provider(*world.client, *world.store);
            // Only the fields needed for the update are set. The body is made by the provider's
            // own static helper, so the driver sends what that helper makes of a stored payment
            // method and does not keep a second copy of its format.
            shop::OfflinePaymentMethodDataModel card;
            card.id = 2;
            card.shopId = 1001;
            card.paymentMethodName = QStringLiteral("Card");
            card.status = 1;
            auto saving = provider.updatePaymentMethod(
                settings::SettingProvider::paymentMethodUpdateBody(card, QStringLiteral("Card"), 1));
            co_return byFlag(co_await std::move(saving));
        });
    add("/api/MasterReason/MasterReason", "settings",
        awaited<settings::VoidReasonProvider>([](auto &provider) { return provider.getMasterReasons(); }));
    add("/api/TablorixWD/GetAllVoidReasonForShop", "settings",
        awaited<settings::VoidReasonProvider>([](auto &provider) { return provider.getAllVoidReasonForShop(); }));
    // The saves work on a store of their own, outside the world's folder:
    // their set-up writes the boxes, which would hide what a save wrote.
    add("/api/UserMaster/GetFoodItemDiscountByShopId", "settings", [](World &world) -> QCoro::Task<Outcome> {
        // The box has to be open before the provider is built over the store. Here the world's own
        // store is used, unlike in the saves below, so a failed merge that touched the box shows
        // up in the snapshot.
        world.store->openBox(QString::fromLatin1(shop::kGroupDiscountBox));
        settings::GroupDiscountProvider provider(*world.client, *world.store);
        auto merging = provider.checkIsDiscountApplied();
        co_return byFlag(co_await std::move(merging));
    });
    add("/api/UserMaster/GetTablorixDeliveryChargeManual", "settings",
        judged<settings::ManualDeliveryChargeProvider>([](auto &charges) { return charges.getManualDeliveryCharge(); },
                                                       &byFlag));
    // The save reads no body: a 200 is taken, and the download after it is not garbled.
    add("/api/UserMaster/AddTablorixDeliveryChargeManual", "settings",
        judged<settings::ManualDeliveryChargeProvider>([](auto &charges) { return charges.addManualDeliveryCharge(); },
                                                       &byStatusOnly));
    for (const char *path : {"/api/UserMaster/AddFoodItemDiscount", "/api/UserMaster/UpdateFoodItemDiscount"}) {
        add(path, "settings", [](World &world) -> QCoro::Task<Outcome> {
            // The provider below gets the world's client but this store, so its boxes lie outside
            // the folder that snapshot() walks. For the two saves the outcome and the preferences
            // are checked, not the boxes. The folder is declared before the store and is thus
            // deleted after it.
            QTemporaryDir scratch;
            localdb::LocalStore store;
            store.init(scratch.path());
            HiveRegistrar::registerAdapters(store.adapters());
            for (const char *box : {shop::kGroupDiscountBox, shop::kShopCategoryBox})
                store.openBox(QString::fromLatin1(box));
            shop::ShopCategoryModel pizzas;
            pizzas.id = 1;
            pizzas.categoryName = QStringLiteral("Pizzas");
            store.box<shop::ShopCategoryModel>(QString::fromLatin1(shop::kShopCategoryBox)).replaceAll({pizzas});
            // Category 1 has no server record (an add), the seeded ones have (updates).
            settings::GroupDiscountProvider provider(*world.client, store);
            // The groups are downloaded before the discount is set, so the save has both kinds of
            // entry to send: the one for category 1 that is added and those the server knows,
            // which are updated. That is how one call comes to both routes.
            auto loading = provider.getNoDiscountGroup();
            co_await std::move(loading);
            provider.setDiscountByItem(1, {QStringLiteral("101")});
            auto saving = provider.saveAllDiscounts();
            // The save answers with a text or code of its own, and its success constant is the one
            // value that counts; whatever else it gives is a failure.
            co_return byFlag(co_await std::move(saving) == settings::GroupDiscountProvider::kSuccess);
        });
    }
    add("/api/TablorixWD/GetItemCodeTypeSetting", "settings/item_code",
        awaited<settings::ItemCodeProvider>(
            [](auto &provider) { return provider.fetchItemCodeTypeSetting(QStringLiteral("1001")); }));
    add("/api/TablorixRMS/GetItemName", "settings/item_code", awaited<settings::ItemCodeProvider>([](auto &provider) {
            return provider.fetchItems(QStringLiteral("1001"));
        }));
    add("/api/TablorixRMS/UpdateItemCode", "settings/item_code",
        judged<settings::ItemCodeProvider>(
            [](auto &provider) {
                return provider.updateItemCode(QStringLiteral("101"), QStringLiteral("42"), QStringLiteral("1001"));
            },
            byFlag));
    add("/api/TablorixRMS/ItemCodeTypeSetting", "settings/item_code",
        judged<settings::ItemCodeProvider>(
            [](auto &provider) {
                return provider.updateItemCodeTypeSetting(QStringLiteral("1001"), QStringLiteral("AlphaNumeric"));
            },
            byFlag));
    add("/api/TablorixWD/GetWidgetSetting", "settings/widget_setting",
        awaited<settings::WidgetSettingProvider>([](auto &provider) { return provider.loadWidgetSettingData(); }));
    // The two writes of the widget settings are judged in different ways: this one by its status,
    // so its outcome is Unknown, the next one by the flag it returns, so a broken body there must
    // not give true.
    add("/api/TablorixWD/UpdateColorPickerWidgetSetting", "settings/widget_setting",
        judged<settings::WidgetSettingProvider>([](auto &provider) { return provider.updateWidgetSettings(); },
                                                byStatusOnly));
    add("/api/TablorixWD/UpdateWidgetSettingsWeb", "settings/widget_setting",
        judged<settings::WidgetSettingProvider>([](auto &provider) { return provider.updateEmailRequiredFlag(true); },
                                                byFlag));
    add("/Widget/emailsendinstruction", "settings/ordering_widget",
        judged<settings::OrderingWidgetProvider>(
            [](auto &provider) { return provider.sendEmailInstruction(QStringLiteral("dev@studio.com")); },
            byStatusOnly));
    // The courier loads show nothing of their reply; a validation is accepted or not.
    add("/api/Delivery/GetPorterdetaildsWD", "settings/courier", awaited<settings::CourierProvider>([](auto &provider) {
            // The provider's state picks the service, so the delivery method is chosen before the
            // details are asked for. The lambda returns the provider's task; the provider itself
            // lives in the frame of callOnService() until that task is done.
            provider.setSelectedDeliveryMethod(QStringLiteral("Porter"));
            return provider.getPorterDetails();
        }));
    add("/api/Delivery/GetlalamoveWD", "settings/courier",
        awaited<settings::CourierProvider>([](auto &provider) { return provider.getLalamoveDetails(); }));
    add("/api/Delivery/GetLalaMoveMarket", "settings/courier",
        awaited<settings::CourierProvider>([](auto &provider) { return provider.getCountryList(); }));
    add("/api/Delivery/SavePorterData", "settings/courier",
        judged<settings::CourierProvider>(
            [](auto &provider) -> QCoro::Task<bool> {
                // validateSelected() has no arguments for the method or the key: it works with
                // what was set on the provider before. The setters therefore come first. This
                // lambda is a coroutine because it has to turn the answer of the check into the
                // bool that judged() expects.
                provider.setSelectedDeliveryMethod(QStringLiteral("Porter"));
                provider.setApiKey(QStringLiteral("garbled-check-key"));
                auto validating = provider.validateSelected();
                co_return co_await std::move(validating) == settings::CourierProvider::Validation::Accepted;
            },
            byFlag));
    add("/api/Delivery/SaveLalaMoveData", "settings/courier",
        judged<settings::CourierProvider>(
            [](auto &provider) -> QCoro::Task<bool> {
                // No delivery method is chosen here, so the initial one of a new provider has to
                // lead to this route. If that default changed, the request would go elsewhere, and
                // everyRouteIsDriven() would report that the route was not reached.
                provider.setApiKey(QStringLiteral("garbled-check-key"));
                provider.setApiSecret(QStringLiteral("garbled-check-secret"));
                provider.setSelectedCountry(QStringLiteral("Malaysia"));
                auto validating = provider.validateSelected();
                co_return co_await std::move(validating) == settings::CourierProvider::Validation::Accepted;
            },
            byFlag));
    add("/api/TablorixRMS/GetMarketingMaterialRMS", "settings/marketing",
        awaited<settings::MarketingProvider>([](auto &provider) { return provider.fetchMarketingMaterials(); }));
    // The changes of the shop's reasons read the status alone.
    add("/api/MasterReason/InsertShopVoidReason", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::VoidReasonProvider provider(*world.client, *world.store);
        auto saving = provider.insertShopVoidReason(QStringLiteral("Garbled check"), 1);
        co_return byStatusOnly(co_await std::move(saving) == true);
    });
    add("/api/MasterReason/UpdateShopVoidReason", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::VoidReasonProvider provider(*world.client, *world.store);
        auto saving = provider.updateShopVoidReason(QStringLiteral("Customer left"), 1, 1);
        co_return byStatusOnly(co_await std::move(saving) == true);
    });
    add("/api/UserMaster/UpdateShopVoidReasonStatus", "settings",
        judged<settings::VoidReasonProvider>([](auto &provider) { return provider.sendShopVoidReasonStatus(1, 0); },
                                             byStatusOnly));
    add("/api/UserMaster/DeleteShopVoidReason", "settings",
        judged<settings::VoidReasonProvider>([](auto &provider) { return provider.sendShopVoidReasonDeletion(2); },
                                             byStatusOnly));
    // The terminal and meal-slot writes read the status alone.
    add("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop", "settings/kds_terminal",
        awaited<settings::KdsTerminalProvider>([](auto &provider) { return provider.fetchKdsTerminals(); }));
    add("/api/KdsTerminalsSetting/GetCategoryListForKDS", "settings/kds_terminal",
        awaited<settings::KdsTerminalProvider>([](auto &provider) { return provider.fetchKdsCategories(); }));
    add("/api/KdsTerminalsSetting/InsertNewKDSTerminalForShop", "settings/kds_terminal",
        judged<settings::KdsTerminalProvider>(
            [](auto &provider) {
                // The insert takes the terminal from the provider's state, so the name and the
                // category are set first. Category 1 is toggled on a new provider, whose selection
                // starts out empty, so the toggle switches it on.
                provider.setKdsTerminalName(QStringLiteral("Garbled check"));
                provider.toggleKdsCategory(1);
                return provider.insertKdsTerminal();
            },
            byStatusOnly));
    add("/api/KdsTerminalsSetting/UpdateKdsTerminalsSetting", "settings/kds_terminal",
        judged<settings::KdsTerminalProvider>(
            [](auto &provider) {
                // The update works on the terminal under edit, which is handed to the provider in
                // one piece: its id, the shop, the name and the two categories.
                provider.setKdsEditData({1, 1001, QStringLiteral("Main Kitchen"), {1, 2}});
                return provider.updateKdsTerminal();
            },
            byStatusOnly));
    add("/api/KdsTerminalsSetting/DeleteKDSTerminalForShop", "settings/kds_terminal",
        judged<settings::KdsTerminalProvider>([](auto &provider) { return provider.deleteKdsTerminal(1); },
                                              byStatusOnly));
    add("/api/UserMaster/GetMealSlotSettings", "settings/meal_slot",
        awaited<settings::MealSlotProvider>([](auto &provider) { return provider.getMealSlots(); }));
    add("/api/UserMaster/AddMealSlotSettings", "settings/meal_slot",
        judged<settings::MealSlotProvider>(
            [](auto &provider) {
                provider.setMealName(QStringLiteral("Garbled check"));
                // A new slot takes its times as QTime values, here four to five in the afternoon.
                // The update below starts from a stored slot instead, whose times are texts in the
                // twelve-hour form.
                provider.setStartTime(QTime(16, 0));
                provider.setEndTime(QTime(17, 0));
                return provider.addMealSlot();
            },
            byStatusOnly));
    add("/api/UserMaster/UpdateMealSlotSettings", "settings/meal_slot",
        judged<settings::MealSlotProvider>(
            [](auto &provider) {
                provider.startEditing({QStringLiteral("1"), QStringLiteral("Breakfast"), QStringLiteral("7:00 AM"),
                                       QStringLiteral("10:30 AM")});
                return provider.updateMealSlot(QStringLiteral("1"));
            },
            byStatusOnly));
    add("/api/UserMaster/DeleteMealSlotSettings", "settings/meal_slot",
        judged<settings::MealSlotProvider>([](auto &provider) { return provider.deleteMealSlot(QStringLiteral("3")); },
                                           byStatusOnly));
    {
        // The additional menus' repository throws every failure on to its state holder.
        using additionalmenu::AdditionalMenuRepository;
        const auto menuCall = serviceCalls<AdditionalMenuRepository>(add, "admin_module/additional_menu");
        // Wraps a call that throws on failure: its end is a success, whatever it returned, and an
        // exception a failure. It takes calls with different results, since the awaited value is
        // dropped.
        const auto outcomeOf = [](auto call) {
            return [call](AdditionalMenuRepository &repository) -> QCoro::Task<Outcome> {
                try {
                    co_await call(repository);
                } catch (const std::exception &) {
                    co_return Outcome::Failed;
                }
                co_return Outcome::Succeeded;
            };
        };
        menuCall("/api/TablorixWD/GetItemsForMenuTypeWD",
                 outcomeOf([](AdditionalMenuRepository &r) { return r.fetchMenuItemsById(QStringLiteral("7")); }));
        menuCall("/api/TablorixWD/GetShopMenuHeaderDetailsWD",
                 outcomeOf([](AdditionalMenuRepository &r) { return r.fetchMenuHeader(QStringLiteral("7")); }));
        menuCall("/api/TablorixWD/GetShopCustomMenuTimings",
                 outcomeOf([](AdditionalMenuRepository &r) { return r.fetchMenuTimings(QStringLiteral("7")); }));
        // One body serves the adding and the changing route. Both closures copy it, so it lives on
        // in the route table after this block has ended. The two lists are there but empty, so the
        // menu is sent without items and without times.
        const additionalmenu::Json body = {{"id", "7"},
                                           {"menu_name", "Garbled check"},
                                           {"shop_id", "1001"},
                                           {"menuItemList", additionalmenu::Json::array()},
                                           {"timingList", additionalmenu::Json::array()}};
        menuCall("/api/TablorixWD/AddShopMenuTypeWD",
                 outcomeOf([body](AdditionalMenuRepository &r) { return r.saveMenu(body); }));
        menuCall("/api/TablorixWD/UpdateShopMenuTypeWD",
                 outcomeOf([body](AdditionalMenuRepository &r) { return r.updateMenu(body); }));
        // The switch and the deletion read the status alone.
        add("/api/TablorixWD/EnableMenuForPosOrOnline", "admin_module/additional_menu",
            awaited<AdditionalMenuRepository>([](AdditionalMenuRepository &r) -> QCoro::Task<> {
                // The exception is caught here and dropped so that the outcome stays Unknown.
                // Passed on, it would become a failure in guarded(), and the call would then be
                // held to have changed nothing, which a switch read by its status cannot promise.
                try {
                    co_await r.updateMenuStatus(7, QStringLiteral("pos"), 1);
                } catch (const std::exception &) {
                }
            }));
        add("/api/TablorixWD/DeleteShopMenuTypeWD", "admin_module/additional_menu",
            awaited<AdditionalMenuRepository>([](AdditionalMenuRepository &r) -> QCoro::Task<> {
                try {
                    co_await r.deleteAdditionalMenu(QStringLiteral("8"));
                } catch (const std::exception &) {
                }
            }));
    }
    // The zone list: a read that never throws and keeps its last list.
    add("/api/zone/get", "admin_module/delivery_zone",
        awaited<deliveryzone::DeliveryZoneRepository>(
            [](deliveryzone::DeliveryZoneRepository &r) -> QCoro::Task<> { co_await r.fetchDeliveryZones(); }));
    {
        // The deal routes: a call that throws is a failure; writes count when the server took them.
        using itemdeal::ItemDealRepository;
        const auto dealCall = serviceCalls<ItemDealRepository>(add, "admin_module/item_deal");
        // Like the helper of the additional menus, but the wrapped call gives its own outcome, so
        // a deal call can judge its result and still have its exceptions counted as failures.
        const auto thrownOrNot = [](auto call) {
            return [call](ItemDealRepository &repository) -> QCoro::Task<Outcome> {
                try {
                    co_return co_await call(repository);
                } catch (const std::exception &) {
                    co_return Outcome::Failed;
                }
            };
        };
        dealCall("/api/TablorixRMS/GetAllDealsByShopIDWD",
                 thrownOrNot([](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_await r.getAllDeals();
                     co_return Outcome::Succeeded;
                 }));
        dealCall("/api/TablorixRMS/GetDealbyDealIdWD", thrownOrNot([](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_return byValue(co_await r.getDealByDealId(QStringLiteral("901")));
                 }));
        // The ids are given under both spellings with the same number, for the item as well as for
        // the category below, so the body can be read by either name.
        const itemdeal::Json item = {{"itemId", 101}, {"ItemId", 101}, {"sizeId", 0}, {"SizeId", 0}};
        const itemdeal::Json body = {
            {"ShopId", "1001"},
            {"DealId", 901},
            {"DealName", "Garbled check"},
            {"DealPrice", 10},
            {"DealStatus", 1},
            {"OrderMethod", "2"},
            {"selectedGroupList",
             {{{"GroupNo", 1},
               {"selectedCategoryList", {{{"CategoryId", 1}, {"CategoryID", 1}, {"selectedItemList", {item}}}}}}}}};
        dealCall("/api/FoodDeal/AddDeals", thrownOrNot([body](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_return byFlag((co_await r.addDeal(body, QString())).accepted);
                 }));
        dealCall("/api/TablorixRMS/UpdateDealWD", thrownOrNot([body](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_return byFlag((co_await r.updateDeal(body)).accepted);
                 }));
        dealCall("/api/TablorixRMS/UpdateDealStatusWD", thrownOrNot([](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_return byFlag(co_await r.updateDealStatus(QStringLiteral("901"), QStringLiteral("1")));
                 }));
        // Any words of the server are its answer to a deletion.
        dealCall("/api/TablorixRMS/DeleteDealWD", thrownOrNot([](ItemDealRepository &r) -> QCoro::Task<Outcome> {
                     co_await r.deleteDeal(QStringLiteral("902"));
                     co_return Outcome::Unknown;
                 }));
        add("/api/FoodDeal/UploadFoodDealImageAPI", "admin_module/item_deal", [](World &world) -> QCoro::Task<Outcome> {
            const QString picture = world.dir.filePath(QStringLiteral("deal.png"));
            // The picture lies inside the world's folder and is therefore part of the snapshots.
            // It is written by the call with the good reply, before the first snapshot, and
            // afterwards found here, so the driver's own file does not show up as a change.
            if (!QFile::exists(picture)) {
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(Qt::green);
                image.save(picture, "PNG");
            }
            ItemDealRepository repository(*world.client);
            auto uploading = repository.uploadFoodDealImage(QStringLiteral("901"), picture, QString());
            const std::optional<QString> name = co_await std::move(uploading);
            // The server's name for the picture has to be there and hold something: an empty text
            // is a failure just as a missing one is.
            co_return byFlag(name && !name->isEmpty());
        });
    }
    add("/api/TablorixRMS/GetItemGroupAddDealWD", "core/select_item", [](World &world) -> QCoro::Task<Outcome> {
        // The repository is given the beginning of its paths, so the same class can serve more
        // than one part of the API; with this one the menu is asked for under the route of this
        // driver.
        SelectItemRepository repository(*world.client, QStringLiteral("/api/TablorixRMS"));
        auto loading = repository.fetchMenu();
        co_await std::move(loading);
        co_return Outcome::Succeeded;
    });
    add("/api/WidgetMaster/GetAllFontsForPrinting", "print_module/service", [](World &world) -> QCoro::Task<Outcome> {
        // The folder for the fonts lies in the world's folder, so font files that a garbled list
        // makes the service write are found by the snapshots like a changed box.
        print::FontService fonts(world.dir.filePath(QStringLiteral("print_fonts")), world.client.get(), {});
        auto loading = fonts.fetchAvailable();
        co_await std::move(loading);
        co_return Outcome::Unknown;
    });
    add("/api/TablorixWD/GetCatListForkds", "print_module/controller", [](World &world) -> QCoro::Task<Outcome> {
        PrinterProvider printers;
        // The provider is built without a client and works with the one set here, so this comes
        // before the first request. It gets a pointer: the world has to outlive the provider,
        // which is a local of this coroutine.
        printers.setApiClient(world.client.get());
        auto fetching = printers.fetchMenuSections();
        co_await std::move(fetching);
        co_return Outcome::Unknown;
    });
    add("/api/", "core/image", awaited<PixabayRepository>([](auto &repository) {
            return repository.getPixabayImages(QStringLiteral("burger"), 5s);
        }));
    // The lambda is a coroutine and reads its captures while it runs. They sit in the closure that
    // the route table holds, so they are valid for as long as the table is. The outcome depends on
    // whether the login gave a shop id, not on the other fields of the reply.
    add("/api/UserMaster/AdminUserPOSLogin", "authentication", [email, password](World &world) -> QCoro::Task<Outcome> {
        LoginRepository repository(*world.client, LoginSettings());
        auto logging = repository.restaurantLogin(email, password);
        co_return byValue((co_await std::move(logging)).shopId);
    });
    // The flag picks the path here and is handed to the call, where it picks the route. The two
    // must agree: with the wrong flag the request would arrive at the other path and this one
    // would stay without a reply.
    for (const bool partner : {false, true}) {
        add(partner ? "/api/UserMaster/LoginPOSUserWithTokenFromAdminPartner"
                    : "/api/UserMaster/LoginPOSUserWithTokenFromAdmin",
            "authentication", [partner, email](World &world) -> QCoro::Task<Outcome> {
                LoginRepository repository(*world.client, LoginSettings());
                Json body = {{"email", email.toStdString()}, {"shop_id", "1001"}};
                auto logging = repository.loginPosUserWithTokenFromAdmin(body, partner, 5s);
                co_return byValue(co_await std::move(logging));
            });
    }
    add("/api/UserMaster/LoginPOSUser", "authentication", [](World &world) -> QCoro::Task<Outcome> {
        LoginRepository repository(*world.client, LoginSettings());
        auto logging = repository.loginPosUser();
        co_return byValue((co_await std::move(logging)).userData);
    });
    add("/api/tablorixWD/GetSetPosDeviceId", "authentication", [](World &world) -> QCoro::Task<Outcome> {
        LoginRepository repository(*world.client, LoginSettings());
        auto asking = repository.getSetPosDeviceId();
        co_return byValue(co_await std::move(asking));
    });
    add("/api/FoodUserMaster/GetPosUserDeviceRealtimeStatus", "authentication",
        [](World &world) -> QCoro::Task<Outcome> {
            LoginRepository repository(*world.client, LoginSettings());
            auto asking = repository.getPosUserDeviceRealtimeStatus(QStringLiteral("1"));
            co_return byValue(co_await std::move(asking));
        });
    // Again one call for two routes, told apart by a flag: false adds the device's state and true
    // changes it. The answer follows the status, so the outcome is Unknown in both cases.
    for (const bool update : {false, true}) {
        add(update ? "/api/FoodUserMaster/UpdatePosUserDeviceRealtimeStatus"
                   : "/api/FoodUserMaster/AddPosUserDeviceRealtimeStatus",
            "authentication", [update](World &world) -> QCoro::Task<Outcome> {
                LoginRepository repository(*world.client, LoginSettings());
                const Json body = {{"user_id", 1}, {"shop_id", 1001}, {"device_id", "harness"}};
                auto setting = repository.setUserDeviceRealtimeStatus(body, update);
                co_return byStatusOnly(co_await std::move(setting));
            });
    }
    add("/api/UserMaster/GetAdminPOSUserforShop", "authentication", [](World &world) -> QCoro::Task<Outcome> {
        LoginRepository repository(*world.client, LoginSettings());
        auto asking = repository.getAdminPosUserForShop();
        co_return byValue(co_await std::move(asking));
    });
    add("/api/TablorixRMS/ForgetPasswordWD", "authentication", [email](World &world) -> QCoro::Task<Outcome> {
        LoginRepository repository(*world.client, LoginSettings());
        auto asking = repository.forgetPassword(email);
        co_return byValue(co_await std::move(asking));
    });
    // Read from the seed in the same way as the restaurant's login, and with the same
    // precondition: at least one partner account with an email, a password and a user id that is a
    // number. The values are copied, so the drivers do not refer to the seed.
    const Json &partner = seed["partner"]["accounts"][0];
    const QString partnerEmail = QString::fromStdString(partner["email"].get<std::string>());
    const QString partnerPassword = QString::fromStdString(partner["password"].get<std::string>());
    const QString partnerId = QString::number(partner["user_id"].get<int>());
    add("/api/UserMaster/PerformUserLoginWithEmailFromPOS", "authentication",
        [partnerEmail, partnerPassword](World &world) -> QCoro::Task<Outcome> {
            PartnerAuthRepository repository(*world.client);
            PartnerAuthProvider provider(repository);
            auto logging = provider.login(partnerEmail, partnerPassword);
            co_return byFlag(co_await std::move(logging));
        });
    add("/api/UserMaster/ResetPassword", "authentication",
        [partnerEmail, partnerPassword](World &world) -> QCoro::Task<Outcome> {
            PartnerAuthRepository repository(*world.client);
            PartnerAuthProvider provider(repository);
            auto resetting = provider.resetPassword(partnerPassword, partnerEmail, partnerPassword);
            co_return byFlag(co_await std::move(resetting));
        });
    add("/api/MenuMaster/GetUsermenudetailsPOS", "authentication", [partnerId](World &world) -> QCoro::Task<Outcome> {
        QCoro::waitFor(AppPref::setPartnerUserId(partnerId));
        PartnerRestaurantRepository repository(*world.client);
        auto asking = repository.fetchRestaurants(QString());
        co_await std::move(asking);
        co_return Outcome::Succeeded;
    });
    add("/api/TablorixWD/sendOTP_Email", "authentication",
        judged<AdminForgotPasswordRepository>(
            [email](auto &repository) {
                return repository.sendResetOtp(email, QStringLiteral("Demo"), QStringLiteral("123456"));
            },
            byStatusOnly));
    add("/api/UserMaster/UpdatePOSUserPassword", "authentication",
        judged<AdminForgotPasswordRepository>(
            [](auto &repository) {
                return repository.updateAdminPassword(QStringLiteral("246810"), QStringLiteral("1"));
            },
            byStatusOnly));
    add("/api/UserMaster/GetAllPOSUserforShop", "admin_module",
        awaited<managestaff::ManageStaffProvider>([](auto &staff) { return staff.getAllPOSUser(); }));
    add("/api/UserMaster/GetAllPOSUserType", "admin_module",
        awaited<managestaff::ManageStaffProvider>([](auto &staff) { return staff.getUserType(); }));
    add("/api/UserMaster/InsertPOSUser", "admin_module",
        awaited<managestaff::ManageStaffProvider>([](auto &staff) { return staff.insertStaff(newDriver()); }));
    add("/api/UserMaster/UpdatePOSUser", "admin_module", [](World &world) -> QCoro::Task<Outcome> {
        managestaff::ManageStaffProvider staff(*world.client, *world.store);
        managestaff::StaffUserModel account = newDriver();
        account.id = 2;
        // The provider has one method for both: with the update mode switched on and the account
        // given, insertStaff() goes to the changing route. The insert driver above leaves the mode
        // alone and reaches the other one. The id is set before, so that the account to change is
        // known.
        staff.setIsUpdateStaff(true, account);
        auto saving = staff.insertStaff(account);
        co_await std::move(saving);
        co_return Outcome::Unknown;
    });
    add("/api/UserMaster/UpdatePOSUserStatus", "admin_module",
        awaited<managestaff::ManageStaffProvider>(
            [](auto &staff) { return staff.updateStaffStatus(QStringLiteral("2"), 0); }));
    add("/api/UserPermission/GetPermissions", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::UserPermissionRepository repository(*world.client);
        // The service joins the two sides: it asks the repository for the rights of a user and
        // keeps them through the local source, which works on the world's store. A garbled reply
        // that replaced the stored rights would therefore be seen in the snapshots.
        settings::UserPermissionLocalDataSource local(*world.store);
        settings::PermissionService service(repository, local);
        auto refreshing = service.refresh(QStringLiteral("2"));
        co_await std::move(refreshing);
        co_return Outcome::Unknown;
    });
    add("/api/UserPermission/SavePermissions", "settings", [](World &world) -> QCoro::Task<Outcome> {
        settings::UserPermissionRepository repository(*world.client);
        settings::SaveUserPermissionRequest request;
        request.shopId = QStringLiteral("1001");
        request.userId = 2;
        auto saving = repository.savePermissions(request);
        co_await std::move(saving);
        // The result is not looked at, so a save whose reply cannot be read must throw. A quiet
        // return after a broken body is counted as a success and reported.
        co_return Outcome::Succeeded;
    });
    addOrderDrivers(add);
    addTableDrivers(add);
    addTaxDrivers(add);
    addExtraDrivers(add);
    addItemAdminDrivers(add);
    addMenuMasterDrivers(add);
    addCategoryDrivers(add);
    addMenuScanDrivers(add);
    // Fits the calls of the other driver files into the route table. They know neither World nor
    // Outcome and take just a client, so the wrapper passes the client of the world in and
    // translates the answer.
    const auto addBackOffice = [&add](const char *path, const char *owner, garbledbackoffice::Call call) {
        add(path, owner, [call](World &world) -> QCoro::Task<Outcome> {
            auto running = call(*world.client);
            const std::optional<bool> done = co_await std::move(running);
            // An empty optional becomes Unknown, true Succeeded and false Failed. The sign-up's
            // check of an address, for example, answers with an empty one and is not judged, while
            // a one-time code that was not accepted gives false and so must not have changed a
            // file.
            co_return done ? byFlag(*done) : Outcome::Unknown;
        });
    };
    garbledbackoffice::addDrivers(addBackOffice);
    garbledbackoffice::addSignupDrivers(addBackOffice);
    garbledreferearn::addDrivers(addBackOffice);
    garbledbackoffice::addReferralDrivers(addBackOffice);
    garbledbackoffice::addProfileDrivers(addBackOffice);
    garbledbackoffice::addBioLinkDrivers(addBackOffice);
    addOnlineOrderSettingDrivers(add);
    garbledreports::addReportDrivers(seed, [&add](const QString &path, garbledreports::ReportCall call) {
        // The text made by toLatin1() lasts until the end of this statement. That is enough: `add`
        // turns it into a QString of its own before it returns and does not keep the pointer,
        // while the owner beside it is kept and is a literal.
        add(path.toLatin1().constData(), "admin_module/reports_module", [call](World &world) -> QCoro::Task<Outcome> {
            auto running = call(*world.client);
            co_return byFlag(co_await std::move(running));
        });
    });
    // The offers' calls throw on a reply they cannot use.
    const auto offerCall =
        [&add](const char *path, std::function<QCoro::Task<>(realtimeoffer::RealTimeOfferRepository &, World &)> call) {
            add(path, "admin_module/real_time_offer", [call](World &world) -> QCoro::Task<Outcome> {
                realtimeoffer::RealTimeOfferRepository repository(*world.client);
                try {
                    auto calling = call(repository, world);
                    co_await std::move(calling);
                } catch (const OperationFailure &) {
                    co_return Outcome::Failed;
                }
                co_return Outcome::Succeeded;
            });
        };
    using OfferRepository = realtimeoffer::RealTimeOfferRepository;
    offerCall("/api/OfferMaster/GetAllRestaurantsOffersRMS2026",
              [](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.getAllOffers(); });
    offerCall("/api/OfferMaster/GetHappyHourDashboard",
              [](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.getHappyHourDashboard(); });
    offerCall("/api/OfferMaster/GetLastOfferImageForRMS",
              [](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.getLastOfferImage(); });
    offerCall("/api/OfferMaster/UploadRestaurantImageRMS", [](OfferRepository &r, World &world) -> QCoro::Task<> {
        const QString path = world.dir.filePath(QStringLiteral("banner.png"));
        QFile file(path);
        // The file is inside the world's folder and is written again on each call. snapshot()
        // compares contents and not times, so the same bytes do not count as a change.
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("\x89PNG\r\n\x1a\n0000", 12));
        file.close();
        co_await r.uploadOfferImage(path);
    });
    // Makes a new offer for each use. The saving and the changing call send the same one; its id
    // 12 is also the offer whose status is switched and whose report is read below.
    const auto offerForm = [] {
        realtimeoffer::RealTimeOfferModel offer;
        offer.id = 12;
        offer.shopId = QStringLiteral("1001");
        offer.discount = 20;
        offer.total = 10;
        offer.startDate = QStringLiteral("2025-06-01");
        offer.endDate = QStringLiteral("2025-06-30");
        offer.startTime = QStringLiteral("12:00:00");
        offer.endTime = QStringLiteral("15:00:00");
        offer.offerOrderMethod = QStringLiteral("1,2");
        return offer;
    };
    offerCall("/api/OfferMaster/SaveStoreOfferRMSNew", [offerForm](OfferRepository &r, World &) -> QCoro::Task<> {
        co_await r.saveOffer(QString(), offerForm());
    });
    offerCall(
        "/api/OfferMaster/UpdateRestaurantOfferRMSNew",
        [offerForm](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.updateOffer(QString(), offerForm()); });
    offerCall("/api/OfferMaster/ChangeRestaurantOfferStatusRMS",
              [](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.changeOfferStatus(12, 1); });
    offerCall("/api/TablorixRMS/GetAllOfferBookings_withoutusingoffer_idNew",
              [](OfferRepository &r, World &) -> QCoro::Task<> {
                  // The bookings are asked for by a day. It is taken from the program's clock,
                  // like the time of the stored order, and written in the form year, month, day.
                  co_await r.getOfferBookings(appclock::today().toString(QStringLiteral("yyyy-MM-dd")), 1);
              });
    offerCall("/api/OfferMaster/GetHappyHourDetailsReport",
              [](OfferRepository &r, World &) -> QCoro::Task<> { co_await r.getHappyHourDetailsReport(12); });
    add("/api/OfferMaster/SearchCustomerOffers", "ordering_module/checkout", [](World &world) -> QCoro::Task<Outcome> {
        CustomerOfferRepository repository(world.client.get());
        try {
            auto asking = repository.searchCustomerOffers(QStringLiteral("meera"), 1);
            co_await std::move(asking);
        } catch (const OperationFailure &) {
            // A failed search is told by an exception. One that finds no offer is a proper answer
            // and ends as a success, since the result is not looked at.
            co_return Outcome::Failed;
        }
        co_return Outcome::Succeeded;
    });
    add("/api/POSCredit/UpdateCustomerCreditHistory", "admin_module", [](World &world) -> QCoro::Task<Outcome> {
        credit::CreditRepository repository(world.client.get(), *world.store);
        credit::SaveCustomerRequest customer;
        customer.tablorixCustomerId = 7001;
        try {
            auto sending = repository.updateCustomerCreditHistory(customer);
            co_await std::move(sending);
        } catch (const credit::CreditError &) {
        }
        co_return byStatusOnly(true);
    });
    // The credit list keeps its stored copy: a reply that does not read must leave it.
    const auto creditRead = [&add](const char *path, std::function<QCoro::Task<>(credit::CreditRepository &)> call) {
        add(path, "admin_module/credit_module", [call](World &world) -> QCoro::Task<Outcome> {
            // Opened before the repository is built, so that the stored list is there to be kept
            // or replaced. Its file is in the world's folder: a failed read that emptied the list
            // would be a fault.
            world.store->openBox(QString::fromLatin1(shop::kCreditCustomerBox));
            credit::CreditRepository repository(world.client.get(), *world.store);
            try {
                auto calling = call(repository);
                co_await std::move(calling);
            } catch (const std::exception &) {
                // A failure of whatever type counts, and garbledReply() then asks that the files
                // are the same as before. This is the check that a reply which does not read
                // leaves the stored copy in place.
                co_return Outcome::Failed;
            }
            co_return Outcome::Succeeded;
        });
    };
    creditRead("/api/POSCredit/GetCreditCustomers",
               [](credit::CreditRepository &repository) -> QCoro::Task<> { co_await repository.getCreditCustomers(); });
    creditRead("/api/POSCredit/GetCustomerLedger", [](credit::CreditRepository &repository) -> QCoro::Task<> {
        co_await repository.getCustomerLedger(7001);
    });
    creditRead("/api/POSCredit/GetReceivePaymentCustomers", [](credit::CreditRepository &repository) -> QCoro::Task<> {
        co_await repository.getReceivePaymentCustomers();
    });
    creditRead("/api/POSCredit/GetCreditSettings",
               [](credit::CreditRepository &repository) -> QCoro::Task<> { co_await repository.getCreditSetting(); });
    // Posts read by their status alone.
    const auto creditPost = [&add](const char *path, std::function<QCoro::Task<>(credit::CreditRepository &)> call) {
        add(path, "admin_module/credit_module", [call](World &world) -> QCoro::Task<Outcome> {
            credit::CreditRepository repository(world.client.get(), *world.store);
            try {
                auto calling = call(repository);
                co_await std::move(calling);
            } catch (const std::exception &) {
            }
            co_return byStatusOnly(true);
        });
    };
    creditPost("/api/POSCredit/SaveCreditSettings", [](credit::CreditRepository &repository) -> QCoro::Task<> {
        co_await repository.setCreditSetting(true, false, true);
    });
    creditPost("/api/POSCredit/PayOutstandingAmount", [](credit::CreditRepository &repository) -> QCoro::Task<> {
        co_await repository.payOutstandingAmount(2, 7001, QStringLiteral("Cash"), QString(), QStringLiteral("1001"),
                                                 10);
    });
    // The dashboard's queries give an empty result for every failure.
    add("/api/dashboard/order-overview", "admin_module/dashboard", [](World &world) -> QCoro::Task<Outcome> {
        dashboard::DashboardRepository repository(*world.client);
        auto fetching = repository.fetchOrderOverview(QStringLiteral("ThisWeek"));
        const QList<dashboard::OrderOverviewItemModel> points = co_await std::move(fetching);
        // An empty list stands for a failure, as the repository does not tell the two apart. A
        // reply that is proper but holds no points is then counted as failed too; that does no
        // harm, since all it asks for is that the files did not change.
        co_return points.isEmpty() ? Outcome::Failed : Outcome::Succeeded;
    });
    add("/api/dashboard/order-summary", "admin_module/dashboard", [](World &world) -> QCoro::Task<Outcome> {
        dashboard::DashboardRepository repository(*world.client);
        auto fetching = repository.fetchOrderSummary();
        const std::optional<dashboard::OrderSummaryModel> summary = co_await std::move(fetching);
        co_return summary ? Outcome::Succeeded : Outcome::Failed;
    });
    add("/api/tablorixwd/GetCouponByShopIDWDForPos", "admin_module", [](World &world) -> QCoro::Task<Outcome> {
        // The data source works on the box, so the box is opened first. Box, data source and
        // repository build on one another and are locals of this coroutine or parts of the world,
        // so they outlast the download.
        world.store->openBox(QString::fromLatin1(shop::kCouponBox));
        coupon::CouponLocalDataSource local(world.store->box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox)));
        coupon::CouponRepository repository(*world.client, local);
        try {
            auto fetching = repository.fetchAndSync();
            co_await std::move(fetching);
        } catch (const std::exception &) {
            co_return Outcome::Failed;
        }
        // A failed download answers with the stored copy of an earlier one.
        co_return Outcome::Unknown;
    });
    // The coupon writes are read by their status alone.
    const auto couponWrite = [&add](const char *path, std::function<QCoro::Task<>(coupon::CouponRepository &)> call) {
        // The set-up is that of the download above, with the box opened and a new repository for
        // each call. Exceptions are dropped so that the outcome is Unknown and the status alone
        // does not turn into a claim about the body.
        add(path, "admin_module", [call](World &world) -> QCoro::Task<Outcome> {
            world.store->openBox(QString::fromLatin1(shop::kCouponBox));
            coupon::CouponLocalDataSource local(
                world.store->box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox)));
            coupon::CouponRepository repository(*world.client, local);
            try {
                auto calling = call(repository);
                co_await std::move(calling);
            } catch (const std::exception &) {
            }
            co_return byStatusOnly(true);
        });
    };
    // A complete coupon, made anew for each use. The adding call sends it as it is; the changing
    // one sets an id and another code on its copy, since it has to name a coupon that exists.
    const auto garbledCheck = [] {
        coupon::CouponModel c;
        c.shopId = QStringLiteral("1001");
        c.type = QStringLiteral("Garbled check");
        c.description = QStringLiteral("d");
        c.applyOn = 4;
        c.couponCode = QStringLiteral("GARBLED");
        c.discountIn = 1;
        c.discount = QStringLiteral("5");
        c.availability = 1000;
        c.minOrderAmount = QStringLiteral("0");
        c.specificTo = 1;
        c.orderMethod = QStringLiteral("1");
        return c;
    };
    couponWrite("/api/tablorixwd/AddCouponWDForPos", [garbledCheck](coupon::CouponRepository &r) -> QCoro::Task<> {
        auto adding = r.addCoupon(garbledCheck());
        co_await std::move(adding);
    });
    couponWrite("/api/tablorixwd/updateCouponWDForPos", [garbledCheck](coupon::CouponRepository &r) -> QCoro::Task<> {
        coupon::CouponModel c = garbledCheck();
        c.id = 31;
        c.couponCode = QStringLiteral("WELCOME10");
        auto updating = r.updateCoupon(c);
        co_await std::move(updating);
    });
    couponWrite("/api/tablorixwd/UpdateCouponStatusWD",
                [](coupon::CouponRepository &r) -> QCoro::Task<> { co_await r.updateCouponStatus(31, 0); });
    couponWrite("/api/tablorixwd/DeleteCouponWD",
                [](coupon::CouponRepository &r) -> QCoro::Task<> { co_await r.deleteCoupon(32); });
    // The expense register tells its outcomes by toasts; a list load keeps
    // what it had when the reply does not read.
    const auto expenseCall = [&add](const char *path,
                                    std::function<QCoro::Task<Outcome>(expense::ExpenseProvider &)> call) {
        add(path, "admin_module/expense", [call](World &world) -> QCoro::Task<Outcome> {
            // A provider for this one call, built over the world's client and without the two
            // further objects it can be given. Its lists start empty, so what is in them
            // afterwards was read from this reply.
            expense::ExpenseProvider provider(*world.client, nullptr, nullptr);
            co_return co_await call(provider);
        });
    };
    expenseCall("/api/TablorixWD/GetAllExpenseCategories", [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
        co_await p.viewExpenseCategory();
        // The call returns nothing to judge, so the list is looked at: with a new provider an
        // empty one means that no category could be read.
        co_return p.expenseCategoryList().isEmpty() ? Outcome::Failed : Outcome::Succeeded;
    });
    expenseCall("/api/TablorixWD/GetAllExpenseTransactionsWithDate",
                [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
                    co_await p.viewAllExpense();
                    co_return Outcome::Unknown;
                });
    const auto expenseBody = [](const char *idKey, const char *id) {
        expense::Json body = {{"cate_id", "1"},
                              {"shop_id", "1001"},
                              {"amount", "3"},
                              {"exp_date", "04-03-2025"},
                              {"reason", "Greens"},
                              {"payment_type", "Cash"},
                              {"trans_date", "2025-03-04 10:00:00"}};
        // The field that differs between the two requests: the insert adds the name of the user,
        // the update the id of the entry. The rest of the body is the same for both.
        body[idKey] = id;
        return body;
    };
    expenseCall("/api/TablorixWD/SaveExpenseTransactionWithTime",
                [expenseBody](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
                    // A true says no more than that the request went through, which a broken body
                    // does not prevent, so it becomes Unknown. A false is a failure that can be
                    // relied on, and then no file may have changed.
                    co_return co_await p.insertExpense(expenseBody("pos_user_name", "Admin")) ? Outcome::Unknown
                                                                                              : Outcome::Failed;
                });
    expenseCall("/api/TablorixWD/UpdateExpenseTransactionWithTime",
                [expenseBody](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
                    co_return co_await p.updateExpense(expenseBody("id", "1")) ? Outcome::Unknown : Outcome::Failed;
                });
    expenseCall("/api/TablorixWD/DeleteExpenseTransaction", [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
        co_await p.deleteExpense(QStringLiteral("2"));
        co_return Outcome::Unknown;
    });
    expenseCall("/api/TablorixWD/AddExpenseCategory", [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
        co_await p.addExpenseCategory(QStringLiteral("Garbled check"));
        co_return Outcome::Unknown;
    });
    expenseCall("/api/TablorixWD/UpdateExpenseCategory", [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
        co_await p.updateExpenseCate(QStringLiteral("2"), QStringLiteral("Dairy and eggs"));
        co_return Outcome::Unknown;
    });
    expenseCall("/api/TablorixWD/ChangeExpenseCategoryStatus", [](expense::ExpenseProvider &p) -> QCoro::Task<Outcome> {
        co_await p.changeExpenseCateStatus(5, QStringLiteral("1"));
        co_return Outcome::Unknown;
    });

    using customerdetails::CustomerRepo;
    const auto customerCall = [&add](const char *path,
                                     std::function<QCoro::Task<Outcome>(CustomerRepo &, const QString &)> call) {
        // Opens the customers' box and builds the data source over it before the repository. The
        // path of the world's folder is handed to the call as well; just the import uses it, to
        // put its file there.
        add(path, "admin_module/customer_details", [call](World &world) -> QCoro::Task<Outcome> {
            world.store->openBox(QString::fromLatin1(shop::kCustomerBox));
            CustomerLocalDataSource local(
                world.store->box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox)));
            CustomerRepo repository(*world.client, local);
            auto calling = call(repository, world.dir.path());
            co_return co_await std::move(calling);
        });
    };
    customerCall("/api/UserMaster/GetTablorixCustomers", [](CustomerRepo &r, const QString &) -> QCoro::Task<Outcome> {
        auto syncing = r.syncCustomers();
        co_return byFlag((co_await std::move(syncing)).ok());
    });
    customerCall("/contact-import/upload-contact.php",
                 [](CustomerRepo &r, const QString &folder) -> QCoro::Task<Outcome> {
                     // `folder` refers to a temporary that ends with the statement which starts
                     // this call. QCoro starts a task at once and runs it up to its first
                     // suspension, so the path has to be built here, before the first co_await,
                     // and the reference must not be used after it.
                     const QString path = QDir(folder).filePath(QStringLiteral("customers.csv"));
                     QFile file(path);
                     // Two lines: the names of the columns and one customer. The file is rewritten
                     // with the same content on each call, so that it is part of the snapshots
                     // without ever making them differ.
                     if (file.open(QIODevice::WriteOnly))
                         file.write("Name,Mobile Number\nGarbled Import,9000088888\n");
                     file.close();
                     auto uploading = r.uploadCsv(path);
                     co_return byStatusOnly((co_await std::move(uploading)).ok);
                 });
    return all;
}

// Routes no JSON-reading call of the program uses, and why.
const std::map<QString, QString> &notDriven()
{
    static const std::map<QString, QString> reasons = {
        {QStringLiteral("/health"), QStringLiteral("the stand-in's own health check; the program never calls it")},
        {QStringLiteral("/windows-pos/tablorix-pos.exe"), QStringLiteral("an installer download, not a JSON reply")},
        {QStringLiteral("/stock/<arg>"), QStringLiteral("a picture, not a JSON reply")},
        {QStringLiteral("/print_fonts/<arg>"), QStringLiteral("a font file, not a JSON reply")},
        // Garbled menu pictures are the image cache's test.
        {QStringLiteral("/FoodItemImages/<arg>"), QStringLiteral("a menu picture, not a JSON reply")},
        {QStringLiteral("/DealImage/<arg>"), QStringLiteral("a menu picture, not a JSON reply")},
        {QStringLiteral("/CategoryImages/<arg>"), QStringLiteral("a menu picture, not a JSON reply")},
        {QStringLiteral("/Testimonials_Images/<arg>"), QStringLiteral("an uploaded photo or file, not a JSON reply")},
        {QStringLiteral("/MarketingMaterialPosterImages/<arg>"), QStringLiteral("a poster picture, not a JSON reply")},
        {QStringLiteral("/LogoImages/<arg>"), QStringLiteral("the shop's logo picture, not a JSON reply")},
        {QStringLiteral("/api/v1/download/<arg>"), QStringLiteral("the photo enhancer's picture, not a JSON reply")},
        // The booking id is part of the path, and the desk reads only the
        // status of these replies.
        {QStringLiteral("/api/Porter/cancel-order/<arg>"), QStringLiteral("a courier cancellation read by its status")},
        {QStringLiteral("/api/Porter/track-order/<arg>"), QStringLiteral("a courier state the desk does not read")},
        // The customer is stored on the terminal before it is sent, whatever the reply.
        // The zone writes are read by their status alone, as the back end's are.
        {QStringLiteral("/api/zone/select-zone"), QStringLiteral("a zone save read by its status")},
        {QStringLiteral("/api/zone/update-zone"), QStringLiteral("a zone change read by its status")},
        {QStringLiteral("/api/zone/delete/<arg>"), QStringLiteral("a zone deletion read by its status")},
        // The harness garbles GET and POST replies, and only routes without an id in the path; the
        // campaign reads and the success flag are driven through the list, the standee and the saves.
        {QStringLiteral("/api/refercampaign/getbyid/<arg>"), QStringLiteral("a campaign read with its id in the path")},
        {QStringLiteral("/api/refercampaign/delete/<arg>"),
         QStringLiteral("a campaign deletion with its id in the path")},
        {QStringLiteral("/api/refercampaign/update"), QStringLiteral("a campaign change sent as PUT")},
        {QStringLiteral("/api/refercampaign/status/update"), QStringLiteral("a campaign switch sent as PUT")},
        {QStringLiteral("/api/refercampaign/qr/update"), QStringLiteral("a standee change sent as PUT")},
        // The referral's id is part of the path; its record is read by the
        // same reader as the referral list, which is driven.
        {QStringLiteral("/api/referral/<arg>"), QStringLiteral("a referral read like the list's entries")},
        {QStringLiteral("/map-tiles/street/<arg>/<arg>/<arg>"), QStringLiteral("a map tile, not a JSON reply")},
        {QStringLiteral("/map-tiles/satellite/ArcGIS/rest/services/World_Imagery/MapServer/tile/<arg>/<arg>/<arg>"),
         QStringLiteral("a map tile, not a JSON reply")},
        {QStringLiteral("/api/UserMaster/AddPosNotificationSetting"),
         QStringLiteral("a terminal's registration read by its status; the list before it is driven")},
        {QStringLiteral("/api/UserMaster/AddShopSupportTicket"), QStringLiteral("a support ticket read by its status")},
        {QStringLiteral("/media/<arg>/thumbnail.jpg"), QStringLiteral("a video's thumbnail, not a JSON reply")},
        {QStringLiteral("/media/<arg>"), QStringLiteral("a help video, not a JSON reply")},
        {QStringLiteral("/LogoImages/<arg>"), QStringLiteral("a logo picture, not a JSON reply")},
        {QStringLiteral("/Testimonials_Images/<arg>"),
         QStringLiteral("a profile file (cover, video, licence), not a JSON reply")},
        {QStringLiteral("/GalleryImages/<arg>/<arg>"), QStringLiteral("a gallery picture, not a JSON reply")},
        {QStringLiteral("/api/v2/campaign/api/trigger"),
         QStringLiteral("the outside messaging service's trigger, whose answers the offer tests read")},
        {QStringLiteral("/ShopDescriptionImage/<arg>/<arg>"), QStringLiteral("an offer banner, not a JSON reply")},
        {QStringLiteral("/api/OfferMaster/ClaimRestaurantOffer"),
         QStringLiteral("the web page's claim of an offer, which customers make, not the program")},
        {QStringLiteral("/api/UserMaster/InsertTablorixCustomers"),
         QStringLiteral("a customer insert read by its status; the list that follows is driven")},
    };
    return reasons;
}

// An escaped exception counts as a failure. Caught inside the coroutine:
// QCoro::waitFor() never returns from a task that throws.
QCoro::Task<Outcome> guarded(const Driver &driver, World &world)
{
    // The await stands inside the try, so an exception is caught whether the call throws before
    // its first suspension or after it. The exception has to derive from std::exception to end as
    // a failure here. The driver is taken by reference and must outlive the task, since a
    // coroutine lambda in it reads its captures from there.
    try {
        auto running = driver.run(world);
        const Outcome outcome = co_await std::move(running);
        co_return outcome;
    } catch (const std::exception &) {
        co_return Outcome::Failed;
    }
}

Outcome drive(const Driver &driver, World &world)
{
    // Blocks until the call has ended, but runs an event loop in the meantime: network replies,
    // timers and signals are delivered while it waits. The call can therefore be written as in the
    // program, and the test still goes step by step.
    return QCoro::waitFor(guarded(driver, world));
}

// A blocking request to the stand-in, as the program sent it to the fake.
std::optional<QByteArray> askStub(quint16 port, const testsupport::RecordedRequest &request)
{
    QNetworkAccessManager manager;
    QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(port) + request.path);
    url.setQuery(request.query);
    QNetworkRequest networkRequest(url);
    // The uploads' forms keep their own type, with its boundary.
    networkRequest.setHeader(
        QNetworkRequest::ContentTypeHeader,
        request.headers.value(QByteArrayLiteral("content-type"), QByteArrayLiteral("application/json")));
    QNetworkReply *reply = request.method == "GET"
                               ? manager.get(networkRequest)
                               : manager.sendCustomRequest(networkRequest, request.method, request.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if no answer comes. The status attribute is then missing as
    // long as no header was received, and toInt() makes 0 of it, which is no 200. The timer is
    // bound to the loop and does not fire after this function has left.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->isFinished() ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    // Anything but a 200 gives no reply to garble. The route then stays unknown for now: a later
    // round may ask again with a better request, and if none succeeds everyRouteIsDriven() names
    // it.
    if (status != 200)
        return std::nullopt;
    return body;
}

}   // namespace

// Qt Test runs initTestCase() first, then the test functions in the order of their declaration,
// garbledReply() once for each row of its data function, and cleanupTestCase() last. The set-up
// learns a good reply for the routes and teaches it to the fake server. Each row then garbles its
// own route and puts the good reply back at the end, so the rows do not depend on one another.
class TestGarbledReplies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRouteIsDriven();
    void garbledReply_data();
    void garbledReply();
    void cleanupTestCase();

private:
    ApiSettings settings() const;

    // The window that the toasts of the driven calls are shown on. It belongs to the test object,
    // so it is there for the set-up and all rows.
    QWidget m_window;
    Json m_seed;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_stubPort = 0;
    // The server that the program's clients are pointed at. It records the requests and answers
    // them with what it was told for a method and path: good replies after the set-up, and a
    // garbled one for the route of the current row.
    FakeHttpServer m_fake;
    // Filled once in initTestCase() and not changed afterwards. The set-up keeps pointers to its
    // entries, and running coroutines read the captures of the calls in it, so it has to stay as
    // it is while the tests run.
    std::map<QString, Driver> m_drivers;
    std::map<QString, QByteArray> m_seeded;   // the stand-in's reply, by route
    // Counts the garbled replies over all rows; cleanupTestCase() prints the sum.
    int m_mutations = 0;
};

// Points the three endpoints and the named outside services at the one fake server, so the
// requests of the driven calls arrive there and are told apart by method and path. The fake has to
// be started first, as its address goes into the result. A service that a driver uses but that is
// not named here would not be led to the fake.
ApiSettings TestGarbledReplies::settings() const
{
    ApiSettings settings;
    const QUrl base(m_fake.baseUrl());
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, base);
    // The names come from the classes that look their service up, so a renamed service stays in
    // step. One of them gets a key as well, a dummy text, since the fake server does not ask for
    // it.
    settings.setService(LanguageProvider::ipServiceName(), {base, {}});
    settings.setService(QString::fromLatin1(PixabayRepository::kServiceName), {base, QStringLiteral("k")});
    settings.setService(QString::fromLatin1(ordering::OrderRepository::kKdsService), {base, {}});
    settings.setService(QString::fromLatin1(aimenu::AiMenuRepository::kServiceName), {base, {}});
    settings.setService(QString::fromLatin1(aiglintfold::AiGlintfoldRepository::kServiceName), {base, {}});
    return settings;
}

void TestGarbledReplies::initTestCase()
{
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
    standin::loadSeed(m_seed);
    if (QTest::currentTestFailed())
        return;
    standin::start(m_stub, m_stubPort, {.seed = &m_seed});
    if (QTest::currentTestFailed())
        return;
    // Has to come before settings() is used below, since the address of the running server is put
    // into the clients.
    QVERIFY(m_fake.start());
    // The program's entries that callers built without their own reach, as the start makes them.
    core::registerStartServices();
    testsupport::serverClient().setSettings(settings());
    // A short limit for the error reports: a garbled reply can make a call report an error, and
    // the run must not wait long for each of them.
    ErrorLogger::setTimeout(2s);
    m_drivers = drivers(m_seed);

    // The seeded replies: each call is made against the fake, and what it
    // sent is asked of the stand-in; calls that go on to further routes once
    // a first one answers are made again until no new route turns up.
    std::vector<const Driver *> pending;
    for (const auto &entry : m_drivers)
        pending.push_back(&entry.second);
    // At most four rounds. A call goes into the next one when it led to a route that was new; one
    // that brought nothing new is done. Saving a floor, for example, sends its own request once
    // the list of floors is answered, so it needs the reply for that list first, learned by itself
    // or by another call.
    for (int round = 0; round < 4 && !pending.empty(); ++round) {
        std::vector<const Driver *> again;
        for (const Driver *driver : pending) {
            bool learned = false;
            // Forgets the requests of the call before, so the loop below goes through what this
            // one sent. The replies that were learned are kept, as later calls build on them.
            m_fake.clearRequests();
            // A new world for each call: what one driver stored does not reach the next, and a
            // call that is made again starts from an empty store.
            World world(settings());
            drive(*driver, world);
            for (const testsupport::RecordedRequest &request : m_fake.requests()) {
                if (m_seeded.count(request.path))
                    continue;
                const std::optional<QByteArray> reply = askStub(m_stubPort, request);
                if (!reply)
                    continue;
                m_seeded[request.path] = *reply;
                m_fake.reply(request.method, request.path, CannedReply::json(*reply));
                learned = true;
            }
            if (learned)
                again.push_back(driver);
        }
        pending = std::move(again);
    }
}

void TestGarbledReplies::everyRouteIsDriven()
{
    QStringList missing;
    for (const BackendStub::Route &route : m_stub->routes()) {
        if (notDriven().count(route.path))
            continue;
        if (!m_drivers.count(route.path))
            missing.append(
                QStringLiteral("%1 %2: no call drives it").arg(QString::fromLatin1(route.method), route.path));
        else if (!m_seeded.count(route.path))
            missing.append(QStringLiteral("%1 %2: its call never reached it with a seeded reply")
                               .arg(QString::fromLatin1(route.method), route.path));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestGarbledReplies::garbledReply_data()
{
    QTest::addColumn<QString>("path");
    for (const BackendStub::Route &route : m_stub->routes()) {
        // Routes without a call get no row; everyRouteIsDriven() has named them already, and
        // garbledReply() relies on finding a driver. A route with a call but no good reply does
        // get one and fails there with its own message.
        if (notDriven().count(route.path) || !m_drivers.count(route.path))
            continue;
        // The path is the name of the row, so that the output of a failure shows the route at once
        // and a single route can be run by giving the function and this name on the command line.
        QTest::newRow(qPrintable(route.path)) << route.path;
    }
}

void TestGarbledReplies::garbledReply()
{
    QFETCH(QString, path);
    const auto seeded = m_seeded.find(path);
    // Checked before the reply is used below. The data function leaves such a row in, so the
    // missing reply shows up as a failure here and not as a route that was silently skipped.
    QVERIFY2(seeded != m_seeded.end(), "no seeded reply");
    const Driver &driver = m_drivers.at(path);
    QElapsedTimer clock;
    clock.start();
    // Held by a pointer because it is replaced on the way when a reply has left bad data in it.
    // The world and the call with the good reply right after it are what the first garbled reply
    // is compared with.
    auto world = std::make_unique<World>(settings());
    // The call with the good reply, for the state it starts from.
    drive(driver, *world);

    QStringList faults;
    const QList<testsupport::ReplyMutation> mutations = testsupport::mutationsOf(seeded->second);
    // A reply from which nothing could be derived would let the row pass without a single garbled
    // call, so it is a failure.
    QVERIFY(!mutations.isEmpty());
    for (const testsupport::ReplyMutation &mutation : mutations) {
        ++m_mutations;
        // The table knows the path of a route but not its method, so the garbled reply is set for
        // both; the call uses the one it needs.
        m_fake.reply("GET", path, CannedReply::json(mutation.body));
        m_fake.reply("POST", path, CannedReply::json(mutation.body));
        // Taken anew for each reply, since the world goes on: a garbled reply that the call
        // accepts may change the files, and the next one is compared with that state and not with
        // the first.
        const auto before = world->snapshot();
        const Outcome outcome = drive(driver, *world);
        const auto after = world->snapshot();
        // A body that cannot be read as a whole must not be reported as a success. For a reply
        // with one value missing or of another type this does not apply: a call may do without
        // that value and succeed.
        if (mutation.wholeBodyBroken && outcome == Outcome::Succeeded)
            faults.append(mutation.name + QStringLiteral(": reported success"));
        // For a broken body the outcome does not matter, so Unknown calls are held to this too. An
        // example: one field turned to null and a call that answers Failed, but prefs.json has
        // other bytes than before, gives the fault "a failed call changed prefs.json". The same
        // change with Succeeded is in order.
        if ((mutation.wholeBodyBroken || outcome == Outcome::Failed) && after != before) {
            QStringList changed;
            for (const auto &[file, bytes] : after)
                if (!before.count(file) || before.at(file) != bytes)
                    changed.append(file);
            faults.append(mutation.name + QStringLiteral(": a failed call changed ")
                          + changed.join(QStringLiteral(", ")));
        }
        // Asked after each call, whatever its outcome. The marker is the sign of a list that was
        // written out as text, 1e+308 that of a huge real; either of them in the bytes of a file
        // means that a value of the wrong type was stored as if it were a text. The whole world is
        // searched, so data left by an earlier reply would be found again.
        const auto leaked = std::find_if(after.begin(), after.end(), [](const auto &entry) {
            return entry.second.contains(testsupport::kLeakMarker) || entry.second.contains("1e+308");
        });
        if (leaked != after.end()) {
            faults.append(mutation.name + QStringLiteral(": stored a list or huge real as text in ") + leaked->first);
            // The next garbled reply starts from the good state again.
            m_fake.reply("GET", path, CannedReply::json(seeded->second));
            m_fake.reply("POST", path, CannedReply::json(seeded->second));
            // The old world goes before the new one is built. Assigned in one step, the new world
            // would point the process-wide preferences at its own file while the old one is still
            // alive. The leaked text disappears with the folder, so the replies that follow are
            // not blamed for it.
            world.reset();
            world = std::make_unique<World>(settings());
            drive(driver, *world);
        }
    }
    // Puts the good reply back for the rows that follow: their calls may use this route on the way
    // to their own, and have to find it answering well.
    m_fake.reply("GET", path, CannedReply::json(seeded->second));
    m_fake.reply("POST", path, CannedReply::json(seeded->second));
    qInfo().noquote() << QStringLiteral("%1: %2 garbled replies, %3 faults, %4 ms")
                             .arg(path)
                             .arg(mutations.size())
                             .arg(faults.size())
                             .arg(clock.elapsed());
    // The name of the folder that reads the reply goes on top of the list, but just when there is
    // one: an unconditional line would make the check below fail for a route without faults.
    if (!faults.isEmpty())
        faults.prepend(QStringLiteral("read by %1:").arg(QString::fromLatin1(driver.owner)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestGarbledReplies::cleanupTestCase()
{
    qInfo().noquote() << QStringLiteral("%1 routes, %2 garbled replies driven").arg(m_drivers.size()).arg(m_mutations);
    // The toasts of the last calls are closed while the window they are shown on still exists.
    CustomToast::closeAll();
}

// Makes main() with the application object that the window and the toasts need. The class is
// declared in this source file and not in a header, so the generated code for its signals and
// slots has to be included after it.
QTEST_MAIN(TestGarbledReplies)
#include "tst_garbled_replies.moc"
