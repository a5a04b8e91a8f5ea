/*
 * Paints a dashed box and hands files dropped on it to the menu import. dragEnterEvent ignores a
 * drag that carries no URLs; entering, leaving and dropping all go through setDragging, whose flag
 * picks the colours in paintEvent. A drop ends in takeDrop, which filters the URLs before the
 * provider gets them.
 */
#include "admin_module/ai_menu_upload/view/menu_drop_zone.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace aimenu {

MenuDropZone::MenuDropZone(AIMenuProvider &menu, QWidget *parent) : QAbstractButton(parent), m_menu(menu)
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
}

void MenuDropZone::takeDrop(const QList<QUrl> &urls)
{
    const QList<MenuFileRef> files = AIMenuProvider::menuFilesFromUrls(urls);
    if (!files.isEmpty())
        m_menu.addFiles(files);
}

void MenuDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor accent = theme::color(theme::kBrandTeal);
    managemenu::paint::dashedBox(&painter, rect(), m_isDragging ? accent : theme::color(theme::kGrey500),
                                 m_isDragging ? CustomColors::liteFrom(accent) : theme::color(theme::kWhite));
}

void MenuDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    // Qt sends move and drop events only for a drag accepted here, so those handlers make no URL
    // check of their own.
    event->acceptProposedAction();
    setDragging(true);
}

void MenuDropZone::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void MenuDropZone::dragLeaveEvent(QDragLeaveEvent *)
{
    setDragging(false);
}

void MenuDropZone::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setDragging(false);
    event->acceptProposedAction();
    takeDrop(event->mimeData()->urls());
}

void MenuDropZone::setDragging(bool dragging)
{
    if (m_isDragging == dragging)
        return;
    m_isDragging = dragging;
    update();
}

}   // namespace aimenu
