// The pick, search, editor and icon-crop dialogs driven with clicks, over a
// fake file picker and a fake stock-image service.
#include "core/di/service_registry.h"
#include "core/image/image_picker_service.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/image_dialogs/crop_view.h"
#include "shared/image_dialogs/image_editor_dialog.h"
#include "shared/image_dialogs/pick_image_option_dialog.h"
#include "shared/image_dialogs/search_image_dialog.h"
#include "shared/image_dialogs/toast_picture_refusal.h"
#include "shared/image_dialogs/upload_icon_crop_dialog.h"
#include "support/ui_lookups.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Opens the picture dialogs on one window, clicks through them and checks the path each ends with,
// what is left in the provider and which requests went out. A test chooses the file by setting
// m_pickedPath before it clicks, because the fake file selector answers with that field; stock
// pictures come from a local HTTP server. The provider and the service are shared by the whole
// run, so init clears the selected image and the toasts, and cleanup deletes dialogs that are
// still around. The editor opens as a second dialog over the first and is looked up with
// openDialog.
QByteArray pictureBytes(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

using testsupport::openDialog;

}   // namespace

class TestImageDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledPickLeavesTheDialogOpen();
    void oversizedPickOpensNoEditor();
    void galleryPickGoesThroughTheEditor();
    void editorCancelAndCloseAreBlockedWhileProcessing();
    void searchTakesOneTileAtATimeAndSurvivesACancelledEditor();
    void iconCrop_data();
    void iconCrop();

private:
    QWidget m_window;
    QTemporaryDir m_dir;
    engine::ChannelRegistry m_channels;
    // What the fake selector answers: a path for a picked file, an invalid QVariant for a
    // cancelled pick.
    QVariant m_pickedPath;
    testsupport::FakeHttpServer m_server;
    // The client, repository and provider are each built on a reference to the one before. Reverse
    // destruction takes them down from the provider back, so keep this order.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<PixabayRepository> m_repository;
    std::unique_ptr<AppImageProvider> m_provider;
    std::unique_ptr<ImagePickerService> m_service;
};

void TestImageDialogs::initTestCase()
{
    // The picture services tell a refusal through the screens' toast.
    getIt().registerLazySingleton<PictureRefusalNotice>(
        [] { return std::unique_ptr<PictureRefusalNotice>(std::make_unique<ToastPictureRefusal>()); });
    m_window.resize(1000, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
    // The handler reads m_pickedPath when it is called, not when it is registered, so each test
    // can set its own answer later.
    m_channels.setPlatformHandler(QString::fromLatin1(engine::channels::kFileSelector),
                                  [this](const engine::MethodCall &, engine::ReplyCallback reply) {
                                      reply(engine::MethodResult::success(m_pickedPath));
                                  });
    platform::bindChannels(&m_channels);
    // The server has to run before its base URL goes into the settings below.
    QVERIFY(m_server.start());
    ApiSettings settings;
    settings.setService(QStringLiteral("pixabay"), ApiSettings::Service{QUrl(m_server.baseUrl()), QStringLiteral("k")});
    m_client = std::make_unique<ApiClient>(settings);
    m_repository = std::make_unique<PixabayRepository>(*m_client);
    m_provider = std::make_unique<AppImageProvider>(*m_repository);
    // Edited pictures are written to the temporary directory; the gallery test checks for that
    // prefix in the saved path.
    m_service =
        std::make_unique<ImagePickerService>(ImagePickerOptions{std::chrono::milliseconds(20000), m_dir.path(), {}});
}

void TestImageDialogs::init()
{
    CustomToast::closeAll();
    m_provider->setSelectedImage(std::nullopt);
}

void TestImageDialogs::cleanup()
{
    // Dialogs are top-level widgets even when they have a parent, so this finds those a test or
    // another dialog left behind. Dialogs on a test's stack are already gone by now.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->deleteLater();
    }
    // Lets the event loop carry out the deferred deletions, so that openDialog in the next test
    // does not find an old editor.
    QTest::qWait(0);
}

void TestImageDialogs::cancelledPickLeavesTheDialogOpen()
{
    m_pickedPath = QVariant();
    PickImageOptionDialog dialog(*m_provider, *m_service, AppImageConfig{}, &m_window);
    dialog.open();
    QTest::mouseClick(dialog.galleryOption(), Qt::LeftButton);
    // There is no event to wait for when nothing should happen; this gives an unwanted editor or
    // toast a moment to appear.
    QTest::qWait(20);
    QVERIFY(dialog.isVisible());
    QVERIFY(!openDialog<ImageEditorDialog>());
    QCOMPARE(m_provider->selectedImage(), std::nullopt);
    QVERIFY(CustomToast::shown().isEmpty());
}

void TestImageDialogs::oversizedPickOpensNoEditor()
{
    const QString path = m_dir.filePath(QStringLiteral("huge.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3 * 1024 * 1024 + 1 is 3145729 bytes, one more than 3 MB. The content is no picture either,
    // so the message checked below shows that the size is what refused it.
    file.write(QByteArray(3 * 1024 * 1024 + 1, 'x'));
    file.close();
    m_pickedPath = path;
    PickImageOptionDialog dialog(*m_provider, *m_service, AppImageConfig{}, &m_window);
    dialog.open();
    QTest::mouseClick(dialog.galleryOption(), Qt::LeftButton);
    QTRY_COMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("managemenu_image_should_not_be_more_than_3MB"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!openDialog<ImageEditorDialog>());
}

void TestImageDialogs::galleryPickGoesThroughTheEditor()
{
    const QString path = m_dir.filePath(QStringLiteral("photo.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // At 900 by 500 the picture's ratio is 1.8, while the saved 600 by 400 is 1.5. Scaling in
    // proportion could not give that size, so the check on it also covers the cut.
    file.write(pictureBytes(QSize(900, 500), "PNG"));
    file.close();
    m_pickedPath = path;
    m_provider->setCropReady(true);   // left over from an earlier opening
    PickImageOptionDialog dialog(*m_provider, *m_service, AppImageConfig{}, &m_window);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.open();
    QTest::mouseClick(dialog.galleryOption(), Qt::LeftButton);
    ImageEditorDialog *editor = nullptr;
    // The assignment inside the check keeps the pointer from the try that finally finds the
    // editor.
    QTRY_VERIFY((editor = openDialog<ImageEditorDialog>()));
    // Done waits for the picture to be loaded in the cutting view.
    QVERIFY(!editor->doneButton()->isEnabled() || editor->cropView()->status() == CropView::Status::Ready);
    QTRY_COMPARE(editor->cropView()->status(), CropView::Status::Ready);
    QTRY_VERIFY(editor->doneButton()->isEnabled());
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    // Finishing the editor accepts the pick dialog as well, without a further click.
    QTRY_COMPARE(accepted.count(), 1);
    QVERIFY(dialog.path());
    QCOMPARE(m_provider->selectedImage(), dialog.path());
    QVERIFY(dialog.path()->startsWith(m_dir.path() + QStringLiteral("/app_image_")));
    QCOMPARE(QImage(*dialog.path()).size(), QSize(600, 400));
    QVERIFY(!m_provider->isProcessingImage());
}

void TestImageDialogs::editorCancelAndCloseAreBlockedWhileProcessing()
{
    ImageEditorDialog editor(*m_provider, *m_service, pictureBytes(QSize(300, 200), "PNG"), AppImageConfig{},
                             &m_window);
    QSignalSpy finished(&editor, &QDialog::finished);
    editor.open();
    // Waits for Done to be enabled first; otherwise the check below could pass merely because the
    // picture was still loading.
    QTRY_VERIFY(editor.doneButton()->isEnabled());
    m_provider->setProcessingImage(true);
    QVERIFY(!editor.cancelButton()->isEnabled());
    QVERIFY(!editor.doneButton()->isEnabled());
    // The close button and Escape are ways out that bypass the disabled Cancel button, so each is
    // tried.
    QTest::mouseClick(editor.closeButton(), Qt::LeftButton);
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(editor.isVisible());
    m_provider->setProcessingImage(false);
    QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    // A count of one shows that neither blocked attempt ended the dialog and that this Cancel did.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(editor.path(), std::nullopt);
}

void TestImageDialogs::searchTakesOneTileAtATimeAndSurvivesACancelledEditor()
{
    const QString base = m_server.baseUrl();
    // arg() replaces both places marked %1, so the two hits point at this server.
    const QByteArray hits =
        QStringLiteral("{\"total\":2,\"hits\":[{\"webformatURL\":\"%1/a.png\"},{\"webformatURL\":\"%1/b.png\"}]}")
            .arg(base)
            .toUtf8();
    m_server.reply("GET", QStringLiteral("/api/"), testsupport::CannedReply::json(hits));
    testsupport::CannedReply picture{200, pictureBytes(QSize(60, 40), "PNG"), "image/png"};
    m_server.reply("GET", QStringLiteral("/b.png"), picture);
    picture.delay = std::chrono::milliseconds(300);   // the tap below lands while this downloads
    m_server.reply("GET", QStringLiteral("/a.png"), picture);
    m_provider->setFetchingImage(true);   // left over from an earlier opening

    SearchImageDialog dialog(*m_provider, *m_service, AppImageConfig{}, &m_window);
    dialog.open();
    // No search has been started yet, so opening the dialog is what must clear the old flag.
    QTRY_VERIFY(!m_provider->isFetchingImage());
    QVERIFY(dialog.emptyLabel()->isVisible());
    QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog.tiles().size(), 2);
    QCOMPARE(m_server.requestsTo(QStringLiteral("/api/")).last().query.queryItemValue(QStringLiteral("q")), QString());
    // The tiles fetch their pictures; those requests must be in before the
    // count of what a tap fetches starts.
    QTRY_VERIFY(!m_server.requestsTo(QStringLiteral("/a.png")).isEmpty());
    QTRY_VERIFY(!m_server.requestsTo(QStringLiteral("/b.png")).isEmpty());
    m_server.clearRequests();

    QTest::mouseClick(dialog.tiles().at(0), Qt::LeftButton);
    QVERIFY(m_provider->isFetchingImage());
    QVERIFY(dialog.veil()->isVisible());
    // The first picture is still downloading, so this tap has to be ignored.
    QTest::mouseClick(dialog.tiles().at(1), Qt::LeftButton);
    ImageEditorDialog *editor = nullptr;
    QTRY_VERIFY((editor = openDialog<ImageEditorDialog>()));
    // Counted since clearRequests(): the first tap fetched a.png once more, and the second tap
    // fetched nothing.
    QCOMPARE(m_server.requestsTo(QStringLiteral("/b.png")).size(), 0);
    QCOMPARE(m_server.requestsTo(QStringLiteral("/a.png")).size(), 1);

    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    // Cancelling the editor returns to the search with its results still there and no image
    // selected.
    QTRY_VERIFY(!openDialog<ImageEditorDialog>());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.tiles().size(), 2);
    QCOMPARE(m_provider->selectedImage(), std::nullopt);
}

void TestImageDialogs::iconCrop_data()
{
    QTest::addColumn<bool>("circleOnly");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QSize>("saved");
    // 1000 * 9 / 16 is 562.5, which is rounded up to 563; the 4:3 row comes out at exactly 750.
    QTest::newRow("16:9 keeps the middle band") << false << QStringLiteral("16:9") << QSize(1000, 563);
    QTest::newRow("4:3") << false << QStringLiteral("4:3") << QSize(1000, 750);
    // The ratio asked for is ignored, so the full square is kept.
    QTest::newRow("circle only ignores a ratio") << true << QStringLiteral("16:9") << QSize(1000, 1000);
}

void TestImageDialogs::iconCrop()
{
    QFETCH(bool, circleOnly);
    QFETCH(QString, option);
    QFETCH(QSize, saved);
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255, 255));
    // The bytes hold a small dark cyan picture and the QImage a large blue one. The saved sizes
    // and blue pixels show that the result is cut from the QImage.
    UploadIconCropDialog dialog(*m_service, pictureBytes(QSize(100, 100), "PNG"), picture, circleOnly,
                                QStringLiteral("Logo"), &m_window);
    dialog.open();
    QCOMPARE(dialog.ratioRow()->isVisible(), !circleOnly);
    dialog.selectRatio(option);
    QCOMPARE(dialog.selectedRatio(), circleOnly ? QStringLiteral("Circle") : option);
    QTest::mouseClick(dialog.doneButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.path());
    QVERIFY(QFileInfo(*dialog.path()).fileName().startsWith(QStringLiteral("icon_crop_")));
    const QImage written(*dialog.path());
    QCOMPARE(written.size(), saved);
    QVERIFY(!written.hasAlphaChannel());
    const QRgb corner = written.pixel(0, 0);
    // The corner lies outside the circle. As the file has no alpha channel, that area is filled
    // with white; a ratio crop is a plain rectangle and keeps the blue there.
    QCOMPARE(corner, circleOnly ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
    // The centre lies inside either shape, for example at (500, 281) in the 1000 by 563 result, so
    // it keeps the picture's colour.
    QCOMPARE(written.pixel(saved.width() / 2, saved.height() / 2), qRgb(0, 0, 255));
}

QTEST_MAIN(TestImageDialogs)
#include "tst_image_dialogs.moc"
