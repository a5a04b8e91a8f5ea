#include "shared/dialogs/dialog_parts.h"

#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QPainter>
#include <QToolButton>

namespace dialogparts {

QToolButton *circleCloseButton(QWidget *parent)
{
    auto *close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "circleClose");
    close->setText(QStringLiteral("✕"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(28, 28);
    return close;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setProperty("role", "divider");
    return line;
}

QPixmap tintedIcon(const QStyle *style, QStyle::StandardPixmap which, const QColor &color, int size)
{
    QPixmap pixmap = style->standardIcon(which).pixmap(size, size);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace dialogparts
