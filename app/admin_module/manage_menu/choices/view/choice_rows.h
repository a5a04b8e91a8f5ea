#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/record_table_model.h"

#include <QRect>

#include <array>
#include <functional>

namespace managechoice {

using ChoiceTableModel = RecordTableModel<ManageChoiceModel>;
using ChoiceOptionTableModel = RecordTableModel<ManageChoiceOptionModel>;

// The groups' columns on wide windows; on phones the first holds the card.
enum ChoiceColumn { ChoiceNameColumn = 0, ChoiceStockColumn, ChoiceStatusColumn, ChoiceActionColumn };
inline constexpr std::array<int, 4> kChoiceColumnParts{9, 4, 2, 3};
inline constexpr int kChoiceRowHeight = 68;
inline constexpr int kChoiceCardHeight = 140;

// The controls of one group, numbered as the delegate reports them.
enum ChoiceControl { ChoiceStockControl = 0, ChoiceStatusControl, ChoiceEditControl, ChoiceDeleteControl };
inline constexpr int kChoiceControlCount = 4;

// One row per group, told apart by id.
ChoiceTableModel *newChoiceTableModel(QObject *parent);
// One row per option of a group, told apart by id.
ChoiceOptionTableModel *newChoiceOptionTableModel(QObject *parent);

std::array<QRect, kChoiceControlCount> choiceControlsIn(const QRect &cell, int column, bool narrow);

// The requests running, which the records do not hold.
struct ChoiceRowState {
    std::function<bool()> narrow;
    std::function<bool(int choiceId)> deleting;
    std::function<bool(int choiceId)> updatingStatus;
    std::function<bool(int choiceId)> updatingStock;
};

// Paints the groups as table rows on wide windows and as cards on phones,
// with their sold-out button, status switch, edit and delete.
class ChoiceRowsDelegate : public paintedrows::PaintedDelegate {
public:
    ChoiceRowsDelegate(ChoiceRowState state, Pressed pressed, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override;

private:
    void paintRowCell(QPainter *painter, const QRect &cell, int column, const ManageChoiceModel &group,
                      bool last) const;
    void paintCard(QPainter *painter, const QRect &cell, const ManageChoiceModel &group) const;

    ChoiceRowState m_state;
};

// The option rows of the edit dialog: the name, its sold-out button and its
// delete button (a spinner while the delete runs).
enum OptionControl { OptionStockControl = 0, OptionDeleteControl };
inline constexpr int kOptionRowHeight = 56;

struct OptionRowState {
    std::function<bool(int optionId)> updating;
    std::function<bool(int optionId)> deleting;
};

std::array<QRect, 2> optionControlsIn(const QRect &cell);

class OptionRowsDelegate : public paintedrows::PaintedDelegate {
public:
    OptionRowsDelegate(OptionRowState state, Pressed pressed, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override;

private:
    OptionRowState m_state;
};

}   // namespace managechoice
