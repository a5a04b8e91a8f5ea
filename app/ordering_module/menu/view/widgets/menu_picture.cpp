/*
 * Builds the address of a menu picture on the admin endpoint and paints that picture in a widget.
 * The constructor either settles on the failed state at once or asks the shared image cache for
 * the picture, whose callback stores the image, sets the state and requests a repaint. Each paint
 * clips to a rounded box and lets the state pick between picture, loader and fallback, so changing
 * what is shown means changing the state and calling update().
 */
#include "ordering_module/menu/view/widgets/menu_picture.h"

#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/network/api_client.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace menu {

QUrl menuPictureUrl(PictureFolder folder, const QString &fileName)
{
    const char *path = folder == PictureFolder::items   ? "FoodItemImages"
                       : folder == PictureFolder::deals ? "DealImage"
                                                        : "CategoryImages";
    QUrl url = serverSettings().baseUrl(ApiEndpoint::Admin);
    // A base path of "/api" becomes "/api/", and the file name "a b.png" then gives
    // "/api/FoodItemImages/a%20b.png". StrictMode takes the escapes as already encoded;
    // DecodedMode would turn each % into %25.
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The name is one segment: a slash or ".." in it cannot leave the folder.
    url.setPath(base + QLatin1String(path) + QLatin1Char('/')
                    + QString::fromLatin1(QUrl::toPercentEncoding(fileName.trimmed())),
                QUrl::StrictMode);
    return url;
}

MenuPicture::MenuPicture(const QString &fileName, PictureFolder folder, Fallback fallback, QWidget *parent)
    : QWidget(parent), m_fallback(fallback)
{
    setObjectName(QStringLiteral("menuPicture"));
    // Taps pass through to the widget underneath, so the picture does not swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (fileName.trimmed().isEmpty() || !getIt().isRegistered<NetworkImageCache>()) {
        m_state = State::failed;
        return;
    }
    getIt().get<NetworkImageCache>().load(menuPictureUrl(folder, fileName), this, [this](const QImage &image) {
        m_image = image;
        // A null image is how a failed load shows here; it switches from the loader to the
        // fallback.
        m_state = image.isNull() ? State::failed : State::shown;
        update();
    });
}

void MenuPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 4, 4);
    painter.setClipPath(clip);
    drawContent(painter, box);
    if (m_redBorder) {
        // The frame is drawn last and unclipped, so it lies over the picture and the clip does not
        // eat into its corners.
        painter.setClipping(false);
        painter.setPen(QPen(QColor(theme::kFailureRed), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen is centred on its path, so the half-pixel inset keeps it inside: in a box
        // 100 wide the line runs at 0.5 and 99.5.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

void MenuPicture::drawContent(QPainter &painter, const QRectF &box)
{
    if (m_state == State::shown) {
        // The overflow is cut by the caller's clip: a 200x100 image in a 100x100 box stays 200x100
        // and starts at x = -50, losing 50 on either side.
        const QSizeF fill = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - fill.width() / 2, box.center().y() - fill.height() / 2, fill.width(),
                            fill.height());
        painter.drawImage(target, m_image);
        return;
    }
    if (m_state == State::loading) {
        painter.fillRect(box, QColor(theme::kGrey100));
        QPen pen(QColor(theme::kBrandTeal), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF ring(box.center().x() - 10, box.center().y() - 10, 20, 20);
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock: the arc starts
        // at the top and leaves the upper right quarter open.
        painter.drawArc(ring, 90 * 16, 270 * 16);
        return;
    }
    if (m_fallback == Fallback::nothing)
        return;
    const bool fastFood = m_fallback == Fallback::fastFood;
    const QSize size = fastFood ? QSize(48, 48) : box.size().toSize();
    const QPixmap picture =
        svgPixmap(fastFood ? QStringLiteral("assets/fastFood.svg") : QStringLiteral("assets/noItemImage.svg"), size,
                  std::nullopt, devicePixelRatioF());
    if (picture.isNull())
        return;
    // The target uses the logical size, while the source rectangle is in the pixmap's own pixels,
    // which may differ on a scaled screen.
    const QSizeF shown = QSizeF(size);
    painter.drawPixmap(QRectF(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2,
                              shown.width(), shown.height()),
                       picture, QRectF(picture.rect()));
}

}   // namespace menu
