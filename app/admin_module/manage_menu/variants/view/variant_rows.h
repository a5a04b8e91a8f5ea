#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/record_table_model.h"

#include <QRect>

#include <array>
#include <functional>

namespace managevariant {

using VariantTableModel = RecordTableModel<ManageVariantModel>;

// The table's columns on wide windows: the name takes the free width, the
// actions a fixed one. On phones the first column holds the card.
enum VariantColumn { VariantNameColumn = 0, VariantActionColumn };
inline constexpr int kVariantActionWidth = 160;
inline constexpr int kVariantRowHeight = 68;
inline constexpr int kVariantCardHeight = 72;

// The controls of one variant, numbered as the delegate reports them. The
// edit control is the cancel-edit one while the side panel edits the row.
enum VariantControl { VariantEditControl = 0, VariantDeleteControl, kVariantControlCount };

// One row per variant, told apart by id.
VariantTableModel *newVariantTableModel(QObject *parent);

// Where each control of the variant in `cell` lies: in the action column on
// wide windows (empty elsewhere), on the card on phones.
std::array<QRect, kVariantControlCount> variantControlsIn(const QRect &cell, int column, bool narrow);

// What the rows show that the record does not hold.
struct VariantRowState {
    std::function<bool()> narrow;
    std::function<bool(int sizeId)> editing;    // the side panel edits it
    std::function<bool(int sizeId)> deleting;   // its delete request runs
};

// Paints the variants as table rows (VariantTableWidget) on wide windows and
// as cards (VariantCardListWidget) on phones, controls included.
class VariantRowsDelegate : public paintedrows::PaintedDelegate {
public:
    VariantRowsDelegate(VariantRowState state, Pressed pressed, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override;

private:
    void paintRowCell(QPainter *painter, const QRect &cell, int column, const ManageVariantModel &variant,
                      bool last) const;
    void paintCard(QPainter *painter, const QRect &cell, const ManageVariantModel &variant) const;

    VariantRowState m_state;
};

}   // namespace managevariant
