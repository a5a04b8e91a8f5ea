/*
 * Builds a column of numbered step rows once, in the constructor, from the entries it is given;
 * later changes to the list do not reach it. Each row sets a rail, a painted number circle with a
 * dashed joint under it, beside the title and subtitle. Spacing between rows is kept inside the
 * rows, so that the joints can run on to the next circle.
 */
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_timeline.h"

#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace restaurantrefer {

namespace {

// The numbered circle of one row.
class NumberBadge : public QWidget {
public:
    NumberBadge(int number, bool highlighted, QWidget *parent) : QWidget(parent), m_number(number), m_on(highlighted)
    {
        setFixedSize(30, 30);
        setObjectName(highlighted ? QStringLiteral("timelineNumberOn") : QStringLiteral("timelineNumberOff"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? QColor::fromRgba(kAccent) : QColor(0xE8, 0xEC, 0xF0));
        painter.drawEllipse(rect());
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        // The pen was switched off to give the circle no outline; text is drawn with the pen, so
        // it needs a colour again.
        painter.setPen(m_on ? Qt::white : QColor(0x55, 0x5A, 0x64));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    bool m_on;
};

}   // namespace

RestaurantReferNumberedTimeline::RestaurantReferNumberedTimeline(const QList<RestaurantReferTimelineEntry> &entries,
                                                                 QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool last = i == entries.size() - 1;
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("timelineRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *rail = new QVBoxLayout;
        rail->setSpacing(2);
        rail->addWidget(new NumberBadge(int(i) + 1, entries[i].highlighted, row), 0, Qt::AlignHCenter);
        if (!last) {
            auto *joint = new RestaurantReferDashedVerticalLine(QColor::fromRgba(0xFFC7C7C8), row);
            joint->setObjectName(QStringLiteral("timelineJoint"));
            // Stretch 1 gives the joint all the height the circle leaves free in the row.
            rail->addWidget(joint, 1, Qt::AlignHCenter);
        } else {
            // With no joint in the last row, the stretch takes up the spare height and holds the
            // circle at the top.
            rail->addStretch(1);
        }
        line->addLayout(rail);
        auto *texts = new QVBoxLayout;
        // The gap of 18 belongs to the row, not to the column's spacing of 0, so the joint beside
        // it spans the gap too.
        texts->setContentsMargins(0, 4, 0, last ? 0 : 18);
        texts->setSpacing(3);
        auto *title = referLabel(entries[i].title, "fieldLabel", row);
        title->setStyleSheet(QStringLiteral("font-weight:600;"));
        texts->addWidget(title);
        texts->addWidget(referLabel(entries[i].subtitle, "caption", row));
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
}

}   // namespace restaurantrefer
