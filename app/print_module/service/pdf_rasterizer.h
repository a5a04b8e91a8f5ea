#pragma once

#include <QByteArray>
#include "print_module/service/print_page.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

namespace print {

// What the command generator knows of the printer. The raster output does
// not depend on it; it is loaded once per process.
struct EscPosProfile {
    QString name = QStringLiteral("default");
    int codePage = 0;
};

// The input of the background step. The rendered page crosses as its grey
// pixels: a QImage is shared, not copied, so encoding it (a JPEG of a long
// bill costs more than its rendering) would buy nothing, and its artefacts
// would blur the dots at the threshold.
struct RasterJob {
    QImage page;
    // An encoded image (JPEG, PNG ...) in place of the pixels.
    QByteArray image;
    bool is58mm = false;
    EscPosProfile profile;
    bool isLabelMode = false;
    bool beep = true;
};

// Turns the first page of a page document into ESC/POS raster commands:
// initialise, the image, and on paper rolls a feed, a cut and the beep.
class PdfRasterizer {
public:
    // 384 or 576 dots; a sticker label at most its width × 8.
    static int widthDots(bool is58mm, bool isLabelMode, std::optional<double> labelWidthMm);

    // Draws the page at the printer's width and converts it on a worker.
    // Throws std::runtime_error when the page does not render.
    static QCoro::Task<QByteArray> toEscPosBytes(printpage::Document page, bool is58mm, bool isLabelMode,
                                                 std::optional<double> labelWidthMm = std::nullopt);
    // The same for page 1 of a PDF.
    static QCoro::Task<QByteArray> toEscPosBytes(QByteArray pdfBytes, bool is58mm, bool isLabelMode,
                                                 std::optional<double> labelWidthMm = std::nullopt);
    static const EscPosProfile &loadProfile();

    // The background step; throws when there are no pixels and the encoded
    // image does not decode.
    static QByteArray rasterizeToEscPos(const RasterJob &job);
    // The most rows one raster command carries.
    static constexpr int kMaxBandRows = 2048;
    // GS v 0 of an image, one command per band of at most kMaxBandRows rows:
    // a dot wherever the grey level is below 128.
    static QByteArray rasterImage(const QImage &image);
};

}   // namespace print
