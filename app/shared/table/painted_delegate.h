#pragma once

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

namespace paintedrows {

// A delegate that paints its rows with their controls and tells which
// control a left click let go on: the control's place in controlsIn(),
// with the row.
class PaintedDelegate : public QStyledItemDelegate {
public:
    using Pressed = std::function<void(int row, int control)>;

    PaintedDelegate(Pressed pressed, QObject *parent);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    // The controls of `index` drawn in `cell`, in the order of their numbers;
    // an empty rectangle for one that is not there.
    virtual QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const = 0;

private:
    Pressed m_pressed;
};

}   // namespace paintedrows
