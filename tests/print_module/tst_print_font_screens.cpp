// The print font screens against a fake font server: single and dual
// script choices stored in order, the catalogue's retry after a failed load,
// downloads and removals with their toasts, and latin kept.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/service/font_service.h"
#include "print_module/view/print_fonts/print_font_screens.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using print::FontOption;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Tests change the outcome of a load by giving the fake server another reply for this same path.
const QString kCatalogue = QStringLiteral("/api/WidgetMaster/GetAllFontsForPrinting");

// Builds the catalogue reply with three fonts that share one download address. The order is relied
// on throughout: availableFonts() is read with 0 for latin, 1 for arabic and 2 for thai.
QByteArray catalogueOf(const QString &fontUrl)
{
    QByteArray entries;
    const char *rows[][2] = {{"latin", "Latin"}, {"arabic", "Arabic"}, {"thai", "Thai Script"}};
    int id = 1;
    for (const auto &row : rows) {
        if (!entries.isEmpty())
            entries += ',';
        // The number fills %1 first, then the three strings fill %2 to %4 in a single pass, so a
        // percent sign inside the address is not mistaken for a placeholder.
        entries +=
            QStringLiteral(R"({"id":%1,"script_code":"%2","display_name":"%3","native_sample":"x","font_url":"%4"})")
                .arg(id++)
                .arg(QLatin1String(row[0]), QLatin1String(row[1]), fontUrl)
                .toUtf8();
    }
    return "{\"data\":[" + entries + "],\"success\":true}";
}

QString toast()
{
    const auto shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
}

}   // namespace

class TestPrintFontScreens : public QObject {
    Q_OBJECT

    FakeHttpServer m_server;
    // Each font service gets this client as a plain pointer, so the client must outlive the
    // providers, which are local to the tests.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_dir;
    QWidget m_window;

    // Gives a provider that has finished its load. The font service is set before loadFonts(), so
    // the list comes from the fake server and the files go into this test's own directory. A
    // failed load still returns the provider, which the retry test uses.
    std::unique_ptr<PrinterProvider> loadedProvider()
    {
        auto printers = std::make_unique<PrinterProvider>();
        printers->setFontService(
            std::make_shared<print::FontService>(m_dir->path() + QStringLiteral("/print_fonts"), m_client.get()));
        QCoro::waitFor(printers->loadFonts());
        return printers;
    }

private slots:
    void initTestCase()
    {
        // The tests compare toasts with English sentences, so the texts are loaded before any
        // screen is built.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QCoro::waitFor(AppPref::init());
        // The server is started before its address is copied into the client's settings.
        QVERIFY(m_server.start());
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
        CustomToast::setHost(&m_window);
    }
    // Runs before each test and each data row. A new directory means no font file is left from
    // before, and the emptied list and script settings undo what an earlier test stored. Tests
    // that need another reply replace it after this.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QCoro::waitFor(AppPref::setCachedFontList(QString()));
        QCoro::waitFor(AppPref::setPrimaryPrintScript(QStringLiteral("latin")));
        QCoro::waitFor(AppPref::removeSecondaryPrintScript());
        QCoro::waitFor(AppPref::setDualLanguagePrint(false));
        // Any whole font: the download keeps only bytes that load.
        QFile font(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"));
        // A failure here fails the test before its body runs, with a message that names the
        // missing font.
        QVERIFY2(font.open(QIODevice::ReadOnly), "the Noto Thai font is not installed");
        m_server.reply("GET", QStringLiteral("/font.ttf"), CannedReply{200, font.readAll(), "font/ttf"});
        m_server.reply("GET", kCatalogue,
                       CannedReply::json(catalogueOf(m_server.baseUrl() + QStringLiteral("/font.ttf"))));
    }
    void cleanup() { CustomToast::closeAll(); }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty") << "" << QStringList{"latin", "arabic", "thai"};
        QTest::newRow("capitals") << "ARAB" << QStringList{"arabic"};
        QTest::newRow("by code") << "tha" << QStringList{"thai"};
        // " s" is found inside "Thai Script", whatever the case of the letters.
        QTest::newRow("leading blank") << " s" << QStringList{"thai"};
        QTest::newRow("nothing") << "zz" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        auto printers = loadedProvider();
        QStringList codes;
        for (const FontOption &font : printfonts::filterFonts(printers->availableFonts(), text))
            codes << font.scriptCode;
        // Lists are compared in order, so filtering must also keep the order of the catalogue.
        QTEST(codes, "codes");
    }

    void singleAndDualChoicesAreStoredInOrder()
    {
        auto printers = loadedProvider();
        // The pickers offer only fonts that can be used, so arabic is downloaded first.
        QCoro::waitFor(printers->downloadFont(printers->availableFonts().at(1)));
        SelectPrintingFontsScreen screen(*printers);
        QCOMPARE(screen.mode(), SelectPrintingFontsScreen::LangMode::single);
        QVERIFY(screen.findChild<QPushButton *>(QStringLiteral("primaryPicker"))
                    ->text()
                    .startsWith(QStringLiteral("Latin")));

        screen.findChild<QWidget *>(QStringLiteral("dualCard"))
            ->findChild<QCheckBox *>(QStringLiteral("select"))
            ->click();
        // Choosing the dual card starts with latin as secondary while the primary is latin too.
        // That is why the save below is refused.
        QCOMPARE(screen.secondary(), QStringLiteral("latin"));
        // Pending events run before the card is looked up again by name, so no pointer is held
        // across a change of the screen.
        QCoreApplication::processEvents();
        screen.findChild<QWidget *>(QStringLiteral("dualCard"))
            ->findChild<QPushButton *>(QStringLiteral("save"))
            ->click();
        QCOMPARE(toast(), QStringLiteral("Primary and secondary languages must differ"));
        QVERIFY(!AppPref::getDualLanguagePrint());

        // Pick arabic as the primary through the font dialog, searching in capitals.
        screen.findChild<QWidget *>(QStringLiteral("dualCard"))
            ->findChild<QPushButton *>(QStringLiteral("primaryPicker"))
            ->click();
        auto *dialog = screen.findChild<QDialog *>(QStringLiteral("primaryPickerDialog"));
        QVERIFY(dialog);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("fonts"));
        // Latin and the downloaded arabic are listed; thai is in the catalogue but not downloaded,
        // so it is left out.
        QCOMPARE(list->count(), 2);
        dialog->findChild<QLineEdit *>(QStringLiteral("FontSearchField"))->setText(QStringLiteral("ARA"));
        QCOMPARE(list->count(), 1);
        // The signal is emitted directly in place of a mouse click, since the dialog takes its
        // choice from it.
        emit list->itemClicked(list->item(0));
        QCOMPARE(screen.primary(), QStringLiteral("arabic"));
        QCoreApplication::processEvents();
        screen.findChild<QWidget *>(QStringLiteral("dualCard"))
            ->findChild<QPushButton *>(QStringLiteral("save"))
            ->click();
        QCOMPARE(toast(), QStringLiteral("Saved"));
        QCOMPARE(AppPref::getPrimaryPrintScript(), QStringLiteral("arabic"));
        QCOMPARE(AppPref::getSecondaryPrintScript(), std::optional<QString>(QStringLiteral("latin")));
        QVERIFY(AppPref::getDualLanguagePrint());

        // Saving in single mode must remove the secondary script and the dual flag together, while
        // arabic stays the primary.
        screen.setMode(SelectPrintingFontsScreen::LangMode::single);
        QCoreApplication::processEvents();
        screen.findChild<QWidget *>(QStringLiteral("singleCard"))
            ->findChild<QPushButton *>(QStringLiteral("save"))
            ->click();
        QVERIFY(!AppPref::getSecondaryPrintScript());
        QVERIFY(!AppPref::getDualLanguagePrint());
        QCOMPARE(AppPref::getPrimaryPrintScript(), QStringLiteral("arabic"));
    }

    void failedCatalogueOffersRetry()
    {
        // Offline with an unreadable cached list: nothing to show but the failure.
        m_server.reply("GET", kCatalogue, CannedReply::json("{}", 500));
        // The cached list is made unreadable as well, so that it cannot stand in for the failed
        // request.
        QCoro::waitFor(AppPref::setCachedFontList(QStringLiteral("not a list")));
        auto printers = loadedProvider();
        DownloadPrintingFontsScreen screen(*printers);
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("loadFailed")));
        m_server.reply("GET", kCatalogue,
                       CannedReply::json(catalogueOf(m_server.baseUrl() + QStringLiteral("/font.ttf"))));
        screen.findChild<QPushButton *>(QStringLiteral("retry"))->click();
        // The click only starts the request, so the new rows are polled for. Each row is named
        // after its script code.
        QTRY_VERIFY(screen.findChild<QWidget *>(QStringLiteral("arabic")));
        QTRY_VERIFY(!screen.findChild<QWidget *>(QStringLiteral("loadFailed")));
        screen.setSearch(QStringLiteral("zz"));
        // A search without a match shows its own notice, apart from the one for a failed load.
        QTRY_VERIFY(screen.findChild<QWidget *>(QStringLiteral("noFonts")));
    }

    void downloadRemoveAndLatinKept()
    {
        auto printers = loadedProvider();
        DownloadPrintingFontsScreen screen(*printers);
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("latin"))->findChild<QWidget *>(QStringLiteral("builtIn")));
        QVERIFY(
            !screen.findChild<QWidget *>(QStringLiteral("latin"))->findChild<QPushButton *>(QStringLiteral("remove")));
        // Latin has no remove button, so the handler is called directly to check that it refuses
        // by itself.
        screen.handleDelete(printers->availableFonts().at(0));
        QCOMPARE(toast(), QStringLiteral("The Latin font cannot be removed"));

        screen.findChild<QWidget *>(QStringLiteral("arabic"))
            ->findChild<QPushButton *>(QStringLiteral("download"))
            ->click();
        QTRY_COMPARE(toast(), QStringLiteral("Arabic downloaded"));
        QTRY_VERIFY(printers->availableFonts().at(1).isDownloaded);
        QPushButton *remove = nullptr;
        // Each poll looks the button up again, because it appears only once the row shows the font
        // as downloaded. The last result stays in remove for the click below.
        QTRY_VERIFY((remove = screen.findChild<QWidget *>(QStringLiteral("arabic"))
                                  ->findChild<QPushButton *>(QStringLiteral("remove"))));
        // Arabic becomes the secondary script here so that its removal at the end has a setting to
        // clear.
        printers->setSecondaryPrintScript(QStringLiteral("arabic"));
        printers->setDualLanguagePrint(true);

        remove->click();
        // The dialog is found right after the click, so opening it must not block until it is
        // answered.
        auto *box = screen.findChild<QMessageBox *>(QStringLiteral("removeFontDialog"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Remove the font Arabic?"));
        // Any button other than the confirming one counts as cancel, and the font must still be
        // there afterwards.
        for (QAbstractButton *button : box->buttons())
            if (button->objectName() != QLatin1String("confirmRemove"))
                button->click();   // cancel
        QVERIFY(printers->availableFonts().at(1).isDownloaded);

        screen.handleDelete(printers->availableFonts().at(1));
        screen.findChild<QPushButton *>(QStringLiteral("confirmRemove"))->click();
        QVERIFY(!printers->availableFonts().at(1).isDownloaded);
        // Removing the font in use as secondary also clears that choice and turns dual printing
        // off, so no setting refers to a font that is gone.
        QVERIFY(!AppPref::getSecondaryPrintScript());
        QVERIFY(!AppPref::getDualLanguagePrint());
    }

    void failedDownloadShowsTheReason()
    {
        // No reply is set up for this address, so the catalogue loads normally and only the
        // download fails, with a 404.
        m_server.reply("GET", kCatalogue,
                       CannedReply::json(catalogueOf(m_server.baseUrl() + QStringLiteral("/gone.ttf"))));
        auto printers = loadedProvider();
        DownloadPrintingFontsScreen screen(*printers);
        screen.handleDownload(printers->availableFonts().at(2));
        // Only the start of the message is fixed, as the reason follows it; the status code is
        // then looked for in the rest.
        QTRY_VERIFY(toast().startsWith(QStringLiteral("Download failed: ")));
        QVERIFY(toast().contains(QStringLiteral("404")));
        QVERIFY(!printers->availableFonts().at(2).isDownloaded);
        // After a failure the font must not stay marked as downloading, and its row offers the
        // download button again for another try.
        QVERIFY(!printers->isFontDownloading(QStringLiteral("thai")));
        QVERIFY(
            screen.findChild<QWidget *>(QStringLiteral("thai"))->findChild<QPushButton *>(QStringLiteral("download")));
    }
};

TABLORIX_GUARDED_TEST_MAIN(TestPrintFontScreens)
#include "tst_print_font_screens.moc"
