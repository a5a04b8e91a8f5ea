/*
 * Shows the held orders as a table whose last column carries real recall and delete buttons over
 * its cells. The text columns come straight from the model; placeButtons adds a pair for each row
 * that is inserted or comes with a reset. A press asks the record for its current index and leaves
 * as recallRequested or deleteRequested.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_table.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_action_button.h"

#include <QHeaderView>
#include <QPersistentModelIndex>

namespace ordering {

HoldOrderTable::HoldOrderTable(HoldOrderTableModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("holdOrderTable"));
    setModel(model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // 52 is the button height of 32 plus the margins of 10 above and below that placeButtons sets;
    // they have to change together.
    verticalHeader()->setDefaultSectionSize(52);
    // Six equal columns, headers in bold.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A changed row needs no new buttons, since they show none of its data and read its index when
    // pressed. Connecting after setModel lets the view clear its old widgets before a reset places
    // new ones.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { placeButtons(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { placeButtons(0, m_model->rowCount() - 1); });
    placeButtons(0, m_model->rowCount() - 1);
}

void HoldOrderTable::placeButtons(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        // Follows the row as others come and go; once its own row is removed, the lookup gives -1
        // and the press does nothing.
        const QPersistentModelIndex cell(m_model->index(row, kHoldActionColumn));
        QWidget *actions = holdOrderActionPair(
            l10n::tr("order_detail_recall"), l10n::tr("order_detail_delete"),
            [this, cell] { return cell.isValid() ? m_model->record(cell.row()).index : -1; },
            [this](int index) { emit recallRequested(index); }, [this](int index) { emit deleteRequested(index); },
            viewport());
        actions->layout()->setContentsMargins(8, 10, 8, 10);
        setIndexWidget(cell, actions);
    }
}

}   // namespace ordering
