#pragma once

#include "core/image/network_image_cache.h"

namespace deliveryzone {

// The map tiles' own picture cache, apart from the menu pictures': a folder
// of its own under the cache location, bounded like every picture cache.
class ZoneTileCache : public NetworkImageCache {
    Q_OBJECT

public:
    using NetworkImageCache::NetworkImageCache;
};

}   // namespace deliveryzone
