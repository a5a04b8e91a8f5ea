// The zone map panned across one screen with its tiles cached: the time of
// each frame (the camera moved, the tiles and the zones drawn). The tiles
// come from the stand-in on a free port; a first pass fetches them, the
// measured second pass draws from the cache.
//
//   bench_zone_map_pan [frames, default 60]

#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace deliveryzone;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(2, atoi(argv[1])) : 60;
    // The map's pictures (markers, controls), from the program's data folder.
    assets::setRoot(QStringLiteral(TABLORIX_DATA_DIR "/assets"));

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    BackendStub stub(std::move(seed));
    const quint16 port = stub.listen(0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(base));
    ApiClient client(settings);
    profile::ProfileRepository profile(client);
    DeliveryZoneRepository repository(client);
    DeliveryZoneController zones(profile, repository);
    ZoneTileCache tiles(dir.filePath(QStringLiteral("tiles")));

    ZoneMapCanvas canvas(zones, tiles, true, false);
    ZoneMapArea *map = canvas.map();
    map->setTileUrl([base](int z, int x, int y) {
        return QUrl(base + QStringLiteral("/map-tiles/street/%1/%2/%3.png").arg(z).arg(x).arg(y));
    });
    canvas.resize(1280, 500);
    canvas.show();
    map->setCamera(kDefaultCenter, 13);
    const double step = double(map->width()) / frames;

    const auto pass = [&](std::vector<double> *times) {
        map->setCamera(kDefaultCenter, 13);
        for (int f = 0; f < frames; ++f) {
            QElapsedTimer timer;
            timer.start();
            map->panBy(QPointF(-step, 0));
            map->repaint();
            if (times)
                times->push_back(double(timer.nsecsElapsed()) / 1e6);
            else
                QCoreApplication::processEvents();
        }
    };
    // The first pass asks for the tiles; then wait for them to be kept.
    pass(nullptr);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::vector<double> times;
    pass(&times);
    std::sort(times.begin(), times.end());
    std::printf("zone map %dx%d panned one screen in %d frames, %d tiles fetched\n", map->width(), map->height(),
                frames, tiles.downloadsStarted());
    std::printf("frame: median %.2f ms, worst %.2f ms (goal under 16 ms)\n", times[times.size() / 2], times.back());
    return 0;
}
