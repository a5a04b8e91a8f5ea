#include "core/sound/sound_player.h"

#include "core/network/error_logger.h"
#include "localization/asset_loader.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <exception>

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
