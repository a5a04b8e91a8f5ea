/*
 * Supplies and paints the rounded pictures of the item rows. Painting asks for the state of the
 * picture's address; the first request for an address starts a load, and its result is kept by
 * address, so items with the same picture share it. When a load ends, changed() lets the list
 * paint again, which then finds the new state.
 */
#include "admin_module/manage_menu/items/view/item_thumbnail.h"

#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/network/api_client.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace manageitem {

QUrl itemImageUrl(const std::optional<QString> &imageName)
{
    return adminPictureUrl(QStringLiteral("FoodItemImages"), imageName.value_or(QString()));
}

ItemThumbnail::ItemThumbnail(QObject *parent) : QObject(parent) {}

ItemThumbnail::State ItemThumbnail::stateOf(const ManageItemModel &item)
{
    const QUrl url = itemImageUrl(item.itemImage);
    if (url.isEmpty())
        return State::none;
    // A failed address counts as known too, so repainting does not ask for it again.
    const auto known = m_states.constFind(url);
    if (known != m_states.constEnd())
        return *known;
    NetworkImageCache *cache = getIt().find<NetworkImageCache>();
    if (!cache) {
        m_states.insert(url, State::failed);
        return State::failed;
    }
    // Marked before the request: a result delivered during load() then replaces this state, and
    // the lookup at the end returns it.
    m_states.insert(url, State::loading);
    cache->load(url, this, [this, url](const QImage &image) {
        m_states.insert(url, image.isNull() ? State::failed : State::ready);
        if (!image.isNull())
            m_images.insert(url, image);
        emit changed();
    });
    return m_states.value(url);
}

void ItemThumbnail::paint(QPainter *painter, const QRect &square, const ManageItemModel &item)
{
    const State state = stateOf(item);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(square), 8, 8);
    painter->fillPath(rounded, theme::color(theme::kGrey100));
    if (state == State::ready) {
        const QImage image = m_images.value(itemImageUrl(item.itemImage));
        // Cropped to cover the square.
        const QSize scaled = image.size().scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // Scales the square back into image pixels. A 400 x 200 image covering a 50 pixel square
        // scales to 100 x 50, so the source is 50 * 400 / 100 = 200 pixels square, taken from the
        // middle.
        QRect source(QPoint(0, 0), square.size() * image.width() / qMax(1, scaled.width()));
        source.moveCenter(image.rect().center());
        painter->setClipPath(rounded);
        painter->drawImage(QRectF(square), image, QRectF(source));
    } else if (state == State::loading) {
        managemenu::paint::spinner(painter, square, theme::color(theme::kBrandTeal), 16);
    } else {
        // Reached both without a picture and after a failed load.
        const int size = square.width() / 2;
        const QRect icon(square.center().x() - size / 2, square.center().y() - size / 2, size, size);
        painter->drawPixmap(icon, svgPixmap(QStringLiteral("assets/manage_menu/image_outlined.svg"), icon.size(),
                                            theme::color(theme::kGrey500), painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

}   // namespace manageitem
