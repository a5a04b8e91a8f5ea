/*
 * Paints a two-coloured tile with the code's letters, taking both hues from a hash of the code, so
 * equal codes share their colours.
 */
#include "shared/phone_field/country_flag.h"

#include <QColor>
#include <QFont>
#include <QPainter>

QPixmap countryFlag(const QString &isoCode, int height)
{
    const int width = height * 3 / 2;
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const size_t hash = qHash(isoCode);
    // Remainder and quotient give two hues: a hash of 725 yields 5 for the top and 2 for the
    // bottom.
    const QColor top = QColor::fromHsv(int(hash % 360), 150, 200);
    const QColor bottom = QColor::fromHsv(int((hash / 360) % 360), 120, 170);
    painter.setPen(Qt::NoPen);
    painter.setBrush(top);
    painter.drawRoundedRect(QRectF(0, 0, width, height), 2, 2);
    painter.setBrush(bottom);
    painter.drawRect(QRectF(0, height / 2.0, width, height / 2.0));
    QFont font;
    // Height 16 gives 9 pixels; heights below 11 end at the minimum of 6.
    font.setPixelSize(qMax(6, height * 9 / 16));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, isoCode.toUpper());
    return pixmap;
}
