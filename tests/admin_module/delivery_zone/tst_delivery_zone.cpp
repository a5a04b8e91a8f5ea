// The delivery zones: the body a zone is sent as, the reading of the list in
// its several shapes, the list changing only when the back end said yes, the
// editor's rules, and the whole way against the stand-in (a circle and a
// polygon drawn, saved, changed, read back by a fresh repository, deleted).
#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/profile/repository/profile_repository.h"

#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace deliveryzone;
using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(deliveryzone::DeliveryZoneModel)

namespace {

// Builds a zone with fixed charges, so a row names just what it varies: minimum order 199.5, fee
// 40, free delivery from 500. The default radius is 2.5 km.
DeliveryZoneModel zone(QString id, QString name, ZoneShapeType shape, QList<GeoPoint> corners = {},
                       GeoPoint center = {21.2, 72.5}, double radiusKm = 2.5)
{
    return DeliveryZoneModel(std::move(id), std::move(name), QStringLiteral("25 Minutes"), 199.5, 40, 500, shape,
                             QStringLiteral("#FF5722"), center, radiusKm, std::move(corners));
}

// Wraps rows as {"data":[...]}, the envelope the list route answers with in these tests.
QByteArray listOf(const Json &rows)
{
    return QByteArray::fromStdString(Json{{"data", rows}}.dump());
}

// Numbers are given as text and radii in metres. Ids and names differ on purpose: the tests
// address a zone by id 7, while its delete route carries the name North.
const QByteArray kTwoZones = listOf(Json::array({{{"Id", "7"},
                                                  {"zone_no", "North"},
                                                  {"shape", "CIRCLE"},
                                                  {"radius", "1500"},
                                                  {"latitude", "21.1"},
                                                  {"longitude", "72.8"}},
                                                 {{"Id", "8"},
                                                  {"zone_no", "South"},
                                                  {"shape", "CIRCLE"},
                                                  {"radius", "900"},
                                                  {"latitude", "21.0"},
                                                  {"longitude", "72.7"}}}));

}   // namespace

class TestDeliveryZone : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The store file must be set before init(), so that the preferences are read from and
        // written to the temporary directory and not the user's own file.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    void requestBody_data()
    {
        // A model can be a column type because of the Q_DECLARE_METATYPE at the top.
        QTest::addColumn<DeliveryZoneModel>("zone");
        QTest::addColumn<QByteArray>("expected");
        // The radius goes out in metres, 2.5 km as "2500", and the delivery minute is the number
        // taken from "25 Minutes". The charges are sent as text, 199.5 with its decimal and 40
        // without one.
        QTest::newRow("circle, decimals kept")
            << zone(QString(), QStringLiteral("Centre"), ZoneShapeType::circle)
            << QByteArray(R"({"shopId":"1001","latArray":["21.2"],"longArray":["72.5"],"zone":"Centre",)"
                          R"("shape":"CIRCLE","amt":"199.5","fees":"40","col":"#FF5722","deliveryHours":"00",)"
                          R"("deliveryMinute":"25","freeDelivery":"500","radius":"2500"})");
        // Three corners are sent as four, the first repeated at the end to close the ring.
        // Coordinates keep a decimal, "21.0", unlike the charges. The radius is sent as "0"
        // although the model holds 2.5 km.
        DeliveryZoneModel ring =
            zone(QString(), QStringLiteral("Ring"), ZoneShapeType::polygon, {{21.0, 72.0}, {21.1, 72.2}, {21.2, 72.1}});
        ring.deliveryTime = QStringLiteral("45 min");
        ring.deliveryFee = 12.5;
        QTest::newRow("polygon ring closed, whole coordinates with .0")
            << ring
            << QByteArray(R"({"shopId":"1001","latArray":["21.0","21.1","21.2","21.0"],)"
                          R"("longArray":["72.0","72.2","72.1","72.0"],"zone":"Ring","shape":"SHAPE","amt":"199.5",)"
                          R"("fees":"12.5","col":"#FF5722","deliveryHours":"00","deliveryMinute":"45",)"
                          R"("freeDelivery":"500","radius":"0"})");
        // With no corners the centre is sent as the single point, and a time without digits falls
        // back to "10" minutes. The radius is not sent for a polygon, whatever the model holds.
        DeliveryZoneModel soon =
            zone(QString(), QStringLiteral("Soon"), ZoneShapeType::polygon, {}, {21.0, 72.0}, 0.0125);
        soon.deliveryTime = QStringLiteral("asap");
        QTest::newRow("polygon without corners, time without digits")
            << soon
            << QByteArray(R"({"shopId":"1001","latArray":["21.0"],"longArray":["72.0"],"zone":"Soon","shape":"SHAPE",)"
                          R"("amt":"199.5","fees":"40","col":"#FF5722","deliveryHours":"00","deliveryMinute":"10",)"
                          R"("freeDelivery":"500","radius":"0"})");
        // 0.0125 km is 12.5 m, which must become 13; rounding halves to even would give 12.
        DeliveryZoneModel half =
            zone(QString(), QStringLiteral("Half"), ZoneShapeType::circle, {}, {21.2, 72.5}, 0.0125);
        QTest::newRow("radius halves away from zero")
            << half
            << QByteArray(R"({"shopId":"1001","latArray":["21.2"],"longArray":["72.5"],"zone":"Half",)"
                          R"("shape":"CIRCLE","amt":"199.5","fees":"40","col":"#FF5722","deliveryHours":"00",)"
                          R"("deliveryMinute":"25","freeDelivery":"500","radius":"13"})");
    }

    void requestBody()
    {
        QFETCH(DeliveryZoneModel, zone);
        QFETCH(QByteArray, expected);
        // Comparing the dumped text pins the order of the keys and the quoting of the numbers as
        // well as the values.
        QCOMPARE(QByteArray::fromStdString(DeliveryZoneRepository::zoneToRequestBody(zone).dump()), expected);
    }

    // Rows for parseZones(): the columns after the count describe the first zone, so a row with
    // several zones is checked by its count and its first entry.
    void readsReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shape");   // of the first zone
        QTest::addColumn<int>("corners");
        QTest::addColumn<double>("radiusKm");
        QTest::addColumn<double>("latitude");   // of its centre
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("name");
        // The shape comes under "type" in lower case and the minute as a bare number; the rows
        // below expect a circle of 2.0 km and "30 Minutes".
        const QByteArray circle = R"({"Id":"1","zone_no":"A","type":"circle","radius":"2000","latitude":"21.3",)"
                                  R"("longitude":"72.9","deliveryMinute":30})";
        QTest::newRow("data list") << QByteArray("{\"data\":[" + circle + "]}") << 1 << "ZoneShapeType.circle" << 0
                                   << 2.0 << 21.3 << "30 Minutes"
                                   << "A";
        QTest::newRow("bare list") << QByteArray("[" + circle + "]") << 1 << "ZoneShapeType.circle" << 0 << 2.0 << 21.3
                                   << "30 Minutes"
                                   << "A";
        // Here "data" holds a string that is itself JSON, so the reader has to parse a second time
        // to reach the list.
        QTest::newRow("data as JSON text")
            << QByteArray::fromStdString(Json{{"data", "[" + circle.toStdString() + "]"}}.dump()) << 1
            << "ZoneShapeType.circle" << 0 << 2.0 << 21.3 << "30 Minutes"
            << "A";
        // Rows sharing an Id are the corners of one zone: three rows make one polygon with three
        // corners. The name and the time come from the first row, so "other" is ignored, and
        // corners at latitudes 10, 12 and 11 give a centre at 11.
        QTest::newRow("rows of one polygon") << QByteArray(
            R"([{"Id":5,"zone_no":"P","shape":"SHAPE","latitude":"10","longitude":"20",)"
            R"("deliveryMinute":"30 Minutes"},{"Id":5,"zone_no":"other","latitude":"12","longitude":"20"},)"
            R"({"Id":5,"latitude":"11","longitude":"23"}])")
                                             << 1 << "ZoneShapeType.polygon" << 3 << 1.0 << 11.0 << "30 Minutes"
                                             << "P";
        // Lower-case "id" and "zoneName" are read too. Without a shape the zone is a circle,
        // without a radius it gets 1 km, and a time without digits still gets the word Minutes
        // after it.
        QTest::newRow("neither shape nor type, no radius, no latitude")
            << QByteArray(R"([{"id":"9","zoneName":"N","deliveryMinute":"quick"}])") << 1 << "ZoneShapeType.circle" << 0
            << 1.0 << 21.1702 << "quick Minutes"
            << "N";
        // A negative radius counts as none and becomes 1 km. This row also gives the fallbacks for
        // a missing time, "10 Minutes", and a missing name, "Zone".
        QTest::newRow("negative radius") << QByteArray(R"([{"Id":"2","radius":"-5","latitude":21}])") << 1
                                         << "ZoneShapeType.circle" << 0 << 1.0 << 21.0 << "10 Minutes"
                                         << "Zone";
        // Points at 0,0 count as no position: both corners are dropped and the centre falls back
        // to the default latitude, while the shape stays a polygon.
        QTest::newRow("polygon all at 0,0") << QByteArray(
            R"([{"Id":"3","shape":"SHAPE","latitude":0,"longitude":0},{"Id":"3","latitude":"0","longitude":"0"}])")
                                            << 1 << "ZoneShapeType.polygon" << 0 << 1.0 << 21.1702 << "10 Minutes"
                                            << "Zone";
        // Two rows without an Id must not be merged as if they shared one. The first has an empty
        // name, which is kept as it is, whereas a missing name becomes "Zone".
        QTest::newRow("rows without keys are zones of their own")
            << QByteArray(R"([{"zone_no":""},{"fees":3}])") << 2 << "ZoneShapeType.circle" << 0 << 1.0 << 21.1702
            << "10 Minutes"
            << "";
    }

    void readsReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        const QList<DeliveryZoneModel> zones = DeliveryZoneRepository::parseZones(Json::parse(reply.toStdString()));
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(zones.size(), count);
        const DeliveryZoneModel &first = zones.first();
        // QTEST compares the value with the column of that name in the current row.
        QTEST(shapeTypeText(first.shapeType), "shape");
        QTEST(int(first.polygonPoints.size()), "corners");
        QTEST(first.radiusKm, "radiusKm");
        QTEST(first.center.latitude, "latitude");
        QTEST(first.deliveryTime, "time");
        QTEST(first.name, "name");
    }

    void colours_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("colour");
        QTest::newRow("with #") << "#FF5722"
                                << "#ff5722";
        QTest::newRow("without #") << "00BCD4"
                                   << "#00bcd4";
        // The three-digit short form is not accepted; it gives the fallback colour, as does other
        // text that is not six hexadecimal digits.
        QTest::newRow("three digits") << "#FFF"
                                      << "#577ddb";
        QTest::newRow("not hexadecimal") << "#GG5722"
                                         << "#577ddb";
        // Six characters long, and a plain number parser would accept the sign, so checking the
        // length and the conversion alone would let it through.
        QTest::newRow("a sign") << "+FFFFF"
                                << "#577ddb";
    }

    void colours()
    {
        QFETCH(QString, hex);
        DeliveryZoneModel made = zone(QString(), QString(), ZoneShapeType::circle);
        made.colorHex = hex;
        QTEST(made.parsedColor().name(), "colour");
        QCOMPARE(made.parsedColor().alpha(), 255);
        QVERIFY(!zone(QString(), QString(), ZoneShapeType::circle, {}).colorHex.isEmpty());
        // Built directly with a null colour string, the model fills in a colour of its own that
        // starts with '#'.
        QVERIFY(DeliveryZoneModel(QString(), QString(), QString(), 0, 0, 0, ZoneShapeType::circle, QString(), {}, 1, {})
                    .colorHex.startsWith(QLatin1Char('#')));
    }

    // The list follows what the back end confirmed: a refused change leaves
    // it, an empty answer empties it, a failed read keeps it.
    void listFollowsTheBackEnd()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        DeliveryZoneRepository repository(client);
        // Replies are handed out in this order: two zones, a 500, a 200 whose body is not JSON,
        // and an empty list. The first three fetches follow at once; the fourth comes at the end,
        // after the refused changes and the delete.
        server.replySequence("GET", QStringLiteral("/api/zone/get"),
                             {testsupport::CannedReply::json(kTwoZones), testsupport::CannedReply::json("{}", 500),
                              testsupport::CannedReply::json("not json"),
                              testsupport::CannedReply::json(listOf(Json::array()))});
        QCOMPARE(QCoro::waitFor(repository.fetchDeliveryZones()).size(), 2);
        // The call hands back the cached list after a failed read, so a caller cannot tell a
        // failure from the size alone.
        QCOMPARE(QCoro::waitFor(repository.fetchDeliveryZones()).size(), 2);
        QCOMPARE(QCoro::waitFor(repository.fetchDeliveryZones()).size(), 2);

        server.reply("POST", QStringLiteral("/api/zone/select-zone"),
                     testsupport::CannedReply::json(R"({"success":false,"message":"no"})", 400));
        QVERIFY(
            !QCoro::waitFor(repository.addDeliveryZone(zone(QString(), QStringLiteral("New"), ZoneShapeType::circle))));
        // The refused zone must not have been added ahead of the reply.
        QCOMPARE(repository.zones().size(), 2);
        server.reply("PUT", QStringLiteral("/api/zone/update-zone"), testsupport::CannedReply::json("{}", 500));
        // Refused in the same way, an update must leave the old name in the list.
        QVERIFY(!QCoro::waitFor(repository.updateDeliveryZone(
            zone(QStringLiteral("7"), QStringLiteral("Renamed"), ZoneShapeType::circle))));
        QCOMPARE(repository.zones().first().name, QStringLiteral("North"));
        // The call takes id 7 but the route ends in the zone's name, which the repository finds in
        // its cached list.
        server.reply("DELETE", QStringLiteral("/api/zone/delete/North"), testsupport::CannedReply::json("{}", 404));
        QVERIFY(!QCoro::waitFor(repository.deleteDeliveryZone(QStringLiteral("7"))));
        QCOMPARE(repository.zones().size(), 2);

        // The same request now succeeds: a 201 counts as a yes just as a 200 would, and the zone
        // leaves the list without a new fetch.
        server.reply("DELETE", QStringLiteral("/api/zone/delete/North"), testsupport::CannedReply::json("{}", 201));
        QVERIFY(QCoro::waitFor(repository.deleteDeliveryZone(QStringLiteral("7"))));
        QCOMPARE(repository.zones().size(), 1);

        // The back end has no zone left (deleted elsewhere): the list empties.
        QVERIFY(QCoro::waitFor(repository.fetchDeliveryZones()).isEmpty());

        // No server at all: the list stays and false comes back.
        ApiClient nowhere(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        // This repository has its own empty list, so a zone added in spite of the failed
        // connection would show at once.
        DeliveryZoneRepository offline(nowhere);
        QVERIFY(!QCoro::waitFor(offline.addDeliveryZone(zone(QString(), QStringLiteral("X"), ZoneShapeType::circle))));
        QVERIFY(offline.zones().isEmpty());
    }

    // The zone's name forms the last path segment and must be percent-encoded. A slash left as it
    // is would split "a/b" into two segments and reach another route. An id that is not in the
    // list falls back to the name "Zone".
    void deletePath_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("name with a space") << "7"
                                           << "/api/zone/delete/North%20Side";
        QTest::newRow("name with a slash stays one segment") << "8"
                                                             << "/api/zone/delete/a%2Fb";
        QTest::newRow("unknown id") << "99"
                                    << "/api/zone/delete/Zone";
    }

    void deletePath()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        DeliveryZoneRepository repository(client);
        server.reply("GET", QStringLiteral("/api/zone/get"),
                     testsupport::CannedReply::json(listOf(
                         Json::array({{{"Id", "7"}, {"zone_no", "North Side"}}, {{"Id", "8"}, {"zone_no", "a/b"}}}))));
        // The list has to be fetched first, because the delete looks the name up in it.
        QCoro::waitFor(repository.fetchDeliveryZones());
        // The result is ignored: no reply is set for DELETE, and the test reads just the request
        // that was sent.
        QCoro::waitFor(repository.deleteDeliveryZone(id));
        const QList<testsupport::RecordedRequest> sent = server.requests();
        QCOMPARE(sent.last().method, QByteArray("DELETE"));
        // Going through QUrl and back to its encoded form, without scheme and host, leaves the
        // path in percent-encoded form, where %2F can be told from a real separator.
        const QUrl url(server.baseUrl() + sent.last().path);
        QCOMPARE(QString::fromUtf8(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)), path);
        // The id travels in the query beside the name, even when the list does not know it.
        QCOMPARE(sent.last().query.queryItemValue(QStringLiteral("zone")), id);
        QCOMPARE(sent.last().query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("1001"));
    }

    void editorRules()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController editor(profile, repository);
        // Counts the editor's notifications, so the checks below can tell a call that changed
        // something from one that did nothing.
        QSignalSpy notified(&editor, &DeliveryZoneController::changed);

        // The radius is held between 0.1 and 50 km: 0.05 is raised to 0.1 and 75 lowered to 50. A
        // value within the range is kept unrounded.
        editor.updateRadiusKm(0.05);
        QCOMPARE(editor.radiusKm(), 0.1);
        editor.updateRadiusKm(75);
        QCOMPARE(editor.radiusKm(), 50.0);
        editor.updateRadiusKm(2.345);
        QCOMPARE(editor.radiusKm(), 2.345);

        // A bare number gets " Minutes" appended, while text that already has the word stays as
        // typed. "10 Minutes" is already among the options, so it is selected without being added
        // again.
        editor.addCustomDeliveryTime(QStringLiteral("35"));
        editor.addCustomDeliveryTime(QStringLiteral("45 minutes"));
        editor.addCustomDeliveryTime(QStringLiteral("10 Minutes"));
        QCOMPARE(editor.deliveryTime(), QStringLiteral("10 Minutes"));
        // The seven built-in options come first, so what follows them is what was added here.
        QCOMPARE(editor.deliveryTimeOptions().mid(7), (QStringList{"35 Minutes", "45 minutes"}));

        for (GeoPoint corner : {GeoPoint{1, 1}, GeoPoint{1, 2}, GeoPoint{2, 2}, GeoPoint{2, 1}})
            editor.addPolygonPoint(corner);
        // While a corner is selected, addPolygonPoint() moves that corner instead of appending
        // one: the count stays at 4, corner 1 becomes 5,5 and the selection remains.
        editor.selectPolygonPoint(1);
        editor.addPolygonPoint({5, 5});
        QCOMPARE(editor.polygonPoints().size(), 4);
        QCOMPARE(editor.polygonPoints().at(1), (GeoPoint{5, 5}));
        QCOMPARE(editor.selectedPointIndex(), std::optional<int>(1));

        // With four corners the valid indices are 0 to 3, so -1, 4 and 9 are out of range. The
        // handle is not being dragged yet, so setting false changes nothing either. None of the
        // four calls may notify.
        notified.clear();
        editor.removePolygonPointAt(-1);
        editor.removePolygonPointAt(4);
        editor.updatePolygonPoint(9, {0, 0});
        editor.setDraggingHandle(false);
        QCOMPARE(notified.size(), 0);
        // The second call repeats the value already set, hence a single notification.
        editor.setDraggingHandle(true);
        editor.setDraggingHandle(true);
        QCOMPARE(notified.size(), 1);
        // Corner 1 was selected and is still there, yet removing the last corner clears the
        // selection.
        editor.removeLastPolygonPoint();
        QCOMPARE(editor.selectedPointIndex(), std::nullopt);
        // Brings the polygon down to two corners, too few for sorting to do anything.
        editor.removePolygonPointAt(0);
        notified.clear();
        editor.sortPolygonPoints();   // two corners
        QCOMPARE(notified.size(), 0);
        // Clearing two corners notifies once; removing the last corner of an empty polygon then
        // does nothing, which leaves the count at 1.
        editor.clearPolygonPoints();
        editor.removeLastPolygonPoint();
        QCOMPARE(notified.size(), 1);

        // A profile address at 0,0 moves nothing; a real one moves both while
        // the centre is still the default, then only the restaurant.
        server.replySequence(
            "GET", QStringLiteral("/api/RestaurantProfile/GetRestaurantAddress"),
            {testsupport::CannedReply::json(R"({"success":true,"data":[{"latitude":"0","longitude":"0"}]})"),
             testsupport::CannedReply::json(R"({"success":true,"data":[{"latitude":"40.5"}]})"),
             testsupport::CannedReply::json(R"({"success":true,"data":[{"latitude":"40.5","longitude":"-73.5"}]})"),
             testsupport::CannedReply::json(R"({"success":true,"data":[{"latitude":"41","longitude":"-74"}]})")});
        // The first reply is 0,0 and the second lacks a longitude. Neither is a usable position,
        // so both leave the default in place.
        QCoro::waitFor(editor.fetchRestaurantLocation());
        QCoro::waitFor(editor.fetchRestaurantLocation());
        QCOMPARE(editor.restaurantLocation(), kDefaultCenter);
        QCoro::waitFor(editor.fetchRestaurantLocation());
        QCOMPARE(editor.center(), (GeoPoint{40.5, -73.5}));
        // Moving the centre by hand takes it off the default, so the next address moves the
        // restaurant and leaves the centre where it was put.
        editor.setCenter({40.6, -73.6});
        QCoro::waitFor(editor.fetchRestaurantLocation());
        QCOMPARE(editor.restaurantLocation(), (GeoPoint{41, -74}));
        QCOMPARE(editor.center(), (GeoPoint{40.6, -73.6}));
    }

    // The whole way on the stand-in: the editor centred on the restaurant, a
    // 3 km circle and a five-cornered polygon saved with their charges, a
    // corner moved and one deleted, read back by a fresh repository as they
    // were typed; a refused save keeps the list; a delete takes the zone away.
    void wholeWayOnTheStandIn()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController editor(profile, repository);

        QCoro::waitFor(editor.loadZones());
        QVERIFY(editor.zones().isEmpty());
        const GeoPoint restaurant = editor.restaurantLocation();
        QVERIFY(restaurant != kDefaultCenter);

        editor.startAddZone();
        QCOMPARE(editor.center(), restaurant);
        editor.updateRadiusKm(3);
        editor.setDeliveryFee(2.5);
        editor.setMinOrderAmount(12.75);
        editor.setFreeDeliveryMinOrderAmount(30);
        editor.setDeliveryTime(QStringLiteral("25 Minutes"));
        // Taken before the save, because a successful save raises it by one.
        const int version = editor.formVersion();
        QVERIFY(QCoro::waitFor(editor.saveZone(true)));
        QCOMPARE(editor.formVersion(), version + 1);
        QCOMPARE(editor.zones().size(), 1);
        // No name was set, so this one comes from the editor.
        QCOMPARE(editor.zones().first().name, QStringLiteral("Zone 1"));

        // There is no startAddZone() here: after saveZone(true) the form is ready for another new
        // zone, and the next save adds a second one instead of changing the first.
        editor.setShapeType(ZoneShapeType::polygon);
        editor.setZoneName(QStringLiteral("Old Town"));
        editor.setMinOrderAmount(9.99);
        // Five corners, 72 degrees apart, 0.02 degrees from the restaurant. Bearing 0 gives
        // latitude +0.02 and longitude +0.
        for (double bearing : {0.0, 72.0, 144.0, 216.0, 288.0})
            editor.addPolygonPoint({restaurant.latitude + std::cos(bearing * M_PI / 180) / 50,
                                    restaurant.longitude + std::sin(bearing * M_PI / 180) / 50});
        QVERIFY(QCoro::waitFor(editor.saveZone(false)));
        QCOMPARE(editor.zones().size(), 2);

        const QString polygonId = editor.zones().last().id;
        editor.startEditZone(polygonId);
        QCOMPARE(editor.polygonPoints().size(), 5);   // the closing corner is not a corner
        // Moves the first corner from 0.02 to 0.03 degrees north in the draft. The two checks
        // after it show that the saved zone keeps its old corner until saveZone() succeeds.
        editor.updatePolygonPoint(0, {restaurant.latitude + 0.03, restaurant.longitude});
        QCOMPARE(editor.zones().last().polygonPoints.first().latitude,
                 repository.zones().last().polygonPoints.first().latitude);
        QVERIFY(editor.zones().last().polygonPoints.first() != editor.polygonPoints().first());
        // Takes the polygon from five corners to four, the count expected when it is read back.
        editor.removePolygonPointAt(4);
        QVERIFY(QCoro::waitFor(editor.saveZone(false)));

        // A polygon of two corners is refused; the list stays as it was.
        editor.startAddZone();
        // startAddZone() must have dropped the four corners edited above; with them still there,
        // the polygon would have enough corners to be saved.
        editor.setShapeType(ZoneShapeType::polygon);
        editor.addPolygonPoint({1, 1});
        editor.addPolygonPoint({1, 2});
        QVERIFY(!QCoro::waitFor(editor.saveZone(false)));
        QCOMPARE(editor.zones().size(), 2);

        // A second repository starts with its own list, so the values below come from the back end
        // and not from what the editor kept.
        DeliveryZoneRepository fresh(client);
        const QList<DeliveryZoneModel> read = QCoro::waitFor(fresh.fetchDeliveryZones());
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.first().shapeType, ZoneShapeType::circle);
        // The radius survives the trip through metres: 3 km is sent as 3000 and read back as 3.0.
        QCOMPARE(read.first().radiusKm, 3.0);
        QCOMPARE(read.first().minOrderAmount, 12.75);
        QCOMPARE(read.first().deliveryFee, 2.5);
        QCOMPARE(read.first().freeDeliveryMinOrderAmount, 30.0);
        QCOMPARE(read.first().deliveryTime, QStringLiteral("25 Minutes"));
        QCOMPARE(read.first().center, restaurant);
        QCOMPARE(read.last().name, QStringLiteral("Old Town"));
        QCOMPARE(read.last().minOrderAmount, 9.99);
        // The repeated closing corner is dropped on reading, so four corners come back and not
        // five.
        QCOMPARE(read.last().polygonPoints.size(), 4);
        QCOMPARE(read.last().polygonPoints.first(), (GeoPoint{restaurant.latitude + 0.03, restaurant.longitude}));

        QCoro::waitFor(editor.deleteZone(polygonId));
        QCOMPARE(editor.zones().size(), 1);
        // Asking through the other repository shows that the zone is gone from the back end, not
        // just from the editor's list.
        QCOMPARE(QCoro::waitFor(fresh.fetchDeliveryZones()).size(), 1);
    }

private:
    // A member, because the directory is removed when this object is destroyed and the preferences
    // file in it is needed for the whole run.
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestDeliveryZone)
#include "tst_delivery_zone.moc"
