#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

class QPainter;

namespace menu {

// The admin endpoint's picture folders of the menu.
enum class PictureFolder { items, deals, categories };

// The address of a menu picture: the admin endpoint, the folder's path and
// the file name as one encoded path segment.
QUrl menuPictureUrl(PictureFolder folder, const QString &fileName);

// A menu picture cropped to fill its box: a small loader while the image
// cache fetches it, then the picture, or the fallback when it cannot be had.
class MenuPicture : public QWidget {
    Q_OBJECT

public:
    enum class Fallback { defaultImage, nothing, fastFood };
    enum class State { loading, shown, failed };

    // An empty file name shows the fallback at once.
    MenuPicture(const QString &fileName, PictureFolder folder, Fallback fallback, QWidget *parent = nullptr);

    State state() const { return m_state; }
    // Sold-out cards frame their picture in red.
    void setRedBorder(bool red)
    {
        m_redBorder = red;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawContent(QPainter &painter, const QRectF &box);

    Fallback m_fallback;
    State m_state = State::loading;
    QImage m_image;
    bool m_redBorder = false;
};

}   // namespace menu
