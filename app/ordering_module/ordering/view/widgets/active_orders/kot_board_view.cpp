/*
 * Lays blocks of tickets out as a grid or a strip on a scrolling canvas and builds card widgets
 * just for the blocks near the visible part. Model signals mark tickets as stale; showGrid() or
 * showStrip() then passes new blocks to show(), which discards stale cards and old frames. After
 * that place() computes the rectangles, and materialize() builds, measures and shows what is near.
 * Cards, frames and measured heights are cached by text keys, while the blocks, their keys and
 * their rectangles run in parallel by index.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_board_view.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ordering {

namespace {

constexpr int kMargin = 4;
constexpr int kFramePadding = 8;
// Fixed parts of a card: method banner, status band, customer band, title,
// captions with the print buttons, notes and the status button.
constexpr int kCardChrome = 262;
constexpr int kLineHeight = 26;
constexpr int kDetailLineHeight = 16;

// Cuts the strip's suffix, A1/7/f to A1/7, so that a card key can be compared with the live ticket
// keys.
QString baseKey(const QString &key)
{
    return key.endsWith(QLatin1String("/f")) ? key.chopped(2) : key;
}

}   // namespace

// Gives an unbuilt card a height to be placed with until materialize() measures the real one. A
// ticket with one item, whose customDesc has size 2 and which also has a note, gives 262 + 26 + 3
// * 16 = 336; two deals add 52.
int estimatedKotCardHeight(const ActiveOrderProvider::KotEntry &entry)
{
    const orders::OrderKotModel &ticket = entry.first;
    int height = kCardChrome;
    for (const orders::OrderItemModel &item : ticket.itemList) {
        int details = int(item.customDesc.size());
        details += item.itemNotes.isEmpty() ? 0 : 1;
        details += item.weight.isEmpty() || item.unit.isEmpty() ? 0 : 1;
        details += item.orderSize.isEmpty() ? 0 : 1;
        details += item.preferenceNames.isEmpty() ? 0 : 1;
        height += kLineHeight + details * kDetailLineHeight;
    }
    height += int(ticket.deals.size()) * kLineHeight;
    return height;
}

QString KotBoardView::cardKey(const ActiveOrderProvider::KotEntry &entry, bool fullHeight)
{
    return entry.second.orderId + QLatin1Char('/') + entry.first.kotId
           + (fullHeight ? QStringLiteral("/f") : QString());
}

KotBoardView::KotBoardView(CardFactory factory, ActiveOrderTableModel *model, QWidget *parent)
    : QScrollArea(parent), m_factory(std::move(factory)), m_model(model), m_canvas(new QWidget)
{
    // A changed row renews its card; a row that comes back (a filter taken
    // back) keeps its card unless the ticket changed meanwhile.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) { markChangedRows(from.row(), to.row(), false); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markChangedRows(first, last, true); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { markChangedRows(0, m_model->rowCount() - 1, true); });
    setObjectName(QStringLiteral("kotBoardView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    m_canvas->setObjectName(QStringLiteral("kotBoardCanvas"));
    // The canvas grows and shrinks with the board; the cards that keep their
    // place are not painted again for it.
    m_canvas->setAttribute(Qt::WA_StaticContents);
    setWidget(m_canvas);
}

// A group's key lists its tickets, such as group:A1/7|A1/8, so a ticket joining, leaving or
// changing place gives a new key and with it a new frame.
QString KotBoardView::blockKey(int index) const
{
    const Block &block = m_blocks.at(index);
    if (m_strip || block.size() == 1)
        return cardKey(block.first(), m_strip);
    QStringList keys;
    for (const ActiveOrderProvider::KotEntry &entry : block)
        keys << cardKey(entry, false);
    return QStringLiteral("group:") + keys.join(QLatin1Char('|'));
}

// With `compare`, a ticket is marked when its built card shows other content; without it, each row
// in the range is marked. A reset to an empty model passes a last row of -1 and marks nothing.
void KotBoardView::markChangedRows(int first, int last, bool compare)
{
    for (int row = first; row <= last; ++row) {
        const ActiveOrderProvider::KotEntry &entry = *m_model->record(row);
        if (compare) {
            const KotCardWidget *built = m_cards.value(cardKey(entry, m_strip));
            if (!built || (built->ticket() == entry.first && built->order() == entry.second))
                continue;
        }
        m_stale.insert(activeTicketKey(entry));
    }
}

void KotBoardView::showGrid(QList<Block> blocks, int columns)
{
    // At least one column, since columnWidth() divides by the count and place() looks for the
    // smallest of the column heights.
    m_columns = std::max(1, columns);
    if (m_strip) {
        m_strip = false;
        // A card of the other layout is built differently.
        dropCardsExcept({});
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    show(std::move(blocks));
}

void KotBoardView::showStrip(QList<Block> blocks, int cardWidth)
{
    m_cardWidth = cardWidth;
    if (!m_strip) {
        m_strip = true;
        dropCardsExcept({});
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    show(std::move(blocks));
}

// The caches are cleaned before anything is placed: stale cards first, then the frames whose key
// is gone. The stale marks are used up here, so they may gather over several model changes
// beforehand.
void KotBoardView::show(QList<Block> blocks)
{
    m_blocks = std::move(blocks);
    m_blockKeys.clear();
    m_blockKeys.reserve(m_blocks.size());
    QSet<QString> keys;
    for (int i = 0; i < m_blocks.size(); ++i) {
        const QString key = blockKey(i);
        m_blockKeys.append(key);
        keys.insert(key);
        // A card whose row changed is built again when it is next in view;
        // its block is measured again.
        bool renewed = false;
        for (const ActiveOrderProvider::KotEntry &entry : std::as_const(m_blocks.at(i))) {
            if (!m_stale.contains(activeTicketKey(entry)))
                continue;
            const QString cardKeyOf = cardKey(entry, m_strip);
            if (KotCardWidget *built = m_cards.take(cardKeyOf)) {
                delete built;
                renewed = true;
            }
        }
        if (renewed) {
            m_measured.remove(key);
            if (QWidget *frame = m_frames.value(key)) {
                m_frames.remove(key);
                // Deleting a frame deletes its children, so the cards still in use move to the
                // canvas first. blockWidget() puts them into a new frame when the group is next in
                // view.
                for (KotCardWidget *c : frame->findChildren<KotCardWidget *>(Qt::FindDirectChildrenOnly)) {
                    c->hide();
                    c->setParent(m_canvas);
                }
                delete frame;
            }
        }
    }
    // Frames of groups that changed or went give their cards back.
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        for (KotCardWidget *c : it.value()->findChildren<KotCardWidget *>(Qt::FindDirectChildrenOnly)) {
            c->hide();
            c->setParent(m_canvas);
        }
        delete it.value();
        m_measured.remove(it.key());
        it = m_frames.erase(it);
    }
    m_stale.clear();
    place();
    materialize();
}

// Takes plain ticket keys, without the strip's suffix. An empty set drops every card, which the
// switch between grid and strip uses. The height measured under the card's key goes with it, so a
// rebuilt card is measured anew.
void KotBoardView::dropCardsExcept(const QSet<QString> &liveKeys)
{
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (liveKeys.contains(baseKey(it.key()))) {
            ++it;
            continue;
        }
        m_measured.remove(it.key());
        delete it.value();
        it = m_cards.erase(it);
    }
}

int KotBoardView::columnWidth() const
{
    // What is left between the margins after the gaps is shared evenly, and the division drops the
    // remainder. One column in a viewport of 608 gets 600.
    const int free = viewport()->width() - 2 * kMargin - (m_columns - 1) * kGridSpacing;
    return std::max(1, free / m_columns);
}

int KotBoardView::measure(QWidget *block) const
{
    // A widget not yet shown may not have its style applied, which can change its size, so it is
    // polished before it is asked.
    block->ensurePolished();
    const int width = columnWidth();
    return block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
}

// Sets no card's geometry, just the rectangles and the canvas size; materialize() has to follow
// before the widgets stand in their new places.
void KotBoardView::place()
{
    m_rects.clear();
    m_rects.reserve(m_blocks.size());
    if (m_strip) {
        const int height = std::max(1, viewport()->height() - 2 * kMargin);
        const int canvasWidth = kMargin + int(m_blocks.size()) * (m_cardWidth + kStripSpacing);
        for (int i = 0; i < m_blocks.size(); ++i)
            m_rects.append(mirrored(QRect(kMargin + i * (m_cardWidth + kStripSpacing), kMargin, m_cardWidth, height),
                                    canvasWidth));
        m_canvas->resize(canvasWidth, viewport()->height());
        return;
    }
    const int width = columnWidth();
    // Measured heights hold for one column width, so a new width throws them away.
    if (width != m_measuredWidth) {
        m_measured.clear();
        m_measuredWidth = width;
    }
    QList<int> heights(m_columns, 0);
    for (int i = 0; i < m_blocks.size(); ++i) {
        int height = m_measured.value(m_blockKeys.at(i), -1);
        if (height < 0) {
            const Block &block = m_blocks.at(i);
            height = 0;
            for (const ActiveOrderProvider::KotEntry &entry : block)
                height += estimatedKotCardHeight(entry);
            if (block.size() > 1)
                height += int(block.size() - 1) * kGridSpacing + 2 * kFramePadding;
        }
        // The first of the shortest columns wins. With two columns and heights of 300, 200 and
        // 100, the blocks go to the first, the second and again the second column.
        const int column = int(std::min_element(heights.begin(), heights.end()) - heights.begin());
        m_rects.append(
            mirrored(QRect(kMargin + column * (width + kGridSpacing), kMargin + heights[column], width, height),
                     viewport()->width()));
        heights[column] += height + kGridSpacing;
    }
    const int tallest = *std::max_element(heights.begin(), heights.end());
    m_canvas->resize(viewport()->width(), tallest + 2 * kMargin);
}

QRect KotBoardView::mirrored(const QRect &rect, int canvasWidth) const
{
    // A right-to-left board starts at the right: the first column, or the
    // first card of the strip, stands there.
    if (!isRightToLeft())
        return rect;
    // On a canvas 1000 wide, a block at 4 with a width of 300 moves to 696.
    return QRect(canvasWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

KotCardWidget *KotBoardView::card(const ActiveOrderProvider::KotEntry &entry)
{
    const QString key = cardKey(entry, m_strip);
    if (KotCardWidget *built = m_cards.value(key))
        return built;
    KotCardWidget *built = m_factory(entry, m_strip, m_canvas);
    m_cards.insert(key, built);
    return built;
}

QWidget *KotBoardView::blockWidget(int index)
{
    const Block &block = m_blocks.at(index);
    if (m_strip || block.size() == 1) {
        KotCardWidget *single = card(block.first());
        // A card that last stood in a group's frame has to return to the canvas.
        if (single->parentWidget() != m_canvas)
            single->setParent(m_canvas);
        return single;
    }
    const QString &key = m_blockKeys.at(index);
    if (QWidget *frame = m_frames.value(key))
        return frame;
    // The tickets of one order read as one block.
    auto *frame = new QFrame(m_canvas);
    frame->setObjectName(QStringLiteral("mergedOrderFrame"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(kFramePadding, kFramePadding, kFramePadding, kFramePadding);
    column->setSpacing(kGridSpacing);
    for (const ActiveOrderProvider::KotEntry &entry : block) {
        KotCardWidget *member = card(entry);
        member->setParent(frame);
        column->addWidget(member);
        // Changing the parent hides a widget, so the card is shown again; it appears together with
        // its frame.
        member->show();
    }
    m_frames.insert(key, frame);
    return frame;
}

void KotBoardView::materialize()
{
    // place() resizes the canvas, which can move the scroll bars and call back here through
    // scrollContentsBy(); the flag stops such a nested run.
    if (m_placing)
        return;
    m_placing = true;
    const auto nearView = [this] {
        // Mirrored, the bar's start shows the canvas's right end.
        const int across = isRightToLeft()
                               ? std::max(0, m_canvas->width() - viewport()->width()) - horizontalScrollBar()->value()
                               : horizontalScrollBar()->value();
        const QRect view(across, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
        // Half a screen beyond each end is built ahead of the scroll.
        return m_strip ? view.adjusted(-view.width() / 2, 0, view.width() / 2, 0)
                       : view.adjusted(0, -view.height() / 2, 0, view.height() / 2);
    };
    QRect near = nearView();
    // Measuring a block can move the ones after it; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (int i = 0; i < m_blocks.size(); ++i) {
            if (!m_rects.at(i).intersects(near))
                continue;
            QWidget *block = blockWidget(i);
            // Strip cards take their height from the viewport, and a measured block keeps its
            // height, so neither calls for another pass.
            if (m_strip || m_measured.contains(m_blockKeys.at(i)))
                continue;
            const int height = measure(block);
            m_measured.insert(m_blockKeys.at(i), height);
            moved = moved || height != m_rects.at(i).height();
        }
        if (!moved)
            break;
        place();
        near = nearView();
    }
    QSet<QWidget *> shown;
    // Runs over the final rectangles. A block that came into range with the last pass is built
    // here and may still have its estimated height.
    for (int i = 0; i < m_blocks.size(); ++i) {
        if (!m_rects.at(i).intersects(near))
            continue;
        QWidget *block = blockWidget(i);
        block->setGeometry(m_rects.at(i));
        block->show();
        shown.insert(block);
    }
    // Cards inside a frame are left out, since hiding the frame hides them. Hidden cards stay
    // built, ready for when they come back into view.
    for (KotCardWidget *built : std::as_const(m_cards))
        if (built->parentWidget() == m_canvas && !shown.contains(built))
            built->hide();
    for (QWidget *frame : std::as_const(m_frames))
        if (!shown.contains(frame))
            frame->hide();
    m_placing = false;
}

QList<KotCardWidget *> KotBoardView::builtCards() const
{
    QList<KotCardWidget *> out;
    // Goes by the blocks and not by the cache, which may also hold cards of filtered tickets.
    for (const Block &block : m_blocks)
        for (const ActiveOrderProvider::KotEntry &entry : block)
            if (KotCardWidget *built = m_cards.value(cardKey(entry, m_strip)))
                out.append(built);
    return out;
}

void KotBoardView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
    materialize();
}

void KotBoardView::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
        materialize();
    }
}

void KotBoardView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Scrolling leaves the rectangles as they are, so building what came near is enough.
    materialize();
}

}   // namespace ordering
