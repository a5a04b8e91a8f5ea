/*
 * Turns text into PNG bytes in memory: percent-encode, fetch the modules, recolour them, enlarge,
 * then save. Exceptions from these steps end in one handler that logs them, so callers test for
 * empty bytes instead of catching.
 */
#include "print_module/service/qr_image.h"

#include "print_module/service/print_page.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QUrl>

#include <exception>

namespace print {

QByteArray qrCodePng(const QString &text)
{
    try {
        // As a full address: the separators of an address stay as they are.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed(), "!*'();/?:@&=+$,#"));
        const QImage modules = printpage::qrModules(encoded, 1, 0);
        QImage picture(modules.size(), QImage::Format_ARGB32);
        for (int y = 0; y < modules.height(); ++y)
            for (int x = 0; x < modules.width(); ++x)
                picture.setPixel(x, y, modules.pixelIndex(x, y) ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
        // Nearest-neighbour scaling keeps module edges hard; smoothing would blur them. A picture
        // 25 modules wide gets 8 pixels for each module.
        const QImage scaled = picture.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !scaled.save(&buffer, "PNG"))
            throw std::runtime_error("the PNG could not be written");
        return png;
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Error generating QR code: ") + QString::fromUtf8(e.what());
        return {};
    }
}

}   // namespace print
