/*
 * Presents the items and deals of an order as one read-only table. The tickets' lines are first
 * aggregated by the static helpers, then copied into the model, which the view queries cell by
 * cell. Rows are split by position: items come first and deals follow, so each row lookup depends
 * on the number of items. The table is a snapshot filled at construction and does not follow the
 * order afterwards.
 */
#include "ordering_module/checkout/view/widgets/settle_item_list_widget.h"

#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

void SettleLinesModel::setLines(const QList<orders::OrderItemModel> &items, const QList<orders::OrderDealModel> &deals)
{
    // Both lists must change between the begin and end calls, so that attached views discard their
    // old indexes and read the new row count.
    beginResetModel();
    m_items = items;
    m_deals = deals;
    endResetModel();
}

int SettleLinesModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no child rows.
    return parent.isValid() ? 0 : int(m_items.size() + m_deals.size());
}

int SettleLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SettleLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Alignment depends on the column alone, so it is answered before items and deals are told
    // apart.
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment align = index.column() == Qty     ? Qt::AlignCenter
                                    : index.column() == Price ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter;
        return QVariant::fromValue(align);
    }
    if (role != Qt::DisplayRole)
        return {};
    const int row = index.row();
    if (row < m_items.size()) {
        const orders::OrderItemModel &item = m_items.at(row);
        switch (index.column()) {
        case Name:
            return item.orderItemName;
        case Qty:
            return QString::number(item.orderItemQty);
        case Price:
            // An item stores its unit price, so three at 2.50 show 7.50. A deal row below shows
            // its stored sub-total without multiplying by the quantity.
            return CurrencyFormatter::toCurrency(item.orderItemPrice * double(item.orderItemQty));
        }
        return {};
    }
    // The item count is taken off to index the deals: with 3 items and 2 deals, row 4 is the deal
    // at position 1.
    const orders::OrderDealModel &deal = m_deals.at(row - m_items.size());
    switch (index.column()) {
    case Name:
        return deal.orderDealName + QStringLiteral(" [Deal]");
    case Qty:
        return QString::number(deal.orderDealQty);
    case Price:
        return CurrencyFormatter::toCurrency(deal.subTotal);
    }
    return {};
}

QVariant SettleLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return l10n::tr("order_detail_items");
    case Qty:
        return l10n::tr("order_detail_qty");
    case Price:
        return l10n::tr("order_detail_price");
    }
    return {};
}

QList<orders::OrderItemModel> SettleItemListWidget::aggregateKotItems(const QList<orders::OrderKotModel> &kots)
{
    QList<orders::OrderItemModel> lines;
    // The lines of all tickets are collected before the merge, so the same item ordered on two
    // tickets can meet in one aggregate call.
    for (const orders::OrderKotModel &kot : kots)
        lines += kot.itemList;
    return orders::OrderItemModel::aggregate(lines, AppPref::getIsSeperateQty());
}

QList<orders::OrderDealModel> SettleItemListWidget::aggregateKotDeals(const QList<orders::OrderKotModel> &kots)
{
    QList<orders::OrderDealModel> held;
    for (const orders::OrderKotModel &kot : kots) {
        for (const orders::OrderDealModel &deal : kot.deals) {
            // Deals match by id alone. One at 10.00 and two more at 20.00 under the same id become
            // three at 30.00, in the place of the first one met; its other fields come from that
            // first copy.
            auto same = std::find_if(held.begin(), held.end(), [&](const orders::OrderDealModel &d) {
                return d.orderDealId == deal.orderDealId;
            });
            if (same == held.end())
                held.append(deal);
            else
                *same = same->copyWith(same->orderDealQty + deal.orderDealQty, same->subTotal + deal.subTotal);
        }
    }
    return held;
}

SettleItemListWidget *SettleItemListWidget::ofTickets(const QList<orders::OrderKotModel> &kots, QWidget *parent)
{
    // The parent owns the new widget; when none is given, the caller does.
    return new SettleItemListWidget(aggregateKotItems(kots), aggregateKotDeals(kots), parent);
}

SettleItemListWidget::SettleItemListWidget(const QList<orders::OrderItemModel> &items,
                                           const QList<orders::OrderDealModel> &deals, QWidget *parent)
    : QWidget(parent), m_model(new SettleLinesModel(this)), m_view(new QTableView(this))
{
    setObjectName(QStringLiteral("settleItemList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_model->setLines(items, deals);
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    m_view->setShowGrid(false);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(true);
    QHeaderView *header = m_view->horizontalHeader();
    // Resize modes for single columns need the sections to exist, so they are set after the model
    // is attached. The name takes the spare width while quantity and price fit their contents.
    header->setSectionResizeMode(SettleLinesModel::Name, QHeaderView::Stretch);
    header->setSectionResizeMode(SettleLinesModel::Qty, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SettleLinesModel::Price, QHeaderView::ResizeToContents);
    header->setDefaultAlignment(Qt::AlignCenter);
    column->addWidget(m_view);
}
