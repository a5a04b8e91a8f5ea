/*
 * Plays video through one Qt media player with its own audio output and a view widget made on
 * demand. The player's signals are turned into the interface's callbacks, with position, duration
 * and play state sharing a single change notice. The factory checks the installed media elements
 * first and returns null when one is missing, so its caller must be ready for no player.
 */
#include "core/media/plugin/media_backend.h"

#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

class QtVideoPlayer final : public media::VideoPlayer {
public:
    QtVideoPlayer()
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, [this] { changed(); });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            // Both statuses can occur for one source, in turn or repeatedly after a stall; the
            // flag lets onStarted fire once per source.
            if ((status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::LoadedMedia) && !m_started) {
                m_started = true;
                if (onStarted)
                    onStarted();
            }
            if (status == QMediaPlayer::EndOfMedia && onEnded)
                onEnded();
        });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString &reason) {
            if (onError)
                onError(reason);
        });
    }
    ~QtVideoPlayer() override
    {
        // Stopping changes the playback state. Were the signals still connected, that would call
        // back into an owner while this object is being destroyed.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
        m_player.setVideoOutput(nullptr);
    }

    QWidget *createView(QWidget *parent) override
    {
        // While the view lives, a further call returns it and ignores the new parent. Once its
        // parent has deleted it, the QPointer is null and a new view is made and attached.
        if (!m_view) {
            m_view = new QVideoWidget(parent);
            m_player.setVideoOutput(m_view.data());
        }
        return m_view;
    }
    void setSource(const QUrl &url) override
    {
        // Cleared before the source is set, since setting it may already report a status that has
        // to count for the new source.
        m_started = false;
        m_player.setSource(url);
    }
    void setLooping(bool looping) override { m_player.setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once); }
    void setMuted(bool muted) override { m_output.setMuted(muted); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    void setPosition(qint64 position) override { m_player.setPosition(position); }
    double aspectRatio() const override
    {
        if (!m_view || !m_view->videoSink())
            return 0;
        const QSize size = m_view->videoSink()->videoSize();
        // The size is empty until a frame has arrived, hence 0 for "not known yet" and no division
        // by zero. A 1920 by 1080 video gives about 1.78.
        return size.height() > 0 ? double(size.width()) / size.height() : 0;
    }

private:
    void changed()
    {
        if (onStateChanged)
            onStateChanged();
    }

    QMediaPlayer m_player;
    QAudioOutput m_output;
    QPointer<QVideoWidget> m_view;
    bool m_started = false;
};

}   // namespace

namespace media_backend {

media::VideoPlayer *makeVideoPlayer()
{
    // Looked up once per process: an element installed while the program runs is noticed after a
    // restart.
    static const QString missing = missingMediaElement();
    if (!missing.isEmpty()) {
        qWarning() << "Video is off: the media element" << missing << "is not installed";
        return nullptr;
    }
    return new QtVideoPlayer;
}

}   // namespace media_backend
