#include "core/sound/sound_player.h"

#include "core/network/error_logger.h"
#include "localization/asset_loader.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <QDebug>

#include <exception>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

QPointer<SoundPlayer> &shared()
{
    static QPointer<SoundPlayer> player;
    return player;
}

class MediaSoundPlayer final : public SoundPlayer {
public:
    explicit MediaSoundPlayer(QObject *parent) : SoundPlayer(parent), m_player(this), m_output(this)
    {
        m_player.setAudioOutput(&m_output);
    }

    void play(const QString &assetName) override
    {
        m_player.stop();
        m_player.setSource(QUrl::fromLocalFile(assets::resolve(assetName)));
        m_player.play();
    }
    void stop() override { m_player.stop(); }
    void setLooping(bool looping) override { m_player.setLoops(looping ? QMediaPlayer::Infinite : 1); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

// Takes the place of the media player where the machine cannot play sound.
class SilentSoundPlayer final : public SoundPlayer {
public:
    using SoundPlayer::SoundPlayer;
    void play(const QString &) override {}
    void stop() override {}
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
};

// Qt's GStreamer back end crashes while it builds a player when the base
// plug-ins are missing, so their elements are looked up first. Where the
// GStreamer library itself cannot be opened another back end decides.
QString missingMediaElement()
{
#if defined(Q_OS_LINUX)
    void *library = dlopen("libgstreamer-1.0.so.0", RTLD_NOW);
    if (!library)
        return {};
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    auto initCheck = reinterpret_cast<InitCheck>(dlsym(library, "gst_init_check"));
    auto factoryFind = reinterpret_cast<FactoryFind>(dlsym(library, "gst_element_factory_find"));
    auto objectUnref = reinterpret_cast<ObjectUnref>(dlsym(library, "gst_object_unref"));
    if (!initCheck || !factoryFind || !objectUnref || !initCheck(nullptr, nullptr, nullptr))
        return QStringLiteral("gstreamer");
    for (const char *name : {"decodebin", "uridecodebin", "audioconvert", "audioresample", "videoconvert", "videoscale"}) {
        void *factory = factoryFind(name);
        if (!factory)
            return QString::fromLatin1(name);
        objectUnref(factory);
    }
#endif
    return {};
}

bool mediaBackendUsable()
{
    static const QString missing = missingMediaElement();
    if (!missing.isEmpty())
        qWarning() << "Sound is off: the media element" << missing << "is not installed";
    return missing.isEmpty();
}

} // namespace

SoundPlayer *audioPlayer()
{
    return shared().data();
}

void setAudioPlayer(SoundPlayer *player)
{
    if (shared() == player)
        return;
    delete shared().data();
    shared() = player;
}

SoundPlayer *makeMediaSoundPlayer(QObject *parent)
{
    if (!mediaBackendUsable())
        return new SilentSoundPlayer(parent);
    return new MediaSoundPlayer(parent);
}

void SoundManager::stopAllSounds()
{
    SoundPlayer *player = audioPlayer();
    if (!player)
        return;
    try {
        player->stop();
    } catch (const std::exception &error) {
        ErrorLogger::logError(QStringLiteral("Failed to stop sound: %1\n").arg(QString::fromUtf8(error.what())),
                              QStringLiteral("SoundManager.stopAllSounds (Android/Desktop)"));
    }
}
