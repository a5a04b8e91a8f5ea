#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace cfd {

class LetterTile;
class SmartImage;

// The restaurant's logo tile: its picture when a link is given and loads,
// else its initial in white on the tile colour.
class RestaurantLogo : public QWidget {
public:
    explicit RestaurantLogo(int size, double cornerRadius, QWidget *parent = nullptr);

    void setLogo(const QString &name, const std::optional<QString> &link, const QColor &tileColor);
    // The letter of the tile, whether or not a picture covers it.
    QString letter() const;
    bool showsPicture() const;

private:
    SmartImage *m_image;
    LetterTile *m_tile = nullptr;
};

}   // namespace cfd
