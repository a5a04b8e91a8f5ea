/*
 * Serves a local HTTP back end whose routes read and change JSON state held in memory, most of it
 * in the seed. A table of sections ties each piece of that state to a name in an optional store.
 * The constructor registers the routes between two restores, so kept state replaces what the
 * registration derived. Later changes go back through the same table: keepState notes the sections
 * and commits them, and a failed commit turns a reply into an error. A push channel with its own
 * port shares the seed's online orders.
 */
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "push_channel.h"
#include "stub_route.h"
#include "stub_store.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

QHttpServerResponse jsonReply(const nlohmann::ordered_json &body,
                              QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

}   // namespace

// Without a store keepState succeeds at once, so the state lives only as long as the object.
BackendStub::BackendStub(nlohmann::ordered_json seed, QObject *parent) : BackendStub(std::move(seed), nullptr, parent)
{
}

// The push channel gets a function instead of a reference, so the online orders are looked up in
// the seed at each call. That still works after a restore has replaced the whole seed.
BackendStub::BackendStub(nlohmann::ordered_json seed, std::unique_ptr<StubStore> store, QObject *parent)
    : QObject(parent), m_seed(std::move(seed)), m_firstDay(appclock::today()), m_store(std::move(store)),
      m_server(std::make_unique<QHttpServer>()),
      m_push(
          std::make_unique<StubPushChannel>([this]() -> nlohmann::ordered_json & { return m_seed["online_orders"]; }))
{
    // The table has to exist before the first restore, which walks it. Its entries point at this
    // object's members and must not outlive it.
    m_storeSections = storeSections();
    const bool resumed = m_store && !m_store->isEmpty();
    // The routes derive their starting state from the seed as they are
    // registered; a store's own state then takes its place.
    if (resumed)
        restoreFromStore(true);
    // Runs on the restored seed when there is one, so whatever the routes derive from it fits the
    // kept shop, not the seed file.
    registerRoutes();
    // As the routes made it: the registration fills in what the seed leaves out.
    m_originalSeed = m_seed;
    // The second pass covers every section. It puts the kept original seed over the copy just
    // taken and the kept orders, logins and counters over the fresh ones.
    if (resumed)
        restoreFromStore(false);
    // A pushed order and a notice on the push channel's port change state too.
    m_push->setChangeHandler([this] { keepBeforeWrittenReply(); });
}

// Defined here because deleting what the unique_ptr members hold needs the complete types, which
// this file includes.
BackendStub::~BackendStub() = default;

// Both pointers must be valid. The parser is told not to throw, so broken text comes back as a
// discarded value and is reported through error. In that case the old content of seed is already
// overwritten.
bool BackendStub::loadSeed(const QString &path, nlohmann::ordered_json *seed, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the seed file %1: %2").arg(path, file.errorString());
        return false;
    }
    *seed = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (seed->is_discarded() || !seed->is_object()) {
        *error = QStringLiteral("the seed file %1 is not a JSON object").arg(path);
        return false;
    }
    return true;
}

QString BackendStub::defaultSeedPath()
{
    return QStringLiteral(TABLORIX_STUB_DEFAULT_SEED);
}

// Each section reaches its state in one of three ways: a reference to a JSON value, a read and
// restore pair, or a reference to a map of files. restoreFromStore and keepState choose by which
// of these functions is set, so a new section must fill exactly one kind.
std::vector<BackendStub::StoreSection> BackendStub::storeSections()
{
    using json = nlohmann::ordered_json;
    // The parameter is itself a reference, so the lambda's capture refers to the member passed in
    // and stays good after this helper has returned.
    const auto whole = [](const char *name, json &value) {
        return StoreSection{name, [&value]() -> json & { return value; }, false, {}, {}, {}};
    };
    // Takes a function because a value such as m_orderState["orders"] lies inside another one and
    // has to be looked up anew each time. The true flag is handed on to the store as perEntry.
    const auto perEntry = [](const char *name, std::function<json &()> value) {
        return StoreSection{name, std::move(value), true, {}, {}, {}};
    };
    const auto files = [](const char *name, std::map<std::string, QByteArray> &value) {
        return StoreSection{name, {}, false,
                            {},   {}, [&value]() -> std::map<std::string, QByteArray> & { return value; }};
    };
    // A fixed section is written just once: keepState skips it as soon as the store holds it, so
    // later runs cannot replace the original seed.
    const auto fixed = [](StoreSection section) {
        section.fixed = true;
        return section;
    };
    // For state that is not one JSON value of its own: read gathers it into an object, and restore
    // spreads it back over the members.
    const auto small = [](const char *name, std::function<json()> read, std::function<void(const json &)> restore) {
        return StoreSection{name, {}, false, std::move(read), std::move(restore), {}};
    };
    // The names are the keys in the store. After a rename the old entry is no longer found, and
    // the section starts from the seed again.
    return {
        perEntry("seed", [this]() -> json & { return m_seed; }),
        fixed(whole("original_seed", m_originalSeed)),
        small(
            "store",
            [this] {
                return json{{"first_day", m_firstDay.toString(Qt::ISODate).toStdString()}};
            },
            [this](const json &kept) {
                // A missing or unreadable date parses as invalid, and the first day then stays at
                // the day this run began.
                const QDate day =
                    QDate::fromString(QString::fromStdString(kept.value("first_day", std::string())), Qt::ISODate);
                if (day.isValid())
                    m_firstDay = day;
            }),
        perEntry("orders", [this]() -> json & { return m_orderState["orders"]; }),
        // What else the order routes keep beside the orders.
        small(
            "order_state",
            [this] {
                // Member by member: a copy of the whole would copy every order.
                json rest = json::object();
                for (auto it = m_orderState.begin(); it != m_orderState.end(); ++it)
                    if (it.key() != "orders")
                        rest[it.key()] = it.value();
                return rest;
            },
            [this](const json &kept) {
                // The object test stands in the loop condition because key() throws on an iterator
                // of anything else. Members the store does not name keep what the routes gave
                // them, and "orders" is left to its own section.
                for (auto it = kept.begin(); kept.is_object() && it != kept.end(); ++it)
                    if (it.key() != "orders")
                        m_orderState[it.key()] = it.value();
            }),
        whole("logins", m_loginState),
        whole("cash_session", m_cashSession),
        perEntry("online_desk", [this]() -> json & { return m_onlineDesk; }),
        perEntry("reservations", [this]() -> json & { return m_reservations; }),
        perEntry("item_details", [this]() -> json & { return m_itemDetails; }),
        perEntry("error_reports", [this]() -> json & { return m_errorReports; }),
        small(
            "counters",
            [this] {
                return json{{"next_stock_id", m_nextStockId},
                            {"category_pictures", m_categoryPictureCount},
                            {"menu_change_notices", m_menuChangeNotices},
                            {"menu_scans", m_menuScan.scans},
                            {"enhanced_photos", m_menuScan.enhanced},
                            {"item_photos", m_menuScan.itemPictures}};
            },
            [this](const json &kept) {
                // The fallback is the member's current value and also sets the result type. A
                // counter that is missing from the store, or is not an integer, therefore keeps
                // its present value.
                const auto number = [&kept](const char *key, auto fallback) {
                    const json value = kept.value(key, json());
                    return value.is_number_integer() ? value.get<decltype(fallback)>() : fallback;
                };
                m_nextStockId = number("next_stock_id", m_nextStockId);
                m_categoryPictureCount = number("category_pictures", m_categoryPictureCount);
                m_menuChangeNotices = number("menu_change_notices", m_menuChangeNotices);
                m_menuScan.scans = number("menu_scans", m_menuScan.scans);
                m_menuScan.enhanced = number("enhanced_photos", m_menuScan.enhanced);
                m_menuScan.itemPictures = number("item_photos", m_menuScan.itemPictures);
            }),
        files("item_pictures", m_itemPictures),
        files("bio_link_files", m_bioLinkFiles),
        files("category_pictures", m_categoryPictures),
        files("enhanced_photos", m_menuScan.enhancedPictures),
    };
}

// With seedOnly set, just the seed comes back, for the routes to start from; without it every
// section does. Needs a store, which the constructor checks before it calls.
void BackendStub::restoreFromStore(bool seedOnly)
{
    for (const StoreSection &section : m_storeSections) {
        if (seedOnly && section.name != "seed")
            continue;
        if (section.files) {
            // A null pointer means that the store has no files under this name, and the map stays
            // as it is. Otherwise the map is replaced by a copy.
            if (const StubStore::Files *kept = m_store->files(section.name))
                section.files() = *kept;
            continue;
        }
        // A section the store does not hold yet keeps what the seed gave it.
        std::optional<nlohmann::ordered_json> kept = m_store->json(section.name);
        if (!kept)
            continue;
        // Assigns through the reference, so the member changes its content but not its place, and
        // other references to the member itself stay good.
        if (section.json)
            section.json() = std::move(*kept);
        else
            section.restore(*kept);
    }
}

// Goes through all the sections whatever the request changed, so a handler need not say what it
// touched. Returns true when there is no store, since there is then nothing to keep.
bool BackendStub::keepState(QString *error)
{
    if (!m_store)
        return true;
    for (const StoreSection &section : m_storeSections) {
        if (section.fixed && m_store->holds(section.name))
            continue;
        if (section.files)
            m_store->noteFiles(section.name, section.files());
        else if (section.json)
            m_store->noteJson(section.name, section.json(), section.perEntry);
        else
            m_store->noteJson(section.name, section.read(), false);
    }
    QString failure;
    // Noting hands the sections over; the result of the commit decides whether the state counts as
    // kept.
    if (m_store->commit(&failure))
        return true;
    // The caller may pass no pointer if the reason does not matter to it.
    if (error)
        *error = failure;
    return false;
}

// Takes the finished reply and lets it through only after the state has been committed, so a
// caller that sees success can count on the change being on file.
QHttpServerResponse BackendStub::keptReply(QHttpServerResponse &&reply)
{
    QString error;
    if (keepState(&error))
        return std::move(reply);
    std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
    // What the handler answered is not on file: a success would be a lie.
    return jsonReply({{"success", false}, {"message", "the change could not be kept: " + error.toStdString()}},
                     QHttpServerResponse::StatusCode::InternalServerError);
}

// For changes where there is no reply object to replace, such as an order that arrives by push. A
// failure can then only be printed.
void BackendStub::keepBeforeWrittenReply()
{
    QString error;
    if (!keepState(&error))
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
}

// Binds to the loopback address, so other machines cannot connect. Port 0 lets the system choose a
// free port; the return value is the port in use, or 0 on failure.
quint16 BackendStub::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void BackendStub::stopListening()
{
    // Closing a server only stops new connections, so open sockets are aborted separately below.
    // deleteLater leaves the deletion to the event loop, which is safer if this is called while a
    // server's own signal is being handled.
    for (QTcpServer *server : m_server->servers()) {
        server->close();
        server->deleteLater();
    }
    // The program's kept-alive connections go too.
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
        socket->abort();
}

// More than wiring: registration reads the seed and fills in what it leaves out, so the
// constructor calls it after the seed is restored and before the original is copied.
void BackendStub::registerRoutes()
{
    registerHealthRoutes();
    registerErrorReportRoutes();
    registerIpLocationRoutes();
    registerOnlineOrderRoutes();
    registerUpdateRoutes();
    registerLoginRoutes();
    registerDiningAreaRoutes();
    registerMenuRoutes();
    registerAdditionalMenuRoutes();
    registerAdditionalMenuAdminRoutes();
    registerShopDetailRoutes();
    registerPaymentMethodRoutes();
    registerStoreSettingRoutes();
    registerShopSettingRoutes();
    registerAddressCustomizationRoutes();
    registerItemSelectionRoutes();
    registerItemCodeRoutes();
    registerWidgetRoutes();
    registerStockImageRoutes();
    registerPrintFontRoutes();
    registerKitchenSectionRoutes();
    registerStaffRoutes();
    registerPermissionRoutes();
    registerOrderRoutes();
    seedPastOrders();
    registerPartnerRoutes();
    registerCheckoutRoutes();
    registerRealTimeOfferRoutes();
    registerCreditRoutes();
    registerCustomerRoutes();
    registerPictureRoutes();
    registerTableRoutes();
    registerKitchenDisplayRoutes();
    registerEndDayRoutes();
    registerReservationRoutes();
    registerGroupDiscountRoutes();
    registerManualDeliveryChargeRoutes();
    registerVoidReasonRoutes();
    registerKdsTerminalRoutes();
    registerMealSlotRoutes();
    registerOnlineOrderSettingRoutes();
    registerCouponRoutes();
    registerExpenseRoutes();
    registerItemDealRoutes();
    registerDeliveryZoneRoutes();
    registerReferAndEarnRoutes();
    registerRestaurantReferRoutes();
    registerMapTileRoutes();
    registerQrBindingRoutes();
    registerShopLogoRoutes();
    registerCourierRoutes();
    registerMarketingRoutes();
    registerNotificationDeviceRoutes();
    registerCustomizationRoutes();
    registerHelpRoutes();
    registerMessagingRoutes();
    registerPayoutRoutes();
    registerRestaurantProfileRoutes();
    registerBioLinkRoutes();
    registerSignupRoutes();
    registerTaxRoutes();
    registerItemAdminRoutes();
    registerChoiceVariantRoutes();
    registerExtraRoutes();
    registerCategoryRoutes();
    registerMenuScanRoutes();
    registerReportRoutes();
    registerDashboardRoutes();
    m_server->setMissingHandler([](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const nlohmann::ordered_json body = {{"success", false},
                                             {"message", "no such route: " + request.url().path().toStdString()}};
        responder.write(QByteArray::fromStdString(body.dump()), "application/json",
                        QHttpServerResponder::StatusCode::NotFound);
    });
}

void BackendStub::registerHealthRoutes()
{
    route(QStringLiteral("/health"), QHttpServerRequest::Method::Get, [this] {
        // value() returns a temporary, and the const reference keeps it alive to the end of the
        // handler. A seed without a shop still answers "ok", with an empty name.
        const auto &shop = m_seed.value("shop", nlohmann::ordered_json::object());
        return jsonReply({{"status", "ok"}, {"shop_name", shop.value("shop_name", "")}});
    });
}

void BackendStub::registerErrorReportRoutes()
{
    route(QStringLiteral("/api/TablorixWD/LogErrorPOS"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const QByteArray body = request.body();
              // Parses the bytes where they lie, with exceptions turned off, so a malformed report
              // ends in the refusal below and not in a throw.
              auto report =
                  nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
              if (report.is_discarded() || !report.is_object())
                  return jsonReply({{"success", false}, {"message", "the report is not a JSON object"}},
                                   QHttpServerResponse::StatusCode::BadRequest);
              // The list belongs to the "error_reports" section, so with a store the reports
              // outlast a restart.
              m_errorReports.push_back(std::move(report));
              return jsonReply({{"success", true}, {"message", "Error logged"}});
          });
}

// The IP geolocation service stands in here too (its URL defaults to the stub).
void BackendStub::registerIpLocationRoutes()
{
    // Answers with the bare object, without a success envelope; a seed without "ip_location" gives
    // {}.
    route(QStringLiteral("/json"), QHttpServerRequest::Method::Get,
          [this] { return jsonReply(m_seed.value("ip_location", nlohmann::ordered_json::object())); });
}

// The newest desktop build is the program's own, so a run against the stub
// offers no update; there is no installer to download.
void BackendStub::registerUpdateRoutes()
{
    route(QStringLiteral("/api/TablorixWD/GetPOSVersion"), QHttpServerRequest::Method::Get, [this] {
        // The version entry is wrapped in a list of one and then sent as JSON text, so the reader
        // has to parse "data" a second time.
        const nlohmann::ordered_json entries =
            nlohmann::ordered_json::array({m_seed.value("pos_version", nlohmann::ordered_json::object())});
        return jsonReply({{"success", true}, {"data", entries.dump()}});
    });
    route(QStringLiteral("/windows-pos/tablorix-pos.exe"), QHttpServerRequest::Method::Get, [] {
        return jsonReply({{"success", false}, {"message", "no installer here"}},
                         QHttpServerResponse::StatusCode::NotFound);
    });
}

// The push channel has a port of its own, apart from the one given to listen(), and must be
// started separately.
quint16 BackendStub::listenPush(quint16 port)
{
    return m_push->listen(port);
}
