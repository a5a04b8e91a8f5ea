/*
 * Loads a picture through the registered cache and puts it on a label, scaled to fit or cut to
 * fill the box; an empty address, a missing cache or a null image runs the failed callback
 * instead.
 */
#include "admin_module/profile/view/widget/profile_image_cache.h"

#include "core/di/service_registry.h"

#include <QLabel>
#include <QPointer>

namespace profile {

void showNetworkPicture(QLabel *label, const QString &url, QSize box, bool cover, std::function<void()> failed)
{
    if (url.isEmpty() || !getIt().isRegistered<ProfileImageCache>()) {
        if (failed)
            failed();
        return;
    }
    const QPointer<QLabel> target(label);
    getIt().get<ProfileImageCache>().load(QUrl(url), label, [target, box, cover, failed](const QImage &image) {
        if (!target)
            return;
        if (image.isNull()) {
            if (failed)
                failed();
            return;
        }
        const QImage scaled =
            image.scaled(box, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Cover cuts from the middle: 400 by 200 for a box of 100 by 100 is scaled to 200 by 100,
        // then cut from x = 50.
        target->setPixmap(QPixmap::fromImage(
            cover ? scaled.copy(
                QRect(QPoint((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2), box))
                  : scaled));
    });
}

}   // namespace profile
