/*
 * Builds the shared layout pieces of list screens and finds where a table cell is drawn.
 */
#include "shared/table/list_screen.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace paintedrows {

QVBoxLayout *whiteScreenColumn(QWidget *screen, const QString &objectName)
{
    screen->setObjectName(objectName);
    AppStyle::paintWhite(screen);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QVBoxLayout *contentColumn()
{
    // The layout has no parent yet, so the caller must add it to another layout or a widget.
    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 0);
    content->setSpacing(0);
    return content;
}

QPushButton *topRowButton(const QString &objectName, const QString &picture, const QString &variant, const QColor &tint,
                          QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("variant", variant);
    button->setMinimumHeight(40);
    // The picture is rendered for the parent's pixel ratio at this moment, so `parent` must not be
    // null.
    button->setIcon(QIcon(svgPixmap(picture, QSize(18, 18), tint, parent->devicePixelRatioF())));
    return button;
}

QRect cellRect(const QTableView *view, int row, int column)
{
    // The rectangle follows scrolling, and is empty for a cell outside the model.
    return view->visualRect(view->model()->index(row, column));
}

}   // namespace paintedrows
