// The link page editor as the owner meets it: the sidebar on wide and
// narrow windows, the position dialog taking one add at a time, the saving
// of an applicant's file (opened only when it is a document or a picture,
// kept inside its folder whatever name the server gives), and a testimonial
// form that stays open when its photo is refused.
#include "admin_module/bio_link/bio_link_setup.h"
#include "admin_module/bio_link/controller/bio_link_provider.h"
#include "admin_module/bio_link/controller/bio_link_testimonials_provider.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "admin_module/bio_link/view/screen/bio_link_home_screen.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_gradient_dialog.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_rules.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_widget.h"
#include "admin_module/bio_link/view/widget/career/biolink_career_widget.h"
#include "admin_module/bio_link/view/widget/career/biolink_job_application_widget.h"
#include "admin_module/bio_link/view/widget/testimonials/bio_link_testimonials_widget.h"

#include "core/di/service_registry.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/test_file_opener.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace biolink;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Gives the messages of one kind in the order CustomToast holds them. Comparing the whole list, as
// the tests do, also catches a second toast that should not have come.
QStringList toastTexts(CustomToast::Kind kind)
{
    QStringList texts;
    for (const CustomToast::Shown &toast : CustomToast::shown())
        if (toast.kind == kind)
            texts.append(toast.message);
    return texts;
}

}   // namespace

// Window, service registry and file server are set up once and shared by the tests. A test that
// changes them has to put them back: the window's size, the selected page, the picked image, the
// file opener's answer.
class TestBioLinkScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QVERIFY(tablorix_test::loadEnglishTexts());
        standin::start(m_stub, m_port);
        // A failed check inside a helper returns from that helper alone, so the test state is
        // asked here before the port is used.
        if (QTest::currentTestFailed())
            return;
        getIt().registerInstance<ApiClient>(std::make_unique<ApiClient>(standin::settingsFor(m_port)));
        // The factories look up their own dependencies in the registry: the image provider needs
        // the Pixabay repository, which needs the ApiClient registered above.
        getIt().registerLazySingleton<PixabayRepository>(
            [] { return std::make_unique<PixabayRepository>(getIt().get<ApiClient>()); });
        getIt().registerLazySingleton<AppImageProvider>(
            [] { return std::make_unique<AppImageProvider>(getIt().get<PixabayRepository>()); });
        setupBioLink();
        CustomToast::setHost(&m_window);
        m_window.resize(1280, 800);
        m_window.show();
        QVERIFY(m_files.start());
        BioLinkFileDownloadDialog::setFolder(m_dir.filePath(QStringLiteral("Downloads")));
    }

    // Toasts are held outside the test object, so one left from an earlier test would turn up in
    // the next list comparison.
    void init() { CustomToast::closeAll(); }

    // A wide window opens on the first page without a click. A narrow one shows the list alone: no
    // page, no selected entry, and an arrow at the end of each entry's text.
    void sidebarFollowsTheWindow()
    {
        auto *home = new BioLinkHomeScreen(getIt().get<BioLinkProvider>(), &m_window);
        home->resize(m_window.size());
        home->show();
        QTRY_VERIFY(home->shownPage() != nullptr);
        QVERIFY(dynamic_cast<BioLinkSectionWidget *>(home->shownPage()));
        QVERIFY(home->sideBar()->entries()[0]->property("selected").toBool());
        QTRY_COMPARE(getIt().get<BioLinkProvider>().sections().size(), 4);
        QTRY_COMPARE(home->shownPage()->findChildren<QWidget *>(QStringLiteral("bioLinkSectionCard")).size(), 4);

        home->sideBar()->entries()[7]->click();
        QCOMPARE(getIt().get<BioLinkProvider>().selectedIndex(), 7);
        QVERIFY(home->sideBar()->entries()[7]->property("selected").toBool());
        QVERIFY(!home->sideBar()->entries()[0]->property("selected").toBool());

        // The screen is a plain child of the window with no layout to stretch it here, so it is
        // resized by hand after the window. The selection mark on entry 7 goes once the narrow
        // form is in place.
        m_window.resize(500, 800);
        home->resize(m_window.size());
        QTRY_VERIFY(!home->sideBar()->entries()[7]->property("selected").toBool());
        for (QPushButton *entry : home->sideBar()->entries())
            QVERIFY(entry->text().endsWith(QStringLiteral("›")));
        QCOMPARE(home->shownPage(), nullptr);
        // The provider belongs to the registry and outlives this screen. The index would stay at 7
        // and the window at 500 wide for later tests if they were not set back.
        delete home;
        m_window.resize(1280, 800);
        getIt().get<BioLinkProvider>().updateSelectedIndex(0);
    }

    // The add callback waits on a token, which holds the dialog in its adding state for as long as
    // the test wants. Two Return presses and one click fall into that time and must still make a
    // single call.
    void enterWhileAddingIsOneAdd()
    {
        int adds = 0;
        asyncutil::CompletionToken answer;
        auto *dialog = new CommonSelectionDialog(
            QStringLiteral("Position"), {{1, QStringLiteral("Cook"), false}}, {1}, {},
            [&adds, answer](QString name) -> QCoro::Task<std::optional<SelectionItem>> {
                ++adds;
                co_await answer;
                co_return SelectionItem{9, name, true};
            },
            &m_window);
        dialog->show();
        dialog->search()->setText(QStringLiteral("Barista"));
        QTest::keyClick(dialog->search(), Qt::Key_Return);
        QTest::keyClick(dialog->search(), Qt::Key_Return);
        dialog->addButton()->click();
        QCOMPARE(adds, 1);
        QVERIFY(dialog->isAdding());
        QVERIFY(!dialog->addButton()->isEnabled());
        // Completing the token lets the waiting callback return its item. Until then the dialog
        // stays busy, since nothing else ends the add.
        answer.complete();
        QTRY_VERIFY(!dialog->isAdding());
        // A finished add clears the search text, so the list is unfiltered again and holds Cook
        // and the new Barista, in that order.
        QCOMPARE(dialog->search()->text(), QString());
        QCOMPARE(dialog->shown().size(), 2);
        QCOMPARE(dialog->shown().last().label, QStringLiteral("Barista"));
        // A typed search filters; an empty one shows all again.
        dialog->search()->setText(QStringLiteral("bar"));
        // The match ignores case: "bar" finds "Barista" and leaves out "Cook", so 1 of the 2
        // entries remains.
        QCOMPARE(dialog->shown().size(), 1);
        delete dialog;
    }

    // Each row gives the name the server stores, the name expected on disk, and whether the saved
    // file may be opened.
    void savedFilesOpenOnlyWhenDocuments_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a pdf") << "cv.pdf"
                               << "cv.pdf" << true;
        QTest::newRow("a picture in capitals") << "photo.PNG"
                                               << "photo.PNG" << true;
        QTest::newRow("a program") << "cv.exe"
                                   << "cv.exe" << false;
        // The last ending decides: "cv.pdf.exe" counts as a program although "pdf" is in its name.
        // The file is still saved, just not opened.
        QTest::newRow("a program named as a pdf") << "cv.pdf.exe"
                                                  << "cv.pdf.exe" << false;
        // The folder parts are dropped and the last part is kept, so "../../outside.pdf" becomes
        // "outside.pdf" inside the download folder.
        QTest::newRow("a name climbing out") << "../../outside.pdf"
                                             << "outside.pdf" << true;
    }
    void savedFilesOpenOnlyWhenDocuments()
    {
        QFETCH(QString, stored);
        QFETCH(QString, savedAs);
        QFETCH(bool, opens);
        const QString folder = m_dir.filePath(QStringLiteral("Downloads"));
        // The folder is emptied for each row, so a file left by an earlier row cannot satisfy the
        // check that the file exists.
        QDir(folder).removeRecursively();
        // Body and content type are the same for each row, even for the programs, so only the
        // stored name can make the outcome differ.
        m_files.reply("GET", QStringLiteral("/files/cv"),
                      CannedReply{200, QByteArray("%PDF-1.4 a file"), "application/pdf"});
        QList<QUrl> opened;
        testsupport::fileOpener().answer = [&opened](const QUrl &url) {
            opened.append(url);
            return true;
        };
        auto *dialog = new BioLinkFileDownloadDialog(m_files.baseUrl() + QStringLiteral("/files/cv"), stored,
                                                     QStringLiteral("Downloading Resume..."),
                                                     QStringLiteral("Resume downloaded successfully!"), &m_window);
        dialog->show();
        QTRY_VERIFY(!dialog->isDownloading());
        QCOMPARE(dialog->errorText(), QString());
        QCOMPARE(dialog->savedPath(), QDir(folder).filePath(savedAs));
        QVERIFY(QFile::exists(dialog->savedPath()));
        // isVisibleTo() asks whether the widget would show if the dialog did, so the answer rests
        // on the dialog's own choice. Button and notice exclude each other.
        QCOMPARE(dialog->openButton()->isVisibleTo(dialog), opens);
        QCOMPARE(dialog->notice()->isVisibleTo(dialog), !opens);
        // openSaved() is called directly, past the hidden button, to show that the method itself
        // refuses: the opener is reached once for a document or picture and not at all for a
        // program.
        dialog->openSaved();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        delete dialog;
        testsupport::fileOpener().answer = {};
    }

    void downloadFailuresOfferRetry_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // This link is handed over as it stands and fails as an address, so its status and body
        // play no part.
        QTest::newRow("no scheme") << "files/cv" << 200 << QByteArray("x") << "Invalid URL";
        QTest::newRow("not found") << "/files/gone" << 404 << QByteArray("{}")
                                   << "Failed to download file (Status code: 404)";
        // Status 200 is not enough: a reply without a single byte counts as a failure and leaves
        // no saved path.
        QTest::newRow("empty") << "/files/empty" << 200 << QByteArray() << "Downloaded file is empty";
    }
    void downloadFailuresOfferRetry()
    {
        QFETCH(QString, link);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // A link with a leading slash is served by the file server and gets its base address put
        // in front. The other kind is passed on unchanged.
        const bool local = link.startsWith(QLatin1Char('/'));
        if (local)
            m_files.reply("GET", link, CannedReply{status, body, "application/pdf"});
        auto *dialog = new BioLinkFileDownloadDialog(local ? m_files.baseUrl() + link : link, QStringLiteral("cv.pdf"),
                                                     QStringLiteral("Downloading Resume..."),
                                                     QStringLiteral("Resume downloaded successfully!"), &m_window);
        dialog->show();
        QTRY_VERIFY(!dialog->isDownloading());
        QCOMPARE(dialog->errorText(), error);
        QCOMPARE(dialog->savedPath(), QString());
        // The server's answer is mended before the retry, so the same dialog must send a new
        // request, save the file and drop its old error text. A malformed address cannot be mended
        // this way, so that row stops earlier.
        if (local) {
            m_files.reply("GET", link, CannedReply{200, QByteArray("%PDF-1.4"), "application/pdf"});
            dialog->retryButton()->click();
            QTRY_VERIFY(!dialog->savedPath().isEmpty());
            QCOMPARE(dialog->errorText(), QString());
        }
        delete dialog;
    }

    // Saving with a new photo takes two requests, the photo first and the text second. The photo
    // is refused here while the text would be accepted, so a missing text request shows that
    // save() stopped after the first.
    void aRefusedPhotoKeepsTheFormOpen()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("POST", "/api/RestaurantProfile/UpdateShopTestimonialsImage",
                  CannedReply::json(R"({"success":false})"));
        api.reply("POST", "/api/RestaurantProfile/UpdateShopTestimonials", CannedReply::json(R"({"success":true})"));
        api.reply("GET", "/api/Restauranttree/GetRestaurantTestimonials",
                  CannedReply::json(R"({"success":true,"data":[]})"));
        ApiClient client(testsupport::settingsAt(api.baseUrl()));
        BioLinkRepository repository(client);
        BioLinkTestimonialsProvider testimonials(repository);
        BioLinkTestimonialsModel stored;
        stored.id = 4;
        stored.userName = QStringLiteral("Maria");
        stored.photo = QStringLiteral("old.png");
        stored.rating = 3;
        stored.description = QStringLiteral("Lovely");
        // The form works on the provider declared above, so it is deleted before that local goes
        // out of scope. Opening it on a stored testimonial also sets the provider's rating, here
        // to 3.
        auto *form = new AddTestimonialWidget(testimonials, stored, &m_window);
        QCOMPARE(testimonials.rating(), 3);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = m_dir.filePath(QStringLiteral("picked.png"));
        QVERIFY(picture.save(path));
        // The picked picture reaches the form through the registry's image provider, not through
        // the form itself.
        getIt().get<AppImageProvider>().setSelectedImage(path);
        int closed = 0;
        form->onSaved([&closed] { ++closed; });
        QCoro::waitFor(form->save());
        // The saved callback stands for the form closing. It must not run after a refusal, or the
        // owner would lose what was typed.
        QCOMPARE(closed, 0);
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), QStringList{"Failed to update testimonial photo"});
        QVERIFY(api.requestsTo("/api/RestaurantProfile/UpdateShopTestimonials").isEmpty());

        // The owner takes the photo back out: the text change goes through and the form closes.
        getIt().get<AppImageProvider>().setSelectedImage(std::nullopt);
        QCoro::waitFor(form->save());
        // The photo address still refuses, so the save passes only because no picture is picked
        // any more. Clearing it also leaves nothing picked for later tests.
        QCOMPARE(closed, 1);
        QCOMPARE(api.requestsTo("/api/RestaurantProfile/UpdateShopTestimonials").size(), 1);
        delete form;
    }

    // An empty message means that the form is accepted.
    void postingFormChecks_data()
    {
        QTest::addColumn<QString>("openings");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("message");
        QTest::newRow("no openings") << ""
                                     << "1"
                                     << "2"
                                     << "Please enter number of openings";
        QTest::newRow("zero openings") << "0"
                                       << "1"
                                       << "2"
                                       << "Please enter a valid number of openings";
        QTest::newRow("negative openings") << "-2"
                                           << "1"
                                           << "2"
                                           << "Please enter a valid number of openings";
        QTest::newRow("a fraction") << "2.5"
                                    << "1"
                                    << "2"
                                    << "Please enter a valid number of openings";
        // The spaces around 4 are on purpose: the row gets as far as the salary check, so openings
        // are trimmed before they are read as a number. Then 15000 is above 10000 and is refused.
        QTest::newRow("minimum above maximum") << " 4 "
                                               << "15000"
                                               << "10000"
                                               << "Minimum salary cannot be greater than maximum salary";
        // Only a minimum strictly above the maximum is refused, so 12000 against 12000 passes.
        QTest::newRow("equal salaries") << "4"
                                        << "12000"
                                        << "12000"
                                        << "";
        // Salaries are free text. The two are compared as numbers only when they can be read as
        // such, so words pass.
        QTest::newRow("salaries as words") << "4"
                                           << "ten"
                                           << "five"
                                           << "";
    }
    void postingFormChecks()
    {
        QFETCH(QString, openings);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, message);
        const std::optional<QString> problem = BiolinkAddCareerDialog::validate(
            7, QStringLiteral("Cook"), openings, low, high, QStringLiteral("Grill"), QStringLiteral("Evenings"));
        QCOMPARE(problem.value_or(QString()), message);
        // The position is checked ahead of the other fields: without one, each row gives the same
        // message, even those whose openings or salaries are wrong too.
        QCOMPARE(BiolinkAddCareerDialog::validate(std::nullopt, QStringLiteral("Cook"), openings, low, high,
                                                  QStringLiteral("Grill"), QStringLiteral("Evenings")),
                 std::optional<QString>(QStringLiteral("Please select a position")));
    }

    void previewLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address");
        // A feedback link leads to the root address whatever host it names; the rest of the link
        // is dropped.
        QTest::newRow("feedback anywhere") << "https://x.test/feedback?a"
                                           << "ROOT";
        // Without a scheme, a dot marks the link as an outside address and gets https in front.
        // Without a dot it is taken as a path under the root, as in the next row.
        QTest::newRow("no scheme, a dot") << "instagram.com/kitchen"
                                          << "https://instagram.com/kitchen";
        QTest::newRow("no scheme, no dot") << "/menu"
                                           << "ROOT/menu";
        QTest::newRow("a full link") << "http://x.test/a"
                                     << "http://x.test/a";
    }
    void previewLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, address);
        QCOMPARE(sectionLinkAddress(link, QStringLiteral("ROOT")), address);
    }

    void pickedPicturesScaleToTheirLongerSide_data()
    {
        QTest::addColumn<QSize>("picked");
        QTest::addColumn<QSize>("scaled");
        // The longer side is brought to 1200 and the other follows: 3000 by 1000 is scaled by 0.4,
        // which gives 1200 by 400.
        QTest::newRow("wide") << QSize(3000, 1000) << QSize(1200, 400);
        QTest::newRow("tall") << QSize(1000, 3000) << QSize(400, 1200);
        QTest::newRow("at the bound") << QSize(1200, 1200) << QSize(1200, 1200);
    }
    void pickedPicturesScaleToTheirLongerSide()
    {
        QFETCH(QSize, picked);
        QFETCH(QSize, scaled);
        QImage image(picked, QImage::Format_RGB32);
        image.fill(Qt::white);
        QCOMPARE(scaledForCrop(image).size(), scaled);
    }

    void colourDialogRules()
    {
        // The hash sign, the letter case and outer spaces do not matter. Exactly six hex digits
        // do: four digits or a G give no colour.
        QCOMPARE(hexColor(QStringLiteral("ff8800")), std::optional<QColor>(QColor(0xFF, 0x88, 0x00)));
        QCOMPARE(hexColor(QStringLiteral(" #FF8800 ")), std::optional<QColor>(QColor(0xFF, 0x88, 0x00)));
        QVERIFY(!hexColor(QStringLiteral("FF88")));
        QVERIFY(!hexColor(QStringLiteral("FF880G")));
        // With nothing stored the dialog starts from 3 colours. A single one is filled up to 2,
        // and a longer list such as 4 is kept whole.
        QCOMPARE(initialStops({}).size(), 3);
        QCOMPARE(initialStops({0xFF112233u}).size(), 2);
        QCOMPARE(initialStops({1, 2, 3, 4}).size(), 4);

        // One stored colour opens two rows of it: saving at once is refused.
        BioLinkGradientDialog dialog({0xFF112233u}, &m_window);
        int saves = 0;
        dialog.onSave([&saves](QList<QColor>) -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        QCoro::waitFor(dialog.save());
        QCOMPARE(saves, 0);
        QCOMPARE(toastTexts(CustomToast::Kind::Success), QStringList{"Duplicate colors are not allowed"});
        // The two equal rows become three, and the second add changes nothing, because add() stops
        // at 3.
        dialog.add();
        QCOMPARE(dialog.colors().size(), 3);
        dialog.add();
        QCOMPARE(dialog.colors().size(), 3);
        // With rows 1 and 2 changed, the three colours differ and saving is allowed. reorder(0, 2)
        // then takes the first colour out and puts it at index 2, so the other two move up by one.
        dialog.setColor(1, QColor(0x0A, 0x0B, 0x0C));
        dialog.setColor(2, Qt::white);
        dialog.reorder(0, 2);
        QCOMPARE(dialog.colors(), (QList<QColor>{QColor(0x0A, 0x0B, 0x0C), Qt::white, QColor(0x11, 0x22, 0x33)}));
        QCoro::waitFor(dialog.save());
        QCOMPARE(saves, 1);
        // The first call goes from 3 to 2 and the second is ignored, because two colours are the
        // least a gradient keeps.
        dialog.remove();
        dialog.remove();
        QCOMPARE(dialog.colors().size(), 2);
    }

private:
    QTemporaryDir m_dir;
    // Parent of the screens, dialogs and forms, and the host on which toasts appear.
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    FakeHttpServer m_files;
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included at
// the end for its slots to be found.
TABLORIX_GUARDED_TEST_MAIN(TestBioLinkScreens)
#include "tst_bio_link_screens.moc"
