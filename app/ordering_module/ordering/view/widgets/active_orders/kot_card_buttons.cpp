/*
 * Measures, places and paints the buttons that a ticket card draws without widgets. A button works
 * out its size hint from its look, text and font when it is made or given a new font, and the
 * layouts read that stored hint. Their setGeometry call then fixes the rectangle that paint()
 * fills, so a button has to be laid out before it is painted. Padding constants are shared by
 * measuring and painting and have to stay in step, or labels no longer fit their boxes.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_buttons.h"

#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace ordering {

namespace cardbutton {

namespace {

// The measures of the style sheet's buttons: a print button's padding and
// border, the status bar's room around its text, the corners.
constexpr int kPrintPadX = 14;
constexpr int kPrintPadY = 6;
constexpr int kPrintBorder = 1;
constexpr int kStatusPadX = 12;
constexpr int kStatusPadY = 8;
constexpr int kRemoveCorner = 4;
constexpr int kStatusCorner = 6;

const QPixmap &binIcon()
{
    // Built at the first paint and kept, since QApplication::style() needs a running application
    // and tinting for every button would be repeated work.
    static const QPixmap bin =
        dialogparts::tintedIcon(QApplication::style(), QStyle::SP_TrashIcon, Qt::white, kRemoveIcon);
    return bin;
}

}   // namespace

void paint(QPainter &painter, Look look, const QRect &rect, const QString &text, const QFont &font, const QColor &fill,
           bool busy, bool focused)
{
    // Pen, brush, font and render hint all change below; the matching restore gives the caller its
    // painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (look) {
    case Look::remove: {
        painter.setBrush(QColor(theme::kFailureRed));
        painter.drawRoundedRect(QRectF(rect), kRemoveCorner, kRemoveCorner);
        const QPixmap &bin = binIcon();
        // Size in layout units, not bitmap pixels: a 32-pixel bitmap at a device ratio of 2 counts
        // as 16 and stays centred at the right size.
        const QSize side = bin.deviceIndependentSize().toSize();
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, side, rect), bin);
        break;
    }
    case Look::print:
        painter.setBrush(QColor(theme::kBrandTeal));
        painter.drawRoundedRect(QRectF(rect), theme::kCornerRadius, theme::kCornerRadius);
        if (!busy) {
            painter.setPen(Qt::white);
            painter.setFont(font);
            // Takes off 15 at each side and 7 above and below, just what measured() added, so at
            // its hinted size the label has exactly the room it was measured for.
            const QRect room = rect.adjusted(kPrintPadX + kPrintBorder, kPrintPadY + kPrintBorder,
                                             -kPrintPadX - kPrintBorder, -kPrintPadY - kPrintBorder);
            painter.drawText(room, Qt::AlignCenter | Qt::TextShowMnemonic, text);
        }
        break;
    case Look::status:
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect), kStatusCorner, kStatusCorner);
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter, text);
        break;
    }
    if (focused) {
        // Inside the button, so that no neighbour is painted over.
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect).adjusted(3, 3, -3, -3), 3, 3);
    }
    painter.restore();
}

void followPointer(QWidget *widget, bool overButton)
{
    // Called on pointer moves, so the cursor is touched only when the pointer enters or leaves a
    // button.
    if (overButton == (widget->cursor().shape() == Qt::PointingHandCursor))
        return;
    if (overButton)
        widget->setCursor(Qt::PointingHandCursor);
    else
        widget->unsetCursor();
}

}   // namespace cardbutton

// m_hint comes from measured(), which reads the look, text and font; members are initialized in
// their declared order, so m_hint has to stay declared after those.
KotCardButton::KotCardButton(Look look, QString text, QFont font, QColor fill)
    : m_look(look), m_text(std::move(text)), m_font(std::move(font)), m_fill(std::move(fill)), m_hint(measured())
{
}

void KotCardButton::setFont(const QFont &font)
{
    // The stored hint depends on the font and is refreshed with it; no layout is notified from
    // here.
    m_font = font;
    m_hint = measured();
}

QSize KotCardButton::sizeHint() const
{
    return m_hint;
}

QSize KotCardButton::measured() const
{
    switch (m_look) {
    case Look::remove:
        return {cardbutton::kRemoveSide, cardbutton::kRemoveSide};
    case Look::print: {
        // As a push button measures its label, with the sheet's box around it.
        const QSize label = QFontMetrics(m_font).size(Qt::TextShowMnemonic, m_text);
        return label
               + QSize(2 * (cardbutton::kPrintPadX + cardbutton::kPrintBorder),
                       2 * (cardbutton::kPrintPadY + cardbutton::kPrintBorder));
    }
    case Look::status:
        break;
    }
    // The status bar: a text 100 wide in a font 18 high gives 124 by 34.
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text) + 2 * cardbutton::kStatusPadX,
            metrics.height() + 2 * cardbutton::kStatusPadY};
}

QSize KotCardButton::minimumSize() const
{
    // The status bar gives up width; the others keep their size.
    if (m_look == Look::status)
        return {0, sizeHint().height()};
    return sizeHint();
}

QSize KotCardButton::maximumSize() const
{
    if (m_look == Look::remove)
        return sizeHint();
    // Width may grow without limit but height is fixed, so print buttons and the status bar fill
    // the width of their cell.
    return {QLAYOUTSIZE_MAX, sizeHint().height()};
}

Qt::Orientations KotCardButton::expandingDirections() const
{
    return m_look == Look::status ? Qt::Horizontal : Qt::Orientations();
}

void KotCardButton::setGeometry(const QRect &rect)
{
    // No taller than its height, centred in its cell, as a widget of a
    // fixed height is.
    const QSize size = rect.size().boundedTo(maximumSize());
    // Half of the leftover goes before the button: a 26 by 26 delete in a 40 by 34 cell is moved 7
    // right and 4 down.
    m_rect = QRect(QPoint(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2),
                   size);
}

void KotCardButton::paint(QPainter &painter, bool focused) const
{
    cardbutton::paint(painter, m_look, m_rect, m_text, m_font, m_fill, m_busy, focused);
}

}   // namespace ordering
