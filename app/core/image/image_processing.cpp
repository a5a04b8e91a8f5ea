/*
 * Flattens, cuts, masks and resizes pictures, and encodes the resized ones as JPEG. Transparency
 * is removed in convertToWhiteBackground, which gives RGB888 rows of three bytes per pixel; the
 * disc mask copies pixels in that layout. A cut goes through centreCutRect first and is flattened
 * afterwards, while a resize decodes, scales, flattens and encodes in that order. Null or
 * undecodable input comes out as a null image or an empty byte array.
 */
#include "core/image/image_processing.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>

namespace imageprocessing {

namespace {

int roundHalfAway(double value)
{
    return int(std::lround(value));
}

// Channel count as the source declares it: a palette picture counts the
// channels of its palette.
int channelCount(const QImage &image)
{
    // One translucent palette entry makes the whole picture count as 4 channels, even when no
    // pixel uses it; blending opaque pixels leaves them unchanged.
    if (image.colorCount() > 0) {
        const QList<QRgb> table = image.colorTable();
        const bool alpha = std::any_of(table.cbegin(), table.cend(), [](QRgb c) { return qAlpha(c) != 255; });
        return alpha ? 4 : 3;
    }
    return image.hasAlphaChannel() ? 4 : 3;
}

QImage whiteCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    return canvas;
}

struct JpegErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, and jpegErrorExit casts that
    // pointer back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<JpegErrorManager *>(info->err);
    // libjpeg does not expect error_exit to return, so control jumps back to the setjmp in
    // encodeJpeg444.
    std::longjmp(manager->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// libjpeg directly: Qt's writer always subsamples the colour to 4:2:0.
QByteArray encodeJpeg444(const QImage &source, int quality)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    JpegErrorManager error{};
    // Fills in the default handlers, so the two replacements below have to come after it.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.emit_message = jpegSilence;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    QByteArray result;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // jpeg_set_defaults gives the luma component factors of 2 x 2, which halves the colour
    // resolution both ways; 1 x 1 everywhere keeps it full. This must follow the defaults and
    // precede jpeg_start_compress.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress; the bytes are copied out
    // because the malloc'ed buffer is freed below.
    result = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

}   // namespace

QRect centreCutRect(int width, int height, double ratio)
{
    // Written as !(ratio > 0) so that NaN is refused along with zero and negative ratios.
    if (width <= 0 || height <= 0 || !(ratio > 0))
        return {};
    int cw = 0;
    int ch = 0;
    int x = 0;
    int y = 0;
    // A picture wider than the ratio loses its sides, otherwise top and bottom. At ratio 1.5, 1000
    // x 500 gives 750 x 500 at x = 125, and 600 x 600 gives 600 x 400 at y = 100.
    if (double(width) / double(height) > ratio) {
        cw = roundHalfAway(height * ratio);
        ch = height;
        x = (width - cw) / 2;
    } else {
        cw = width;
        ch = roundHalfAway(width / ratio);
        y = (height - ch) / 2;
    }
    // Rounding can reach 0 for extreme ratios: 3 x 1000 at 0.0001 gives a width of 0.1, so at
    // least one pixel is kept.
    cw = std::clamp(cw, 1, width);
    ch = std::clamp(ch, 1, height);
    x = std::clamp(x, 0, width - cw);
    y = std::clamp(y, 0, height - ch);
    return QRect(x, y, cw, ch);
}

QImage convertToWhiteBackground(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage result = whiteCanvas(image.width(), image.height());
    const bool blend = channelCount(image) == 4;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);   // straight, not premultiplied
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            int r = qRed(pixel);
            int g = qGreen(pixel);
            int b = qBlue(pixel);
            if (blend) {
                // Straight alpha is needed since the colour is multiplied by it here. Black at
                // alpha 128 gives 0 + (1 - 128/255) * 255 = 127.
                const double a = qAlpha(pixel) / 255.0;
                r = roundHalfAway(r * a + (1 - a) * 255);
                g = roundHalfAway(g * a + (1 - a) * 255);
                b = roundHalfAway(b * a + (1 - a) * 255);
            }
            out[x * 3] = uchar(r);
            out[x * 3 + 1] = uchar(g);
            out[x * 3 + 2] = uchar(b);
        }
    }
    return result;
}

QImage createCircularImage(const QImage &image)
{
    const QImage flat = convertToWhiteBackground(image);
    if (flat.isNull())
        return {};
    const int w = flat.width();
    const int h = flat.height();
    // Halves are whole numbers: 600 x 400 gives radius 200 around (300, 200), so row 200 keeps
    // columns 100 to 500. The squares are computed in 64 bits so that large sides do not overflow.
    const long long r = std::min(w, h) / 2;
    const int cx = w / 2;
    const int cy = h / 2;
    QImage result = whiteCanvas(w, h);
    for (int y = 0; y < h; ++y) {
        const uchar *in = flat.constScanLine(y);
        uchar *out = result.scanLine(y);
        const long long dy = y - cy;
        for (int x = 0; x < w; ++x) {
            const long long dx = x - cx;
            if (dx * dx + dy * dy <= r * r)
                std::copy_n(in + x * 3, 3, out + x * 3);
        }
    }
    return result;
}

QImage cropImageToAspectRatio(const QImage &image, double ratio, bool circular)
{
    const QRect cut = centreCutRect(image.width(), image.height(), ratio);
    if (cut.isEmpty())
        return {};
    // Cutting first means only the pixels that stay are blended.
    const QImage flat = convertToWhiteBackground(image.copy(cut));
    return circular ? createCircularImage(flat) : flat;
}

QByteArray resizeToJpeg(const QByteArray &bytes, int width, int height)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Has to be set before read(), which applies the orientation.
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const QImage scaled = decoded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return encodeJpeg444(convertToWhiteBackground(scaled), 100);
}

}   // namespace imageprocessing
