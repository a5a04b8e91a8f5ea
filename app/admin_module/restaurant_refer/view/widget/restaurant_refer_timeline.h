#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace restaurantrefer {

struct RestaurantReferTimelineEntry {
    QString title;
    QString subtitle;
    bool highlighted = false;
};

// Numbered steps, one row each: a circle with the number (accent when the
// step is highlighted) and a dashed joint down to the next row's circle,
// beside the title and subtitle.
class RestaurantReferNumberedTimeline : public QWidget {
    Q_OBJECT

public:
    explicit RestaurantReferNumberedTimeline(const QList<RestaurantReferTimelineEntry> &entries,
                                             QWidget *parent = nullptr);
};

}   // namespace restaurantrefer
