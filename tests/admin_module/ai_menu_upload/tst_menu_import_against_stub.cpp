// The menu import's state holder against the stand-in of the back end (its
// menu scanner and its main API) and, for what the stand-in never does,
// against a fake that does not answer: a PNG scans into a review; a file
// that holds no picture, one over the scanner's limit, a scan that times out
// while sending or while reading, a refusal and a lost connection each give
// their message and leave the review as it was; the review's edits keep the
// result in step; an import of a scan made for another shop is refused; an
// import replaces the counter's menu, and one that names no category is
// refused and leaves the menu as it was; the scan request carries the service's
// key, which stays out of the log, and the import goes to the signed-in shop;
// the stand-in's scanner refuses a file that holds no picture.
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/repository/service_upload.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/manual_timers.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace aimenu;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// A PNG of `side` pixels square; noise makes it too large to compress well.
QString writePng(const QString &path, int side, bool noise = false)
{
    // Format_RGB32 carries no alpha, and one flat colour compresses to very little, so a picture
    // without noise stays far below the 4096-byte limit that the failure cases set.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    if (noise) {
        // The fixed seed gives the same pixels on every run, so the file's size does not vary. At
        // 64 pixels square that is 4096 pixels of three random bytes, about 12 KB that PNG cannot
        // shrink, which is three times the 4096-byte limit.
        QRandomGenerator random(7);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, random.generate());
    }
    // The format is named here and not taken from the suffix, so a path ending in .pdf still gets
    // PNG bytes. The "fake pdf" case depends on that.
    image.save(path, "PNG");
    return path;
}

QString writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// Answers a request with a reply head that promises a body it never sends.
class HeadOnlyServer : public QObject {
public:
    // Reads each request to its end, answers it once with a head and the first bytes of a body,
    // then leaves the connection open. To the client this is a reply that began well and stalls.
    // Port 0 lets the system pick a free port, so baseUrl() is of use only after this has returned
    // true.
    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // A request may arrive in several pieces, so what has been read so far has to outlive
            // one call of the readyRead handler. Each connection gets its own buffer.
            auto *received = new QByteArray;
            // Frees the buffer with its socket. The sockets are children of m_server, so they go
            // at the latest when that member is destroyed, and at that point this object's QObject
            // part still exists to receive the signal.
            connect(socket, &QObject::destroyed, this, [received] { delete received; });
            connect(socket, &QTcpSocket::readyRead, socket, [socket, received] {
                received->append(socket->readAll());
                const qsizetype headEnd = received->indexOf("\r\n\r\n");
                // The blank line that ends the request head has not arrived yet; wait for more.
                if (headEnd < 0)
                    return;
                qsizetype length = 0;
                // The name with its colon is 15 characters, so "Content-Length: 812" leaves "
                // 812", which trims to 812. The trim also takes the carriage return that splitting
                // at the line feed leaves behind. A head without this line counts as a body of 0
                // bytes.
                for (const QByteArray &line : received->left(headEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // The 4 is the blank line itself: with the head ending at 200 and a length of 812,
                // the request is complete at 1016 bytes. Answering earlier would let the reply
                // overtake the upload. The property keeps a later readyRead from answering a
                // second time.
                if (received->size() < headEnd + 4 + length || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                // Promises 500 bytes and sends 4, so the client goes on waiting for the other 496
                // until its own time limit ends the read.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n\r\n{\"st");
            });
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// Returns a pointer into the caller's list, good only while that list exists unchanged, or null if
// no category has the name. If two share a name, the first one is returned.
const MenuCategoryModel *categoryNamed(const QList<MenuCategoryModel> &categories, const QString &name)
{
    for (const MenuCategoryModel &category : categories)
        if (category.category == name)
            return &category;
    return nullptr;
}

}   // namespace

class TestMenuImportAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preferences to be flushed while m_dir, which holds their file, still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void pickingFiltersByName();
    void scanOfAPngGivesAReview();
    void failedScanLeavesTheReview_data();
    void failedScanLeavesTheReview();
    void reviewEditsKeepTheResultInStep();
    void importForAnotherShopIsRefused();
    void importReplacesTheCounterMenu();
    void importOfNoCategoryIsRefused();
    void scanRequestKeyAndImportShop();
    void standInRefusesWhatIsNoPicture();

private:
    ApiSettings settingsFor(const QString &url) const;
    // A scan of one PNG against the stand-in, as a review to work on.
    void scanAPng(AIMenuProvider &provider);

    QTemporaryDir m_dir;
    QWidget m_window;
    // Declared before m_client, so that on destruction the client goes first and the server it
    // talks to after it, the same order as in init().
    std::unique_ptr<BackendStub> m_stub;
    QString m_stubUrl;
    std::unique_ptr<ApiClient> m_client;
};

ApiSettings TestMenuImportAgainstStub::settingsFor(const QString &url) const
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_stubUrl));
    if (url != m_stubUrl)
        settings.setService(QString::fromLatin1(AiMenuRepository::kServiceName), {QUrl(url), QString()});
    return settings;
}

void TestMenuImportAgainstStub::initTestCase()
{
    // The store file has to be named before init(), so that the run works on a file in the
    // temporary folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.resize(800, 600);
    m_window.show();
    // Toasts need a widget to appear on, and most cases read their message from the newest one.
    CustomToast::setHost(&m_window);
}

// Each case starts from the seeded menu: an import replaces it.
void TestMenuImportAgainstStub::init()
{
    quint16 port = 0;
    // The old client goes before the server it was talking to.
    m_client.reset();
    m_stub.reset();
    standin::start(m_stub, port);
    // A check that fails inside standin::start() ends only that function, so without this the
    // setup would go on with a server that is not running.
    if (QTest::currentTestFailed())
        return;
    // settingsFor() reads m_stubUrl, so the address must be stored before the client is built.
    m_stubUrl = standin::urlOf(port);
    m_client = std::make_unique<ApiClient>(settingsFor(m_stubUrl));
    // Set anew for each case because one of them switches to shop 2002.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // Cases count the toasts and read the newest, so none may be left over from the case before.
    CustomToast::closeAll();
}

void TestMenuImportAgainstStub::scanAPng(AIMenuProvider &provider)
{
    provider.addFiles({MenuFileRef::fromPath(writePng(m_dir.filePath(QStringLiteral("menu.png")), 24))});
    QCoro::waitFor(provider.getScannedMenu());
    QCOMPARE(provider.scanStatus(), AiScanStatus::success);
}

void TestMenuImportAgainstStub::pickingFiltersByName()
{
    // The picker below captures this list by reference, so a value assigned later is what the next
    // pick returns, with no file dialog involved.
    QStringList chosen;
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository, [&chosen]() -> QCoro::Task<QStringList> { co_return chosen; });
    QSignalSpy changes(&provider, &AIMenuProvider::changed);

    // Nothing exists at these paths: picking judges the name alone. Case does not matter, and a
    // file called just "pdf" passes while "menu" does not. What a file really holds is checked
    // only at the scan.
    chosen = {QStringLiteral("/m/page1.PNG"), QStringLiteral("/m/notes.txt"), QStringLiteral("/m/scan.JPEG"),
              QStringLiteral("/m/pdf"), QStringLiteral("/m/menu")};
    QCoro::waitFor(provider.pickMenuFiles());
    QCOMPARE(provider.pickedFiles(), (QList<MenuFileRef>{{QStringLiteral("/m/page1.PNG"), QStringLiteral("page1.PNG")},
                                                         {QStringLiteral("/m/scan.JPEG"), QStringLiteral("scan.JPEG")},
                                                         {QStringLiteral("/m/pdf"), QStringLiteral("pdf")}}));
    // Two files were turned away, yet there is one message for the whole pick.
    QCOMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Only JPG, PNG and PDF files are supported."));

    // Known paths, once more and twice in one batch, add nothing and notify no one.
    const int before = int(changes.size());
    provider.addFiles(
        {MenuFileRef::fromPath(QStringLiteral("/m/pdf")), MenuFileRef::fromPath(QStringLiteral("/m/pdf"))});
    QCOMPARE(changes.size(), before);
    // The same new path twice in one batch is added once: three files become four.
    provider.addFiles(
        {MenuFileRef::fromPath(QStringLiteral("/m/b.pdf")), MenuFileRef::fromPath(QStringLiteral("/m/b.pdf"))});
    QCOMPARE(provider.pickedFiles().size(), 4);

    // With four files the valid indexes are 0 to 3, so 4 and -1 both fall outside and are ignored.
    provider.removeFile(4);
    provider.removeFile(-1);
    QCOMPARE(provider.pickedFiles().size(), 4);
    provider.removeFile(0);
    QCOMPARE(provider.pickedFiles().first().name, QStringLiteral("scan.JPEG"));
}

void TestMenuImportAgainstStub::scanOfAPngGivesAReview()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    QSignalSpy progress(&provider, &AIMenuProvider::uploadProgressChanged);
    provider.addFiles({MenuFileRef::fromPath(writePng(m_dir.filePath(QStringLiteral("page.png")), 64))});

    // A QCoro task runs at once up to its first wait, so the status is already "scanning" when the
    // call returns. The task is kept so that the scan can be observed midway and awaited
    // afterwards.
    auto scanning = provider.getScannedMenu();
    QCOMPARE(provider.scanStatus(), AiScanStatus::scanning);
    QVERIFY(provider.isScanning());
    // A second scan while one runs sends nothing and changes nothing.
    QCoro::waitFor(provider.getScannedMenu());
    QVERIFY(provider.isScanning());
    // Awaits the first scan; had the second call disturbed it, the checks below would not find its
    // result.
    QCoro::waitFor(std::move(scanning));

    QCOMPARE(provider.scanStatus(), AiScanStatus::success);
    QVERIFY(!provider.isScanning());
    QVERIFY(provider.scanResponse());
    // The shop comes from the preferences set in init(), sent with the scan and returned in the
    // result.
    QCOMPARE(provider.scanResponse()->shopId, QStringLiteral("1001"));
    QCOMPARE(provider.scanResponse()->totalFiles, qint64(1));
    QCOMPARE(provider.scanResponse()->images.first().filename, QStringLiteral("page.png"));
    QCOMPARE(provider.categories().size(), 3);
    QCOMPARE(provider.categories(), provider.scanResponse()->categories);
    const MenuCategoryModel *drinks = categoryNamed(provider.categories(), QStringLiteral("Drinks"));
    // The pointer is tested first and the size second, so a missing category or a short list fails
    // the check instead of being read out of bounds.
    QVERIFY(drinks && drinks->items.size() == 2 && drinks->items[1].isAlcohol);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(provider.uploadProgress(), 1.0);

    // resetStatus() puts back the status only and keeps the review; resetState() below drops the
    // files, the categories and the scan result as well.
    provider.resetStatus();
    QCOMPARE(provider.scanStatus(), AiScanStatus::idle);
    QCOMPARE(provider.categories().size(), 3);
    provider.resetState();
    QVERIFY(!provider.hasFiles() && provider.categories().isEmpty() && !provider.scanResponse());
}

// "way" selects how the scan is made to fail in the test below. The first three are found in the
// file before anything is sent, the others come from the connection. Only the lost connection ends
// in noInternet.
void TestMenuImportAgainstStub::failedScanLeavesTheReview_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    const int failure = int(AiScanStatus::failure);
    QTest::newRow("no picture in it") << "text" << failure << "\"notes.png\" is not a JPG or PNG image";
    QTest::newRow("PDF in name only") << "fake pdf" << failure << "\"menu.pdf\" is not a PDF document";
    // The limit is 4096 bytes, and 4096 / 1048576 = 0.00390625, which the message gives to three
    // significant digits as 0.00391.
    QTest::newRow("over the limit") << "large" << failure
                                    << "\"large.png\" is larger than 0.00391 MB, the most a menu scan takes";
    QTest::newRow("no answer") << "silent" << failure << "Menu scan timed out, please try again";
    QTest::newRow("body never ends") << "head only" << failure << "Menu scan timed out, please try again";
    QTest::newRow("refused") << "500" << failure << "Failed to get scan result";
    QTest::newRow("no server") << "closed" << int(AiScanStatus::noInternet) << "No internet connection";
}

// Makes one good scan, edits its review, then runs a second scan that fails in the given way and
// compares the review with copies taken in between. The edits matter: a failure that restored the
// first result, or closed the open editor, would show up.
void TestMenuImportAgainstStub::failedScanLeavesTheReview()
{
    QFETCH(QString, way);
    QFETCH(int, status);
    QFETCH(QString, toast);

    // Time moves only when the test advances it, so a time limit of minutes runs out without
    // waiting. The counter shows how many time limits were begun, and so whether a scan got as far
    // as sending. Both are captured by reference and declared before the repository, so they
    // outlive it.
    testsupport::ManualTimers timers;
    int timersMade = 0;
    const IntervalTimerFactory counted = [&timers, &timersMade] {
        ++timersMade;
        return timers.factory()();
    };
    MenuScanLimits limits;
    // Holds for the first, good scan too; its flat picture of 24 pixels square fits easily.
    limits.maxFileBytes = 4096;
    AiMenuRepository repository(*m_client, limits, counted);
    AIMenuProvider provider(repository);
    scanAPng(provider);
    provider.updateCategoryName(0, QStringLiteral("Openers"));
    provider.startItemEditing(1, 0);
    // Copies, so that whatever the failing scan does to the provider cannot reach them.
    const QList<MenuCategoryModel> review = provider.categories();
    const AiMenuScanResponseModel result = *provider.scanResponse();

    FakeHttpServer fake;
    HeadOnlyServer headOnly;
    if (way == QLatin1String("text")) {
        provider.addFiles({MenuFileRef::fromPath(writeText(m_dir.filePath(QStringLiteral("notes.png")), "Soup 4.50"))});
    } else if (way == QLatin1String("fake pdf")) {
        // PNG bytes under a PDF name: the name passes the picking filter and the content fails the
        // scan's check.
        provider.addFiles({MenuFileRef::fromPath(writePng(m_dir.filePath(QStringLiteral("menu.pdf")), 8))});
    } else if (way == QLatin1String("large")) {
        provider.addFiles({MenuFileRef::fromPath(writePng(m_dir.filePath(QStringLiteral("large.png")), 64, true))});
    } else if (way == QLatin1String("closed")) {
        // The repository already exists, so this works only because a scan uses the client's
        // settings as they are when it starts.
        m_client->setSettings(settingsFor(FakeHttpServer::closedBaseUrl()));
    } else if (way == QLatin1String("head only")) {
        QVERIFY(headOnly.start());
        m_client->setSettings(settingsFor(headOnly.baseUrl()));
    } else {
        QVERIFY(fake.start());
        // "refused" gets this 500 reply. For "silent" the flag holds it back, so the request is
        // taken and no answer comes.
        CannedReply canned = CannedReply::json("{\"detail\": \"busy\"}", 500);
        canned.never = way == QLatin1String("silent");
        fake.reply("POST", QStringLiteral("/upload-menu"), canned);
        m_client->setSettings(settingsFor(fake.baseUrl()));
    }

    // The good scan began time limits of its own; from here on only those of the failing scan
    // count.
    timersMade = 0;
    auto scanning = provider.getScannedMenu();
    if (way == QLatin1String("silent")) {
        // The clock may move only once the request has arrived, so that the time runs out on a
        // request under way.
        QTRY_COMPARE(fake.requestsTo(QStringLiteral("/upload-menu")).size(), 1);
        timers.advance(std::chrono::seconds(360));
    } else if (way == QLatin1String("head only")) {
        // The head came in time: the body has a limit of its own.
        QTRY_COMPARE(timersMade, 2);
        // By now the second time limit has begun, the one for reading the body. Advancing while
        // there was only the first would test the wait for the head again.
        timers.advance(std::chrono::seconds(360));
    }
    QCoro::waitFor(std::move(scanning));

    QCOMPARE(int(provider.scanStatus()), status);
    QVERIFY(!provider.isScanning());
    QCOMPARE(testsupport::newestToast(), toast);
    QCOMPARE(provider.categories(), review);
    // Guards the dereference in the next check.
    QVERIFY(provider.scanResponse());
    QCOMPARE(*provider.scanResponse(), result);
    QCOMPARE(provider.editingItemCategoryIndex(), std::optional<int>(1));
    QCOMPARE(provider.editingItemIndex(), std::optional<int>(0));
    // Nothing went out with a file the scanner cannot take.
    if (way == QLatin1String("text") || way == QLatin1String("large") || way == QLatin1String("fake pdf"))
        QCOMPARE(timersMade, 0);
}

void TestMenuImportAgainstStub::reviewEditsKeepTheResultInStep()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    scanAPng(provider);
    const qint64 items = provider.scanResponse()->totalItems;

    // A rejected save leaves the edit open and changes nothing.
    provider.startItemEditing(0, 1);
    // Name and price are both unusable here, but the name is checked first and a single message
    // appears. Two spaces count as empty.
    provider.updateItem(0, 1, QStringLiteral("  "), QString());
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter item name"));
    QCOMPARE(CustomToast::shown().size(), 1);
    provider.updateItem(0, 1, QStringLiteral("Soup"), QStringLiteral(" "));
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter valid price"));
    QCOMPARE(provider.editingItemIndex(), std::optional<int>(1));
    provider.updateCategoryName(0, QStringLiteral("   "));
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter category name"));

    // The name is trimmed and the comma is read as a thousands separator, so "1,250.50" becomes
    // 1250.5. A save that succeeds also closes the editor, both its category and its item index.
    provider.updateItem(0, 1, QStringLiteral(" Soup of the day "), QStringLiteral("1,250.50"));
    QCOMPARE(provider.categories()[0].items[1].name, QStringLiteral("Soup of the day"));
    QCOMPARE(provider.categories()[0].items[1].price, 1250.5);
    QVERIFY(!provider.editingItemIndex() && !provider.editingItemCategoryIndex());

    // Renaming keeps the service's count; emptying a category keeps it, at 0.
    const qint64 drinksCount = provider.categories()[2].itemCount;
    provider.startCategoryEditing(2);
    provider.updateCategoryName(2, QStringLiteral(" Beverages "));
    QCOMPARE(provider.categories()[2].category, QStringLiteral("Beverages"));
    QCOMPARE(provider.categories()[2].itemCount, drinksCount);
    QVERIFY(!provider.editingCategoryIndex());
    // Index 0 twice: after the first removal the second drink has moved up to 0.
    provider.removeItem(2, 0);
    provider.removeItem(2, 0);
    QCOMPARE(provider.categories()[2].itemCount, qint64(0));
    QCOMPARE(provider.scanResponse()->totalItems, items - 2);
    provider.removeCategory(0);
    QCOMPARE(provider.scanResponse()->totalCategories, qint64(2));
    // Two drinks and then the three starters that went with their category make five fewer than
    // the scan reported.
    QCOMPARE(provider.scanResponse()->totalItems, items - 5);
    QCOMPARE(provider.scanResponse()->categories, provider.categories());
}

void TestMenuImportAgainstStub::importForAnotherShopIsRefused()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    // Nothing has been scanned yet, so the import is refused before it gets to a shop.
    QVERIFY(!QCoro::waitFor(provider.addMenu()));
    QCOMPARE(testsupport::newestToast(), QStringLiteral("No scanned menu data found"));

    scanAPng(provider);
    // A name that the seeded menu does not have; it stays in the review after the refusal.
    provider.updateCategoryName(0, QStringLiteral("Only In The Other Shop"));
    // The scan result still names shop 1001, and the import compares that with the shop signed in
    // now.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("2002")));
    const nlohmann::ordered_json menuBefore = m_stub->counterMenu();
    QVERIFY(!QCoro::waitFor(provider.addMenu()));
    QCOMPARE(testsupport::newestToast(),
             QStringLiteral("This scan was made for another shop; scan the menu again to import it"));
    QVERIFY(!provider.isAddingMenu());
    QVERIFY(m_stub->counterMenu() == menuBefore);
    QCOMPARE(provider.categories()[0].category, QStringLiteral("Only In The Other Shop"));
}

void TestMenuImportAgainstStub::importReplacesTheCounterMenu()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    scanAPng(provider);
    // One edit of each kind, a renamed category, a new price and a removed dish, so that the
    // import has to send the review and not the scan as it first came.
    provider.updateCategoryName(2, QStringLiteral("Beverages"));
    provider.updateItem(0, 0, QStringLiteral("Garlic Bread"), QStringLiteral("4.75"));
    provider.removeItem(1, 2);

    auto adding = provider.addMenu();
    QVERIFY(provider.isAddingMenu());
    QVERIFY(QCoro::waitFor(std::move(adding)));
    QVERIFY(!provider.isAddingMenu());
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Menu added successfully"));

    // The counter's menu is the import and nothing else: the seeded pizzas
    // and the seeded dishes of "Mains" are gone, and so are the deals made
    // of them. Every item names its category, as the discounts match it.
    menu::MenuRepository menus(*m_client);
    const menu::MenuFetch fetch = QCoro::waitFor(menus.getRestaurantMenu());
    // A menu from the cache could be the one from before the import, and the comparison below
    // would prove nothing.
    QVERIFY(!fetch.fromCache);
    QList<QPair<QString, QStringList>> shown;
    QSet<int> itemIds;
    // Stays at -1 if the dish is missing, so the price check then fails as well.
    double garlicBread = -1;
    for (const menu::MenuCategoryModel &category : fetch.menu.categoryList.value_or(QList<menu::MenuCategoryModel>())) {
        QVERIFY(!category.subCategory || category.subCategory->empty());
        QStringList names;
        for (const menu::MenuItemModel &item : category.itemListWidget.value_or(QList<menu::MenuItemModel>())) {
            names << item.itemName.value_or(QString());
            QCOMPARE(item.itemCategoryId, category.categryId);
            // Items without an id would all be put down as 0 and collapse into one entry, so the
            // count of 7 (3 + 2 + 2) also proves that each has an id of its own.
            itemIds.insert(item.itemId.value_or(0));
            if (item.itemName == QStringLiteral("Garlic Bread"))
                garlicBread = item.price.value_or(-1);
        }
        shown.append({category.categryName.value_or(QString()), names});
    }
    const QList<QPair<QString, QStringList>> imported = {
        {QStringLiteral("Starters"),
         {QStringLiteral("Garlic Bread"), QStringLiteral("Tomato Soup"), QStringLiteral("Chicken Wings")}},
        {QStringLiteral("Mains"), {QStringLiteral("Grilled Salmon"), QStringLiteral("Mushroom Risotto")}},
        {QStringLiteral("Beverages"), {QStringLiteral("Fresh Lemonade"), QStringLiteral("House Red Wine")}}};
    // Lists are compared, so the order of categories and dishes counts as well as their names.
    QCOMPARE(shown, imported);
    QCOMPARE(garlicBread, 4.75);
    QVERIFY(fetch.menu.dealList.value_or(QList<menu::MenuDealModel>()).isEmpty());
    // No new item takes the id of a seeded one that past orders name.
    QCOMPARE(itemIds.size(), 7);
    for (const int id : {101, 201, 403, 407, 503, 706})
        QVERIFY2(!itemIds.contains(id), qPrintable(QString::number(id)));
}

void TestMenuImportAgainstStub::importOfNoCategoryIsRefused()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    scanAPng(provider);
    // Removed from the back: taking index 0 first would move the others down, and index 2 would no
    // longer exist.
    provider.removeCategory(2);
    provider.removeCategory(1);
    provider.removeCategory(0);
    const nlohmann::ordered_json menuBefore = m_stub->counterMenu();
    QVERIFY(!QCoro::waitFor(provider.addMenu()));
    QVERIFY(m_stub->counterMenu() == menuBefore);
}

void TestMenuImportAgainstStub::scanRequestKeyAndImportShop()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("POST", QStringLiteral("/upload-menu"),
               CannedReply::json(R"({"status": "success", "categories": [{"category": "Soups", "items": []}]})"));
    ApiSettings settings = settingsFor(m_stubUrl);
    const QString key = QStringLiteral("scan-key-5f1e");
    settings.setService(QString::fromLatin1(AiMenuRepository::kServiceName), {QUrl(fake.baseUrl()), key});
    m_client->setSettings(settings);
    AiMenuRepository repository(*m_client);
    AIMenuProvider provider(repository);
    provider.addFiles({MenuFileRef::fromPath(writePng(m_dir.filePath(QStringLiteral("keyed.png")), 8))});

    // Must exist before the scan starts, or the lines written while sending would be missed.
    testsupport::LogCapture log;
    QCoro::waitFor(provider.getScannedMenu());
    QCOMPARE(provider.scanStatus(), AiScanStatus::success);
    const QList<testsupport::RecordedRequest> sent = fake.requestsTo(QStringLiteral("/upload-menu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().headers.value("x-api-key"), key.toUtf8());
    QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
    const QByteArray &body = sent.first().body;
    QVERIFY(body.indexOf("name=\"save_to_db\"") < body.indexOf("name=\"replace_existing\""));
    QVERIFY(body.contains("name=\"files\"; filename=\"keyed.png\""));
    // The part is sent as plain bytes, not as image/png; only the file name hints at the type.
    QVERIFY(body.contains("Content-Type: application/octet-stream"));
    // Without any captured line the next check would pass without having looked at anything.
    QVERIFY(!testsupport::LogCapture::lines().isEmpty());
    QVERIFY2(testsupport::LogCapture::lineWithAnyOf({key}).isEmpty(), "the key reached a log line");

    // A scan that names no shop imports into the signed-in one.
    QCOMPARE(provider.scanResponse()->shopId, QString());
    // The canned reply has no shop field, so there is no other shop to refuse for. Its one
    // category without items is enough for an import.
    QVERIFY(QCoro::waitFor(provider.addMenu()));
}

void TestMenuImportAgainstStub::standInRefusesWhatIsNoPicture()
{
    std::unique_ptr<QHttpMultiPart> form = serviceupload::newForm();
    serviceupload::addTextPart(*form, QStringLiteral("shop_id"), QStringLiteral("1001"));
    QVERIFY(serviceupload::addFilePart(*form, QStringLiteral("files"),
                                       writeText(m_dir.filePath(QStringLiteral("menu.jpg")), "Soup 4.50")));
    QNetworkAccessManager manager;
    const QNetworkRequest request = serviceupload::serviceRequest(
        m_client->settings(), QString::fromLatin1(AiMenuRepository::kServiceName), QStringLiteral("/upload-menu"));
    const serviceupload::Reply reply =
        QCoro::waitFor(serviceupload::postForm(manager, request, std::move(form), serviceupload::Limits()));
    // 415 is HTTP's "Unsupported Media Type".
    QCOMPARE(reply.status, 415);
    QCOMPARE(reply.body, QByteArray(R"({"detail":"menu.jpg is not an image or a PDF document"})"));
}

// Creates the application object before the test object, which m_window needs, being a widget.
QTEST_MAIN(TestMenuImportAgainstStub)
#include "tst_menu_import_against_stub.moc"
