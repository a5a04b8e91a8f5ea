// The additional-menu screens against the local stand-in: a lunch menu made
// from the list through both editor pages comes back on the list switched on
// for the counter; a price field takes no letters; Save with nothing ticked
// is refused; the default menu's counter switch goes back when the server
// refuses it; on a narrow window every row control stays inside it; the
// time page's rows and boxes keep their measures.
#include "admin_module/additional_menu/state/additional_menu_provider.h"
#include "admin_module/additional_menu/repository/additional_menu_repository.h"
#include "admin_module/additional_menu/view/additional_menu_screens.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace additionalmenu;

// Qt Test runs init() and cleanup() around each test function and data row, so a test starts on
// the list screen with a new stub server, client, repository and provider. The screens work on the
// same provider that the tests hold as m_menus. That lets a step be clicked on the screen and
// checked in the state, or set in the state and checked on the screen.
class TestAdditionalMenuScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        // The toast checks compare whole lists of texts, so a toast left over from an earlier test
        // would make them fail.
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check inside a helper only leaves that helper. init() has to look for the
        // failure itself, or it would go on to build a client for a server that did not start.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        // Each object takes a reference to the one made before it, which fixes the order here and
        // the reverse order in cleanup().
        m_repository = std::make_unique<AdditionalMenuRepository>(*m_client);
        m_menus = std::make_unique<AdditionalMenuProvider>(*m_repository);
        navigatorKey().push(new AdditionalMenuScreen({m_menus.get(), nullptr}));
        // Waiting for the row of menu 7 means the list has loaded from the stub before a test body
        // begins. list() is tested first because it is null while another screen is on top.
        QTRY_VERIFY(list() && list()->rowOf(7));
    }

    void cleanup()
    {
        // Some tests leave the window 400 pixels wide; the others count on the wide layout.
        m_host.resize(1280);
        // The screens were given a bare pointer to the provider, so the host is cleared while the
        // provider still exists.
        m_host.clear();
        m_menus.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    void aLunchMenuMadeOnTheScreensReachesTheCounter()
    {
        QTest::mouseClick(list()->findChild<QPushButton *>(QStringLiteral("additionalMenuAdd")), Qt::LeftButton);
        auto *time = qobject_cast<AdditionalMenuTimePage *>(navigatorKey().current());
        QVERIFY(time);
        QTest::keyClicks(time->nameField(), QStringLiteral("Set Lunch"));
        QCOMPARE(m_menus->menuName(), QStringLiteral("Set Lunch"));
        // The times go in through the provider instead of a picker. Day 0's second box then has to
        // show the end time, which proves that the page follows the state.
        m_menus->updateDaySelection(0, QStringLiteral("12:00 PM"), QStringLiteral("02:30 PM"), std::nullopt);
        QCOMPARE(time->timeBox(0, 1)->text(), QStringLiteral("02:30 PM"));
        QTest::mouseClick(time->findChild<QPushButton *>(QStringLiteral("applyToAll")), Qt::LeftButton);
        // Day 4 was never set by hand, so its start time can only have come from the apply-to-all
        // click.
        QCOMPARE(time->timeBox(4, 0)->text(), QStringLiteral("12:00 PM"));

        QTest::mouseClick(time->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AdditionalMenuSavePage *>(navigatorKey().current()));
        auto *prices = qobject_cast<AdditionalMenuSavePage *>(navigatorKey().current());
        QTest::mouseClick(prices->saveButton(), Qt::LeftButton);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{QStringLiteral("Please select at least one category")});

        // findChild() also finds hidden widgets, so the box is there before its category is
        // opened. A real click needs it visible, hence the wait after expanding.
        auto *margherita = prices->findChild<QCheckBox *>(QStringLiteral("item_101"));
        QVERIFY(margherita);
        QTest::mouseClick(prices->findChild<QToolButton *>(QStringLiteral("expand_1")), Qt::LeftButton);
        QTRY_VERIFY(margherita->isVisible());
        margherita->click();
        // isChecked() is also true for a partly ticked box, so this shows that the category took
        // notice of the item, not that all its items are ticked.
        QVERIFY(prices->findChild<QCheckBox *>(QStringLiteral("category_1"))->isChecked());
        QLineEdit *price = prices->priceField(101);
        QVERIFY(price);
        // With the old price selected, the first key replaces it; otherwise the digits would be
        // added to the existing text.
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("6x.5"));   // the letter is not taken
        QCOMPARE(price->text(), QStringLiteral("6.5"));

        // The spinner is measured only if it is still there right after the click, so a save that
        // ends quickly does not fail the test.
        QTest::mouseClick(prices->saveButton(), Qt::LeftButton);
        // While it saves the button shows a 20-pixel spinner.
        if (const auto *spinner = prices->saveButton()->findChild<ProgressSpinner *>())
            QCOMPARE(spinner->sizeHint(), QSize(20, 20));
        QTRY_VERIFY(qobject_cast<AdditionalMenuScreen *>(navigatorKey().current()));
        // The number 9 for the new menu depends on the stub's starting data, which init() renews
        // for each test.
        QTRY_VERIFY(list()->rowOf(9));
        QVERIFY(list()->rowOf(9)->findChild<ToggleSwitch *>(QStringLiteral("counterSwitch"))->isChecked());

        // The counter's own repository asks the server again, so this part rests on what was
        // stored there and not on what the provider remembers.
        menu::MenuRepository counter(*m_client, nullptr);
        // Without this flag an empty answer, or one that lacks the menu, would skip the price
        // check and still pass.
        bool offered = false;
        for (const menu::MenuModel &m : QCoro::waitFor(counter.getAdditionalMenus())) {
            if (m.menuName != QStringLiteral("Set Lunch"))
                continue;
            offered = true;
            QCOMPARE(m.categoryList->front().itemListWidget->front().price, 6.5);
        }
        QVERIFY(offered);
    }

    void theDefaultCounterSwitchShowsWhatTheServerTook()
    {
        auto *counterSwitch = list()->rowOf(0)->findChild<ToggleSwitch *>(QStringLiteral("counterSwitch"));
        QVERIFY(counterSwitch->isChecked());
        m_stub.reset();   // the server is gone
        counterSwitch->click();
        QTRY_VERIFY(!testsupport::toastTexts(CustomToast::Kind::Failure).isEmpty());
        // The row is looked up again instead of using counterSwitch, because the list may have
        // rebuilt its rows after the refusal.
        QTRY_VERIFY(list()->rowOf(0));
        QVERIFY(list()->rowOf(0)->findChild<ToggleSwitch *>(QStringLiteral("counterSwitch"))->isChecked());
        // Despite its name, this flag is true while the default menu's switch is on, so it has to
        // stay true after the failed change.
        QVERIFY(m_menus->shouldDisableDefault());
    }

    void aNarrowWindowCutsNoRowControlOff()
    {
        m_host.resize(400);
        // Narrow rows take two lines: the switches sit below the name.
        const auto twoLines = [this] {
            const QWidget *menu = list()->rowOf(7);
            if (!menu)
                return false;
            const auto *name = menu->findChild<QLabel *>(QStringLiteral("menuName"));
            const auto *counter = menu->findChild<ToggleSwitch *>(QStringLiteral("counterSwitch"));
            return name->height() > 0 && counter->y() > name->geometry().bottom();
        };
        QTRY_VERIFY(twoLines());
        // The control's rectangle is moved into window coordinates, and contains() accepts it only
        // if it lies wholly inside the window.
        const auto inside = [this](const QWidget *control) {
            const QRect onWindow(control->mapTo(&m_host.window(), QPoint(0, 0)), control->size());
            return control->isVisible() && m_host.window().rect().contains(onWindow);
        };
        // Row 0 is the default menu and row 7 one from the stub; the two rows need not hold the
        // same controls.
        for (const int id : {0, 7}) {
            QWidget *row = list()->rowOf(id);
            QVERIFY(row && row->isVisible());
            for (const QWidget *control : row->findChildren<QWidget *>())
                QVERIFY2(inside(control),
                         qPrintable(QStringLiteral("%1 of row %2").arg(control->objectName()).arg(id)));
        }

        QTest::mouseClick(list()->findChild<QPushButton *>(QStringLiteral("additionalMenuAdd")), Qt::LeftButton);
        auto *time = qobject_cast<AdditionalMenuTimePage *>(navigatorKey().current());
        QVERIFY(time);
        QTRY_VERIFY(time->timeBox(6, 1)->isVisible());
        QVERIFY(!time->findChild<QPushButton *>(QStringLiteral("additionalMenuCancel"))->isVisible());
        QCOMPARE(time->nextButton()->text(), QStringLiteral("+ Add Item"));
        for (int day = 0; day < 7; ++day) {
            QWidget *row = time->findChild<QWidget *>(QStringLiteral("dayRow_%1").arg(day));
            QVERIFY(row);
            for (const QWidget *control : row->findChildren<QWidget *>()) {
                // The page scrolls down, not across: only the width counts.
                const QPoint at = control->mapTo(&m_host.window(), QPoint(0, 0));
                QVERIFY2(control->isVisible() && at.x() >= 0 && at.x() + control->width() <= 400,
                         qPrintable(control->objectName()));
            }
        }
    }

    // The time page's day rows stand 20 pixels apart; a time box is 15 % of
    // a wide window wide and at most 40 % of a narrow one. The price page
    // fits its fields and buttons to the width.
    void theDayRowsAndTimeBoxesKeepTheirMeasures_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("wide") << 1280 << true;
        QTest::newRow("narrow") << 400 << false;
    }
    void theDayRowsAndTimeBoxesKeepTheirMeasures()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        m_host.resize(width);
        QTest::mouseClick(list()->findChild<QPushButton *>(QStringLiteral("additionalMenuAdd")), Qt::LeftButton);
        auto *time = qobject_cast<AdditionalMenuTimePage *>(navigatorKey().current());
        QVERIFY(time);
        QTRY_VERIFY(time->timeBox(6, 1)->isVisible());
        // Integer arithmetic gives 192 pixels for the 1280 window. The narrow window is held to a
        // limit instead: 400 * 40 / 100 is 160.
        const int box = width * 15 / 100;
        QTRY_VERIFY(wide ? time->timeBox(0, 0)->width() == box : time->timeBox(0, 0)->width() <= width * 40 / 100);
        for (int day = 0; day < 7; ++day)
            QCOMPARE(time->timeBox(day, 1)->width(), time->timeBox(0, 0)->width());
        for (int day = 0; day < 6; ++day) {
            const QWidget *row = time->findChild<QWidget *>(QStringLiteral("dayRow_%1").arg(day));
            const QWidget *next = time->findChild<QWidget *>(QStringLiteral("dayRow_%1").arg(day + 1));
            // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. A row
            // at 0 with height 40 has bottom 39, so the next one must start at 60.
            QCOMPARE(next->y() - (row->geometry().bottom() + 1), 20);
        }

        // The price page: Cancel on wide windows only, smaller price fields on narrow ones.
        QTest::keyClicks(time->nameField(), QStringLiteral("Brunch"));
        QTest::mouseClick(time->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AdditionalMenuSavePage *>(navigatorKey().current()));
        auto *prices = qobject_cast<AdditionalMenuSavePage *>(navigatorKey().current());
        QTRY_VERIFY(prices->priceField(101));
        QCOMPARE(prices->priceField(101)->size(), wide ? QSize(70, 30) : QSize(50, 25));
        QCOMPARE(prices->findChild<QPushButton *>(QStringLiteral("additionalMenuCancel"))->isVisibleTo(prices), wide);
    }

private:
    // Null whenever the top screen is not the list, which is why waits test it before calling
    // rowOf().
    AdditionalMenuScreen *list() const { return qobject_cast<AdditionalMenuScreen *>(navigatorKey().current()); }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AdditionalMenuRepository> m_repository;
    std::unique_ptr<AdditionalMenuProvider> m_menus;
};

TABLORIX_GUARDED_TEST_MAIN(TestAdditionalMenuScreens)
#include "tst_additional_menu_screens.moc"
