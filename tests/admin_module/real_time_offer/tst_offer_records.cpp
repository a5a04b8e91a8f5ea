// The offer records against the server's JSON: the lenient and the strict
// readings, the save and update bodies key by key, the derived texts of a
// booking and the reading of a customer.
#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "support/guarded_test_main.h"

#include <QTemporaryDir>
#include <QTest>

using namespace realtimeoffer;

namespace {

Json parsed(const char *text)
{
    return Json::parse(text);
}

}   // namespace

// Each case feeds a literal reply to a reader and checks the fields or texts that come out,
// without a server. Lenient readings and throwing ones are tested apart, because callers see a
// difference: a lenient field falls back to a default, while a strict one loses the whole reply.
// The shop's date format is shared state, so a test that changes it must put it back.
class TestOfferRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // Offer dates are turned into the shop's format while they are read, so this must be set
        // before any fromJson() whose dates are checked.
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
    }

    void offerFields_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("discount");   // "none" when absent
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<double>("netSales");
        // A date may arrive inside an object under "value", and an amount may arrive as text:
        // "125.50" becomes 125.5. The start date loses its own 10:00, since the time shown comes
        // from start_time.
        QTest::newRow("integer discount, nested date, API time")
            << QByteArray(R"({"id":1,"discount":20,"start_date":{"value":"2025-03-01 10:00:00"},)"
                          R"("start_time":"18:30:00","net_sales":"125.50"})")
            << "20"
            << "01/03/2025"
            << "06:30 PM" << 125.5;
        QTest::newRow("discount as text, plain date")
            << QByteArray(R"({"discount":"20","start_date":"2025-03-01 10:00:00","start_time":null})") << "20"
            << "01/03/2025"
            << "" << 0.0;
        // A discount must be a whole number, given as a number or as text: 20 and "20" are taken,
        // while 20.5 is neither rounded nor cut but treated as absent. Unreadable net sales become
        // 0 without an error.
        QTest::newRow("a real discount is none") << QByteArray(R"({"discount":20.5,"net_sales":"abc"})") << "none"
                                                 << ""
                                                 << "" << 0.0;
        // A date that cannot be read leaves the field empty, unlike formatDisplayDateTime, which
        // would keep the word.
        QTest::newRow("a word is none") << QByteArray(R"({"discount":"abc","start_date":"someday"})") << "none"
                                        << ""
                                        << "" << 0.0;
    }

    void offerFields()
    {
        QFETCH(QByteArray, row);
        const RealTimeOfferModel offer = RealTimeOfferModel::fromJson(Json::parse(row.toStdString()));
        QFETCH(QString, discount);
        // An absent discount must stay distinct from a discount of 0, so the optional is written
        // out as "none" before the comparison.
        QCOMPARE(offer.discount ? QString::number(*offer.discount) : QStringLiteral("none"), discount);
        // QTEST fetches the column of that name itself and needs the same type on both sides.
        QTEST(offer.startDate, "startDate");
        QTEST(offer.startTime, "startTime");
        QTEST(offer.netSales, "netSales");
        // None of the rows states whether the offer runs, and reading must not claim that it does;
        // the flag is set later, when the lists are built.
        QVERIFY(!offer.isRunning);
    }

    void malformedReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("reader");
        // The first offer is sound, yet the id "17" as text makes the whole list throw. A bad row
        // is not skipped, so callers have to be ready for an exception.
        QTest::newRow("id as text spoils the list")
            << QByteArray(R"({"success":true,"data":[{"id":3},{"id":"17"}]})") << "offers";
        QTest::newRow("a figure as text") << QByteArray(R"({"activeOffers":"3"})") << "dashboard";
        QTest::newRow("a claim that is no object") << QByteArray(R"({"claimsTable":[1]})") << "report";
    }

    void malformedReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, reader);
        // Parsed outside the try block, so a slip in a row's JSON cannot pass for the reader's
        // refusal.
        const Json body = Json::parse(reply.toStdString());
        bool threw = false;
        try {
            // The result is dropped in each branch because only the exception counts. A reader
            // name other than the first two falls through to the report, so a new reader needs its
            // own branch.
            if (reader == QLatin1String("offers"))
                RealTimeOfferRepository::offersOf(body);
            else if (reader == QLatin1String("dashboard"))
                HappyHourDashboardModel::fromJson(body);
            else
                HappyHourDetailsReportModel::fromJson(body);
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
    }

    void lenientWrappers()
    {
        // A real figure is cut, not rounded: 3.7 gives 3. This is the lenient side of the same
        // field that throws on the text "3".
        QCOMPARE(HappyHourDashboardModel::fromJson(parsed(R"({"activeOffers":3.7})")).activeOffers, 3);
        // A null table and a missing performance block both count as empty, so the report can be
        // shown with zeros.
        const HappyHourDetailsReportModel report =
            HappyHourDetailsReportModel::fromJson(parsed(R"({"claimsTable":null})"));
        QCOMPARE(report.performance.claims, 0);
        QVERIFY(report.claimsTable.isEmpty());
        // These replies mean "no offers" and must not throw: a failed reply even when it carries
        // data, a null, the word "null" as text, and a single object where a list belongs. The
        // reply is printed on failure, to tell the four apart.
        for (const char *reply : {R"({"success":false,"data":[{"id":1}]})", R"({"success":true,"data":null})",
                                  R"({"success":true,"data":"null"})", R"({"success":true,"data":{"id":1}})"})
            QVERIFY2(RealTimeOfferRepository::offersOf(parsed(reply)).isEmpty(), reply);
    }

    void bookingsReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        // Here the list is itself JSON text inside a string, so it has to be parsed a second time
        // to find its two bookings.
        QTest::newRow("data as JSON text")
            << QByteArray("{\"data\":\"[{\\\"name\\\":\\\"A\\\"},{\\\"name\\\":\\\"B\\\"}]\"}") << 2;
        QTest::newRow("data text that is no JSON") << QByteArray(R"({"data":"oops"})") << 0;
        // The list is also accepted without the wrapping object. A single booking as an object
        // under "data" is not, and counts as none.
        QTest::newRow("a bare list") << QByteArray(R"([{"name":"A"}])") << 1;
        QTest::newRow("data an object") << QByteArray(R"({"data":{"name":"A"}})") << 0;
    }

    void bookingsReply()
    {
        QFETCH(QByteArray, reply);
        // The size is cast because the "count" column is an int and QTEST compares equal types
        // only.
        QTEST(int(RealTimeOfferRepository::bookingsOf(Json::parse(reply.toStdString())).size()), "count");
    }

    void saveAndUpdateBodies()
    {
        // Monday 3 March 2025, within the offer: its status is 1.
        appclock::startAt(QDateTime(QDate(2025, 3, 3), QTime(20, 0)));
        // Built by hand and not read from JSON, so the bodies below come from these fields alone.
        // The discount is left unset on purpose: the save body writes it as 0 with an empty title.
        RealTimeOfferModel offer;
        offer.shopId = QStringLiteral("1001");
        offer.startDate = QStringLiteral("2025-03-01 18:30:00");
        offer.startTime = QStringLiteral("18:30:00");
        offer.endDate = QStringLiteral("2025-03-09");
        // With nothing claimed or redeemed, all 25 are written as available as well.
        offer.total = 25;
        offer.offerOrderMethod = QStringLiteral("1,2");
        offer.days = QStringLiteral("Monday");
        // The argument is the new image; an empty one means that none was picked.
        const Json save = offer.toSaveJson(QString());
        // The bodies are compared as text, so the order of the keys counts too. They are not
        // alphabetical, so a Json type that sorts its keys would fail here. The _str dates hold
        // the day alone: "2025-03-01 18:30:00" gives "2025-03-01".
        QCOMPARE(QString::fromStdString(save.dump()),
                 QStringLiteral(R"({"shop_id":"1001","discount":0,"title":"","description":"","type":1,)"
                                R"("start_date":"2025-03-01 18:30:00","end_date":"2025-03-09","total":25,"claimed":0,)"
                                R"("redeemed":0,"available":25,"status":1,"offer_image":"","last_offer_image":"",)"
                                R"("start_date_str":"2025-03-01","start_time":"18:30:00","end_date_str":"2025-03-09",)"
                                R"("end_time":"","offer_order_method":"1,2","term_condition":"","days":"Monday"})"));
        // The id and the discount are set only after the save body is checked, since either could
        // change its text.
        offer.id = 7;
        offer.discount = 15;
        const Json update = offer.toUpdateJson(QString());
        // Without a new image the update leaves the key out altogether, where the save body
        // carries it empty.
        QVERIFY(!update.contains("offer_image"));
        QVERIFY(!update.contains("status") && !update.contains("claimed") && !update.contains("last_offer_image"));
        QCOMPARE(update["id"].get<int>(), 7);
        // The update takes its title from the discount, as text.
        QCOMPARE(update["title"].get<std::string>(), "15");
        QCOMPARE(offer.toUpdateJson(QStringLiteral("QUJD"))["offer_image"].get<std::string>(), "QUJD");
        // Takes the fixed Monday away again, so that later tests do not run at that moment.
        appclock::startAt(QDateTime());
    }

    void serverDateSurvivesTheShopFormat()
    {
        // A month-first shop format reads back as another date; the server's
        // own date is what goes back.
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("MM/DD/YYYY")));
        const RealTimeOfferModel offer = RealTimeOfferModel::fromJson(
            parsed(R"({"id":4,"start_date":"2025-03-01 00:00:00","end_date":"2025-03-12 00:00:00"})"));
        // The format changes between reading and writing. The text 03/12/2025, written month
        // first, would now be read as 3 December; the body must still say 12 March. The change
        // also gives the other tests their format back.
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
        // The display text stays as it was made when the offer was read; a later change of format
        // does not rewrite it.
        QCOMPARE(offer.startDate, QStringLiteral("03/01/2025"));
        QCOMPARE(offer.toUpdateJson(QString())["start_date_str"].get<std::string>(), "2025-03-01");
        QCOMPARE(offer.toUpdateJson(QString())["end_date_str"].get<std::string>(), "2025-03-12");
    }

    void bookingTexts_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("partySize");
        QTest::addColumn<QString>("arrival");
        // Blanks count as nothing: a name or an arrival time of spaces shows the same dash as an
        // empty or missing one.
        QTest::newRow("blank names, empty size")
            << QByteArray(R"({"name":"  ","last_name":"","discount":"15","party_size":"","arrival_time":" "})") << "-"
            << "15% OFF"
            << "-"
            << "-";
        // The names are trimmed before they are joined, so " Meera " and "Nair" have one blank
        // between them.
        QTest::newRow("both names") << QByteArray(R"({"name":" Meera ","last_name":"Nair","arrival_time":"18:30"})")
                                    << "Meera Nair"
                                    << "-"
                                    << "-"
                                    << "06:30 PM";
        // A missing first name leaves no leading blank, and the party size may come as a number as
        // well as text.
        QTest::newRow("last name only") << QByteArray(R"({"last_name":"Rao","party_size":4})") << "Rao"
                                        << "-"
                                        << "4"
                                        << "-";
    }

    void bookingTexts()
    {
        QFETCH(QByteArray, row);
        const OfferBookingModel booking = OfferBookingModel::fromJson(Json::parse(row.toStdString()));
        QTEST(booking.fullName(), "fullName");
        QTEST(booking.formattedDiscount(), "discount");
        QTEST(booking.formattedPartySize(), "partySize");
        QTEST(booking.formattedArrivalTime(), "arrival");
    }

    void customers_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        // A phone sent as a JSON number becomes its plain digits, and the padding around the name
        // is removed.
        QTest::newRow("user name padded, numeric phone")
            << QByteArray(R"({"user_name":"  Anita Das ","phone_number":2125550178})") << "Anita Das"
            << "2125550178";
        // The WhatsApp number comes first, but one made of blanks counts as missing, so the mobile
        // number takes its place.
        QTest::newRow("blank WhatsApp number, mobile set")
            << QByteArray(R"({"name":"Ravi","whatsapp_number":"  ","mobile_number":"98470"})") << "Ravi"
            << "98470";
        QTest::newRow("no name at all") << QByteArray(R"({"whatsapp_number":"555"})") << "Guest"
                                        << "555";
    }

    void customers()
    {
        QFETCH(QByteArray, row);
        const CustomerDetailsModel customer = CustomerDetailsModel::fromJson(Json::parse(row.toStdString()));
        QTEST(customer.name, "name");
        QTEST(customer.phone, "phone");
    }

    void triggerOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("status success") << 200 << QByteArray(R"({"status":"success"})") << true;
        // The word is looked for inside the message and without regard to case, so "SUCCESSFULLY"
        // is enough.
        QTest::newRow("message with the word") << 200 << QByteArray(R"({"message":"Sent SUCCESSFULLY"})") << true;
        // Status 200 alone does not mean accepted; the body has to say so as well.
        QTest::newRow("other message") << 200 << QByteArray(R"({"message":"queued"})") << false;
        // The HTTP status outweighs the body: with 401 even "success": true is refused.
        QTest::newRow("unauthorised") << 401 << QByteArray(R"({"success":true})") << false;
    }

    void triggerOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(RealTimeOfferRepository::triggerOutcome(status, body).accepted, "accepted");
    }

private:
    // Holds the preference file and is removed with the test object, so it must outlive the tests.
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestOfferRecords)
#include "tst_offer_records.moc"
