#pragma once

#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/record_table_model.h"

#include <QRect>

#include <array>
#include <functional>

namespace manageitem {

class ItemThumbnail;

using ItemTableModel = RecordTableModel<ManageItemModel>;

// The list's columns on wide windows; on phones the first holds the card.
enum ItemColumn {
    ItemNameColumn = 0,
    PriceColumn,
    CategoryColumn,
    StockColumn,
    StatusColumn,
    BarcodeColumn,
    ActionColumn,
};
inline constexpr std::array<int, 7> kItemColumnParts{3, 1, 1, 2, 1, 1, 1};
inline constexpr int kItemRowHeight = 68;
inline constexpr int kItemCardHeight = 150;

// The controls of one item, numbered as the delegate reports them.
enum ItemControl { StockControl = 0, StatusControl, PrintControl, EditControl, DeleteControl, kItemControlCount };

// The items of the list: one row per item, told apart by id.
ItemTableModel *newItemTableModel(QObject *parent);

// Where each control of the item in `cell` lies: in its column on wide
// windows (empty elsewhere), on the card on phones.
std::array<QRect, kItemControlCount> itemControlsIn(const QRect &cell, int column, bool narrow);

// What the rows show that the record does not hold: the requests running.
struct ItemRowState {
    std::function<bool()> narrow;
    std::function<bool(qint64 itemId)> updatingStock;
    std::function<bool(qint64 itemId)> updatingStatus;
    // False while no edit page is offered: the edit button is dimmed.
    std::function<bool()> canEdit;
};

// Paints the items as table rows (ItemTableWidget) on wide windows and as
// cards (ItemCardListWidget) on phones, controls included.
class ItemRowsDelegate : public paintedrows::PaintedDelegate {
public:
    ItemRowsDelegate(ItemRowState state, ItemThumbnail &thumbnails, Pressed pressed, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override;

private:
    void paintRowCell(QPainter *painter, const QRect &cell, int column, const ManageItemModel &item) const;
    void paintCard(QPainter *painter, const QRect &cell, const ManageItemModel &item) const;
    void paintEdit(QPainter *painter, const QRect &rect) const;

    ItemRowState m_state;
    ItemThumbnail &m_thumbnails;
};

}   // namespace manageitem
