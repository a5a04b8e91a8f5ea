// The zone screens: the form's checks, what the fields open with, the
// delivery-time picker, the buttons of add and edit mode, a save through the
// form on the stand-in, and the management screen's states and widths.
#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/add_edit_zone_view.h"
#include "admin_module/delivery_zone/view/manage_delivery_zone_view.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/delivery_zone/view/zone_controls.h"
#include "admin_module/profile/repository/profile_repository.h"

#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/navigation/navigator.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace deliveryzone;

class TestZoneScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    // No translations are loaded here, so the messages contain the bare keys, joined with the
    // label "Zone" where the rule takes one. An empty message means the input is accepted.
    void checks_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("message");
        // Blanks alone count as empty, while blanks around a name do no harm.
        QTest::newRow("name empty") << "required"
                                    << "   " << 0.0 << "Zone isRequired";
        QTest::newRow("name given") << "required"
                                    << " Old Town " << 0.0 << "";
        QTest::newRow("fee 0") << "numeric"
                               << "0" << 0.0 << "";
        QTest::newRow("fee -1") << "numeric"
                                << "-1" << 0.0 << "enterValidPositiveNumberFor Zone";
        QTest::newRow("fee inf") << "numeric"
                                 << "inf" << 0.0 << "enterValidPositiveNumberFor Zone";
        QTest::newRow("fee empty") << "numeric"
                                   << "" << 0.0 << "Zone isRequired";
        QTest::newRow("free empty") << "free"
                                    << " " << 0.0 << "freeDeliveryAmountIsRequired";
        // Zero is refused even when the minimum order is 0, unlike the fee, where 0 is allowed.
        QTest::newRow("free 0") << "free"
                                << "0" << 0.0 << "enterValidAmount";
        // The amount must be strictly above the minimum order: 100 against 100 is refused, 100.5
        // is accepted.
        QTest::newRow("free equal") << "free"
                                    << "100" << 100.0 << "shouldBeHigherThanMinimumOrderAmount";
        QTest::newRow("free above") << "free"
                                    << "100.5" << 100.0 << "";
    }

    void checks()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(double, minimum);
        const QString label = QStringLiteral("Zone");
        // The rule column picks the validator; only the free-delivery one uses the minimum. A
        // validator returns no value for good input, which value_or() turns into the empty text of
        // the table.
        const std::optional<QString> message = rule == QLatin1String("required") ? validateRequired(text, label)
                                               : rule == QLatin1String("numeric")
                                                   ? validateNumeric(text, label)
                                                   : validateFreeDeliveryMinOrder(text, minimum);
        QTEST(message.value_or(QString()), "message");
    }

    // The whole way through the form: an empty name is refused and nothing
    // is sent; typed decimals are what the stand-in keeps; an edited zone
    // opens with its amounts as stored; save-and-add-another starts afresh.
    void formOnTheStandIn()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController zones(profile, repository);
        ZoneTileCache tiles(m_dir.filePath(QStringLiteral("tiles")));
        QCoro::waitFor(zones.loadZones());
        zones.startAddZone();

        AddEditZoneView add({&zones, &tiles}, false);
        // Emptied before the view is shown, so that the map asks for no tiles.
        add.findChild<ZoneMapCanvas *>()->map()->setTileUrl({});
        add.resize(1000, 800);
        add.show();
        QVERIFY(add.addAnotherButton());
        ZoneFormFields *form = add.form();
        // A new zone opens with an empty amount, not with a 0 the user would have to delete first.
        QVERIFY(form->minOrderField()->edit()->text().isEmpty());
        form->minOrderField()->edit()->setText(QStringLiteral("12.75"));
        form->feeField()->edit()->setText(QStringLiteral("2.5"));
        form->freeDeliveryField()->edit()->setText(QStringLiteral("30"));
        // The amounts are valid by now, so the missing name is the only reason to refuse.
        add.primaryButton()->click();
        QVERIFY(!form->nameField()->message().isEmpty());
        QVERIFY(zones.zones().isEmpty());

        form->nameField()->edit()->setText(QStringLiteral("Centre"));
        // Read before the click, because a successful save-and-add-another raises it by one.
        const int version = zones.formVersion();
        add.addAnotherButton()->click();
        QTRY_COMPARE(zones.zones().size(), 1);
        QTRY_COMPARE(zones.formVersion(), version + 1);
        // The view puts a new form in place of the old one. From here on the old pointer may only
        // be compared, not used; the fields have to be reached through add.form() again.
        QTRY_VERIFY(add.form() != form);
        QVERIFY(add.form()->nameField()->edit()->text().isEmpty());
        QCOMPARE(zones.deliveryTime(), QStringLiteral("10 Minutes"));
        QCOMPARE(zones.zones().first().minOrderAmount, 12.75);
        QCOMPARE(zones.zones().first().deliveryFee, 2.5);

        // The controller must hold the zone before the edit view is built, since the fields are
        // read right after construction, without show() or waiting.
        zones.startEditZone(zones.zones().first().id);
        AddEditZoneView edit({&zones, &tiles}, true);
        edit.findChild<ZoneMapCanvas *>()->map()->setTileUrl({});
        // Saving and adding another is offered in add mode only; in edit mode the accessor returns
        // null.
        QVERIFY(!edit.addAnotherButton());
        QCOMPARE(edit.form()->minOrderField()->edit()->text(), QStringLiteral("12.75"));
        // Amounts appear without padding zeros: 2.5, not 2.50, and 30, not 30.0.
        QCOMPARE(edit.form()->feeField()->edit()->text(), QStringLiteral("2.5"));
        QCOMPARE(edit.form()->freeDeliveryField()->edit()->text(), QStringLiteral("30"));
    }

    void deliveryTimePicker()
    {
        // No server is started here: the picker works on the controller's state alone, and the
        // test neither loads nor saves.
        ApiClient client(standin::settingsFor(1));
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController zones(profile, repository);
        DeliveryTimePicker picker(zones);
        picker.show();
        picker.togglePanel();
        QVERIFY(picker.panel()->isVisible());
        QTest::keyClick(picker.customEntry(), Qt::Key_Return);   // empty: nothing, the panel stays
        QVERIFY(picker.panel()->isVisible());
        // The letter is dropped as it is typed, so "4a5" leaves 45.
        QTest::keyClicks(picker.customEntry(), QStringLiteral("4a5"));
        QCOMPARE(picker.customEntry()->text(), QStringLiteral("45"));
        QTest::keyClick(picker.customEntry(), Qt::Key_Return);
        QVERIFY(!picker.panel()->isVisible());
        picker.togglePanel();
        // The same time is entered a second time. The entry has to start afresh when the panel
        // reopens, or the text would become 4545; and the list of options must still hold "45
        // Minutes" just once.
        QTest::keyClicks(picker.customEntry(), QStringLiteral("45"));
        QTest::keyClick(picker.customEntry(), Qt::Key_Return);
        QCOMPARE(zones.deliveryTimeOptions().count(QStringLiteral("45 Minutes")), 1);
        QCOMPARE(zones.deliveryTime(), QStringLiteral("45 Minutes"));
    }

    void managementStates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("phone") << 360 << false;
        QTest::newRow("767") << 767 << false;
        QTest::newRow("768") << 768 << true;
    }

    void managementStates()
    {
        QFETCH(int, width);
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController zones(profile, repository);
        ZoneTileCache tiles(m_dir.filePath(QStringLiteral("tiles")));
        auto *screen = new ManageDeliveryZoneView({&zones, &tiles});
        screen->resize(width, 700);
        screen->show();
        // Nothing in the test calls loadZones(); the screen brings the load about itself, so the
        // page is waited for.
        QTRY_COMPARE(screen->shownPage(), 1);   // the empty state once loaded
        // The wrapped second line of the empty state gets the height of its lines.
        auto *subtitle = screen->findChild<QLabel *>(QStringLiteral("noZonesSubtitle"));
        QVERIFY(subtitle);
        subtitle->setText(QStringLiteral("Add a zone to tell customers where you deliver, what it costs and from which "
                                         "order amount delivery is free."));
        QTRY_VERIFY(subtitle->isVisible());
        // Lets pending layout events run, so that the height below belongs to the new, longer
        // text.
        QTest::qWait(0);
        QVERIFY2(subtitle->height() >= subtitle->heightForWidth(subtitle->width()),
                 qPrintable(QStringLiteral("%1 high for %2")
                                .arg(subtitle->height())
                                .arg(subtitle->heightForWidth(subtitle->width()))));

        zones.startAddZone();
        zones.setZoneName(QStringLiteral("Centre"));
        zones.setFreeDeliveryMinOrderAmount(30);
        // Saved through the controller, not the form. The screen must have changed to page 2 by
        // the time the save returns, as the next check doesn't wait.
        QVERIFY(QCoro::waitFor(zones.saveZone(false)));
        QCOMPARE(screen->shownPage(), 2);
        // The maps are searched for only now, with a zone in the list.
        for (ZoneMapCanvas *canvas : screen->findChildren<ZoneMapCanvas *>())
            canvas->map()->setTileUrl({});
        // Existence is checked, not visibility: only the layout that fits the width is built, the
        // table from 768 px on and the overview tile below that.
        QTEST(bool(screen->findChild<QWidget *>(QStringLiteral("zoneDataTable"))), "table");
        QCOMPARE(bool(screen->findChild<QWidget *>(QStringLiteral("zoneOverviewTile"))), width < 768);

        // Cancelling the dialog deletes nothing; confirming ends in the empty state.
        DeleteZoneDialog keep([] { QFAIL("confirmed"); });
        keep.reject();
        QCOMPARE(zones.zones().size(), 1);
        // A copy, also captured by value, because deleting removes the zone it was read from.
        const QString id = zones.zones().first().id;
        DeleteZoneDialog confirm([&zones, id] { QCoro::waitFor(zones.deleteZone(id)); });
        confirm.findChild<ZoneCustomButton *>(QStringLiteral("yesDeleteZone"))->click();
        QTRY_COMPARE(screen->shownPage(), 1);
        // Deleted while the controller and the tile cache it points to are still alive.
        delete screen;
    }

private:
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestZoneScreens)
#include "tst_zone_screens.moc"
