#pragma once

#include "core/image/network_image_cache.h"

class QLabel;

namespace profile {

// The profile's pictures from the public site (logo, cover, gallery), in a
// cache folder of their own.
class ProfileImageCache : public NetworkImageCache {
    Q_OBJECT

public:
    using NetworkImageCache::NetworkImageCache;
};

// Shows the picture at `url` in `label`, scaled to fit `box` (cover: cut to
// fill it); `failed` runs when it cannot be had. Nothing without a cache
// registered.
void showNetworkPicture(QLabel *label, const QString &url, QSize box, bool cover, std::function<void()> failed = {});

}   // namespace profile
