/*
 * Places, paints and hit-tests the rows of choice groups and of their options, drawing the
 * controls instead of creating widgets for them. For each kind of row one function computes the
 * control rectangles, and both paint() and controlsIn() use it, so a control is drawn where a tap
 * is looked for. Names and flags come from the model's records, while running requests are asked
 * through the state callbacks at the moment of painting. A group is drawn either as table cells or
 * as one card, as narrow() answers. Rectangles are indexed by the control enums, so their order
 * must match.
 */
#include "admin_module/manage_menu/choices/view/choice_rows.h"

#include "admin_module/manage_menu/shared/manage_menu_deleting.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

namespace managechoice {

namespace {

namespace paint = managemenu::paint;

constexpr int kPadding = 12;
constexpr int kGap = 8;
constexpr int kTagHeight = 20;
constexpr QRgb kTagGround = 0xFFF1F5F9;
constexpr QRgb kSlate = 0xFF64748B;
constexpr int kPreviewed = 3;

// Changes the painter's current font, so the family stays as set before. Leaving out the weight
// resets it to normal, which matters after a bold name.
void setPixels(QPainter *painter, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    painter->setFont(font);
}

QString idKey(int id)
{
    return QString::number(id);
}

// The first options as small tags, wrapping inside `area`, then how many
// were left out.
void paintOptionPreview(QPainter *painter, const QRect &area, const QList<ManageChoiceOptionModel> &options)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    setPixels(painter, 11, QFont::Medium);
    // Taken after the font is set, so tags are measured with the font they are drawn in.
    const QFontMetrics metrics = painter->fontMetrics();
    if (options.isEmpty()) {
        setPixels(painter, 11);
        painter->setPen(theme::color(theme::kGrey500));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop, l10n::tr("managemenu_no_options"));
        painter->restore();
        return;
    }
    constexpr int kSpacing = 6;
    int x = area.left();
    int y = area.top();
    const auto place = [&](int width) {
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += kTagHeight + kSpacing;
        }
        const QRect spot(x, y, qMin(width, area.width()), kTagHeight);
        x += spot.width() + kSpacing;
        return spot;
    };
    for (int index = 0; index < options.size() && index < kPreviewed; ++index) {
        const ManageChoiceOptionModel &option = options.at(index);
        // The extra 4 gives the measured name some slack, and 12 more make the tag's side insets
        // of 6 each. A name measured at 60 has a natural width of 64 and a tag of 76, which leaves
        // exactly 64 for the text. In an area only 50 wide the tag is 50 and the name is cut to
        // 38.
        const int natural = metrics.boundingRect(option.optionName).width() + 4;
        const QRect tag = place(natural + 12);
        // A tag that would reach below the area ends the run, so no tag is drawn over the divider
        // under the preview.
        if (tag.bottom() > area.bottom())
            break;
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(kTagGround));
        painter->drawRoundedRect(QRectF(tag), 4, 4);
        // Red marks an option that is sold out, which here is any flag other than 0.
        painter->setPen(option.soldOutFlag != 0 ? theme::color(theme::kFailureRed) : QColor::fromRgba(kSlate));
        // Cut only when the tag was narrowed to the card.
        const QString shown = tag.width() - 12 < natural
                                  ? metrics.elidedText(option.optionName, Qt::ElideRight, tag.width() - 12)
                                  : option.optionName;
        painter->drawText(tag.adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextDontClip, shown);
    }
    if (options.size() > kPreviewed) {
        // Counts the options beyond the first three: five options give 2.
        const QString more = l10n::tr("managemenu_more_count")
                                 .replace(QStringLiteral("{var1}"), QString::number(options.size() - kPreviewed));
        const QRect spot = place(metrics.horizontalAdvance(more) + 2);
        painter->setPen(theme::color(theme::kGrey500));
        painter->drawText(spot, Qt::AlignLeft | Qt::AlignVCenter, more);
    }
    painter->restore();
}

}   // namespace

// The order of the columns has to match ChoiceColumn, since the delegate picks what to paint by
// column number. Stock, status and action give an empty text because the delegate paints controls
// there from the record.
ChoiceTableModel *newChoiceTableModel(QObject *parent)
{
    using Column = ChoiceTableModel::Column;
    const auto empty = [](const ManageChoiceModel &) { return QString(); };
    return new ChoiceTableModel(
        {
            Column{QStringLiteral("managemenu_choice_name"),
                   [](const ManageChoiceModel &group) { return group.choiceName; }},
            Column{QStringLiteral("managemenu_stock_adjustment"), empty},
            Column{QStringLiteral("managemenu_status"), empty},
            Column{QStringLiteral("managemenu_action"), empty},
        },
        [](const ManageChoiceModel &group) { return idKey(group.choiceId); }, parent);
}

// A single column is enough: the delegate paints the name, the sold-out button and the delete
// button into the same cell.
ChoiceOptionTableModel *newChoiceOptionTableModel(QObject *parent)
{
    using Column = ChoiceOptionTableModel::Column;
    return new ChoiceOptionTableModel(
        {Column{QStringLiteral("managemenu_option_name"),
                [](const ManageChoiceOptionModel &option) { return option.optionName; }}},
        [](const ManageChoiceOptionModel &option) { return idKey(option.optionId); }, parent);
}

// Returns the rectangles indexed by ChoiceControl. A card holds all four controls and ignores the
// column; a table cell fills in only its own, and the others stay null rectangles that contain no
// point.
std::array<QRect, kChoiceControlCount> choiceControlsIn(const QRect &cell, int column, bool narrow)
{
    std::array<QRect, kChoiceControlCount> controls{};
    const QSize stock = paint::kStockButtonSize;
    const QSize toggle = paint::kStatusSwitchSize;
    const int square = paint::kSquareButton;
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        // QRect::right() is the last pixel inside, hence the + 1. With a card ending at 359 and a
        // switch 40 wide, say, the switch covers 308 to 347 and leaves exactly 12 pixels of
        // padding.
        controls[ChoiceStatusControl] =
            QRect(card.right() - kPadding - toggle.width() + 1, card.top() + kPadding, toggle.width(), toggle.height());
        // The lower controls share this middle line, so the stock button and the square buttons
        // line up although their heights may differ.
        const int middle = card.bottom() - kPadding - square / 2;
        controls[ChoiceDeleteControl] =
            QRect(card.right() - kPadding - square + 1, middle - square / 2, square, square);
        controls[ChoiceEditControl] =
            QRect(controls[ChoiceDeleteControl].left() - kGap - square, middle - square / 2, square, square);
        // The 60 pixels ahead of the button are for the stock label that paintCard() draws there;
        // less a gap of 4, it gets 56.
        controls[ChoiceStockControl] =
            QRect(card.left() + kPadding + 60, middle - stock.height() / 2, stock.width(), stock.height());
        return controls;
    }
    switch (column) {
    case ChoiceStockColumn:
        controls[ChoiceStockControl] = paintedrows::centredIn(cell, stock.width(), stock.height());
        break;
    case ChoiceStatusColumn:
        controls[ChoiceStatusControl] = paintedrows::centredIn(cell, toggle.width(), toggle.height());
        break;
    case ChoiceActionColumn: {
        // The pair is centred as one block, then split into edit on the left and delete on the
        // right.
        const QRect both = paintedrows::centredIn(cell, 2 * square + kGap, square);
        controls[ChoiceEditControl] = QRect(both.topLeft(), QSize(square, square));
        controls[ChoiceDeleteControl] = QRect(both.left() + square + kGap, both.top(), square, square);
        break;
    }
    default:
        break;
    }
    return controls;
}

// Painting and hit-testing call the state's functions without testing them, so all four have to be
// set; calling an empty std::function throws.
ChoiceRowsDelegate::ChoiceRowsDelegate(ChoiceRowState state, Pressed pressed, QObject *parent)
    : PaintedDelegate(std::move(pressed), parent), m_state(std::move(state))
{
}

void ChoiceRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the view must use the ChoiceTableModel directly, as an index from a
    // proxy model would point to another type.
    const auto *model = static_cast<const ChoiceTableModel *>(index.model());
    const ManageChoiceModel &group = model->record(index.row());
    painter->save();
    painter->setFont(option.font);
    // Asked anew on each paint, so a switch between table and card needs no new delegate.
    if (m_state.narrow())
        paintCard(painter, option.rect, group);
    else
        paintRowCell(painter, option.rect, index.column(), group, index.row() == model->rowCount() - 1);
    painter->restore();
}

// Paints one cell of a wide row. The rectangles for the other columns are null here, so each case
// may use only the controls of its own column.
void ChoiceRowsDelegate::paintRowCell(QPainter *painter, const QRect &cell, int column, const ManageChoiceModel &group,
                                      bool last) const
{
    painter->fillRect(cell, Qt::white);
    const auto controls = choiceControlsIn(cell, column, false);
    switch (column) {
    case ChoiceNameColumn: {
        const QRect text = cell.adjusted(16, 10, -8, -10);
        setPixels(painter, 14, QFont::DemiBold);
        painter->setPen(theme::color(theme::kTextPrimary));
        // In a row 68 high the name covers 10 to 33 from the top and the count 35 to 52, which
        // leaves the pair roughly in the middle.
        const QRect name(text.left(), text.top(), text.width(), 24);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(group.choiceName, Qt::ElideRight, name.width()));
        setPixels(painter, 11);
        painter->setPen(theme::color(theme::kGrey500));
        const QString count = l10n::tr("managemenu_options_count")
                                  .replace(QStringLiteral("{var1}"), QString::number(group.options.size()));
        painter->drawText(QRect(text.left(), name.bottom() + 2, text.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                          count);
        break;
    }
    case ChoiceStockColumn:
        // The button is told whether the group is in stock, the reverse of the flag: 0 means
        // available. The second flag says that a change is still running.
        paint::stockButton(painter, controls[ChoiceStockControl], group.soldOutFlag == 0,
                           m_state.updatingStock(group.choiceId));
        break;
    case ChoiceStatusColumn:
        paint::statusSwitch(painter, controls[ChoiceStatusControl], group.isActive == 1,
                            m_state.updatingStatus(group.choiceId));
        break;
    case ChoiceActionColumn:
        paint::editButton(painter, controls[ChoiceEditControl]);
        // The indicator takes the delete button's own rectangle, so nothing moves when a deletion
        // starts.
        if (m_state.deleting(group.choiceId))
            paint::deletingIndicator(painter, controls[ChoiceDeleteControl]);
        else
            paint::deleteButton(painter, controls[ChoiceDeleteControl]);
        break;
    default:
        break;
    }
    // Lines go between cells only: the last row has none below it and the action column none to
    // its right.
    painter->setPen(theme::color(theme::kGrey300));
    if (!last)
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (column != ChoiceActionColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
}

// Paints the whole group into one cell: name and switch on top, the option preview in the middle,
// and the stock and square buttons under a divider. The outer positions come from
// choiceControlsIn(), and the texts are fitted into what the controls leave free.
void ChoiceRowsDelegate::paintCard(QPainter *painter, const QRect &cell, const ManageChoiceModel &group) const
{
    const QRect card = paintedrows::cardRect(cell);
    paintedrows::paintCard(painter, card);
    const auto controls = choiceControlsIn(cell, ChoiceNameColumn, true);
    const int left = card.left() + kPadding;
    // The name ends 8 pixels short of the switch, and a longer one is cut with an ellipsis.
    const int width = controls[ChoiceStatusControl].left() - kGap - left;
    setPixels(painter, 14, QFont::DemiBold);
    painter->setPen(theme::color(theme::kTextPrimary));
    const QRect name(left, card.top() + kPadding, width, 22);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(group.choiceName, Qt::ElideRight, width));
    paint::statusSwitch(painter, controls[ChoiceStatusControl], group.isActive == 1,
                        m_state.updatingStatus(group.choiceId));
    // Works out at 8 pixels above the delete button. The preview starts 5 below the name and gets
    // the height between the two less 8, so its last pixel lies 4 above the divider.
    const int divider = controls[ChoiceDeleteControl].top() - kPadding / 2 - 2;
    paintOptionPreview(painter,
                       QRect(left, name.bottom() + 5, card.right() - kPadding - left, divider - name.bottom() - 8),
                       group.options);
    painter->setPen(theme::color(theme::kGrey300));
    painter->drawLine(left, divider, card.right() - kPadding, divider);

    // The weight falls back to normal here; the name's bold font is still set, as the preview
    // restored the painter to it.
    setPixels(painter, 13);
    painter->setPen(theme::color(theme::kGrey500));
    const QRect stock = controls[ChoiceStockControl];
    painter->drawText(
        QRect(left, stock.top(), stock.left() - left - 4, stock.height()), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(l10n::tr("managemenu_stock_1"), Qt::ElideRight, stock.left() - left - 4));
    paint::stockButton(painter, stock, group.soldOutFlag == 0, m_state.updatingStock(group.choiceId));
    paint::editButton(painter, controls[ChoiceEditControl]);
    if (m_state.deleting(group.choiceId))
        paint::deletingIndicator(painter, controls[ChoiceDeleteControl]);
    else
        paint::deleteButton(painter, controls[ChoiceDeleteControl]);
}

// Uses the same rectangles as painting, for the same width mode. The list keeps its four places
// even when one is emptied, because a place in it is the control's number.
QList<QRect> ChoiceRowsDelegate::controlsIn(const QRect &cell, const QModelIndex &index) const
{
    const auto *model = static_cast<const ChoiceTableModel *>(index.model());
    auto controls = choiceControlsIn(cell, index.column(), m_state.narrow());
    // The spinner in its place takes no taps.
    if (m_state.deleting(model->record(index.row()).choiceId))
        controls[ChoiceDeleteControl] = {};
    return {controls.begin(), controls.end()};
}

std::array<QRect, 2> optionControlsIn(const QRect &cell)
{
    // The row is a box 8 above the next; the controls sit on its middle.
    const QRect box = cell.adjusted(0, 0, 0, -kGap);
    const int square = paint::kSquareButton;
    const QSize stock = paint::kStockButtonSize;
    // The centre of an even height is rounded down, hence the + 1. In a row 56 high the box covers
    // 0 to 47 with its centre at 23; a button 32 high, say, then covers 8 to 39, with 8 pixels
    // free on both sides.
    const QRect remove(box.right() - kPadding - square + 1, box.center().y() - square / 2 + 1, square, square);
    const QRect sold(remove.left() - kGap - stock.width(), box.center().y() - stock.height() / 2 + 1, stock.width(),
                     stock.height());
    return {sold, remove};
}

OptionRowsDelegate::OptionRowsDelegate(OptionRowState state, Pressed pressed, QObject *parent)
    : PaintedDelegate(std::move(pressed), parent), m_state(std::move(state))
{
}

// Draws the option as a rounded box and leaves the lowest 8 pixels of the row white as the gap to
// the next. As with the groups, the index has to come straight from the option model.
void OptionRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = static_cast<const ChoiceOptionTableModel *>(index.model());
    const ManageChoiceOptionModel &entry = model->record(index.row());
    const QRect box = option.rect.adjusted(0, 0, -1, -kGap);
    const auto controls = optionControlsIn(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option.rect, Qt::white);
    painter->setPen(QColor::fromRgba(0xFFC7C7C8));
    painter->setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp with
    // antialiasing on.
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->setFont(option.font);
    setPixels(painter, 14, QFont::Medium);
    painter->setPen(theme::color(theme::kTextPrimary));
    // The name takes what is left of the sold-out button, less a gap of 8, and is cut when longer.
    const QRect name(box.left() + kPadding, box.top(),
                     controls[OptionStockControl].left() - kGap - box.left() - kPadding, box.height());
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(entry.optionName, Qt::ElideRight, name.width()));
    paint::stockButton(painter, controls[OptionStockControl], entry.soldOutFlag == 0, m_state.updating(entry.optionId));
    if (m_state.deleting(entry.optionId))
        paint::deletingIndicator(painter, controls[OptionDeleteControl]);
    else
        paint::deleteButton(painter, controls[OptionDeleteControl]);
    painter->restore();
}

QList<QRect> OptionRowsDelegate::controlsIn(const QRect &cell, const QModelIndex &index) const
{
    const auto *model = static_cast<const ChoiceOptionTableModel *>(index.model());
    auto controls = optionControlsIn(cell);
    // While the deletion runs the spinner stands here; a null rectangle takes no taps and leaves
    // the sold-out button's number unchanged.
    if (m_state.deleting(model->record(index.row()).optionId))
        controls[OptionDeleteControl] = {};
    return {controls.begin(), controls.end()};
}

}   // namespace managechoice
