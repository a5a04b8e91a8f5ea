// The offer state holder against the stand-in and a fake back end: the
// lists and figures, a launch with a picked banner and an edit without one,
// the banner's bytes never taken from a path the server answered, the banner
// download's time limit, the form's rules, sending to customers with one
// refusal reported, the country codes, the bearer token kept out of the log,
// and a claimed offer found at the checkout and redeemed by the order.
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"

#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/log_capture.h"
#include "support/stand_in.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace realtimeoffer;

namespace {

// This one constant is both the token configured for the messaging service and the text searched
// for in the captured log. The two uses must stay the same text, or the log checks would pass
// without looking for the token that was sent.
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c3RhbmQtaW4.c2lnbmF0dXJlLW9mLXRlc3Q");

// A small PNG picture's bytes.
QByteArray pngBytes(char marker)
{
    // The explicit length of 8 copies the signature alone, without the end mark of the string
    // literal.
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // The marker fills 32 bytes after the signature, so two pictures made with different markers
    // differ in content. The tests use 'P', 'S' and 'M' to tell which file's bytes reached the
    // back end.
    bytes.append(QByteArray(32, marker));
    return bytes;
}

// Works on its own copy of the settings, so the caller's settings stay as they were. The messaging
// service has its own address and token beside the ordinary API, and a client built without this
// call has no messaging token, which the end of triggerCarriesTheTokenAndNoLogShowsIt() relies on.
ApiSettings withMessaging(ApiSettings settings, const QString &url, const QString &token)
{
    settings.setService(QString::fromLatin1(RealTimeOfferRepository::kMessagingService), {QUrl(url), token});
    return settings;
}

const Json &offersIn(const BackendStub &stub)
{
    return stub.seed()["real_time_offers"]["offers"];
}

}   // namespace

class TestOfferState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The store's path is set before init() and the setters, so that the preferences of this
        // run live in the temporary folder.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        // The preference calls are coroutines. waitFor() runs the event loop until one has
        // finished, which lets the tests read as plain sequential code.
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
        // Saturday 7 June 2025: the seeded all-week offer runs, the weekend
        // one is switched off.
        appclock::startAt(QDateTime(QDate(2025, 6, 7), QTime(13, 0)));
    }

    // An invalid QDateTime takes the place of the fixed moment set in initTestCase().
    void cleanupTestCase() { appclock::startAt(QDateTime()); }

    void init()
    {
        // Toasts left by an earlier test are closed here, because sendingReportsRefusals() takes
        // the first toast shown as its own.
        CustomToast::setHost(&m_window);
        CustomToast::closeAll();
    }

    void launchAndEditAgainstTheStandIn()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);

        QCoro::waitFor(offers.fetchInitialData());
        QCOMPARE(offers.allOffers().size(), 3);
        QCOMPARE(offers.activeOffers().size(), 2);
        QCOMPARE(offers.inactiveOffers().size(), 1);
        QVERIFY(offers.dashboard());
        // The dashboard says 1 while activeOffers() holds 2, so neither figure may be derived from
        // the other.
        QCOMPARE(offers.dashboard()->activeOffers, 1);
        QCOMPARE(offers.dashboard()->offersRedeemed, 1);

        const QString picked = m_dir.filePath(QStringLiteral("picked.png"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes('P'));
        // Closing writes the buffered bytes out before saveOffer() opens the same path.
        file.close();
        // The reset selects every day and both order types, so only the fields set below differ
        // from the defaults.
        offers.resetForm();
        offers.setDiscountPercentage(25);
        offers.setStartDate(QDate(2025, 6, 7));
        offers.setEndDate(QDate(2025, 6, 30));
        offers.setStartTime(TimeOfDay{12, 0});
        offers.setEndTime(TimeOfDay{15, 30});
        offers.appendOfferCountDigit(QStringLiteral("4"));
        offers.appendOfferCountDigit(QStringLiteral("0"));
        QVERIFY(QCoro::waitFor(offers.saveOffer(picked)));
        QVERIFY(!offers.isSaving());
        // The list grows from 3 to 4 without a fetch by the test, so saveOffer() itself brings the
        // list up to date.
        QCOMPARE(offers.allOffers().size(), 4);

        // The banner uploaded is the picked file, served where the cards look.
        QVERIFY(!offers.offerImageNetworkUrl().isEmpty());
        const Json &saved = offersIn(*standIn.stub).back();
        QCOMPARE(saved["discount"].get<int>(), 25);
        QCOMPARE(saved["total"].get<int>(), 40);
        const std::string bannerName = saved["offer_image"].get<std::string>();
        const Json &banners = standIn.stub->seed()["real_time_offers"]["banners"];
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(banners[bannerName].get<std::string>())),
                 pngBytes('P'));
        // The whole way round: the picture uploaded is downloaded again by its address and must
        // give the same bytes in base64.
        QCOMPARE(QCoro::waitFor(repository.base64Image(offers.offerImageNetworkUrl())),
                 QString::fromLatin1(pngBytes('P').toBase64()));

        // Editing with the shop's last banner preselected keeps the offer's own.
        RealTimeOfferModel listed;
        // The back end gives the new offer its id, so the test finds it by its discount, which has
        // to be unique in the list.
        for (const RealTimeOfferModel &offer : offers.allOffers())
            if (offer.discount == 25)
                listed = offer;
        // Without a match the model would keep its default values and have no id, and the edit
        // below would test nothing.
        QVERIFY(listed.id);
        offers.loadOfferForEdit(listed);
        QCOMPARE(offers.discountPercentage(), std::optional<qint64>(25));
        QCOMPARE(offers.startDate(), std::optional<QDate>(QDate(2025, 6, 7)));
        QCOMPARE(offers.endTime(), std::optional<TimeOfDay>(TimeOfDay{15, 30}));
        // The count is taken before the update, so that the comparison afterwards shows whether
        // another banner was stored.
        const qsizetype bannersBefore = banners.size();
        offers.setEndTime(TimeOfDay{16, 0});
        // The argument is a web address and not a picked file, so nothing is to be uploaded: the
        // offer keeps its banner name and the number of banners stays the same.
        QVERIFY(QCoro::waitFor(offers.updateOffer(offers.offerImageNetworkUrl())));
        QCOMPARE(offersIn(*standIn.stub).back()["end_time"].get<std::string>(), "16:00:00");
        QCOMPARE(offersIn(*standIn.stub).back()["offer_image"].get<std::string>(), bannerName);
        QCOMPARE(qsizetype(standIn.stub->seed()["real_time_offers"]["banners"].size()), bannersBefore);

        offers.resetForm();
        // The reset has dropped the loaded offer, so there is none to update and the call answers
        // false even with a real picture at hand.
        QVERIFY(!QCoro::waitFor(offers.updateOffer(picked)));
    }

    // The picked file is filled with 'M' and the file at the answered path with 'S'. The save body
    // must therefore hold the base64 of the 'M' bytes, and a body built from the server's path
    // would show at once.
    void bannerBytesAreThePickedFile()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        // The upload answers a path on this machine: it must not be read.
        const QString secret = m_dir.filePath(QStringLiteral("secret.png"));
        QFile secretFile(secret);
        QVERIFY(secretFile.open(QIODevice::WriteOnly));
        secretFile.write(pngBytes('S'));
        secretFile.close();
        server.reply("POST", QStringLiteral("/api/OfferMaster/UploadRestaurantImageRMS"),
                     testsupport::CannedReply::json(Json{{"message", secret.toStdString()}}.dump().c_str()));
        // The last-banner list, the offer list and the dashboard come back empty, which leaves the
        // save body as the one place to look for the picture.
        server.reply("GET", QStringLiteral("/api/OfferMaster/GetLastOfferImageForRMS"),
                     testsupport::CannedReply::json(R"({"data":[]})"));
        server.reply("POST", QStringLiteral("/api/OfferMaster/SaveStoreOfferRMSNew"),
                     testsupport::CannedReply::json(R"({"message":"saved"})"));
        server.reply("GET", QStringLiteral("/api/OfferMaster/GetAllRestaurantsOffersRMS2026"),
                     testsupport::CannedReply::json(R"({"success":true,"data":[]})"));
        server.reply("GET", QStringLiteral("/api/OfferMaster/GetHappyHourDashboard"),
                     testsupport::CannedReply::json(R"({"success":true,"data":null})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        const QString picked = m_dir.filePath(QStringLiteral("mine.png"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes('M'));
        file.close();
        offers.resetForm();
        // The save counts as done although the list answered afterwards holds no offers.
        QVERIFY(QCoro::waitFor(offers.saveOffer(picked)));
        const QList<testsupport::RecordedRequest> saves =
            server.requestsTo(QStringLiteral("/api/OfferMaster/SaveStoreOfferRMSNew"));
        QCOMPARE(saves.size(), 1);
        const Json body = Json::parse(saves.first().body.toStdString());
        QCOMPARE(body["offer_image"].get<std::string>(), pngBytes('M').toBase64().toStdString());
    }

    void bannerDownloadHasATimeLimit()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        testsupport::CannedReply silent;
        // The server takes the request and never answers, so only the repository's own limit can
        // end the wait. One millisecond keeps the test short.
        silent.never = true;
        server.reply("GET", QStringLiteral("/banner.png"), silent);
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        RealTimeOfferRepository repository(client);
        repository.setImageDownloadTimeout(std::chrono::milliseconds(1));
        // A timed-out download gives an empty string, the same result as a refused address.
        QCOMPARE(QCoro::waitFor(repository.base64Image(server.baseUrl() + QStringLiteral("/banner.png"))), QString());
        // Only web addresses are downloaded.
        QCOMPARE(QCoro::waitFor(repository.base64Image(QStringLiteral("httpx:/etc/hosts"))), QString());
    }

    // The form is worked on without a back end, so the address is one where nothing listens.
    void formRules()
    {
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        // A new provider has no order type selected. Both are selected only once resetForm() has
        // run, so the form needs that call before a new offer is entered.
        QVERIFY(offers.selectedOrderTypes().isEmpty());
        offers.resetForm();
        RealTimeOfferModel built = offers.buildOfferFromForm();
        QCOMPARE(built.offerOrderMethod, QStringLiteral("1,2"));
        QCOMPARE(built.days, QStringLiteral("Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday"));
        QCOMPARE(built.total, std::optional<qint64>(0));
        QVERIFY(built.startDate.isEmpty());
        // The first toggle takes Monday out and the second puts it back at the end. The days keep
        // the order of selection, not that of the week.
        offers.toggleDay(QStringLiteral("Monday"));
        offers.toggleDay(QStringLiteral("Monday"));
        QVERIFY(offers.buildOfferFromForm().days.endsWith(QLatin1String("Saturday,Monday")));
        // A count that is not wholly a number gives 0, not the 12 at its start.
        offers.setOfferCount(QStringLiteral("12a"));
        QCOMPARE(offers.buildOfferFromForm().total, std::optional<qint64>(0));
        // A lone "0" is replaced by the next digit, giving "5" and not "05". A second "0" after it
        // adds nothing either.
        offers.setOfferCount(QStringLiteral("0"));
        offers.appendOfferCountDigit(QStringLiteral("5"));
        QCOMPARE(offers.offerCount(), QStringLiteral("5"));
        offers.setOfferCount(QString());
        offers.appendOfferCountDigit(QStringLiteral("0"));
        offers.appendOfferCountDigit(QStringLiteral("0"));
        QCOMPARE(offers.offerCount(), QStringLiteral("0"));
        offers.setOfferCount(QString());
        int notices = 0;
        // Connected only now, so the signals of the steps above are not counted. Removing a digit
        // from an empty count changes nothing and must not tell the listeners otherwise.
        connect(&offers, &RealTimeOfferProvider::changed, this, [&notices] { ++notices; });
        offers.removeOfferCountDigit();
        QCOMPARE(notices, 0);

        RealTimeOfferModel edited;
        // The blank after the comma is part of the check: the second day has to come out as
        // "Friday", without it.
        edited.days = QStringLiteral("Monday, Friday");
        edited.offerOrderMethod = QStringLiteral("2");
        offers.loadOfferForEdit(edited);
        QCOMPARE(offers.activeDays(), QStringList({QStringLiteral("Monday"), QStringLiteral("Friday")}));
        QCOMPARE(offers.selectedOrderTypes(), QStringList({RealTimeOfferProvider::kDineIn}));
        // An offer without days gives an empty list. Splitting an empty text would give one empty
        // entry, and keeping the old list would show the days of the offer loaded before.
        edited.days.clear();
        offers.loadOfferForEdit(edited);
        QVERIFY(offers.activeDays().isEmpty());
    }

    void countryCodes_data()
    {
        QTest::addColumn<QString>("customer");   // "-" for none
        QTest::addColumn<QString>("shop");       // "-" for none
        QTest::addColumn<QString>("expected");   // "-" for none
        // The customer's own code wins: with a shop in "US" the result is 91 and not 1.
        QTest::newRow("customer's own, plus sign") << "+91"
                                                   << "US"
                                                   << "91";
        QTest::newRow("shop's dial code") << "-"
                                          << "+44"
                                          << "44";
        QTest::newRow("shop's country letters") << "-"
                                                << "US"
                                                << "1";
        QTest::newRow("none known") << "-"
                                    << "-"
                                    << "-";
        // Two letters that match no country give no code at all, rather than the letters
        // themselves.
        QTest::newRow("letters that are no country") << "-"
                                                     << "ZZ"
                                                     << "-";
    }

    void countryCodes()
    {
        QFETCH(QString, customer);
        QFETCH(QString, shop);
        QFETCH(QString, expected);
        // resolveCountryCode() is static and takes the shop's code from the preferences, so the
        // row's value is stored before the call. An empty text stands for a shop without a code.
        QCoro::waitFor(AppPref::setShopCountryCode(shop == QLatin1String("-") ? QString() : shop));
        const std::optional<QString> code = RealTimeOfferProvider::resolveCountryCode(
            customer == QLatin1String("-") ? std::nullopt : std::optional<QString>(customer));
        QCOMPARE(code.value_or(QStringLiteral("-")), expected);
    }

    void sendingReportsRefusals()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(withMessaging(standIn.settings(), standIn.url(), kToken));
        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        // countryCodes() leaves the code of its last row in the preferences. It is cleared here so
        // that it plays no part in the numbers sent.
        QCoro::waitFor(AppPref::setShopCountryCode(QString()));
        QCoro::waitFor(offers.fetchCustomers());
        QVERIFY(offers.customers().size() >= 3);
        offers.resetForm();
        for (const CustomerDetailsModel &customer : offers.customers())
            if (customer.name.startsWith(QLatin1String("Ravi")) || customer.name.startsWith(QLatin1String("Harbour")))
                offers.toggleCustomerSelection(customer.key());
        QCOMPARE(offers.selectedCustomerCount(), 2);

        RealTimeOfferModel offer;
        offer.discount = 10;
        offer.available = 5;
        offer.days = QStringLiteral("Monday,Tuesday,Wednesday,Thursday,Friday");
        // The capture has to exist before the sending starts, or lines logged during it would be
        // missed.
        const testsupport::LogCapture log;
        QCoro::waitFor(offers.sendOfferToSelectedCustomers(offer));
        QVERIFY2(testsupport::LogCapture::lineWithAnyOf({kToken}).isEmpty(), "the bearer token was logged");
        // One refusal neither stops the other message nor turns the whole run into a failure: one
        // is counted as sent and the other is listed by name. The first toast is still the
        // detailed failure, so the refusal is seen.
        QCOMPARE(offers.lastSendReport().sent, 1);
        QCOMPARE(offers.lastSendReport().notSent.size(), 1);
        QVERIFY(offers.lastSendReport().notSent.first().startsWith(QLatin1String("Harbour")));
        QVERIFY(!offers.isSending());
        const QList<CustomToast::Shown> toasts = CustomToast::shown();
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.first().kind, CustomToast::Kind::DetailedFailure);
        const Json &sent = standIn.stub->seed()["real_time_offers"]["messages"];
        QCOMPARE(int(sent.size()), 1);
        // The number travels without its country code, which has a member of its own.
        QCOMPARE(sent[0]["destination"].get<std::string>(), "9847012345");
        QCOMPARE(sent[0]["country_code"].get<std::string>(), "91");
        QCOMPARE(sent[0]["template_name"].get<std::string>(), "real_timeoffer1");
    }

    // Checks both sides of one call: the token must be in the request's header and must not be in
    // the log.
    void triggerCarriesTheTokenAndNoLogShowsIt()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/v2/campaign/api/trigger"),
                     testsupport::CannedReply::json(R"({"success":true})"));
        {
            ApiClient client(withMessaging(testsupport::settingsAt(server.baseUrl()), server.baseUrl(), kToken));
            RealTimeOfferRepository repository(client);
            const testsupport::LogCapture log;
            const SendOutcome outcome = QCoro::waitFor(repository.sendOfferToCustomer(
                QStringLiteral("c"), QStringLiteral("91"), QStringLiteral("9847012345"), QString(), QStringLiteral("t"),
                {QStringLiteral("a")}, QStringLiteral("Ravi")));
            QVERIFY(outcome.accepted);
            QVERIFY(testsupport::LogCapture::lineWithAnyOf({kToken}).isEmpty());
        }
        const QList<testsupport::RecordedRequest> triggers =
            server.requestsTo(QStringLiteral("/api/v2/campaign/api/trigger"));
        QCOMPARE(triggers.size(), 1);
        QCOMPARE(triggers.first().headers.value("authorization"), QByteArray("Bearer ") + kToken.toUtf8());
        const Json body = Json::parse(triggers.first().body.toStdString());
        // The bodies are compared as text, so the order of the members counts as well as their
        // values. The empty picture argument still gives a media entry, with an empty link.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"campaignName":"c","destination":"9847012345","country_code":"91",)"
                                R"("userName":"Ravi","source":"api","payload":{"template_name":"t",)"
                                R"("language_code":"en","template_params":["a"],"media":{"type":"image",)"
                                R"("link":""}},"tags":[],"attributes":{}})"));

        // Without a token set nothing goes out.
        ApiClient bare(testsupport::settingsAt(server.baseUrl()));
        RealTimeOfferRepository unset(bare);
        QVERIFY(
            !QCoro::waitFor(unset.sendOfferToCustomer(QStringLiteral("c"), QStringLiteral("91"), QStringLiteral("1"),
                                                      QString(), QStringLiteral("t"), {}, QStringLiteral("R")))
                 .accepted);
        // The count is still 1, so the second call was turned down before any request left, not
        // refused by the server.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/v2/campaign/api/trigger")).size(), 1);
    }

    // The order's money as the upload carries it: the counter's object
    // (the bill before the discount, then what was paid) or a total alone.
    void claimFoundAtCheckoutAndRedeemedByTheOrder_data()
    {
        QTest::addColumn<QByteArray>("money");
        // Both rows describe the same sale: a bill of 100, a discount of 10 and 90 paid. In the
        // second row the bill is missing, and the report has to reach it as 90 + 10 = 100.
        QTest::newRow("bill and paid total") << QByteArray(R"({"total_amount":100.0,"final_total_amount":90.0})");
        QTest::newRow("paid total only") << QByteArray(R"({"total_amount":90.0})");
    }

    void claimFoundAtCheckoutAndRedeemedByTheOrder()
    {
        QFETCH(QByteArray, money);
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        CustomerOfferRepository checkout(&client);
        QList<CustomerOfferModel> found = QCoro::waitFor(checkout.searchCustomerOffers(QStringLiteral("meera"), 1));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.first().offerId, 12);
        QVERIFY(found.first().isApplicable());
        QVERIFY(!found.last().isApplicable());

        // The offer id and the claim id tie the order to the customer's claim; the row's amounts
        // are merged in below.
        Json details{{"offer_id", 12}, {"offer_user_id", 3001}, {"discounted_amount", 10.0}};
        details.update(Json::parse(money.toStdString()));
        const Json object{{"orderDetails", details}};
        // The order travels as JSON text inside a JSON member, hence the dump() of the object
        // before it goes into the body.
        ApiRequest sync = ApiRequest::post(
            ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SyncPosOrder"),
            Json{{"pos_order_id", "T1-0100"}, {"order_id", "T1-0100"}, {"pos_order_object", object.dump()}});
        sync.successRule = SuccessRule::AnyBody;
        QVERIFY(QCoro::waitFor(client.send(std::move(sync))).ok());
        // The same search again shows the effect of the order: the claim is still found, but can
        // no longer be used.
        found = QCoro::waitFor(checkout.searchCustomerOffers(QStringLiteral("meera"), 1));
        QVERIFY(!found.first().isApplicable());

        RealTimeOfferRepository repository(client);
        RealTimeOfferProvider offers(repository);
        offers.setSelectedBookingFilterIndex(1);
        QCoro::waitFor(offers.fetchOfferBookings());
        QCOMPARE(offers.filteredBookings().size(), 1);
        QCOMPARE(offers.filteredBookings().first().fullName(), QStringLiteral("Meera Nair"));
        QCoro::waitFor(offers.fetchHappyHourDetailsReport(12));
        QVERIFY(offers.detailsReport());
        // Gross is the bill before the discount and net is what was paid, so both rows must give
        // 100 and 90.
        QCOMPARE(offers.detailsReport()->revenue.grossSales, 100.0);
        QCOMPARE(offers.detailsReport()->revenue.netSales, 90.0);
        QCOMPARE(offers.detailsReport()->performance.redeemed, 1);
    }

private:
    // Holds the preferences and the pictures of all tests, and is removed with the test object.
    QTemporaryDir m_dir;
    QWidget m_window;
};

// The Q_OBJECT class stands in this source file and not in a header, so its moc code has to be
// included after it.
TABLORIX_GUARDED_TEST_MAIN(TestOfferState)
#include "tst_offer_state.moc"
