#include "shared/controls/trailing_margin.h"

#include <QEvent>
#include <QLineEdit>

namespace {

void applyMargin(QLineEdit *field, int pixels)
{
    if (field->isRightToLeft())
        field->setTextMargins(pixels, 0, 0, 0);
    else
        field->setTextMargins(0, 0, pixels, 0);
}

class DirectionWatch : public QObject {
public:
    DirectionWatch(QLineEdit *field, int pixels) : QObject(field), m_pixels(pixels) {}

    int m_pixels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            applyMargin(static_cast<QLineEdit *>(watched), m_pixels);
        return false;
    }
};

}   // namespace

void setTrailingTextMargin(QLineEdit *field, int pixels)
{
    auto *watch = field->findChild<DirectionWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch) {
        watch = new DirectionWatch(field, pixels);
        field->installEventFilter(watch);
    }
    watch->m_pixels = pixels;
    applyMargin(field, pixels);
}
