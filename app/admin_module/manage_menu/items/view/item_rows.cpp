/*
 * Draws the items of the menu list and decides where their buttons lie, as table cells on wide
 * windows and as one card per item on narrow ones. The geometry comes from one function,
 * itemControlsIn, which both the painting and the tap areas use, so a button is tapped where it is
 * drawn. The delegate takes the record from the model by row and asks the ItemRowState callbacks
 * at each paint for the width mode and the running requests. The column order of the model, of
 * ItemColumn and of the switches here has to stay the same.
 */
#include "admin_module/manage_menu/items/view/item_rows.h"

#include "admin_module/manage_menu/items/view/item_thumbnail.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace manageitem {

namespace {

namespace paint = managemenu::paint;

constexpr int kThumbnail = 50;
// On a card the upper part takes 12 + 50 + 12 = 74 pixels: padding, picture, padding. The buttons
// are centred in what remains below it.
constexpr int kCardPadding = 12;
constexpr int kGap = 8;

QString priceOf(const ManageItemModel &item)
{
    return CurrencyFormatter::toCurrency(item.price);
}

// Text wrapped into at most `lines` lines of `rect`, the last cut with an
// ellipsis.
void drawLines(QPainter *painter, const QRect &rect, const QString &text, int lines, Qt::Alignment align)
{
    const QFontMetrics metrics = painter->fontMetrics();
    QStringList shown;
    QString rest = text.simplified();
    while (!rest.isEmpty() && shown.size() < lines) {
        // The last permitted line takes the whole remaining text and leaves the shortening to the
        // ellipsis; earlier lines take it whole when it already fits.
        if (shown.size() == lines - 1 || metrics.horizontalAdvance(rest) <= rect.width()) {
            shown << metrics.elidedText(rest, Qt::ElideRight, rect.width());
            break;
        }
        // The longest run of whole words that fits.
        int cut = rest.size();
        // Drops one word at a time from the end, and single characters once no space is left to
        // cut at. For "ab cd ef" the cut goes from 8 to 5 ("ab cd"), then to 2 ("ab"), then to 1
        // ("a").
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > rect.width()) {
            const int space = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
            cut = space > 0 ? space : cut - 1;
        }
        // At least one character is taken even when none fits the width; with a cut of 0 the rest
        // would stay as long as before and the loop would not move on.
        cut = qMax(1, cut);
        shown << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    painter->drawText(rect, int(align) | Qt::TextWordWrap, shown.join(QLatin1Char('\n')));
}

// Changes the size and weight of the painter's current font and keeps its family. A call without a
// weight sets it back to normal, so a bold setting does not carry over to the next text.
void setPixels(QPainter *painter, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    painter->setFont(font);
}

}   // namespace

ItemTableModel *newItemTableModel(QObject *parent)
{
    using Column = ItemTableModel::Column;
    // Columns whose content the delegate paints as controls hold no text of their own.
    const auto empty = [](const ManageItemModel &) { return QString(); };
    return new ItemTableModel(
        {
            Column{QStringLiteral("managemenu_item_name_1"), [](const ManageItemModel &item) { return item.itemName; }},
            Column{QStringLiteral("managemenu_price_1"), &priceOf},
            Column{QStringLiteral("managemenu_category_1"),
                   [](const ManageItemModel &item) { return item.categoryName; }},
            Column{QStringLiteral("managemenu_stock_adjustment"), empty},
            Column{QStringLiteral("managemenu_status"), empty},
            Column{QString(), empty},
            Column{QStringLiteral("managemenu_action_1"), empty},
        },
        [](const ManageItemModel &item) { return item.id(); }, parent);
}

// Starts with empty rectangles and fills in those that belong to the given cell: on a wide window
// the controls of that column, on a card all five. The column is ignored when `narrow` is set. The
// array index is the ItemControl number.
std::array<QRect, kItemControlCount> itemControlsIn(const QRect &cell, int column, bool narrow)
{
    std::array<QRect, kItemControlCount> controls{};
    const QSize stock = paint::kStockButtonSize;
    const QSize toggle = paint::kStatusSwitchSize;
    const int square = paint::kSquareButton;
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        const int top = card.top() + kCardPadding;
        // Centred on the height of the picture, so the switch lines up with it.
        controls[StatusControl] = QRect(card.right() - kCardPadding - toggle.width(),
                                        top + (kThumbnail - toggle.height()) / 2, toggle.width(), toggle.height());
        // The bottom half, under the dividing line.
        const int middle = card.top() + kCardPadding + kThumbnail + kCardPadding
                           + (card.bottom() - (card.top() + kCardPadding + kThumbnail + kCardPadding)) / 2;
        // The three square buttons are placed from the right edge inwards. QRect::right() is left
        // + width - 1, hence the + 1: with right = 300 and a 40 pixel square, the button covers
        // 261 to 300, and the next one ends at 261 - 8 = 253.
        int right = card.right() - kCardPadding;
        controls[DeleteControl] = QRect(right - square + 1, middle - square / 2, square, square);
        right = controls[DeleteControl].left() - kGap;
        controls[EditControl] = QRect(right - square + 1, middle - square / 2, square, square);
        right = controls[EditControl].left() - kGap;
        controls[PrintControl] = QRect(right - square + 1, middle - square / 2, square, square);
        // The 70 pixels leave room for the stock label, which paintCard draws 66 pixels wide from
        // the same left padding.
        controls[StockControl] =
            QRect(card.left() + kCardPadding + 70, middle - stock.height() / 2, stock.width(), stock.height());
        return controls;
    }
    switch (column) {
    case StockColumn:
        // Begins just below the middle of the cell, because paintRowCell writes a hint in the
        // upper half; the button is 4 pixels lower in height than on a card.
        controls[StockControl] =
            QRect(cell.center().x() - stock.width() / 2, cell.center().y() + 1, stock.width(), stock.height() - 4);
        break;
    case StatusColumn:
        controls[StatusControl] = paintedrows::centredIn(cell, toggle.width(), toggle.height());
        break;
    case BarcodeColumn:
        controls[PrintControl] = paintedrows::centredIn(cell, square, square);
        break;
    case ActionColumn: {
        // Both buttons and the gap are centred as one strip, then split into its left and right
        // square.
        const QRect both = paintedrows::centredIn(cell, 2 * square + kGap, square);
        controls[EditControl] = QRect(both.topLeft(), QSize(square, square));
        controls[DeleteControl] = QRect(both.left() + square + kGap, both.top(), square, square);
        break;
    }
    default:
        break;
    }
    return controls;
}

ItemRowsDelegate::ItemRowsDelegate(ItemRowState state, ItemThumbnail &thumbnails, Pressed pressed, QObject *parent)
    : PaintedDelegate(std::move(pressed), parent), m_state(std::move(state)), m_thumbnails(thumbnails)
{
}

void ItemRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the view has to show an ItemTableModel directly, since a proxy model
    // in between would make it invalid.
    const auto *model = static_cast<const ItemTableModel *>(index.model());
    const ManageItemModel &item = model->record(index.row());
    painter->save();
    painter->setFont(option.font);
    if (m_state.narrow())
        paintCard(painter, option.rect, item);
    else
        paintRowCell(painter, option.rect, index.column(), item);
    painter->restore();
}

void ItemRowsDelegate::paintRowCell(QPainter *painter, const QRect &cell, int column, const ManageItemModel &item) const
{
    // The background goes first, as everything after it is drawn over it; the grid lines come
    // last.
    painter->fillRect(cell, Qt::white);
    const auto controls = itemControlsIn(cell, column, false);
    painter->setPen(theme::color(theme::kTextPrimary));
    setPixels(painter, 14);
    const QRect text = cell.adjusted(8, 0, -8, 0);
    switch (column) {
    case ItemNameColumn: {
        const QRect square(cell.left() + 12, cell.center().y() - kThumbnail / 2, kThumbnail, kThumbnail);
        m_thumbnails.paint(painter, square, item);
        setPixels(painter, 14, QFont::Medium);
        // The name starts 12 pixels after the picture and ends 8 pixels before the cell's edge,
        // which together make the 20 taken off the width.
        drawLines(painter,
                  QRect(square.right() + 12, cell.top() + 4, cell.right() - square.right() - 20, cell.height() - 8),
                  item.itemName, 2, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case PriceColumn:
        painter->drawText(text, Qt::AlignCenter,
                          painter->fontMetrics().elidedText(priceOf(item), Qt::ElideRight, text.width()));
        break;
    case CategoryColumn:
        drawLines(painter, text.adjusted(0, 4, 0, -4), item.categoryName, 3, Qt::AlignCenter);
        break;
    case StockColumn: {
        setPixels(painter, 11);
        painter->setPen(theme::color(theme::kGrey500));
        // Fills the space above the button. In a 68 pixel row starting at 0 the button's top is 33
        // + 1 = 34, so the label is 34 - 5 = 29 high and covers 4 to 32.
        const QRect label(text.left(), cell.top() + 4, text.width(), controls[StockControl].top() - cell.top() - 5);
        painter->drawText(label, Qt::AlignHCenter | Qt::AlignBottom,
                          painter->fontMetrics().elidedText(l10n::tr("managemenu_tap_for_manage_stock"), Qt::ElideRight,
                                                            label.width()));
        // A sold-out flag of 0 means the item is available; the last argument tells whether its
        // stock request is still running.
        paint::stockButton(painter, controls[StockControl], item.soldOutFlag == 0, m_state.updatingStock(item.itemId));
        break;
    }
    case StatusColumn:
        paint::statusSwitch(painter, controls[StatusControl], item.status == 1, m_state.updatingStatus(item.itemId));
        break;
    case BarcodeColumn:
        paint::printButton(painter, controls[PrintControl], item.hasPrintableBarcode());
        break;
    case ActionColumn:
        paintEdit(painter, controls[EditControl]);
        paint::deleteButton(painter, controls[DeleteControl]);
        break;
    default:
        break;
    }
    painter->setPen(theme::color(theme::kGrey300));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    // The last column has no line on its right, where the table's own frame ends the row.
    if (column != ActionColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
}

void ItemRowsDelegate::paintCard(QPainter *painter, const QRect &cell, const ManageItemModel &item) const
{
    const QRect card = paintedrows::cardRect(cell);
    paintedrows::paintCard(painter, card);
    // Asked for before the texts, because the name has to stop short of the status switch.
    const auto controls = itemControlsIn(cell, ItemNameColumn, true);
    const QRect square(card.left() + kCardPadding, card.top() + kCardPadding, kThumbnail, kThumbnail);
    m_thumbnails.paint(painter, square, item);

    const int left = square.right() + 12;
    // Name, category and price share this width, which ends 12 pixels before the switch.
    const int width = controls[StatusControl].left() - 12 - left;
    setPixels(painter, 15, QFont::DemiBold);
    painter->setPen(theme::color(theme::kTextPrimary));
    const QFontMetrics nameMetrics = painter->fontMetrics();
    painter->drawText(QRect(left, square.top(), width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(item.itemName, Qt::ElideRight, width));
    // The category in a small tinted label, then the price.
    setPixels(painter, 12);
    const QFontMetrics small = painter->fontMetrics();
    const QString price = priceOf(item);
    const int priceWidth = small.horizontalAdvance(price);
    // The price has priority: the label gets the category's width plus 16, but no more than what
    // remains after the price and a gap of 10. With a width of 200 and a price of 50, a category
    // 90 wide gets 106, and one 150 wide is cut to 140.
    const int tagWidth = qMin(small.horizontalAdvance(item.categoryName) + 16, qMax(0, width - priceWidth - 10));
    const QRect tag(left, square.top() + 28, tagWidth, 20);
    // A label of 12 pixels or less would show next to no text, so it is left out.
    if (!item.categoryName.isEmpty() && tagWidth > 12) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(CustomColors::liteFrom(theme::color(theme::kBrandTeal)));
        painter->drawRoundedRect(QRectF(tag), 4, 4);
        painter->restore();
        painter->setPen(theme::color(theme::kBrandTeal));
        painter->drawText(tag.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          small.elidedText(item.categoryName, Qt::ElideRight, tag.width() - 10));
    }
    painter->setPen(theme::color(theme::kTextPrimary));
    // Has to test the same condition as the label above: without a label the price moves to the
    // left edge instead of leaving a hole.
    const int priceLeft = tagWidth > 12 && !item.categoryName.isEmpty() ? tag.right() + 10 : left;
    painter->drawText(QRect(priceLeft, tag.top(), left + width - priceLeft, tag.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, small.elidedText(price, Qt::ElideRight, width));
    paint::statusSwitch(painter, controls[StatusControl], item.status == 1, m_state.updatingStatus(item.itemId));

    // Lies on the last pixel row of the card's 74 pixel upper part: 12 + 49 + 12 = 73 below the
    // card's top.
    const int divider = square.bottom() + kCardPadding;
    painter->setPen(theme::color(theme::kGrey300));
    painter->drawLine(card.left() + kCardPadding, divider, card.right() - kCardPadding, divider);

    setPixels(painter, 13);
    painter->setPen(theme::color(theme::kGrey500));
    painter->drawText(
        QRect(card.left() + kCardPadding, controls[StockControl].top(), 66, controls[StockControl].height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(l10n::tr("managemenu_stock_1"), Qt::ElideRight, 66));
    paint::stockButton(painter, controls[StockControl], item.soldOutFlag == 0, m_state.updatingStock(item.itemId));
    paint::printButton(painter, controls[PrintControl], item.hasPrintableBarcode());
    paintEdit(painter, controls[EditControl]);
    paint::deleteButton(painter, controls[DeleteControl]);
}

// The opacity is set between save and restore, so the dimming stays with this button and does not
// reach the delete button painted next.
void ItemRowsDelegate::paintEdit(QPainter *painter, const QRect &rect) const
{
    painter->save();
    if (!m_state.canEdit())
        painter->setOpacity(0.4);
    paint::editButton(painter, rect);
    painter->restore();
}

// Gives the areas that react to taps: the painted geometry, less the controls that are out of use
// for this item.
QList<QRect> ItemRowsDelegate::controlsIn(const QRect &cell, const QModelIndex &index) const
{
    const auto *model = static_cast<const ItemTableModel *>(index.model());
    auto controls = itemControlsIn(cell, index.column(), m_state.narrow());
    // Nothing to print: the button is grey and takes no taps.
    if (!model->record(index.row()).hasPrintableBarcode())
        controls[PrintControl] = {};
    // The same condition that dims the button in paintEdit, so a dimmed button is not tappable
    // either.
    if (!m_state.canEdit())
        controls[EditControl] = {};
    // Unusable controls are emptied rather than removed, because the position in the list is the
    // number reported to the pressed callback.
    return {controls.begin(), controls.end()};
}

}   // namespace manageitem
