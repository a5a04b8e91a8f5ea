/*
 * Draws the QR standee card: logo badge, name, subtitle, code on a white tile, optional offer
 * line, scan label and footer, stacked in that order. One routine, layout, both measures and
 * draws. qrStandeeSize runs it without a painter to get the height; paintQrStandee fills a
 * background of that size, then runs it again with the painter. Both passes must step through the
 * same heights, or the background would not fit the content. renderQrStandee puts the same
 * painting into an image.
 */
#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_painter.h"

#include "admin_module/download_qr/export/standee_painter.h"
#include "admin_module/refer_and_earn/models/qr_standee_model.h"
#include "print_module/service/print_page.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace referearn {

namespace {

constexpr double kSide = 20;
constexpr double kTopBottom = 28;
constexpr double kQrCode = 160;
constexpr double kQrMargin = 5;
// A further inset of the code inside its white tile, on top of kQrMargin. The tile is 160 + 2 * 5
// = 170 wide, and the code gets 170 - 2 * (5 + 10) = 140.
constexpr double kQrQuiet = 10;
constexpr QRgb kBrandTeal = 0xFF0AA89E;
constexpr QRgb kInk = 0xFF1A1A1A;

QFont font(double size, QFont::Weight weight, double spacing = 0)
{
    QFont made;
    made.setFamilies(AppTextStyles::fontFamilies());
    made.setPixelSize(int(size));
    made.setWeight(weight);
    if (spacing != 0)
        made.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return made;
}

struct Colours {
    QColor main;
    QColor secondary;
    QColor label;   // the scan label's fill
    QColor labelText;
};

// The background decides the text colour: white on a dark one, ink on a light one. The label is
// filled with that same colour, and its text takes the opposite one to stay readable.
Colours coloursOf(const QrStandeeModel &model)
{
    const bool dark = model.isDarkBackground();
    QColor main = dark ? QColor(Qt::white) : QColor::fromRgba(kInk);
    QColor secondary = main;
    secondary.setAlphaF(0.75);
    return {main, secondary, dark ? QColor(Qt::white) : QColor::fromRgba(kInk),
            dark ? QColor::fromRgba(kInk) : QColor(Qt::white)};
}

double textHeight(const QString &text, const QFont &font, double width)
{
    // An empty text still takes one line, so a missing subtitle or footer leaves its space in the
    // card.
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text)
        .height();
}

// Lays the card out from the top; draws when a painter is given. The height used.
double layout(QPainter *painter, const QrStandeeModel &model)
{
    const Colours colours = coloursOf(model);
    const double inner = kStandeeWidth - 2 * kSide;
    double top = kTopBottom;
    // Measures at the inner width, 260 - 2 * 20 = 220, draws if there is a painter, then moves
    // `top` down. The move must stay outside the painter check, or the measuring pass would come
    // out too short.
    const auto text = [&](const QString &shown, const QFont &face, const QColor &colour) {
        const double height = textHeight(shown, face, inner);
        if (painter) {
            painter->setFont(face);
            painter->setPen(colour);
            painter->drawText(QRectF(kSide, top, inner, height), Qt::AlignHCenter | Qt::TextWordWrap, shown);
        }
        top += height;
    };

    const double badge = standeeBadgeSide(model.logoSizePercent);
    if (painter) {
        const QRectF box((kStandeeWidth - badge) / 2, top, badge, badge);
        QImage logo;
        if (model.logoBytes)
            logo.loadFromData(*model.logoBytes);
        // Missing bytes and bytes that do not decode both leave the image null and lead to the
        // drawn mark below.
        if (!logo.isNull()) {
            // The whole logo is fitted and centred: 200 x 100 in a badge of 140 is drawn 140 x 70.
            const QSizeF fitted = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
            painter->drawImage(QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                                      fitted.width(), fitted.height()),
                               logo);
        } else {
            // No logo: a storefront mark on a teal tile.
            QPainterPath tile;
            tile.addRoundedRect(box, badge / 5, badge / 5);
            painter->fillPath(tile, QColor::fromRgba(kBrandTeal));
            const double s = badge * 0.5;
            const QRectF mark(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::white);
            painter->drawRoundedRect(QRectF(mark.left(), mark.top(), s, s * 0.3), s * 0.06, s * 0.06);
            painter->drawRect(QRectF(mark.left() + s * 0.08, mark.top() + s * 0.36, s * 0.84, s * 0.64));
            painter->setBrush(QColor::fromRgba(kBrandTeal));
            painter->drawRect(QRectF(mark.center().x() - s * 0.13, mark.top() + s * 0.6, s * 0.26, s * 0.4));
        }
    }
    top += badge + 14;
    text(model.restaurantName.isEmpty() ? QStringLiteral("Restaurant Name") : model.restaurantName,
         font(17, QFont::Bold), colours.main);
    top += 2;
    text(model.subTitle, font(13, QFont::Normal), colours.secondary);
    top += 18;

    const double block = kQrCode + 2 * kQrMargin;
    if (painter) {
        const QRectF white((kStandeeWidth - block) / 2, top, block, block);
        QPainterPath corners;
        corners.addRoundedRect(white, 10, 10);
        painter->fillPath(corners, Qt::white);
        const QRectF code =
            white.adjusted(kQrMargin + kQrQuiet, kQrMargin + kQrQuiet, -kQrMargin - kQrQuiet, -kQrMargin - kQrQuiet);
        downloadqr::drawQr(*painter, code, model.qrData);
    }
    top += block + 16;
    // Without an offer, both the line and its gap of 12 are left out.
    if (!model.offerText.isEmpty()) {
        text(model.offerText.toUpper(), font(13, QFont::Bold, 0.6), colours.main);
        top += 12;
    }

    const QFont labelFont = font(12, QFont::DemiBold);
    // The 20 is 10 of padding above and below, the 16 is 8 on each side; drawText below uses the
    // same insets.
    const double labelHeight = textHeight(model.buttonText, labelFont, inner - 16) + 20;
    if (painter) {
        QPainterPath label;
        label.addRoundedRect(QRectF(kSide, top, inner, labelHeight), 8, 8);
        painter->fillPath(label, colours.label);
        painter->setFont(labelFont);
        painter->setPen(colours.labelText);
        painter->drawText(QRectF(kSide + 8, top + 10, inner - 16, labelHeight - 20), Qt::AlignCenter | Qt::TextWordWrap,
                          model.buttonText);
    }
    top += labelHeight + 14;
    text(model.footerText, font(10, QFont::Normal), colours.secondary);
    return top + kTopBottom;
}

}   // namespace

double standeeBadgeSide(double logoSizePercent)
{
    // Maps 10..100 linearly to 40..140: 55 gives 45 / 90 * 100 + 40 = 90. Values outside are
    // clamped first, so 0 gives 40 and 250 gives 140.
    return (std::clamp(logoSizePercent, 10.0, 100.0) - 10) / 90 * 100 + 40;
}

QSizeF qrStandeeSize(const QrStandeeModel &model)
{
    return {kStandeeWidth, layout(nullptr, model)};
}

void paintQrStandee(QPainter &painter, const QrStandeeModel &model)
{
    painter.save();
    printpage::keepDocumentDirection(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), qrStandeeSize(model)), QColor::fromRgba(model.backgroundColor));
    layout(&painter, model);
    painter.restore();
}

QImage renderQrStandee(const QrStandeeModel &model, double pixelRatio)
{
    const QSize pixels = (qrStandeeSize(model) * pixelRatio).toSize();
    QImage image(pixels, QImage::Format_RGB32);
    // The image is null for an empty size or when its memory cannot be had, and a painter could
    // not work on it.
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels, and rounding can make it reach slightly past the card's
    // edge.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The card keeps its logical coordinates; at a ratio of 2 its 260 units cover 520 pixels.
    painter.scale(pixelRatio, pixelRatio);
    paintQrStandee(painter, model);
    return image;
}

}   // namespace referearn
