// Map tiles of the stand-in's own drawing, so that the zone map shows
// something offline: a street-like grid and a textured "satellite" layer,
// each tile with its zoom, column and row written on it. Drawn without
// fonts (the stand-in has no GUI application): the digits are segments.
#include "backend_stub.h"
#include "stub_route.h"

#include <QBuffer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <optional>

namespace {

// Side of a tile in pixels. The drawing relies on it: it is a multiple of the 8-pixel blocks and
// of the 64-pixel street spacing, so the pattern continues from one tile to the next.
constexpr int kTile = 256;

// Scrambles a number so that neighbouring inputs give unrelated results even in their low bits,
// which the remainders below use. The arithmetic is unsigned and wraps by definition. There is no
// random state: equal input gives equal output.
quint32 mix(quint32 value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// Seven segments per digit, a slash between the numbers.
void drawText(QPainter &painter, QPointF at, const QString &text, double height)
{
    // Bit s of a digit's entry switches on lines[s] below, so the order of the lines and this
    // table belong together and can only be changed together.
    static const std::array<quint8, 10> segments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // A digit is half as wide as it is high, and h is the height of one of its two halves. For
    // height 14 both are 7.
    const double w = height / 2;
    const double h = height / 2;
    for (QChar c : text) {
        if (c == QLatin1Char('/')) {
            painter.drawLine(at + QPointF(0, 2 * h), at + QPointF(w * 0.6, 0));
            at += QPointF(w, 0);
            continue;
        }
        // digitValue() is -1 for a character that is no digit. Such a character is skipped without
        // leaving a gap, and the test also keeps the index into the table valid.
        const int digit = c.digitValue();
        if (digit < 0)
            continue;
        const quint8 on = segments[size_t(digit)];
        const QPointF a = at, b = at + QPointF(w, 0), m1 = at + QPointF(0, h), m2 = at + QPointF(w, h),
                      d1 = at + QPointF(0, 2 * h), d2 = at + QPointF(w, 2 * h);
        const std::array<QLineF, 7> lines{QLineF(a, b),   QLineF(b, m2), QLineF(m2, d2), QLineF(d1, d2),
                                          QLineF(m1, d1), QLineF(a, m1), QLineF(m1, m2)};
        for (int s = 0; s < 7; ++s)
            if (on & (1 << s))
                painter.drawLine(lines[size_t(s)]);
        // Advances by the digit's width and a gap: at height 14 that is 11.2 pixels, of which 4.2
        // are gap.
        at += QPointF(w * 1.6, 0);
    }
}

QByteArray tilePng(bool satellite, int z, int x, int y)
{
    // A new QImage has undefined contents, so each branch below must first cover the whole tile:
    // the satellite one with its blocks, the street one with fillRect().
    QImage image(kTile, kTile, QImage::Format_RGB32);
    QPainter painter(&image);
    // The look of a tile depends on nothing but its zoom, column and row, so asking again gives
    // the same picture.
    const quint32 seed = mix(quint32(z) * 73856093U ^ quint32(x) * 19349663U ^ quint32(y) * 83492791U);
    if (satellite) {
        for (int by = 0; by < kTile; by += 8)
            for (int bx = 0; bx < kTile; bx += 8) {
                // by * 131 + bx is different for each block of the tile: one block row further
                // adds 1048, while bx stays below 256.
                const quint32 n = mix(seed ^ quint32(by * 131 + bx));
                const int shade = int(n % 40);
                // Groups the blocks into patches of 64 pixels and makes every third diagonal of
                // patches a field. The seed shifts which diagonal that is. For shift 0, the
                // patches with column plus row equal to 0, 3 or 6 are fields.
                const bool field = ((bx / 64 + by / 64 + int(seed % 3)) % 3) == 0;
                const QColor colour =
                    field ? QColor(120 + shade, 110 + shade / 2, 70) : QColor(40 + shade / 2, 85 + shade, 45);
                painter.fillRect(bx, by, 8, 8, colour);
            }
        painter.setPen(QPen(QColor(190, 180, 160), 3));
        // The line starts 0 to 39 pixels below the middle on the left and ends 0 to 29 above it on
        // the right. Both come from this tile's seed, so it need not meet the line of the next
        // tile.
        painter.drawLine(0, kTile / 2 + int(seed % 40), kTile, kTile / 2 - int(seed % 30));
    } else {
        painter.fillRect(image.rect(), QColor(0xF2, 0xEF, 0xE9));
        // About one tile in four gets a green patch. It is painted before the streets so that they
        // run across it.
        if (seed % 4 == 0)
            painter.fillRect(40, 150, 80, 60, QColor(0xC8, 0xE6, 0xC0));
        // Streets are drawn twice, 9 wide in the edge colour and then 7 wide in white, which
        // leaves a rim of one pixel on each side. All rims have to come before all white lines, or
        // a later rim would cut through a crossing.
        painter.setPen(QPen(QColor(0xD6, 0xD0, 0xC4), 9));
        for (int at = 32; at < kTile; at += 64) {
            painter.drawLine(at, 0, at, kTile);
            painter.drawLine(0, at, kTile, at);
        }
        painter.setPen(QPen(Qt::white, 7));
        for (int at = 32; at < kTile; at += 64) {
            painter.drawLine(at, 0, at, kTile);
            painter.drawLine(0, at, kTile, at);
        }
        painter.setPen(QPen(QColor(0xF9, 0xC7, 0x4F), 10));
        // Covers the lowest street, at 32 + 3 * 64 = 224. As the row is the same in each street
        // tile, the road runs on across neighbours.
        painter.drawLine(0, 224, kTile, 224);
    }
    painter.setPen(QPen(satellite ? QColor(255, 255, 255, 200) : QColor(0x9E, 0x9E, 0x9E), 1));
    // The outline reaches one pixel beyond the given width and height, hence the - 1 to keep the
    // right and bottom edges inside the image.
    painter.drawRect(0, 0, kTile - 1, kTile - 1);
    painter.setPen(QPen(satellite ? Qt::white : QColor(0x61, 0x61, 0x61), 2));
    // Both layers write zoom/column/row, although the satellite address has the row before the
    // column.
    drawText(painter, QPointF(8, 8), QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y), 14);
    // Painting must be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A tile's numbers when they name a tile of that zoom.
std::optional<std::array<int, 3>> tileOf(const QString &zoom, const QString &first, QString second)
{
    // The last part of a street address may carry the file ending; a bare number works as well.
    second.remove(QStringLiteral(".png"));
    bool okZ = false, okA = false, okB = false;
    const int z = zoom.toInt(&okZ), a = first.toInt(&okA), b = second.toInt(&okB);
    // A zoom level z has 2^z columns and rows, so zoom 3 allows 0 to 7. The zoom is checked before
    // it is used in the shift, which keeps 1 << z within int.
    if (!okZ || !okA || !okB || z < 0 || z > 20 || a < 0 || b < 0 || a >= (1 << z) || b >= (1 << z))
        return std::nullopt;
    return std::array<int, 3>{z, a, b};
}

QHttpServerResponse pngReply(const QByteArray &bytes)
{
    return QHttpServerResponse(QByteArrayLiteral("image/png"), bytes);
}

}   // namespace

void BackendStub::registerMapTileRoutes()
{
    route(QStringLiteral("/map-tiles/street/<arg>/<arg>/<arg>"), QHttpServerRequest::Method::Get,
          [](const QString &z, const QString &x, const QString &y, const QHttpServerRequest &) {
              const std::optional<std::array<int, 3>> tile = tileOf(z, x, y);
              if (!tile)
                  return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
              return pngReply(tilePng(false, (*tile)[0], (*tile)[1], (*tile)[2]));
          });
    // Row before column, as the imagery service numbers them.
    route(QStringLiteral("/map-tiles/satellite/ArcGIS/rest/services/World_Imagery/MapServer/tile/<arg>/<arg>/<arg>"),
          QHttpServerRequest::Method::Get,
          [](const QString &z, const QString &y, const QString &x, const QHttpServerRequest &) {
              // The parameters follow the address but tileOf() and tilePng() want the column
              // first. An address ending in 3/2/5 is zoom 3, row 2, column 5 and shows 3/5/2.
              const std::optional<std::array<int, 3>> tile = tileOf(z, x, y);
              if (!tile)
                  return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
              return pngReply(tilePng(true, (*tile)[0], (*tile)[1], (*tile)[2]));
          });
}
