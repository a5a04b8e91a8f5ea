/*
 * Turns cart items into ready display texts and paints them as rows on a single widget, with no
 * child widget per line. rowsOf() does the formatting once, setRows() stores the result, and
 * paintEvent() walks the rows from the top, adding up rowHeight() to find where each one lies. The
 * style passed to rowsOf() should be the one given to the constructor, because it decides both the
 * shape of the texts and how they are painted.
 */
#include "cfd/views/widgets/cfd_cart_list.h"

#include "cfd/views/widgets/cfd_look.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_item_model.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace cfd {

namespace {

constexpr int kSidePadding = 28;
constexpr int kFullRowHeight = 64;
constexpr int kCompactRowHeight = 44;
constexpr int kDetailLineHeight = 22;
constexpr int kQuantityColumn = 56;

}   // namespace

CfdCartList::CfdCartList(Style style, QWidget *parent)
    : QWidget(parent), m_style(style), m_accent(Qt::black), m_background(Qt::white),
      m_quantityFont(cfdFont(style == Style::full ? 20 : 16, QFont::Bold)),
      m_nameFont(cfdFont(style == Style::full ? 20 : 16, QFont::Medium)), m_detailFont(cfdFont(14, QFont::Normal)),
      m_amountFont(cfdFont(style == Style::full ? 20 : 16, QFont::DemiBold))
{
    // Qt no longer clears the background before painting, so paintEvent must cover the whole dirty
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CfdCartList::setRows(QList<CfdCartRow> rows)
{
    m_rows = std::move(rows);
    update();
}

void CfdCartList::setColors(const QColor &accent, const QColor &background)
{
    m_accent = accent;
    m_background = background;
    update();
}

QStringList CfdCartList::detailLines(const CartItemModel &item)
{
    QStringList lines;
    const QString plus = QStringLiteral("+ ");
    for (const DisplayExtra &extra : item.getDisplayExtras())
        lines << plus + extra.value;
    for (const DisplayExtra &preference : item.getDisplayPreferences())
        lines << plus + preference.value;
    const QString weight = item.weight;
    // An empty weight and the texts "0" and "null" all count as no weight. A weight of "1.5" with
    // the unit "kg" gives a line ending in ": 1.5 kg".
    if (!weight.isEmpty() && weight != QLatin1String("0") && weight != QLatin1String("null"))
        lines << plus + l10n::tr("cfd_weight") + QStringLiteral(": ") + weight + QLatin1Char(' ') + item.unit;
    return lines;
}

QList<CfdCartRow> CfdCartList::rowsOf(const QList<CartItemModel> &items, const QString &currency, Style style)
{
    QList<CfdCartRow> rows;
    rows.reserve(items.size());
    // The compact style has no quantity column and paints the quantity straight before the name,
    // so its text carries the space between them.
    const QString times = style == Style::full ? QStringLiteral("×") : QStringLiteral("× ");
    for (const CartItemModel &item : items) {
        rows.append(CfdCartRow{QString::number(item.quantity) + times, item.orderItemName,
                               style == Style::full ? detailLines(item) : QStringList(),
                               money(currency, item.subTotal)});
    }
    // The last item of the cart comes first in the full style; the compact style keeps the cart's
    // order.
    if (style == Style::full)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

int CfdCartList::rowHeight(const CfdCartRow &row) const
{
    if (m_style == Style::compact)
        return kCompactRowHeight;
    // Two details make a row of 64 + 2 * 22 = 108 pixels. The painting below counts on the same
    // constants.
    return kFullRowHeight + int(row.details.size()) * kDetailLineHeight;
}

void CfdCartList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, m_background);
    const QFontMetrics nameMetrics(m_nameFont);
    const QFontMetrics amountMetrics(m_amountFont);
    const QFontMetrics detailMetrics(m_detailFont);
    const int padding = m_style == Style::full ? kSidePadding : 0;
    int top = 0;
    for (const CfdCartRow &row : m_rows) {
        const int height = rowHeight(row);
        const int bottom = top + height;
        // Rows lie in order from the top, so nothing after this one can touch the dirty area.
        if (top > dirty.bottom())
            break;
        if (bottom >= dirty.top()) {
            // The amount is measured first and gets the room it needs; the name has what is left.
            // In the full style, 400 wide with an amount of 60, the amount starts at 312, the name
            // at 84, and 212 remain for the name after a gap of 16.
            const int amountWidth = amountMetrics.horizontalAdvance(row.amount);
            const int amountLeft = width() - padding - amountWidth;
            const int firstLine = m_style == Style::full ? kFullRowHeight : kCompactRowHeight;
            int nameLeft = padding;
            if (m_style == Style::full) {
                painter.setPen(m_accent);
                painter.setFont(m_quantityFont);
                painter.drawText(QRect(padding, top, kQuantityColumn, firstLine), Qt::AlignVCenter | Qt::AlignLeft,
                                 row.quantity);
                nameLeft += kQuantityColumn;
            }
            painter.setPen(QColor::fromRgba(kCfdInk));
            // In a very narrow list the remainder would be negative, so it stops at 0.
            const int nameWidth = std::max(0, amountLeft - nameLeft - 16);
            painter.setFont(m_nameFont);
            const QString name = m_style == Style::full ? row.name : row.quantity + row.name;
            painter.drawText(QRect(nameLeft, top, nameWidth, firstLine), Qt::AlignVCenter | Qt::AlignLeft,
                             nameMetrics.elidedText(name, Qt::ElideRight, nameWidth));
            painter.setFont(m_amountFont);
            painter.setPen(QColor::fromRgba(kCfdInk));
            painter.drawText(QRect(amountLeft, top, amountWidth + 1, firstLine), Qt::AlignVCenter | Qt::AlignRight,
                             row.amount);
            if (!row.details.isEmpty()) {
                painter.setFont(m_detailFont);
                painter.setPen(QColor::fromRgba(kCfdGreyText));
                // Details start 14 pixels up into the first line's band, close under the name.
                // With two of them they run from 50 to 94 in a row of 108, which leaves 14 free at
                // the bottom.
                int y = top + firstLine - 14;
                for (const QString &detail : row.details) {
                    painter.drawText(QRect(nameLeft, y, nameWidth, kDetailLineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                                     detailMetrics.elidedText(detail, Qt::ElideRight, nameWidth));
                    y += kDetailLineHeight;
                }
            }
            // The divider takes the last pixel of the row's own height, so it adds nothing to the
            // positions.
            if (m_style == Style::full)
                painter.fillRect(QRect(padding, bottom - 1, width() - 2 * padding, 1), QColor::fromRgba(kCfdDivider));
        }
        // Rows above the dirty area are not drawn but must still move `top` on, or the later ones
        // would land too high.
        top = bottom;
    }
}

}   // namespace cfd
