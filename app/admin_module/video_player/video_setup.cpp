/*
 * Wires the help videos into the application: setup() registers the provider as a lazy singleton
 * and hands the help action and the tutorial screen to the navigation registry. A help press goes
 * from videoHelp() to the provider, which looks the link up and calls back showVideoDialog() to
 * push the player page.
 */
#include "admin_module/video_player/video_setup.h"

#include "admin_module/video_player/video_links.h"
#include "admin_module/video_player/video_provider.h"
#include "admin_module/video_player/view/video_player_full_screen.h"
#include "admin_module/video_player/view/video_tutorial_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace video {

namespace {

// A help button pressed while the catalogue is still coming waits for it,
// rather than saying the video is coming soon.
void videoHelp(const QString &key)
{
    VideoProvider &videos = getIt().get<VideoProvider>();
    // Settled at the press, so a wait for the catalogue keeps the layout the user had then.
    const bool phone = Responsive::isMobile(navigatorKey().context());
    if (!videos.isLoading()) {
        videos.videoHelp(key, phone);
        return;
    }
    // This object exists only to carry the connection: deleting it disconnects, and as a child of
    // the provider it goes with it. deleteLater() is used because the slot is still running.
    auto *waiting = new QObject(&videos);
    QObject::connect(&videos, &VideoProvider::changed, waiting, [&videos, waiting, key, phone] {
        if (videos.isLoading())
            return;
        waiting->deleteLater();
        videos.videoHelp(key, phone);
    });
}

}   // namespace

void showVideoDialog(const QString &link)
{
    const QString id = videoIdOf(link);
    if (id.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("video_address_cannot_be_read") + link);
        return;
    }
    const VideoHost &host = getIt().get<VideoProvider>().host();
    navigatorKey().push(new VideoPlayerFullScreen(host.mediaOf(id)));
}

void setup()
{
    getIt().registerLazySingleton<VideoProvider>([] {
        ApiClient &client = getIt().get<ApiClient>();
        auto videos = std::make_unique<VideoProvider>(client, VideoHost::of(client.settings()), &showVideoDialog);
        // The catalogue is asked for as soon as anything needs it.
        VideoProvider *started = videos.get();
        // The task starts running at once, so isLoading() is already true for the caller that
        // first asked, unless the request has ended by then.
        QCoro::connect(started->fetchVideos(), started, [] {});
        return videos;
    });
    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::VideoHelp>(&videoHelp);
    registry.provide<nav::Id::VideoTutorial>(
        []() -> QWidget * { return new VideoTutorialScreen(getIt().get<VideoProvider>()); });
}

}   // namespace video
