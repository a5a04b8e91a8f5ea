#pragma once

#include "admin_module/video_player/video_links.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class ApiClient;

namespace video {

// The help-video catalogue of the back end (section code to the desktop and
// the phone video), the screens' keys into it, the help buttons' action and
// the videos' thumbnails. One instance for the process.
class VideoProvider : public QObject {
    Q_OBJECT

public:
    // `showVideo` opens the player for a link; by default the player page
    // over the current screen.
    VideoProvider(ApiClient &client, VideoHost host, std::function<void(const QString &link)> showVideo = {},
                  QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const QHash<QString, QString> &videoLinks() const { return m_videoLinks; }
    const QHash<QString, QString> &mobileVideoLinks() const { return m_mobileVideoLinks; }
    const VideoHost &host() const { return m_host; }

    // GET /api/WidgetMaster/GetTablorixVideoHelp within the time-out (15 s:
    // the tutorial screen waits behind its loader). A failure is the toast
    // "Error fetching videos: ..." and keeps what was loaded. Never throws.
    QCoro::Task<> fetchVideos();

    // The link for a screen key (a translated title or a fixed key); none
    // when the key, its section or (on phones) the phone link is missing.
    std::optional<QString> getVideoIdBySection(const QString &screenKey, bool isMobile) const;
    // The help button: plays the screen's video, or the toast "Video is
    // Coming Soon...".
    void videoHelp(const QString &screenKey, bool isMobile);
    void showVideo(const QString &link) const;

    // The video's thumbnail from the host's oEmbed answer, kept once had;
    // none on any failure, which is asked again next time.
    QCoro::Task<std::optional<QString>> getThumbnailUrl(QString link);

    // Screen key (translated, or fixed) to section code, in table order.
    static QList<std::pair<QString, QString>> screenKeyTable();

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

signals:
    void changed();

private:
    ApiClient &m_client;
    VideoHost m_host;
    std::function<void(const QString &)> m_showVideo;
    bool m_isLoading = false;
    QHash<QString, QString> m_videoLinks;
    QHash<QString, QString> m_mobileVideoLinks;
    QHash<QString, QString> m_thumbnailCache;
    std::chrono::milliseconds m_timeout{15000};
};

}   // namespace video
