// The rules the offer screens apply: the wizard's checks of the availability
// and the daily count, which offers each status tab lists and in what order,
// the card columns by width, the shared message with its fallbacks, and the
// WhatsApp links tried in turn; then the dashboard against the stand-in.
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"
#include "admin_module/real_time_offer/view/screen/real_time_offer_home_screen.h"
#include "admin_module/real_time_offer/view/widget/dashboard/offer_dashboard_widgets.h"
#include "admin_module/real_time_offer/view/widget/launch/launch_steps.h"
#include "admin_module/real_time_offer/view/widget/launch/share_offer_dialogs.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <QTemporaryDir>
#include <QTest>

using namespace realtimeoffer;

namespace {

// By default the offer covers 1 to 30 June 2025 and ends at 23:00, so at the fixed moment only its
// days and its start decide whether it runs. Empty days mean every day.
RealTimeOfferModel offer(qint64 id, const QString &days, const QString &start = QStringLiteral("2025-06-01"))
{
    RealTimeOfferModel made;
    made.id = id;
    made.startDate = start;
    made.endDate = QStringLiteral("2025-06-30");
    made.endTime = QStringLiteral("23:00:00");
    made.days = days;
    return made;
}

// Keeps the order of the list, so a comparison checks the sorting as well as the choice. An offer
// without an id appears as 0.
QList<qint64> idsOf(const QList<RealTimeOfferModel> &offers)
{
    QList<qint64> ids;
    for (const RealTimeOfferModel &one : offers)
        ids.append(one.id.value_or(0));
    return ids;
}

}   // namespace

// The rule tests call the screens' free functions on lists or on a provider with a freshly reset
// form; only the last test opens the home screen and loads offers. All of them share the
// preferences and the fixed clock set in initTestCase, and the expected lists depend on that
// Saturday.
class TestOfferScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
        // Saturday 7 June 2025, 13:00.
        appclock::startAt(QDateTime(QDate(2025, 6, 7), QTime(13, 0)));
    }

    // The clock is shared by the whole process, so the fixed moment is taken away once the last
    // test has run.
    void cleanupTestCase() { appclock::startAt(QDateTime()); }

    void availabilityChecks_data()
    {
        // Counted in days from 10 June 2025, the start date each row uses. The last column holds
        // the key of the message, empty when the form is accepted.
        QTest::addColumn<int>("endDayOffset");
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<bool>("noDays");
        QTest::addColumn<QString>("problem");
        // The limit itself is allowed: 60 minutes pass, while the 59 of the next row do not.
        QTest::newRow("same day, one hour") << 0 << QTime(10, 0) << QTime(11, 0) << false << "";
        QTest::newRow("a minute short") << 0 << QTime(10, 0) << QTime(10, 59) << false
                                        << "real_time_offer_offer_duration_must_be_at_least_1_hour";
        // The end date is three days later, yet the form is refused: the hour is measured between
        // the two times of day, not between the first and the last moment of the offer.
        QTest::newRow("equal times") << 3 << QTime(10, 0) << QTime(10, 0) << false
                                     << "real_time_offer_offer_duration_must_be_at_least_1_hour";
        // A start later than the end has its own message and must not be reported as too short.
        QTest::newRow("start after end") << 0 << QTime(11, 0) << QTime(10, 0) << false
                                         << "real_time_offer_please_select_valid_time";
        QTest::newRow("end a day before the start")
            << -1 << QTime(10, 0) << QTime(18, 0) << false << "real_time_offer_please_select_valid_end_date";
        QTest::newRow("no day active") << 2 << QTime(10, 0) << QTime(18, 0) << true
                                       << "real_time_offer_please_select_all_the_fields";
    }

    void availabilityChecks()
    {
        QFETCH(int, endDayOffset);
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(bool, noDays);
        QFETCH(QString, problem);
        // Client, repository and provider are made anew for each row, in the order in which they
        // depend on one another, so no form value carries over.
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        offers.resetForm();
        // Checked before any date is chosen: a reset form is incomplete, and this also shows that
        // the setters below are what make the accepted row pass.
        QCOMPARE(launchrules::availabilityProblem(offers).value_or(QString()),
                 QStringLiteral("real_time_offer_please_select_all_the_fields"));
        offers.setStartDate(QDate(2025, 6, 10));
        offers.setEndDate(QDate(2025, 6, 10).addDays(endDayOffset));
        offers.setStartTime(TimeOfDay{from.hour(), from.minute()});
        offers.setEndTime(TimeOfDay{to.hour(), to.minute()});
        // A reset form has all seven days switched on, so toggling each of them once leaves none.
        if (noDays)
            for (const QString &day : dates::weekdayNames())
                offers.toggleDay(day);
        // An accepted form gives no value, which is turned into the empty text of its row.
        QCOMPARE(launchrules::availabilityProblem(offers).value_or(QString()), problem);
    }

    void dailyCount_data()
    {
        // The count is tested as typed text, because the empty field and the overflowing number
        // could not be written as an int.
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        // Leading zeros do no harm: the text is judged by its value, here 7.
        QTest::newRow("leading zeros typed") << "007" << true;
        // Twenty digits go past 9223372036854775807, the largest signed 64-bit number, and must be
        // refused, not wrapped or cut.
        QTest::newRow("past a 64-bit number") << "99999999999999999999" << false;
    }

    void dailyCount()
    {
        QFETCH(QString, count);
        QTEST(launchrules::acceptsCount(count), "accepted");
    }

    void statusTabs()
    {
        // 1 runs today (Saturday); 2 does not run on Saturdays; 3 starts later.
        const QList<RealTimeOfferModel> active = {offer(1, QStringLiteral("Saturday")),
                                                  offer(2, QStringLiteral("Monday")),
                                                  offer(3, QString(), QStringLiteral("2025-06-20"))};
        // Offer 4 names Saturday as its day, yet it stays among the inactive ones: its place in
        // this list decides, not its schedule.
        const QList<RealTimeOfferModel> inactive = {offer(4, QStringLiteral("Saturday"))};
        // Being in the active list is not enough; the offer must also run today. Offer 2 fails on
        // the weekday and offer 3 on its start, 20 June.
        QCOMPARE(idsOf(offerlists::activeToday(active)), QList<qint64>({1}));
        // Needs both lists, since the active offers that do not run today are shown here too. An
        // offer thus appears under exactly one of the two tabs.
        QCOMPARE(idsOf(offerlists::inactive(inactive, active)), QList<qint64>({2, 3, 4}));
        // Passed in as 2, 1, 3, so the expected order cannot come from simply keeping the input.
        const QList<RealTimeOfferModel> all =
            offerlists::all({offer(2, QStringLiteral("Monday")), offer(1, QStringLiteral("Saturday")),
                             offer(3, QString(), QStringLiteral("2025-06-20"))});
        QCOMPARE(idsOf(all), QList<qint64>({1, 2, 3}));
        // The function also sets the flag on the offers it returns; the offers made above leave it
        // unset.
        QVERIFY(all.first().isRunning);
        QVERIFY(!all.last().isRunning);
    }

    void cardColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Together with the next row this marks the edge: 1350 is the last width with three
        // columns and 1351 the first with four.
        QTest::newRow("1351") << 1351 << 4;
        QTest::newRow("1350") << 1350 << 3;
        QTest::newRow("900") << 900 << 2;
        QTest::newRow("600") << 600 << 1;
    }

    void cardColumns()
    {
        QFETCH(int, width);
        QTEST(offerlists::columnsFor(width), "columns");
    }

    void sharedMessage()
    {
        // The base address given here comes back in the message's link, so the text checked below
        // depends on it.
        ApiClient client(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:1")));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        QCoro::waitFor(AppPref::setShopSubDomain(QString()));
        offers.resetForm();
        // Without an offer the message is built from the form. The form was just reset, so the
        // discount, dates and times checked here are the fallbacks. The dates lie in August 2026
        // although the clock stands at June 2025, so they are fixed texts and not worked out from
        // today.
        const QString fromForm = sharing::socialMessage(std::nullopt, offers);
        QVERIFY(fromForm.contains(QLatin1String("Enjoy a 20% discount")));
        QVERIFY(fromForm.contains(QLatin1String("Order Method: Dine In / Take Away\n")));
        QVERIFY(fromForm.contains(QLatin1String("Valid Date: 24/08/2026 - 25/08/2026\n")));
        QVERIFY(fromForm.contains(QLatin1String("Daily Timing: 09:30 AM - 04:30 PM\n")));
        QVERIFY(fromForm.contains(QLatin1String("Grab your offer now: http://127.0.0.1:1//Offers")));
        QVERIFY(fromForm.endsWith(QLatin1String("Don't miss out on this amazing deal!")));
        // Counts the line breaks of the whole message, blank lines included, so a line added or
        // lost shows up even where the checks above still hold.
        QCOMPARE(fromForm.count(u'\n'), 14);

        // Now a listed offer is passed, and its own values must win over the form's. With nothing
        // claimed, a total of 10 gives "10 left".
        RealTimeOfferModel listed;
        listed.discount = 15;
        listed.total = 10;
        listed.offerOrderMethod = QStringLiteral("2");
        const QString fromOffer = sharing::socialMessage(listed, offers);
        QVERIFY(fromOffer.contains(QLatin1String("Limited offers available: 10 left")));
        QVERIFY(fromOffer.contains(QLatin1String("Order Method: Dine In\n")));
        // An offer without a method falls back to both, in the opposite order to the form's "Dine
        // In / Take Away".
        listed.offerOrderMethod.clear();
        QVERIFY(sharing::socialMessage(listed, offers).contains(QLatin1String("Order Method: Take Away / Dine In\n")));

        // The sent offer of the form carries 0 without a discount, while the preview says 20.
        QCOMPARE(sharing::offerFromForm(offers).discount, std::optional<qint64>(0));
        // The untouched form sends both methods by number; of these, 2 is the one shown above as
        // "Dine In".
        QCOMPARE(sharing::offerFromForm(offers).offerOrderMethod, QStringLiteral("1,2"));
        QVERIFY(sharing::previewMessage(std::nullopt, offers).contains(QLatin1String("Enjoy a 20% discount")));
    }

    void whatsAppLinksInTurn()
    {
        ApiClient client(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:1")));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        offers.resetForm();
        QList<QUrl> tried;
        // The dialog gets its way of opening links from outside, so no application is started. The
        // link is noted first and then answered: the first two get false and the third gets true,
        // which forces the dialog through its fallbacks.
        ShareOfferDialog dialog(offers, std::nullopt, [&tried](const QUrl &url) {
            tried.append(url);
            return tried.size() == 3;
        });
        const QString message = dialog.message();
        dialog.share(0);
        // Exactly three: a refused link leads to the next one, and the first that opens ends the
        // search.
        QCOMPARE(tried.size(), 3);
        QCOMPARE(tried[0].scheme(), QStringLiteral("whatsapp"));
        // Compared in the fully encoded form, because toString() by default may show some escapes
        // as plain characters, and the ending would no longer match.
        QVERIFY(tried[2].toString(QUrl::FullyEncoded).endsWith(sharing::encoded(message)));
        QVERIFY(!sharing::encoded(message).contains(u' '));
        QVERIFY(!dialog.isVisible());
    }

    void dashboardShowsTheStandInsOffers()
    {
        const standin::Local standIn;
        // Without the server the waits below would only run out, so the test stops here with the
        // server's own error.
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        RealTimeOfferHomeScreen home(offers);
        home.resize(1280, 800);
        home.show();
        // Both conditions are needed: before the loading starts isLoading() may be false already,
        // while the list is still empty. The macro keeps the event loop running until they hold or
        // its time is up.
        QTRY_VERIFY(!offers.isLoading() && !offers.allOffers().isEmpty());
        // Waited for on its own, since the header may be filled later than the list. value(0)
        // gives an empty text as long as there is no figure.
        QTRY_COMPARE(home.header()->figures().value(0), QStringLiteral("1"));
        QCOMPARE(home.statusFilter()->shownState(), 1);
        QCOMPARE(idsOf(home.statusFilter()->shownOffers()), QList<qint64>({12}));
        // The list is read right after the switch, without waiting, so a tab must show its offers
        // within the call.
        home.statusFilter()->selectTab(1);
        QCOMPARE(idsOf(home.statusFilter()->shownOffers()), QList<qint64>({13, 14}));
        home.statusFilter()->selectTab(2);
        QCOMPARE(home.statusFilter()->shownOffers().first().id, std::optional<qint64>(12));
    }

private:
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestOfferScreens)
#include "tst_offer_screens.moc"
