// The zone map: taps, corner presses and radius handles on the screen, the
// radius text, where the camera opens, and what view mode leaves out.
#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/service/location_service.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/profile/repository/profile_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace deliveryzone;

namespace {

// A controller, the map panel and a server that answers nothing but what a
// test gives it; no tile is asked for.
struct Fixture {
    // The order matters: the reply is set before the zones are asked for, and the zones are loaded
    // before the canvas is built, so the map can open on them. The tile address is emptied before
    // the panel is shown. The width picks between the narrow and the wide layout.
    explicit Fixture(bool editMode, const QByteArray &zones = "{\"data\":[]}", int width = 1000)
    {
        server.reply("GET", QStringLiteral("/api/zone/get"), testsupport::CannedReply::json(zones));
        QCoro::waitFor(editor.loadZones());
        canvas = std::make_unique<ZoneMapCanvas>(editor, tiles, editMode, false);
        canvas->map()->setTileUrl({});
        canvas->resize(width, 520);
        canvas->show();
        // A failed wait only warns; the test goes on and its own checks decide.
        if (!QTest::qWaitForWindowExposed(canvas.get()))
            qWarning("the map panel was not shown");
    }

    // Rounded to whole pixels, because the tests compare it with the pixel a click was sent to.
    QPoint screenOf(GeoPoint point) const { return canvas->map()->toScreen(point).toPoint(); }
    ZoneMapArea *map() const { return canvas->map(); }

    testsupport::FakeHttpServer server;
    // Members are initialised in the order they are declared: the server has to be started here
    // before the client below reads its base URL.
    bool started = server.start();
    ApiClient client{testsupport::settingsAt(server.baseUrl())};
    profile::ProfileRepository profile{client};
    DeliveryZoneRepository repository{client};
    DeliveryZoneController editor{profile, repository};
    QTemporaryDir dir;
    ZoneTileCache tiles{dir.path()};
    // Declared last so that it is destroyed first, while the controller and the tile cache it was
    // given still exist.
    std::unique_ptr<ZoneMapCanvas> canvas;
};

// Sends press, one single move and release in widget coordinates. The move names no button as its
// cause but reports the left one as held, as a real drag does. sendEvent() delivers it at once, so
// the release can't overtake it.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

}   // namespace

class TestZoneMapCanvas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The preferences go to a file in the temporary directory, set before init(), so a run
        // doesn't depend on stored settings.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }

    void radiusText_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 km") << 1.0 << "0.62 miles (1.00 km)";
        QTest::newRow("2.5 km") << 2.5 << "1.55 miles (2.50 km)";
        QTest::newRow("50 km") << 50.0 << "31.07 miles (50.00 km)";
    }

    // Miles come first, both values with two decimals: 2.5 km × 0.621371 = 1.553, shown as 1.55.
    void radiusText()
    {
        QFETCH(double, km);
        QTEST(formatDistanceKmMiles(km), "text");
    }

    // The limit is inclusive: a second tap 18 px from a corner still counts as being on it, and
    // one at 19 px adds a corner. That the latter adds instead of moving also shows that a new
    // corner isn't left selected.
    void tapNearACornerAddsNothing_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("corners");
        QTest::newRow("18 px away") << 18 << 1;
        QTest::newRow("19 px away") << 19 << 2;
    }

    void tapNearACornerAddsNothing()
    {
        QFETCH(int, offset);
        Fixture f(true);
        f.editor.setShapeType(ZoneShapeType::polygon);
        const QPoint corner(500, 200);
        QTest::mouseClick(f.map(), Qt::LeftButton, {}, corner);
        QCOMPARE(f.editor.polygonPoints().size(), 1);
        QTest::mouseClick(f.map(), Qt::LeftButton, {}, corner + QPoint(offset, 0));
        // The cast is needed because QTEST compares with an int column, while size() returns a
        // wider type.
        QTEST(int(f.editor.polygonPoints().size()), "corners");
    }

    // A press on a corner is settled by how far the pointer travels: 5 and 7 px count as taps,
    // which switch the selection on and off, while 50 px (40 across, 30 down) is a drag.
    void cornerPressSelectsDragMoves()
    {
        Fixture f(true);
        f.editor.setShapeType(ZoneShapeType::polygon);
        for (QPoint at : {QPoint(400, 150), QPoint(600, 150), QPoint(500, 300)})
            QTest::mouseClick(f.map(), Qt::LeftButton, {}, at);
        QCOMPARE(f.editor.polygonPoints().size(), 3);
        const GeoPoint before = f.editor.polygonPoints().at(0);

        drag(f.map(), QPoint(400, 150), QPoint(407, 150));   // 7 px: a tap
        QCOMPARE(f.editor.polygonPoints().at(0), before);
        QCOMPARE(f.editor.selectedPointIndex(), std::optional<int>(0));
        // The second tap on the same corner clears the selection. It starts at the old pixel,
        // which works because the 7 px tap left the corner where it was.
        drag(f.map(), QPoint(400, 150), QPoint(405, 150));
        QCOMPARE(f.editor.selectedPointIndex(), std::nullopt);

        drag(f.map(), QPoint(400, 150), QPoint(440, 180));   // a drag moves it and keeps it selected
        QCOMPARE(f.screenOf(f.editor.polygonPoints().at(0)), QPoint(440, 180));
        QCOMPARE(f.editor.selectedPointIndex(), std::optional<int>(0));
        QVERIFY(!f.editor.isDraggingHandle());
        // With a corner selected a map tap moves it there.
        QTest::mouseClick(f.map(), Qt::LeftButton, {}, QPoint(300, 350));
        QCOMPARE(f.editor.polygonPoints().size(), 3);
        QCOMPARE(f.screenOf(f.editor.polygonPoints().at(0)), QPoint(300, 350));
    }

    void radiusHandles()
    {
        Fixture f(true);
        f.map()->setCamera(f.editor.center(), 7);   // room for 50 km and more on the screen
        const QPoint east = f.map()->handlePositions().at(0).toPoint();
        const QPoint centre = f.screenOf(f.editor.center());
        // 60 km lies beyond the largest radius, so the drag has to end at exactly 50 km.
        const QPointF far = f.map()->toScreen(LocationService::calculatePerimeterPoint(f.editor.center(), 60, 90));
        const GeoPoint camera = f.map()->center();
        drag(f.map(), east, far.toPoint());
        QCOMPARE(f.editor.radiusKm(), 50.0);
        QCOMPARE(f.map()->center(), camera);   // the map did not pan
        // The handles are read again because they moved with the new radius. Dropping one on the
        // centre asks for about 0 km and gives the smallest radius, 0.1 km.
        drag(f.map(), f.map()->handlePositions().at(1).toPoint(), centre);
        QCOMPARE(f.editor.radiusKm(), 0.1);
        // A tap moves the centre and keeps the radius.
        QTest::mouseClick(f.map(), Qt::LeftButton, {}, centre + QPoint(100, 60));
        // This also shows that the camera stays put: had the map followed its new centre, that
        // point would no longer be at the tapped pixel.
        QCOMPARE(f.screenOf(f.editor.center()), centre + QPoint(100, 60));
        QCOMPARE(f.editor.radiusKm(), 0.1);
    }

    void opensOnTheZones()
    {
        Fixture f(false,
                  R"({"data":[{"Id":"1","latitude":10,"longitude":20},{"Id":"2","latitude":12,"longitude":24}]})");
        // The camera opens midway between the zones: (10 + 12) / 2 = 11 and (20 + 24) / 2 = 22.
        // Without zones it opens on the restaurant.
        QVERIFY(std::abs(f.map()->center().latitude - 11) < 1e-9);
        QVERIFY(std::abs(f.map()->center().longitude - 22) < 1e-9);
        QCOMPARE(f.map()->zoom(), 12.5);
        Fixture none(false);
        QCOMPARE(none.map()->center(), none.editor.restaurantLocation());
    }

    void viewModeOnlyShows()
    {
        Fixture f(false);
        const GeoPoint centre = f.editor.center();
        QTest::mouseClick(f.map(), Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(f.editor.center(), centre);
        QVERIFY(f.editor.polygonPoints().isEmpty());
        QCOMPARE(f.canvas->findChildren<QToolButton *>().size(), 0);
        QPushButton *satellite = nullptr;
        // Either the key or the English text is accepted, so the search works with or without
        // loaded translations. Choosing the tiles stays possible in view mode, unlike editing.
        for (QPushButton *button : f.canvas->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("mapTileSatellite") || button->text() == QStringLiteral("Satellite"))
                satellite = button;
        QVERIFY(satellite);
        satellite->click();
        QVERIFY(f.editor.useSatelliteTiles());
    }

    void narrowLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("round");
        QTest::newRow("767") << 767 << true;
        QTest::newRow("768") << 768 << false;
    }

    // Both round buttons exist at either width and only their visibility changes. From 768 px on,
    // three buttons in the header take their place. isVisible() is true only inside a shown
    // window, which the fixture provides.
    void narrowLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, round);
        Fixture f(true, "{\"data\":[]}", width);
        const QList<QToolButton *> roundButtons = f.canvas->findChildren<QToolButton *>();
        QCOMPARE(roundButtons.size(), 2);
        QCOMPARE(roundButtons.first()->isVisible(), round);
        int headerButtons = 0;
        for (QPushButton *button : f.canvas->findChildren<QPushButton *>())
            if (button->isVisible() && button->parentWidget()->objectName() == QStringLiteral("zoneMapHeader"))
                ++headerButtons;
        QCOMPARE(headerButtons, round ? 0 : 3);
    }

private:
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestZoneMapCanvas)
#include "tst_zone_map_canvas.moc"
