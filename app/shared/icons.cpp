/*
 * Draws the search icon and keeps back buttons pointing back in both reading directions.
 * showBackArrow() and showBackArrowIcon() each attach a DirectionLook, a child of the button that
 * applies the look at once and again on every direction change, so the caller has nothing to keep.
 * Each call adds one more watcher, so one call per button is enough.
 */
#include "shared/icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <functional>

QIcon searchIcon(const QColor &color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    // The circle has its centre at (8, 8) and radius 5; the handle starts about 5.7 from the
    // centre, right at the rim.
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
    return QIcon(pixmap);
}

QPixmap followingDirection(const QPixmap &picture)
{
    return followingDirection(picture, QGuiApplication::layoutDirection());
}

QPixmap followingDirection(const QPixmap &picture, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || picture.isNull())
        return picture;
    QPixmap turned = QPixmap::fromImage(picture.toImage().mirrored(true, false));
    // Keeps the logical size: 48 pixels at ratio 2 still show as 24.
    turned.setDevicePixelRatio(picture.devicePixelRatio());
    return turned;
}

namespace {

QString arrowFor(Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←");
}

// Shows the button's look for its direction now and at each change.
class DirectionLook : public QObject {
public:
    DirectionLook(QAbstractButton *button, std::function<void(QAbstractButton *)> look)
        : QObject(button), m_look(std::move(look))
    {
        button->installEventFilter(this);
        // No event comes for the direction the button already has.
        m_look(button);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            m_look(static_cast<QAbstractButton *>(watched));
        return false;
    }

private:
    std::function<void(QAbstractButton *)> m_look;
};

}   // namespace

void showBackArrow(QAbstractButton *button, const QString &label)
{
    new DirectionLook(button, [label](QAbstractButton *b) {
        const QString arrow = arrowFor(b->layoutDirection());
        b->setText(label.isEmpty() ? arrow : arrow + u' ' + label);
    });
}

void showBackArrowIcon(QAbstractButton *button, const QPixmap &leftPointing)
{
    // Holds the unturned picture, so changing back and forth never turns an already turned one.
    new DirectionLook(button, [leftPointing](QAbstractButton *b) {
        b->setIcon(QIcon(followingDirection(leftPointing, b->layoutDirection())));
    });
}
