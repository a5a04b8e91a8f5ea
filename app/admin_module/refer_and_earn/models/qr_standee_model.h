#pragma once

#include "core/utils/json_utils.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace referearn {

// The printable standee of one campaign: its texts, the logo and its size,
// the background and the link of its QR code. A change makes a copy.
struct QrStandeeModel {
    int qrId = 0;   // 0 or less: not stored yet
    int campaignId = 0;
    int shopId = 0;
    QString restaurantName;
    QString subTitle = QStringLiteral("Refer & Earn");
    QString offerText;
    QString buttonText = QStringLiteral("Scan to refer a friend");
    QString footerText = QStringLiteral("Powered by Tablorix");
    QString qrData;
    QString logo;
    std::optional<QByteArray> logoBytes;   // never sent
    QString logoSize = QStringLiteral("10");
    double logoSizePercent = 10;
    QRgb backgroundColor = 0xFFFFFFFF;
    QString backgroundColorHex = QStringLiteral("#FFFFFF");
    int createdBy = 0;
    int modifiedBy = 0;

    // Throws textform::MapFormError when a text member holds another kind.
    static QrStandeeModel fromJson(const jsonutil::Json &map);
    jsonutil::Json toSaveJson() const;
    jsonutil::Json toUpdateJson() const;

    QrStandeeModel withBackground(QRgb colour) const;

    // Relative luminance below one half (WCAG 2.0).
    bool isDarkBackground() const;

    // "#" and the red, green and blue bytes in upper-case hexadecimal.
    static QString colorToHex(QRgb colour);
    // "#14b8a6", "14B8A6", "0xFF14B8A6" or "FF14B8A6"; white when blank or unreadable.
    static QRgb colorFromHex(const QString &text);

private:
    jsonutil::Json commonJson() const;
};

}   // namespace referearn
