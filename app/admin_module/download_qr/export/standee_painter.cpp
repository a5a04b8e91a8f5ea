/*
 * Paints the standee cards and their QR codes with QPainter and encodes the front card as PNG.
 * Each card painter begins with beginCard, which sets the rounded clip and the background, stacks
 * its content by moving a running top down past each element, and ends with endCard, which lifts
 * the clip and strokes the border. Coordinates are logical pixels from (0, 0), so the caller's
 * painter transform decides the real size. The cards leave pen, brush, font and hints changed, so
 * a caller that draws on must set or restore its own.
 */
#include "admin_module/download_qr/export/standee_painter.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"
#include "print_module/service/print_page.h"
#include "shared/theme/app_text_styles.h"

#include <QBuffer>
#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <exception>

namespace downloadqr {

namespace {

constexpr QRgb kBrandTeal = 0xFF0AA89E;
constexpr QRgb kCashbackTeal = 0xFF00A991;
constexpr QRgb kBorder = 0xFFE5E7EB;
constexpr QRgb kStarRed = 0xFFE53935;

// The size is in pixels, not points, so text follows the painter's scale like the rest of the
// card; int() drops any fraction.
QFont poppins(double size, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(AppTextStyles::fontFamilies());
    font.setPixelSize(int(size));
    font.setWeight(weight);
    return font;
}

// The background asset scaled to cover the card, the overflow cropped; a
// plain colour while the asset is missing.
void drawBackground(QPainter &painter, const QRectF &card, const char *asset, QColor fallback)
{
    // Filled first, so the colour also shows through transparent parts of the picture.
    painter.fillRect(card, fallback);
    const QImage picture(assets::resolve(QString::fromLatin1(asset)));
    if (picture.isNull())
        return;
    // Takes the larger of the two scale factors. A 680 x 680 picture on a 340 x 520 card becomes
    // 520 x 520 and hangs over by 90 on the left and right, which the clip set in beginCard cuts
    // off.
    const QSizeF scaled = QSizeF(picture.size()).scaled(card.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(card.center().x() - scaled.width() / 2, card.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter.drawImage(target, picture);
}

// Draws `text` centred across `width` from `top`; the height used.
double centredText(QPainter &painter, double top, double width, const QString &text, const QFont &font, QColor color)
{
    painter.setFont(font);
    painter.setPen(color);
    // The height of 1000 is only room to measure in; the measured height is what moves the
    // caller's top. No word wrap is asked for, so lines break only at newlines in the text.
    const QRectF bounds = painter.boundingRect(QRectF(0, top, width, 1000), Qt::AlignHCenter | Qt::AlignTop, text);
    painter.drawText(QRectF(0, top, width, bounds.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    return bounds.height();
}

// The card of `size` clipped to its outline, its background drawn.
QRectF beginCard(QPainter &painter, const QSizeF &size, const char *asset, QColor fallback)
{
    const QRectF card(QPointF(0, 0), size);
    printpage::keepDocumentDirection(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath outline;
    outline.addRoundedRect(card, 8, 8);
    // Replaces any clip the painter already had, and endCard then switches clipping off
    // altogether, so a caller with its own clip has to save and restore the painter.
    painter.setClipPath(outline);
    drawBackground(painter, card, asset, fallback);
    return card;
}

void endCard(QPainter &painter, const QRectF &card)
{
    // The clip goes first, or it would shave the antialiased edge of the border.
    painter.setClipping(false);
    painter.setPen(QPen(QColor::fromRgba(kBorder), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the whole stroke inside the
    // card.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The call to scan, under `top`; the height used with the gap below it.
double scanMe(QPainter &painter, double top, double width, QColor color)
{
    return centredText(painter, top, width, QStringLiteral("SCAN ME\nTO PLACE ORDER"), poppins(25, QFont::ExtraBold),
                       color)
           + 10;
}

// "Sign Up &" and the cashback band under `top`.
void cashback(QPainter &painter, double top, double width, QColor text, QColor band, QColor bandText)
{
    top += centredText(painter, top, width, QStringLiteral("Sign Up &"), poppins(16, QFont::DemiBold), text) + 8;
    const QFont font = poppins(18, QFont::Bold);
    painter.setFont(font);
    const QString offer = QStringLiteral("Get \u20B9250 Cashback");
    const QRectF bounds = painter.boundingRect(QRectF(0, 0, 1000, 100), Qt::AlignCenter, offer);
    // Pads the measured text by 40 at each side and 10 in height. An offer 170 x 27 on a card 340
    // wide gives a band at x 45, 250 wide and 37 high.
    const QRectF pill((width - bounds.width()) / 2 - 40, top, bounds.width() + 80, bounds.height() + 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawRoundedRect(pill, 6, 6);
    painter.setPen(bandText);
    painter.drawText(pill, Qt::AlignCenter, offer);
}

// The shop's logo fitted in 140 x 70 under `top`, a light grey box while it
// loads, the "LOGO" placeholder without one; the height used.
double drawLogo(QPainter &painter, double top, double width, const ReviewLogo &logo)
{
    // A loaded state with a null image falls through to the placeholder, as None and Failed do.
    if (logo.state == ReviewLogo::State::Loaded && !logo.image.isNull()) {
        // A 400 x 100 logo is fitted to 140 x 35, and 35 is returned, so the content below moves
        // up for a flat logo.
        const QSizeF fitted = QSizeF(logo.image.size()).scaled(QSizeF(140, 70), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((width - fitted.width()) / 2, top, fitted.width(), fitted.height()), logo.image);
        painter.restore();
        return fitted.height();
    }
    if (logo.state == ReviewLogo::State::Loading) {
        painter.fillRect(QRectF((width - 140) / 2, top, 140, 70), QColor(0xEE, 0xEE, 0xEE));
        return 70;
    }
    painter.setPen(QColor(0, 0, 0, 138));
    painter.setFont(poppins(12, QFont::DemiBold));
    painter.drawText(QRectF((width - 140) / 2, top, 140, 60), Qt::AlignCenter, QStringLiteral("LOGO"));
    return 60;
}

}   // namespace

QUrl shopLogoUrl()
{
    return adminPictureUrl(QStringLiteral("LogoImages"), AppPref::getRestaurantLogo().value_or(QString()));
}

bool storedCountryIsIndia()
{
    return AppPref::getCountryName().toLower() == QLatin1String("india");
}

std::optional<QImage> qrImage(const QString &link)
{
    // An exception from the encoder ends here, so the painting code needs no handler of its own.
    try {
        return printpage::qrModules(link, 0, 0);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error generating QR code: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void drawQrImage(QPainter &painter, const QRectF &box, const QImage &modules)
{
    painter.save();
    // Each module is a single pixel enlarged many times; smoothing would blend dark and light
    // neighbours and blur the edges a scanner looks for.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(box, Qt::white);
    painter.drawImage(box, modules);
    painter.restore();
}

// Paints nothing on failure; the card painters ignore the result, so their white box then stays
// blank.
bool drawQr(QPainter &painter, const QRectF &box, const QString &link)
{
    const std::optional<QImage> modules = qrImage(link);
    if (modules)
        drawQrImage(painter, box, *modules);
    return bool(modules);
}

void paintStandeeCard(QPainter &painter, const QSizeF &size, const StandeeContent &content)
{
    const QRectF card = beginCard(painter, size, "assets/images/take_away_qr_code_bk_design.png", Qt::white);
    const double width = size.width();
    // A takeaway card has no table line, whatever showTableNo says, and starts lower instead.
    double top = content.takeAway ? 45 : 10;
    if (!content.takeAway && content.showTableNo)
        top += centredText(painter, top, width, QStringLiteral("Table No : #") + content.tableNo,
                           poppins(18, QFont::Bold), Qt::black)
               + 10;
    top += scanMe(painter, top, width, Qt::black);
    // The code, 180 on white with an 8 quiet margin, 8 inside the teal frame.
    const double frame = 180 + 2 * 8 + 2 * 8 + 4;
    const QRectF frameBox((width - frame) / 2, top, frame, frame);
    painter.setPen(QPen(QColor::fromRgba(kBrandTeal), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frameBox.adjusted(1, 1, -1, -1), 10, 10);
    // The offset of 18 is the 2 of the pen, the 8 of the frame gap and the 8 of the quiet margin:
    // 18 + 180 + 18 fills the 216 of the frame.
    drawQr(painter, QRectF(frameBox.x() + 18, frameBox.y() + 18, 180, 180), content.link);
    top += frame + 10;
    if (content.india)
        cashback(painter, top, width, QColor(0, 0, 0, 222), QColor::fromRgba(kCashbackTeal), Qt::white);
    endCard(painter, card);
}

// Shows the table number in every case; takeAway and showTableNo are not read here.
void paintBackStandeeCard(QPainter &painter, const QSizeF &size, const StandeeContent &content)
{
    const QRectF card = beginCard(painter, size, "assets/images/standee_design_black.png", Qt::black);
    const double width = size.width();
    double top = 10;
    top += centredText(painter, top, width, QStringLiteral("Table No : #") + content.tableNo, poppins(18, QFont::Bold),
                       Qt::white)
           + 40;
    top += scanMe(painter, top, width, Qt::white);
    // 196 is the code's 180 plus a white margin of 8 on both sides, taken off again when the code
    // is drawn.
    const QRectF white((width - 196) / 2, top, 196, 196);
    QPainterPath corners;
    corners.addRoundedRect(white, 8, 8);
    painter.fillPath(corners, Qt::white);
    drawQr(painter, white.adjusted(8, 8, -8, -8), content.link);
    top += 196 + 10;
    if (content.india)
        cashback(painter, top, width, Qt::white, Qt::white, Qt::black);
    endCard(painter, card);
}

void paintReviewStandeeCard(QPainter &painter, const QSizeF &size, const QString &link, bool narrow,
                            const ReviewLogo &logo)
{
    const QRectF card = beginCard(painter, size, "assets/images/google_review_background.png", Qt::white);
    const double width = size.width();
    double top = 50;
    top += drawLogo(painter, top, width, logo) + 8;
    top += centredText(painter, top, width, QStringLiteral("Did We Earn 5 Stars?\nPlease Review Us"),
                       poppins(14, QFont::Bold), QColor(0, 0, 0, 222))
           + 6;
    painter.setFont(poppins(18, QFont::Normal));
    painter.setPen(QColor::fromRgba(kStarRed));
    // The star row has a fixed height of 22, so the font that supplies the star glyph does not
    // shift the code below.
    painter.drawText(QRectF(0, top, width, 22), Qt::AlignCenter, QStringLiteral("\u2605\u2605\u2605\u2605\u2605"));
    top += 22 + 8;
    // Box and code shrink together, so the white margin around the code is 5 in both layouts.
    const double box = narrow ? 130 : 170;
    const double code = narrow ? 120 : 160;
    const QRectF white((width - box) / 2, top, box, box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(white, 12, 12);
    drawQr(painter, QRectF(white.center().x() - code / 2, white.center().y() - code / 2, code, code), link);
    endCard(painter, card);
}

QByteArray renderStandeePng(const StandeeContent &content, double pixelRatio)
{
    // At a ratio of 3 the 340 x 520 card becomes 1020 x 1560 pixels.
    const QSize pixels = (kStandeeExportSize * pixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The image is null when the size is empty or its memory cannot be allocated.
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels; clearing it also leaves the corners outside the rounded
    // outline transparent.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, and so ends painting, before the image is encoded.
        QPainter painter(&image);
        painter.scale(pixelRatio, pixelRatio);
        paintStandeeCard(painter, kStandeeExportSize, content);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

}   // namespace downloadqr
