/*
 * Draws the promo card, a coloured upper part over a white part with the QR code, on screen or
 * into a PNG. layoutCard() does both the measuring and the drawing: promoCardHeight() calls it
 * without a painter and paintPromoCard() with one, so the two agree on the height. The PNG export
 * measures first to size its image and then paints into it, while the preview widget measures in
 * heightForWidth() and paints in paintEvent(). The preview keeps the content it was last given;
 * the functions take theirs as an argument.
 */
#include "admin_module/restaurant_refer/view/widget/promo_card_painter.h"

#include "admin_module/download_qr/export/standee_painter.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace restaurantrefer {

namespace {

// Side of the drawn code. Its box adds 12 on each side, which makes 189.
constexpr qreal kQrSide = 165;
const QRgb kQrInk = 0xFF054F4A;

QFont fontOf(qreal pixels, QFont::Weight weight)
{
    // QFont takes whole pixel sizes, so 12.5 becomes 13, and the line heights worked out from the
    // font use that rounded size.
    QFont font;
    font.setPixelSize(int(std::lround(pixels)));
    font.setWeight(weight);
    return font;
}

// Lines of `text` wrapped to `width` with `lineHeight` times the font size.
struct Paragraph {
    QString text;
    QFont font;
    // A factor on the font's pixel size, not on its metrics: a 19 pixel font at 1.25 advances
    // 23.75 per line.
    qreal lineHeight = 1.2;
};

// Counts the wrapped lines and multiplies: two lines of a 19 pixel font at 1.25 give 47.5. It must
// break lines as drawParagraph() does, or the text would no longer fit the space reserved for it.
qreal paragraphHeight(const Paragraph &paragraph, qreal width)
{
    if (paragraph.text.isEmpty())
        return 0;
    QTextLayout layout(paragraph.text, paragraph.font);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text this line takes, so it has to be set before the next
        // line is created.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines * paragraph.font.pixelSize() * paragraph.lineHeight;
}

// Returns the height used, the same figure paragraphHeight() gives, so the caller can stack
// paragraphs by adding it to y. Empty text takes no height.
qreal drawParagraph(QPainter *painter, const Paragraph &paragraph, QPointF at, qreal width, const QColor &color)
{
    if (paragraph.text.isEmpty())
        return 0;
    QTextLayout layout(paragraph.text, paragraph.font);
    layout.beginLayout();
    const qreal step = paragraph.font.pixelSize() * paragraph.lineHeight;
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    if (painter) {
        painter->setPen(color);
        layout.draw(painter, at);
    }
    return y;
}

QColor white(qreal opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

// The QR modules in the card's ink on white.
QImage inkedQr(const QString &link)
{
    // Without a code the result is a null image, and layoutCard() then leaves the QR box empty.
    const std::optional<QImage> modules = downloadqr::qrImage(link);
    if (!modules)
        return {};
    // In a 32-bit format setPixel() takes a colour; in an indexed one it would take a palette
    // index.
    QImage inked = modules->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < inked.height(); ++y)
        for (int x = 0; x < inked.width(); ++x)
            inked.setPixel(x, y, qGray(inked.pixel(x, y)) < 128 ? kQrInk : 0xFFFFFFFF);
    return inked;
}

// Lays out the card, drawing it when `painter` is given; the height.
qreal layoutCard(QPainter *painter, qreal width, const PromoCardContent &content)
{
    // Leaves a margin of 20 on both sides, 300 for a card 340 wide, and never goes below zero.
    const qreal inner = std::max<qreal>(0, width - 40);
    const QString name = content.restaurantName;
    const Paragraph recommended{fillName(l10n::tr("restaurant_refer_recommended_by"), name).text,
                                fontOf(12.5, QFont::Medium), 1.3};
    const Paragraph headline{content.headline.toUpper(), fontOf(19, QFont::Bold), 1.25};
    const Paragraph sales{l10n::tr("restaurant_refer_promo_card_sales_line"), fontOf(13, QFont::Medium), 1.4};
    // Top margin, logo row, gap, three paragraphs with their gaps, bottom margin. With one line
    // each that is 66 + 16.9 + 8 + 23.75 + 8 + 18.2 + 22 = 162.85. The drawing below repeats these
    // numbers step by step, so a change here needs the same change there.
    const qreal upper = 18 + 32 + 16 + paragraphHeight(recommended, inner) + 8 + paragraphHeight(headline, inner) + 8
                        + paragraphHeight(sales, inner) + 22;
    const QFont introFont = fontOf(13, QFont::Normal);
    const NamedSentence introSentence = fillName(l10n::tr("restaurant_refer_an_intro_from"), name);
    const QString &intro = introSentence.text;
    const Paragraph introLine{intro, introFont, 1.35};
    const qreal introHeight = paragraphHeight(introLine, inner);
    // The fixed parts add up to 278, so a one-line intro of 17.55 makes the white part 295.55
    // high. These numbers too return in the drawing steps.
    const qreal lower = 22 + kQrSide + 24 + 14 + 20 + 4 + 1 + 14 + introHeight + 14;
    const qreal height = upper + lower;
    // Measuring ends here, before anything uses the painter.
    if (!painter)
        return height;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The clip rounds the corners of both filled rectangles, which are themselves drawn square.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), 14, 14);
    painter->setClipPath(clip);
    const auto [from, to] = promoStyleGradient(content.style);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width, upper));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter->fillRect(QRectF(0, 0, width, upper), gradient);
    painter->fillRect(QRectF(0, upper, width, lower), Qt::white);

    // The logo, and the name in a pill that shrinks to what is left.
    const QPixmap logo = svgPixmap(QStringLiteral("assets/TablorixLogo.svg"), QSize(32, 32), QColor(Qt::white),
                                   painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    // A logo that could not be loaded leaves its place empty; nothing else moves.
    if (!logo.isNull())
        painter->drawPixmap(QRectF(20, 18, 32, 32), logo, QRectF(logo.rect()));
    const QFont pillFont = fontOf(13, QFont::Medium);
    const QFontMetricsF pillMetrics(pillFont);
    // What the 32 wide logo and a gap of 15 leave over: 300 - 32 - 15 = 253. The minimum of 28 is
    // the pill's own padding, 14 at each end.
    const qreal pillRoom = std::max<qreal>(28, inner - 32 - 15);
    const QString pillText = pillMetrics.elidedText(name, Qt::ElideRight, pillRoom - 28);
    // A short name gets a pill of its own width plus padding, 128 for a text 100 wide; a long one
    // is elided and stops at the room there is.
    const qreal pillWidth = std::min(pillRoom, pillMetrics.horizontalAdvance(pillText) + 28);
    const qreal pillHeight = pillMetrics.height() + 14;
    const QRectF pill(width - 20 - pillWidth, 18 + (32 - pillHeight) / 2, pillWidth, pillHeight);
    painter->setPen(QPen(white(0.5), 1));
    painter->setBrush(white(0.18));
    painter->drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter->setFont(pillFont);
    painter->setPen(Qt::white);
    painter->drawText(pill, Qt::AlignCenter, pillText);

    qreal y = 18 + 32 + 16;
    y += drawParagraph(painter, recommended, QPointF(20, y), inner, white(0.85)) + 8;
    y += drawParagraph(painter, headline, QPointF(20, y), inner, Qt::white) + 8;
    // The returned height is not needed, as the white part starts from the computed upper height.
    drawParagraph(painter, sales, QPointF(20, y), inner, white(0.9));

    // The QR code of the link in its box.
    y = upper + 22;
    const QRectF qrBox(width / 2 - (kQrSide + 24) / 2, y, kQrSide + 24, kQrSide + 24);
    painter->setPen(QPen(QColor::fromRgba(0xFFE9EFEF), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(qrBox, 10, 10);
    const QImage qr = inkedQr(QStringLiteral("https://") + content.referralLink);
    if (!qr.isNull()) {
        painter->save();
        // Smoothing would blur the edges of the modules when the small image is scaled up, so it
        // is off for this one draw.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(qrBox.adjusted(12, 12, -12, -12), qr);
        painter->restore();
    }
    y = qrBox.bottom() + 14;
    painter->setFont(fontOf(15, QFont::DemiBold));
    painter->setPen(Qt::black);
    painter->drawText(QRectF(20, y, inner, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                      l10n::tr("restaurant_refer_scan_to_try_tablorix"));
    y += 20 + 4;
    painter->fillRect(QRectF(20, y, inner, 1), QColor::fromRgba(0xFFE9EFEF));
    y += 1 + 14;
    // The intro sentence muted, the name in it in black.
    QTextLayout layout(intro, introFont);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::DemiBold);
    strong.setForeground(Qt::black);
    QTextCharFormat muted;
    muted.setForeground(QColor::fromRgba(0xFF808895));
    if (introSentence.nameStart < 0) {
        layout.setFormats({{0, int(intro.size()), muted}});
    } else {
        // Three ranges cover the filled sentence. In "By Roma!" the name starts at 3 and ends at
        // 7, leaving one muted character after it.
        const int nameStart = int(introSentence.nameStart);
        const int nameEnd = nameStart + int(name.size());
        layout.setFormats({{0, nameStart, muted},
                           {nameStart, int(name.size()), strong},
                           {nameEnd, int(intro.size()) - nameEnd, muted}});
    }
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(centred);
    layout.beginLayout();
    qreal lineY = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(inner);
        line.setPosition(QPointF(0, lineY));
        // The same step as introLine above, 13 * 1.35 = 17.55, which the card's height was
        // reckoned with.
        lineY += introFont.pixelSize() * 1.35;
    }
    layout.endLayout();
    painter->setPen(QColor::fromRgba(0xFF808895));
    layout.draw(painter, QPointF(20, y));
    painter->restore();
    return height;
}

}   // namespace

// Replaces the first token only. The position is found before the replacement and still holds
// afterwards, because the text in front of it does not change.
NamedSentence fillName(const QString &sentence, const QString &name)
{
    static const QString token = QStringLiteral("{name}");
    NamedSentence filled{sentence, sentence.indexOf(token)};
    if (filled.nameStart >= 0)
        filled.text.replace(filled.nameStart, token.size(), name);
    return filled;
}

QString promoStyleLabelKey(PromoCardStyle style)
{
    switch (style) {
    case PromoCardStyle::deep:
        return QStringLiteral("restaurant_refer_deep");
    case PromoCardStyle::dark:
        return QStringLiteral("restaurant_refer_dark");
    case PromoCardStyle::teal:
        // Teal shares the final return with values outside the enum. With no default case,
        // compilers can warn when a new style is not handled here.
        break;
    }
    return QStringLiteral("restaurant_refer_teal");
}

QPair<QColor, QColor> promoStyleGradient(PromoCardStyle style)
{
    switch (style) {
    case PromoCardStyle::deep:
        return {QColor::fromRgba(0xFF006266), QColor::fromRgba(0xFF00837A)};
    case PromoCardStyle::dark:
        return {QColor::fromRgba(0xFF054F4A), QColor::fromRgba(0xFF006266)};
    case PromoCardStyle::teal:
        break;
    }
    return {QColor::fromRgba(0xFF0AA89E), QColor::fromRgba(0xFF3BB9B1)};
}

qreal paintPromoCard(QPainter &painter, qreal width, const PromoCardContent &content)
{
    return layoutCard(&painter, width, content);
}

qreal promoCardHeight(qreal width, const PromoCardContent &content)
{
    return layoutCard(nullptr, width, content);
}

QByteArray renderPromoCardPng(const PromoCardContent &content, qreal width, qreal pixelRatio)
{
    const qreal height = promoCardHeight(width, content);
    // At a ratio of 3 a width of 340 becomes 1020 pixels. A size of zero or one too large to
    // allocate gives a null image and so an empty result.
    QImage image(QSizeF(width * pixelRatio, height * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Lets the painter go on working in logical pixels while the image holds the finer ones.
    image.setDevicePixelRatio(pixelRatio);
    // A new image has undefined pixels; clearing them keeps the area outside the rounded corners
    // transparent.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        paintPromoCard(painter, width, content);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

RestaurantReferPromoCardPreview::RestaurantReferPromoCardPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("promoCardPreview"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(240);
}

void RestaurantReferPromoCardPreview::setContent(const PromoCardContent &content)
{
    m_content = content;
    // New text may wrap into more lines and change the height, so the layout must ask again;
    // update() alone would just repaint at the old size.
    updateGeometry();
    update();
}

int RestaurantReferPromoCardPreview::heightForWidth(int width) const
{
    // Rounded up so the last fraction of a pixel is not cut off: 458.4 becomes 459.
    return int(std::ceil(promoCardHeight(width, m_content)));
}

QSize RestaurantReferPromoCardPreview::sizeHint() const
{
    return {340, heightForWidth(340)};
}

void RestaurantReferPromoCardPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPromoCard(painter, width(), m_content);
}

}   // namespace restaurantrefer
