#include "core/media/plugin/media_backend.h"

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
        m_player.setLoops(QMediaPlayer::Infinite);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error, const QString &error) {
                             if (onError)
                                 onError(error);
                         });
        QObject::connect(
            &m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [this](QMediaPlayer::MediaStatus status) {
                if ((status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::LoadedMedia) && !m_started) {
                    m_started = true;
                    if (onStarted)
                        onStarted();
                }
            });
    }
    ~QtVideoPlayer() override
    {
        m_player.stop();
        m_player.setVideoOutput(nullptr);
    }

    QWidget *createView(QWidget *parent) override
    {
        if (!m_view) {
            m_view = new QVideoWidget(parent);
            m_player.setVideoOutput(m_view.data());
        }
        return m_view;
    }
    void play(const QString &source) override
    {
        m_started = false;
        const QUrl url(source);
        const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        m_player.setSource(web ? url : QUrl::fromLocalFile(source));
        m_player.play();
    }
    void stop() override { m_player.stop(); }
    double aspectRatio() const override
    {
        if (!m_view || !m_view->videoSink())
            return 0;
        const QSize size = m_view->videoSink()->videoSize();
        return size.height() > 0 ? double(size.width()) / size.height() : 0;
    }

private:
    QMediaPlayer m_player;
    QPointer<QVideoWidget> m_view;
    bool m_started = false;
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
