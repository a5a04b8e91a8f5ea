/*
 * Shows the delivery zones on a tile map and, in edit mode, lets the user shape the working zone
 * there. The controller holds the shared state: the map area draws from it and writes drags and
 * taps back to it, while the surrounding canvas supplies the header, buttons and floating panels.
 * The controller's change signal leads to one refresh that recomputes texts, visibility, gestures
 * and positions and then repaints the map. The edit controls are created in edit mode alone, so
 * code touching them must check that mode first.
 */
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"

#include "admin_module/delivery_zone/service/location_service.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/delivery_zone_app_strings.h"
#include "admin_module/delivery_zone/view/zone_controls.h"
#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace deliveryzone {

using l10n::tr;

namespace {

const QColor kAmber(0xFF, 0xB3, 0x00);
constexpr double kCornerTapRadius = 18;
constexpr double kDragThreshold = 8;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Where a zone's name goes: the plain average of a polygon's corners, so corners at latitudes 10,
// 10 and 13 give 11. Circles, and polygons without corners, fall back to the stored centre; this
// also avoids dividing by zero.
GeoPoint labelPosition(const DeliveryZoneModel &zone)
{
    if (zone.shapeType != ZoneShapeType::polygon || zone.polygonPoints.isEmpty())
        return zone.center;
    GeoPoint mean{0, 0};
    for (const GeoPoint &corner : zone.polygonPoints) {
        mean.latitude += corner.latitude;
        mean.longitude += corner.longitude;
    }
    return {mean.latitude / double(zone.polygonPoints.size()), mean.longitude / double(zone.polygonPoints.size())};
}

// The filled form marks the current choice and the outlined one the alternatives. A single arg()
// call replaces both %1 places, so the border always matches the fill or the text.
QString buttonStyle(bool filled, const QColor &colour)
{
    return filled ? QStringLiteral("QPushButton{background:%1;color:white;border:1.5px solid %1;border-radius:6px;"
                                   "padding:6px 14px;font-weight:500;}")
                        .arg(colour.name())
                  : QStringLiteral("QPushButton{background:white;color:%1;border:1.5px solid %1;border-radius:6px;"
                                   "padding:6px 14px;font-weight:500;}")
                        .arg(colour.name());
}

QString toolStyle()
{
    return QStringLiteral("QPushButton{border:none;background:transparent;padding:4px 8px;color:#333;}"
                          "QPushButton:disabled{color:#aaa;}");
}

}   // namespace

// Both figures are rounded to two decimals from the same kilometre value: 5 gives "3.11 miles
// (5.00 km)".
QString formatDistanceKmMiles(double km)
{
    return QString::number(km * 0.621371, 'f', 2) + QStringLiteral(" miles (") + QString::number(km, 'f', 2)
           + QStringLiteral(" km)");
}

ZoneTileServers ZoneTileServers::fromSettings()
{
    const ApiSettings settings = serverSettings();
    const QUrl main = settings.baseUrl(ApiEndpoint::Main);
    // A service whose address equals the main server's counts as having none of its own. Its path
    // is then replaced, while the scheme, host and port stay those of the main server.
    const auto server = [&](const char *name, const char *standInPath) {
        QUrl url = settings.service(QString::fromLatin1(name)).url;
        // No server of its own: the stand-in's drawings.
        if (url == main)
            url.setPath(QString::fromLatin1(standInPath));
        return url;
    };
    return {server("street_tiles", "/map-tiles/street"), server("satellite_tiles", "/map-tiles/satellite")};
}

// The two layers number their tiles in a different order. Zoom 12, column 5, row 9 ends in
// /12/5/9.png for the street layer but in /tile/12/9/5 for the satellite one; swapping them would
// fetch the wrong places.
QUrl ZoneTileServers::tile(bool satellite, int zoom, int column, int row) const
{
    QUrl url = satellite ? this->satellite : street;
    QString path = url.path();
    // Both patterns begin with a slash, so one at the end of the configured path is dropped to
    // avoid a double slash.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (satellite)
        path += QStringLiteral("/ArcGIS/rest/services/World_Imagery/MapServer/tile/%1/%2/%3")
                    .arg(zoom)
                    .arg(row)
                    .arg(column);
    else
        path += QStringLiteral("/%1/%2/%3.png").arg(zoom).arg(column).arg(row);
    url.setPath(path);
    return url;
}

// ---------------------------------------------------------------------------

ZoneMapArea::ZoneMapArea(DeliveryZoneController &zones, NetworkImageCache &tiles, bool editMode, QWidget *parent)
    : TileMapView(tiles, parent), m_zones(zones), m_editMode(editMode)
{
    // The base class emits this only for presses that overlayPress turned down, so a grabbed
    // handle or corner does not also arrive as a tap.
    connect(this, &TileMapView::tapped, this, &ZoneMapArea::onTap);
}

// Screen positions of the four radius handles, computed afresh from the centre and radius so that
// drawing and hit testing agree. The order matters: paintOverlay pairs these with its chevron
// angles by index.
QList<QPointF> ZoneMapArea::handlePositions() const
{
    QList<QPointF> positions;
    for (double bearing : {90.0, 0.0, 180.0, 270.0})
        positions.append(
            toScreen(LocationService::calculatePerimeterPoint(m_zones.center(), m_zones.radiusKm(), bearing)));
    return positions;
}

// Later drawing covers earlier drawing, so the order sets the layers: circles, the working
// outline, saved polygons, the working fill, the pin, the name labels and finally the handles or
// corners, which must stay visible to be grabbed.
void ZoneMapArea::paintOverlay(QPainter &painter)
{
    const bool circleEdit = m_editMode && m_zones.shapeType() == ZoneShapeType::circle;
    const bool polygonEdit = m_editMode && m_zones.shapeType() == ZoneShapeType::polygon;
    const auto drawCircle = [&](GeoPoint center, double radiusKm, QColor fill, QColor border, double width) {
        // The radius is scaled at the centre's latitude and used in both directions, so a zone of
        // 2 km on ground that takes 0.05 pixels per metre is drawn with a radius of 100 pixels.
        const double radius = radiusKm * 1000 * pixelsPerMetre(center.latitude);
        painter.setPen(QPen(border, width));
        painter.setBrush(fill);
        painter.drawEllipse(toScreen(center), radius, radius);
    };
    const auto screenPolygon = [&](const QList<GeoPoint> &corners) {
        QPolygonF polygon;
        for (const GeoPoint &corner : corners)
            polygon.append(toScreen(corner));
        return polygon;
    };

    for (const DeliveryZoneModel &zone : m_zones.zones())
        if (zone.shapeType == ZoneShapeType::circle)
            drawCircle(zone.center, zone.radiusKm, withAlpha(zone.parsedColor(), 0.35), zone.parsedColor(), 2);
    if (circleEdit)
        drawCircle(m_zones.center(), m_zones.radiusKm(), withAlpha(kBrandTeal, 0.2), kBrandTeal, 2.5);

    // Two corners show as an open segment; from three on, the first corner is repeated to close
    // the outline. A single corner has no line and appears only as its round marker.
    const QList<GeoPoint> &working = m_zones.polygonPoints();
    if (polygonEdit && working.size() >= 2) {
        QPolygonF line = screenPolygon(working);
        if (working.size() >= 3)
            line.append(line.first());
        painter.setPen(QPen(kZoneRed, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
    }
    // Saved polygons with fewer than three corners enclose nothing and are skipped here, though
    // their name label is still drawn below.
    for (const DeliveryZoneModel &zone : m_zones.zones())
        if (zone.shapeType == ZoneShapeType::polygon && zone.polygonPoints.size() >= 3) {
            painter.setPen(QPen(zone.parsedColor(), 2));
            painter.setBrush(withAlpha(zone.parsedColor(), 0.35));
            painter.drawPolygon(screenPolygon(zone.polygonPoints));
        }
    if (polygonEdit && working.size() >= 3) {
        painter.setPen(QPen(kZoneRed, 2.5));
        painter.setBrush(withAlpha(kZoneRed, 0.26));
        painter.drawPolygon(screenPolygon(working));
    }

    // The restaurant's pin, its tip on the position.
    const QPointF tip = toScreen(m_zones.restaurantLocation());
    // The path climbs from the tip to the left side of the head, 25 pixels up, sweeps clockwise
    // over the top (a start of 180 degrees and a span of -180), and comes down the right side to
    // the tip. All offsets are in pixels, so the pin keeps its size at every zoom.
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-4, -12), tip + QPointF(-13, -18), tip + QPointF(-13, -25));
    pin.arcTo(QRectF(tip.x() - 13, tip.y() - 36, 26, 22), 180, -180);
    pin.cubicTo(tip + QPointF(13, -18), tip + QPointF(4, -12), tip);
    painter.setPen(QPen(QColor(0x9B, 0x1C, 0x1C), 1));
    painter.setBrush(kZoneRed);
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(tip + QPointF(0, -25), 4.5, 4.5);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetricsF metrics(bold);
    for (const DeliveryZoneModel &zone : m_zones.zones()) {
        const QPointF at = toScreen(labelPosition(zone));
        // Long names are cut to 124 pixels. With 8 pixels of padding on either side the box is at
        // most about 140 wide, and it is centred on the label position.
        const QString text = metrics.elidedText(zone.name, Qt::ElideRight, 124);
        const QRectF box(at.x() - (metrics.horizontalAdvance(text) + 16) / 2, at.y() - 12,
                         metrics.horizontalAdvance(text) + 16, 24);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(QColor(0x21, 0x21, 0x21));
        painter.drawText(box, Qt::AlignCenter, text);
    }

    if (circleEdit) {
        const QList<QPointF> handles = handlePositions();
        const QList<double> angles{0, -90, 90, 180};   // the chevron of each handle
        for (int i = 0; i < handles.size(); ++i) {
            painter.setPen(QPen(kBrandTeal, 2));
            painter.setBrush(Qt::white);
            painter.drawEllipse(handles[i], 15, 15);
            // One right-pointing chevron is drawn around the origin and turned for each handle.
            // Without the restore, the next handle would be placed in the moved and rotated
            // coordinates.
            painter.save();
            painter.translate(handles[i]);
            painter.rotate(angles[i]);
            painter.setPen(QPen(kBrandTeal, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({QPointF(-3, -5), QPointF(3, 0), QPointF(-3, 5)}));
            painter.restore();
        }
    }
    if (polygonEdit) {
        for (int i = 0; i < working.size(); ++i) {
            // With no corner selected the optional is empty and equals no index, so every corner
            // gets the plain look.
            const bool selected = m_zones.selectedPointIndex() == i;
            const QPointF at = toScreen(working[i]);
            const double radius = selected ? 15 : 12;
            painter.setPen(Qt::NoPen);
            // A translucent disc 2 pixels lower serves as the shadow; it has to be painted before
            // the white marker that covers most of it.
            painter.setBrush(QColor(0, 0, 0, selected ? 70 : 35));
            painter.drawEllipse(at + QPointF(0, 2), radius + 1, radius + 1);
            painter.setPen(QPen(selected ? kAmber : kZoneRed, selected ? 3 : 2));
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, radius, radius);
            // The move symbol: a cross of four short arrows.
            painter.setPen(QPen(QColor(0x42, 0x42, 0x42), 1.5, Qt::SolidLine, Qt::RoundCap));
            const double arm = radius * 0.5;
            painter.drawLine(at + QPointF(-arm, 0), at + QPointF(arm, 0));
            painter.drawLine(at + QPointF(0, -arm), at + QPointF(0, arm));
        }
    }
}

// Returning true claims the press, and the base class then routes the moves and the release here.
// Returning false leaves it to panning or a tap. The dragging flag set on a hit is what refresh
// reads to switch the map's gestures off.
bool ZoneMapArea::overlayPress(QPointF at)
{
    if (!m_editMode)
        return false;
    if (m_zones.shapeType() == ZoneShapeType::circle) {
        for (const QPointF &handle : handlePositions())
            if (QLineF(handle, at).length() <= 15) {
                m_handleDrag = true;
                m_zones.setDraggingHandle(true);
                return true;
            }
        return false;
    }
    const QList<GeoPoint> &corners = m_zones.polygonPoints();
    // The topmost (last drawn) corner under the pointer.
    for (int i = int(corners.size()) - 1; i >= 0; --i) {
        // The hit radius equals the drawn one, 15 for the selected corner and 12 for the others,
        // so what looks grabbable is.
        const double radius = m_zones.selectedPointIndex() == i ? 15 : 12;
        if (QLineF(toScreen(corners[i]), at).length() > radius)
            continue;
        m_corner = i;
        m_pointerDownPosition = at;
        m_pointerMoved = false;
        // This must be noted before the corner is selected below; afterwards every pressed corner
        // would look as if it had been selected already, and the release would deselect it at
        // once.
        m_pointWasSelected = m_zones.selectedPointIndex() == i;
        if (!m_pointWasSelected)
            m_zones.selectPolygonPoint(i);
        m_zones.setDraggingHandle(true);
        return true;
    }
    return false;
}

void ZoneMapArea::overlayMove(QPointF at)
{
    if (m_handleDrag) {
        // The new radius is the distance from the centre to the pointer, whatever its direction,
        // so all four handles act alike and there is no need to remember which one was grabbed.
        m_zones.updateRadiusKm(LocationService::calculateDistanceKm(m_zones.center(), toGeo(at)));
        update();
        return;
    }
    if (!m_corner)
        return;
    // Shorter moves are ignored so that a slightly shaky click selects a corner without shifting
    // it: 5 pixels do nothing, 9 move the corner to the pointer. Once passed, the threshold no
    // longer applies, even if the pointer comes back.
    if (!m_pointerMoved) {
        if (m_pointerDownPosition && QLineF(*m_pointerDownPosition, at).length() < kDragThreshold)
            return;
        m_pointerMoved = true;
    }
    m_zones.updatePolygonPoint(*m_corner, toGeo(at));
    update();
}

// Ends either kind of drag. A still click on a corner toggles it: the first click selects it on
// the press and the release leaves it so, while a second click finds it already selected and
// deselects it here. A drag keeps the selection.
void ZoneMapArea::overlayRelease(QPointF)
{
    m_zones.setDraggingHandle(false);
    if (m_handleDrag) {
        m_handleDrag = false;
        return;
    }
    if (m_corner && !m_pointerMoved && m_pointWasSelected && m_zones.selectedPointIndex() == m_corner)
        m_zones.deselectPolygonPoint();
    m_corner.reset();
    m_pointerDownPosition.reset();
}

// A tap in edit mode moves a circle's centre or adds a polygon corner. While a handle is being
// dragged it is ignored, as it is outside edit mode.
void ZoneMapArea::onTap(GeoPoint where)
{
    if (!m_editMode || m_zones.isDraggingHandle())
        return;
    if (m_zones.shapeType() == ZoneShapeType::circle) {
        m_zones.setCenter(where);
        return;
    }
    const QPointF tapped = toScreen(where);
    // Taps within 18 pixels of a corner add nothing. This reaches past the 12 or 15 pixels that
    // grab a corner, so a near miss at 16 pixels does not drop a second corner beside the first.
    // The tiny tolerance absorbs rounding from converting the position to a place and back.
    for (const GeoPoint &corner : m_zones.polygonPoints())
        if (QLineF(toScreen(corner), tapped).length() <= kCornerTapRadius + 1e-6)
            return;
    m_zones.addPolygonPoint(where);
}

// ---------------------------------------------------------------------------

ZoneMapCanvas::ZoneMapCanvas(DeliveryZoneController &zones, NetworkImageCache &tiles, bool editMode, bool fillHeight,
                             QWidget *parent)
    : QWidget(parent), m_zones(zones), m_editMode(editMode), m_servers(ZoneTileServers::fromSettings())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("zoneMapHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector names the header itself, so its border and corners do not spread to the labels
    // inside it.
    header->setStyleSheet(QStringLiteral("#zoneMapHeader{background:white;border:1px solid #E0E0E0;"
                                         "border-top-left-radius:10px;border-top-right-radius:10px;}"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 10, 14, 10);
    auto *picture = new QLabel(header);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/delivery_setup.svg"), QSize(40, 40)));
    headerRow->addWidget(picture);
    auto *texts = new QVBoxLayout;
    m_title = new QLabel(header);
    m_title->setStyleSheet(QStringLiteral("font-weight:600;font-size:15px;color:#212121;"));
    m_subtitle = new QLabel(header);
    m_subtitle->setStyleSheet(QStringLiteral("color:#757575;font-size:12px;"));
    // Without an explicit minimum the label would insist on the width of its whole text, and the
    // header could not shrink far enough for the shortening in refresh to matter.
    m_subtitle->setMinimumWidth(40);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    headerRow->addLayout(texts, 1);
    if (editMode) {
        m_shapeButton = new QPushButton(header);
        m_circleButton = new QPushButton(header);
        m_cancelButton = new QPushButton(l10n::tr("cancel"), header);
        m_cancelButton->setStyleSheet(buttonStyle(false, kZoneRed));
        for (QPushButton *button : {m_shapeButton, m_circleButton, m_cancelButton})
            headerRow->addWidget(button);
        connect(m_shapeButton, &QPushButton::clicked, this, [this] { m_zones.setShapeType(ZoneShapeType::polygon); });
        connect(m_circleButton, &QPushButton::clicked, this, [this] { m_zones.setShapeType(ZoneShapeType::circle); });
        // Cancelling just leaves the screen; nothing in the controller is reset here.
        connect(m_cancelButton, &QPushButton::clicked, this, [] { navigatorKey().pop(); });
    }
    column->addWidget(header);

    m_map = new ZoneMapArea(zones, tiles, editMode, this);
    // The layer is looked up whenever a tile address is asked for, so switching between street and
    // satellite needs no new function, just a repaint.
    m_map->setTileUrl(
        [this](int zoom, int x, int y) { return m_servers.tile(m_zones.useSatelliteTiles(), zoom, x, y); });
    if (fillHeight)
        column->addWidget(m_map, 1);
    else {
        m_map->setFixedHeight(420);
        column->addWidget(m_map);
    }

    // The map type switch.
    m_typeSwitch = new QWidget(m_map);
    m_typeSwitch->setObjectName(QStringLiteral("mapTypeSwitch"));
    m_typeSwitch->setAttribute(Qt::WA_StyledBackground);
    m_typeSwitch->setStyleSheet(QStringLiteral("#mapTypeSwitch{background:white;border-radius:8px;}"));
    auto *switchRow = new QHBoxLayout(m_typeSwitch);
    switchRow->setContentsMargins(3, 3, 3, 3);
    switchRow->setSpacing(2);
    m_standard = new QPushButton(m_typeSwitch);
    m_satellite = new QPushButton(m_typeSwitch);
    switchRow->addWidget(m_standard);
    switchRow->addWidget(m_satellite);
    connect(m_standard, &QPushButton::clicked, this, [this] { m_zones.setUseSatelliteTiles(false); });
    connect(m_satellite, &QPushButton::clicked, this, [this] { m_zones.setUseSatelliteTiles(true); });

    if (editMode) {
        // Created without a parent because the scroll area takes it over in setWidget and places
        // it inside its viewport.
        m_toolbar = new QWidget;
        m_toolbar->setObjectName(QStringLiteral("polygonToolbar"));
        auto *toolRow = new QHBoxLayout(m_toolbar);
        toolRow->setContentsMargins(8, 2, 8, 2);
        toolRow->setSpacing(2);
        m_pointCount = new QLabel(m_toolbar);
        m_pointCount->setStyleSheet(QStringLiteral("font-weight:600;padding:0 6px;"));
        m_undo = new QPushButton(m_toolbar);
        m_clean = new QPushButton(m_toolbar);
        m_deletePoint = new QPushButton(m_toolbar);
        m_clear = new QPushButton(m_toolbar);
        toolRow->addWidget(m_pointCount);
        for (QPushButton *button : {m_undo, m_clean, m_deletePoint, m_clear}) {
            button->setStyleSheet(toolStyle());
            toolRow->addWidget(button);
        }
        // The normal text colour is swapped for red on the two destructive buttons; the grey of
        // the disabled state stays as it was.
        m_deletePoint->setStyleSheet(toolStyle().replace(QStringLiteral("#333"), kZoneRed.name()));
        m_clear->setStyleSheet(toolStyle().replace(QStringLiteral("#333"), kZoneRed.name()));
        auto *scroller = new QScrollArea(m_map);
        scroller->setObjectName(QStringLiteral("polygonToolbarScroll"));
        scroller->setWidget(m_toolbar);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setStyleSheet(QStringLiteral("QScrollArea,#polygonToolbar{background:white;border-radius:8px;}"));
        connect(m_undo, &QPushButton::clicked, this, [this] { m_zones.removeLastPolygonPoint(); });
        connect(m_clean, &QPushButton::clicked, this, [this] { m_zones.sortPolygonPoints(); });
        connect(m_deletePoint, &QPushButton::clicked, this, [this] {
            // The selection is optional, and reading an empty one is undefined, so it is checked
            // first.
            if (m_zones.selectedPointIndex())
                m_zones.removePolygonPointAt(*m_zones.selectedPointIndex());
        });
        connect(m_clear, &QPushButton::clicked, this, [this] { m_zones.clearPolygonPoints(); });

        m_radiusBadge = new QLabel(m_map);
        m_radiusBadge->setStyleSheet(
            QStringLiteral("background:white;border-radius:8px;padding:6px 10px;font-weight:500;color:#212121;"));

        // On narrow windows these two stand in for the header's shape buttons, which refresh hides
        // there.
        m_roundButtons = new QWidget(m_map);
        auto *roundColumn = new QVBoxLayout(m_roundButtons);
        roundColumn->setContentsMargins(0, 0, 0, 0);
        roundColumn->setSpacing(8);
        m_roundCircle = new QToolButton(m_roundButtons);
        m_roundPencil = new QToolButton(m_roundButtons);
        m_roundCircle->setText(QStringLiteral("◯"));
        m_roundPencil->setText(QStringLiteral("✎"));
        for (QToolButton *button : {m_roundCircle, m_roundPencil}) {
            button->setFixedSize(44, 44);
            roundColumn->addWidget(button);
        }
        connect(m_roundCircle, &QToolButton::clicked, this, [this] { m_zones.setShapeType(ZoneShapeType::circle); });
        connect(m_roundPencil, &QToolButton::clicked, this, [this] { m_zones.setShapeType(ZoneShapeType::polygon); });
    }

    // This comes last because refresh touches the widgets built above. The first call fills in the
    // texts and styles, which are mostly left unset during construction.
    connect(&m_zones, &DeliveryZoneController::changed, this, &ZoneMapCanvas::refresh);
    refresh();
}

// The window's width decides, not the canvas's own, so a canvas in a slim column of a wide window
// keeps the wide layout.
bool ZoneMapCanvas::narrow() const
{
    const QWidget *top = window();
    return (top ? top->width() : width()) < kZoneNarrowBelow;
}

void ZoneMapCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows must not reset the camera, or the user's own panning and zooming would be lost
    // on returning to the screen.
    if (m_cameraSet)
        return;
    // Once: on the middle of the saved zones, else on the restaurant.
    m_cameraSet = true;
    GeoPoint start = m_zones.restaurantLocation();
    if (!m_zones.zones().isEmpty()) {
        start = {0, 0};
        // Averages the stored centres, for polygons too: centres at latitudes 10 and 12 start the
        // map at 11. The emptiness check above keeps the division valid.
        for (const DeliveryZoneModel &zone : m_zones.zones()) {
            start.latitude += zone.center.latitude;
            start.longitude += zone.center.longitude;
        }
        start.latitude /= double(m_zones.zones().size());
        start.longitude /= double(m_zones.zones().size());
    }
    m_map->setCamera(start, 12.5);
}

void ZoneMapCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The shortened subtitle, the narrow layout and the panel positions all depend on the size, so
    // they are worked out again.
    refresh();
}

// Brings every control in line with the controller's state. It is run again on each change and
// resize, so it sets both sides of a choice (shown and hidden, filled and outlined) rather than
// relying on what was there before.
void ZoneMapCanvas::refresh()
{
    const bool polygon = m_zones.shapeType() == ZoneShapeType::polygon;
    const bool isNarrow = narrow();
    if (m_editMode) {
        m_title->setText(m_zones.editingZoneId() ? DeliveryZoneAppStrings::editDeliveryZone()
                                                 : DeliveryZoneAppStrings::createDeliveryZone());
        const QString subtitle = polygon ? DeliveryZoneAppStrings::tapOnMapToPlacePolygonPoints()
                                         : DeliveryZoneAppStrings::dragToAdjustRadius();
        // The text is cut to the label's present width, and the tooltip carries it in full.
        m_subtitle->setText(
            m_subtitle->fontMetrics().elidedText(subtitle, Qt::ElideRight, std::max(40, m_subtitle->width())));
        m_subtitle->setToolTip(subtitle);
        m_shapeButton->setText(DeliveryZoneAppStrings::btnAddZoneShape());
        m_circleButton->setText(DeliveryZoneAppStrings::btnAddZoneCircle());
        m_shapeButton->setStyleSheet(buttonStyle(polygon, kBrandTeal));
        m_circleButton->setStyleSheet(buttonStyle(!polygon, kBrandTeal));
        for (QPushButton *button : {m_shapeButton, m_circleButton, m_cancelButton})
            button->setVisible(!isNarrow);
    } else {
        m_title->setText(l10n::tr("addedZonesSection"));
        m_subtitle->setText(DeliveryZoneAppStrings::showingDeliveryZonesOnMap(int(m_zones.zones().size())));
    }

    const bool satellite = m_zones.useSatelliteTiles();
    m_standard->setText(DeliveryZoneAppStrings::mapTileStandard());
    m_satellite->setText(DeliveryZoneAppStrings::mapTileSatellite());
    const auto switchStyle = [](bool active) {
        return active ? QStringLiteral("QPushButton{background:#E0F4F2;color:#0AA89E;font-weight:bold;border:none;"
                                       "border-radius:6px;padding:5px 10px;}")
                      : QStringLiteral("QPushButton{background:transparent;color:#424242;border:none;"
                                       "border-radius:6px;padding:5px 10px;}");
    };
    m_standard->setStyleSheet(switchStyle(!satellite));
    m_satellite->setStyleSheet(switchStyle(satellite));

    if (m_editMode) {
        const int corners = int(m_zones.polygonPoints().size());
        m_pointCount->setText(DeliveryZoneAppStrings::points(int(corners)));
        m_undo->setText(DeliveryZoneAppStrings::undo());
        m_clean->setText(DeliveryZoneAppStrings::cleanShape());
        m_deletePoint->setText(DeliveryZoneAppStrings::deletePoint());
        m_clear->setText(DeliveryZoneAppStrings::clear());
        // Undo and clear need at least one corner; tidying the shape needs three, the fewest that
        // form a polygon.
        m_undo->setEnabled(corners >= 1);
        m_clean->setEnabled(corners >= 3);
        m_deletePoint->setVisible(m_zones.selectedPointIndex().has_value());
        m_clear->setEnabled(corners >= 1);
        // The toolbar's parent is the viewport and the viewport's parent is the scroll area.
        // Hiding the toolbar alone would leave the white scroll area on the map.
        m_toolbar->parentWidget()->parentWidget()->setVisible(polygon);
        m_radiusBadge->setText(DeliveryZoneAppStrings::radius() + QStringLiteral(": ")
                               + formatDistanceKmMiles(m_zones.radiusKm()));
        m_radiusBadge->setVisible(!polygon);
        m_roundButtons->setVisible(isNarrow);
        const auto roundStyle = [](bool current) {
            return current ? QStringLiteral("QToolButton{background:white;border:2px solid #0AA89E;border-radius:22px;"
                                            "font-size:18px;}")
                           : QStringLiteral("QToolButton{background:white;border:1px solid #BDBDBD;border-radius:22px;"
                                            "font-size:18px;}");
        };
        m_roundCircle->setStyleSheet(roundStyle(!polygon));
        m_roundPencil->setStyleSheet(roundStyle(polygon));
    }
    // While a handle or corner is being dragged, the wheel and double clicks must not move the map
    // beneath it.
    m_map->setGesturesEnabled(!m_zones.isDraggingHandle());
    // Positions come after the texts and styles, since the panels are measured by their contents.
    placeOverlays();
    m_map->update();
}

void ZoneMapCanvas::placeOverlays()
{
    const QSize area = m_map->size();
    const bool isNarrow = narrow();
    m_typeSwitch->adjustSize();
    m_typeSwitch->move(12, 12);
    m_typeSwitch->raise();
    // The remaining panels do not exist outside edit mode.
    if (!m_editMode)
        return;
    QWidget *scroller = m_toolbar->parentWidget()->parentWidget();
    const int toolbarWidth = m_toolbar->sizeHint().width();
    const int toolbarHeight = m_toolbar->sizeHint().height() + 4;
    // A narrow map gives the toolbar its own row below the type switch, with 12 pixels free on
    // either side.
    if (isNarrow)
        scroller->setGeometry(12, 54, std::max(0, area.width() - 24), toolbarHeight);
    else {
        // The 36 pixels are three gaps of 12: left of the switch, between the two, and right of
        // the toolbar. On a map 500 wide with a switch of 160, a toolbar wanting 404 gets 304 and
        // starts at 184, 12 past the switch.
        const int width = std::min(toolbarWidth + 4, std::max(0, area.width() - m_typeSwitch->width() - 36));
        scroller->setGeometry(area.width() - 12 - width, 16, width, toolbarHeight);
    }
    scroller->raise();
    m_radiusBadge->adjustSize();
    // On narrow windows the badge shares the corner with the round buttons: a margin of 16, the
    // 44-pixel button and a gap of 10 make 70.
    m_radiusBadge->move(area.width() - (isNarrow ? 70 : 16) - m_radiusBadge->width(),
                        area.height() - 16 - m_radiusBadge->height());
    m_radiusBadge->raise();
    m_roundButtons->adjustSize();
    m_roundButtons->move(area.width() - 16 - m_roundButtons->width(), area.height() - 16 - m_roundButtons->height());
    m_roundButtons->raise();
}

}   // namespace deliveryzone
