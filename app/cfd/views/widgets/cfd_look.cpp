/*
 * Holds the colour, text and shape helpers that the display's widgets share. They keep no state of
 * their own: each works from its arguments, and the card and pill painters leave the caller's
 * painter settings as they found them.
 */
#include "cfd/views/widgets/cfd_look.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace cfd {

CfdColors resolveColors(const std::optional<QString> &primary, const std::optional<QString> &lite)
{
    const QColor main = CustomColors::parseHex(primary).value_or(theme::color(theme::kBrandTeal));
    // The tint is made from the primary already resolved, so it matches brand teal too when that
    // is the fallback.
    return CfdColors{main, CustomColors::parseHex(lite).value_or(CustomColors::liteFrom(main))};
}

QString money(const QString &currency, double amount)
{
    // QString::number ignores the system's locale: 1234.5 becomes "1234.50", with a point and no
    // grouping.
    return currency + QLatin1Char(' ') + QString::number(amount, 'f', 2);
}

QString initialOf(const QString &name, const QString &fallback)
{
    return name.isEmpty() ? fallback : name.left(1).toUpper();
}

QString productInitial()
{
    return QStringLiteral("T");
}

QFont cfdFont(double pixelSize, QFont::Weight weight)
{
    return AppTextStyles::poppins(std::nullopt, pixelSize, weight).font;
}

QFont fittedFont(QFont font, const QString &text, int width)
{
    // One measure, then the size scaled down: text width grows with the size.
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    // Text that fits keeps its size, and a width of 0 changes nothing. Text 300 wide at 40 pixels
    // in a width of 200 gives 26, rounded down. The size stops at 8, where long text may still be
    // too wide. The font must have its size set in pixels.
    if (wide > width && wide > 0 && width > 0)
        font.setPixelSize(qMax(8, int(font.pixelSize() * double(width) / wide)));
    return font;
}

void loadGlyphs(const QList<QFont> &fonts, const QStringList &texts)
{
    // The image is thrown away; what stays is the glyphs that Qt caches while drawing on it.
    QImage scratch(1024, 128, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const QFont &font : fonts) {
        painter.setFont(font);
        const double baseline = QFontMetricsF(font).ascent();
        for (int quarter = 0; quarter < 4; ++quarter) {
            for (const QString &text : texts)
                painter.drawText(QPointF(quarter / 4.0, baseline), text);
        }
    }
}

void paintGradient(QPainter &painter, const QRect &rect, const QColor &lite)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, lite);
    painter.fillRect(rect, gradient);
}

void paintCard(QPainter &painter, const QRect &rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(kCfdDivider));
    painter.setBrush(Qt::white);
    // Half a pixel inwards, the one-pixel edge falls on whole pixels and stays inside the
    // rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void paintPill(QPainter &painter, const QRectF &rect, const QColor &fill, const QColor &textColor, const QFont &font,
               const QString &text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.setPen(textColor);
    painter.setFont(font);
    // The round ends cost text room in proportion to the height: a pill of 200 by 40 leaves 176
    // pixels before the text is cut.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, int(rect.width() - rect.height() * 0.6));
    painter.drawText(rect, Qt::AlignCenter, shown);
    painter.restore();
}

}   // namespace cfd
