/*
 * Encodes text into flat arrays of dark and light modules, a single row for Code 128 and a square
 * for QR, and reports a refused text through the result's error string instead of throwing.
 */
#include "print_module/service/plugin/print_backend.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

#include <exception>

namespace print_backend {

print::BarcodeModules code128(const QString &payload)
{
    print::BarcodeModules out;
    try {
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(payload.toStdWString(), 0, 1);
        out.width = matrix.width();
        out.height = 1;
        out.dark.resize(out.width);
        for (int x = 0; x < out.width; ++x)
            out.dark[x] = matrix.get(x, 0) ? 1 : 0;
    } catch (const std::exception &e) {
        // Whatever was filled in before the throw is dropped, so an error comes with no modules.
        out = {};
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

print::BarcodeModules qr(const QByteArray &utf8, int level)
{
    print::BarcodeModules out;
    QRcode *code = QRcode_encodeString8bit(utf8.constData(), 0, QRecLevel(level));
    if (!code) {
        out.error = QStringLiteral("the text does not fit a QR code");
        return out;
    }
    out.width = code->width;
    out.height = code->width;
    out.dark.resize(qsizetype(out.width) * out.height);
    // Bit 0 of a libqrencode byte is the colour, 1 for dark; the higher bits tell the module's
    // role and are masked off.
    for (qsizetype i = 0; i < out.dark.size(); ++i)
        out.dark[i] = char(code->data[i] & 1);
    QRcode_free(code);
    return out;
}

}   // namespace print_backend
