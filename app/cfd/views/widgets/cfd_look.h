#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QRect;
class QRectF;

// The customer display's look: its colours, type, amounts and the shapes
// its screens share.
namespace cfd {

// The display theme: the restaurant's colour and its light tint.
struct CfdColors {
    QColor primary;
    QColor lite;
};

// The stored colour texts read as colours: brand teal when the primary does
// not read, a tint of the primary when the light one does not.
CfdColors resolveColors(const std::optional<QString> &primary, const std::optional<QString> &lite);

// Links shown when a message names none; settings of the program.
struct CfdLinks {
    QString orderOnline;
    QString review;
};

inline constexpr QRgb kCfdAmber = 0xFFF59E0B;
inline constexpr QRgb kCfdFaintAmber = 0xFFFFF7E6;
inline constexpr QRgb kCfdGreen = 0xFF16A34A;
inline constexpr QRgb kCfdRed = 0xFFDC2626;
inline constexpr QRgb kCfdGreyText = 0xFF6B7280;
inline constexpr QRgb kCfdInk = 0xFF1F2933;
inline constexpr QRgb kCfdDivider = 0xFFE5E7EB;

// The currency, one space, the amount with two decimals.
QString money(const QString &currency, double amount);
// The first character of the name in upper case, or `fallback` for none.
QString initialOf(const QString &name, const QString &fallback);
// The product's initial, shown where a restaurant has no name.
QString productInitial();

// Poppins (or its stand-ins) at a pixel size.
QFont cfdFont(double pixelSize, QFont::Weight weight = QFont::Medium);
// `font` made smaller until `text` fits `width` on one line.
QFont fittedFont(QFont font, const QString &text, int width);

// Fonts matched and the glyphs of `texts` made in each of `fonts`, off
// screen, so that text drawn later finds them ready. Glyphs are kept per
// quarter of a pixel of their position, so each text is drawn at all four.
void loadGlyphs(const QList<QFont> &fonts, const QStringList &texts);

// White at the top to the light tint at the bottom.
void paintGradient(QPainter &painter, const QRect &rect, const QColor &lite);
// A white card with a thin grey edge.
void paintCard(QPainter &painter, const QRect &rect, double radius);
// A filled rounded box with the text centred on one line.
void paintPill(QPainter &painter, const QRectF &rect, const QColor &fill, const QColor &textColor, const QFont &font,
               const QString &text);

}   // namespace cfd
