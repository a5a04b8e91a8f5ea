/*
 * Counts the pages of a PDF and renders one of them to grey pixels with QPdfDocument. Both
 * functions open the document afresh from the bytes, keep nothing between calls, and answer a
 * document that does not load with 0 or a null image.
 */
#include "print_module/service/plugin/print_backend.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <algorithm>
#include <cmath>

namespace print_backend {

int pdfPageCount(const QByteArray &pdf)
{
    // The document reads from the buffer while it is in use, so the bytes and the buffer are
    // declared before it and outlive it.
    QByteArray copy = pdf;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&in);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : 0;
}

QImage renderPdfPage(const QByteArray &pdf, int index, int widthPx)
{
    QByteArray copy = pdf;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&in);
    if (document.status() != QPdfDocument::Status::Ready || index < 0 || index >= document.pageCount() || widthPx <= 0)
        return {};
    const QSizeF points = document.pagePointSize(index);
    if (points.width() <= 0)
        return {};
    // The height follows the page's proportions: 200 × 400 points at 384 dots wide give 768 rows.
    // A very flat page still gets one row.
    const int heightPx = std::max(1, int(std::lround(points.height() * widthPx / points.width())));
    // Without anti-aliasing: the printer prints each dot black or white, and
    // aliased edges render faster and threshold cleanly.
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::TextAliased
                           | QPdfDocumentRenderOptions::RenderFlag::ImageAliased
                           | QPdfDocumentRenderOptions::RenderFlag::PathAliased);
    QImage rendered = document.render(index, QSize(widthPx, heightPx), options);
    if (rendered.format() != QImage::Format_ARGB32)
        rendered = rendered.convertToFormat(QImage::Format_ARGB32);
    if (rendered.isNull())
        return {};
    // Onto white and to grey in one pass: the renderer leaves the page
    // transparent, and Qt's own conversions take several times as long.
    QImage grey(rendered.size(), QImage::Format_Grayscale8);
    const int width = rendered.width();
    const int height = rendered.height();
    for (int y = 0; y < height; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rendered.constScanLine(y));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb p = in[x];
            const int alpha = qAlpha(p);
            // Mixes the tone with white by its alpha: black at alpha 128 gives 255 × 127 / 255 =
            // 127. Fully transparent pixels become 255 and opaque ones keep their tone without the
            // division.
            const int tone = alpha == 0 ? 255 : qGray(p);
            out[x] = alpha == 255 || alpha == 0 ? uchar(tone) : uchar((tone * alpha + 255 * (255 - alpha)) / 255);
        }
    }
    return grey;
}

}   // namespace print_backend
