/*
 * Reserves text margin at a line edit's trailing end and moves it when the layout direction
 * changes. The first call gives the field a watcher as child and event filter; later calls find it
 * by name and only update its width, so there is one filter per field.
 */
#include "shared/controls/trailing_margin.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// Sets all four margins, so the side used before a direction change goes back to 0.
void applyMargin(QLineEdit *field, int pixels)
{
    if (field->isRightToLeft())
        field->setTextMargins(pixels, 0, 0, 0);
    else
        field->setTextMargins(0, 0, pixels, 0);
}

class DirectionWatch : public QObject {
public:
    DirectionWatch(QLineEdit *field, int pixels) : QObject(field), m_pixels(pixels) { setObjectName(kName); }

    // Found by this name: the class has no meta-object of its own, so
    // findChild<DirectionWatch *> would hand back any child object.
    static constexpr const char *kName = "tablorix_trailing_margin_watch";

    int m_pixels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            applyMargin(static_cast<QLineEdit *>(watched), m_pixels);
        // The event is only observed; false lets the field handle it too.
        return false;
    }
};

}   // namespace

void setTrailingTextMargin(QLineEdit *field, int pixels)
{
    auto *watch = static_cast<DirectionWatch *>(
        field->findChild<QObject *>(QLatin1String(DirectionWatch::kName), Qt::FindDirectChildrenOnly));
    if (!watch) {
        watch = new DirectionWatch(field, pixels);
        field->installEventFilter(watch);
    }
    watch->m_pixels = pixels;
    applyMargin(field, pixels);
}
