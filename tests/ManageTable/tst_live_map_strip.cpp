// The live map's floor strip against the real editor state: which merge
// buttons show, a sync while offline sends nothing, and the reservations
// button leads to the list only where there is one to open; the strip
// never makes a narrow window wider.
#include "ManageTable/live_map/new_table_home_page.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "shared/toast/custom_toast.h"
#include "recording_table_tap.h"
#include "table_test_world.h"

#include <QPushButton>
#include <QTest>

using managetable::LiveMapServices;
using managetable::MainPageProvider;
using managetable::NewTableHomePage;
using tabletest::TableWorld;

class TestLiveMapStrip : public QObject {
    Q_OBJECT

    std::unique_ptr<TableWorld> m_world;
    std::unique_ptr<MainPageProvider> m_tables;
    std::shared_ptr<tabletest::RecordingTap> m_tap;
    bool m_online = true;

    std::unique_ptr<NewTableHomePage> page(std::function<void()> reservations = {}, bool phone = false)
    {
        LiveMapServices services;
        services.phone = phone;
        services.reservations = std::move(reservations);
        services.tables = m_tables.get();
        services.online = [this] { return m_online; };
        services.tap = m_tap;
        return std::make_unique<NewTableHomePage>(std::move(services));
    }

    static QPushButton *button(QWidget &page, const char *name)
    {
        return page.findChild<QPushButton *>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        m_world = std::make_unique<TableWorld>();
        QVERIFY(m_world->start());
        m_tables = std::make_unique<MainPageProvider>(*m_world->api, *m_world->store);
        m_tap = std::make_shared<tabletest::RecordingTap>();
        m_online = true;
    }

    void cleanup()
    {
        m_tables.reset();
        m_world.reset();
    }

    void mergeButtons()
    {
        auto map = page();
        QVERIFY(button(*map, "mergeToggle"));
        QVERIFY(!button(*map, "saveMerge"));
        button(*map, "mergeToggle")->click();
        QVERIFY(m_tables->isMergeTable());
        QTest::qWait(0);
        QVERIFY(button(*map, "saveMerge"));

        m_tap->seatWiseOn = true;
        auto seatWiseMap = page();
        QVERIFY(!button(*seatWiseMap, "mergeToggle"));
        QVERIFY(button(*seatWiseMap, "saveMerge"));
    }

    void offlineSyncSendsNothing()
    {
        auto map = page();
        m_online = false;
        m_world->server.clearRequests();
        button(*map, "syncTables")->click();
        QTest::qWait(20);
        QCOMPARE(m_tap->calls, QStringList{"fail: please_check_your_internet_connection"});
        QVERIFY(m_world->server.requests().isEmpty());
    }

    void reservationsButton()
    {
        QVERIFY(!button(*page(), "reservations"));

        int opened = 0;
        auto map = page([&opened] { ++opened; });
        button(*map, "reservations")->click();
        QCOMPARE(opened, 1);
        // The strip is built anew when merging starts; the button still leads on.
        button(*map, "mergeToggle")->click();
        QTest::qWait(0);
        button(*map, "reservations")->click();
        QCOMPARE(opened, 2);
    }

    void narrowWindowKeepsItsWidth()
    {
        auto map = page([] {}, true);
        map->resize(400, 600);
        map->show();
        QVERIFY(QTest::qWaitForWindowExposed(map.get()));
        // Every button at once: sync, reservations, cancel and save merging.
        button(*map, "mergeToggle")->click();
        QTRY_VERIFY(button(*map, "saveMerge"));
        QCOMPARE(map->width(), 400);
        // What does not fit is reached sideways; the first button shows whole.
        QTest::qWait(20);
        const QPushButton *sync = button(*map, "syncTables");
        QCOMPARE(sync->visibleRegion().boundingRect().size(), sync->size());
    }
};

QTEST_MAIN(TestLiveMapStrip)
#include "tst_live_map_strip.moc"
