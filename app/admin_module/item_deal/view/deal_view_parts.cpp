/*
 * Small helpers shared by the deal screens: a bold label and the emptying of a row layout before
 * it is filled again.
 */
#include "admin_module/item_deal/view/deal_view_parts.h"

#include <QBoxLayout>
#include <QLabel>

namespace itemdeal::viewparts {

QLabel *boldLabel(const QString &text, int size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(size);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

void retireRows(QBoxLayout *layout, int keep)
{
    // Taking always from the front leaves the tail: three rows and a stretch with `keep` 1 end as
    // the stretch alone.
    while (layout->count() > keep) {
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // A lookup by name searches nested children too, and they live until the deferred
            // delete.
            for (QObject *named : widget->findChildren<QObject *>())
                named->setObjectName(QString());
            widget->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}   // namespace itemdeal::viewparts
