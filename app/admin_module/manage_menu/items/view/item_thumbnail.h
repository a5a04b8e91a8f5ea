#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

namespace manageitem {

struct ManageItemModel;

// Where an item's picture is: the name itself when it is a web address,
// else the item-image folder of the admin API (its host is a setting).
// Empty when the item has no picture.
QUrl itemImageUrl(const std::optional<QString> &imageName);

// The square pictures of the item rows: loaded once through the shared
// picture cache, a spinner while loading, the image icon when there is no
// picture or it failed. Tells the list to repaint when a picture arrives.
class ItemThumbnail : public QObject {
    Q_OBJECT

public:
    enum class State { none, loading, ready, failed };

    explicit ItemThumbnail(QObject *parent = nullptr);

    // Asks for the picture when it is not asked for yet.
    State stateOf(const ManageItemModel &item);
    void paint(QPainter *painter, const QRect &square, const ManageItemModel &item);

signals:
    void changed();

private:
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, State> m_states;
};

}   // namespace manageitem
