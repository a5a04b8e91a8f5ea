#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QAbstractTableModel>
#include <QWidget>

class QTableView;

// The order's item lines then its deal lines: name, quantity, amount.
class SettleLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Qty, Price, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const QList<orders::OrderItemModel> &items, const QList<orders::OrderDealModel> &deals);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<orders::OrderItemModel> m_items;
    QList<orders::OrderDealModel> m_deals;
};

// The lines of the order being settled, every kitchen ticket's together.
class SettleItemListWidget : public QWidget {
    Q_OBJECT

public:
    SettleItemListWidget(const QList<orders::OrderItemModel> &items, const QList<orders::OrderDealModel> &deals,
                         QWidget *parent = nullptr);

    // The item lines of all tickets, merged unless quantities are kept apart.
    static QList<orders::OrderItemModel> aggregateKotItems(const QList<orders::OrderKotModel> &kots);
    // One deal line per deal id, quantities and sub-totals summed.
    static QList<orders::OrderDealModel> aggregateKotDeals(const QList<orders::OrderKotModel> &kots);

    // The list of every ticket's lines, merged.
    static SettleItemListWidget *ofTickets(const QList<orders::OrderKotModel> &kots, QWidget *parent = nullptr);

    SettleLinesModel *model() const { return m_model; }

private:
    SettleLinesModel *m_model;
    QTableView *m_view;
};
