#include "core/media/media_plugin.h"
#include "core/sound/sound_player.h"

#include <QTemporaryDir>
#include <QTest>

// A machine without the media plug-ins must not lose the program when the
// shared player is made: Qt's back end crashed while building its player.
class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void missingPluginsGiveAQuietPlayer()
    {
        QTemporaryDir plugins;
        QVERIFY(plugins.isValid());
        // Before anything starts the media framework, so it sees no plug-ins.
        qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.path().toLocal8Bit());
        qputenv("GST_PLUGIN_PATH_1_0", plugins.path().toLocal8Bit());
        qputenv("GST_REGISTRY_1_0", plugins.filePath(QStringLiteral("registry.bin")).toLocal8Bit());

        media::setPluginFile(qEnvironmentVariable("TABLORIX_BUILD_DIR") + QStringLiteral("/data/media.so"));
        SoundPlayer *player = makeMediaSoundPlayer(this);
        QVERIFY(player);
        player->setLooping(true);
        player->play(QStringLiteral("caller_ringtone.mp3"));
        QVERIFY(!player->isPlaying());
        player->stop();
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
