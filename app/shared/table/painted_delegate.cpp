/*
 * Turns a left-button release on a painted cell into a callback with the row and the index of the
 * control hit, using the rectangles from controlsIn().
 */
#include "shared/table/painted_delegate.h"

#include <QMouseEvent>

namespace paintedrows {

PaintedDelegate::PaintedDelegate(Pressed pressed, QObject *parent)
    : QStyledItemDelegate(parent), m_pressed(std::move(pressed))
{
}

bool PaintedDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    const QList<QRect> controls = controlsIn(option.rect, index);
    // Where rectangles overlap, the first in the list wins, so their order matters as well as
    // being the number reported.
    for (int control = 0; control < controls.size(); ++control) {
        if (controls[control].contains(at)) {
            m_pressed(index.row(), control);
            return true;
        }
    }
    return false;
}

}   // namespace paintedrows
