/*
 * Paints variant masters as table rows or phone cards and reports where their edit and delete
 * squares lie. variantControlsIn() holds that geometry for both the painting and controlsIn(), so
 * the drawn squares and the ones that react to a press coincide. The delegate stores nothing about
 * single variants; it asks the VariantRowState callbacks whether the layout is narrow and whether
 * a row is being edited or deleted. Model columns, control indexes and the painting code share the
 * same enum values, so their order has to stay in step.
 */
#include "admin_module/manage_menu/variants/view/variant_rows.h"

#include "admin_module/manage_menu/shared/manage_menu_deleting.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

namespace managevariant {

namespace {

namespace paint = managemenu::paint;

constexpr int kGap = 8;
constexpr int kInset = 16;
constexpr int kCardPaddingX = 12;

// Changes size and weight but keeps the family. Call it before reading fontMetrics(), or texts are
// measured in the old font; paint() restores the painter afterwards.
void setPixels(QPainter *painter, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    painter->setFont(font);
}

// Leaves edit mode: an accent cross in an accent-outlined square.
void cancelEditButton(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::color(theme::kBrandTeal);
    painter->setPen(QPen(accent, 1));
    painter->setBrush(Qt::white);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the outline on whole
    // pixels, inside the rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // A 20-pixel box less 5 on each side leaves a 10-pixel cross.
    const QRectF cross = QRectF(paintedrows::centredIn(rect, 20, 20)).adjusted(5, 5, -5, -5);
    painter->setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(cross.topLeft(), cross.bottomRight());
    painter->drawLine(cross.topRight(), cross.bottomLeft());
    painter->restore();
}

// Wrapped into at most two lines, the second cut with an ellipsis.
QString twoLines(const QFontMetrics &metrics, const QString &text, int width)
{
    const QString simple = text.simplified();
    if (metrics.horizontalAdvance(simple) <= width)
        return simple;
    // Steps back one word at a time until the first line fits. If about 12 characters fit, "Extra
    // Large Family Pack" is cut at 23, 18, then 11, giving "Extra Large" and "Family Pack".
    int cut = simple.size();
    while (cut > 0 && metrics.horizontalAdvance(simple.left(cut)) > width) {
        const int space = simple.lastIndexOf(QLatin1Char(' '), cut - 1);
        // With no earlier space the word itself is broken, one character less each round; either
        // way the cut shrinks, so the loop ends.
        cut = space > 0 ? space : cut - 1;
    }
    // Even when no character fits, one goes on the first line, so that line is never empty.
    cut = qMax(1, cut);
    return simple.left(cut) + QLatin1Char('\n') + metrics.elidedText(simple.mid(cut).trimmed(), Qt::ElideRight, width);
}

}   // namespace

VariantTableModel *newVariantTableModel(QObject *parent)
{
    using Column = VariantTableModel::Column;
    // The columns must follow the order of VariantNameColumn and VariantActionColumn, which the
    // delegate compares with index.column(). The action column has no text, as its squares are
    // painted.
    return new VariantTableModel(
        {
            Column{QStringLiteral("managemenu_variant_name"),
                   [](const ManageVariantModel &variant) { return variant.sizeName; }},
            Column{QStringLiteral("managemenu_action"), [](const ManageVariantModel &) { return QString(); }},
        },
        [](const ManageVariantModel &variant) { return QString::number(variant.sizeId); }, parent);
}

std::array<QRect, kVariantControlCount> variantControlsIn(const QRect &cell, int column, bool narrow)
{
    // Starts as null rectangles, which is also the answer for the name column of the wide table.
    std::array<QRect, kVariantControlCount> controls{};
    const int square = paint::kSquareButton;
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        const int top = card.center().y() - square / 2;
        // QRect::right() is the last pixel inside, hence the + 1. With a card ending at 299 and a
        // square of, say, 30, delete covers 258 to 287 and leaves 12 pixels free; edit then covers
        // 220 to 249, 8 pixels before it.
        controls[VariantDeleteControl] = QRect(card.right() - kCardPaddingX - square + 1, top, square, square);
        controls[VariantEditControl] =
            QRect(controls[VariantDeleteControl].left() - kGap - square, top, square, square);
        return controls;
    }
    if (column == VariantActionColumn) {
        // Both squares and their gap are centred as one block, then split from its left edge.
        const QRect both = paintedrows::centredIn(cell, 2 * square + kGap, square);
        controls[VariantEditControl] = QRect(both.topLeft(), QSize(square, square));
        controls[VariantDeleteControl] = QRect(both.left() + square + kGap, both.top(), square, square);
    }
    return controls;
}

VariantRowsDelegate::VariantRowsDelegate(VariantRowState state, Pressed pressed, QObject *parent)
    : PaintedDelegate(std::move(pressed), parent), m_state(std::move(state))
{
}

void VariantRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the view must use a VariantTableModel directly, with no proxy model
    // between them.
    const auto *model = static_cast<const VariantTableModel *>(index.model());
    const ManageVariantModel &variant = model->record(index.row());
    painter->save();
    painter->setFont(option.font);
    if (m_state.narrow())
        paintCard(painter, option.rect, variant);
    else
        paintRowCell(painter, option.rect, index.column(), variant, index.row() + 1 == model->rowCount());
    painter->restore();
}

void VariantRowsDelegate::paintRowCell(QPainter *painter, const QRect &cell, int column,
                                       const ManageVariantModel &variant, bool last) const
{
    painter->fillRect(cell, Qt::white);
    if (column == VariantNameColumn) {
        setPixels(painter, 14, QFont::Medium);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QRect text = cell.adjusted(kInset, 0, -kInset, 0);
        // Simplifying turns line breaks and runs of spaces into single spaces, so the name stays
        // on one line before it is shortened.
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(variant.sizeName.simplified(), Qt::ElideRight, text.width()));
    } else {
        const auto controls = variantControlsIn(cell, column, false);
        // The square switches to a cross for the selected row, matching pressed(), where the same
        // control clears that selection.
        if (m_state.editing(variant.sizeId))
            cancelEditButton(painter, controls[VariantEditControl]);
        else
            paint::editButton(painter, controls[VariantEditControl]);
        if (m_state.deleting(variant.sizeId))
            paint::deletingIndicator(painter, controls[VariantDeleteControl]);
        else
            paint::deleteButton(painter, controls[VariantDeleteControl]);
    }
    painter->setPen(theme::color(theme::kGrey300));
    // The frame closes the last row; the divider runs the full height.
    if (!last)
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (column == VariantNameColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
}

void VariantRowsDelegate::paintCard(QPainter *painter, const QRect &cell, const ManageVariantModel &variant) const
{
    const QRect card = paintedrows::cardRect(cell);
    paintedrows::paintCard(painter, card);
    const auto controls = variantControlsIn(cell, VariantNameColumn, true);
    setPixels(painter, 15, QFont::Medium);
    painter->setPen(theme::color(theme::kTextPrimary));
    // The name ends one gap before the edit square. With the card at 0 and that square at 220, the
    // width is 220 - 8 - 0 - 12 = 200, from 12 to 211.
    const QRect name(card.left() + kCardPaddingX, card.top() + 4,
                     controls[VariantEditControl].left() - kGap - card.left() - kCardPaddingX, card.height() - 8);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                      twoLines(painter->fontMetrics(), variant.sizeName, name.width()));
    // No cross here, unlike in the table: on phones editing opens a dialog instead of selecting
    // the row.
    paint::editButton(painter, controls[VariantEditControl]);
    if (m_state.deleting(variant.sizeId))
        paint::deletingIndicator(painter, controls[VariantDeleteControl]);
    else
        paint::deleteButton(painter, controls[VariantDeleteControl]);
}

QList<QRect> VariantRowsDelegate::controlsIn(const QRect &cell, const QModelIndex &index) const
{
    const auto *model = static_cast<const VariantTableModel *>(index.model());
    auto controls = variantControlsIn(cell, index.column(), m_state.narrow());
    // A running delete takes no second tap on its spinner.
    if (m_state.deleting(model->record(index.row()).sizeId))
        controls[VariantDeleteControl] = {};
    return {controls.begin(), controls.end()};
}

}   // namespace managevariant
