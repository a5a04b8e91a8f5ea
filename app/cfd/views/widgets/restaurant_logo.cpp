/*
 * Stacks a letter tile and a picture in one fixed square. The tile is built inside the SmartImage
 * as its fallback, so the SmartImage decides which of the two is seen, while the logo keeps a
 * pointer to the tile to set its letter and colour. setLogo updates both, so the letter is already
 * right whenever the picture gives way to it.
 */
#include "cfd/views/widgets/restaurant_logo.h"

#include "cfd/views/widgets/cfd_look.h"
#include "cfd/views/widgets/smart_image.h"

#include <QPainter>

namespace cfd {

class LetterTile : public QWidget {
public:
    LetterTile(double radius, QWidget *parent) : QWidget(parent), m_radius(radius) {}

    void set(const QString &letter, const QColor &color)
    {
        m_letter = letter;
        m_color = color;
        update();
    }
    const QString &letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setPen(Qt::white);
        painter.setFont(cfdFont(height() * 0.45, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    double m_radius;
    QString m_letter;
    QColor m_color;
};

RestaurantLogo::RestaurantLogo(int size, double cornerRadius, QWidget *parent) : QWidget(parent)
{
    setFixedSize(size, size);
    // SmartImage calls this factory within its constructor, so m_tile is set by the end of the
    // statement and setLogo can use it without a check.
    m_image = new SmartImage(
        [this, cornerRadius](QWidget *parent) {
            m_tile = new LetterTile(cornerRadius, parent);
            return m_tile;
        },
        this);
    m_image->setCornerRadius(cornerRadius);
    m_image->setGeometry(rect());
}

void RestaurantLogo::setLogo(const QString &name, const std::optional<QString> &link, const QColor &tileColor)
{
    m_tile->set(initialOf(name, productInitial()), tileColor);
    m_image->setSource(link);
}

QString RestaurantLogo::letter() const
{
    return m_tile->letter();
}

bool RestaurantLogo::showsPicture() const
{
    return m_image->showsPicture();
}

}   // namespace cfd
