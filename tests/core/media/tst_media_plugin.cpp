/*
 * Checks loading of the media plug-in and what its users do without it. The first test runs over
 * rows from a shared helper and takes each file to a plug-in or an error text. The second points
 * the program at a file that does not exist, then uses the sound player, the camera and the
 * barcode reader. That path must be set before their first use, since loading happens then.
 */
#include "core/media/media_plugin.h"
#include "shared/scanner/qt_camera_scanner_controller.h"
#include "core/sound/sound_player.h"
#include "support/plugin_rows.h"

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
    testsupport::addPluginLoadingRows(QStringLiteral("media.so"), QStringLiteral("media"),
                                      QStringLiteral("printing.so"), m_dir.path());
}

void TstMediaPlugin::loading()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    const media::LoadResult result = media::loadPlugin(file);
    // An empty error column marks a row that must load.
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
    // Must simply return, as there is no torch to switch.
    camera.toggleTorch();
    QWidget parent;
    // The caller still gets a widget to place.
    QVERIFY(camera.createPreview(&parent));

    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(decodeBarcodes(picture).isEmpty());
}

// The preview is a QWidget, which needs the full QApplication this macro creates.
QTEST_MAIN(TstMediaPlugin)
#include "tst_media_plugin.moc"
