#pragma once

#include <QAbstractButton>
#include <QList>
#include <QUrl>

namespace aimenu {

class AIMenuProvider;

// A dashed box that takes dropped menu files into the menu import's list
// (files of other kinds go without a word) and reacts to a tap; the box's
// content is its owner's. The dashes take the brand colour while files are
// dragged over it.
class MenuDropZone : public QAbstractButton {
public:
    MenuDropZone(AIMenuProvider &menu, QWidget *parent);

    bool isDragging() const { return m_isDragging; }
    void takeDrop(const QList<QUrl> &urls);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);

    AIMenuProvider &m_menu;
    bool m_isDragging = false;
};

}   // namespace aimenu
