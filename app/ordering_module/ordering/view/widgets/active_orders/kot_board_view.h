#pragma once

#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_rows.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QSet>

#include <functional>

namespace ordering {

class KotCardWidget;

// A card's height before it is built, from what it will show; corrected
// once the card is built and measured.
int estimatedKotCardHeight(const ActiveOrderProvider::KotEntry &entry);

// The scrolling body of the active board. Cards are placed from their
// heights (estimated until built) and built only as they come into view, so
// a long board neither builds every card nor rebuilds the ones it has when
// the list changes: a card is built again only when the board's model
// changed its row.
class KotBoardView : public QScrollArea {
    Q_OBJECT

public:
    // The tickets shown as one block: one card, or the framed cards of one order.
    using Block = QList<ActiveOrderProvider::KotEntry>;
    using CardFactory =
        std::function<KotCardWidget *(const ActiveOrderProvider::KotEntry &entry, bool fullHeight, QWidget *parent)>;

    static constexpr int kGridSpacing = 10;
    static constexpr int kStripSpacing = 12;

    KotBoardView(CardFactory factory, ActiveOrderTableModel *model, QWidget *parent = nullptr);

    // Columns of blocks, each in the currently shortest column.
    void showGrid(QList<Block> blocks, int columns);
    // One row of full-height cards `cardWidth` wide.
    void showStrip(QList<Block> blocks, int cardWidth);
    // Cards of tickets outside `liveKeys` go; the others stay for when they
    // are shown again (a filter taken back).
    void dropCardsExcept(const QSet<QString> &liveKeys);

    // The built cards of the shown tickets, in board order.
    QList<KotCardWidget *> builtCards() const;
    int columns() const { return m_columns; }
    bool isStrip() const { return m_strip; }
    // Where each block stands on the board.
    QList<QRect> blockRects() const { return m_rects; }

    static QString cardKey(const ActiveOrderProvider::KotEntry &entry, bool fullHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void show(QList<Block> blocks);
    void place();
    void materialize();
    QWidget *blockWidget(int index);
    KotCardWidget *card(const ActiveOrderProvider::KotEntry &entry);
    int columnWidth() const;
    QRect mirrored(const QRect &rect, int canvasWidth) const;
    int measure(QWidget *block) const;
    QString blockKey(int index) const;
    // Rows whose record differs from the card built for them.
    void markChangedRows(int first, int last, bool compare);

    CardFactory m_factory;
    ActiveOrderTableModel *m_model;
    // Tickets ("order/ticket") whose cards are built again when next shown.
    QSet<QString> m_stale;
    QWidget *m_canvas;
    bool m_strip = false;
    int m_columns = 1;
    int m_cardWidth = 350;
    QList<Block> m_blocks;
    QList<QString> m_blockKeys;
    QList<QRect> m_rects;
    // Heights of built blocks at the width they were measured at.
    QHash<QString, int> m_measured;
    int m_measuredWidth = -1;
    QHash<QString, KotCardWidget *> m_cards;
    // The frames of grouped orders now on the board.
    QHash<QString, QWidget *> m_frames;
    bool m_placing = false;
};

}   // namespace ordering
