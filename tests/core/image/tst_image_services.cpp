// Cutting, white backgrounds, round icons, the upright 600 x 400 JPEG, the
// 3 MiB limit of picked, downloaded and encoded files, and downloads that
// stop early.
#include "core/di/service_registry.h"
#include "core/image/image_encoding_service.h"
#include "core/image/image_picker_service.h"
#include "core/image/image_processing.h"
#include "core/image/picked_pictures.h"
#include "core/network/api_client.h"
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/image_dialogs/toast_picture_refusal.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Typed qint64 so that kLimit and kLimit + 1 go into the qint64 data columns below unchanged; Qt
// Test checks that the type streamed into a row matches its column. The rows at 3145728 and
// 3145729 bytes pin the limit as inclusive.
constexpr qint64 kLimit = 3 * 1024 * 1024;

// Quality 95 keeps the flat colours close to what was painted, so colour checks after a second
// JPEG pass still hold. The result carries no orientation; a test that needs one inserts the
// segment from exifOrientationSegment().
QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// An APP1 segment holding only the EXIF orientation (big-endian TIFF).
QByteArray exifOrientationSegment(quint8 orientation)
{
    // The length field counts itself but not the two marker bytes: 2 + 6 EXIF header + 8 TIFF
    // header + 2 entry count + 12 entry + 4 next offset = 34. A SHORT sits in the first two bytes
    // of the four-byte value field, hence the two zero bytes after the orientation.
    const char segment[] = {
        '\xFF', '\xE1',
        0x00,   0x22,   // APP1, length 34
        'E',    'x',
        'i',    'f',
        0x00,   0x00,   // EXIF header
        'M',    'M',
        0x00,   0x2A,
        0x00,   0x00,
        0x00,   0x08,   // TIFF header, IFD at 8
        0x00,   0x01,   // one entry
        0x01,   0x12,
        0x00,   0x03,
        0x00,   0x00,
        0x00,   0x01,   // Orientation, SHORT, 1 value
        0x00,   char(orientation),
        0x00,   0x00,
        0x00,   0x00,
        0x00,   0x00,   // no next IFD
    };
    // The size is passed because the segment holds zero bytes; read as a C string it would end
    // right after the marker.
    return QByteArray(segment, sizeof segment);
}

// The chroma sampling factors of the first frame header, one byte per component.
QByteArray samplingFactors(const QByteArray &jpeg)
{
    // Starts past the two-byte start marker and looks for FF C0, the baseline frame header. From
    // there the length takes offsets 2-3, precision 4, height 5-6, width 7-8 and the component
    // count 9; each component then has three bytes, id, sampling and table, so the sampling bytes
    // sit at 11, 14 and 17.
    for (qsizetype i = 2; i + 10 < jpeg.size(); ++i) {
        if (quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) == 0xC0) {
            const int components = quint8(jpeg[i + 9]);
            QByteArray factors;
            for (int c = 0; c < components; ++c)
                factors.append(jpeg[i + 11 + c * 3]);
            return factors;
        }
    }
    // A progressive JPEG uses another frame marker, so it ends here too and the caller's
    // comparison with three factors fails.
    return {};
}

// Fills the file with the letter x, so it is no picture whatever its name says; that suits the
// limit tests, which look at sizes and raw bytes. Opening for writing truncates, so data rows can
// reuse a name. An empty path comes back if the file can't be opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray(size, 'x'));
    return path;
}

// Serves one reply without a length and keeps the connection open after
// `bytes` of body, as a server streaming a huge picture would.
class EndlessImageServer : public QObject {
public:
    explicit EndlessImageServer(qint64 bytes) : m_bytes(bytes)
    {
        // Port 0 lets the system pick a free port, so parallel runs don't collide; url() reads the
        // chosen one back and is of use only once this call has succeeded.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // One request can arrive in several pieces and raise readyRead each time. The flag
                // belongs to the server, not to the socket, so a single reply goes out in the
                // object's whole life.
                if (m_sent)
                    return;
                m_sent = true;
                // With neither a Content-Length nor a close, an HTTP/1.1 client can't tell the
                // size beforehand and keeps waiting for more body; the limit can then be applied
                // only to the bytes that have arrived.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n");
                socket->write(QByteArray(m_bytes, 'x'));
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/big.jpg").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    qint64 m_bytes;
    bool m_sent = false;
};

}   // namespace

// Qt Test runs initTestCase() once, then init() before each test function and each data row. The
// window, the folder and the channel registry are shared by all of them, so files left in m_dir by
// one test are still there for the next, and a test that needs an empty folder makes its own.
class TestImageServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void centreCut_data();
    void centreCut();
    void cutIsOnWhiteAndRoundWhenAsked();
    void whiteBackgroundBlendsAlpha();
    void roundIconKeepsTheDisc();
    void resizedJpegIsUprightAndFullColour();
    void undecodablePictureGivesNoFile();
    void pickedFileLimit_data();
    void pickedFileLimit();
    void pickerCancelledGivesNothing();
    void encodedFileLimit_data();
    void encodedFileLimit();
    void downloadLimit_data();
    void downloadLimit();
    void downloadStopsOnceTooMuchArrived();
    void downloadGivesUpAfterItsTimeout();
    void downloadRefusesNonWebAddresses();
    void writtenPicturesAreTheUsersAlone();
    void picturesGoWhenTheFormLetsGo();

private:
    QString lastToast() const;

    QWidget m_window;
    QTemporaryDir m_dir;
    engine::ChannelRegistry m_channels;
    // The fake file chooser's next answer: a path, or an invalid QVariant for a dialog that was
    // cancelled.
    QVariant m_pickedPath;
};

// Puts in place what the services reach through globals: the toast host, the refusal notice in the
// service registry and the platform channels. All of it must stand before the first service call,
// since the tests read refusals back through the toasts.
void TestImageServices::initTestCase()
{
    m_window.resize(900, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
    // The picture services tell a refusal through the screens' toast.
    getIt().registerLazySingleton<PictureRefusalNotice>(
        [] { return std::unique_ptr<PictureRefusalNotice>(std::make_unique<ToastPictureRefusal>()); });
    QVERIFY(m_dir.isValid());
    // The handler reads m_pickedPath when the call comes, not when it is registered, so a test
    // only has to set the field before it picks.
    m_channels.setPlatformHandler(QString::fromLatin1(engine::channels::kFileSelector),
                                  [this](const engine::MethodCall &call, engine::ReplyCallback reply) {
                                      QCOMPARE(call.method, QStringLiteral("openFile"));
                                      reply(engine::MethodResult::success(m_pickedPath));
                                  });
    // Hands over the address of a member, so the binding is good for as long as the test object
    // lives.
    platform::bindChannels(&m_channels);
}

void TestImageServices::init()
{
    // Without this a toast still showing from one row could be taken for the answer of the next,
    // and the tests that expect no toast would fail.
    CustomToast::closeAll();
}

QString TestImageServices::lastToast() const
{
    // No toast reads as an empty string, which lets the data tables use QString() for success.
    const auto shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
}

void TestImageServices::centreCut_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRect>("cut");
    QTest::newRow("too wide keeps the middle") << QSize(1200, 400) << 1.5 << QRect(300, 0, 600, 400);
    // 400 / 1.5 = 266.67 rounds to 267 rows; the 933 left over halve to 466.5, and the top edge
    // drops the fraction to 466. The size rounds to the nearest pixel while the offset rounds
    // down.
    QTest::newRow("too tall, rounded height") << QSize(400, 1200) << 1.5 << QRect(0, 466, 400, 267);
    QTest::newRow("exact ratio") << QSize(600, 400) << 1.5 << QRect(0, 0, 600, 400);
    QTest::newRow("one pixel") << QSize(1, 1) << 1.5 << QRect(0, 0, 1, 1);
    // 1 x 0.25 would round to a width of 0; the cut is held at one pixel at least, so that there
    // is still a picture.
    QTest::newRow("one pixel, tall ratio") << QSize(1, 1) << 0.25 << QRect(0, 0, 1, 1);
    // 1000 / (16 / 9) = 562.5 goes up to 563, and (1000 - 563) / 2 = 218.5 down to 218. Rounding a
    // half to the even neighbour would give 562 instead.
    QTest::newRow("16:9 of a square, half rounds away") << QSize(1000, 1000) << 16.0 / 9.0 << QRect(0, 218, 1000, 563);
    QTest::newRow("circle of a landscape") << QSize(300, 200) << 1.0 << QRect(50, 0, 200, 200);
}

void TestImageServices::centreCut()
{
    QFETCH(QSize, picture);
    QFETCH(double, ratio);
    QFETCH(QRect, cut);
    QCOMPARE(imageprocessing::centreCutRect(picture.width(), picture.height(), ratio), cut);
    // The real cut has to agree with the computed rectangle in size, so a change to the rounding
    // in one place alone shows up here.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::green);
    QCOMPARE(ImagePickerService::cropImageToAspectRatio(image, ratio, false).size(), cut.size());
}

void TestImageServices::cutIsOnWhiteAndRoundWhenAsked()
{
    QImage image(1000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QImage flat = ImagePickerService::cropImageToAspectRatio(image, 16.0 / 9.0, false);
    QVERIFY(!flat.hasAlphaChannel());
    // The middle of the 1000 x 563 cut. It can be white only if the picture was laid on white;
    // merely stripping the alpha from a transparent pixel would leave black.
    QCOMPARE(flat.pixel(500, 281), qRgb(255, 255, 255));

    image.fill(Qt::blue);
    const QImage round = ImagePickerService::cropImageToAspectRatio(image, 1.0, true);
    QCOMPARE(round.size(), QSize(1000, 1000));
    // The round cut keeps its square canvas. The corner lies outside the circle of radius 500 and
    // turns white, while the centre keeps its blue.
    QCOMPARE(round.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(round.pixel(500, 500), qRgb(0, 0, 255));
}

void TestImageServices::whiteBackgroundBlendsAlpha()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    // Half-transparent red on white: green and blue become 255 x (255 - 128) / 255 = 127, red
    // stays 255. The next pixel has a colour but no opacity, and that colour must not shine
    // through; the last is opaque and must pass unchanged.
    image.setPixel(0, 0, qRgba(255, 0, 0, 128));
    image.setPixel(1, 0, qRgba(10, 20, 30, 0));
    image.setPixel(2, 0, qRgba(10, 20, 30, 255));
    const QImage flat = ImagePickerService::convertToWhiteBackground(image);
    QVERIFY(!flat.hasAlphaChannel());
    QCOMPARE(flat.pixel(0, 0), qRgb(255, 127, 127));
    QCOMPARE(flat.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(flat.pixel(2, 0), qRgb(10, 20, 30));
}

void TestImageServices::roundIconKeepsTheDisc()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage round = ImagePickerService::createCircularImage(image);
    // The radius is half the shorter side, 100, around (150, 100), and the canvas keeps its 300 x
    // 200. x = 50 and x = 250 are exactly 100 away and stay black; 49 and 251 are 101 away and
    // turn white. That fixes the edge as part of the disc.
    QCOMPARE(round.size(), QSize(300, 200));
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    QCOMPARE(round.pixel(0, 0), white);
    QCOMPARE(round.pixel(299, 199), white);
    QCOMPARE(round.pixel(150, 100), black);
    QCOMPARE(round.pixel(50, 100), black);   // exactly on the radius
    QCOMPARE(round.pixel(49, 100), white);
    QCOMPARE(round.pixel(150, 0), black);
    QCOMPARE(round.pixel(250, 100), black);
    QCOMPARE(round.pixel(251, 100), white);
}

void TestImageServices::resizedJpegIsUprightAndFullColour()
{
    // Stored 60 x 30, left red and right blue; EXIF 6 shows it turned a
    // quarter clockwise: red on top, blue below.
    QImage stored(60, 30, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray jpeg = jpegBytes(stored);
    QCOMPARE(quint8(jpeg[0]), quint8(0xFF));
    // Offset 2 is right behind the start-of-image marker, where an APP1 segment may stand; any
    // earlier and the bytes would no longer begin as a JPEG.
    jpeg.insert(2, exifOrientationSegment(6));

    // The fixed clock makes the file name predictable, and it also forces the clash that the
    // second save below has to get around.
    ImagePickerService service(
        ImagePickerOptions{std::chrono::milliseconds(5000), m_dir.path(), [] { return qint64(1700000000123); }});
    const std::optional<QString> path = QCoro::waitFor(service.saveResizedImage(jpeg));
    QVERIFY(path);
    QCOMPARE(*path, m_dir.path() + QStringLiteral("/app_image_1700000000123.jpg"));
    QFile file(*path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // 0x11 means a sampling factor of one both across and down. With the chroma factors equal to
    // the luma's, colour is stored at full resolution; halved chroma would show up as a larger
    // first byte, such as 0x22.
    QCOMPARE(samplingFactors(written), QByteArray("\x11\x11\x11", 3));
    const QImage result = QImage::fromData(written);
    QCOMPARE(result.size(), QSize(600, 400));
    // Scaling and lossy coding shift the colours a little, so the checks ask for clearly red or
    // clearly blue and not for exact values.
    const auto isRed = [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; };
    const auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; };
    QVERIFY(isRed(result.pixel(450, 50)));     // unturned it would be blue
    QVERIFY(isBlue(result.pixel(150, 350)));   // unturned it would be red

    // A second picture in the same millisecond gets a file of its own.
    const std::optional<QString> second = QCoro::waitFor(service.saveResizedImage(jpeg));
    QVERIFY(second);
    QVERIFY(*second != *path);
}

void TestImageServices::undecodablePictureGivesNoFile()
{
    // A folder of its own, because m_dir holds files of other tests and the check that nothing was
    // left behind needs an empty one.
    QTemporaryDir out;
    ImagePickerService service(ImagePickerOptions{std::chrono::milliseconds(5000), out.path(), {}});
    QCOMPARE(QCoro::waitFor(service.saveResizedImage(QByteArray("not a picture"))), std::nullopt);
    QCOMPARE(lastToast(), QStringLiteral("managemenu_invalid_image_file"));
    QVERIFY(QDir(out.path()).isEmpty());
}

void TestImageServices::pickedFileLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exactly 3 MiB") << kLimit << true;
    QTest::newRow("one byte more") << kLimit + 1 << false;
}

void TestImageServices::pickedFileLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    m_pickedPath = writeFile(m_dir, QStringLiteral("picked.jpg"), size);
    ImagePickerService service;
    // The chosen file is not a picture, yet the row at the limit expects its bytes back: this step
    // judges the size and does not try to decode.
    const std::optional<QByteArray> bytes = QCoro::waitFor(service.pickRawImageFromGallery());
    QCOMPARE(bytes.has_value(), accepted);
    if (accepted)
        QCOMPARE(bytes->size(), size);
    QCOMPARE(lastToast(), accepted ? QString() : QStringLiteral("managemenu_image_should_not_be_more_than_3MB"));
}

void TestImageServices::pickerCancelledGivesNothing()
{
    m_pickedPath = QVariant();
    ImagePickerService service;
    // Closing the chooser is no error, so there are no bytes and no toast either.
    QCOMPARE(QCoro::waitFor(service.pickRawImageFromGallery()), std::nullopt);
    QVERIFY(CustomToast::shown().isEmpty());
}

void TestImageServices::encodedFileLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("toast");
    QTest::newRow("exactly 3 MiB") << kLimit << QString();
    QTest::newRow("one byte more") << kLimit + 1 << QStringLiteral("managemenu_image_should_not_be_more_than_3MB");
    // Size -1 marks the row whose file is never written; the toast must then speak of an invalid
    // file, not of its size.
    QTest::newRow("missing file") << qint64(-1) << QStringLiteral("managemenu_invalid_image_file");
}

void TestImageServices::encodedFileLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, toast);
    const QString path =
        size < 0 ? m_dir.filePath(QStringLiteral("missing.png")) : writeFile(m_dir, QStringLiteral("encode.png"), size);
    const std::optional<QString> base64 = ImageEncodingService::filePathToBase64(path);
    QCOMPARE(base64.has_value(), toast.isEmpty());
    if (base64)
        QCOMPARE(*base64, QString::fromLatin1(QByteArray(size, 'x').toBase64()));
    QCOMPARE(lastToast(), toast);
    // An empty path gives no value. It is tried after the toast check so that it can't affect it.
    QCOMPARE(ImageEncodingService::filePathToBase64(QString()), std::nullopt);
}

void TestImageServices::downloadLimit_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("toast");
    QTest::newRow("exactly 3 MiB") << 200 << kLimit << QString();
    QTest::newRow("one byte more") << 200 << kLimit + 1
                                   << QStringLiteral("managemenu_image_should_not_be_more_than_3MB");
    // Ten bytes are far below the limit, so only the status can be the reason for the refusal.
    QTest::newRow("not found") << 404 << qint64(10) << QStringLiteral("managemenu_invalid_image_file");
}

void TestImageServices::downloadLimit()
{
    QFETCH(int, status);
    QFETCH(qint64, size);
    QFETCH(QString, toast);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    testsupport::CannedReply reply{status, QByteArray(size, 'x'), "image/jpeg"};
    server.reply("GET", QStringLiteral("/photo.jpg"), reply);
    ImagePickerService service;
    const std::optional<QByteArray> bytes =
        QCoro::waitFor(service.fetchRawImageFromUrl(server.baseUrl() + QStringLiteral("/photo.jpg")));
    QCOMPARE(bytes.has_value(), toast.isEmpty());
    if (bytes)
        QCOMPARE(bytes->size(), size);
    QCOMPARE(lastToast(), toast);
}

void TestImageServices::downloadStopsOnceTooMuchArrived()
{
    // The server never ends the body: only stopping at the limit ends the
    // download before its (generous) time-out, with the size toast.
    EndlessImageServer server(kLimit + 512 * 1024);
    ImagePickerService service(ImagePickerOptions{std::chrono::milliseconds(60000), m_dir.path(), {}});
    QCOMPARE(QCoro::waitFor(service.fetchRawImageFromUrl(server.url())), std::nullopt);
    QCOMPARE(lastToast(), QStringLiteral("managemenu_image_should_not_be_more_than_3MB"));
}

void TestImageServices::downloadGivesUpAfterItsTimeout()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    testsupport::CannedReply never;
    never.never = true;
    server.reply("GET", QStringLiteral("/slow.jpg"), never);
    // 200 ms keeps the test short. Running out of time is told as an invalid file, the same toast
    // as for a 404, and not as a size problem.
    ImagePickerService service(ImagePickerOptions{std::chrono::milliseconds(200), m_dir.path(), {}});
    QCOMPARE(QCoro::waitFor(service.fetchRawImageFromUrl(server.baseUrl() + QStringLiteral("/slow.jpg"))),
             std::nullopt);
    QCOMPARE(lastToast(), QStringLiteral("managemenu_invalid_image_file"));
}

void TestImageServices::downloadRefusesNonWebAddresses()
{
    ImagePickerService service;
    // The file exists and is small, so a null result shows the file scheme itself being refused.
    // The toast is cleared before the empty address is tried, because that one has to give nothing
    // without a word.
    const QString local = QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral("secret.jpg"), 10)).toString();
    QCOMPARE(QCoro::waitFor(service.fetchRawImageFromUrl(local)), std::nullopt);
    QCOMPARE(lastToast(), QStringLiteral("managemenu_invalid_image_file"));
    CustomToast::closeAll();
    QCOMPARE(QCoro::waitFor(service.fetchRawImageFromUrl(QString())), std::nullopt);
    QVERIFY(CustomToast::shown().isEmpty());
}

// An edited picture and a cut icon land in the program's cache folder, the
// folder and the files closed to the other accounts of the computer.
void TestImageServices::writtenPicturesAreTheUsersAlone()
{
    // Default options, unlike the tests that pass m_dir: with no folder given, pictures go to the
    // cache folder checked below.
    ImagePickerService service;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::optional<QString> edited = QCoro::waitFor(service.saveResizedImage(jpegBytes(image)));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // Answers directly, with no task to wait for, and takes encoded bytes, hence the PNG made in
    // memory.
    const std::optional<QString> icon = service.saveCroppedImage(png.data());
    QVERIFY(edited && icon);
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
    // Group and other bits only; masking with them leaves the owner's rights out of the
    // comparison. The folder is held to the same mask but not to the missing execute bit, which
    // its owner needs to enter it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &path : {*edited, *icon}) {
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
        QVERIFY(!QFile::permissions(path).testFlag(QFileDevice::ExeOwner));
    }
    QCOMPARE(QFile::permissions(folder) & others, QFileDevice::Permissions());
    // The cache folder outlives the test, so both files are given back here; release() has to
    // delete them itself.
    pickedpictures::release(*edited);
    pickedpictures::release(*icon);
    QVERIFY(!QFile::exists(*edited) && !QFile::exists(*icon));
}

// The picture written for a form lives as long as the form holds it: taking
// another, dropping it or closing (which the forms do after their upload,
// whether it worked or not) removes it. A file of the user's own and a web
// address are never touched.
void TestImageServices::picturesGoWhenTheFormLetsGo()
{
    ImagePickerService service;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::optional<QString> first = QCoro::waitFor(service.saveResizedImage(jpegBytes(image)));
    const std::optional<QString> second = QCoro::waitFor(service.saveResizedImage(jpegBytes(image)));
    QVERIFY(first && second);
    const QString own = writeFile(m_dir, QStringLiteral("own.jpg"), 10);

    ApiClient client{ApiSettings()};
    PixabayRepository repository(client);
    // Held by pointer so that the test can end the provider's life midway and look at the disk
    // afterwards.
    auto provider = std::make_unique<AppImageProvider>(repository);
    provider->setSelectedImage(*first);
    // Setting the held path again must not count as a replacement: letting go of the old picture
    // would then delete the file that is still in use.
    provider->setSelectedImage(*first);   // the same picture again stays
    QVERIFY(QFile::exists(*first));
    provider->setSelectedImage(*second);
    QVERIFY(!QFile::exists(*first));
    QVERIFY(QFile::exists(*second));
    provider->setSelectedImage(std::nullopt);
    QVERIFY(!QFile::exists(*second));

    provider->setSelectedImage(own);
    // This is the moment the provider lets go of own.jpg; it must tell that file from a picture
    // written by the service and leave it on disk.
    provider->setSelectedImage(QStringLiteral("https://cdn.invalid/pizza.jpg"));
    QVERIFY(QFile::exists(own));

    const std::optional<QString> third = QCoro::waitFor(service.saveResizedImage(jpegBytes(image)));
    QVERIFY(third);
    provider->setSelectedImage(*third);
    provider.reset();   // the program ends with a picture still chosen
    QVERIFY(!QFile::exists(*third));
}

// Creates the application object before the test object; m_window is a QWidget member and can't be
// built without a QApplication.
QTEST_MAIN(TestImageServices)
#include "tst_image_services.moc"
