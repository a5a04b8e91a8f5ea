/*
 * Shows one picture from a file or an address and paints it clipped to a rounded box. The show
 * methods each raise a request number and end in setImage(), which sets picture, state and spinner
 * together. File reads finish within the call, while network answers come through a callback that
 * compares its number with the present one. Painting depends on the stored picture, state and
 * look.
 */
#include "admin_module/ai_glintfold/view/glintfold_picture.h"

#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace aiglintfold {

namespace {

constexpr int kSpinnerSize = 18;

// An empty path or an unreadable file gives a null image, which is how callers recognise a
// failure.
QImage readPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // Phone photos carry their turn in their metadata.
    reader.setAutoTransform(true);
    return reader.read();
}

}   // namespace

GlintfoldPicture::GlintfoldPicture(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    m_spinner = new ProgressSpinner(kSpinnerSize, theme::color(theme::kBrandTeal), this);
    m_spinner->hide();
}

void GlintfoldPicture::setImage(const QImage &image, State state)
{
    m_image = image;
    m_state = state;
    m_spinner->setVisible(state == State::loading);
    update();
}

void GlintfoldPicture::showNothing()
{
    // Raising the number makes the answer to a load still under way out of date, so it cannot
    // replace the empty box later.
    ++m_request;
    m_url.clear();
    setImage({}, State::none);
}

void GlintfoldPicture::showFile(const QString &path)
{
    ++m_request;
    m_url.clear();
    const QImage image = readPicture(path);
    setImage(image, image.isNull() ? State::failed : State::shown);
}

void GlintfoldPicture::showUrl(const QUrl &url, const QString &fallbackFile)
{
    // With address A asked as request 1 and B as request 2, a late answer for A carries 1, no
    // longer matches and is dropped.
    const int request = ++m_request;
    m_url = url;
    NetworkImageCache *cache = getIt().find<NetworkImageCache>();
    // The state stays failed even when the fallback file is drawn, so state() still tells that the
    // address did not load.
    auto failed = [this, fallbackFile] { setImage(readPicture(fallbackFile), State::failed); };
    if (!cache || url.isEmpty()) {
        failed();
        return;
    }
    // Set before the cache is asked, so that an answer given during the call itself is not
    // overwritten by the loading state.
    setImage({}, State::loading);
    const QPointer<GlintfoldPicture> self(this);
    cache->load(url, this, [self, request, failed](const QImage &image) {
        // The widget check must come first: the failed callback holds a plain pointer to this
        // picture.
        if (!self || self->m_request != request)
            return;
        if (image.isNull())
            failed();
        else
            self->setImage(image, State::shown);
    });
}

void GlintfoldPicture::setGround(const QColor &ground)
{
    if (ground == m_look.ground)
        return;
    m_look.ground = ground;
    update();
}

void GlintfoldPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

void GlintfoldPicture::placeSpinner()
{
    m_spinner->move((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2);
}

void GlintfoldPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel in on each side keeps the outline, one pixel wide and centred on the path,
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, m_look.radius, m_look.radius);
    if (m_look.ground.isValid())
        painter.fillPath(clip, m_look.ground);
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(clip);
        const Qt::AspectRatioMode mode =
            m_look.fit == Fit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
        // A 400 by 200 picture in a 100 by 100 box becomes 200 by 100 at x = -50 when covering,
        // with the clip cutting off the sides, and 100 by 50 at y = 25 when shown whole.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), mode);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_image);
        painter.restore();
    } else if (m_state != State::loading) {
        // The icon takes half the shorter side, up to 28: a box of 40 gets 20. While loading it is
        // left out, as the spinner has the centre.
        const int side = qMin(28, qMin(width(), height()) / 2);
        const QRect icon((width() - side) / 2, (height() - side) / 2, side, side);
        painter.drawPixmap(icon, svgPixmap(QStringLiteral("assets/manage_menu/image_outlined.svg"), icon.size(),
                                           theme::color(theme::kGrey500), painter.device()->devicePixelRatioF()));
    }
    // Drawn last so that the picture does not cover it.
    if (m_look.outline.isValid()) {
        painter.setPen(QPen(m_look.outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(clip);
    }
}

}   // namespace aiglintfold
