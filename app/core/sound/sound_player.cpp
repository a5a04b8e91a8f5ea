/*
 * Holds the single shared sound player and builds the concrete ones. makeMediaSoundPlayer() wraps
 * the media plugin's audio output, or falls back to a player that does nothing. setAudioPlayer()
 * installs a player in a slot that audioPlayer() and stopAllSounds() read, so callers must cope
 * with an empty slot.
 */
#include "core/sound/sound_player.h"

#include "core/network/error_logger.h"
#include "localization/asset_loader.h"

#include "core/media/media_plugin.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace {

// The QPointer turns null when the player is deleted elsewhere, for example by its QObject parent,
// so audioPlayer() then gives nullptr instead of a dangling pointer.
QPointer<SoundPlayer> &shared()
{
    static QPointer<SoundPlayer> player;
    return player;
}

class MediaSoundPlayer final : public SoundPlayer {
public:
    // `output` must not be null: the methods below use it unchecked, and makeMediaSoundPlayer()
    // tests it first.
    MediaSoundPlayer(std::unique_ptr<media::AudioOutput> output, QObject *parent)
        : SoundPlayer(parent), m_output(std::move(output))
    {
    }

    void play(const QString &assetName) override { m_output->play(assets::resolve(assetName)); }
    void stop() override { m_output->stop(); }
    void setLooping(bool looping) override { m_output->setLooping(looping); }
    bool isPlaying() const override { return m_output->isPlaying(); }

private:
    std::unique_ptr<media::AudioOutput> m_output;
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

}   // namespace

SoundPlayer *audioPlayer()
{
    return shared().data();
}

void setAudioPlayer(SoundPlayer *player)
{
    // Installing the current player again must stop here, or the delete below would destroy the
    // very object being installed.
    if (shared() == player)
        return;
    delete shared().data();
    shared() = player;
}

SoundPlayer *makeMediaSoundPlayer(QObject *parent)
{
    const media::Plugin *plugin = media::plugin();
    std::unique_ptr<media::AudioOutput> output(plugin ? plugin->makeAudioOutput() : nullptr);
    if (!output)
        return new SilentSoundPlayer(parent);
    return new MediaSoundPlayer(std::move(output), parent);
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
