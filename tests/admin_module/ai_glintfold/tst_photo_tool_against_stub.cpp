// The item photo tool's state holder against the stand-in of the back end and
// its photo enhancer, and against a fake for what the stand-in never does: a
// photo comes back evened out and sharpened and is saved as the item's
// picture under the signed-in shop (the item maps name none); the item list
// is flattened, reversed and filtered; each failure of the enhancement and of
// the save gives its text; the enhancer's reply gives its link.
#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace aiglintfold;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// A dull photo: every channel between 100 and 140.
QString writeDullPhoto(const QString &path)
{
    // The blue channel stays at 120 while red and green climb from left to right, so a row holds a
    // narrow ramp of grey levels that an enhancer can visibly stretch.
    QImage image(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Dividing by the width less one lets the last column reach the top value: x = 0 gives
            // 100, x = 40 gives 100 + 1600 / 79 = 120, and x = 79 gives 140.
            const int value = 100 + (x * 40) / (image.width() - 1);
            image.setPixel(x, y, qRgb(value, value, 120));
        }
    image.save(path, "PNG");
    return path;
}

// Fetches a link synchronously by running a local event loop until the reply finishes. A network
// error is not reported here; the caller sees it as bytes that do not decode to the expected
// picture. The reply is declared after the manager, so it is destroyed first.
QByteArray download(const QString &url)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is entered only while the reply is pending: a finished() signal that had already
    // gone out would leave exec() with nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    return reply->readAll();
}

// Lists names in the order of the items. An item without "item_Name" gives an empty string instead
// of being skipped, so the result has as many entries as the list and positions can be compared.
QStringList namesOf(const QList<Json> &items)
{
    QStringList names;
    for (const Json &item : items)
        names << QString::fromStdString(item.value("item_Name", std::string()));
    return names;
}

// Builds a picker that answers at once with a fixed path, in place of a file dialog. The path is
// captured by value, so the picker does not depend on the caller's string.
PhotoPicker picking(QString path)
{
    return [path]() -> QCoro::Task<std::optional<QString>> { co_return path; };
}

}   // namespace

class TestPhotoToolAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test and each data row, so the shop and the server addresses start out the
    // same whatever the test before it changed.
    void init();
    // Waits for pending preference writes while the temporary directory that holds the store file
    // still exists; m_dir is removed with the test object, after this.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void enhanceAndSaveUnderTheStoredShop();
    void itemsFlattenReverseAndFilter();
    void enhancementFailures_data();
    void enhancementFailures();
    void saveRefusals();
    void enhancerLinks_data();
    void enhancerLinks();

private:
    ApiSettings settings(const QString &main, const QString &enhancer) const;

    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    QString m_stubUrl;
    std::unique_ptr<ApiClient> m_client;
};

ApiSettings TestPhotoToolAgainstStub::settings(const QString &main, const QString &enhancer) const
{
    ApiSettings settings;
    // Both back-end endpoints get the same address, since one server answers for the two; the
    // enhancer is registered below as a named service instead.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(main));
    settings.setService(QString::fromLatin1(AiGlintfoldRepository::kServiceName), {QUrl(enhancer), QString()});
    return settings;
}

void TestPhotoToolAgainstStub::initTestCase()
{
    quint16 port = 0;
    standin::start(m_stub, port);
    // A failed check inside a helper ends only that helper, so the result has to be asked for
    // here. Without this return the client would be built for a server that did not start.
    if (QTest::currentTestFailed())
        return;
    m_stubUrl = standin::urlOf(port);
    m_client = std::make_unique<ApiClient>(settings(m_stubUrl, m_stubUrl));
    // The store file is set before init(), so the preferences work on a file in the temporary
    // directory and not on one belonging to the person running the test.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Undoes what single tests change: several point the shared client at a fake that is gone when
// they end, and saveRefusals() leaves the shop id empty.
void TestPhotoToolAgainstStub::init()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_client->setSettings(settings(m_stubUrl, m_stubUrl));
}

// Walks the tool through its whole course in order: load, pick, enhance, save, reload. The later
// checks rely on the state left by the earlier steps, so the order cannot be changed freely.
void TestPhotoToolAgainstStub::enhanceAndSaveUnderTheStoredShop()
{
    const QString photo = writeDullPhoto(m_dir.filePath(QStringLiteral("dull.png")));
    AiGlintfoldRepository repository(*m_client);
    AiGlintfoldProvider tool(repository, picking(photo));
    QCoro::waitFor(tool.fetchItemData(QStringLiteral("1001")));
    QVERIFY(!tool.allItems().isEmpty());
    const Json item = tool.allItems().first();
    // The item carries no shop, so the save further down can succeed only if the tool takes the
    // shop id from the preferences.
    QVERIFY(!item.contains("shop_Id"));
    const qint64 itemId = item.value("item_Id", qint64(0));

    QVERIFY(QCoro::waitFor(tool.pickImage()));
    QCOMPARE(tool.selectedImage(), std::optional<QString>(photo));
    QCOMPARE(tool.state(), GlintfoldState::idle);
    // Sets a colour and index that differ from the defaults, so that the checks after
    // processImage() prove a reset to index 0 and white and not merely an untouched start value.
    tool.updateBgColor(QColor(Qt::red), -1);

    // The coroutine runs up to its first suspension before it returns its task, so the processing
    // state can be seen here before anything waits. The task is then moved into waitFor(), which
    // runs the event loop until it ends.
    auto processing = tool.processImage(photo);
    QCOMPARE(tool.state(), GlintfoldState::processing);
    QCOMPARE(tool.selectedColorIndex(), 0);
    QCOMPARE(tool.selectedBgColor(), QColor(Qt::white));
    QCoro::waitFor(std::move(processing));
    QCOMPARE(tool.state(), GlintfoldState::success);
    QVERIFY(tool.processedImageUrl());
    QVERIFY2(tool.processedImageUrl()->startsWith(m_stubUrl + QStringLiteral("/api/v1/download/")),
             qPrintable(*tool.processedImageUrl()));

    // Evened out: the dull photo's levels now span nearly the whole range.
    const QByteArray enhanced = download(*tool.processedImageUrl());
    const QImage picture = QImage::fromData(enhanced);
    QCOMPARE(picture.size(), QSize(80, 60));
    // The two start values are the wrong way round on purpose, so the first pixel replaces both.
    // One row is enough, because the photo changes only along x; row 30 is the middle of 60.
    int darkest = 255;
    int brightest = 0;
    for (int x = 0; x < picture.width(); ++x) {
        darkest = std::min(darkest, qGray(picture.pixel(x, 30)));
        brightest = std::max(brightest, qGray(picture.pixel(x, 30)));
    }
    // Before enhancement the greys run from qGray(100, 100, 120) = 103 to qGray(140, 140, 120) =
    // 136, a span of 33. The bounds of 40 and 215 therefore fail for a photo that comes back
    // unchanged.
    QVERIFY2(darkest < 40 && brightest > 215, qPrintable(QStringLiteral("%1..%2").arg(darkest).arg(brightest)));

    const QString composed = m_dir.filePath(QStringLiteral("enhanced_menu_1.png"));
    QVERIFY(picture.save(composed, "PNG"));
    // The save takes the path of a finished picture, not the enhancer's link. The file written
    // just above plays the part of the capture that the result screen makes.
    QVERIFY(QCoro::waitFor(tool.updateItemImage(composed, QString::number(itemId))));
    QCOMPARE(tool.state(), GlintfoldState::success);
    QVERIFY(!tool.selectedImage() && !tool.processedImageUrl());
    // The list is reloaded after a save and that load may still be running when the save's task is
    // done, so the test polls before it reads the new picture name.
    QTRY_VERIFY(!tool.isLoading());

    const QString saved = QString::fromStdString(tool.allItems().first().value("item_Image", std::string()));
    QVERIFY2(saved.startsWith(QStringLiteral("item_%1_").arg(itemId)), qPrintable(saved));
    QFile file(composed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares bytes, not pixels: the composed file must reach the server exactly as written,
    // without being encoded again on the way.
    QCOMPARE(m_stub->uploadedItemPicture(saved), std::optional<QByteArray>(file.readAll()));
}

// Mixes malformed entries into the reply to show that they are passed over without spoiling the
// rest. Items come out in reverse of the reply's order: 1, 2, 3, 4 become 4, Cola, Pepperoni,
// Margherita.
void TestPhotoToolAgainstStub::itemsFlattenReverseAndFilter()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("GET", QStringLiteral("/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew"),
               CannedReply::json(R"({"data": [
                   {"id": 5, "cate_name": "Pizza", "item_list": [{"item_Id": 1, "item_Name": "Margherita"},
                                                                  {"item_Id": 2, "item_Name": "Pepperoni"}]},
                   "junk",
                   {"id": "6", "cate_name": "Salads", "item_list": null},
                   {"id": 7, "cate_name": "Drinks", "item_list": [{"item_Id": 3, "item_Name": "Cola"}, 9,
                                                                   {"item_Id": 4}]}]})"));
    m_client->setSettings(settings(fake.baseUrl(), fake.baseUrl()));
    AiGlintfoldRepository repository(*m_client);
    AiGlintfoldProvider tool(repository);

    // The search text is set before the load and matches none of the items, so the full list after
    // the load shows that loading does not apply it.
    tool.searchItem(QStringLiteral("zz"));
    QCoro::waitFor(tool.fetchItemData(QStringLiteral("1001")));
    QCOMPARE(fake.requests().first().query.queryItemValue(QStringLiteral("ShopId")), QStringLiteral("1001"));
    // A reload shows everything whatever the search says.
    QCOMPARE(namesOf(tool.filteredItems()), (QStringList{QString(), QStringLiteral("Cola"), QStringLiteral("Pepperoni"),
                                                         QStringLiteral("Margherita")}));
    // The category list has one entry for each of the four elements of "data", including the stray
    // text, whereas the item list drops what is not an object.
    QCOMPARE(tool.categoryList().size(), 4);
    // Entry 1 is Cola, which has no category of its own in the reply. Flattening adds the
    // enclosing category's id and keeps its JSON type, here the number 7.
    QVERIFY(tool.allItems()[1].value("item_Category_Id", Json()) == Json(7));

    tool.searchItem(QStringLiteral("PEP"));
    QCOMPARE(namesOf(tool.filteredItems()), QStringList{QStringLiteral("Pepperoni")});
    tool.searchItem(QString());
    // The filter takes the id as text, yet it must match the number 5 in the data. The search is
    // cleared first so that the category alone decides.
    tool.filterByCategory(QStringLiteral("5"));
    QCOMPARE(namesOf(tool.filteredItems()), (QStringList{QStringLiteral("Pepperoni"), QStringLiteral("Margherita")}));
    // Search and category apply together: "co" would find Cola, but Cola belongs to category 7
    // while category 5 is still selected.
    tool.searchItem(QStringLiteral("co"));
    QVERIFY(tool.filteredItems().isEmpty());
    tool.resetFilters();
    QCOMPARE(tool.filteredItems().size(), 4);

    // A load that fails keeps the lists.
    m_client->setSettings(settings(FakeHttpServer::closedBaseUrl(), fake.baseUrl()));
    QCoro::waitFor(tool.fetchItemData(QStringLiteral("1001")));
    QCOMPARE(tool.allItems().size(), 4);
    QVERIFY(!tool.isLoading());
}

void TestPhotoToolAgainstStub::enhancementFailures_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer") << "silent"
                               << "Request timed out. Please check your internet and try again.";
    QTest::newRow("status 201") << "201"
                                << "Failed to process image.";
    QTest::newRow("nothing processed") << R"({"data": {"processed": []}})"
                                       << "Failed to process image.";
    QTest::newRow("no link") << R"({"processed": [{"filename": "a.png"}]})"
                             << "Failed to process image.";
    QTest::newRow("not a picture") << "text"
                                   << "The picked file is not an image.";
}

// The column "way" serves two purposes: it is sent as the reply's body, and three of its values,
// "silent", "201" and "text", also switch the test to a special course.
void TestPhotoToolAgainstStub::enhancementFailures()
{
    QFETCH(QString, way);
    QFETCH(QString, message);
    FakeHttpServer fake;
    QVERIFY(fake.start());
    CannedReply canned = CannedReply::json(way.toUtf8(), way == QLatin1String("201") ? 201 : 200);
    canned.never = way == QLatin1String("silent");
    fake.reply("POST", QStringLiteral("/api/v1/upload"), canned);
    m_client->setSettings(settings(m_stubUrl, fake.baseUrl()));
    QString photo = writeDullPhoto(m_dir.filePath(QStringLiteral("photo.png")));
    if (way == QLatin1String("text")) {
        photo = m_dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .jpg but the content is plain text, so the extension alone must not
        // pass for a picture. The file closes at the end of this block, before the tool reads it.
        file.write("not a photo");
    }
    // Gives the tool a clock moved by hand, so the upload limit can run out without the test
    // waiting for it in real time.
    testsupport::ManualTimers timers;
    AiGlintfoldRepository repository(*m_client);
    AiGlintfoldProvider tool(repository, {}, timers.factory());

    auto processing = tool.processImage(photo);
    if (way == QLatin1String("silent")) {
        // The clock moves only after the upload has reached the fake; the limit then expires on a
        // request that is truly under way.
        QTRY_COMPARE(fake.requestsTo(QStringLiteral("/api/v1/upload")).size(), 1);
        timers.advance(AiGlintfoldProvider::kUploadLimit);
    }
    QCoro::waitFor(std::move(processing));
    QCOMPARE(tool.state(), GlintfoldState::error);
    QCOMPARE(tool.errorMessage(), std::optional<QString>(message));
    QVERIFY(!tool.processedImageUrl());
    // The form is checked in a row whose upload completes. The blank line right after the field
    // name means the value follows with no further part headers, and "True" is compared with its
    // capital letter.
    if (way == QLatin1String("201")) {
        const QByteArray body = fake.requests().first().body;
        QVERIFY(body.contains("name=\"files\"; filename=\"photo.png\""));
        QVERIFY(body.contains("name=\"skip_watermark\"\r\n\r\nTrue"));
    }
}

void TestPhotoToolAgainstStub::saveRefusals()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("POST", QStringLiteral("/api/MenuMaster/ItemImageUpload"),
               CannedReply::json(R"({"success": "true", "message": "Uploaded"})"));
    m_client->setSettings(settings(fake.baseUrl(), fake.baseUrl()));
    AiGlintfoldRepository repository(*m_client);
    AiGlintfoldProvider tool(repository);
    const QString composed = writeDullPhoto(m_dir.filePath(QStringLiteral("composed.png")));

    // "success" as text is no success.
    QVERIFY(!QCoro::waitFor(tool.updateItemImage(composed, QStringLiteral("101"))));
    QCOMPARE(tool.errorMessage(), std::optional<QString>(QStringLiteral("Failed to update image")));
    // An ordered parse keeps the keys as they were sent, which the next check needs; the plain
    // json type would sort them. The 15 characters compared are exactly the opening brace, the
    // quoted key and its colon.
    const auto body = nlohmann::ordered_json::parse(fake.requests().first().body.toStdString());
    QCOMPARE(QString::fromStdString(body.dump()).left(15), QStringLiteral("{\"base64Image\":"));
    // Both ids must be JSON strings: value() with a string default throws on a number. The shop
    // comes from the preferences, since the call passes only a file and an item id.
    QCOMPARE(body.value("shop_id", std::string()), std::string("1001"));
    QCOMPARE(body.value("id", std::string()), std::string("101"));

    // Emptied here so that the final check covers the three refusals that follow: an unreadable
    // file, the text "null" as an item id, and no shop. None of them may send a request.
    fake.clearRequests();
    QVERIFY(
        !QCoro::waitFor(tool.updateItemImage(m_dir.filePath(QStringLiteral("missing.png")), QStringLiteral("101"))));
    QCOMPARE(tool.errorMessage(), std::optional<QString>(QStringLiteral("Error saving image")));
    QVERIFY(!QCoro::waitFor(tool.updateItemImage(composed, QStringLiteral("null"))));
    QCOMPARE(tool.errorMessage(), std::optional<QString>(QStringLiteral("Error saving image")));
    QCoro::waitFor(AppPref::setShopId(QString()));
    QVERIFY(!QCoro::waitFor(tool.updateItemImage(composed, QStringLiteral("101"))));
    QCOMPARE(tool.errorMessage(), std::optional<QString>(QStringLiteral("No shop is signed in")));
    QCOMPARE(tool.state(), GlintfoldState::error);
    QVERIFY(fake.requests().isEmpty());
}

// Where the last column is empty but a failure is expected, the test asks only for some error text
// and leaves its wording open.
void TestPhotoToolAgainstStub::enhancerLinks_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("link");   // empty: the reply fails
    QTest::addColumn<QString>("failure");
    const QString link = QStringLiteral("http://127.0.0.1:9/out/a.png");
    const QString noUrl = QStringLiteral("URL not found in response");
    QTest::newRow("path under data") << 200 << R"({"data": {"processed": [{"download_url": "/out/a.png"}]}})" << link
                                     << "";
    QTest::newRow("path without data") << 200 << R"({"processed": [{"download_url": "/out/a.png"}]})" << link << "";
    // A null "data" counts as absent, so the list is looked for at the top level. An empty object,
    // as in the row "no processed", holds no link and ends in an error.
    QTest::newRow("data null") << 200 << R"({"data": null, "processed": [{"download_url": "/out/a.png"}]})" << link
                               << "";
    // With or without the leading slash the path hangs from the server's root. Ordinary relative
    // resolving would have kept the service's own folder and given /enhancer/out/a.png.
    QTest::newRow("path without slash") << 200 << R"({"processed": [{"download_url": "out/a.png"}]})" << link << "";
    QTest::newRow("full link") << 200 << R"({"processed": [{"download_url": "https://cdn.test/x.png"}]})"
                               << "https://cdn.test/x.png"
                               << "";
    // The body holds a usable link, yet the status decides first: 201 is a failure although it
    // belongs to the 2xx group.
    QTest::newRow("status 201") << 201 << R"({"processed": [{"download_url": "/out/a.png"}]})"
                                << ""
                                << "Server error 201";
    QTest::newRow("no processed") << 200 << R"({"data": {}})"
                                  << "" << noUrl;
    QTest::newRow("null first") << 200 << R"({"processed": [null]})"
                                << "" << noUrl;
    QTest::newRow("no download_url") << 200 << R"({"processed": [{}]})"
                                     << "" << noUrl;
    QTest::newRow("link a number") << 200 << R"({"processed": [{"download_url": 5}]})"
                                   << ""
                                   << "";
    // An explicit "success": false outweighs a link in the same reply.
    QTest::newRow("refused beside a link")
        << 200 << R"({"success": false, "processed": [{"download_url": "/out/a.png"}]})"
        << ""
        << "the enhancer refused the picture";
    QTest::newRow("not an object") << 200 << "[1]"
                                   << ""
                                   << "";
}

void TestPhotoToolAgainstStub::enhancerLinks()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, link);
    QFETCH(QString, failure);
    // The service address has a path of its own, so the rows can tell a link built on the root
    // from one built on the service's folder. The parser is called directly and no server is
    // needed.
    const QUrl service(QStringLiteral("http://127.0.0.1:9/enhancer/"));
    QString got;
    QString error;
    // Catching std::exception covers the JSON library's errors as well as the parser's own. After
    // a throw "got" is still empty, which matches the empty link of the failing rows.
    try {
        got = AiGlintfoldRepository::_aiMenuResponse(status, body.toUtf8(), service);
    } catch (const std::exception &thrown) {
        error = QString::fromUtf8(thrown.what());
    }
    QCOMPARE(got, link);
    if (link.isEmpty())
        QVERIFY(!error.isEmpty());
    if (!failure.isEmpty())
        QCOMPARE(error, failure);
}

QTEST_MAIN(TestPhotoToolAgainstStub)
#include "tst_photo_tool_against_stub.moc"
