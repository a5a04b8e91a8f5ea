/*
 * Turns a rendered page into the ESC/POS bytes a thermal printer takes. The page is first drawn at
 * the printer's dot width and put into a RasterJob with the settings the conversion needs; a
 * worker thread then converts the job to black and white dots and wraps them in printer commands.
 * Failures on the worker come back as text in RasterResult and are thrown again to whoever awaits
 * toEscPosBytes(). PDF bytes and ready documents share this path.
 */
#include "print_module/service/pdf_rasterizer.h"

#include "core/prefs/app_pref.h"
#include "print_module/service/print_page.h"
#include "print_module/service/print_plugin.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace print {

int PdfRasterizer::widthDots(bool is58mm, bool isLabelMode, std::optional<double> labelWidthMm)
{
    const int paper = is58mm ? 384 : 576;
    // At 8 dots per millimetre a 50 mm label gives 400 dots, kept on the wide paper but cut to 384
    // on the 58 mm one. A fraction of a dot is dropped; a missing or non-positive width falls back
    // to the paper's.
    if (isLabelMode && labelWidthMm && *labelWidthMm > 0)
        return std::min(paper, int(*labelWidthMm * 8));
    return paper;
}

const EscPosProfile &PdfRasterizer::loadProfile()
{
    static const EscPosProfile profile;
    return profile;
}

QByteArray PdfRasterizer::rasterImage(const QImage &image)
{
    const QImage grey =
        image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // Rounded up to whole bytes: 576 dots take 72 bytes, 100 dots take 13. The band count is
    // rounded up in the same way, so a shorter last band still gets its header.
    const int rowBytes = (width + 7) / 8;
    const int bands = (height + kMaxBandRows - 1) / kMaxBandRows;
    QByteArray out;
    // Exact size: 8 header bytes per band plus the dot rows. The loops write through a raw pointer
    // with no bounds check, so a change to the header or row layout must be made here too.
    out.resize(qsizetype(8) * bands + qsizetype(rowBytes) * height);
    uchar *at = reinterpret_cast<uchar *>(out.data());
    for (int top = 0; top < height; top += kMaxBandRows) {
        // Each band its own command: many printers take only so many rows
        // in one.
        const int rows = std::min(kMaxBandRows, height - top);
        // The raster command with its mode byte, then the row width in bytes and the row count,
        // each low byte first. A width of 72 bytes is sent as 0x48 0x00.
        const uchar header[8] = {0x1d,
                                 0x76,
                                 0x30,
                                 0x00,
                                 uchar(rowBytes & 0xff),
                                 uchar((rowBytes >> 8) & 0xff),
                                 uchar(rows & 0xff),
                                 uchar((rows >> 8) & 0xff)};
        memcpy(at, header, sizeof header);
        at += sizeof header;
        for (int y = top; y < top + rows; ++y, at += rowBytes) {
            // Fetched for each row because QImage may pad its lines, so rows need not follow one
            // another directly in memory.
            const uchar *line = grey.constScanLine(y);
            const int whole = width / 8;
            for (int byte = 0; byte < whole; ++byte) {
                const uchar *p = line + byte * 8;
                // Grey values below 128 become 1, a printed dot, and the leftmost pixel goes to
                // the highest bit. Eight pixels of which only the first and last are black give
                // 0x81.
                at[byte] = uchar((p[0] < 128) << 7 | (p[1] < 128) << 6 | (p[2] < 128) << 5 | (p[3] < 128) << 4
                                 | (p[4] < 128) << 3 | (p[5] < 128) << 2 | (p[6] < 128) << 1 | (p[7] < 128));
            }
            if (whole < rowBytes) {
                uchar dots = 0;   // the padding bits of the last byte stay 0
                // For a width of 100, twelve whole bytes cover 96 pixels and the last four land in
                // bits 7 to 4.
                for (int k = 0; whole * 8 + k < width; ++k)
                    dots |= uchar(line[whole * 8 + k] < 128) << (7 - k);
                at[whole] = dots;
            }
        }
    }
    return out;
}

QByteArray PdfRasterizer::rasterizeToEscPos(const RasterJob &job)
{
    QImage image = job.page;
    // A page already drawn is used as it is; the encoded image is decoded only when there is none.
    if (image.isNull() && !image.loadFromData(job.image))
        throw std::runtime_error("Failed to decode rendered page image");
    QByteArray out;
    // Lengths are given explicitly because some of these commands contain a zero byte, at which a
    // plain C string would end.
    out.append("\x1b\x40", 2);                                          // initialise
    out.append(job.isLabelMode ? "\x1b\x61\x30" : "\x1b\x61\x31", 3);   // left or centre
    out.append("\x1b\x45\x00", 3);                                      // bold off
    out.append("\x1b\x2d\x00", 3);                                      // underline off
    out.append("\x1c\x2e", 2);                                          // no double-byte characters
    out.append(rasterImage(image));
    // Labels end right after the image: no feed, no cut, and no beep even when the job asks for
    // one.
    if (job.isLabelMode)
        return out;
    out.append("\x1b\x64\x02", 3);                       // feed two lines
    out.append("\x0a\x0a\x0a\x0a\x0a\x1d\x56\x30", 8);   // line feeds, full cut
    if (job.beep)
        out.append("\x1b\x42\x03\x09", 4);
    return out;
}

namespace {

// An empty error means success; otherwise bytes is empty.
struct RasterResult {
    QByteArray bytes;
    QString error;
};

// The part before the worker, kept out of the coroutine: the page drawn at
// the printer's width.
RasterJob renderedJob(const printpage::Document &document, bool is58mm, bool isLabelMode,
                      std::optional<double> labelWidthMm)
{
    const int width = PdfRasterizer::widthDots(is58mm, isLabelMode, labelWidthMm);
    const QImage page = document.image(width);
    if (page.isNull()) {
        // Drawing may fail because the print plug-in is missing, so its load error is added to the
        // message in that case.
        const QString missing = print::printPlugin().get() ? QString() : print::printPlugin().error();
        throw std::runtime_error(missing.isEmpty() ? std::string("Failed to render PDF page")
                                                   : "Failed to render PDF page: " + missing.toStdString());
    }
    RasterJob job;
    job.page = page;
    job.is58mm = is58mm;
    job.profile = PdfRasterizer::loadProfile();
    job.isLabelMode = isLabelMode;
    // Read here, before the worker starts, so the conversion depends only on what the job carries.
    job.beep = AppPref::getIsBeepSound();
    return job;
}

RasterResult convert(const RasterJob &job)
{
    try {
        return {PdfRasterizer::rasterizeToEscPos(job), QString()};
    } catch (const std::exception &e) {
        return {QByteArray(), QString::fromUtf8(e.what())};
    }
}

}   // namespace

QCoro::Task<QByteArray> PdfRasterizer::toEscPosBytes(QByteArray pdfBytes, bool is58mm, bool isLabelMode,
                                                     std::optional<double> labelWidthMm)
{
    return toEscPosBytes(printpage::Document::ofPdf(std::move(pdfBytes)), is58mm, isLabelMode, labelWidthMm);
}

QCoro::Task<QByteArray> PdfRasterizer::toEscPosBytes(printpage::Document page, bool is58mm, bool isLabelMode,
                                                     std::optional<double> labelWidthMm)
{
    const RasterJob job = renderedJob(page, is58mm, isLabelMode, labelWidthMm);
    // The worker gets its own copy of the job, so it shares no local of this coroutine. Drawing
    // has already finished by now, and its errors are thrown without starting a worker.
    QFuture<RasterResult> running = QtConcurrent::run(convert, job);
    const RasterResult result = co_await running;
    if (!result.error.isEmpty())
        throw std::runtime_error(result.error.toStdString());
    co_return result.bytes;
}

}   // namespace print
