#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFont;
class QPainter;
class QPaintDevice;

// The toolkit every printed document is laid out with: one page of measured
// height made of nested boxes (columns, rows of fixed and flexible cells,
// texts, dividers, images, barcodes), drawn with QPainter into a PDF.
// Lengths are PDF points.
namespace printpage {

// Thermal paper: printer dots at 203 dpi; sticker sheets: millimetres.
inline constexpr double pointsPerDot = 72.0 / 203.0;
inline constexpr double pointsPerMm = 72.0 / 25.4;
inline double dotsToPoints(int dots)
{
    return dots * pointsPerDot;
}
inline double mmToPoints(double mm)
{
    return mm * pointsPerMm;
}

enum class Direction { Ltr, Rtl };
// Start and End follow the direction in force; Left and Right do not.
enum class Align { Start, Center, End, Left, Right };
enum class CrossAlign { Start, Center, End, Stretch };
enum class MainAlign { Start, Center, End, SpaceBetween };

struct TextStyle {
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool lineThrough = false;
    double decorationThickness = 1;
    QColor color = Qt::black;
};

// The document's faces: regular, bold and italic families and the ordered
// fallbacks tried for glyphs they lack. Families come from the font database
// or from TrueType bytes loaded here.
struct Theme {
    QString regular = QStringLiteral("Helvetica");
    QString bold = QStringLiteral("Helvetica");
    QString italic = QStringLiteral("Helvetica");
    QString boldItalic = QStringLiteral("Helvetica");
    QStringList fallbacks;

    // The family of a TrueType font given as bytes, or none when the bytes
    // are not a whole font (one cut short too). The same bytes are
    // registered once.
    static std::optional<QString> loadFont(const QByteArray &trueType);
    // One face for all four styles.
    static Theme ofFamily(const QString &family, QStringList fallbacks = {});

    QFont font(const TextStyle &style) const;
};

// One piece of a text run with its own style and, when set, its own
// direction (an isolate, so punctuation and digits follow its script).
struct Span {
    QString text;
    TextStyle style;
    std::optional<Direction> direction = std::nullopt;
};

struct TextOptions {
    Align align = Align::Start;
    int maxLines = 0;        // 0: no limit
    bool ellipsis = false;   // mark text cut at the line limit with "…"
    bool wrap = true;
    std::optional<Direction> direction = std::nullopt;
};

struct BoxStyle {
    double padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    double marginTop = 0, marginBottom = 0;
    double border = 0;
    std::optional<QColor> background = std::nullopt;
    bool fullWidth = false;
};

struct DividerStyle {
    double height = 4;
    double thickness = 1;
    double dash = 0;   // 0: solid; else on and off lengths
};

class Node;
using NodePtr = std::shared_ptr<Node>;

// Whatever a node needs while it is laid out and drawn.
struct Context {
    const Theme *theme = nullptr;
    QPaintDevice *device = nullptr;
    Direction direction = Direction::Ltr;
};

class Node {
public:
    virtual ~Node() = default;
    // Lays the node out within `maxWidth` and gives its size; the width is
    // the node's natural width, at most `maxWidth`.
    virtual QSizeF layout(double maxWidth, const Context &ctx) = 0;
    // Draws the node as last laid out, its top left at the painter's origin.
    virtual void paint(QPainter &painter, const Context &ctx) const = 0;
    // Whether it takes the whole width it is offered.
    virtual bool fillsWidth() const { return false; }
    // Whether its last layout had to cut a word longer than its line.
    virtual bool cutsWords() const { return false; }
    // Where it sits in a row cell `room` wider than itself, from the cell's
    // left edge; none: at the cell's start.
    virtual std::optional<double> placeInCell(double room) const
    {
        Q_UNUSED(room);
        return std::nullopt;
    }
};

struct Cell {
    enum class Kind { Fixed, Flex, Auto };
    Kind kind = Kind::Auto;
    double width = 0;   // Fixed
    int flex = 1;       // Flex
    NodePtr node;
};

inline Cell fixed(double width, NodePtr node)
{
    return {Cell::Kind::Fixed, width, 1, std::move(node)};
}
inline Cell flex(NodePtr node, int factor = 1)
{
    return {Cell::Kind::Flex, 0, factor, std::move(node)};
}
inline Cell autoCell(NodePtr node)
{
    return {Cell::Kind::Auto, 0, 1, std::move(node)};
}

NodePtr text(const QString &text, const TextStyle &style, const TextOptions &options = {});
NodePtr spans(QList<Span> spans, const TextOptions &options = {});
NodePtr column(QList<NodePtr> children, CrossAlign cross = CrossAlign::Start);
NodePtr row(QList<Cell> cells, MainAlign main = MainAlign::Start, CrossAlign cross = CrossAlign::Start);
NodePtr gap(double height);
NodePtr blank(double width, double height);
NodePtr divider(const DividerStyle &style = {});
NodePtr box(NodePtr child, const BoxStyle &style);
NodePtr center(NodePtr child);
NodePtr sized(NodePtr child, double width, double height);
NodePtr directionScope(NodePtr child, Direction direction);
// The content, laid out in (width × height), is scaled down as a whole when
// larger, never up, anchored at the top left. While shrinking it is laid out
// wider in proportion, so that no word is cut where a smaller one fits.
NodePtr fitDown(NodePtr child, double width, double height);
// An image (PNG, JPEG ...) fitted into the box, centred; throws ImageError
// for bytes that do not decode.
NodePtr image(const QByteArray &bytes, double width, double height);
NodePtr image(const QImage &picture, double width, double height);
// A Code 128 barcode of `payload`, its text under it when a style is given;
// throws for a payload Code 128 cannot carry, or without the print plug-in.
NodePtr code128(const QString &payload, double width, double height, std::optional<TextStyle> textStyle = {});
// A QR code of `payload` in a square box; `level` 0 to 3 is L, M, Q, H.
NodePtr qr(const QString &payload, double size, int level = 1);
// The modules of that QR code, one pixel each, black on white, with a quiet
// zone of `quietZone` modules; throws for a text too long for a QR code, or
// without the print plug-in.
QImage qrModules(const QString &payload, int level, int quietZone);

// A printed or exported document keeps its own rules of direction whatever
// the screens' layout direction (right to left in Arabic): the painter is
// told left to right, and only a text's own direction turns it.
void keepDocumentDirection(QPainter &painter);

struct Page {
    double width = dotsToPoints(576);
    std::optional<double> height;   // none: as tall as the content
    double margin = 4;
    Direction direction = Direction::Ltr;
};

// Paper pages of thermal printers.
Page rollPage(bool is80mm, Direction direction = Direction::Ltr);

struct LaidOutPage {
    double width = 0;
    double height = 0;
};

// Lays the root out on the page and writes a one-page PDF.
QByteArray renderPdf(const NodePtr &root, const Page &page, const Theme &theme, LaidOutPage *laidOut = nullptr);
// Lays the root out as renderPdf does and draws it straight into an image
// `widthPx` wide (height in proportion), grey on white without anti-aliasing,
// as renderPdfPage gives the PDF: a printer takes these dots, and writing and
// reading back a PDF costs several times the drawing.
QImage renderImage(const NodePtr &root, const Page &page, const Theme &theme, int widthPx);

// One printed page as its layouts make it: drawn at a printer's dots, or
// written as a PDF where a PDF is the product (a shown or saved bill, a
// printer whose maker's kit takes PDFs). A page read from PDF bytes is
// rendered from them.
class Document {
public:
    Document() = default;
    Document(NodePtr root, Page page, Theme theme);
    static Document ofPdf(QByteArray pdf);

    QByteArray pdf() const;
    // A null image when there is nothing to draw or the PDF does not render.
    QImage image(int widthPx) const;

private:
    NodePtr m_root;
    Page m_page;
    Theme m_theme;
    QByteArray m_pdf;
};

// Renders page `index` of a PDF to an image `widthPx` wide (height in
// proportion), in grey on white; a null image when the PDF or page does not
// load, or without the print plug-in (see print::printPlugin().error()).
QImage renderPdfPage(const QByteArray &pdf, int index, int widthPx);
int pdfPageCount(const QByteArray &pdf);

}   // namespace printpage
