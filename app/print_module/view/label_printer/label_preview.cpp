/*
 * Draws a live preview of a row of label stickers with the feed to the next label below. Design
 * settings pass through two independent steps: geometry() turns millimetres into widget pixels,
 * and stickerLines() turns sample content into an ordered list of text lines. drawStickerLines()
 * lays that list out at a fixed width, first without a painter to learn its height, then once for
 * each sticker under a scale that makes it fit. The row widget keeps no copy of the design: it
 * reads the provider anew for sizing and painting, and the provider's change signal triggers both.
 */
#include "print_module/view/label_printer/label_preview.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "print_module/controller/label_layout.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/service/print_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace labelpreview {

using print::LabelContentField;

Geometry geometry(double availableWidth, double labelWidthMm, double labelHeightMm, int labelsPerRow,
                  double horizontalGapMm, double verticalGapMm)
{
    Geometry g;
    const int perRow = std::max(1, labelsPerRow);
    g.gap = perRow >= 2 ? std::clamp(horizontalGapMm * 2.5, 4.0, 24.0) : 0.0;
    g.totalGap = (perRow - 1) * g.gap;
    // The lower bound wins over the available width, so many labels in a narrow widget make a row
    // wider than the widget.
    g.stickerWidth = std::clamp((availableWidth - g.totalGap) / perRow, 50.0, 280.0);
    // Sizes of zero or less would divide by zero, so they fall back to a 4:3 shape.
    const double aspect = labelWidthMm > 0 && labelHeightMm > 0 ? labelWidthMm / labelHeightMm : 4.0 / 3.0;
    g.stickerHeight = std::clamp(g.stickerWidth / aspect, 90.0, 320.0);
    // Taken from the height after clamping, so the feed is in proportion to the sticker as drawn,
    // not to its width.
    g.pixelsPerMm = labelHeightMm > 0 ? g.stickerHeight / labelHeightMm : 3.0;
    g.feed = std::clamp(verticalGapMm * g.pixelsPerMm, 0.0, 40.0);
    g.markerWidth = g.stickerWidth * perRow + g.totalGap;
    return g;
}

// A whole gap drops its decimal: 2.0 gives "2 mm", 2.5 gives "2.5 mm".
QString nextLabelCaption(double verticalGapMm)
{
    const bool whole = std::floor(verticalGapMm) == verticalGapMm;
    return QStringLiteral("next label · ") + QString::number(verticalGapMm, 'f', whole ? 0 : 1)
           + QStringLiteral(" mm feed");
}

// The order of the list is a contract with drawStickerLines(): reference and type come before the
// date and rule, and quantity, name and price follow one another. A field appears only when it is
// enabled and not blank.
QList<StickerLine> stickerLines(const print::LabelDesignSettings &design, const print::LabelStickerContent &content)
{
    auto present = [&](LabelContentField field, const QString &text) {
        // Trimming serves the test alone; the text itself is shown with its spaces.
        return design.isEnabled(field) && !text.trimmed().isEmpty();
    };
    auto entries = [&](LabelContentField field, const QStringList &list) {
        QStringList kept;
        if (design.isEnabled(field))
            for (const QString &entry : list)
                if (!entry.trimmed().isEmpty())
                    kept.append(entry);
        return kept;
    };
    QList<StickerLine> lines;
    if (present(LabelContentField::outletName, content.outletName))
        lines.append({LineRole::Outlet, content.outletName});
    const bool ref = present(LabelContentField::kotOrderId, content.orderRef);
    const bool type = present(LabelContentField::orderType, content.orderType);
    const bool date = present(LabelContentField::dateTime, content.dateTime);
    if (ref)
        lines.append({LineRole::OrderRef, content.orderRef});
    if (type)
        lines.append({LineRole::OrderType, content.orderType});
    if (date)
        lines.append({LineRole::DateTime, content.dateTime});
    // Added when at least one of the three is present, also because the drawing code prints a
    // waiting reference and type when it meets the date or the rule.
    if (ref || type || date)
        lines.append({LineRole::Rule, QString()});
    if (present(LabelContentField::itemQuantity, content.quantity))
        lines.append({LineRole::Quantity, content.quantity + QLatin1Char(' ')});
    if (present(LabelContentField::itemName, content.itemName))
        lines.append({LineRole::ItemName, content.itemName});
    if (present(LabelContentField::itemPrice, content.price))
        lines.append({LineRole::Price, content.price});
    for (const QString &extra : entries(LabelContentField::customizations, content.customizations))
        lines.append({LineRole::Extra, QStringLiteral("+ ") + extra});
    if (present(LabelContentField::itemSize, content.size))
        lines.append({LineRole::Size, content.size});
    for (const QString &preference : entries(LabelContentField::preferences, content.preferences))
        lines.append({LineRole::Preference, preference});
    if (present(LabelContentField::itemNotes, content.notes))
        lines.append({LineRole::Note,
                      l10n::fillTokens(l10n::tr("printer_setting_label_note_line"), {{"{note}", content.notes}})});
    return lines;
}

// The design decides here too: the sample depends on whether each unit gets a label of its own.
print::LabelStickerContent sampleContent(const print::LabelDesignSettings &design)
{
    return print::LabelStickerContent::sampleOfShop(design.separateLabelPerQty);
}

}   // namespace labelpreview

namespace {

// Stickers are laid out in this width and scaled afterwards, so lines break at the same words
// whatever the widget's size.
constexpr double kLayoutWidth = 240;

QFont previewFont(double size, int weight, bool italic = false)
{
    QFont font;
    // Qt wants a pixel size above zero, and callers may subtract from a size first.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

// Lays the lines out at the fixed layout width; with a painter it draws them.
double drawStickerLines(QPainter *painter, const print::LabelDesignSettings &design,
                        const QList<labelpreview::StickerLine> &lines)
{
    using labelpreview::LineRole;
    const double O = design.outletNameFontSize(), I = design.itemNameFontSize(), D = design.detailsFontSize();
    const QColor slate(0x33, 0x41, 0x55), teal(0x0f, 0x76, 0x6e), grey(0x6b, 0x72, 0x80);
    double y = 0;
    // Draws at the current y without moving it and returns the wrapped height. The caller advances
    // y, which lets several texts share a row.
    auto text = [&](const QString &t, const QFont &font, const QColor &color, Qt::Alignment align, double left = 0,
                    double width = kLayoutWidth) {
        const QFontMetricsF metrics(font);
        // The height of 1000 is just room to wrap in; the box that comes back has the height
        // really used.
        const QRectF box = metrics.boundingRect(QRectF(left, y, width, 1000), int(align | Qt::TextWordWrap), t);
        if (painter) {
            painter->setFont(font);
            painter->setPen(color);
            painter->drawText(QRectF(left, y, width, box.height()), int(align | Qt::TextWordWrap), t);
        }
        return box.height();
    };
    // Texts held back until the row they share is complete.
    QString ref, type, qty, name, price;
    bool extrasStarted = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto &line = lines[i];
        switch (line.role) {
        case LineRole::Outlet:
            y += text(line.text, previewFont(O, QFont::Bold), Qt::black, Qt::AlignHCenter) + 2;
            break;
        case LineRole::OrderRef:
            ref = line.text;
            break;
        case LineRole::OrderType:
            type = line.text;
            break;
        case LineRole::DateTime:
        case LineRole::Rule: {
            // The first date or rule prints the waiting reference and type. Clearing them keeps
            // the rule that follows a date from printing them again.
            if (!ref.isEmpty() || !type.isEmpty()) {
                // Both start at the same y, one to the left and one to the right; the taller one
                // decides how far y moves.
                const double h = std::max(text(ref, previewFont(D, QFont::DemiBold), slate, Qt::AlignLeft),
                                          text(type, previewFont(D, QFont::Bold), teal, Qt::AlignRight));
                y += h;
                ref.clear();
                type.clear();
            }
            if (line.role == LineRole::DateTime) {
                y += text(line.text, previewFont(D - 1, QFont::Normal), grey, Qt::AlignLeft);
            } else {
                if (painter) {
                    painter->setPen(QPen(QColor(0xcb, 0xd5, 0xe1), 1));
                    painter->drawLine(QPointF(0, y + 2), QPointF(kLayoutWidth, y + 2));
                }
                y += 5;
            }
            break;
        }
        case LineRole::Quantity:
            qty = line.text;
            // The three item cases each store their own text and then meet in the test for the end
            // of the row.
            [[fallthrough]];
        case LineRole::ItemName:
            if (line.role == LineRole::ItemName)
                name = line.text;
            [[fallthrough]];
        case LineRole::Price: {
            if (line.role == LineRole::Price)
                price = line.text;
            // The row is drawn at its last part: with quantity, name and price present that is the
            // price, and with a quantity followed by an extra it is the quantity. Missing parts
            // stay empty and take no width. The texts are not cleared afterwards, so the list may
            // hold only one item row.
            const bool rowEnds = i + 1 >= lines.size()
                                 || (lines[i + 1].role != LineRole::ItemName && lines[i + 1].role != LineRole::Price);
            if (!rowEnds)
                break;
            const QFont bold = previewFont(I, QFont::Bold);
            const double qtyWidth = QFontMetricsF(bold).horizontalAdvance(qty);
            const double priceWidth = QFontMetricsF(bold).horizontalAdvance(price);
            // The extra pixel keeps the quantity from wrapping in a box of exactly its own width.
            double h = text(qty, bold, Qt::black, Qt::AlignLeft, 0, qtyWidth + 1);
            h = std::max(h, text(name, previewFont(I, QFont::DemiBold), Qt::black, Qt::AlignLeft, qtyWidth,
                                 std::max(10.0, kLayoutWidth - qtyWidth - priceWidth - 4)));
            h = std::max(h, text(price, bold, Qt::black, Qt::AlignRight));
            y += h;
            break;
        }
        case LineRole::Extra:
        case LineRole::Size:
        case LineRole::Preference:
            // The small gap comes once, before the first line of this group, whichever role that
            // has.
            if (!extrasStarted) {
                y += 2;
                extrasStarted = true;
            }
            y += text(line.text, previewFont(D, QFont::Normal, line.role == LineRole::Extra), slate, Qt::AlignLeft);
            break;
        case LineRole::Note:
            // The 2 pixels end up below the note, since text() still draws at the old y.
            y += 2 + text(line.text, previewFont(D, QFont::Normal), grey, Qt::AlignLeft);
            break;
        }
    }
    return y;
}

}   // namespace

// The provider is held by reference and has to outlive the widget.
PreviewStickersRow::PreviewStickersRow(PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PreviewStickersRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(&m_provider, &PrinterProvider::changed, this, [this] {
        // A new design can change the height as well as the picture, so the layout is told before
        // the repaint.
        updateGeometry();
        update();
    });
}

labelpreview::Geometry PreviewStickersRow::geometryFor(double width) const
{
    const print::LabelDesignSettings &design = m_provider.labelDesignSettings();
    return labelpreview::geometry(width, design.widthMm(), design.heightMm(), design.labelsPerRow(),
                                  design.horizontalGapMm(), design.verticalGapMm());
}

labelpreview::Geometry PreviewStickersRow::currentGeometry() const
{
    return geometryFor(width());
}

// The width of 300 is nominal; the height follows from it and the current design.
QSize PreviewStickersRow::sizeHint() const
{
    return {300, heightForWidth(300)};
}

int PreviewStickersRow::heightForWidth(int width) const
{
    const labelpreview::Geometry g = geometryFor(width);
    // The last 24 pixels hold the marker line and its caption, which ends 18 below the line. One
    // 50 × 25 mm label with a 2 mm gap at width 300 gives 140 + 11.2 + 24, rounded up to 176.
    return int(std::ceil(g.stickerHeight + g.feed + 24));
}

void PreviewStickersRow::paintEvent(QPaintEvent *)
{
    const print::LabelDesignSettings &design = m_provider.labelDesignSettings();
    const labelpreview::Geometry g = currentGeometry();
    QPainter painter(this);
    // The stickers as they print, whatever the screens' direction.
    printpage::keepDocumentDirection(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const int perRow = design.labelsPerRow();
    // Centres the row; negative when the row is wider than the widget, which then cuts both sides
    // equally.
    const double left = (width() - g.markerWidth) / 2;
    const QList<labelpreview::StickerLine> lines =
        labelpreview::stickerLines(design, labelpreview::sampleContent(design));
    // Measured once without a painter, as the stickers all show the same lines.
    const double contentHeight = drawStickerLines(nullptr, design, lines);
    for (int i = 0; i < perRow; ++i) {
        const QRectF box(left + i * (g.stickerWidth + g.gap), 0, g.stickerWidth, g.stickerHeight);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        // The shadow is the same shape 2 pixels lower, filled first so that the sticker covers all
        // but its lower edge.
        painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 20));
        painter.fillPath(path, QColor(0xff, 0xfb, 0xeb));
        painter.setPen(QPen(QColor(0x47, 0x55, 0x69), 1.5));
        painter.drawPath(path);
        const QRectF inner = box.adjusted(10, 10, -10, -10);
        // Shrinks to the tighter of width and height and never enlarges. An inner box of 126.25 ×
        // 70 with content 200 high gives 0.53 and 0.35, so 0.35 is used.
        const double scale =
            std::min({1.0, inner.width() / kLayoutWidth, contentHeight > 0 ? inner.height() / contentHeight : 1.0});
        // Clip, shift and scale would otherwise carry over to the next sticker and to the marker.
        painter.save();
        painter.setClipRect(inner);
        // Centred by the scaled width, since the shift is applied before the scale; the content
        // starts at the top.
        painter.translate(inner.center().x() - kLayoutWidth * scale / 2, inner.top());
        painter.scale(scale, scale);
        drawStickerLines(&painter, design, lines);
        painter.restore();
    }
    // The line stands where the next label would begin, one feed below the stickers.
    const double markerY = g.stickerHeight + g.feed;
    painter.setPen(QPen(QColor(0x47, 0x55, 0x69), 1.5));
    painter.drawLine(QPointF(left, markerY), QPointF(left + g.markerWidth, markerY));
    QFont font;
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(0x94, 0xa3, 0xb8));
    painter.drawText(QRectF(left, markerY + 4, g.markerWidth, 14), Qt::AlignHCenter,
                     labelpreview::nextLabelCaption(design.verticalGapMm()));
}

LabelPreviewSection::LabelPreviewSection(PrinterProvider &provider, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LabelPreviewSection"));
    // Lets a plain QWidget subclass paint the background a style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(l10n::tr("printer_setting_label_preview"), this);
    heading->setProperty("role", "previewHeading");
    column->addWidget(heading);
    m_row = new PreviewStickersRow(provider, this);
    column->addWidget(m_row);
    // Takes up the spare height, so that the heading and the row stay at the top.
    column->addStretch(1);
}
