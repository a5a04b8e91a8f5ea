#include "core/media/media_plugin.h"
#include "core/scanner/qt_camera_scanner_controller.h"
#include "core/sound/sound_player.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Sound and the camera come from a plug-in loaded on first use; a missing or
// foreign file must leave the program running with both off.
class TstMediaPlugin : public QObject {
    Q_OBJECT

private slots:
    void loading_data();
    void loading();
    void withoutThePluginSoundAndCameraAreOff();

private:
    QTemporaryDir m_dir;
};

void TstMediaPlugin::loading_data()
{
    QFile junk(m_dir.filePath(QStringLiteral("not_a_library.so")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    junk.close();

    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // empty: loads
    const QString data = QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("data"));
    QTest::newRow("the program's plug-in") << QDir(data).filePath(QStringLiteral("media.so")) << QString();
    QTest::newRow("missing") << QStringLiteral("/nonexistent/media.so") << QStringLiteral("did not load");
    QTest::newRow("not a library") << QStringLiteral("%1/not_a_library.so").arg(m_dir.path())
                                   << QStringLiteral("did not load");
    QTest::newRow("a library without the entry") << QDir(data).filePath(QStringLiteral("app.so"))
                                                 << QStringLiteral("is not a media plug-in");
}

void TstMediaPlugin::loading()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    const media::LoadResult result = media::loadPlugin(file);
    if (error.isEmpty()) {
        QVERIFY2(result.plugin, qPrintable(result.error));
        QCOMPARE(result.plugin->abiVersion, media::kAbiVersion);
        // A blank picture holds no codes.
        QImage blank(64, 64, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(result.plugin->decode(blank).isEmpty());
    } else {
        QVERIFY(!result.plugin);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    }
}

void TstMediaPlugin::withoutThePluginSoundAndCameraAreOff()
{
    media::setPluginFile(QStringLiteral("/nonexistent/media.so"));
    SoundPlayer *player = makeMediaSoundPlayer(this);
    player->play(QStringLiteral("caller_ringtone.mp3"));
    QVERIFY(!player->isPlaying());

    QtCameraScannerController camera;
    QVERIFY(!camera.isRunning());
    QCOMPARE(camera.torchState(), CameraScannerController::TorchState::Unavailable);
    camera.toggleTorch();
    QWidget parent;
    QVERIFY(camera.createPreview(&parent));

    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(decodeBarcodes(picture).isEmpty());
}

QTEST_MAIN(TstMediaPlugin)
#include "tst_media_plugin.moc"
