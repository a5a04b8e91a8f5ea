#pragma once

#include <QObject>
#include <QString>

// The one shared player of the new-order, notification and ring sounds. Made
// by the root after its first frame; until then there is none and nothing
// plays. Tests install a fake.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Plays a sound asset by its file name under assets/ (e.g.
    // "caller_ringtone.mp3"); replaces whatever is playing.
    virtual void play(const QString &assetName) = 0;
    virtual void stop() = 0;
    // A looping player repeats a started sound until it is stopped.
    virtual void setLooping(bool looping) = 0;
    virtual bool isPlaying() const = 0;
};

// The process-wide player, or nullptr before the root made it.
SoundPlayer *audioPlayer();
// Installs the process-wide player (ownership passes; the old one is deleted).
void setAudioPlayer(SoundPlayer *player);
// A player over Qt Multimedia's default audio output.
SoundPlayer *makeMediaSoundPlayer(QObject *parent = nullptr);

namespace SoundManager {
// Silences the shared player; does nothing before it exists. Never throws.
void stopAllSounds();
}   // namespace SoundManager
