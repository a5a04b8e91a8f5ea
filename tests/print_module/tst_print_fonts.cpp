// The print-font catalogue and downloads against a fake server, the font
// files on disk, and the document theme made of the downloaded fonts.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/service/font_service.h"
#include "print_module/service/print_font_loader.h"
#include "print_test_support.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using print::FontOption;
using print::FontService;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Tests register their catalogue reply under this path; a second registration replaces the first,
// which is how a test turns a good reply into a refusal between two loads.
const QString kCatalogue = QStringLiteral("/api/WidgetMaster/GetAllFontsForPrinting");

// Builds one catalogue record as JSON text: entry(2, "arabic") has id 2, script code "arabic" and
// display name "arabic font". Nothing is escaped, so a script or address with a quotation mark or
// backslash would break the JSON.
QByteArray entry(int id, const QString &script, const QString &url = QStringLiteral("http://127.0.0.1:1/f.ttf"))
{
    // The id is filled in first; script and url then go in together in one pass, so a percent sign
    // followed by a digit in an address is not taken for another placeholder. %2 occurs twice and
    // takes the script both times.
    return QStringLiteral(
               R"({"id":%1,"script_code":"%2","display_name":"%2 font","native_sample":"abc","font_url":"%3"})")
        .arg(id)
        .arg(script, url)
        .toUtf8();
}

// Wraps the records in the envelope of a successful reply. Their order is kept, and tests rely on
// it when they pick a font by its index in the loaded list.
QByteArray catalogue(const QList<QByteArray> &entries)
{
    return "{\"data\":[" + entries.join(',') + "],\"success\":true}";
}

// Returns an empty array when the file cannot be opened. Callers take that as "not installed" and
// skip, so the suite also runs on a machine without the Noto fonts.
QByteArray systemFont(const QString &file)
{
    QFile font(QStringLiteral("/usr/share/fonts/truetype/noto/") + file);
    return font.open(QIODevice::ReadOnly) ? font.readAll() : QByteArray();
}

// Answers each path with raw bytes and closes: replies cut off part way,
// which an HTTP server of the toolkit does not send.
class RawHttpServer : public QTcpServer {
public:
    // Listens on a free port at once; without one every request fails.
    RawHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // More than one connection may be waiting when the slot runs, so the queue is emptied
            // each time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Peeking leaves the bytes in the socket. A request that arrives in pieces is
                    // then looked at from its start on each signal, until the blank line that ends
                    // its header is there.
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // Takes the request out of the buffer once it is complete, so that a later
                    // signal does not find the same header and answer it twice.
                    socket->readAll();
                    // "GET /cdn/arabic.ttf HTTP/1.1" split at the blanks gives the path at index
                    // 1. A malformed request gives an empty path and so gets the 404 below.
                    const QByteArray path = request.split(' ').value(1);
                    socket->write(m_replies.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    // Qt sends what is still waiting to be written before it closes. The
                    // registered bytes therefore go out in full, and the close is what ends or
                    // cuts the body.
                    socket->disconnectFromHost();
                });
                // The socket is freed through the event loop, because it is still emitting its own
                // signal at this point.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
    // Its four font hosts, as the settings name them.
    FontService::Hosts hosts() const
    {
        // The four hosts are four path prefixes on this one server, so a single table of replies
        // decides which address works and which fails.
        return {base() + "/cdn", base() + "/edge1", base() + "/edge2", base() + "/raw"};
    }
    // Stores the reply exactly as it will be sent, status line and header included. A second call
    // for the same path replaces the first, so a test can mend one address after a failed
    // download.
    void reply(const QByteArray &path, const QByteArray &raw) { m_replies.insert(path, raw); }

private:
    QHash<QByteArray, QByteArray> m_replies;
};

// A reply whose Content-Length matches its body. The body need not be a font: broken() uses this
// for a web page sent with status 200.
QByteArray whole(const QByteArray &font)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: font/ttf\r\nContent-Length: " + QByteArray::number(font.size())
           + "\r\n\r\n" + font;
}

// The ways a font reply breaks, each sending half the font.
QByteArray broken(const QByteArray &font, const QByteArray &how)
{
    const QByteArray half = font.left(font.size() / 2);
    // For a font of 1000 bytes the header promises 1000 and 500 follow before the close, so the
    // transfer is short of its own length.
    if (how == "length")
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(font.size()) + "\r\n\r\n" + half;
    // The chunk size is written in hexadecimal, as HTTP wants it: 1000 bytes are announced as 3e8.
    // Half of that chunk follows, and the closing empty chunk never comes.
    if (how == "chunked")
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(font.size(), 16) + "\r\n"
               + half;
    // With neither length nor chunks the close is the regular end of the body, so HTTP itself sees
    // a complete reply. That the font is cut shows in its bytes alone.
    if (how == "close")
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + half;
    // Other keys, such as "page", get an intact transfer with status 200 whose content is no font,
    // so checking status and length is not enough to refuse it.
    return whole("<html>Service unavailable</html>");
}

}   // namespace

// One fake server and one client serve the whole run, while each test gets a new directory, a
// cleared cached list and an empty request log. The replies are not reset between tests, so a test
// that loads the catalogue registers its own reply first.
class TestPrintFonts : public QObject {
    Q_OBJECT

    FakeHttpServer m_server;
    // Made in initTestCase(), since it needs the address of the running server. The services get
    // the bare pointer, so the client has to outlive them.
    std::unique_ptr<ApiClient> m_client;
    // Replacing it in init() removes the previous directory with its font files, so no test starts
    // with the downloads of another.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Each call makes a new service over the same folder, so two services in one test share the
    // files on disk. Without hosts a font address gets no mirror addresses.
    std::shared_ptr<FontService> service(FontService::Hosts hosts = {})
    {
        return std::make_shared<FontService>(m_dir->path() + QStringLiteral("/print_fonts"), m_client.get(), hosts);
    }
    // Has to stay the same path as the one service() passes on. Tests use it to place, inspect and
    // remove files without going through the service, and create the folder themselves when they
    // write first.
    QString folder() const { return m_dir->path() + QStringLiteral("/print_fonts"); }

private slots:
    void initTestCase()
    {
        // The preferences have to be ready before init() runs, as that writes to them ahead of
        // each test.
        QCoro::waitFor(AppPref::init());
        QVERIFY(m_server.start());
        ApiSettings settings;
        // The address is read after the start, because the port is part of it.
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Without this the list cached by one test would turn up in the next, and the test of an
        // offline start without a cache would find fonts.
        QCoro::waitFor(AppPref::setCachedFontList(QString()));
        m_server.clearRequests();
    }

    void catalogueIsCachedForOfflineStarts()
    {
        QDir().mkpath(folder());
        QFile latin(folder() + QStringLiteral("/arabic.ttf"));
        // The file stays empty, and that is enough: a listing goes by the presence of <script>.ttf
        // in the folder and does not look into it.
        QVERIFY(latin.open(QIODevice::WriteOnly));
        latin.close();
        const QByteArray body = catalogue({entry(1, "latin"), entry(2, "arabic"), entry(3, "tamil")});
        m_server.reply("GET", kCatalogue, CannedReply::json(body));
        auto fonts = service();
        const QList<FontOption> online = QCoro::waitFor(fonts->fetchAvailable());
        QCOMPARE(online.size(), 3);
        QCOMPARE(online.at(1).scriptCode, QStringLiteral("arabic"));
        QVERIFY(online.at(1).isDownloaded);
        QCOMPARE(online.at(1).localPath, std::optional<QString>(folder() + QStringLiteral("/arabic.ttf")));
        QVERIFY(!online.at(2).isDownloaded);
        // The preference has to be readable by the parser of the catalogue itself. value_or()
        // keeps a missing preference from being dereferenced.
        QCOMPARE(print::parseFontCatalogue(AppPref::getCachedFontList().value_or(QString()).toUtf8()).size(), 3);

        // The server is away or refuses: the cached list, flags from the files present.
        m_server.reply("GET", kCatalogue, CannedReply::json("{}", 503));
        // Compares the whole list with the online one, so order, flags and paths have to survive
        // the way through the cache.
        QCOMPARE(QCoro::waitFor(fonts->fetchAvailable()), online);
        QCOMPARE(fonts->fetchDownloadedFonts().size(), 1);
        // The file goes without the service being told. The same service object must still report
        // it as missing, so the flags have to be worked out from the disk at each listing instead
        // of being remembered.
        QFile::remove(folder() + QStringLiteral("/arabic.ttf"));
        QVERIFY(!fonts->fetchAvailableOffline().at(1).isDownloaded);
    }

    void offlineWithoutCacheIsAnEmptyReadyList()
    {
        PrinterProvider printers;
        ApiSettings away;
        // Nothing listens at this address, so the request fails at the connection and not with an
        // HTTP status.
        away.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
        auto client = std::make_unique<ApiClient>(away);
        printers.setFontService(std::make_shared<FontService>(folder(), client.get()));
        printers.setPrimaryPrintScript(QStringLiteral("latin"));
        QCoro::waitFor(printers.loadFonts());
        // No server and no cache is a normal first start: the state is ready with nothing to show,
        // not error.
        QCOMPARE(printers.fontLoadState(), print::FontLoadState::ready);
        QVERIFY(printers.availableFonts().isEmpty());
        QVERIFY(printers.downloadedFonts().isEmpty());
        // With latin as the primary script and no font file there is nothing a theme could add, so
        // none is built.
        QVERIFY(!printers.buildPrintTheme().has_value());
    }

    void unreadableReplyKeepsTheCachedList()
    {
        const QByteArray good = catalogue({entry(1, "latin"), entry(2, "thai")});
        m_server.reply("GET", kCatalogue, CannedReply::json(good));
        PrinterProvider printers;
        printers.setFontService(service());
        QCoro::waitFor(printers.loadFonts());
        // Kept as the yardstick for the loop below: a reply that cannot be read must leave the
        // preference exactly as it is here.
        const auto cached = AppPref::getCachedFontList();
        QVERIFY(cached && cached->contains(QStringLiteral("thai")));

        // Three ways to be unreadable: valid JSON with a word where the id should be a number,
        // JSON that breaks off, and an object where the list should be.
        for (const QByteArray &garbled : {QByteArray(R"({"data":[{"id":"seven"}]})"), QByteArray("{\"data\":[{"),
                                          QByteArray(R"({"data":{"id":1}})")}) {
            m_server.reply("GET", kCatalogue, CannedReply::json(garbled));
            QCoro::waitFor(printers.loadFonts());
            QCOMPARE(printers.fontLoadState(), print::FontLoadState::ready);
            QCOMPARE(printers.availableFonts().size(), 2);
            QCOMPARE(AppPref::getCachedFontList(), cached);
        }

        // Only an unreadable cache ends the load in an error.
        QCoro::waitFor(AppPref::setCachedFontList(QStringLiteral("[1,2]")));
        // Both sources have to fail for an error. The 503 sends the load to the cache, and that
        // holds valid JSON with bare numbers where font records belong.
        m_server.reply("GET", kCatalogue, CannedReply::json("{}", 503));
        QCoro::waitFor(printers.loadFonts());
        QCOMPARE(printers.fontLoadState(), print::FontLoadState::error);
        QVERIFY(printers.fontLoadError().has_value());
    }

    void scriptCodesNeverLeaveTheFontFolder()
    {
        m_server.reply("GET", QStringLiteral("/x.ttf"), CannedReply{200, "font bytes", "font/ttf"});
        const QString url = m_server.baseUrl() + QStringLiteral("/x.ttf");
        // The three entries share one working address and differ in id and script code. "../x"
        // would lead out of the folder and "Tamil" has a capital letter; both are dropped while
        // "thai" stays.
        m_server.reply(
            "GET", kCatalogue,
            CannedReply::json(catalogue({entry(1, "../x", url), entry(2, "Tamil", url), entry(3, "thai", url)})));
        auto fonts = service();
        const QList<FontOption> listed = QCoro::waitFor(fonts->fetchAvailable());
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().scriptCode, QStringLiteral("thai"));

        // Starts from a valid option and changes nothing but the code, so this goes round the
        // filter of the catalogue and shows that download, delete and lookup each check the code
        // themselves.
        FontOption escape = listed.first();
        escape.scriptCode = QStringLiteral("../x");
        // The first 21 characters are exactly "Font download failed:"; the reason after them is
        // left open.
        QCOMPARE(QCoro::waitFor(failureOf(fonts->downloadFont(escape))).left(21),
                 QStringLiteral("Font download failed:"));
        QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/x.ttf")));
        // folder() + "/../x.ttf" is this very path, one level above the font folder. The file is
        // put there so that a deletion following the code would have something to remove.
        QFile outside(m_dir->path() + QStringLiteral("/x.ttf"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        fonts->deleteFont(escape);
        QVERIFY(QFile::exists(m_dir->path() + QStringLiteral("/x.ttf")));
        QVERIFY(!fonts->fileForScript(QStringLiteral("../x")));
        // The refusal comes before the network: the address answers with 200, yet it was never
        // asked.
        QVERIFY(m_server.requestsTo(QStringLiteral("/x.ttf")).isEmpty());
        // 41 letters are too long even though each letter is allowed. The 18 characters of
        // "chinese_simplified" pass, underscore included.
        QVERIFY(!FontOption::isSafeScriptCode(QString(41, u'a')));
        QVERIFY(FontOption::isSafeScriptCode(QStringLiteral("chinese_simplified")));
    }

    void downloadTriesFourAddressesInOrder()
    {
        const QString base = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
        const FontService::Hosts hosts{base + "/cdn", base + "/edge1", base + "/edge2", base + "/raw"};
        FontOption option;
        option.id = 4;
        option.scriptCode = QStringLiteral("tamil");
        // The address begins with the first of the hosts, which is what makes it a CDN address
        // with mirrors to derive.
        option.fontUrl = QStringLiteral("http://%1/cdn/gh/owner/fonts@1.2/ttf/Tamil.ttf").arg(base);
        QCOMPARE(
            FontService::downloadCandidates(option.fontUrl, hosts),
            QStringList({option.fontUrl, QStringLiteral("http://%1/edge1/gh/owner/fonts@1.2/ttf/Tamil.ttf").arg(base),
                         QStringLiteral("http://%1/edge2/gh/owner/fonts@1.2/ttf/Tamil.ttf").arg(base),
                         QStringLiteral("http://%1/raw/owner/fonts/1.2/ttf/Tamil.ttf").arg(base)}));

        // Read after the check of the candidates, so that check also runs where the font is
        // missing.
        const QByteArray tamil = systemFont(QStringLiteral("NotoSansTamil-Regular.ttf"));
        if (tamil.isEmpty())
            QSKIP("the Noto Tamil font is not installed");
        // Just the last address has the font. The first two have no reply registered and the third
        // answers 500, so either kind of failure has to lead on to the next address.
        m_server.reply("GET", "/raw/owner/fonts/1.2/ttf/Tamil.ttf", CannedReply{200, tamil, "font/ttf"});
        m_server.reply("GET", "/edge2/gh/owner/fonts@1.2/ttf/Tamil.ttf", CannedReply{500, "", "text/plain"});
        auto fonts = service(hosts);
        const FontOption done = QCoro::waitFor(fonts->downloadFont(option));
        QStringList paths;
        // The log holds the attempts in the order they came in. Each one, not just the first, has
        // to carry the browser-like user agent and the open accept header.
        for (const auto &request : m_server.requests()) {
            paths << request.path;
            QVERIFY(request.headers.value("user-agent").startsWith("Mozilla/5.0 (Windows NT 10.0"));
            QCOMPARE(request.headers.value("accept"), QByteArray("*/*"));
        }
        // Comparing the complete list also shows that no address was asked twice and none was left
        // out.
        QCOMPARE(paths, QStringList({"/cdn/gh/owner/fonts@1.2/ttf/Tamil.ttf", "/edge1/gh/owner/fonts@1.2/ttf/Tamil.ttf",
                                     "/edge2/gh/owner/fonts@1.2/ttf/Tamil.ttf", "/raw/owner/fonts/1.2/ttf/Tamil.ttf"}));
        QVERIFY(done.isDownloaded);
        QCOMPARE(done.localPath, std::optional<QString>(folder() + QStringLiteral("/tamil.ttf")));
        // The path can be dereferenced here, because the comparison above ends the test when it is
        // not set.
        QFile file(*done.localPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), tamil);

        // Without CDN hosts the one address is tried four times; the last reason is reported.
        m_server.clearRequests();
        option.fontUrl = m_server.baseUrl() + QStringLiteral("/gone.ttf");
        QCOMPARE(QCoro::waitFor(failureOf(service()->downloadFont(option))),
                 QStringLiteral("Font download failed: HTTP 404"));
        QCOMPARE(m_server.requestsTo(QStringLiteral("/gone.ttf")).size(), 4);
        // Nothing answers here, so the reason is a message of the network layer. Its wording may
        // vary, and just the prefix is compared.
        option.fontUrl = FakeHttpServer::closedBaseUrl() + QStringLiteral("/f.ttf");
        QVERIFY(QCoro::waitFor(failureOf(service()->downloadFont(option)))
                    .startsWith(QStringLiteral("Font download failed: ")));
    }

    // A download cut off half way was kept and reported as downloaded; from
    // then on every print lost the glyphs past the cut.
    void brokenTransferKeepsNothing_data()
    {
        // The value is the key handed to broken(); "page" has no branch of its own there and ends
        // in its last line.
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("cut off before its length") << QByteArray("length");
        QTest::newRow("cut off between chunks") << QByteArray("chunked");
        QTest::newRow("cut off, no length") << QByteArray("close");
        QTest::newRow("not a font") << QByteArray("page");
    }
    void brokenTransferKeepsNothing()
    {
        QFETCH(QByteArray, how);
        const QByteArray font = systemFont(QStringLiteral("NotoSansArabic-Regular.ttf"));
        if (font.isEmpty())
            QSKIP("the Noto Arabic font is not installed");
        // A new server for each data row, so the address mended at the end of one row is broken
        // again in the next.
        RawHttpServer server;
        const FontService::Hosts hosts = server.hosts();
        FontOption option;
        option.id = 2;
        option.scriptCode = QStringLiteral("arabic");
        option.fontUrl = QStringLiteral("http://%1/cdn/gh/o/f@1/Arabic.ttf").arg(server.base());
        // These are the four candidates of "/cdn/gh/o/f@1/Arabic.ttf", the raw one in its own form
        // without "/gh" and "@". All must be broken, or the download would succeed at the one left
        // out.
        for (const char *path : {"/cdn/gh/o/f@1/Arabic.ttf", "/edge1/gh/o/f@1/Arabic.ttf", "/edge2/gh/o/f@1/Arabic.ttf",
                                 "/raw/o/f/1/Arabic.ttf"})
            server.reply(path, broken(font, how));

        // Every address broken: a failure and no file, not even a half one.
        QVERIFY(QCoro::waitFor(failureOf(service(hosts)->downloadFont(option))).startsWith("Font download failed: "));
        // Lists the whole folder instead of asking for arabic.ttf, so a partial file left under
        // another name would show as well. A folder that was never created also gives an empty
        // list.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());

        // The next address is tried and its whole font kept.
        server.reply("/edge1/gh/o/f@1/Arabic.ttf", whole(font));
        // The first address still sends the broken reply, so success here means that the failed
        // attempt left nothing behind to spoil the second.
        const FontOption done = QCoro::waitFor(service(hosts)->downloadFont(option));
        QVERIFY(done.isDownloaded);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{"arabic.ttf"});
        QFile file(folder() + QStringLiteral("/arabic.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), font);
    }

    // The broken font was a fallback of every print theme, and digits and
    // most punctuation printed as nothing.
    void printedTextSurvivesADownloadedFont()
    {
        const QByteArray font = systemFont(QStringLiteral("NotoSansArabic-Regular.ttf"));
        if (font.isEmpty())
            QSKIP("the Noto Arabic font is not installed");
        RawHttpServer server;
        const FontService::Hosts hosts = server.hosts();
        // The first address cuts the font short and the second has it whole, so the font under
        // test arrives by way of a failed attempt.
        server.reply("/cdn/arabic.ttf", broken(font, "length"));
        server.reply("/edge1/arabic.ttf", whole(font));
        const QString url = QStringLiteral("http://%1/cdn/arabic.ttf").arg(server.base());
        m_server.reply("GET", kCatalogue,
                       CannedReply::json(catalogue({entry(1, "latin", url), entry(2, "arabic", url)})));
        auto fonts = service(hosts);
        // The loader is reached through static calls and keeps its state between tests. It needs
        // the service of this test, and whatever it holds for arabic has to go before the new file
        // can count.
        print::PrintFontLoader::setService(fonts.get());
        print::PrintFontLoader::invalidate(QStringLiteral("arabic"));
        PrinterProvider printers;
        printers.setFontService(fonts);
        printers.setPrimaryPrintScript(QStringLiteral("latin"));
        QCoro::waitFor(printers.loadFonts());
        // Index 1 is arabic, as in the catalogue above.
        QCoro::waitFor(printers.downloadFont(printers.availableFonts().at(1)));
        const auto theme = printers.buildPrintTheme();
        QVERIFY(theme.has_value());
        // One document for each character, so that a blank one can be named in the message.
        for (const QChar c : QStringLiteral("0123456789.,:;%#-+/()$")) {
            const QByteArray pdf =
                printpage::renderPdf(printpage::text(QString(c), {20}), printpage::rollPage(true), *theme);
            const QImage printed = printpage::renderPdfPage(pdf, 0, 576);
            QVERIFY(!printed.isNull());
            bool ink = false;
            // Both loops end at the first dark pixel. Grey runs from 0 for black to 255 for white,
            // so a pixel has to be on the darker half to count as ink.
            for (int y = 0; y < printed.height() && !ink; ++y)
                for (int x = 0; x < printed.width() && !ink; ++x)
                    ink = qGray(printed.pixel(x, y)) < 128;
            QVERIFY2(ink, qPrintable(QStringLiteral("'%1' printed as nothing").arg(c)));
        }
        // Loading the same bytes here gives the family name to expect. The list holds that family
        // once and nothing else: latin is the primary script and is not its own fallback.
        QCOMPARE(theme->fallbacks, QStringList{*printpage::Theme::loadFont(font)});
        // The loader was given a bare pointer to a service that ends with this test, so it has to
        // let go of it first.
        print::PrintFontLoader::setService(nullptr);
    }

    // A half file left by an earlier version counted as downloaded on every
    // start; it goes, and the theme does without it.
    void aFontFileThatDoesNotLoadIsRemoved()
    {
        const QByteArray font = systemFont(QStringLiteral("NotoSansThai-Regular.ttf"));
        if (font.isEmpty())
            QSKIP("the Noto Thai font is not installed");
        QDir().mkpath(folder());
        QFile half(folder() + QStringLiteral("/thai.ttf"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        // The start of the file is intact, as after a download that broke off, so the damage shows
        // when the font is loaded and not from its name or presence.
        half.write(font.left(font.size() / 2));
        half.close();
        auto fonts = service();
        print::PrintFontLoader::setService(fonts.get());
        print::PrintFontLoader::invalidate(QStringLiteral("thai"));
        // The call does two things: it returns no theme, since thai was the one script on offer
        // besides latin, and it removes the file that would not load.
        QVERIFY(!print::PrintFontLoader::buildTheme({QStringLiteral("thai")}, QStringLiteral("latin")).has_value());
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/thai.ttf")));
        print::PrintFontLoader::setService(nullptr);
    }

    void providerDownloadsOnceAndDeletesScripts()
    {
        const QByteArray font = systemFont(QStringLiteral("NotoSansThai-Regular.ttf"));
        if (font.isEmpty())
            QSKIP("the Noto Thai font is not installed");
        const QString url = m_server.baseUrl() + QStringLiteral("/font.ttf");
        // The delay of 50 milliseconds keeps the first download under way while the test asks for
        // the same font again.
        m_server.reply("GET", QStringLiteral("/font.ttf"),
                       CannedReply{200, font, "font/ttf", std::chrono::milliseconds(50)});
        m_server.reply(
            "GET", kCatalogue,
            CannedReply::json(catalogue({entry(1, "latin", url), entry(2, "arabic", url), entry(3, "thai", url)})));
        PrinterProvider printers;
        printers.setFontService(service());
        QCoro::waitFor(printers.loadFonts());
        QCOMPARE(printers.downloadedFonts().size(), 1);   // latin, though not downloaded

        const FontOption arabic = printers.availableFonts().at(1);
        // A QCoro task runs at once up to its first wait. The font is therefore already marked as
        // downloading on the next line, before anything has waited for the task.
        auto first = printers.downloadFont(arabic);
        QVERIFY(printers.isFontDownloading(QStringLiteral("arabic")));
        QCoro::waitFor(printers.downloadFont(arabic));   // returns at once
        // A task can be moved but not copied, hence the move into waitFor().
        QCoro::waitFor(std::move(first));
        QCOMPARE(m_server.requestsTo(QStringLiteral("/font.ttf")).size(), 1);
        QVERIFY(!printers.isFontDownloading(QStringLiteral("arabic")));
        QVERIFY(printers.availableFonts().at(1).isDownloaded);
        QCOMPARE(printers.downloadedFonts().size(), 2);
        QCoro::waitFor(printers.downloadFont(printers.availableFonts().at(2)));

        printers.setPrimaryPrintScript(QStringLiteral("thai"));
        printers.setSecondaryPrintScript(QStringLiteral("arabic"));
        printers.setDualLanguagePrint(true);
        // Secondary captions need both settings, the script and the dual-language switch.
        QVERIFY(printers.currentSecondaryLabels().has_value());
        // Latin is refused: it counts as available without a file, so there is nothing to delete.
        QVERIFY(!printers.deleteFont(printers.availableFonts().at(0)));
        // Deleting the font of the secondary script also clears that choice and turns
        // dual-language printing off, in the provider and in the stored preferences alike.
        // Otherwise the next start would ask for a script without a font.
        QVERIFY(printers.deleteFont(printers.availableFonts().at(1)));
        QVERIFY(!printers.secondaryPrintScript() && !printers.dualLanguagePrint());
        QVERIFY(!AppPref::getSecondaryPrintScript() && !AppPref::getDualLanguagePrint());
        QVERIFY(!printers.currentSecondaryLabels().has_value());
        // Thai is the primary script here. A primary script cannot be left empty, so it goes back
        // to latin.
        QVERIFY(printers.deleteFont(printers.availableFonts().at(2)));
        QCOMPARE(printers.primaryPrintScript(), QStringLiteral("latin"));
        QCOMPARE(AppPref::getPrimaryPrintScript(), QStringLiteral("latin"));
        QCOMPARE(printers.downloadedFonts().size(), 1);
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/arabic.ttf")));
        printers.setDualLanguagePrint(true);   // no secondary script: stays off
        QVERIFY(!printers.dualLanguagePrint());
    }

    void themeFallsBackInCatalogueOrder()
    {
        const QByteArray arabic = systemFont(QStringLiteral("NotoSansArabic-Regular.ttf"));
        const QByteArray devanagari = systemFont(QStringLiteral("NotoSansDevanagari-Regular.ttf"));
        const QByteArray tamil = systemFont(QStringLiteral("NotoSansTamil-Regular.ttf"));
        if (arabic.isEmpty() || devanagari.isEmpty() || tamil.isEmpty())
            QSKIP("the Noto fonts of three scripts are not installed");
        QDir().mkpath(folder());
        for (const auto &[script, bytes] :
             {std::pair{"arabic", arabic}, {"devanagari", devanagari}, {"tamil", tamil}}) {
            // The name has to be the script code with ".ttf", since that is how the service finds
            // the font of a script. The file is closed at the end of each round, which puts its
            // bytes on disk before the loader reads them.
            QFile file(folder() + u'/' + QLatin1String(script) + QStringLiteral(".ttf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        auto fonts = service();
        print::PrintFontLoader::setService(fonts.get());
        // Clears what the loader may still hold from other tests for these scripts, whose files
        // lie in another folder now.
        for (const char *script : {"arabic", "devanagari", "tamil"})
            print::PrintFontLoader::invalidate(QLatin1String(script));
        // The names to expect come from the fonts themselves, so the test does not depend on how
        // the installed fonts spell their family.
        const QString arabicFamily = *printpage::Theme::loadFont(arabic);
        const QString devanagariFamily = *printpage::Theme::loadFont(devanagari);
        const QString tamilFamily = *printpage::Theme::loadFont(tamil);

        // The order differs from the one the files were written in and from the alphabet, so a
        // theme built in either of those orders would fail.
        m_server.reply("GET", kCatalogue,
                       CannedReply::json(catalogue(
                           {entry(1, "tamil"), entry(2, "latin"), entry(3, "devanagari"), entry(4, "arabic")})));
        PrinterProvider printers;
        printers.setFontService(fonts);
        QCoro::waitFor(printers.loadFonts());
        printers.setPrimaryPrintScript(QStringLiteral("arabic"));
        const auto theme = printers.buildPrintTheme();
        QVERIFY(theme.has_value());
        QCOMPARE(theme->regular, arabicFamily);
        // The one file serves for both weights, as a single font is stored for each script.
        QCOMPARE(theme->bold, arabicFamily);
        // The primary script is taken out and the rest keep their catalogue order. Helvetica comes
        // last although latin is second in the catalogue.
        QCOMPARE(theme->fallbacks, QStringList({tamilFamily, devanagariFamily, QStringLiteral("Helvetica")}));

        printers.setPrimaryPrintScript(QStringLiteral("latin"));
        // Deleting clears the flag but leaves the entry in the list, so index 3 is still arabic
        // after tamil at index 0 is gone.
        QVERIFY(printers.deleteFont(printers.availableFonts().at(0)));
        QVERIFY(printers.deleteFont(printers.availableFonts().at(3)));
        const auto latinTheme = printers.buildPrintTheme();
        QVERIFY(latinTheme.has_value());
        QCOMPARE(latinTheme->regular, QStringLiteral("Helvetica"));
        QCOMPARE(latinTheme->bold, QStringLiteral("Helvetica"));
        // Helvetica is now the main family and is not repeated as a fallback, which leaves the one
        // font still on disk.
        QCOMPARE(latinTheme->fallbacks, QStringList({devanagariFamily}));
        print::PrintFontLoader::setService(nullptr);
    }
};

// Supplies main(). The moc output is included below it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestPrintFonts)
#include "tst_print_fonts.moc"
