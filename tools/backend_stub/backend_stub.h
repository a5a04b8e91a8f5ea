#pragma once

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QHttpServerRequest>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QHttpServer;
class QHttpServerResponder;
class QHttpServerResponse;
class StubPushChannel;
class StubStore;
namespace reportseed {
struct History;
class SalesHistory;
}   // namespace reportseed

// Serves the back end's routes on 127.0.0.1 from a seed data set (one demo
// restaurant), keeping what the program posts: for the length of the run, or
// in a store across runs.
class BackendStub : public QObject {
    Q_OBJECT

public:
    // Starts from `seed` and keeps its state in memory only.
    explicit BackendStub(nlohmann::ordered_json seed, QObject *parent = nullptr);
    // Starts from what `store` holds, or from `seed` when the store is new,
    // and writes every change into it before the reply leaves. Call
    // keepState() once after: it writes a new store's first state.
    BackendStub(nlohmann::ordered_json seed, std::unique_ptr<StubStore> store, QObject *parent = nullptr);
    ~BackendStub() override;

    // Writes what changed since the last write into the store (nothing
    // without one); false with the reason when the store refused it.
    bool keepState(QString *error = nullptr);

    // The day the store was begun (this run's first day without a store) and
    // the seed it began with: the report history is made of them, so it stays
    // the same across restarts and menu changes.
    QDate storeFirstDay() const { return m_firstDay; }
    const nlohmann::ordered_json &originalSeed() const { return m_originalSeed; }

    // Reads the seed file; an error text when it is missing or not JSON.
    static bool loadSeed(const QString &path, nlohmann::ordered_json *seed, QString *error);
    static QString defaultSeedPath();

    // 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    // Takes no more connections and drops those it has, as a back end that
    // went down; listen() on the same port brings it back with its state.
    void stopListening();

    const nlohmann::ordered_json &seed() const { return m_seed; }

    // The push channel (Socket.IO over a websocket) on its own port; 0 picks
    // a free one. Returns the port, 0 on failure.
    quint16 listenPush(quint16 port);
    StubPushChannel &pushChannel() { return *m_push; }

    // One route the stand-in serves.
    struct Route {
        QByteArray method;   // "GET", "POST" or "DELETE"
        QString path;        // as registered, placeholders included
    };
    // Every route served, in the order registered.
    const QList<Route> &routes() const { return m_routes; }

    // While set, the credit payment route records a payment but keeps its
    // reply (and the connection) until the stand-in goes: a line whose reply
    // never reaches the program (credit_routes.cpp).
    void setPaymentRepliesHeld(bool held) { m_paymentRepliesHeld = held; }
    // The nth customer insert from now answers status 500 (customer_routes.cpp).
    void failCustomerInsert(int nth) { m_failedCustomerInsert = m_customerInserts + nth; }
    int customerInserts() const { return m_customerInserts; }

    // Where the stand-in's log lines go (the codes it "sends", signup_routes.cpp);
    // standard output unless set.
    void setLogSink(std::function<void(const QString &)> sink);
    // The time the sign-up codes are judged by; the system clock unless set.
    void setClock(std::function<QDateTime()> clock);

    // Menu-change notices of this shop received (kitchen_display_routes.cpp).
    int menuChangeNotices() const { return m_menuChangeNotices; }

    // The menu as the counter downloads it: the seeded menu without the items
    // switched off (item_admin_routes.cpp).
    nlohmann::ordered_json counterMenu() const;
    // The same of a shop made by a sign-up, from its own menu; none for any other shop.
    std::optional<nlohmann::ordered_json> signedUpCounterMenu(const std::string &shopId) const;
    // An item picture posted with a save or edit, by its file name.
    std::optional<QByteArray> uploadedItemPicture(const QString &fileName) const;
    // A deal picture uploaded, by its file name (item_deal_routes.cpp).
    std::optional<QByteArray> uploadedDealPicture(const QString &fileName) const;
    // A category picture uploaded, by its file name (category_routes.cpp).
    std::optional<QByteArray> uploadedCategoryPicture(const QString &fileName) const;

private:
    // A menu without the items and categories switched off.
    static nlohmann::ordered_json prunedCounterMenu(nlohmann::ordered_json menu);
    // Serves `path` through `handler` and notes it in routes(); what the
    // handler changed is kept before its reply leaves (stub_route.h).
    template<typename Handler>
    void route(const QString &path, QHttpServerRequest::Method method, Handler &&handler);
    // The reply of a handler once its change is kept, or the failure to keep it.
    QHttpServerResponse keptReply(QHttpServerResponse &&reply);
    // Keeps the change of a handler that wrote its reply itself: the bytes
    // leave when the event loop runs again, after this.
    void keepBeforeWrittenReply();

    // A part of the state that the store keeps: a JSON value (whole, or one
    // row per entry of an object or array), a small value made and read back
    // through `read` and `restore`, or files by name.
    struct StoreSection {
        std::string name;
        std::function<nlohmann::ordered_json &()> json;
        bool perEntry = false;
        std::function<nlohmann::ordered_json()> read;
        std::function<void(const nlohmann::ordered_json &)> restore;
        std::function<std::map<std::string, QByteArray> &()> files;
        // Written once: no request changes it, so it is not compared again.
        bool fixed = false;
    };
    // Every part of the state a request may change (backend_stub.cpp).
    std::vector<StoreSection> storeSections();
    // Takes the state the store holds: every section of it, or the seed only.
    void restoreFromStore(bool seedOnly);

    void registerRoutes();
    void registerHealthRoutes();
    void registerErrorReportRoutes();
    void registerIpLocationRoutes();
    void registerOnlineOrderRoutes();   // online_order_routes.cpp
    // Takes an online order off the desk's lists (a void or refund of it);
    // false when the desk holds no order of that id.
    bool dropOnlineOrder(const std::string &orderId);
    void registerUpdateRoutes();
    void registerLoginRoutes();        // login_routes.cpp
    void registerDiningAreaRoutes();   // download_routes.cpp
    void registerMenuRoutes();
    void registerAdditionalMenuRoutes();   // menu_routes.cpp
    // additional_menu_routes.cpp: the back office's side of the additional menus.
    void registerAdditionalMenuAdminRoutes();
    // The catalogue a menu is made from: the counter's menu, and a seeded
    // menu's own dishes.
    nlohmann::ordered_json additionalMenuCatalogue(const nlohmann::ordered_json &menu) const;
    // An additional menu as the counter downloads it: its chosen items at its prices.
    nlohmann::ordered_json additionalCounterMenu(const nlohmann::ordered_json &menu) const;
    void registerShopDetailRoutes();   // download_routes.cpp
    void registerPaymentMethodRoutes();
    void registerStoreSettingRoutes();
    // store_setting_routes.cpp
    void registerShopSettingRoutes();
    void registerServiceChargeRoutes();
    void registerPaymentMethodWriteRoutes();
    // address_customization_routes.cpp
    void registerAddressCustomizationRoutes();
    void registerItemSelectionRoutes();    // item_selection_routes.cpp
    void registerItemCodeRoutes();         // item_code_routes.cpp
    void registerWidgetRoutes();           // widget_routes.cpp
    void registerStockImageRoutes();       // stock_image_routes.cpp
    void registerPrintFontRoutes();        // print_font_routes.cpp
    void registerKitchenSectionRoutes();   // kitchen_section_routes.cpp
    void registerStaffRoutes();            // staff_routes.cpp
    void registerPermissionRoutes();
    void registerOrderRoutes();      // order_routes.cpp
    void seedPastOrders();           // past_order_seed.cpp
    void registerPartnerRoutes();    // partner_routes.cpp
    void registerCheckoutRoutes();   // checkout_routes.cpp
    // real_time_offer_routes.cpp: the offers, their claims and the messaging trigger.
    void registerRealTimeOfferRoutes();
    // The claims whose customer's name or mobile holds `keyword` (lower
    // case), as the checkout's customer-offer search answers them.
    nlohmann::ordered_json customerOfferClaims(const std::string &keyword);
    // A claim used on an uploaded order is redeemed by it.
    void redeemOfferClaim(const nlohmann::ordered_json &order);
    void registerCreditRoutes();     // credit_routes.cpp
    void registerCustomerRoutes();   // customer_routes.cpp
    // An uploaded order paid on account goes to its credit customer's ledger,
    // and back off it when voided or refunded ("Voided", "Refunded"): credit_routes.cpp;
    // any other order books nothing.
    void bookCreditSale(const nlohmann::ordered_json &order, const char *reversal = nullptr);
    // The highest number among the orders a device of `shopId` uploaded
    // under its short id ("T1-005" gives 5); 0 when it uploaded none.
    long long highestUploadedNumber(const std::string &shopId, const std::string &smallId) const;
    // A payment received against what a customer owes, or the refusal.
    QHttpServerResponse recordPayment(const nlohmann::ordered_json &body);
    void registerPictureRoutes();          // picture_routes.cpp
    void registerTableRoutes();            // table_routes.cpp
    void registerEndDayRoutes();           // end_day_routes.cpp
    void registerKitchenDisplayRoutes();   // kitchen_display_routes.cpp
    // The status and body of the answer to a menu-change notice.
    std::pair<int, QByteArray> menuChangeNotice(const QByteArray &body);
    void registerReservationRoutes();     // reservation_routes.cpp
    void registerGroupDiscountRoutes();   // group_discount_routes.cpp
    void registerVoidReasonRoutes();      // void_reason_routes.cpp
    void registerKdsTerminalRoutes();     // kds_terminal_routes.cpp
    void registerMealSlotRoutes();        // meal_slot_routes.cpp
    void registerCouponRoutes();          // coupon_routes.cpp
    void registerExpenseRoutes();         // expense_routes.cpp
    // What the drawer paid out for expenses dated from `sinceMs` on.
    double cashExpensesSince(qint64 sinceMs) const;
    void registerCourierRoutes();              // courier_routes.cpp
    void registerMarketingRoutes();            // marketing_routes.cpp
    void registerTaxRoutes();                  // tax_routes.cpp
    void registerNotificationDeviceRoutes();   // notification_device_routes.cpp
    void registerCustomizationRoutes();        // customization_routes.cpp
    void registerHelpRoutes();                 // help_routes.cpp
    void registerMessagingRoutes();            // messaging_routes.cpp
    void registerPayoutRoutes();               // payout_routes.cpp
    void registerRestaurantProfileRoutes();    // restaurant_profile_routes.cpp
    void registerItemDealRoutes();             // item_deal_routes.cpp
    void registerDeliveryZoneRoutes();         // delivery_zone_routes.cpp
    void registerReferAndEarnRoutes();         // refer_and_earn_routes.cpp
    void registerRestaurantReferRoutes();      // restaurant_refer_routes.cpp
    void registerMapTileRoutes();              // map_tile_routes.cpp
    void registerSignupRoutes();               // signup_routes.cpp
    void registerBioLinkRoutes();              // bio_link_routes.cpp
    nlohmann::ordered_json &bioLinkState();
    long long nextIdOfFiles();
    // The details of a shop made by a sign-up; null for any other.
    const nlohmann::ordered_json *signedUpShopDetails(const std::string &shopId) const;
    // A shop made by a sign-up, holding its "details" and its own "menu"; null for any other.
    nlohmann::ordered_json *signedUpShop(const std::string &shopId);
    // The payment methods of the seeded shop or of a shop made by a sign-up; null for any other.
    nlohmann::ordered_json *shopPaymentMethods(const std::string &shopId);
    QDateTime now() const;
    void log(const QString &line);
    void registerQrBindingRoutes();   // qr_binding_routes.cpp
    void registerShopLogoRoutes();    // shop_logo_routes.cpp
    // manual_delivery_charge_routes.cpp
    void registerManualDeliveryChargeRoutes();
    // online_order_setting_routes.cpp: the web store's settings and their record.
    void registerOnlineOrderSettingRoutes();
    nlohmann::ordered_json &onlineOrderSettings();
    nlohmann::ordered_json *orderMethodSetting(int orderMethodId, int menuId, bool create);
    bool knownOrderMethod(int orderMethodId);
    bool knownMenu(int menuId) const;
    // item_admin_routes.cpp
    void registerItemAdminRoutes();
    // extra_routes.cpp: the extras master, and the menu's copies of it written anew.
    void registerExtraRoutes();
    void syncMenuExtras();
    void registerCategoryRoutes();   // category_routes.cpp
    // menu_scan_routes.cpp: the menu scanner, the photo enhancer, the menu import and the item image save.
    void registerMenuScanRoutes();
    // An item's detail with its stock settings; null when the menu has no such item.
    nlohmann::ordered_json itemDetail(long long itemId);
    nlohmann::ordered_json &keptItemDetail(long long itemId);
    std::optional<std::string> keepPostedPicture(const nlohmann::ordered_json &body);
    // Gives new stock records their ids and keeps the stock the server holds.
    void keepStockRecords(nlohmann::ordered_json &kept, const nlohmann::ordered_json &previous);
    void registerChoiceVariantRoutes();   // choice_variant_routes.cpp
    // report_routes.cpp: the back office's reports over a made-up year of orders
    // and the orders of this run after it, one history that the end of day reads too.
    void registerReportRoutes();
    void registerDashboardRoutes();   // dashboard_routes.cpp
    const reportseed::History &salesHistory();
    QDate reportToday() const;
    // The shop's first day of trading here; the made-up year ends the day before.
    QDate firstTradingDay() const { return m_firstDay; }
    // The booking requests not answered yet: the desk's Reservation count.
    int pendingReservations() const;   // reservation_routes.cpp

    nlohmann::ordered_json m_seed;
    nlohmann::ordered_json m_originalSeed;
    QDate m_firstDay;
    std::unique_ptr<StubStore> m_store;
    std::vector<StoreSection> m_storeSections;
    std::unique_ptr<QHttpServer> m_server;
    std::unique_ptr<StubPushChannel> m_push;
    // Replies held open; they go before the server does.
    std::vector<std::shared_ptr<QHttpServerResponder>> m_heldReplies;
    QList<Route> m_routes;
    int m_menuChangeNotices = 0;
    bool m_paymentRepliesHeld = false;
    int m_customerInserts = 0;
    int m_failedCustomerInsert = 0;
    nlohmann::ordered_json m_errorReports = nlohmann::ordered_json::array();   // received
    // Terminals registered and users' device logins.
    nlohmann::ordered_json m_loginState = nlohmann::ordered_json::object();
    // Orders uploaded.
    nlohmann::ordered_json m_orderState = nlohmann::ordered_json::object();
    // The cash-drawer session: none open at first, then opened and closed (end_day_routes.cpp).
    nlohmann::ordered_json m_cashSession = nlohmann::ordered_json::object();
    // The online-order desk's orders by tab ("new", "in_progress", "completed", "missed"), changed by its actions.
    nlohmann::ordered_json m_onlineDesk = nlohmann::ordered_json::object();
    // The table bookings, with the answers given.
    nlohmann::ordered_json m_reservations = nlohmann::ordered_json::array();
    // Per item id, what the last save, edit or assignment said that the menu has no place for.
    nlohmann::ordered_json m_itemDetails = nlohmann::ordered_json::object();
    // Ids of stock records saved.
    long long m_nextStockId = 900;
    // Item pictures posted, by file name.
    std::map<std::string, QByteArray> m_itemPictures;
    std::map<std::string, QByteArray> m_bioLinkFiles;   // the link page's uploads, by name
    // Category pictures uploaded, by the file name given them.
    std::map<std::string, QByteArray> m_categoryPictures;
    int m_categoryPictureCount = 0;
    std::shared_ptr<reportseed::SalesHistory> m_salesHistory;   // made from the members above, not state
    // The menu scanner's and the photo tool's numbering, and the photos the
    // tool made, by file name (menu_scan_routes.cpp).
    struct MenuScanState {
        int scans = 0;
        int enhanced = 0;
        int itemPictures = 0;
        std::map<std::string, QByteArray> enhancedPictures;
    };
    MenuScanState m_menuScan;
    std::function<void(const QString &)> m_logSink;
    std::function<QDateTime()> m_clock;
};
