/*
 * Tests the camera scanning screen, the decoding of pictures and the generated barcodes. The
 * screen is given a fake controller; the test keeps a plain pointer to it, emits detections
 * through that pointer and compares what the screen reports through finished. Decoding is checked
 * on pictures that ZXing draws first, so a known text goes in and the same text must come out. The
 * generator gets its shop and time from the test, except in the last case, which needs the
 * preferences that initTestCase has set up.
 */
#include "core/media/media_plugin.h"
#include "core/prefs/app_pref.h"
#include "core/scanner/barcode_generator_service.h"
#include "core/scanner/barcode_scanner_service.h"
#include "shared/scanner/camera_scanner_screen.h"
#include "shared/scanner/qt_camera_scanner_controller.h"

#include <QCoro/QCoroTask>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// The tests write these fields directly and read back what the screen did to them. It starts out
// running, so in a test that never writes the field, false means that stop() was called.
class FakeCamera final : public CameraScannerController {
public:
    bool running = true;
    TorchState torch = TorchState::Off;
    int toggles = 0;

    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    TorchState torchState() const override { return torch; }
    // Counts each call and turns any state but On into On, Unavailable included. The fake refuses
    // nothing, so a check that the screen leaves out shows up as a higher count.
    void toggleTorch() override
    {
        ++toggles;
        torch = torch == TorchState::On ? TorchState::Off : TorchState::On;
        emit torchStateChanged();
    }
    QWidget *createPreview(QWidget *parent) override { return new QWidget(parent); }
};

// A null pointer gives a barcode whose rawValue is not set at all, unlike one that holds a string.
ScannedBarcode code(const char *value)
{
    return value ? ScannedBarcode{QString::fromLatin1(value)} : ScannedBarcode{};
}

// Draws text as a barcode picture. The image takes its size from the matrix and not from width and
// height, because ZXing may return a larger matrix than was asked for.
QImage render(ZXing::BarcodeFormat format, const std::string &text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    const ZXing::BitMatrix bits = writer.encode(text, width, height);
    // Grayscale8 has one byte per pixel, so scanLine(y)[x] below is exactly the pixel at x. A set
    // bit becomes 0, which is black.
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            image.scanLine(y)[x] = bits.get(x, y) ? 0 : 255;
    return image;
}

}   // namespace

Q_DECLARE_METATYPE(QList<ScannedBarcode>)

class TstCameraScanner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstReadableCodeClosesTheScreen_data();
    void firstReadableCodeClosesTheScreen();
    void leavingReturnsNothing();
    void torchButton();
    void withoutACameraTheScreenStillWorks();
    void decodesPictures_data();
    void decodesPictures();
    void scanServiceGivesNothing();
    void generatedBarcode_data();
    void generatedBarcode();
    void generatedBarcodeUsesTheStoredShop();

private:
    // Holds prefs.json. The directory is deleted together with the test object, so the file stays
    // usable through the last test.
    QTemporaryDir m_dir;
};

void TstCameraScanner::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The variable supplies the whole front part of the path. When it is not set, just
    // /data/media.so remains.
    media::setPluginFile(qEnvironmentVariable("TABLORIX_BUILD_DIR") + QStringLiteral("/data/media.so"));
    // Set before init(), so that init() already works with the temporary file.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TstCameraScanner::firstReadableCodeClosesTheScreen_data()
{
    QTest::addColumn<QList<QList<ScannedBarcode>>>("detections");
    QTest::addColumn<QString>("expected");   // null: the screen stays open

    using Detections = QList<QList<ScannedBarcode>>;
    QTest::newRow("one code") << Detections{{code("4006381333931")}} << QStringLiteral("4006381333931");
    // The two empty lists are emitted as detections of their own and must neither end the screen
    // nor use up its one result.
    QTest::newRow("empty detections first") << Detections{{}, {}, {code("ABC")}} << QStringLiteral("ABC");
    QTest::newRow("first barcode empty, second readable") << Detections{{code(""), code("XYZ")}} << QString();
    // Only the first barcode of a detection counts: XYZ could be read, yet the screen stays open.
    QTest::newRow("first barcode without text") << Detections{{code(nullptr), code("XYZ")}} << QString();
    // The three are emitted before close(), and the last two must neither replace the result nor
    // add to it.
    QTest::newRow("only the first of many")
        << Detections{{code("ONE")}, {code("TWO")}, {code("THREE")}} << QStringLiteral("ONE");
}

// Emits the detections in turn, then closes the screen in either case. A screen that is done must
// not report again on close, while one still open reports an empty result, so both kinds of row
// expect exactly one entry.
void TstCameraScanner::firstReadableCodeClosesTheScreen()
{
    QFETCH(QList<QList<ScannedBarcode>>, detections);
    QFETCH(QString, expected);

    auto camera = std::make_unique<FakeCamera>();
    // Taken before the move. The screen owns the controller afterwards, so this pointer is good
    // only while screen lives.
    FakeCamera *fake = camera.get();
    CameraScannerScreen screen(std::move(camera));
    QList<std::optional<QString>> results;
    connect(&screen, &CameraScannerScreen::finished, [&](const std::optional<QString> &c) { results << c; });
    for (const auto &detection : detections)
        emit fake->detected(detection);
    screen.close();

    QCOMPARE(results.size(), 1);
    if (expected.isNull()) {
        QVERIFY(!results.first());
        QVERIFY(!screen.isDone());
    } else {
        QCOMPARE(results.first(), std::optional<QString>(expected));
        QVERIFY(screen.isDone());
    }
    QVERIFY(!fake->running);
}

void TstCameraScanner::leavingReturnsNothing()
{
    CameraScannerScreen screen(std::make_unique<FakeCamera>());
    QList<std::optional<QString>> results;
    connect(&screen, &CameraScannerScreen::finished, [&](const std::optional<QString> &c) { results << c; });
    auto *back = screen.findChild<QToolButton *>(QStringLiteral("backButton"));
    QVERIFY(back);
    // The click already gives the empty result; the close() after it must not add a second one.
    back->click();
    screen.close();
    QCOMPARE(results.size(), 1);
    QVERIFY(!results.first());
}

void TstCameraScanner::torchButton()
{
    auto camera = std::make_unique<FakeCamera>();
    FakeCamera *fake = camera.get();
    CameraScannerScreen screen(std::move(camera));
    screen.torchButton()->click();
    QCOMPARE(fake->toggles, 1);
    QCOMPARE(fake->torch, CameraScannerController::TorchState::On);

    // The fields change without torchStateChanged, so the screen is not told and the click itself
    // has to look at the controller. First the camera is stopped, then it runs without a torch;
    // toggles stays at 1 both times.
    fake->running = false;
    screen.torchButton()->click();
    fake->running = true;
    fake->torch = CameraScannerController::TorchState::Unavailable;
    screen.torchButton()->click();
    QCOMPARE(fake->toggles, 1);
}

void TstCameraScanner::withoutACameraTheScreenStillWorks()
{
    // The default camera on a machine that has none (as here).
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("this machine has a camera");
    CameraScannerScreen screen;
    QVERIFY(!screen.controller()->isRunning());
    QCOMPARE(screen.controller()->torchState(), CameraScannerController::TorchState::Unavailable);
    screen.torchButton()->click();
    // Attached after the click, so it counts only what close() emits.
    QSignalSpy finished(&screen, &CameraScannerScreen::finished);
    screen.close();
    QCOMPARE(finished.size(), 1);
}

void TstCameraScanner::decodesPictures_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("QR code") << render(ZXing::BarcodeFormat::QRCode, "tablorix://sync?host=192.168.1.20", 300, 300)
                             << QStringLiteral("tablorix://sync?host=192.168.1.20");
    // The last digit is the EAN check digit and has to fit: the first twelve, weighted 1 and 3 in
    // turn, add up to 89, and 1 is missing to 90.
    QTest::newRow("EAN-13") << render(ZXing::BarcodeFormat::EAN13, "4006381333931", 400, 120)
                            << QStringLiteral("4006381333931");
    // The same text as the "shop" row of generatedBarcode_data, so a generated barcode is shown to
    // survive drawing and reading. EAN-13 could not carry it, as it holds 13 digits and no
    // underscore.
    QTest::newRow("Code 128") << render(ZXing::BarcodeFormat::Code128, "1234_1700000000000", 500, 120)
                              << QStringLiteral("1234_1700000000000");
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("nothing") << blank << QString();
}

void TstCameraScanner::decodesPictures()
{
    QFETCH(QImage, picture);
    QFETCH(QString, expected);
    const QList<ScannedBarcode> found = decodeBarcodes(picture.convertToFormat(QImage::Format_RGB32));
    if (expected.isNull()) {
        QVERIFY(found.isEmpty());
        // Leaves before found.first(), which must not be called on an empty list.
        return;
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().rawValue, std::optional<QString>(expected));
}

void TstCameraScanner::scanServiceGivesNothing()
{
    BarcodeScannerServiceImpl service;
    QVERIFY(!QCoro::waitFor(service.scanBarcode()));
}

void TstCameraScanner::generatedBarcode_data()
{
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shop") << QStringLiteral("1234") << true << QStringLiteral("1234_1700000000000");
    QTest::newRow("empty shop") << QString() << true << QStringLiteral("1700000000000");
    QTest::newRow("no shop") << QString() << false << QStringLiteral("1700000000000");
}

void TstCameraScanner::generatedBarcode()
{
    QFETCH(QString, shopId);
    QFETCH(bool, stored);
    QFETCH(QString, expected);
    // An empty shop id and no shop id are different inputs, but both must give the bare time
    // without an underscore.
    const std::optional<QString> shop = stored ? std::optional<QString>(shopId) : std::nullopt;
    QCOMPARE(BarcodeGeneratorService::generateUniqueBarcode(shop, 1'700'000'000'000), expected);
}

// Without arguments the shop comes from AppPref and the time is not known beforehand, so only the
// form is checked: the three characters 77_ and then a number that fits 64 bits.
void TstCameraScanner::generatedBarcodeUsesTheStoredShop()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));
    const QString made = BarcodeGeneratorService::generateUniqueBarcode();
    QVERIFY2(made.startsWith(QStringLiteral("77_")), qPrintable(made));
    bool ok = false;
    made.mid(3).toLongLong(&ok);
    QVERIFY(ok);
}

QTEST_MAIN(TstCameraScanner)
#include "tst_camera_scanner.moc"
