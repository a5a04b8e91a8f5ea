// The shop's logo under the admin endpoint's logo folder: the file named by
// the shop details' "ShopLogo", drawn here so the stand-in ships no image
// file. Any other name is not found.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shapes only: the stand-in runs without a GUI, so no font can be drawn.
// The shop's name picks the colour, so another name gets another logo.
QByteArray drawnLogo(const QString &shopName)
{
    QImage image(360, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brand = QColor::fromHsv(int(qHash(shopName) % 360), 200, 170);
    // A round badge with a cloche, and two bars standing for the name.
    painter.setPen(Qt::NoPen);
    painter.setBrush(brand);
    painter.drawEllipse(QRectF(10, 10, 120, 120));
    painter.setBrush(Qt::white);
    QPainterPath cloche;
    cloche.moveTo(35, 90);
    cloche.arcTo(QRectF(35, 40, 70, 100), 180, -180);
    cloche.closeSubpath();
    painter.drawPath(cloche);
    painter.drawRect(QRectF(28, 90, 84, 8));
    painter.drawEllipse(QRectF(63, 32, 14, 14));
    painter.setBrush(QColor(0x1F, 0x29, 0x33));
    painter.drawRoundedRect(QRectF(150, 42, 200, 24), 12, 12);
    painter.setBrush(brand);
    painter.drawRoundedRect(QRectF(150, 80, 140, 16), 8, 8);
    painter.end();
    return stubroutes::pngBytes(image);
}

}   // namespace

void BackendStub::registerShopLogoRoutes()
{
    route(QStringLiteral("/LogoImages/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &file) {
        const nlohmann::ordered_json &details = m_seed.value("shop_details", nlohmann::ordered_json::object());
        const QString logo =
            QString::fromStdString(stubroutes::text(details.value("ShopLogo", nlohmann::ordered_json())));
        if (logo.isEmpty() || file != logo)
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(
            "image/png",
            drawnLogo(QString::fromStdString(stubroutes::text(details.value("ShopName", nlohmann::ordered_json())))));
    });
}
