// The meal slots' state holder: the slot-time text both ways, the form's
// rules, what an add, update and deletion send, and that a failure is told
// with the failure toast and leaves the form as it was.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/ui_lookups.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using settings::MealSlot;
using settings::MealSlotProvider;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using OptionalTime = std::optional<QTime>;
using OptionalText = std::optional<QString>;

// MealSlotProvider is run here without any meal-slot widgets, against a local server that gives
// canned replies and records what it was sent. initTestCase() prepares the shop, the language, the
// client and a window for the toasts once; init() puts back the default replies and empties the
// records before a test runs. The save tests fill a provider through fill() or startEditing(),
// await saveForm(), and compare requests, toasts and the state left behind. The metatype
// declarations let the optional and reply types travel through the columns of the test tables.
Q_DECLARE_METATYPE(testsupport::CannedReply)
Q_DECLARE_METATYPE(OptionalTime)
Q_DECLARE_METATYPE(OptionalText)

namespace {

// The paths serve twice: replies are registered under them, and recorded requests are looked up by
// them.
const QString kList = QStringLiteral("/api/UserMaster/GetMealSlotSettings");
const QString kAdd = QStringLiteral("/api/UserMaster/AddMealSlotSettings");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdateMealSlotSettings");
const QString kDelete = QStringLiteral("/api/UserMaster/DeleteMealSlotSettings");

// One id is a number and the other a string on purpose, since the provider must turn both into
// text: 7 is expected back as "7".
const QByteArray kTwoSlots = R"({"data":[
    {"id":7,"meal_slot_name":"Breakfast","start_time":"7:00 AM","end_time":"11:00 AM"},
    {"id":"8","meal_slot_name":"Lunch","start_time":"12:00 PM","end_time":"3:30 PM"}]})";

// Comparing names keeps the expected values short; order and duplicates still count.
QStringList namesOf(const QList<MealSlot> &meals)
{
    QStringList names;
    for (const MealSlot &slot : meals)
        names.append(slot.name);
    return names;
}

}   // namespace

class TestMealSlots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The store file is set before AppPref::init() so that the preferences are read from and
        // written to the temporary directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // This shop id comes back as shop_id in the expected bodies and in the deletion's query,
        // so a change here must be made there too.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // The toasts are compared with English sentences, so the locale is loaded before a test
        // can raise one.
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        QVERIFY(m_server.start());
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        // Toasts stay until a test closes them.
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
    }

    void init()
    {
        // The clock stands still, so toasts do not run out by themselves; one left from an earlier
        // test would show up in the next comparison.
        CustomToast::closeAll();
        m_server.clearRequests();
        // Tests replace these replies with failures or other lists on the same shared server.
        // Registering them again keeps such a change from reaching the next test.
        m_server.reply("GET", kList, CannedReply::json(kTwoSlots));
        m_server.reply("POST", kAdd, CannedReply::json(R"({"success":true})"));
        m_server.reply("POST", kUpdate, CannedReply::json(R"({"success":true})"));
        m_server.reply("DELETE", kDelete, CannedReply::json(R"({"success":true})"));
    }

    void formatTime_data()
    {
        QTest::addColumn<OptionalTime>("time");
        QTest::addColumn<QString>("text");
        // Hour 0 is written as 12 AM and hour 12 as 12 PM; neither can be had by just subtracting
        // 12.
        QTest::newRow("midnight") << OptionalTime(QTime(0, 0)) << "12:00 AM";
        QTest::newRow("noon") << OptionalTime(QTime(12, 0)) << "12:00 PM";
        QTest::newRow("last minute") << OptionalTime(QTime(23, 59)) << "11:59 PM";
        // The minute is padded to two digits but the hour is not: 9:05, not 09:05 or 9:5.
        QTest::newRow("padded minute") << OptionalTime(QTime(9, 5)) << "9:05 AM";
        QTest::newRow("afternoon") << OptionalTime(QTime(13, 0)) << "1:00 PM";
        // No time gives an empty text, not a made-up hour.
        QTest::newRow("none") << OptionalTime() << "";
    }

    void formatTime()
    {
        QFETCH(OptionalTime, time);
        QFETCH(QString, text);
        QCOMPARE(MealSlotProvider::formatTime(time), text);
    }

    void parseTime_data()
    {
        QTest::addColumn<OptionalText>("text");
        QTest::addColumn<OptionalTime>("time");
        // 12 AM means hour 0, so 12:30 AM is 0:30, while 12:15 PM keeps its hour. Other PM hours
        // gain 12: 7:45 pm becomes 19:45.
        QTest::newRow("after midnight") << OptionalText(QStringLiteral("12:30 AM")) << OptionalTime(QTime(0, 30));
        QTest::newRow("after noon") << OptionalText(QStringLiteral("12:15 PM")) << OptionalTime(QTime(12, 15));
        QTest::newRow("lower-case period") << OptionalText(QStringLiteral("7:45 pm")) << OptionalTime(QTime(19, 45));
        QTest::newRow("blanks around") << OptionalText(QStringLiteral(" 7:05 AM ")) << OptionalTime(QTime(7, 5));
        // From here on the text is refused, and the result is no time at all, not a partly read
        // one.
        QTest::newRow("no period") << OptionalText(QStringLiteral("7:45")) << OptionalTime();
        QTest::newRow("dot") << OptionalText(QStringLiteral("7.45 PM")) << OptionalTime();
        // Blanks around the text are dropped, but between minute and period exactly one is
        // accepted.
        QTest::newRow("two blanks") << OptionalText(QStringLiteral("7:45  PM")) << OptionalTime();
        QTest::newRow("not a minute") << OptionalText(QStringLiteral("7:xx AM")) << OptionalTime();
        // 13 is no hour of the 12-hour clock, so the text is refused and not read as 1 PM.
        QTest::newRow("off the clock") << OptionalText(QStringLiteral("13:00 PM")) << OptionalTime();
        QTest::newRow("empty") << OptionalText(QString()) << OptionalTime();
        QTest::newRow("none") << OptionalText() << OptionalTime();
    }

    void parseTime()
    {
        QFETCH(OptionalText, text);
        QFETCH(OptionalTime, time);
        QCOMPARE(MealSlotProvider::parseTime(text), time);
    }

    // Every minute of the day reads back as written.
    void everyMinuteReadsBack()
    {
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const QTime time(minute / 60, minute % 60);
            // Minute 785 is 13:05, is written as 1:05 PM and must be read as 13:05 again. Slots
            // loaded for editing rely on this: their text is parsed into the form and written anew
            // on saving.
            QCOMPARE(MealSlotProvider::parseTime(MealSlotProvider::formatTime(time)), OptionalTime(time));
        }
    }

    void formProblems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionalTime>("start");
        QTest::addColumn<OptionalTime>("end");
        QTest::addColumn<QString>("problem");   // empty: none
        const QString order = QStringLiteral("End time must be after start time");
        const QString fill = QStringLiteral("Please fill all required fields");
        QTest::newRow("lunch") << "Lunch" << OptionalTime(QTime(12, 0)) << OptionalTime(QTime(15, 0)) << "";
        // The shortest slot that passes: the end has to be strictly later, so 16:01 after 16:00 is
        // enough and the equal times in the next row are not.
        QTest::newRow("one minute") << "Tea" << OptionalTime(QTime(16, 0)) << OptionalTime(QTime(16, 1)) << "";
        QTest::newRow("equal times") << "Tea" << OptionalTime(QTime(16, 0)) << OptionalTime(QTime(16, 0)) << order;
        // Only the time of day is compared, so 2:00 counts as earlier than 22:00 and not as the
        // next morning.
        QTest::newRow("past midnight") << "Late night" << OptionalTime(QTime(22, 0)) << OptionalTime(QTime(2, 0))
                                       << order;
        // A name of nothing but blanks counts as missing, with the same message as a missing time.
        QTest::newRow("blank name") << "   " << OptionalTime(QTime(12, 0)) << OptionalTime(QTime(15, 0)) << fill;
        QTest::newRow("no end") << "Lunch" << OptionalTime(QTime(12, 0)) << OptionalTime() << fill;
    }

    // A problem is told with the failure toast, and nothing is sent.
    void formProblems()
    {
        QFETCH(QString, name);
        QFETCH(OptionalTime, start);
        QFETCH(OptionalTime, end);
        QFETCH(QString, problem);
        MealSlotProvider meals(*m_client);
        fill(meals, name, start, end);
        // formProblem() returns no value for a good form; value_or() maps that to the empty text
        // which the table uses for it.
        QCOMPARE(meals.formProblem().value_or(QString()), problem);
        // Good rows stop here, since sending a form is covered by the add and update tests.
        if (problem.isEmpty())
            return;
        // saveForm() is called directly, without acting on formProblem() first, to show that it
        // refuses the form by itself.
        QVERIFY(!QCoro::waitFor(meals.saveForm()));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{problem});
        // init() cleared the records and this test loads no list, so a single request of whatever
        // kind would come from the refused save.
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(meals.mealName(), name);
        QCOMPARE(meals.startTime(), start);
        QCOMPARE(meals.endTime(), end);
    }

    void anAddSendsTheFormAndEmptiesIt()
    {
        MealSlotProvider meals(*m_client);
        // The blanks around the name matter: they reach the server unchanged, as the body below
        // shows, so saving does not trim the name.
        fill(meals, QStringLiteral(" Tea "), QTime(16, 0), QTime(17, 30));
        QVERIFY(QCoro::waitFor(meals.saveForm()));
        // value(0) yields an empty record when nothing was sent, so the comparisons fail cleanly
        // instead of reading past the end of the list.
        const testsupport::RecordedRequest sent = m_server.requestsTo(kAdd).value(0);
        QCOMPARE(sent.method, QByteArray("POST"));
        // The body is compared byte by byte, which fixes the order of the keys as well as the time
        // texts: 16:00 is sent as 4:00 PM and 17:30 as 5:30 PM.
        QCOMPARE(sent.body, QByteArray(R"({"shop_id":"1001","meal_slot_name":" Tea ","start_time":"4:00 PM",)"
                                       R"("end_time":"5:30 PM"})"));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{QStringLiteral("Meal slot added successfully")});
        QVERIFY(meals.mealName().isEmpty());
        QVERIFY(!meals.startTime() && !meals.endTime());
        // The server keeps nothing, so Tea does not appear. The two canned names prove that a
        // reload followed the save, and the wait is there because that reload can outlast
        // saveForm().
        QTRY_COMPARE(namesOf(meals.mealSlots()), QStringList({QStringLiteral("Breakfast"), QStringLiteral("Lunch")}));
    }

    void anUpdateSendsTheIdAndEndsTheEdit()
    {
        MealSlotProvider meals(*m_client);
        QCoro::waitFor(meals.getMealSlots());
        // startEditing() copies the slot into the form and parses its time texts, so 7:00 AM is
        // held as QTime(7, 0).
        meals.startEditing(meals.mealSlots().first());
        QCOMPARE(meals.editingId(), OptionalText(QStringLiteral("7")));
        QCOMPARE(meals.startTime(), OptionalTime(QTime(7, 0)));
        // Only the name changes; the id and both times in the expected body must come from the
        // slot that was loaded.
        meals.setMealName(QStringLiteral("Early breakfast"));
        QVERIFY(QCoro::waitFor(meals.saveForm()));
        QCOMPARE(m_server.requestsTo(kUpdate).value(0).body,
                 QByteArray(R"({"id":"7","shop_id":"1001","meal_slot_name":"Early breakfast",)"
                            R"("start_time":"7:00 AM","end_time":"11:00 AM"})"));
        QVERIFY(!meals.isEditing());
        QVERIFY(!meals.editingId());
        QVERIFY(meals.mealName().isEmpty());
        // The reload it started ends here.
        QTRY_VERIFY(!meals.isLoading());
    }

    // The server did not take the save: the failure toast, and the form,
    // an edit included, stays for another try.
    void failedSavesKeepTheForm_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("toast");
        const QString generic = QStringLiteral("Something went wrong! Please try again.");
        // An empty object carries no message, so the general text is shown.
        QTest::newRow("add, status 500") << false << CannedReply::json("{}", 500) << generic;
        // This reply is given no error status. The false success flag alone must make it a
        // failure, and the server's message is shown.
        QTest::newRow("add, refused") << false << CannedReply::json(R"({"success":false,"message":"Slot exists"})")
                                      << "Slot exists";
        QTest::newRow("update, status 400")
            << true << CannedReply::json(R"({"message":"No such slot"})", 400) << "No such slot";
    }

    void failedSavesKeepTheForm()
    {
        QFETCH(bool, update);
        QFETCH(CannedReply, reply);
        QFETCH(QString, toast);
        // Only the route under test gets the failing reply; the list route still works, so a
        // reload would be answered and recorded.
        m_server.reply("POST", update ? kUpdate : kAdd, reply);
        MealSlotProvider meals(*m_client);
        // The slot is given directly instead of being loaded, so that no list request exists
        // before the save. The check at the end depends on this.
        if (update)
            meals.startEditing(
                {QStringLiteral("8"), QStringLiteral("Lunch"), QStringLiteral("12:00 PM"), QStringLiteral("3:30 PM")});
        else
            fill(meals, QStringLiteral("Tea"), QTime(16, 0), QTime(17, 0));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error (adding|updating) meal slot: ")));
        QVERIFY(!QCoro::waitFor(meals.saveForm()));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{toast});
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(meals.mealName(), update ? QStringLiteral("Lunch") : QStringLiteral("Tea"));
        QVERIFY(meals.startTime() && meals.endTime());
        QCOMPARE(meals.isEditing(), update);
        // The busy flags must be down after a failure too, or the form would look as if it were
        // still saving.
        QVERIFY(!meals.isAdding() && !meals.isUpdating());
        // A refused save changes nothing on the server, so it must not set off a reload.
        QVERIFY(m_server.requestsTo(kList).isEmpty());
    }

    void listReplies_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QStringList>("names");
        const QStringList before = {QStringLiteral("Breakfast"), QStringLiteral("Lunch")};
        // The list may come bare or inside "data", and an entry may lack its times.
        QTest::newRow("bare list") << CannedReply::json(R"([{"id":1,"meal_slot_name":"Tea"}])")
                                   << QStringList{QStringLiteral("Tea")};
        // An empty list is a valid answer and clears the slots, unlike a reply with no "data",
        // which leaves them alone.
        QTest::newRow("empty data") << CannedReply::json(R"({"data":[]})") << QStringList();
        QTest::newRow("no data") << CannedReply::json(R"({"success":true})") << before;
        // One bad entry rejects the whole reply: the good entry before it is not taken either, and
        // the earlier list stays.
        QTest::newRow("entry not an object") << CannedReply::json(R"({"data":[{"id":1},"Tea"]})") << before;
        QTest::newRow("status 500") << CannedReply::json("{}", 500) << before;
    }

    void listReplies()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QStringList, names);
        MealSlotProvider meals(*m_client);
        // The first load uses the default reply and sets up the Breakfast and Lunch that the table
        // calls "before". Without it, a kept list could not be told from an emptied one.
        QCoro::waitFor(meals.getMealSlots());
        m_server.reply("GET", kList, reply);
        QCoro::waitFor(meals.getMealSlots());
        QCOMPARE(namesOf(meals.mealSlots()), names);
        QVERIFY(!meals.isLoading());
    }

    // The numeric id 7 is the slot "7"; a refused deletion keeps the list.
    void deletions()
    {
        MealSlotProvider meals(*m_client);
        QCoro::waitFor(meals.getMealSlots());
        // The server does not really delete, so the next list reply is changed by hand to the
        // state after the deletion.
        m_server.reply("GET", kList, CannedReply::json(R"({"data":[{"id":"8","meal_slot_name":"Lunch"}]})"));
        m_server.clearRequests();
        QVERIFY(QCoro::waitFor(meals.deleteMealSlot(QStringLiteral("7"))));
        const testsupport::RecordedRequest sent = m_server.requestsTo(kDelete).value(0);
        QCOMPARE(sent.method, QByteArray("DELETE"));
        QCOMPARE(sent.query.toString(), QStringLiteral("id=7&shop_id=1001"));
        // No wait here, unlike after an add: the list must be right as soon as deleteMealSlot()
        // has finished.
        QCOMPARE(namesOf(meals.mealSlots()), QStringList{QStringLiteral("Lunch")});
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{QStringLiteral("Meal slot deleted successfully")});

        CustomToast::closeAll();
        m_server.reply("DELETE", kDelete, CannedReply::json("{}", 500));
        QTest::ignoreMessage(QtDebugMsg, "Error deleting meal slot: HTTP 500");
        // The list reply already holds only slot 8, so the list stays as it was, and the message
        // has to be the failure toast.
        QVERIFY(!QCoro::waitFor(meals.deleteMealSlot(QStringLiteral("8"))));
        QCOMPARE(namesOf(meals.mealSlots()), QStringList{QStringLiteral("Lunch")});
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{QStringLiteral("Something went wrong! Please try again.")});
        QVERIFY(!meals.isDeleting());
    }

private:
    // A time without a value is skipped, not cleared. The callers pass a new provider, so a
    // skipped time stays unset.
    static void fill(MealSlotProvider &meals, const QString &name, OptionalTime start, OptionalTime end)
    {
        meals.setMealName(name);
        if (start)
            meals.setStartTime(*start);
        if (end)
            meals.setEndTime(*end);
    }

    // Holds the preferences file and removes it together with the directory when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestMealSlots)
#include "tst_meal_slots.moc"
