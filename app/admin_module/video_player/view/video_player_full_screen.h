#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace media {
class VideoPlayer;
}

namespace video {

// The player page: black, a close button and the title "Tutorial", the
// video 16:9 (9:16 on phones) with play/pause and a position bar. It does
// not start by itself and closes when the video has ended. Where the video
// cannot play, a message says why.
class VideoPlayerFullScreen : public QWidget {
    Q_OBJECT

public:
    // Makes the media player; by default the media plug-in's (none where
    // the machine cannot play video).
    using PlayerFactory = std::function<std::unique_ptr<media::VideoPlayer>()>;

    VideoPlayerFullScreen(QUrl media, PlayerFactory makePlayer = {}, QWidget *parent = nullptr);
    ~VideoPlayerFullScreen() override;

    QUrl media() const { return m_media; }
    QString message() const;
    QPushButton *playButton() const { return m_play; }
    QToolButton *closeButton() const { return m_close; }

    // Closes the page: popped from the navigator, or closed when it stands
    // alone.
    void closePage();

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMessage(const QString &text);
    void sync();
    void fitVideo();

    QUrl m_media;
    std::unique_ptr<media::VideoPlayer> m_player;
    QWidget *m_stage = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_play = nullptr;
    QSlider *m_position = nullptr;
    QLabel *m_time = nullptr;
    QToolButton *m_close = nullptr;
    bool m_closing = false;
};

}   // namespace video
