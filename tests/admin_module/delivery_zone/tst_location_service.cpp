// The zone geometry against known coordinates: distances, the points on a
// circle's edge, whether a point lies in a zone, and the corner order.
#include "admin_module/delivery_zone/service/location_service.h"

#include "support/guarded_test_main.h"

#include <QTest>

using namespace deliveryzone;

// Table-driven checks of the static functions of LocationService, with no widget or server
// involved. Each _data slot fills rows that the slot of the same name fetches one at a time, so a
// new case is a new row. calculatePerimeterPoint() is first checked against fixed coordinates and
// then used to build sample points for the zone test, so an error in it can show up in both
// places. The two metatype lines let GeoPoint and DeliveryZoneModel serve as column types.
Q_DECLARE_METATYPE(deliveryzone::GeoPoint)
Q_DECLARE_METATYPE(deliveryzone::DeliveryZoneModel)

namespace {

DeliveryZoneModel circle(GeoPoint center, double radiusKm)
{
    return DeliveryZoneModel(QString(), QStringLiteral("C"), QStringLiteral("10 Minutes"), 0, 0, 0,
                             ZoneShapeType::circle, QStringLiteral("#577DDB"), center, radiusKm, {});
}

// Centre and radius are the same constants for every polygon, so the rows built with this differ
// in their corners alone.
DeliveryZoneModel polygon(QList<GeoPoint> corners)
{
    return DeliveryZoneModel(QString(), QStringLiteral("P"), QStringLiteral("10 Minutes"), 0, 0, 0,
                             ZoneShapeType::polygon, QStringLiteral("#577DDB"), kDefaultCenter, 1, std::move(corners));
}

}   // namespace

class TestLocationService : public QObject {
    Q_OBJECT

private slots:
    void distances_data()
    {
        QTest::addColumn<GeoPoint>("from");
        QTest::addColumn<GeoPoint>("to");
        QTest::addColumn<double>("km");
        QTest::newRow("same point") << GeoPoint{21.1702, 72.8311} << GeoPoint{21.1702, 72.8311} << 0.0;
        // One degree of a great circle on a sphere of 6371 km is 6371 × π / 180 = 111.1949 km.
        QTest::newRow("one degree on the equator") << GeoPoint{0, 0} << GeoPoint{0, 1} << 111.1949;
        QTest::newRow("one degree of latitude") << GeoPoint{10, 20} << GeoPoint{11, 20} << 111.1949;
        // Paris to London on a sphere of 6371 km.
        QTest::newRow("Paris to London") << GeoPoint{48.8566, 2.3522} << GeoPoint{51.5074, -0.1278} << 343.556;
        // The longitudes differ by 359 degrees as plain numbers, yet the short way round is one
        // degree.
        QTest::newRow("across the date line") << GeoPoint{0, 179.5} << GeoPoint{0, -179.5} << 111.1949;
    }

    void distances()
    {
        QFETCH(GeoPoint, from);
        QFETCH(GeoPoint, to);
        QFETCH(double, km);
        // Within a metre: the sphere's radius is the library's.
        QVERIFY(std::abs(LocationService::calculateDistanceKm(from, to) - km) < 0.001);
        QVERIFY(std::abs(LocationService::calculateDistanceKm(to, from) - km) < 0.001);
    }

    // One km north is 1 / 111.1949 = 0.008993 degrees of latitude, so 21.1702 becomes 21.179193.
    // Going east, the same step is divided by the cosine of the latitude (about 0.9325), which
    // gives 0.009644 degrees of longitude.
    void perimeterPoints_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<GeoPoint>("expected");
        QTest::newRow("north") << 1.0 << 0.0 << GeoPoint{21.179193, 72.8311};
        QTest::newRow("east") << 1.0 << 90.0 << GeoPoint{21.170200, 72.840744};
        QTest::newRow("south") << 1.0 << 180.0 << GeoPoint{21.161207, 72.8311};
        QTest::newRow("west") << 1.0 << 270.0 << GeoPoint{21.170200, 72.821456};
        QTest::newRow("50 km north") << 50.0 << 0.0 << GeoPoint{21.619861, 72.8311};
    }

    void perimeterPoints()
    {
        QFETCH(double, km);
        QFETCH(double, bearing);
        QFETCH(GeoPoint, expected);
        const GeoPoint center{21.1702, 72.8311};
        const GeoPoint reached = LocationService::calculatePerimeterPoint(center, km, bearing);
        // The expected values have six decimals; 2e-6 degrees is roughly 0.2 m on the ground and
        // leaves room for their rounding.
        QVERIFY2(std::abs(reached.latitude - expected.latitude) < 2e-6,
                 qPrintable(QString::number(reached.latitude, 'f', 6)));
        QVERIFY2(std::abs(reached.longitude - expected.longitude) < 2e-6,
                 qPrintable(QString::number(reached.longitude, 'f', 6)));
        // The radius handle's point turns back into the radius.
        QVERIFY(std::abs(LocationService::calculateDistanceKm(center, reached) - km) < 1e-6);
    }

    void pointInZone_data()
    {
        QTest::addColumn<DeliveryZoneModel>("zone");
        QTest::addColumn<GeoPoint>("point");
        QTest::addColumn<bool>("inside");
        const GeoPoint c{21.1702, 72.8311};
        const DeliveryZoneModel ring = circle(c, 3);
        QTest::newRow("circle centre") << ring << c << true;
        QTest::newRow("circle 2.9 km east") << ring << LocationService::calculatePerimeterPoint(c, 2.9, 90) << true;
        QTest::newRow("circle 3.1 km south") << ring << LocationService::calculatePerimeterPoint(c, 3.1, 180) << false;
        // A pentagon around the centre, about 2 km across.
        QList<GeoPoint> corners;
        for (double bearing : {0.0, 72.0, 144.0, 216.0, 288.0})
            corners.append(LocationService::calculatePerimeterPoint(c, 2, bearing));
        const DeliveryZoneModel pentagon = polygon(corners);
        QTest::newRow("pentagon centre") << pentagon << c << true;
        // The corners lie 2 km from the centre, but the middles of the sides only 2 × cos 36° =
        // 1.62 km. The samples at 1 km and 2.5 km keep clear of that band, so their answers don't
        // depend on the bearing.
        QTest::newRow("pentagon 1 km north") << pentagon << LocationService::calculatePerimeterPoint(c, 1, 0) << true;
        QTest::newRow("pentagon 2.5 km west")
            << pentagon << LocationService::calculatePerimeterPoint(c, 2.5, 270) << false;
        QTest::newRow("two corners hold nothing") << polygon(corners.mid(0, 2)) << c << false;
        // A concave corner: the notch of an L is outside.
        const DeliveryZoneModel ell = polygon({{10, 10}, {10, 12}, {11, 12}, {11, 11}, {12, 11}, {12, 10}});
        QTest::newRow("L arm") << ell << GeoPoint{10.5, 11.5} << true;
        QTest::newRow("L notch") << ell << GeoPoint{11.5, 11.5} << false;
    }

    void pointInZone()
    {
        QFETCH(DeliveryZoneModel, zone);
        QFETCH(GeoPoint, point);
        QFETCH(bool, inside);
        QCOMPARE(LocationService::zoneContains(zone, point), inside);
    }

    void cornerOrder()
    {
        // Seen from the middle (10, 20), the expected order sw, se, ne, nw has the atan2 angles
        // -135, -45, 45 and 135 degrees. With north up that runs counter-clockwise, starting at
        // the south-west.
        const GeoPoint ne{11, 21}, sw{9, 19}, nw{11, 19}, se{9, 21};
        const QList<GeoPoint> given{ne, sw, nw, se};
        QCOMPARE(LocationService::sortPointsClockwise(given), (QList<GeoPoint>{sw, se, ne, nw}));
        // The caller's list must keep its own order; the sorted corners come back as a new list.
        QCOMPARE(given, (QList<GeoPoint>{ne, sw, nw, se}));
        // Two points come back as given. Sorted by angle, sw would have come first.
        QCOMPARE(LocationService::sortPointsClockwise({ne, sw}), (QList<GeoPoint>{ne, sw}));
        QVERIFY(LocationService::sortPointsClockwise({}).isEmpty());
    }
};

TABLORIX_GUARDED_TEST_MAIN(TestLocationService)
#include "tst_location_service.moc"
