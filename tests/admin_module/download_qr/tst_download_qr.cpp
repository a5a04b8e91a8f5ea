// The table QR codes against the local stand-in: the places by floor with
// their filters and ticks, the bindings of QR identifiers, the links with
// their table numbers encoded, the QR and standee files written to the
// downloads folder and read back with a QR reader, and the QR code screen
// from its table list to the sheets of every table.
#include "admin_module/download_qr/export/downlode_qr_helper.h"
#include "admin_module/download_qr/export/standee_painter.h"
#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "admin_module/download_qr/view/download_qr_code_screen.h"
#include "admin_module/download_qr/view/standee_views.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/test_file_opener.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Must be defined before the ZXing header below, because it selects the text() that returns UTF-8
// in a std::string, which decoded() passes to QString::fromStdString.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <nlohmann/json.hpp>

using namespace downloadqr;
using json = nlohmann::ordered_json;

namespace {

// Reads one QR code from a picture by flattening it onto white, reducing it to brightness values
// and handing those to ZXing. A picture in which no code is found gives an empty string, so a
// comparison with a link fails instead of crashing.
QString decoded(const QImage &picture)
{
    // Still in colour here, despite the variable's name; the format keeps the alpha channel, which
    // the drawing below needs to let the white show through.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    // Transparent parts read as white paper.
    QImage paper(grey.size(), QImage::Format_ARGB32);
    paper.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the image it paints on
        // is converted and replaced.
        QPainter painter(&paper);
        painter.drawImage(0, 0, grey);
    }
    // One brightness byte per pixel, the layout that ImageFormat::Lum announces to the reader.
    paper = paper.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into the pixels of paper, which must therefore outlive the read. The
    // row length is passed separately because QImage pads rows to a multiple of four bytes: a
    // picture 1190 pixels wide has rows of 1192 bytes.
    const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(), ZXing::ImageFormat::Lum,
                                int(paper.bytesPerLine()));
    return QString::fromStdString(ZXing::ReadBarcode(view).text());
}

// What the QR code of every page of the PDF at `path` says, page by page.
QStringList decodedPages(const QString &path, int widthPx)
{
    // A file that does not load has no pages, so the result is an empty list and the caller's
    // comparison with the expected links fails.
    QPdfDocument document;
    document.load(path);
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        // The height follows the page's own proportions. An A4 page of 595 x 842 points asked for
        // at 1190 pixels is drawn about two pixels to the point, and a standee of 340 x 520 points
        // at 1020 pixels is drawn at three, so the modules of the code stay sharp enough to read.
        const QSize pixels(widthPx, int(widthPx * points.height() / points.width()));
        texts << decoded(document.render(page, pixels));
    }
    return texts;
}

// Page size in points, 72 to the inch. Without a readable page the size is invalid, which no
// expected size equals.
QSizeF firstPagePoints(const QString &path)
{
    QPdfDocument document;
    document.load(path);
    return document.pageCount() > 0 ? document.pagePointSize(0) : QSizeF();
}

// The shipped seed with tables whose numbers a link must carry encoded.
json seedWithOddNumbers()
{
    json seed;
    QString error;
    if (!standin::tryLoadSeed(seed, &error))
        return {};
    // A reference into the seed, so the three additions land in the first floor's own list, behind
    // the tables already there. That is why the tests expect 1, 2, 3, 4 and then A&B, T 1, 5#.
    json &tables = seed["dining_area"]["services"][0]["floor_list"][0]["service_list"];
    tables.push_back({{"section_name", ""}, {"child_id", 15}, {"child_number", "A&B"}});
    // The one added table with a section name; it is what makes the category "Main Hall/Patio"
    // appear next to "Main Hall".
    tables.push_back({{"section_name", "Patio"}, {"child_id", 16}, {"child_number", "T 1"}});
    tables.push_back({{"section_name", ""}, {"child_id", 17}, {"child_number", "5#"}});
    return seed;
}

}   // namespace

class TestDownloadQr : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test and sets up what all tests share: preferences, language,
    // toast host, downloads folder and registry.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The store file has to be named before AppPref::init(), so that the preferences are read
        // from and written to the sandbox.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopSubDomain(QStringLiteral("demo-kitchen")));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // The asset root must be set first. The tests compare toasts and titles with their English
        // wording, so nothing below would match without these texts.
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        // Toasts are given a clock that stands still, so their notion of time does not depend on
        // how long a test takes.
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
        // Answers yes to a request to open a file without starting a program for it.
        testsupport::fileOpener().answer = [](const QUrl &) { return true; };
        // The platform's downloads folder, pointed into the sandbox.
        QDir().mkpath(m_dir.filePath(QStringLiteral("config")));
        // On Linux, QStandardPaths takes the downloads folder from this file, which it looks for
        // under XDG_CONFIG_HOME.
        QFile dirs(m_dir.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // The format wants the path in double quotes, and the path is absolute because it comes
        // from the temporary folder.
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads().toUtf8() + "\"\n");
        dirs.close();
        // Set before any test saves a file. From here on, rewriting user-dirs.dirs is enough to
        // move the downloads folder, which aFailedSaveIsTold() makes use of.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        // The pictures the screens fetch, and the client their addresses come from.
        const QString pictures = m_dir.filePath(QStringLiteral("pictures"));
        // The path is captured by value because the factory runs on first use, when this function
        // and its local variable are long gone.
        getIt().registerLazySingleton<NetworkImageCache>(
            [pictures] { return std::make_unique<NetworkImageCache>(pictures); });
        if (!getIt().isRegistered<ApiClient>())
            getIt().registerInstance(std::make_unique<ApiClient>());
    }

    void init()
    {
        // Toasts belong to the shared window's host, so those of the previous test would otherwise
        // be found by newestToast() and toastTexts().
        CustomToast::closeAll();
        // File names count up when a name is taken, so leftovers would turn "qr_table_T_1_2_7.pdf"
        // into a numbered name and spoil the checks for exactly one saved file. Saving has to
        // create the folder again.
        QDir(downloads()).removeRecursively();
        const json seed = seedWithOddNumbers();
        QVERIFY(!seed.is_null());
        standin::Options options;
        options.seed = &seed;
        standin::start(m_stub, m_port, options);
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        // The provider is built on a reference to the client, so the client is created first and
        // must live longer.
        m_provider = std::make_unique<DownloadQrPageProvider>(*m_client);
    }

    void cleanup()
    {
        // Dialogs hang on the shared window and are looked up there by object name, so one left
        // open would be found by the next test.
        for (QDialog *dialog : m_window.findChildren<QDialog *>())
            delete dialog;
        // The screen works on the provider and goes before it. If a test has already deleted the
        // screen, the QPointer is null and this does nothing.
        delete m_screen.data();
        // The width decides between phone and desktop layout, so a test that narrowed the window
        // must not hand that on.
        m_window.resize(1280, 800);
        // The reverse of the order in init(): provider, then its client, then the server that
        // client talks to.
        m_provider.reset();
        m_client.reset();
        m_stub.reset();
    }

    // The table number is a query value in every link: it cannot end the
    // value, start a fragment or break the link.
    void linksCarryTheTableNumberEncoded_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("5") << QStringLiteral("5");
        // Unencoded, the ampersand would end the value: the link would say table "A" followed by a
        // second parameter "B".
        QTest::newRow("ampersand") << QStringLiteral("A&B") << QStringLiteral("A%26B");
        // Unencoded, everything from the hash on would be a fragment, which a browser does not
        // send to the server, and child_id would be lost with it.
        QTest::newRow("hash") << QStringLiteral("5#") << QStringLiteral("5%23");
        // The blank must become %20 and not a plus sign, since QUrlQuery does not turn a plus back
        // into a blank.
        QTest::newRow("blank") << QStringLiteral("T 1") << QStringLiteral("T%201");
        // Encoding works on UTF-8 bytes: the letter U+00EB is the two bytes C3 AB, hence two
        // escapes for one character.
        QTest::newRow("non-ASCII") << QStringLiteral("Zo\u00EB") << QStringLiteral("Zo%C3%AB");
        // A bare plus is read as a blank by many form decoders, so "1=2+3" could arrive as "1=2
        // 3".
        QTest::newRow("equals and plus") << QStringLiteral("1=2+3") << QStringLiteral("1%3D2%2B3");
    }

    void linksCarryTheTableNumberEncoded()
    {
        QFETCH(QString, number);
        QFETCH(QString, value);
        const QString base = QStringLiteral("https://shop.example");
        // The last argument decides whether a slash stands between the address and the question
        // mark. Both spellings are in use: the single table sheet is checked with the slash, the
        // bulk sheets and the standee preview without it.
        QCOMPARE(qrlinks::table(base, number, 12, true), base + "/?tableno=" + value + "&child_id=12");
        QCOMPARE(qrlinks::table(base, number, 12, false), base + "?tableno=" + value + "&child_id=12");
        // The link an identifier is bound to names the table number alone, without a child_id.
        QCOMPARE(qrlinks::tableBinding(base, number), base + "/?tableno=" + value);
        // The way back: Qt's own parser has to recover the number as it was typed. FullyDecoded
        // matters, because the default form may leave escapes such as %26 in place.
        const QUrlQuery query(QUrl(qrlinks::table(base, number, 12, true)));
        QCOMPARE(query.queryItemValue(QStringLiteral("tableno"), QUrl::FullyDecoded), number);
        QCOMPARE(query.queryItemValue(QStringLiteral("child_id")), QStringLiteral("12"));
    }

    void childIdsAreReadAsWholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("id");
        // The identifier may come as a number or as text holding a number. Whatever yields no
        // number, a missing key included, becomes 0 instead of an error.
        QTest::newRow("number") << QByteArray(R"({"child_id": 12})") << 12;
        QTest::newRow("text") << QByteArray(R"({"child_id": "12"})") << 12;
        QTest::newRow("not a number") << QByteArray(R"({"child_id": "abc"})") << 0;
        QTest::newRow("null") << QByteArray(R"({"child_id": null})") << 0;
        QTest::newRow("missing") << QByteArray(R"({})") << 0;
    }

    void childIdsAreReadAsWholeNumbers()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, id);
        // The arguments are service, child name and floor, in that order, as the JSON below shows;
        // swapping two of them would still compile.
        const DownloadQrPageModel model =
            DownloadQrPageModel::fromChildData("Dine", "Hall", "Ground", json::parse(entry.toStdString()));
        QCOMPARE(model.childId, id);
        QCOMPARE(model.childNumber, QString());
        // Comparing the dumped text also fixes the order of the keys, because ordered_json keeps
        // them as inserted. Fields missing from the entry come out as empty strings.
        QCOMPARE(model.toJson().dump(), json({{"service_type", "Dine"},
                                              {"floor_name", "Ground"},
                                              {"child_number", ""},
                                              {"child_id", id},
                                              {"child_name", "Hall"},
                                              {"section_name", ""}})
                                            .dump());
    }

    // The stand-in's tables by floor; categories, search and ticks narrow
    // and pick them as the list shows them.
    void placesAreListedByFloorAndFiltered()
    {
        // waitFor() keeps the event loop running until the coroutine has ended, so the reply has
        // been processed when the next line runs.
        QCoro::waitFor(m_provider->fetchAllServiceChildList());
        QVERIFY(!m_provider->loadFailed());
        QCOMPARE(m_provider->getFloorNames(), QStringList({"Default Layout", "Terrace"}));
        // Nobody has chosen a floor yet; the first one of the list is taken.
        QCOMPARE(m_provider->selectedFloor(), std::optional<QString>(QStringLiteral("Default Layout")));
        // "All" stands first, then one category per child name, with the section added after a
        // slash where a table has one.
        QCOMPARE(m_provider->getChildCategoriesForSelectedFloor(),
                 QStringList({"All", "Main Hall", "Main Hall/Patio"}));
        // Seven of the nine tables are on this floor: four from the shipped seed and the three
        // added by seedWithOddNumbers().
        QCOMPARE(numbers(m_provider->getFilteredQrItems()), QStringList({"1", "2", "3", "4", "A&B", "T 1", "5#"}));

        m_provider->setSelectedChildCategory(QStringLiteral("Main Hall/Patio"));
        QCOMPARE(numbers(m_provider->getFilteredQrItems()), QStringList({"T 1"}));
        m_provider->setSelectedChildCategory(QStringLiteral("All"));
        // "All" is not kept as a category of its own; choosing it clears the filter.
        QCOMPARE(m_provider->selectedChildCategory(), std::nullopt);

        // Ticking every shown row one by one is "all"; a search keeps the ticks.
        m_provider->setSearchTerm(QStringLiteral("  a&  "));
        // The term is trimmed and compared without regard to case, so "  a&  " finds "A&B".
        QCOMPARE(numbers(m_provider->getFilteredQrItems()), QStringList({"A&B"}));
        m_provider->toggleItemSelection(QStringLiteral("A&B"));
        // "All" is measured against the rows the search leaves: one row is shown and that one is
        // ticked.
        QVERIFY(m_provider->isAllSelected());
        m_provider->setSearchTerm(QString());
        QCOMPARE(m_provider->selectedItems(), QStringList({"A&B"}));
        m_provider->toggleItemSelection(QStringLiteral("A&B"));
        // With the search gone seven rows are shown again and the second toggle has taken the
        // single tick away.
        QVERIFY(!m_provider->isAllSelected());
        m_provider->toggleSelectAll(true);
        QCOMPARE(m_provider->selectedItems().size(), 7);

        m_provider->setSelectedFloorButton(QStringLiteral("Terrace"));
        // Ticks belong to the floor they were made on. Table numbers may repeat between floors, so
        // a tick carried over could pick the wrong table.
        QVERIFY(m_provider->selectedItems().isEmpty());
        QCOMPARE(numbers(m_provider->getFilteredQrItems()), QStringList({"5", "6"}));
    }

    // A failed or silent list keeps what was listed and says so.
    void aListThatDoesNotComeKeepsTheListAndFails()
    {
        QCoro::waitFor(m_provider->fetchAllServiceChildList());
        // Seven tables on "Default Layout" and two on "Terrace".
        QCOMPARE(m_provider->qrItems().size(), 9);
        testsupport::FakeHttpServer silent;
        QVERIFY(silent.start());
        testsupport::CannedReply never;
        // The request is accepted but gets no reply, so the provider's own time limit has to end
        // the wait.
        never.never = true;
        silent.reply("GET", QStringLiteral("/api/TableMaster/GetAllSeviceChildList"), never);
        ApiClient client(testsupport::settingsAt(silent.baseUrl()));
        // A limit of 200 ms keeps the test short. This provider has listed nothing before, so its
        // list is still empty after the failure, and isLoading() must be back to false or a screen
        // would go on showing its progress.
        DownloadQrPageProvider provider(client, std::chrono::milliseconds(200));
        QCoro::waitFor(provider.fetchAllServiceChildList());
        QVERIFY(provider.loadFailed());
        QVERIFY(!provider.isLoading());
        QVERIFY(provider.qrItems().isEmpty());

        // 200 without data: an empty list, the floor as it was.
        silent.reply("GET", QStringLiteral("/api/TableMaster/GetAllSeviceChildList"),
                     testsupport::CannedReply::json(R"({"success": true})"));
        // Chosen by hand before the fetch: the empty reply brings no floors, and the provider must
        // not clear or replace the choice because of that.
        provider.setSelectedFloorButton(QStringLiteral("Ground"));
        QCoro::waitFor(provider.fetchAllServiceChildList());
        QVERIFY(!provider.loadFailed());
        QVERIFY(provider.qrItems().isEmpty());
        QCOMPARE(provider.selectedFloor(), std::optional<QString>(QStringLiteral("Ground")));
    }

    // A bound identifier is the stand-in's: the link it is bound to carries
    // the encoded table number, and another link cannot take it.
    void identifiersAreBoundOnTheBackEnd()
    {
        QCoro::waitFor(m_provider->fetchAllServiceChildList());
        QVERIFY(!QCoro::waitFor(
            m_provider->saveQrId(15, QStringLiteral("Default Layout"), QStringLiteral("  "), QStringLiteral("A&B"))));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter a QR ID"));
        QVERIFY(!m_stub->seed().contains("qr_bindings"));

        QVERIFY(QCoro::waitFor(m_provider->saveQrId(15, QStringLiteral("Default Layout"), QStringLiteral(" QR-15 "),
                                                    QStringLiteral("A&B"))));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("QR ID saved successfully"));
        QCOMPARE(m_provider->getSavedQrId(QStringLiteral("A&B"), QStringLiteral("Default Layout"), 15),
                 std::optional<QString>(QStringLiteral("QR-15")));
        const std::string url = m_stub->seed()["qr_bindings"]["QR-15"].value("url", std::string());
        // The binding uses the form of qrlinks::tableBinding(): a slash before the question mark,
        // the number encoded and no child_id.
        QCOMPARE(QString::fromStdString(url), m_provider->storefront() + QStringLiteral("/?tableno=A%26B"));
        QVERIFY(QString::fromStdString(url).startsWith(QStringLiteral("https://demo-kitchen.")));

        // "QR-15" already leads to the table "A&B". Binding it to "T 1" would send guests to
        // another table, so the save fails and the provider remembers nothing for table 16.
        QVERIFY(!QCoro::waitFor(m_provider->saveQrId(16, QStringLiteral("Default Layout"), QStringLiteral("QR-15"),
                                                     QStringLiteral("T 1"))));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Failed to save QR ID"));
        QCOMPARE(m_provider->getSavedQrId(QStringLiteral("T 1"), QStringLiteral("Default Layout"), 16), std::nullopt);

        // Typing alone marks the value as unsaved; it is the save that trims it and clears the
        // mark.
        m_provider->setTakeAwayQrId(QStringLiteral(" TA-1 "));
        QVERIFY(m_provider->hasUnsavedTakeAwayChanges());
        QVERIFY(QCoro::waitFor(m_provider->saveTakeAwayQrId(m_provider->takeAwayQrId())));
        QCOMPARE(m_provider->takeAwayQrId(), QStringLiteral("TA-1"));
        QVERIFY(!m_provider->hasUnsavedTakeAwayChanges());
        QVERIFY(!m_provider->isSaving());
        // The take-away point has no table, so its link carries a delivery type instead of a
        // number.
        QCOMPARE(QString::fromStdString(m_stub->seed()["qr_bindings"]["TA-1"].value("url", std::string())),
                 m_provider->storefront() + QStringLiteral("/?delivery_type=takeaway"));
    }

    void linksAreCheckedAndNormalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normalised");
        // Validity and normalising are two separate questions: each row gives the verdict on the
        // raw text and the text that normalizeUrl() makes of it.
        QTest::newRow("https") << QStringLiteral(" https://g.page/r/x ") << true
                               << QStringLiteral("https://g.page/r/x");
        // The scheme is recognised in capitals too, and the spelling is left as typed, so no
        // second scheme is put in front.
        QTest::newRow("capital scheme") << QStringLiteral("HTTP://Example.com") << true
                                        << QStringLiteral("HTTP://Example.com");
        // Not valid as typed, yet normalising turns it into a usable link by adding the scheme.
        QTest::newRow("www without scheme")
            << QStringLiteral("www.example.com") << false << QStringLiteral("https://www.example.com");
        // It already has a scheme and is returned unchanged; normalising does not repair a blank
        // inside the address.
        QTest::newRow("blank inside") << QStringLiteral("https://exa mple.com") << false
                                      << QStringLiteral("https://exa mple.com");
        // Trimming leaves nothing, so the result is the bare scheme.
        QTest::newRow("blanks only") << QStringLiteral("   ") << false << QStringLiteral("https://");
    }

    void linksAreCheckedAndNormalised()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, normalised);
        QCOMPARE(DownlodeQrHelper::isValidUrl(text), valid);
        QCOMPARE(DownlodeQrHelper::normalizeUrl(text), normalised);
    }

    // One table's sheet under its cleaned number, a counter for the next
    // ones; its code reads back as the table's link.
    void oneTablesSheetIsNamedAndReadsBack()
    {
        const DownlodeQrHelper helper(QStringLiteral("https://demo-kitchen.shop.test"));
        // The blank and the slash both become underscores and the child id is added at the end: "T
        // 1/2" with id 7 gives "T_1_2_7". A slash left in the name would be taken for a folder.
        const QString first = helper.downloadTableQrPdf(7, QStringLiteral("T 1/2"));
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("qr_table_T_1_2_7.pdf"));
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(downloads()).absoluteFilePath());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Saved PDF to: ") + QDir::toNativeSeparators(first));
        // An existing file is not overwritten; the counter goes before the extension and starts at
        // 1.
        QCOMPARE(QFileInfo(helper.downloadTableQrPdf(7, QStringLiteral("T 1/2"))).fileName(),
                 QStringLiteral("qr_table_T_1_2_7(1).pdf"));
        QCOMPARE(QFileInfo(helper.downloadTableQrPdf(7, QStringLiteral("T 1/2"))).fileName(),
                 QStringLiteral("qr_table_T_1_2_7(2).pdf"));
        // A4 is 595.28 x 841.89 points, which rounds to these numbers.
        QCOMPARE(firstPagePoints(first).toSize(), QSize(595, 842));
        // Cleaning is for the file name alone: the code carries the original number, with the
        // blank as %20 and the slash as %2F.
        QCOMPARE(decodedPages(first, 1190),
                 QStringList({QStringLiteral("https://demo-kitchen.shop.test/?tableno=T%201%2F2&child_id=7")}));

        const QString takeAway = helper.downloadTakeAwayStandeePdf();
        QCOMPARE(QFileInfo(takeAway).fileName(), QStringLiteral("standee_takeaway.pdf"));
        // Standees have a page format of their own, smaller than A4.
        QCOMPARE(firstPagePoints(takeAway).toSize(), QSize(340, 520));
        QCOMPARE(decodedPages(takeAway, 1020),
                 QStringList({QStringLiteral("https://demo-kitchen.shop.test?delivery_type=takeaway")}));
        // The blanks around the address are dropped before it is encoded, otherwise they would be
        // part of what a phone reads.
        const QString custom = helper.downloadCustomUrlQrFromUrl(QStringLiteral(" https://example.com/menu "));
        QCOMPARE(QFileInfo(custom).fileName(), QStringLiteral("custom_url_qr.pdf"));
        QCOMPARE(decodedPages(custom, 1190), QStringList({QStringLiteral("https://example.com/menu")}));
    }

    // A file that cannot be written is told, and nothing claims it saved.
    void aFailedSaveIsTold()
    {
        const DownlodeQrHelper helper(QStringLiteral("https://demo-kitchen.shop.test"));
        // A plain file stands where a folder would be needed. No folder can be created below a
        // file, whatever rights the test runs with, so the save is sure to fail.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QFile dirs(m_dir.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Opening for writing empties the file first, so this line replaces the earlier setting
        // instead of following it.
        dirs.write("XDG_DOWNLOAD_DIR=\"" + blocker.fileName().toUtf8() + "/Downloads\"\n");
        dirs.close();
        const QString path = helper.downloadTakeAwayQrPdf();
        // The setting is put back before anything is checked, because a failed check leaves the
        // function at once and later tests would go on saving below the blocker.
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads().toUtf8() + "\"\n");
        dirs.close();
        QVERIFY(path.isEmpty());
        // Exactly one failure toast and, below, no success toast: the result must not be reported
        // twice or in both ways.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList({QStringLiteral("The PDF could not be saved")}));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList());

        // This provider has fetched nothing and so has no ticks. The helper has to stop with a
        // hint before it writes a file without pages.
        DownloadQrPageProvider none(*m_client);
        QVERIFY(helper.downloadSelectedQrPdf(none).isEmpty());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please select at least one table"));
        QVERIFY(QDir(downloads()).entryList(QDir::Files).isEmpty());
    }

    // As the owner: the screen lists the stand-in's tables, the standee of
    // "A&B" is looked at, every table of the floor is ticked and its QR
    // sheets and standees are saved; every code reads back as its table's link.
    void theScreenSavesTheSheetsOfEveryTable()
    {
        m_screen = new DownloadQrCodeScreen(*m_provider, &m_window);
        m_screen->resize(1280, 800);
        m_screen->show();
        // The screen fetches the list by itself once it is there, so the buttons appear some time
        // after show() and have to be waited for.
        QTRY_VERIFY(m_screen->floorButton(QStringLiteral("Default Layout")));
        QVERIFY(m_screen->floorButton(QStringLiteral("Terrace")));
        // Rows are found by number, floor and child id joined with underscores.
        QTRY_VERIFY(m_screen->tableList()->rowOf(QStringLiteral("A&B_Default Layout_15")));
        // The first floor is selected at the start, so the tables of "Terrace" have no row yet.
        QVERIFY(!m_screen->tableList()->rowOf(QStringLiteral("5_Terrace_21")));

        // The front standee of "A&B".
        QWidget *row = m_screen->tableList()->rowOf(QStringLiteral("A&B_Default Layout_15"));
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("qrRowPreview")), Qt::LeftButton);
        // The preview is a child of the shared window and is found by its object name.
        QDialog *preview = m_window.findChild<QDialog *>(QStringLiteral("standeePreviewDialog"));
        QVERIFY(preview);
        QTRY_VERIFY(preview->isVisible());
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("standeePreviewTitle"))->text(),
                 QStringLiteral("Table Standee Design"));
        auto *standee = preview->findChild<StandeeView *>();
        QVERIFY(standee);
        // Takes the picture from the visible widget, so the code is checked as it is shown in the
        // preview.
        const std::optional<QByteArray> png = DownlodeQrHelper::capturePng(standee);
        QVERIFY(png);
        QCOMPARE(decoded(QImage::fromData(*png)),
                 m_provider->storefront() + QStringLiteral("?tableno=A%26B&child_id=15"));
        QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("standeePreviewClose")), Qt::LeftButton);

        // One tick: no bulk buttons; all: both.
        tick(row->findChild<QCheckBox *>(QStringLiteral("qrRowTick")));
        // The provider lists a ticked table by its number, without floor or id.
        QCOMPARE(m_provider->selectedItems(), QStringList({"A&B"}));
        QVERIFY(!m_screen->bulkButtons()->isVisible());
        tick(m_screen->tableList()->selectAllBox());
        // The ticks come in the order of the list: "A&B" was ticked first and still stands fifth.
        QCOMPARE(m_provider->selectedItems(), QStringList({"1", "2", "3", "4", "A&B", "T 1", "5#"}));
        QVERIFY(m_screen->bulkButtons()->isVisible());

        QStringList expected;
        QStringList standeeLinks;
        // The expected links are put together here with Qt's own encoder rather than with qrlinks,
        // so a mistake in the latter cannot hide in both sides of the comparison.
        for (const DownloadQrPageModel &item : m_provider->getFilteredQrItems()) {
            expected << m_provider->storefront() + "?tableno=" + QUrl::toPercentEncoding(item.childNumber)
                            + "&child_id=" + QString::number(item.childId);
        }
        // Makes sure the expectation itself holds an encoded number, without which the comparisons
        // below would prove little.
        QVERIFY(expected.contains(m_provider->storefront() + QStringLiteral("?tableno=A%26B&child_id=15")));

        QTest::mouseClick(m_screen->bulkButtons()->qrButton(), Qt::LeftButton);
        // The progress dialog goes away when the work is done, so its absence is the sign that the
        // file can be looked for.
        QTRY_VERIFY(!m_window.findChild<QDialog *>(QStringLiteral("downloadingQrDialog")));
        // The rest of the name is not known here, hence the pattern. init() has emptied the
        // folder, so a single match must be the file just written.
        const QStringList sheets = QDir(downloads()).entryList({QStringLiteral("qrcodes_*.pdf")}, QDir::Files);
        QCOMPARE(sheets.size(), 1);
        const QString sheetPath = QDir(downloads()).filePath(sheets.first());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Saved PDF to: ") + QDir::toNativeSeparators(sheetPath));
        // One page for each ticked table, in the order of the list; a missing, doubled or swapped
        // page changes the list of texts.
        QCOMPARE(decodedPages(sheetPath, 1190), expected);

        QTest::mouseClick(m_screen->bulkButtons()->standeeButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_window.findChild<QDialog *>(QStringLiteral("downloadingQrDialog")));
        const QStringList standees = QDir(downloads()).entryList({QStringLiteral("standees_*.pdf")}, QDir::Files);
        QCOMPARE(standees.size(), 1);
        const QString standeePath = QDir(downloads()).filePath(standees.first());
        QCOMPARE(firstPagePoints(standeePath).toSize(), QSize(340, 520));
        // The standees carry the same links as the plain sheets, page for page.
        QCOMPARE(decodedPages(standeePath, 1020), expected);
    }

    // A list that does not come in time offers a retry, which lists the tables.
    void aSilentListOffersARetry()
    {
        testsupport::FakeHttpServer silent;
        QVERIFY(silent.start());
        testsupport::CannedReply never;
        never.never = true;
        silent.reply("GET", QStringLiteral("/api/TableMaster/GetAllSeviceChildList"), never);
        ApiClient client(testsupport::settingsAt(silent.baseUrl()));
        DownloadQrPageProvider provider(client, std::chrono::milliseconds(200));
        m_screen = new DownloadQrCodeScreen(provider, &m_window);
        m_screen->resize(1280, 800);
        m_screen->show();
        QTRY_VERIFY(m_screen->retryButton()->isVisible());
        client.setSettings(standin::settingsFor(m_port));
        QTest::mouseClick(m_screen->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(m_screen->floorButton(QStringLiteral("Default Layout")));
        QTRY_VERIFY(m_screen->tableList()->rowOf(QStringLiteral("A&B_Default Layout_15")));
        QVERIFY(!m_screen->retryButton()->isVisible());
        // The provider and client are locals and end with this function, before cleanup() runs, so
        // the screen that uses them has to go first.
        delete m_screen.data();
    }

    // Below 600 pixels the table list is a list of cards; switching widths
    // rebuilds the lines and keeps what was typed and its Save.
    void theTableListFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        // The two widths on either side of the limit: 599 is still a phone, 600 is already a
        // desktop.
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }

    void theTableListFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, phone);
        showScreenAt(width);
        const QString key = QStringLiteral("A&B_Default Layout_15");
        QTRY_VERIFY(m_screen->tableList()->rowOf(key));
        QrItemsTableWidget *list = m_screen->tableList();
        QCOMPARE(list->showsPhoneLayout(), phone);
        // The option buttons keep their text's width; the row scrolls instead.
        for (QPushButton *option : {m_screen->takeAwayButton(), m_screen->customButton()})
            QVERIFY2(option->width() >= option->sizeHint().width(), qPrintable(option->text()));
        QWidget *row = list->rowOf(key);
        // The black standee is offered on desktop lines only.
        QCOMPARE(bool(row->findChild<QPushButton *>(QStringLiteral("qrRowBlackPreview"))), !phone);
        QLineEdit *field = idField(row, key, phone);
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("QR-77"));
        // The Save button comes with text that differs from what is stored. isVisibleTo() looks no
        // further up than the row, so the answer does not depend on whether the surroundings are
        // on screen.
        QVERIFY(row->findChild<QPushButton *>(QStringLiteral("qrRowSave"))->isVisibleTo(row));

        // One ticked table: no pair in the phone header; two: the pair.
        tick(row->findChild<QCheckBox *>(QStringLiteral("qrRowTick")));
        QVERIFY(!list->phoneBulkButtons()->isVisibleTo(list));
        // Ticked through the provider instead of a click; the screen has to follow changes that do
        // not come from its own boxes.
        m_provider->toggleItemSelection(QStringLiteral("1"));
        // Two ticks bring up one pair of buttons, and the two checks together make sure that the
        // phone and the desktop pair do not show at once.
        QCOMPARE(list->phoneBulkButtons()->isVisibleTo(list), phone);
        QCOMPARE(m_screen->bulkButtons()->isVisibleTo(m_screen), !phone);

        // The other side of 600: the other layout, the typed text and its Save kept.
        resizeScreen(phone ? 600 : 599);
        // Waited for, since the switch may follow the resize with a delay.
        QTRY_COMPARE(list->showsPhoneLayout(), !phone);
        // The lines are rebuilt on a switch, so the earlier row and field pointers must not be
        // used any more; both are looked up again.
        row = list->rowOf(key);
        // The layout is now the opposite one, and with it the prefix in the field's name.
        field = idField(row, key, !phone);
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("QR-77"));
        QVERIFY(row->findChild<QPushButton *>(QStringLiteral("qrRowSave"))->isVisibleTo(row));
        QVERIFY(row->findChild<QCheckBox *>(QStringLiteral("qrRowTick"))->isChecked());

        // Nothing found: on phones the card holds only the empty text.
        resizeScreen(width);
        QTRY_COMPARE(list->showsPhoneLayout(), phone);
        // No table number contains "zzz", so the list becomes empty without a new request.
        QTest::keyClicks(m_screen->searchField(), QStringLiteral("zzz"));
        QVERIFY(list->findChild<QLabel *>(QStringLiteral("qrNoData"))->isVisibleTo(list));
        // The desktop keeps its column headings above the empty text, while the phone header is
        // hidden in both layouts.
        QCOMPARE(list->findChild<QWidget *>(QStringLiteral("qrHeader"))->isVisibleTo(list), !phone);
        QVERIFY(!list->findChild<QWidget *>(QStringLiteral("qrPhoneHeader"))->isVisibleTo(list));
    }

    // The take-away point on both sides of 600: the desktop Save shows and
    // the phone "Set QR Code" turns active only for a new, non-blank text.
    void theTakeAwayPanelFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }

    void theTakeAwayPanelFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, phone);
        showScreenAt(width);
        QTRY_VERIFY(m_screen->floorButton(QStringLiteral("Default Layout")));
        QTest::mouseClick(m_screen->takeAwayButton(), Qt::LeftButton);
        TakeAwayQrTableWidget *panel = m_screen->takeAwayPanel();
        QVERIFY(panel);
        QCOMPARE(panel->showsPhoneLayout(), phone);
        QVERIFY(panel->field()->isVisibleTo(panel));
        // The same question put to two layouts: the phone button stays in place and becomes
        // enabled, the desktop button appears. The lambda keeps the width's original layout, so it
        // may be asked only while the panel is in that layout.
        const auto offered = [panel, phone] {
            return phone ? panel->setQrCodeButton()->isEnabled() : panel->saveButton()->isVisibleTo(panel);
        };
        QVERIFY(phone ? panel->setQrCodeButton()->isVisibleTo(panel) : true);
        QTRY_VERIFY(!offered());
        QTest::keyClicks(panel->field(), QStringLiteral("   "));
        // Blanks alone would be trimmed to nothing, so there is nothing to save yet.
        QVERIFY(!offered());
        QTest::keyClicks(panel->field(), QStringLiteral("TA-9 "));
        QVERIFY(offered());

        // The other width keeps the field's text.
        resizeScreen(phone ? 600 : 599);
        QTRY_COMPARE(panel->showsPhoneLayout(), !phone);
        // The blanks typed before and after are still there: the field holds the raw text, and
        // trimming is left to the save.
        QCOMPARE(panel->field()->text(), QStringLiteral("   TA-9 "));
        // Back to the starting width, so that offered() and the click below address the button
        // that is in use.
        resizeScreen(width);
        QTRY_COMPARE(panel->showsPhoneLayout(), phone);

        QTest::mouseClick(phone ? panel->setQrCodeButton() : panel->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(m_provider->getSavedTakeAwayQrId().value_or(QString()), QStringLiteral("TA-9"));
        // Nothing is left to save although the field reads "   TA-9 ": the comparison with the
        // stored "TA-9" ignores the blanks around it.
        QTRY_VERIFY(!offered());
        QCOMPARE(panel->field()->text(), QStringLiteral("   TA-9 "));
    }

    // The custom panel's sections stand side by side from 600 pixels and one
    // above the other below, following the window when it changes.
    void theCustomPanelFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }

    void theCustomPanelFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, phone);
        showScreenAt(width);
        QTRY_VERIFY(m_screen->floorButton(QStringLiteral("Default Layout")));
        QTest::mouseClick(m_screen->customButton(), Qt::LeftButton);
        CustomQrCodeWidget *panel = m_screen->customPanel();
        QVERIFY(panel);
        // Measured from the real positions, both in the panel's coordinates: one above the other
        // means that the second field lies lower and starts at the same left edge. Side by side
        // fails on the left edge.
        const auto stacked = [panel] {
            const QPoint review = panel->reviewField()->mapTo(panel, QPoint());
            const QPoint custom = panel->customField()->mapTo(panel, QPoint());
            return custom.y() > review.y() && custom.x() == review.x();
        };
        QTRY_COMPARE(stacked(), phone);
        resizeScreen(phone ? 600 : 599);
        QTRY_COMPARE(stacked(), !phone);
    }

    // The progress ring stands at 1 % while a short task runs, at 100 % once
    // it ended, and the dialog lies over the whole window until it closes.
    void theProgressRingEndsAtAHundred()
    {
        QString during;
        QString after;
        QRect over;
        bool done = false;
        // Starts the dialog without blocking, and the second lambda runs when it has finished. The
        // lambdas write to locals of this function, which the wait for done below keeps alive.
        QCoro::connect(showDownloadingQrDialog(
                           &m_window,
                           [&] {
                               QWidget *ring = m_window.findChild<QWidget *>(QStringLiteral("downloadingQrProgress"));
                               QVERIFY(ring);
                               during = ring->accessibleName();
                               // Two levels above the ring is the widget whose area is compared
                               // with the window. If the ring belonged to a window of its own, the
                               // empty rectangle would make that comparison fail.
                               over = ring->window() == &m_window ? ring->parentWidget()->parentWidget()->geometry()
                                                                  : QRect();
                               // Read once the task has returned.
                               QTimer::singleShot(0, &m_window, [&, ring] { after = ring->accessibleName(); });
                           }),
                       &m_window, [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(during, QStringLiteral("1%"));
        QCOMPARE(after, QStringLiteral("100%"));
        QCOMPARE(over, m_window.rect());
        QVERIFY(!m_window.findChild<QDialog *>(QStringLiteral("downloadingQrDialog")));
    }

    // The review standee carries the shop's logo from the stand-in: a grey
    // box while it loads, the "LOGO" placeholder without one or when it fails.
    void theReviewStandeeShowsTheShopLogo_data()
    {
        QTest::addColumn<QString>("logo");
        // Kept as an int, since QCOMPARE and the test columns can then handle it without the enum
        // being registered as a type.
        QTest::addColumn<int>("state");
        QTest::newRow("none") << QString() << int(ReviewLogo::State::None);
        QTest::newRow("the shop's") << QStringLiteral("demo-kitchen-logo.png") << int(ReviewLogo::State::Loaded);
        QTest::newRow("not on the server") << QStringLiteral("gone.png") << int(ReviewLogo::State::Failed);
        // A full link is fetched as it is; its reply is no picture.
        QTest::newRow("garbled") << QStringLiteral("garbled") << int(ReviewLogo::State::Failed);
    }

    void theReviewStandeeShowsTheShopLogo()
    {
        QFETCH(QString, logo);
        QFETCH(int, state);
        testsupport::FakeHttpServer garbled;
        // The server gets its port when it starts, so the address cannot stand in the data table;
        // the row's word is exchanged for it here.
        if (logo == QLatin1String("garbled")) {
            QVERIFY(garbled.start());
            testsupport::CannedReply junk;
            // The reply arrives and claims to be a PNG, so the failure has to come from reading
            // the picture, not from the connection.
            junk.body = "{\"data\": not a picture";
            junk.contentType = "image/png";
            garbled.reply("GET", QStringLiteral("/logo.png"), junk);
            logo = garbled.baseUrl() + QStringLiteral("/logo.png");
        }
        // Written before the standee is created, which starts with the logo state that belongs to
        // this value.
        QCoro::waitFor(AppPref::setRestaurantLogo(logo));
        getIt().get<ApiClient>().setSettings(standin::settingsFor(m_port));
        StandeeView standee(StandeeView::Design::Review,
                            {false, QStringLiteral("https://example.com/r"), false, {}, false}, QSize(280, 440));
        // Right after construction no event loop has run and no reply can have been handled, so a
        // standee with a logo must still be loading. Without a logo nothing is requested and this
        // state is skipped.
        if (state != int(ReviewLogo::State::None))
            QCOMPARE(int(standee.logo().state), int(ReviewLogo::State::Loading));
        QTRY_COMPARE(int(standee.logo().state), state);
        if (state == int(ReviewLogo::State::Loaded))
            QCOMPARE(standee.logo().image.size(), QSize(360, 140));
        // The code still reads back whatever the logo did.
        standee.show();
        // The capture below needs a widget that has been laid out and is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&standee));
        const std::optional<QByteArray> png = DownlodeQrHelper::capturePng(&standee);
        QVERIFY(png);
        QCOMPARE(decoded(QImage::fromData(*png)), QStringLiteral("https://example.com/r"));
        // The preference outlives this test, so it is cleared for the ones that follow.
        QCoro::waitFor(AppPref::setRestaurantLogo(QString()));
    }

    // The screens turn right to left in Arabic; a standee saved from its
    // preview keeps its own lines ("Sign Up &" does not turn into "& Sign Up").
    void aSavedStandeeIgnoresTheScreensDirection()
    {
        const StandeeContent content{true, QStringLiteral("https://example.com/t/12"), true, QStringLiteral("12"),
                                     true};
        // Puts the direction back on the way out, also when a failed check leaves the function
        // early; the direction applies to the whole application.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        QImage drawn[2];
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            StandeeView standee(StandeeView::Design::Front, content, QSize(280, 440));
            standee.show();
            QVERIFY(QTest::qWaitForWindowExposed(&standee));
            // Shows that the widget on screen did take the new direction. Without this, equal
            // pictures could simply mean that nothing had turned.
            QCOMPARE(standee.layoutDirection(), direction);
            const std::optional<QByteArray> png = DownlodeQrHelper::capturePng(&standee);
            QVERIFY(png);
            // The comparison serves as the index: 0 for left to right, 1 for right to left.
            drawn[direction == Qt::RightToLeft] = QImage::fromData(*png);
        }
        // Two null images are equal to each other, so the comparison of the pictures needs this
        // check before it.
        QVERIFY(!drawn[0].isNull());
        QVERIFY(drawn[1] == drawn[0]);
    }

private:
    // The window has no layout that would pass its size on, so window and screen are given the
    // same width by hand.
    void showScreenAt(int width)
    {
        m_window.resize(width, 800);
        m_screen = new DownloadQrCodeScreen(*m_provider, &m_window);
        m_screen->resize(width, 800);
        m_screen->show();
    }

    // Expects a screen made by showScreenAt() or by the test itself, and changes both sizes
    // together for the same reason.
    void resizeScreen(int width)
    {
        m_window.resize(width, 800);
        m_screen->resize(width, 800);
    }

    // The two layouts name the field differently: "mobile_qr_id_A&B_Default Layout_15" on a phone
    // card, "qr_id_A&B_Default Layout_15" on a desktop line. The result is null when the row is in
    // the other layout, so callers check it.
    static QLineEdit *idField(QWidget *row, const QString &key, bool phone)
    {
        return row->findChild<QLineEdit *>((phone ? QStringLiteral("mobile_qr_id_") : QStringLiteral("qr_id_")) + key);
    }

    // A click on the box itself, where the user ticks it.
    static void tick(QCheckBox *box)
    {
        QVERIFY(box);
        // A check box reacts to clicks on its box and label but not on empty space beside them,
        // which the middle of a wide one may be. Eight pixels from the left, at half height, meets
        // the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    // Names the folder without creating it; init() removes it before each test and a save brings
    // it back.
    QString downloads() const { return m_dir.filePath(QStringLiteral("Downloads")); }

    // Reduces places to their table numbers in the order given, so that one comparison checks both
    // the filter and the sorting.
    static QStringList numbers(const QList<DownloadQrPageModel> &items)
    {
        QStringList out;
        for (const DownloadQrPageModel &item : items)
            out << item.childNumber;
        return out;
    }

    // The sandbox for preferences, pictures and downloads; the folder is deleted together with
    // this object.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<DownloadQrPageProvider> m_provider;
    // Becomes null by itself when the screen is deleted, be it by a test or by its parent window,
    // which keeps the delete in cleanup() from hitting it twice.
    QPointer<DownloadQrCodeScreen> m_screen;
};

TABLORIX_GUARDED_TEST_MAIN(TestDownloadQr)
#include "tst_download_qr.moc"
