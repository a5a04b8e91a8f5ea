// Pictures of the demo menu: every item, deal and category picture is drawn
// here from its file name (a plate with a dish in a colour of its own), so
// the stand-in ships no image files.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QCryptographicHash>
#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// All variation comes from the hash of the name, so the same name and kind give the same picture
// in every run and nothing has to be stored. The kind is 0 for an item, 1 for a deal and 2 for a
// category.
QByteArray drawnPicture(const QString &fileName, int kind)
{
    const QByteArray hash = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1);
    // The index wraps round the 20 bytes of the hash. The cast to quint8 keeps values at 0 to 255;
    // a signed char could turn negative and give an invalid colour.
    const auto byte = [&hash](int i) { return int(quint8(hash.at(i % hash.size()))); };
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor table = QColor::fromHsv(byte(0) * 360 / 256, 60 + byte(1) % 60, 150 + byte(2) % 80);
    // A new QImage has uninitialised pixels, so the fill must cover the whole area before anything
    // else is drawn.
    painter.fillRect(image.rect(), table);
    // A deal is several plates, a category one large bowl, an item one plate.
    const int plates = kind == 1 ? 3 : 1;
    for (int p = 0; p < plates; ++p) {
        // Three plates sit at (70,90), (160,150) and (250,90). Their centres are about 108 apart
        // with a radius of 62, so each overlaps the one before a little.
        const QPointF centre = plates == 1 ? QPointF(160, 120) : QPointF(70 + p * 90, 90 + (p % 2) * 60);
        const double radius = plates == 1 ? (kind == 2 ? 105 : 95) : 62;
        painter.setPen(QPen(QColor(0, 0, 0, 40), 3));
        painter.setBrush(QColor(250, 250, 247));
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(QColor(235, 235, 230));
        painter.drawEllipse(centre, radius * 0.78, radius * 0.78);
        // The hue runs from 5 to 94, red to yellow-green. Adding p to the index gives each plate
        // of a deal its own byte.
        const QColor food =
            QColor::fromHsv((byte(3 + p) * 90 / 256 + 5) % 360, 150 + byte(4 + p) % 100, 170 + byte(5) % 80);
        QRadialGradient shade(centre, radius * 0.62);
        shade.setColorAt(0, food.lighter(125));
        shade.setColorAt(1, food.darker(115));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        QPainterPath dish;
        const int lobes = 5 + byte(6 + p) % 4;
        // Four steps a lobe put the sine at 0, 1, 0 and -1, so the edge swings between 0.61 and
        // 0.49 of the radius. The last step, equal to lobes * 4, returns to the start and closes
        // the outline.
        for (int i = 0; i <= lobes * 4; ++i) {
            const double angle = 2 * M_PI * i / (lobes * 4);
            const double r = radius * (0.55 + 0.06 * std::sin(angle * lobes));
            const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
            i == 0 ? dish.moveTo(point) : dish.lineTo(point);
        }
        painter.drawPath(dish);
        // Garnish: a few small dots in a contrasting colour.
        const QColor garnish = QColor::fromHsv((food.hue() + 120) % 360, 160, 160);
        painter.setBrush(garnish);
        for (int g = 0; g < 7; ++g) {
            const double angle = 2 * M_PI * byte(8 + g + p) / 256;
            // At most 0.396 of the radius from the centre, plus a dot of 0.07, stays inside the
            // dish's narrowest 0.49.
            const double r = radius * 0.4 * (byte(12 + g) % 100) / 100.0;
            painter.drawEllipse(QPointF(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle)),
                                radius * 0.07, radius * 0.07);
        }
    }
    // Painting must be finished before the image is encoded.
    painter.end();
    return stubroutes::pngBytes(image);
}

QHttpServerResponse pictureReply(const QString &fileName, int kind)
{
    if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) || fileName.size() > 120)
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    // Lower-cased first, so Pizza.PNG and pizza.png give the same drawing.
    return QHttpServerResponse("image/png", drawnPicture(fileName.toLower(), kind));
}

// Judged by the leading bytes, whatever extension the requested name has.
QByteArray pictureType(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8"))
        return "image/jpeg";
    return "application/octet-stream";
}

}   // namespace

// The posted picture is looked up before pictureReply tests the name, so it is served even if its
// name does not end in .png.
void BackendStub::registerPictureRoutes()
{
    // A picture posted with an item is served as it came; the rest are drawn.
    route(QStringLiteral("/FoodItemImages/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &file) {
        if (const std::optional<QByteArray> posted = uploadedItemPicture(file))
            return QHttpServerResponse(pictureType(*posted), *posted);
        return pictureReply(file, 0);
    });
    route(QStringLiteral("/DealImage/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &file) {
        if (const std::optional<QByteArray> posted = uploadedDealPicture(file))
            return QHttpServerResponse(pictureType(*posted), *posted);
        return pictureReply(file, 1);
    });
    route(QStringLiteral("/CategoryImages/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &file) {
        if (const std::optional<QByteArray> posted = uploadedCategoryPicture(file))
            return QHttpServerResponse(pictureType(*posted), *posted);
        return pictureReply(file, 2);
    });
}
