// The shop-wide settings the counter keeps: the shop mode, the date format,
// the decimal places and the service charges per order method, as the
// logins download them and the settings screens change them.
#include "store_settings_test_support.h"

#include "core/local_db/local_store.h"
#include "core/utils/json_utils.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "settings/provider/setting_provider.h"
#include "settings/settings_steps.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using settings::SettingProvider;
using testsupport::CannedReply;
using testsupport::toastTexts;

namespace {

// Checks how SettingProvider takes over shop-wide settings from the server and keeps the old ones
// when a reply is no good. Shop mode and date format live in the provider and in AppPref, service
// charges in the provider and in the charge box, so the tests compare both places after a call. A
// provider starts from the preferences, which therefore have to be set before it is built. Changes
// go out as GET requests too, except adding and updating a charge, which are POSTs. The last test
// runs the downloads through the step registry instead of calling the provider.
const QString kShopMode = QStringLiteral("/api/FoodUserMaster/GetShopModSetting");
const QString kShopModeUpdate = QStringLiteral("/api/FoodUserMaster/UpdateShopModSetting");
const QString kDateFormat = QStringLiteral("/api/ShopSettings/GetDateFormat");
const QString kDateFormatUpdate = QStringLiteral("/api/ShopSettings/UpdateDateFormat");
const QString kDecimalUpdate = QStringLiteral("/api/DashboardMaster/UpdateDecimalPoint");
const QString kCharges = QStringLiteral("/api/tablorixwd/getServiceCharge");
const QString kChargeAdd = QStringLiteral("/api/tablorixwd/addServiceCharge");
const QString kChargeUpdate = QStringLiteral("/api/tablorixwd/updateServiceCharge");
const QString kChargeDelete = QStringLiteral("/api/tablorixwd/deleteServiceCharge");
// The English texts are loaded before the tests run, so toasts are compared with whole sentences
// and not with text keys.
const QString kGeneric = QStringLiteral("Something went wrong! Please try again.");
const QString kOffline = QStringLiteral("Please check your internet connection.");
const QString kDuplicate = QStringLiteral("Service Charge Name Already Exist, Please Change The Service Charge Name");

// A charge download whose "data" is the JSON text of `rows`.
QByteArray charges(const QByteArray &rows, const char *code = "\"1\"")
{
    // The rows are sent as a JSON string and not as an array: dump() adds the outer quotes and
    // escapes the inner ones, so [] goes out as "[]" and the reader has to parse twice. The code
    // is pasted in as raw JSON, which is why the default carries its own quotes and a plain 1
    // makes it a number.
    return "{\"response_code\":" + QByteArray(code) + ",\"message\":\"Success\",\"data\":"
           + QByteArray::fromStdString(jsonutil::Json(rows.toStdString()).dump()) + "}";
}

// The box keeps this charge under key 1, its method_id, and not under its id 4. Its line there
// reads "1 Packing 5 Take Away".
const QByteArray kTakeAwayCharge = charges(R"([{"id":4,"name":"Packing","percentage":5,"method_id":1}])");

// The box as "key name percentage method-name" lines, in key order.
QStringList boxLines(localdb::LocalStore &store)
{
    QStringList lines;
    const auto box = store.box<shop::ChargeModel>(QString::fromLatin1(shop::kChargeBox));
    for (const localdb::BoxKey &key : box.keys()) {
        // The key is the order method, so a method has one line at most, however many rows were
        // downloaded for it.
        const shop::ChargeModel charge = box.get(key, shop::ChargeModel{});
        // All four texts go in with one arg() call, so a percent sign in a charge name would not
        // be taken for a place marker.
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(key.toString(), charge.name, QString::number(charge.percentage), charge.orderMethodName);
    }
    return lines;
}

QList<bool> chargeFlags(const SettingProvider &provider)
{
    // The order is take-away, dine-in, delivery, that is methods 1, 2 and 5. The expected lists in
    // the data rows depend on it.
    return {provider.isTakeAwayChargeAdded(), provider.isDineInChargeAdded(), provider.isDeliveryChargeAdded()};
}

}   // namespace

// Shares one back end and one preferences file among all its tests. What a test writes to the
// preferences is still there for the next one, so init() resets the shop mode and the date format;
// the decimal places are set by the test that uses them.
class TestStoreSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If either check fails, the test functions are not run at all: the toast comparisons need
        // the texts, and the rest needs the server and the preferences.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_backend.start());
    }

    void init()
    {
        CustomToast::closeAll();
        m_backend.server.clearRequests();
        // Mode 2 and DD/MM/YYYY are what the rows expect when nothing was taken over. Accepted
        // rows use mode 0 or 1 and another date pattern, so a kept value can be told from a new
        // one.
        QVERIFY(QCoro::waitFor(AppPref::setPosMode(2)));
        QVERIFY(QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY"))));
        m_boxes = std::make_unique<storesettingstest::Boxes>();
    }

    void startsFromThePreferences()
    {
        QVERIFY(QCoro::waitFor(AppPref::setPosMode(1)));
        QVERIFY(QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("YYYY-MM-DD"))));
        // Built after both preferences are written and never asked to download, so the values
        // below can come from nowhere but the preferences. They differ from those init() sets.
        const SettingProvider provider(m_backend.client(true), m_boxes->store);
        QCOMPARE(provider.mods(), qint64(1));
        // Mode 1 means online without the counter. Mode 0 is the opposite case in the download
        // rows below, and 2 is the starting value.
        QVERIFY(provider.isOnlineMode() && !provider.isPosMode());
        QCOMPARE(provider.dateFormat(), QStringLiteral("YYYY-MM-DD"));
    }

    void shopModeDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<qint64>("mods");
        QTest::addColumn<QStringList>("failures");
        QTest::newRow("online only") << 200 << QByteArray(R"({"data":[{"shop_id":1001,"mods":1}]})") << true
                                     << qint64(1) << QStringList();
        // The mode may arrive as text: "0" is read as the number 0.
        QTest::newRow("counter only, as text")
            << 200 << QByteArray(R"({"data":[{"mods":"0"}]})") << true << qint64(0) << QStringList();
        QTest::newRow("empty data") << 200 << QByteArray(R"({"data":[]})") << true << qint64(2) << QStringList();
        QTest::newRow("no mods") << 200 << QByteArray(R"({"data":[{"shop_id":1001}]})") << true << qint64(2)
                                 << QStringList();
        // A fraction is neither rounded up nor cut to 1; the mode stays at 2.
        QTest::newRow("mods a fraction") << 200 << QByteArray(R"({"data":[{"mods":1.5}]})") << true << qint64(2)
                                         << QStringList();
        // The body alone would set mode 1, so this row shows that the status is looked at as well.
        // The failure stays silent, whereas a missing connection brings up a toast.
        QTest::newRow("server error") << 500 << QByteArray(R"({"data":[{"mods":1}]})") << true << qint64(2)
                                      << QStringList();
        QTest::newRow("no connection") << 200 << QByteArray("{}") << false << qint64(2) << QStringList{kOffline};
    }

    void shopModeDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(qint64, mods);
        QFETCH(QStringList, failures);
        m_backend.server.reply("GET", kShopMode, CannedReply::json(body, status));
        SettingProvider provider(m_backend.client(reachable), m_boxes->store);
        QCoro::waitFor(provider.getPosMode());
        QCOMPARE(provider.mods(), mods);
        // The provider and the preferences must agree, or the next provider would start from
        // another mode than this one showed.
        QCOMPARE(AppPref::getPosMode(), mods);
        // The flag has to come down after failures too; the rows with a 500 and without a
        // connection end here as well.
        QVERIFY(!provider.isPosModeLoading());
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), failures);
        // Without a connection nothing reaches the server, so there is no recorded request to look
        // at.
        if (reachable)
            QCOMPARE(m_backend.server.requestsTo(kShopMode).value(0).query.queryItemValue(QStringLiteral("shop_id")),
                     QStringLiteral("1001"));
    }

    void shopModeChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<qint64>("mods");
        QTest::addColumn<QStringList>("successes");
        QTest::addColumn<QStringList>("failures");
        const QStringList saved{QStringLiteral("Pos mode updated successfully")};
        QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true})") << true << qint64(0) << saved
                                  << QStringList();
        // "OK" is not JSON and still passes, so this change rests on the status alone. The date
        // format, decimal places and charges also look into the body of the reply.
        QTest::newRow("only the status counts")
            << 200 << QByteArray("OK") << true << qint64(0) << saved << QStringList();
        QTest::newRow("server error") << 500 << QByteArray("{}") << true << qint64(2) << QStringList()
                                      << QStringList{kGeneric};
        QTest::newRow("no connection") << 200 << QByteArray("{}") << false << qint64(2) << QStringList()
                                       << QStringList{kOffline};
    }

    void shopModeChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(qint64, mods);
        QFETCH(QStringList, successes);
        QFETCH(QStringList, failures);
        // The change is sent as a GET with shop and mode in the query. A reply registered for POST
        // would not answer it.
        m_backend.server.reply("GET", kShopModeUpdate, CannedReply{status, body, "text/plain"});
        SettingProvider provider(m_backend.client(reachable), m_boxes->store);
        QCoro::waitFor(provider.updatePosMode(0));
        // After a failed change both places hold mode 2, so the requested 0 must not stay behind
        // in either of them.
        QCOMPARE(provider.mods(), mods);
        QCOMPARE(AppPref::getPosMode(), mods);
        QVERIFY(!provider.isPosModeLoading());
        QCOMPARE(toastTexts(CustomToast::Kind::Success), successes);
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), failures);
        if (reachable) {
            const QUrlQuery sent = m_backend.server.requestsTo(kShopModeUpdate).value(0).query;
            QCOMPARE(sent.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
            QCOMPARE(sent.queryItemValue(QStringLiteral("mod")), QStringLiteral("0"));
        }
    }

    void dateFormatDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("format");
        QTest::newRow("an accepted pattern")
            << 200 << QByteArray(R"({"data":{"dateFormat":"MMM DD, YYYY"}})") << QStringLiteral("MMM DD, YYYY");
        // Patterns are compared with their case. dd/mm/yyyy is turned down although it differs
        // from the current format in nothing else.
        QTest::newRow("lower case is no pattern")
            << 200 << QByteArray(R"({"data":{"dateFormat":"dd/mm/yyyy"}})") << QStringLiteral("DD/MM/YYYY");
        QTest::newRow("unknown pattern") << 200 << QByteArray(R"({"data":{"dateFormat":"YY.MM.DD"}})")
                                         << QStringLiteral("DD/MM/YYYY");
        QTest::newRow("empty") << 200 << QByteArray(R"({"data":{"dateFormat":""}})") << QStringLiteral("DD/MM/YYYY");
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})") << QStringLiteral("DD/MM/YYYY");
        // The pattern in this body is one the provider can use, as the preference test shows, so
        // it is the status 500 that keeps it out.
        QTest::newRow("server error") << 500 << QByteArray(R"({"data":{"dateFormat":"YYYY-MM-DD"}})")
                                      << QStringLiteral("DD/MM/YYYY");
    }

    void dateFormatDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, format);
        m_backend.server.reply("GET", kDateFormat, CannedReply::json(body, status));
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        QCoro::waitFor(provider.getDateFormat());
        QCOMPARE(provider.dateFormat(), format);
        QCOMPARE(AppPref::getShopDateFormat(), format);
        // This looks at toasts of every kind: a failed date format download says nothing, neither
        // for a 500 nor for a pattern it does not know.
        QVERIFY(CustomToast::shown().isEmpty());
    }

    void dateFormatChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("saved");
        QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true})") << true << true;
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << true << false;
        // The flag has to be present and true. A missing one counts as a refusal here, while the
        // decimal places accept a reply without it.
        QTest::newRow("no flag") << 200 << QByteArray(R"({"message":"ok"})") << true << false;
        // A true flag does not make up for the status 500.
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":true})") << true << false;
        QTest::newRow("no connection") << 200 << QByteArray("{}") << false << false;
    }

    void dateFormatChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(bool, saved);
        m_backend.server.reply("GET", kDateFormatUpdate, CannedReply::json(body, status));
        SettingProvider provider(m_backend.client(reachable), m_boxes->store);
        // The choice shows while the server is asked.
        QStringList shownWhileSaving;
        // Collects the format at each changed signal that comes while the update is running. The
        // list must end up with exactly one entry, the new pattern, in the failing rows too: a
        // signal that showed the old format again before the updating flag is down would add a
        // second one.
        connect(&provider, &SettingProvider::changed, this, [&] {
            if (provider.isDateFormatUpdating())
                shownWhileSaving << provider.dateFormat();
        });
        const QString pattern = QStringLiteral("MMM DD, YYYY");
        QCOMPARE(QCoro::waitFor(provider.updateDateFormat(pattern)), saved);
        QCOMPARE(shownWhileSaving, QStringList{pattern});
        // A failed update has to put back the format that was replaced on screen while the server
        // was asked, and the preference must hold that same format.
        const QString kept = saved ? pattern : QStringLiteral("DD/MM/YYYY");
        QCOMPARE(provider.dateFormat(), kept);
        QCOMPARE(AppPref::getShopDateFormat(), kept);
        QVERIFY(!provider.isDateFormatUpdating());
        // The pattern contains spaces and a comma, which may travel encoded; full decoding makes
        // the comparison independent of that.
        if (reachable)
            QCOMPARE(m_backend.server.requestsTo(kDateFormatUpdate)
                         .value(0)
                         .query.queryItemValue(QStringLiteral("dateformat"), QUrl::FullyDecoded),
                     pattern);
    }

    void decimalPlaces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("sent");
        QTest::newRow("accepted") << QStringLiteral("3") << 200 << QByteArray(R"({"success":true})") << 1
                                  << QStringLiteral("3");
        // An empty array carries no "success" flag and is accepted, so only an explicit false
        // refuses the change. The stored 0 is a valid number of places and must be sent like the
        // others.
        QTest::newRow("any JSON body") << QStringLiteral("0") << 200 << QByteArray("[]") << 1 << QStringLiteral("0");
        QTest::newRow("refused in the body")
            << QStringLiteral("3") << 200 << QByteArray(R"({"success":false,"message":"Not allowed"})") << 0
            << QStringLiteral("3");
        // Unlike the shop mode, a status of 200 is not enough here: the body has to be JSON.
        QTest::newRow("a body that is not JSON")
            << QStringLiteral("2") << 200 << QByteArray("done") << 0 << QStringLiteral("2");
        QTest::newRow("server error") << QStringLiteral("2") << 500 << QByteArray("{}") << 0 << QStringLiteral("2");
        // An empty expected text means that no request goes out. "two" is not a number, so the
        // result is 0 before the server is asked.
        QTest::newRow("unreadable places are not sent")
            << QStringLiteral("two") << 200 << QByteArray("{}") << 0 << QString();
    }

    void decimalPlaces()
    {
        QFETCH(QString, stored);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(QString, sent);
        // updateDecimalPoint() takes no argument and sends what the preferences hold, so the value
        // has to be stored before the call.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(stored)));
        m_backend.server.reply("GET", kDecimalUpdate, CannedReply{status, body, "application/json"});
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        QCOMPARE(QCoro::waitFor(provider.updateDecimalPoint()), result);
        const QList<testsupport::RecordedRequest> requests = m_backend.server.requestsTo(kDecimalUpdate);
        // The size is checked first, and a failed comparison leaves the function, so first() below
        // is not called on an empty list.
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("decimal_point")), sent);
    }

    void serviceChargeDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("box");
        QTest::addColumn<QList<bool>>("flags");
        // Every row starts from the take-away charge of an earlier download.
        const QStringList kept{QStringLiteral("1 Packing 5 Take Away")};
        const QList<bool> takeAway{true, false, false};
        // The percentage comes as the text "10" and is stored as a number. Charge 7 lands under
        // key 2, its method, and raises the dine-in flag.
        QTest::newRow("one dine-in row") << 200
                                         << charges(
                                                R"([{"id":7,"name":"Service Charge","percentage":"10","method_id":2}])")
                                         << true << 1 << QStringList{QStringLiteral("2 Service Charge 10 Dine In")}
                                         << QList<bool>{false, true, false};
        // Method 3 is stored like the others but raises none of the three flags, and its name in
        // the box is "Other".
        QTest::newRow("another method is Other")
            << 200 << charges(R"([{"id":8,"name":"Event","percentage":12.5,"method_id":3}])") << true << 1
            << QStringList{QStringLiteral("3 Event 12.5 Other")} << QList<bool>{false, false, false};
        // A and B share method 5, so B overwrites A in the box. Three rows are read but two lines
        // are stored, in key order and not in the order of arrival.
        QTest::newRow("one per method, the later row stored")
            << 200
            << charges(R"([{"id":1,"name":"A","percentage":5,"method_id":5},{"id":2,"name":"B","percentage":6,)"
                       R"("method_id":5},{"id":3,"name":"C","percentage":"7","method_id":1}])")
            << true << 3 << QStringList{QStringLiteral("1 C 7 Take Away"), QStringLiteral("5 B 6 Home Delivery")}
            << QList<bool>{true, false, true};
        // An empty list is a proper answer and clears the box and the flags. It must not be
        // mistaken for a failed download, which keeps them.
        QTest::newRow("none left") << 200 << charges("[]") << true << 0 << QStringList()
                                   << QList<bool>{false, false, false};
        // The rows are fine, but the code 1 arrives without quotes. Only the text "1" counts as
        // success.
        QTest::newRow("response code as a number")
            << 200 << charges(R"([{"id":7,"name":"S","percentage":10,"method_id":2}])", "1") << false << 0 << kept
            << takeAway;
        // The first row is readable and belongs to dine-in. It must not get into the box either:
        // the download is applied completely or not at all.
        QTest::newRow("a percentage that is no number keeps the old charges")
            << 200
            << charges(R"([{"id":7,"name":"S","percentage":10,"method_id":2},)"
                       R"({"id":8,"name":"T","percentage":"ten","method_id":5}])")
            << false << 0 << kept << takeAway;
        QTest::newRow("a row without its method keeps the old charges")
            << 200 << charges(R"([{"id":7,"name":"S","percentage":10}])") << false << 0 << kept << takeAway;
        // The text inside "data" is valid JSON but holds a map, so parsing it succeeds and the
        // check for a list has to catch it.
        QTest::newRow("data not a list") << 200 << charges("{}") << false << 0 << kept << takeAway;
        QTest::newRow("server error") << 500 << charges("[]") << false << 0 << kept << takeAway;
    }

    void serviceChargeDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(int, rows);
        QFETCH(QStringList, box);
        QFETCH(QList<bool>, flags);
        // The first call gets the take-away charge and the second one the row's reply, so each row
        // tests a change to charges that are already there.
        m_backend.server.replySequence("GET", kCharges,
                                       {CannedReply::json(kTakeAwayCharge), CannedReply::json(body, status)});
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        QCOMPARE(QCoro::waitFor(provider.getServiceCharges()).size(), 1);
        // A copy taken before the second download; in the rows that are not applied the provider
        // must still return exactly this list.
        const QList<settings::ServiceCharge> before = provider.serviceCharges();

        const QList<settings::ServiceCharge> read = QCoro::waitFor(provider.getServiceCharges());
        // A failed download returns an empty list, the same as a shop without charges. The return
        // value alone cannot tell the two apart, which is why the provider's list is compared
        // next.
        QCOMPARE(read.size(), rows);
        QCOMPARE(provider.serviceCharges(), applied ? read : before);
        QCOMPARE(boxLines(m_boxes->store), box);
        QCOMPARE(chargeFlags(provider), flags);
        QVERIFY(!provider.isServiceChargeLoading());
        // Index 1 is the second request, the one this row is about; index 0 belongs to the
        // preparing download.
        QCOMPARE(m_backend.server.requestsTo(kCharges).value(1).query.queryItemValue(QStringLiteral("shop_id")),
                 QStringLiteral("1001"));
    }

    // The editor reads the first row of a method and the server's text form.
    void chargeOfAMethodIsItsFirstRow()
    {
        // Two rows for method 2 make the difference visible: the provider keeps both in order and
        // finds A, while the box has one place per method and ends up with B.
        m_backend.server.reply("GET", kCharges,
                               CannedReply::json(charges(R"([{"id":1,"name":"A","percentage":12.5,"method_id":2},)"
                                                         R"({"id":2,"name":"B","percentage":"8","method_id":2}])")));
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        QCoro::waitFor(provider.getServiceCharges());
        const std::optional<settings::ServiceCharge> dineIn = provider.chargeOf(settings::kDineInMethod);
        // Stops the test if there is no charge, before the optional is dereferenced below.
        QVERIFY(dineIn);
        QCOMPARE(dineIn->id, 1);
        // The number 12.5 from the reply is held as text in a ServiceCharge, while the box model
        // keeps percentages as numbers.
        QCOMPARE(dineIn->percentage, QStringLiteral("12.5"));
        QVERIFY(!provider.chargeOf(settings::kTakeAwayMethod));
        QCOMPARE(shop::chargeFor(m_boxes->store.box<shop::ChargeModel>(QString::fromLatin1(shop::kChargeBox)), 2).name,
                 QStringLiteral("B"));
    }

    void chargeWrites_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("detailed");
        const QByteArray ok = R"({"response_code":"1","message":"Success"})";
        // The message of a refusal matters as well as its code: this one leads to the special
        // duplicate-name toast for adding and updating.
        const QByteArray taken = R"({"response_code":"0","message":"name already exist"})";
        for (const char *write : {"add", "update", "delete"}) {
            const QString name = QString::fromLatin1(write);
            QTest::addRow("%s accepted", write) << name << 200 << ok << true << true << QStringList();
            // As with the download, the number 1 is not the text "1", so the write counts as
            // refused although the status is 200.
            QTest::addRow("%s with the code as a number", write)
                << name << 200 << QByteArray(R"({"response_code":1})") << true << false << QStringList();
            // Deleting sends no name, so the same reply gets the generic failure toast there and
            // no detailed one.
            QTest::addRow("%s with a name taken", write)
                << name << 200 << taken << true << false
                << (name == QLatin1String("delete") ? QStringList() : QStringList{kDuplicate});
            QTest::addRow("%s refused", write)
                << name << 200 << QByteArray(R"({"response_code":"0"})") << true << false << QStringList();
            QTest::addRow("%s not JSON", write) << name << 200 << QByteArray("ok") << true << false << QStringList();
            // The body is the accepted one, so it is the status 500 that must make the write fail.
            QTest::addRow("%s server error", write) << name << 500 << ok << true << false << QStringList();
            QTest::addRow("%s without a connection", write) << name << 200 << ok << false << false << QStringList();
        }
    }

    void chargeWrites()
    {
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(bool, accepted);
        QFETCH(QStringList, detailed);
        const QString path = write == QLatin1String("add")      ? kChargeAdd
                             : write == QLatin1String("update") ? kChargeUpdate
                                                                : kChargeDelete;
        // Deleting is a GET with its values in the query; adding and updating post a JSON body.
        m_backend.server.reply(write == QLatin1String("delete") ? "GET" : "POST", path,
                               CannedReply{status, body, "application/json"});
        // This is the follow-up download and holds a dine-in charge. The boxes start empty, so the
        // dine-in flag can be raised only by this reply.
        m_backend.server.reply("GET", kCharges,
                               CannedReply::json(charges(R"([{"id":7,"name":"Service Charge","percentage":"10",)"
                                                         R"("method_id":2}])")));
        SettingProvider provider(m_backend.client(reachable), m_boxes->store);
        const QString name = QStringLiteral("Service Charge");
        bool result = false;
        if (write == QLatin1String("add"))
            result = QCoro::waitFor(provider.addCharges(name, settings::kDineInMethod, QStringLiteral("10")));
        else if (write == QLatin1String("update"))
            result = QCoro::waitFor(provider.updateCharges(7, name, settings::kDineInMethod, QStringLiteral("10")));
        else
            result = QCoro::waitFor(provider.deleteCharges(7));
        QCOMPARE(result, accepted);
        QCOMPARE(toastTexts(CustomToast::Kind::DetailedFailure), detailed);
        // Every other refusal says so; the duplicate name only once.
        QStringList failures;
        // An empty "detailed" list means that the generic or the offline sentence is expected. A
        // taken name must not bring up both toasts.
        if (!accepted && detailed.isEmpty())
            failures << QString::fromLatin1(reachable ? "Something went wrong! Please try again."
                                                      : "Please check your internet connection.");
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), failures);
        // Only an accepted change downloads the charges again.
        QCOMPARE(m_backend.server.requestsTo(kCharges).size(), accepted ? 1 : 0);
        // This holds for deleting too: the canned download still lists charge 7, so the flag tells
        // that the download was applied and not that the charge is gone.
        QCOMPARE(provider.isDineInChargeAdded(), accepted);
        // The remaining checks read the recorded request, and without a connection there is none.
        if (!reachable)
            return;

        const testsupport::RecordedRequest sent = m_backend.server.requestsTo(path).value(0);
        if (write == QLatin1String("delete")) {
            // Compares the whole query as text, so the order of the two values counts and nothing
            // else may be sent along.
            QCOMPARE(sent.query.toString(), QStringLiteral("id=7&shop_id=1001"));
            QVERIFY(sent.body.isEmpty());
            return;
        }
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        // The method, the charge type and the charge id are numbers, while shop and percentage are
        // text. Updating appends "charge_id" at the end and is otherwise the same body. The
        // comparison is on text, so the key order must stay as it is.
        const QString wanted =
            QStringLiteral(R"({"name":"Service Charge","order_method_id":2,"shop_id":"1001",)"
                           R"("charge_type":1,"percentage":"10")")
            + (write == QLatin1String("update") ? QStringLiteral(R"(,"charge_id":7})") : QStringLiteral("}"));
        QCOMPARE(QString::fromUtf8(sent.body), wanted);
    }

    // The login and data-sync steps run these downloads through the holder.
    void stepsOfTheLoginsAndTheSync()
    {
        m_backend.server.reply("GET", kShopMode, CannedReply::json(R"({"data":[{"mods":0}]})"));
        m_backend.server.reply("GET", kDateFormat, CannedReply::json(R"({"data":{"dateFormat":"YYYY/MM/DD"}})"));
        m_backend.server.reply("GET", kCharges, CannedReply::json(kTakeAwayCharge));
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        nav::Registry &registry = nav::registry();
        // The registry is shared by the whole process, so it is emptied first; the steps found
        // below are then those that addSettingSteps registers.
        registry.clear();
        // The steps get functions that hand out the providers. The one for void reasons throws
        // instead of returning something, because the steps run here need the SettingProvider
        // alone.
        settings::addSettingSteps(
            registry, [&provider]() -> SettingProvider & { return provider; },
            []() -> settings::VoidReasonProvider & { throw std::logic_error("no void reasons here"); });
        // Looks a step up by phase and number and runs it to its end. An unregistered number gives
        // false, so a missing step fails the check just as a failed one does.
        const auto run = [&registry](nav::Phase phase, int number) {
            for (const nav::Step &step : registry.steps(phase)) {
                if (step.number == number)
                    return QCoro::waitFor(step.run(nav::StepInput{})).succeeded;
            }
            return false;
        };
        QVERIFY(run(nav::Phase::UserLogin, nav::steps::user::ShopMode));
        QCOMPARE(provider.mods(), qint64(0));
        QVERIFY(run(nav::Phase::UserLogin, nav::steps::user::DateFormat));
        QCOMPARE(provider.dateFormat(), QStringLiteral("YYYY/MM/DD"));
        QVERIFY(run(nav::Phase::UserLogin, nav::steps::user::ServiceCharges));
        QVERIFY(run(nav::Phase::DataSync, nav::steps::sync::ServiceCharges));
        QVERIFY(run(nav::Phase::DataSync, nav::steps::sync::DateFormat));
        // Charges and date format are run once for the login and once for the sync, which makes
        // two requests each. A step that skipped a repeated download would show up here.
        QCOMPARE(m_backend.server.requestsTo(kCharges).size(), 2);
        QCOMPARE(m_backend.server.requestsTo(kDateFormat).size(), 2);
        // The same charge came down twice and was stored under key 1 both times, so it is still
        // one line.
        QCOMPARE(boxLines(m_boxes->store), QStringList{QStringLiteral("1 Packing 5 Take Away")});
        // The registered steps refer to the provider of this function, so they have to go before
        // it is destroyed.
        registry.clear();
    }

private:
    storesettingstest::Backend m_backend;
    // Null until init() has run. Providers get a reference to the store inside, so they must not
    // outlive the test function that made them.
    std::unique_ptr<storesettingstest::Boxes> m_boxes;
};

// The back end contains a window, so the application object made by this macro has to exist before
// the test object.
QTEST_MAIN(TestStoreSettings)
#include "tst_store_settings.moc"
