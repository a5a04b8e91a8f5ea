#include "core/media/plugin/media_backend.h"

#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>
#include <QUrl>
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
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
    }

    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QVideoWidget(parent);
        m_player.setVideoOutput(view);
        return view;
    }
    void setSource(const QUrl &url) override { m_player.setSource(url); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    void setPosition(qint64 position) override { m_player.setPosition(position); }

private:
    void changed()
    {
        if (onStateChanged)
            onStateChanged();
    }

    QMediaPlayer m_player;
    QAudioOutput m_output;
};

}   // namespace

namespace media_backend {

media::VideoPlayer *makeVideoPlayer()
{
    static const QString missing = missingMediaElement();
    if (!missing.isEmpty()) {
        qWarning() << "Video is off: the media element" << missing << "is not installed";
        return nullptr;
    }
    return new QtVideoPlayer;
}

}   // namespace media_backend
