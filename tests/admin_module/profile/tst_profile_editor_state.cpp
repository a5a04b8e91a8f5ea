// The profile editor's state against the back end's stand-in: what each page
// saves is what the server (and the till's downloads) then hold, and reads
// bring it back; and against a fake server the failures that must not lose
// or corrupt data: a logo reply without a name, a week that could not be
// read, a partly stored gallery pick, a licence document whose name climbs
// out of its folder, and an address lookup that does not answer.
#include "admin_module/profile/controller/profile_gallery_prepare.h"
#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/controller/profile_time_text.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "backend_stub.h"
#include "core/geocoding/geocoding_service.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <nlohmann/json.hpp>

using namespace profile;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using testsupport::RecordedRequest;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Drives ProfileProvider's coroutines to their end with waitFor and then looks at the provider,
// the server and the toasts. Ordinary saves go through the shared provider to a BackendStub, whose
// seed shows what was stored. Most failure cases build their own client, repository and provider
// on a FakeHttpServer with canned replies. The server and the object chain are new for each test,
// whereas the preferences, the temporary folder and the toast host last for the whole run. Toasts
// are global, so they are cleared before each test and again wherever a test counts only later
// ones.
QStringList toastTexts()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        texts << shown.message;
    return texts;
}

// The format is given apart from the file name, so a caller writing a .jpg has to pass "JPG" or
// the file holds a PNG. The path comes back so that the call can sit inside another one.
QString writePicture(const QString &path, int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, format);
    return path;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // The local QFile closes and flushes when the function returns, so the caller finds the
    // complete file on disk.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A week of one Monday open from nine to five.
const QByteArray kOneOpenMonday =
    R"({"success": true, "data": [{"id": 5, "days_name": "Mon", "open_time1": "9:00 am", "close_time1": "5:00 pm", "close_day": 0, "Hrs_Day": 0}]})";

// The server's list of one gallery picture: a JSON text inside the reply.
const QByteArray kOneStoredPicture =
    QByteArray("{\"data\": \"[{\\\"gallery_id\\\": 1, \\\"gallery_image\\\": \\\"a.png\\\"}]\"}");

}   // namespace

class TestProfileEditorState : public QObject {
    Q_OBJECT

private slots:
    // One-time setup. The toast checks compare English texts, so those are loaded first.
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        // The store file is set before init, which keeps the preferences of this run in the
        // temporary folder.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The same shop id is put into the models that the tests build by hand.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_window.show();
        // The host is passed as a pointer to a member, so the window stays alive as long as the
        // test object does.
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        // Toasts outlive the test that raised them; left open, they would show up in the next
        // test's toastTexts.
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A check that fails inside start returns from start alone, so the failure has to be asked
        // for here before a client is built on the port.
        if (QTest::currentTestFailed())
            return;
        // Built from the bottom up: the repository and the geocoding service need the client, and
        // the provider needs both of them.
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<ProfileRepository>(*m_client);
        m_geocoding = std::make_unique<GeocodingService>(m_client.get());
        m_provider = std::make_unique<ProfileProvider>(*m_repository, m_geocoding.get());
        m_provider->setTemporaryFolder(m_dir.path());
    }

    // The reverse of init: the provider goes before the objects it was built on, and the server
    // goes last.
    void cleanup()
    {
        m_provider.reset();
        m_geocoding.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    // Saves the owner and then the store, and follows the values into the provider, the stub's
    // shop details and the local preferences.
    void ownerAndStoreSavesReachTheTill()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.fetchConfigurationData());
        QCoro::waitFor(p.fetchRestaurantInformation());
        QVERIFY(p.restaurantInformation());
        QCOMPARE(p.selectedCuisineIds(), QList<int>({1, 3}));
        QCOMPARE(p.selectedTimezone(), QStringLiteral("Central Standard Time"));
        QVERIFY(!p.timezones().isEmpty());

        ProfileInfomationModel owner;
        owner.shopId = QStringLiteral("1001");
        owner.firstName = QStringLiteral("Maya");
        owner.lastName = QStringLiteral("Ortiz");
        owner.ownerEamil = QStringLiteral("maya@demo-kitchen.example");
        owner.ownerPhoneno = QStringLiteral("5550142");
        owner.promoCode = QStringLiteral("SPRING");
        QVERIFY(QCoro::waitFor(p.saveOwnerInformation(owner)));
        // Read without another fetch in the test, so a successful save must also bring the
        // provider's own copy up to date.
        QCOMPARE(p.restaurantInformation()->firstName, QStringLiteral("Maya"));
        QCOMPARE(p.restaurantInformation()->ownerEamil, QStringLiteral("maya@demo-kitchen.example"));

        // A new logo, another currency: the till's shop details and its
        // currency symbol follow.
        p.setPickedLogoFile(writePicture(m_dir.filePath(QStringLiteral("logo.png")), 200, 150));
        // The currency is chosen on the provider, not in the model; the save has to send it along,
        // and the symbol in the stub's shop details shows that it did.
        p.updateCurrency(2);
        // A copy, so the edits below leave the provider's state alone until the save.
        ProfileInfomationModel store = *p.restaurantInformation();
        store.shopName = QStringLiteral("Demo Kitchen & Bar");
        // With no logo name in the model, the name stored afterwards has to come from the picked
        // file.
        store.shoplogo = std::nullopt;
        QVERIFY(QCoro::waitFor(p.updateShopProfile(store)));
        // A successful save drops the pick; a failed one keeps it, as the logo reply test below
        // checks.
        QVERIFY(!p.pickedLogoFile());
        const Json &details = m_stub->seed()["shop_details"];
        QCOMPARE(details["ShopName"], Json("Demo Kitchen & Bar"));
        QCOMPARE(details["currency_symbol"], Json("₹"));
        QVERIFY(QString::fromStdString(details["ShopLogo"].get<std::string>()).startsWith("logo_"));
        // The address shown must end in the very name the server stored, not in the name of the
        // picked file.
        QVERIFY(p.logoImageUrl()->endsWith(QStringLiteral("LogoImages/")
                                           + QString::fromStdString(details["ShopLogo"].get<std::string>())));
        QCOMPARE(AppPref::getShopCurrency(), QStringLiteral("₹"));
    }

    // With neither a stored nor a picked logo the save is refused with a toast. The saving flag
    // must be down afterwards, on this early way out too.
    void storeSaveWithoutALogoSendsNothing()
    {
        ProfileInfomationModel store;
        store.shopId = QStringLiteral("1001");
        QVERIFY(!QCoro::waitFor(m_provider->updateShopProfile(store)));
        QCOMPARE(toastTexts(), QStringList{"Please Upload Logo"});
        QVERIFY(!m_provider->isSaving());
    }

    // The first and last rows carry a name but no true success flag, the middle two have the flag
    // but no usable name. Both are needed before the profile may be saved.
    void logoReplyWithoutAStoredNameSavesNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("success false") << QByteArray(R"({"success": false, "data": "LogoImages/x.png"})");
        QTest::newRow("data null") << QByteArray(R"({"success": true, "data": null})");
        QTest::newRow("data empty") << QByteArray(R"({"success": true, "data": ""})");
        QTest::newRow("no success flag") << QByteArray(R"({"data": "x.png"})");
    }

    void logoReplyWithoutAStoredNameSavesNothing()
    {
        QFETCH(QByteArray, reply);
        FakeHttpServer fake;
        QVERIFY(fake.start());
        fake.reply("POST", "/api/RestaurantProfile/UpdateShopLogo", CannedReply::json(reply));
        // The profile call would succeed if it were made, so an empty request list shows that the
        // provider itself stopped after the logo reply.
        fake.reply("POST", "/api/RestaurantProfile/UpdateShopProfile", CannedReply::json(R"({"success": true})"));
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        ProfileRepository repository(client);
        ProfileProvider provider(repository, m_geocoding.get());
        const QString logo = writePicture(m_dir.filePath(QStringLiteral("pick.png")), 180, 140);
        provider.setPickedLogoFile(logo);
        ProfileInfomationModel store;
        store.shopId = QStringLiteral("1001");
        QVERIFY(!QCoro::waitFor(provider.updateShopProfile(store)));
        QVERIFY(fake.requestsTo("/api/RestaurantProfile/UpdateShopProfile").isEmpty());
        // The pick stays for another try.
        QCOMPARE(provider.pickedLogoFile(), logo);
        QVERIFY(!provider.isSaving());
    }

    // Saves an address with a position and checks that it reaches the shop details, then looks up
    // two positions, one with a house number and one without.
    void addressSaveAndTheLookupOfAPickedPosition()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.fetchRestaurantAddress());
        QVERIFY(p.restaurantAddress());
        ProfileAddressModel address = *p.restaurantAddress();
        address.houseno = QStringLiteral("14");
        address.latitude = 39.8012;
        address.longitude = -89.6501;
        QVERIFY(QCoro::waitFor(p.updateRestaurantAddress(address)));
        QCOMPARE(p.restaurantAddress()->houseno, QStringLiteral("14"));
        QCOMPARE(p.restaurantAddress()->latitude, 39.8012);
        // The position is a number in the model but is stored as text.
        QCOMPARE(m_stub->seed()["restaurant_address"]["latitude"], Json("39.8012"));
        // The address line in the shop details is put together anew: changing the house number is
        // enough to alter it.
        QCOMPARE(m_stub->seed()["shop_details"]["ShopAddress"], Json("14 Harbour Road, Springfield"));

        const std::optional<AddressFields> near =
            QCoro::waitFor(p.fetchAddressFromCoordinates(ProfileLatLng{39.8012, -89.6501}));
        QVERIFY(near);
        QCOMPARE(near->value("houseno"), QStringLiteral("14"));
        QCOMPARE(near->value("area"), QStringLiteral("Old Town"));
        const std::optional<AddressFields> away =
            QCoro::waitFor(p.fetchAddressFromCoordinates(ProfileLatLng{39.9, -89.7}));
        QVERIFY(away);
        // A part the lookup does not know is left out of the map rather than given as empty text,
        // so a caller can tell the two apart.
        QVERIFY(!away->contains("houseno"));
        QCOMPARE(away->value("area"), QStringLiteral("Market Quarter"));   // the neighbourhood when no suburb
        QCOMPARE(away->value("city"), QStringLiteral("Springfield"));
        QVERIFY(!p.isGeocodingLoading());
    }

    void addressLookupEndsWithinItsTimeOut()
    {
        FakeHttpServer fake;
        QVERIFY(fake.start());
        CannedReply silent;
        // The server accepts the request and never answers, so only the client's own time-out can
        // end the lookup.
        silent.never = true;
        fake.reply("GET", "/reverse", silent);
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        GeocodingService geocoding(&client);
        // Shortened before the lookup starts, so that the test does not wait out the usual limit.
        geocoding.setReverseTimeout(50ms);
        ProfileProvider provider(*m_repository, &geocoding);
        QCOMPARE(QCoro::waitFor(provider.fetchAddressFromCoordinates(kDefaultLocation)), std::nullopt);
        QVERIFY(!provider.isGeocodingLoading());
        QCOMPARE(toastTexts(), QStringList{"Error fetching address details"});
        // value(0) gives an empty record when nothing was sent, so the checks below fail instead
        // of reading past the list.
        const RecordedRequest sent = fake.requestsTo("/reverse").value(0);
        QCOMPARE(sent.query.queryItemValue("lat"), QStringLiteral("21.1702"));
        QCOMPARE(sent.headers.value("user-agent"), QByteArray("TablorixPOS/1.0"));
    }

    // Starting from 1 and 2, switching 4 on and 1 off leaves 2 and 4, and the unknown 99 changes
    // nothing. The fetch at the end reads the same list from the server.
    void facilitiesChangeOnTheServerOnly()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.fetchFacilities());
        QCOMPARE(p.allFacilities().size(), 6);
        QCOMPARE(p.selectedFacilityIds(), QList<int>({1, 2}));
        QCoro::waitFor(p.toggleFacility(4, true));
        QCoro::waitFor(p.toggleFacility(1, false));
        QCoro::waitFor(p.toggleFacility(99, true));   // refused: unknown
        QCOMPARE(p.selectedFacilityIds(), QList<int>({2, 4}));
        // An ampersand and an equals sign would split a form field if they were sent unescaped, so
        // the text must arrive whole.
        QVERIFY(QCoro::waitFor(p.addFacilityRequest(QStringLiteral("Kids & family = play area"))));
        QCOMPARE(m_stub->seed()["restaurant_profile"]["facility_requests"].back(), Json("Kids & family = play area"));
        QCoro::waitFor(p.fetchFacilities());
        QCOMPARE(p.selectedFacilityIds(), QList<int>({2, 4}));
    }

    // Slots come in pairs of opening and closing time: 0 and 1 are the first stretch of the day, 2
    // and 3 the second, and 4 and 5 stay empty here.
    void aWeekWithASplitDayAndAClosedDayReadsBack()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.fetchShopTimings());
        QVERIFY(p.timingsRead());
        p.setSelectedOption("Monday", ProfileProvider::kTiming);
        // Choosing set hours fills the first pair with a whole day until times are entered.
        QCOMPARE(p.timeSlots("Monday").mid(0, 2), QStringList({"12:00 AM", "11:59 PM"}));
        p.updateTimeSlot("Monday", 0, "11:00 am");
        p.updateTimeSlot("Monday", 1, "3:00 pm");
        p.updateTimeSlot("Monday", 2, "6:00 pm");
        p.updateTimeSlot("Monday", 3, "10:30 pm");
        // This copies Monday to the other days, so it must come before Tuesday and Sunday get
        // their own options; called later it would overwrite them.
        p.applyToAll("Monday");
        QVERIFY(p.isExpanded("Sunday"));
        p.setSelectedOption("Tuesday", ProfileProvider::kClose);
        p.setSelectedOption("Sunday", ProfileProvider::kAllDay);
        QVERIFY(QCoro::waitFor(p.saveTimings()));
        QVERIFY(!p.isExpanded("Monday"));   // read again: every card closed

        const Json &stored = m_stub->seed()["restaurant_profile"]["timings"];
        QCOMPARE(stored.size(), 7u);
        // The stored week starts on Monday, so index 1 is the closed Tuesday and index 6 the
        // all-day Sunday.
        QCOMPARE(stored[0]["days_name"], Json("Mon"));
        QCOMPARE(stored[6]["open_time1"], Json("12:00 am"));
        QCOMPARE(stored[1]["close_day"], Json(1));

        // A new provider has no state of its own, so what it shows was read from the server.
        ProfileProvider again(*m_repository, m_geocoding.get());
        QCoro::waitFor(again.fetchShopTimings());
        QCOMPARE(again.selectedOption("Monday"), ProfileProvider::kTiming);
        QCOMPARE(again.timeSlots("Friday"), QStringList({"11:00 am", "3:00 pm", "6:00 pm", "10:30 pm", "", ""}));
        QCOMPARE(again.selectedOption("Tuesday"), ProfileProvider::kClose);
        QCOMPARE(again.selectedOption("Sunday"), ProfileProvider::kAllDay);
        QVERIFY(again.timingId("Monday").has_value());
    }

    // Two ways to fail: a time-out after one good read, and a connection that never came about.
    // Each has its own toast.
    void aFailedWeekReadKeepsTheHoursAndSaveSendsNothing_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::addColumn<QString>("toast");
        QTest::newRow("time-out after a read")
            << true << "Time Out Please Retry Again or Check Your Internet Connection";
        QTest::newRow("no connection, never read") << false << "No Internet Available";
    }

    void aFailedWeekReadKeepsTheHoursAndSaveSendsNothing()
    {
        QFETCH(bool, readFirst);
        QFETCH(QString, toast);
        FakeHttpServer fake;
        QVERIFY(fake.start());
        CannedReply silent;
        silent.never = true;
        // The first read gets the open Monday, the second waits for a reply that never comes.
        fake.replySequence("GET", "/api/RestaurantProfile/GetShopTimings", {CannedReply::json(kOneOpenMonday), silent});
        // In the second row the client points at a closed port, so its read fails at the
        // connection and not by time-out.
        ApiClient client(testsupport::settingsAt(readFirst ? fake.baseUrl() : FakeHttpServer::closedBaseUrl()));
        ProfileRepository repository(client);
        // The limit holds for the good first read as well, not only for the silent one.
        repository.setTimeout(50ms);
        ProfileProvider provider(repository, m_geocoding.get());
        if (readFirst) {
            QCoro::waitFor(provider.fetchShopTimings());
            QVERIFY(provider.timingsRead());
            // Clears whatever the first read raised, so that only the failing read is counted.
            CustomToast::closeAll();
        }
        // The second read in one row and the first in the other; it fails in both.
        QCoro::waitFor(provider.fetchShopTimings());
        QCOMPARE(toastTexts(), QStringList{toast});
        QVERIFY(!provider.isTimingsLoading());
        // A failed read does not undo an earlier good one, and without a good one the flag stays
        // down.
        QCOMPARE(provider.timingsRead(), readFirst);
        if (readFirst) {
            QCOMPARE(provider.selectedOption("Monday"), ProfileProvider::kTiming);
            QCOMPARE(provider.timeSlots("Monday").value(1), QStringLiteral("5:00 pm"));
        } else {
            // The hours were never read, so the provider holds nothing that could be saved without
            // replacing the server's week.
            QVERIFY(!QCoro::waitFor(provider.saveTimings()));
        }
        QVERIFY(fake.requestsTo("/api/RestaurantProfile/UpdateShopTimings").isEmpty());
    }

    // Hour 0 and hour 12 are both written as 12 and differ only in am and pm. Later hours lose
    // twelve: 21:45 becomes 9:45 pm.
    void timeTexts_data()
    {
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << QTime(0, 0) << "12:00 am";
        QTest::newRow("past noon") << QTime(12, 5) << "12:05 pm";
        QTest::newRow("morning") << QTime(9, 30) << "9:30 am";
        QTest::newRow("evening") << QTime(21, 45) << "9:45 pm";
    }

    void timeTexts()
    {
        QFETCH(QTime, picked);
        QFETCH(QString, text);
        QCOMPARE(timeText(picked), text);
        // The text must lead back to the same time, in upper case too, because the default slots
        // are written with AM and PM.
        QCOMPARE(timeOfText(text), picked);
        QCOMPARE(timeOfText(text.toUpper()), picked);
    }

    // Times are compared within one day: 1:00 am is minute 60 and 6:00 pm minute 1080, so closing
    // past midnight does not count as later. Equal times do not either.
    void closingTimes_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("after");
        QTest::newRow("equal") << "9:00 am"
                               << "9:00 am" << false;
        QTest::newRow("a minute later") << "9:01 am"
                                        << "9:00 am" << true;
        QTest::newRow("past midnight") << "1:00 am"
                                       << "6:00 pm" << false;
        // Minute 1439 against minute 0: 12:00 AM is the start of the day, not noon.
        QTest::newRow("upper-case period") << "11:59 PM"
                                           << "12:00 AM" << true;
        // "21:00" has no am or pm and cannot be read, and a time that cannot be read gives false.
        QTest::newRow("unreadable opening") << "9:00 pm"
                                            << "21:00" << false;
    }

    void closingTimes()
    {
        QFETCH(QString, close);
        QFETCH(QString, open);
        QFETCH(bool, after);
        // The closing time is the first argument; swapped, the "a minute later" row would fail.
        QCOMPARE(isAfter(close, open), after);
    }

    // The first save adds a cover, the second replaces it under the same id, and the delete clears
    // both the id and the address.
    void coverAddThenUpdateThenDelete()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.fetchShopCoverImage());
        QVERIFY(!p.coverImageUrl());
        QVERIFY(!QCoro::waitFor(p.saveShopCoverImage()));   // nothing cropped
        // The provider takes encoded picture bytes, so the helper writes a JPG and reads the file
        // back.
        const auto bytesOf = [this](const char *name, int width) {
            QFile file(writePicture(m_dir.filePath(QString::fromLatin1(name)), width, 134, "JPG"));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        p.setCroppedCoverImageBytes(bytesOf("c1.jpg", 385));
        QVERIFY(QCoro::waitFor(p.saveShopCoverImage()));
        QVERIFY(p.coverImageId() && p.coverImageUrl());
        // Kept as a plain number before the second save, which may set the provider's id again.
        const int id = *p.coverImageId();
        QVERIFY(!p.croppedCoverImageBytes());
        // The progress is only there during an upload and must be gone once it has ended.
        QVERIFY(!p.uploadProgress());
        p.setCroppedCoverImageBytes(bytesOf("c2.jpg", 770));
        QVERIFY(QCoro::waitFor(p.saveShopCoverImage()));
        QCOMPARE(p.coverImageId(), id);   // updated in place, not added
        QVERIFY(QCoro::waitFor(p.deleteShopCoverImage()));
        QVERIFY(!p.coverImageUrl() && !p.coverImageId());
    }

    // A broken text, a flag hidden inside lists and a plain refusal: only a readable true may
    // count as deleted.
    void unreadableDeleteRepliesAreNotTakenForDone_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut in half") << QByteArray(R"({"success": tr)");
        QTest::newRow("success nested") << QByteArray(R"({"success": [[[true]]]})");
        QTest::newRow("refused") << QByteArray(R"({"success": false})");
    }

    void unreadableDeleteRepliesAreNotTakenForDone()
    {
        QFETCH(QByteArray, body);
        FakeHttpServer fake;
        QVERIFY(fake.start());
        for (const char *path :
             {"/api/RestaurantProfile/DeleteShopCoverImage", "/api/RestaurantProfile/DeleteShopStoryVideo"}) {
            // The same body answers DELETE and GET, so the result does not rest on which of the
            // two is used.
            fake.reply("DELETE", QString::fromLatin1(path), CannedReply::json(body));
            fake.reply("GET", QString::fromLatin1(path), CannedReply::json(body));
        }
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        ProfileRepository repository(client);
        ProfileProvider provider(repository, m_geocoding.get());
        QVERIFY(!QCoro::waitFor(provider.deleteShopCoverImage()));
        QVERIFY(!QCoro::waitFor(provider.deleteStoryVideo()));
    }

    // Of four picks two are prepared and two refused. The refusals travel with the upload, so that
    // one toast accounts for the whole pick.
    void galleryPickNamesWhatWasNotStored()
    {
        const QString folder = m_dir.filePath("picked");
        QDir().mkpath(folder);
        const QString prepared = m_dir.filePath("prepared");
        QDir().mkpath(prepared);
        // One picture to scale down, one already 600 by 400, one file a single byte over 3 MB, and
        // one of a type that is not allowed.
        QStringList picked{writePicture(folder + "/wide.jpg", 1200, 800, "JPG"),
                           writePicture(folder + "/exact.png", 600, 400),
                           writeBytes(folder + "/huge.png", QByteArray(3 * 1024 * 1024 + 1, 'x')),
                           writeBytes(folder + "/clip.webp", "RIFF")};
        const GalleryPreparation ready = prepareGalleryImages(picked, prepared);
        // A refused file does not stop the others, and the errors keep the order of the pick.
        QCOMPARE(ready.errors, QStringList({"huge.png: exceeds 3MB", "clip.webp: only JPG/PNG/GIF allowed"}));
        QCOMPARE(ready.prepared.size(), 2);
        QCOMPARE(QImage(ready.prepared[0]).size(), QSize(600, 400));   // a PNG under the picked name
        QFile exact(ready.prepared[1]);
        exact.open(QIODevice::ReadOnly);
        QFile original(picked[1]);
        original.open(QIODevice::ReadOnly);
        // A picture that already has the right size is passed on byte for byte, not encoded again.
        QCOMPARE(exact.readAll(), original.readAll());

        ProfileProvider &p = *m_provider;
        // Two prepared files and two errors make the "2 of 4" in the toast.
        QCoro::waitFor(p.uploadStoreImages(ready.prepared, 2, ready.errors));
        QCOMPARE(p.galleryImages().size(), 2);
        QCOMPARE(toastTexts(), QStringList{"2 of 4 images uploaded. Not uploaded: huge.png: exceeds 3MB; "
                                           "clip.webp: only JPG/PNG/GIF allowed"});
        // Kind 4 fills the ambience list; pictures uploaded as kind 2 must not turn up there.
        QCoro::waitFor(p.fetchStoreImages(4));
        QVERIFY(p.ambienceImages().isEmpty());
        CustomToast::closeAll();
        QCoro::waitFor(p.deleteStoreImage(p.galleryImages().first().id, 2));
        QCOMPARE(p.galleryImages().size(), 1);
    }

    void galleryUploadsTheServerRefusesAreCounted()
    {
        FakeHttpServer fake;
        QVERIFY(fake.start());
        // The second upload is answered without an error but with a null name, and a picture
        // without a stored name counts as not uploaded.
        fake.replySequence("POST", "/api/UploadImages/upload_shop_images",
                           {CannedReply::json(R"({"data": [{"image_name": "a.png"}]})"),
                            CannedReply::json(R"({"data": [{"image_name": null}]})")});
        fake.reply("GET", "/api/TablorixRMS/GetImagesByShopWD", CannedReply::json(kOneStoredPicture));
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        ProfileRepository repository(client);
        ProfileProvider provider(repository, m_geocoding.get());
        const QString a = writePicture(m_dir.filePath("a.png"), 600, 400);
        const QString b = writePicture(m_dir.filePath("b.png"), 600, 400);
        QCoro::waitFor(provider.uploadStoreImages({a, b}, 2));
        QCOMPARE(toastTexts(), QStringList{"1 of 2 images uploaded. Not uploaded: b.png: not stored by the server"});
        // One picture went through, yet the toast is of the failure kind because another did not.
        QCOMPARE(CustomToast::shown().value(0).kind, CustomToast::Kind::Failure);
        // The list follows the server's reply, which holds one picture, and not the number of
        // files sent.
        QCOMPARE(provider.galleryImages().size(), 1);
        // The upload goes out as a URL-encoded form, so the body can be read like a query.
        const QUrlQuery form(QString::fromUtf8(fake.requestsTo("/api/UploadImages/upload_shop_images").value(0).body));
        QCOMPARE(form.queryItemValue("caption"), QStringLiteral("main.jpg"));
        QCOMPARE(form.queryItemValue("imageflag"), QStringLiteral("2"));
    }

    void storyVideoPickChecksAndRoundTrip()
    {
        ProfileProvider &p = *m_provider;
        // Refused for its suffix; the single byte inside plays no part in the message.
        QVERIFY(!p.pickStoryVideo(writeBytes(m_dir.filePath("clip.avi"), "x")));
        QCOMPARE(toastTexts().value(0),
                 QStringLiteral("Unsupported video format (.avi). Please select an MP4, MOV, or WebM video."));
        // One byte over 10 MB is refused, exactly 10 MB passes on the next line. That file also
        // shows that the suffix may be in upper case.
        QVERIFY(!p.pickStoryVideo(writeBytes(m_dir.filePath("big.mp4"), QByteArray(10 * 1024 * 1024 + 1, 'v'))));
        QVERIFY(p.pickStoryVideo(writeBytes(m_dir.filePath("story.MP4"), QByteArray(10 * 1024 * 1024, 'v'))));
        QVERIFY(QCoro::waitFor(p.uploadStoryVideo()));
        QVERIFY(!p.pickedStoryVideo());
        // The server puts something before the name but keeps the rest, including the case of the
        // suffix.
        QVERIFY(p.storyVideoUrl() && p.storyVideoUrl()->endsWith("_story.MP4"));
        QVERIFY(QCoro::waitFor(p.deleteStoryVideo()));
        QVERIFY(!p.storyVideoUrl());
        // Fetched once more to show that the video is gone on the server and not just in the
        // provider.
        QCoro::waitFor(p.fetchShopStoryVideo());
        QVERIFY(!p.storyVideoUrl());
    }

    // The number is checked before the document, so each refusal raises one toast, and both must
    // be there before anything counts as uploaded.
    void licenceSendsNumberAndDocumentAndReadsThemBack()
    {
        ProfileProvider &p = *m_provider;
        QCoro::waitFor(p.uploadFssaiDetails(QString()));
        QCOMPARE(toastTexts(), QStringList{"Please enter license number"});
        CustomToast::closeAll();
        // Makes sure no document is picked, so that the refusal that follows is about the image.
        p.removeFssaiImage();
        QCoro::waitFor(p.uploadFssaiDetails(QStringLiteral("12345678901234")));
        QCOMPARE(toastTexts(), QStringList{"Please upload an image"});
        CustomToast::closeAll();
        p.setSelectedFssaiImage(writeBytes(m_dir.filePath("licence.pdf"), "%PDF-1.4 licence"));
        QCoro::waitFor(p.uploadFssaiDetails(QStringLiteral("12345678901234")));
        QCOMPARE(toastTexts(), QStringList{"FSSAI License uploaded successfully"});
        QCOMPARE(p.fssaiDetails().last().fssaiNumber, QStringLiteral("12345678901234"));
        QVERIFY(p.pickedFssaiFile());
        // Both sides are made absolute, so the folders compare equal however the path was written.
        QCOMPARE(QFileInfo(*p.pickedFssaiFile()).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
        QFile downloaded(*p.pickedFssaiFile());
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), QByteArray("%PDF-1.4 licence"));
    }

    void aLicenceNameFromTheServerStaysInTheTemporaryFolder()
    {
        FakeHttpServer fake;
        QVERIFY(fake.start());
        fake.reply(
            "GET", "/api/RestaurantProfile/GetShopFssaiDetails",
            CannedReply::json(R"({"success": true, "data": {"id": 3, "fssai_number": "99", "image": "../../evil"}})"));
        // The document is served under the plain and the percent-encoded path, so the download can
        // succeed either way and the test is left with where the file gets written.
        fake.reply("GET", "/Testimonials_Images/../../evil", CannedReply{200, "%PDF-1.7", "application/pdf"});
        fake.reply("GET", "/Testimonials_Images/..%2F..%2Fevil", CannedReply{200, "%PDF-1.7", "application/pdf"});
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        ProfileRepository repository(client);
        ProfileProvider provider(repository, m_geocoding.get());
        QTemporaryDir sandbox;
        // Two folders deep on purpose: from a/b the name "../../evil" leads to the sandbox's own
        // root, where the last check looks for it.
        const QString inner = sandbox.filePath("a/b");
        QDir().mkpath(inner);
        provider.setTemporaryFolder(inner);
        QCoro::waitFor(provider.loadFssaiDetails());
        // The server's name is not used for the local file; the document gets a fixed name inside
        // the given folder.
        QCOMPARE(provider.pickedFssaiFile(), QDir(inner).filePath("fssai_license.pdf"));
        QVERIFY(!QFile::exists(sandbox.filePath("evil")));
    }

private:
    // Members are destroyed in reverse order, so the provider goes before what it was built on and
    // the temporary folder goes last of all.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ProfileRepository> m_repository;
    std::unique_ptr<GeocodingService> m_geocoding;
    std::unique_ptr<ProfileProvider> m_provider;
};

// The toast host is a widget, so this test needs the full application object.
QTEST_MAIN(TestProfileEditorState)
#include "tst_profile_editor_state.moc"
