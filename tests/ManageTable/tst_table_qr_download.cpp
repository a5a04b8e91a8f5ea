// The tables' QR download against a fake kitchen-display server: the query
// and its defaults, the saved file and its names within one millisecond,
// a refused or late reply, a dismissed dialog, and the toasts the editor's
// callbacks add.
#include "ManageTable/service_management/view/editor/editor_actions.h"
#include "editor_test_world.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/guarded_test_main.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

using managetable::QRDownloadService;
using tabletest::EditorWorld;

namespace {

// Used both to set the canned reply and to look up the requests, so the two cannot drift apart.
const QString kPath = QStringLiteral("/qrsection");

// Each id is passed to table() for both of its arguments.
QList<shop::TableChild> tables(std::initializer_list<const char *> ids)
{
    QList<shop::TableChild> list;
    for (const char *id : ids)
        list.append(tabletest::table(id, id));
    return list;
}

// Counts rather than flags, so that a callback run twice, or both run for one download, shows up.
struct Outcome {
    int errors = 0;
    int successes = 0;
};

}   // namespace

// Each test gets a new world from init(), while the window stays the same. A test sets the
// server's reply, runs a download, and then looks at the request sent, the files in the documents
// directory, and the toasts.
class TestTableQrDownload : public QObject {
    Q_OBJECT

    std::unique_ptr<EditorWorld> m_world;
    // Parent of the progress dialogs, which the tests find among its children by object name, and
    // host of the toasts.
    QWidget m_window;

    // Worked out on each call, because init() replaces the world that the path is taken from.
    QDir documents() const { return QDir(m_world->world.dir.filePath(QStringLiteral("Documents"))); }

    Outcome download(QList<shop::TableChild> list)
    {
        Outcome outcome;
        // The callbacks hold a reference to outcome. That works because waitFor() returns only
        // when the download has ended, while outcome is still in scope.
        QCoro::waitFor(m_world->qr->downloadQRCodes(
            &m_window, [&] { ++outcome.errors; }, [&] { ++outcome.successes; }, std::move(list)));
        return outcome;
    }

    // Has to be called before the download. With an error status the PDF body stays the same, so
    // the status alone makes the difference.
    void pdfReply(int status = 200)
    {
        testsupport::CannedReply reply{status, QByteArrayLiteral("%PDF-1.4 tables"), "application/pdf"};
        m_world->world.server.reply("GET", kPath, reply);
    }

private slots:
    void init()
    {
        m_world = std::make_unique<EditorWorld>();
        // A failed start ends init() and keeps the test function from running against a server
        // that is not there.
        QVERIFY(m_world->start());
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        // The tests count the toasts and read the first one, so none may be left from an earlier
        // test.
        CustomToast::closeAll();
    }

    void cleanup()
    {
        CustomToast::closeAll();
        m_world.reset();
    }

    void query_data()
    {
        QTest::addColumn<QString>("shopName");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<QString>("sentLogo");
        // With no shop name or logo stored, the query carries these fixed values instead of empty
        // ones.
        QTest::newRow("defaults") << QString() << QString() << "diredidoziradivaz"
                                  << "noimage.jpg";
        // The name holds characters with a meaning of their own in a URL: a bare & would end the
        // value, and a bare # would start the fragment. The accented letter checks the encoding
        // beyond ASCII.
        QTest::newRow("encoded") << "Joe's & Sons #1 + 50% Café"
                                 << "logo 1.png"
                                 << "Joe's & Sons #1 + 50% Café"
                                 << "logo 1.png";
    }
    void query()
    {
        QFETCH(QString, shopName);
        QFETCH(QString, logo);
        QFETCH(QString, sentName);
        QFETCH(QString, sentLogo);
        // An empty cell stores nothing, so the first row tests a preference left alone rather than
        // one set to an empty text.
        if (!shopName.isEmpty())
            QCoro::waitFor(AppPref::setShopName(shopName));
        if (!logo.isEmpty())
            QCoro::waitFor(AppPref::setRestaurantLogo(logo));
        pdfReply();
        QCOMPARE(download(tables({"12", "15", "40"})).successes, 1);
        const auto sent = m_world->world.server.requestsTo(kPath);
        // Three tables make one request, with their ids joined by commas, not one request per
        // table.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        // Full decoding is asked for because the default form may leave some percent codes, such
        // as %25, in the value.
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("child_id"), QUrl::FullyDecoded),
                 QStringLiteral("12,15,40"));
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("shop_name"), QUrl::FullyDecoded), sentName);
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("logo_image"), QUrl::FullyDecoded), sentLogo);
        QVERIFY(sent.first().query.hasQueryItem(QStringLiteral("subdomain")));
        QVERIFY(!sent.first().headers.contains("authorization"));
        const QUrl url = m_world->world.client->urlFor(m_world->qr->request(tables({"12", "15", "40"})));
        // The commas must go out as they are, not as %2C. The closing & shows that the list ends
        // after 40 and another parameter follows.
        QVERIFY(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("child_id=12,15,40&")));
    }

    // The body lands byte for byte; three downloads in one millisecond get
    // the plain name, then (1), then (1)(2).
    void savedFiles()
    {
        pdfReply();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(download(tables({"1"})).successes, 1);
        const QString stem = QStringLiteral("All_QR_Codes_%1").arg(m_world->nowMs);
        // Sorted by name, the newest file comes first, because "(" sorts before "." in ASCII.
        QCOMPARE(documents().entryList(QDir::Files, QDir::Name),
                 (QStringList{stem + QStringLiteral("(1)(2).pdf"), stem + QStringLiteral("(1).pdf"),
                              stem + QStringLiteral(".pdf")}));
        QFile file(documents().filePath(stem + QStringLiteral(".pdf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("%PDF-1.4 tables"));
        // The first toast is the latest: its path is that of the third download.
        const CustomToast::Shown toast = CustomToast::shown().first();
        QCOMPARE(toast.kind, CustomToast::Kind::Success);
        QVERIFY(toast.message.endsWith(
            QDir::toNativeSeparators(documents().filePath(stem + QStringLiteral("(1)(2).pdf")))));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("late");
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
        // The status here is never delivered; the late flag picks the reply that does not come.
        QTest::newRow("no reply in time") << 200 << true;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(bool, late);
        if (late) {
            // Makes the download service again with a 50 ms limit, so the missing reply ends the
            // wait quickly.
            m_world->makeQr(std::chrono::milliseconds(50));
            testsupport::CannedReply never{200, QByteArrayLiteral("%PDF"), "application/pdf"};
            never.never = true;
            m_world->world.server.reply("GET", kPath, never);
        } else {
            pdfReply(status);
        }
        const Outcome outcome = download(tables({"1"}));
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.successes, 0);
        QVERIFY(documents().entryList(QDir::Files).isEmpty());
        // The callbacks used here only count, so this single toast comes from the download service
        // itself.
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
        QCOMPARE(CustomToast::shown().first().message,
                 l10n::tr("manage_table_failed_to_download_qr_codes_please_try_again_later"));
        // A closed dialog may still exist as a child of the window, so the check is that it is
        // hidden, not that it is gone.
        for (QDialog *dialog : m_window.findChildren<QDialog *>(QStringLiteral("qrProgressDialog")))
            QVERIFY(!dialog->isVisible());
    }

    // Dismissing the progress dialog drops the download: nothing is saved
    // and neither callback runs.
    void dismissed()
    {
        testsupport::CannedReply slow{200, QByteArrayLiteral("%PDF"), "application/pdf"};
        // The delay keeps the request open long enough for the dialog to be dismissed first.
        slow.delay = std::chrono::milliseconds(300);
        m_world->world.server.reply("GET", kPath, slow);
        Outcome outcome;
        // Not awaited yet: the coroutine runs until it first suspends, and by then the dialog must
        // be showing. The callbacks refer to outcome, which stays in scope until the wait below is
        // over.
        auto downloading = m_world->qr->downloadQRCodes(
            &m_window, [&] { ++outcome.errors; }, [&] { ++outcome.successes; }, tables({"1"}));
        auto *dialog = m_window.findChild<QDialog *>(QStringLiteral("qrProgressDialog"));
        QVERIFY(dialog && dialog->isVisible());
        dialog->reject();
        // The counts mean something only after the download has come to its end, so it is awaited
        // before they are read.
        QCoro::waitFor(std::move(downloading));
        QCOMPARE(outcome.errors + outcome.successes, 0);
        QVERIFY(documents().entryList(QDir::Files).isEmpty());
        QVERIFY(CustomToast::shown().isEmpty());
    }

    // The editor's own callbacks: a failure is told in the failure style.
    void editorToasts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("last");
        // The kind travels as an int, which needs no metatype declaration for the enum as a column
        // type.
        QTest::addColumn<int>("kind");
        QTest::newRow("saved") << 200 << "manage_table_qr_code_downloaded_successfully"
                               << int(CustomToast::Kind::Success);
        QTest::newRow("404") << 404 << "manage_table_error_downloading_qr_code" << int(CustomToast::Kind::Failure);
    }
    void editorToasts()
    {
        QFETCH(int, status);
        QFETCH(QString, last);
        QFETCH(int, kind);
        shop::ServiceModel service = tabletest::service("Resturant", "Hall", "", tables({"12", "15"}));
        m_world->world.put(service);
        pdfReply(status);
        // One of the two tables is selected, so the request must carry 15 alone and not the whole
        // service.
        m_world->editor->toggleTableSelection(QStringLiteral("15"));
        QCoro::waitFor(managetable::editoractions::downloadSelectedQr(m_world->context(), &m_window, service));
        // One toast comes from the download service and one from the editor's callback. The
        // callback runs later, so its toast is the first in the list.
        QCOMPARE(CustomToast::shown().size(), 2);
        QCOMPARE(CustomToast::shown().first().message, l10n::tr(last.toLatin1().constData()));
        QCOMPARE(int(CustomToast::shown().first().kind), kind);
        QCOMPARE(m_world->world.server.requestsTo(kPath).first().query.queryItemValue(QStringLiteral("child_id")),
                 QStringLiteral("15"));
    }

    void nothingSelected()
    {
        shop::ServiceModel service = tabletest::service("Resturant", "Hall", "", tables({"12"}));
        m_world->world.put(service);
        QCoro::waitFor(managetable::editoractions::downloadSelectedQr(m_world->context(), &m_window, service));
        // With no table selected nothing may reach the server; the user gets a failure toast
        // instead.
        QVERIFY(m_world->world.server.requestsTo(kPath).isEmpty());
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    }

    void safeBaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "All_QR_Codes_1.pdf"
                               << "All_QR_Codes_1.pdf";
        // Only the part after the last separator is kept, so a name cannot lead out of the target
        // directory.
        QTest::newRow("climbing") << "../../etc/passwd"
                                  << "passwd";
        // Backslashes count as separators too, whatever the platform.
        QTest::newRow("backslashes") << "C:\\Users\\x\\Shop.pdf"
                                     << "Shop.pdf";
        // Leading dots are dropped and a run of dots inside the name shrinks to one.
        QTest::newRow("leading dots") << "...Shop..pdf"
                                      << "Shop.pdf";
        // When nothing is left of the name, "file" takes its place, so the result is not empty.
        QTest::newRow("only dots") << ".."
                                   << "file";
        // The reserved marks are removed, not replaced: the letters A, b and c close up to "Abc".
        QTest::newRow("reserved marks") << "A<b>:c?.pdf"
                                        << "Abc.pdf";
    }
    void safeBaseName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(QRDownloadService::safeBaseName(name), safe);
    }
};

TABLORIX_GUARDED_TEST_MAIN(TestTableQrDownload)
#include "tst_table_qr_download.moc"
