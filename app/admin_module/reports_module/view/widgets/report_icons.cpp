/*
 * Each icon function hands a painting routine to one shared helper, which runs it on a transparent
 * square pixmap and wraps the result in a QIcon. The coordinates in the routines are pixels on
 * that square, with y growing downwards. Nothing is cached, so each call paints anew. Pixmaps need
 * a running QGuiApplication, so icons can't be made in static initialisers that run before it
 * exists.
 */
#include "admin_module/reports_module/view/widgets/report_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace reports::icons {

namespace {

// The shapes use fixed coordinates, so another size would crop them or leave a margin, not scale
// them.
constexpr int kSize = 48;

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap holds undefined pixels, which would show around the strokes without this fill.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting ends before the icon takes its copy, so the pixmap is not shared while a painter is
    // active on it.
    painter.end();
    return QIcon(pixmap);
}

QPen stroke(const QColor &color, double width = 4)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}   // namespace

QIcon exportIcon(const QColor &color)
{
    return drawn([color](QPainter &p) {
        p.setPen(stroke(color));
        // A tray with an arrow leaving it upwards.
        QPainterPath tray;
        tray.moveTo(8, 28);
        tray.lineTo(8, 40);
        tray.lineTo(40, 40);
        tray.lineTo(40, 28);
        p.drawPath(tray);
        p.drawLine(QPointF(24, 30), QPointF(24, 7));
        p.drawLine(QPointF(15, 16), QPointF(24, 7));
        p.drawLine(QPointF(33, 16), QPointF(24, 7));
    });
}

QIcon dropDownArrow(const QColor &color)
{
    return drawn([color](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(12, 18), QPointF(36, 18), QPointF(24, 32)}));
    });
}

QIcon calendar(const QColor &color)
{
    return drawn([color](QPainter &p) {
        p.setPen(stroke(color, 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(7, 10, 34, 31), 4, 4);
        p.drawLine(QPointF(7, 19), QPointF(41, 19));
        p.drawLine(QPointF(16, 6), QPointF(16, 13));
        p.drawLine(QPointF(32, 6), QPointF(32, 13));
        // The day squares are filled without a pen, since a 3.5 pixel outline would swell them and
        // close the gaps.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // Left edges fall at 13, 22 and 31 and top edges at 24 and 32, so the last square ends at
        // (35, 36), inside the frame.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(13 + column * 9, 24 + row * 8, 4, 4));
    });
}

QIcon spreadsheet()
{
    return drawn([](QPainter &p) {
        const QColor green(0x1D, 0x6F, 0x42);
        p.setPen(stroke(green, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, 32, 32), 3, 3);
        p.drawLine(QPointF(8, 19), QPointF(40, 19));
        p.drawLine(QPointF(8, 29), QPointF(40, 29));
        p.drawLine(QPointF(20, 8), QPointF(20, 40));
    });
}

QIcon pdfFile()
{
    return drawn([](QPainter &p) {
        const QColor red(0xD3, 0x2F, 0x2F);
        QPainterPath page;
        page.moveTo(10, 4);
        page.lineTo(30, 4);
        page.lineTo(40, 14);
        page.lineTo(40, 44);
        page.lineTo(10, 44);
        page.closeSubpath();
        p.setPen(stroke(red, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(page);
        QFont font;
        // A pixel size fits the text to the canvas whatever the screen's DPI; a point size would
        // vary with it.
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(red);
        p.drawText(QRectF(10, 18, 30, 20), Qt::AlignCenter, QStringLiteral("PDF"));
    });
}

}   // namespace reports::icons
