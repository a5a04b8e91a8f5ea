#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;
class QRectF;

namespace downloadqr {

// What a front or black standee shows.
struct StandeeContent {
    bool takeAway = false;
    QString link;
    bool showTableNo = true;
    QString tableNo;
    // The cashback lines are offered in India only.
    bool india = false;
};

// The logical size of the front and black standees, and the box the export
// gives the front one.
inline constexpr QSizeF kStandeeSize{340, 500};
inline constexpr QSizeF kStandeeExportSize{340, 520};

// The address of the stored shop logo: unchanged when it is a link, else a
// file of the admin endpoint's logo folder; empty without a stored logo.
QUrl shopLogoUrl();

// Whether the stored country is India (exactly, after lower-casing).
bool storedCountryIsIndia();

// The modules of the QR code of `link`, one pixel each; none (and a
// diagnostic line) when the link does not fit a code.
std::optional<QImage> qrImage(const QString &link);
// `modules` in `box` on white, square modules without smoothing.
void drawQrImage(QPainter &painter, const QRectF &box, const QImage &modules);

// The QR code of `link` (level L, the smallest version that holds it) in
// `box`, square modules on white; false when the link does not fit a code.
bool drawQr(QPainter &painter, const QRectF &box, const QString &link);

// The designs, drawn to fill a box of `size` logical pixels from (0, 0).
void paintStandeeCard(QPainter &painter, const QSizeF &size, const StandeeContent &content);
void paintBackStandeeCard(QPainter &painter, const QSizeF &size, const StandeeContent &content);
// The shop's logo on the review standee, as far as it has loaded.
struct ReviewLogo {
    enum class State { None, Loading, Loaded, Failed };
    State state = State::None;
    QImage image;
};
void paintReviewStandeeCard(QPainter &painter, const QSizeF &size, const QString &link, bool narrow,
                            const ReviewLogo &logo = {});

// The front standee at `pixelRatio` times its export size, as PNG bytes;
// empty when it cannot be drawn.
QByteArray renderStandeePng(const StandeeContent &content, double pixelRatio);

}   // namespace downloadqr
