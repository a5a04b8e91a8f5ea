/*
 * Offers the table shapes as clickable tiles, in a sideways scrolling strip on phones and in
 * wrapping rows elsewhere. A tile keeps no chosen state of its own: a click writes the shape to
 * the AddServiceProvider, and the holder's changed signal repaints the tiles, which compare
 * themselves with it while painting. The rows compute their height and their tile positions with
 * one function, so the space they ask for matches what they fill.
 */
#include "ManageTable/service_management/view/forms/design_section.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managetable {

namespace {

constexpr int kTile = 120;
constexpr int kIconCircle = 36;

// One shape: its picture, an accent frame and the service icon on top
// while chosen.
class DesignTile : public QAbstractButton {
public:
    // The option is taken by value and moved in, so the tile keeps its own copy; the holder is
    // only referenced and must outlive the tile.
    DesignTile(AddServiceProvider &holder, AddServiceProvider::DesignOption option, QWidget *parent)
        : QAbstractButton(parent), m_holder(holder), m_option(std::move(option))
    {
        setObjectName(QStringLiteral("designTile_") + shop::serverWord(m_option.value));
        setCursor(Qt::PointingHandCursor);
        // Room above for the icon circle on the top edge.
        setFixedSize(kTile, kTile + kIconCircle / 2);
        connect(this, &QAbstractButton::clicked, this, [this] { m_holder.selectDesignType(m_option.value); });
        // Each holder change repaints the tile, as the selected service also decides which icon it
        // draws.
        connect(&holder, &AddServiceProvider::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = m_holder.designType() == m_option.value;
        // The half pixels centre a 1-pixel pen on whole pixels. The box runs from y 18.5 to 137.5
        // inside a tile 138 high, with its centre at (60, 78), which puts the 72-pixel picture at
        // (24, 42).
        const QRectF box(0.5, kIconCircle / 2 + 0.5, kTile - 1, kTile - 1);
        painter.setPen(QPen(theme::color(chosen ? theme::kBrandTeal : theme::kGrey300), chosen ? 2 : 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 8, 8);
        const QSize pictureSize(72, 72);
        const QPixmap picture =
            svgPixmap(chosen ? m_option.selectedPath : m_option.path, pictureSize, std::nullopt, devicePixelRatioF());
        painter.drawPixmap(QPointF(box.center().x() - 36, box.center().y() - 36), picture);
        const QString icon = formsstyle::wordsFor(m_holder.selectedService()).icon;
        if (chosen && !icon.isEmpty()) {
            // Its centre is (60, 18.5), right on the top edge of the box. The white brush is still
            // set, so the circle hides the frame line behind the icon.
            const QRectF circle(kTile / 2.0 - kIconCircle / 2.0, 0.5, kIconCircle, kIconCircle);
            painter.setPen(QPen(theme::color(theme::kGrey500), 1));
            painter.drawEllipse(circle);
            painter.drawPixmap(QPointF(circle.center().x() - 12.5, circle.center().y() - 12.5),
                               svgPixmap(icon, QSize(25, 25), std::nullopt, devicePixelRatioF()));
        }
    }

private:
    AddServiceProvider &m_holder;
    AddServiceProvider::DesignOption m_option;
};

// Lays its tiles out in rows that wrap at its width, the free space of a
// row spread around the tiles.
class WrapRows : public QWidget {
public:
    using QWidget::QWidget;

    // Adding does not position the tile; that waits for the next resizeEvent(), so tiles should be
    // added before the widget is laid out.
    void add(QWidget *tile)
    {
        tile->setParent(this);
        m_tiles.append(tile);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // Prefers four tiles in a row, 520 wide, and can shrink to a single column of 130.
    QSize sizeHint() const override { return {4 * (kTile + 10), heightForWidth(4 * (kTile + 10))}; }
    QSize minimumSizeHint() const override { return {kTile + 10, heightForWidth(kTile + 10)}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    // Returns the height needed at this width and moves the tiles only if asked. Five tiles of 120
    // by 138 at width 400 give 3 per row: the first row has gaps of 10 and x at 10, 140 and 270,
    // the second has two tiles with gaps of 53 at y 148, and the result is 286.
    int place(int width, bool move) const
    {
        if (m_tiles.isEmpty())
            return 0;
        // The first tile's size stands for all of them, so the tiles must be equal in size.
        const QSize tile = m_tiles.first()->size();
        // At least one per row, even when narrower than a tile: a step of 0 would keep the loop
        // below from ending.
        const int perRow = std::max(1, width / (tile.width() + 10));
        int y = 0;
        for (qsizetype start = 0; start < m_tiles.size(); start += perRow) {
            const qsizetype count = std::min<qsizetype>(perRow, m_tiles.size() - start);
            const int gap = int((width - count * tile.width()) / (count + 1));
            for (qsizetype i = 0; i < count; ++i)
                if (move)
                    m_tiles.at(start + i)->move(gap + int(i) * (tile.width() + gap), y);
            y += tile.height() + 10;
        }
        return y - 10;
    }

    QList<QWidget *> m_tiles;
};

}   // namespace

DesignSection::DesignSection(AddServiceProvider &holder, bool phone, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("designSection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setProperty("role", "panel");
    outer->addWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(formsstyle::titleLabel(l10n::tr("manage_table_design_only"), 11, panel));
    if (phone) {
        auto *scroll = new QScrollArea(panel);
        // 158 in total, 20 more than a tile's 138, which leaves room for a horizontal scroll bar.
        scroll->setFixedHeight(140 + kIconCircle / 2);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const AddServiceProvider::DesignOption &option : AddServiceProvider::designOptions())
            row->addWidget(new DesignTile(holder, option, strip));
        // Called after the tiles are in: this scroll area does not resize its widget, so the strip
        // takes the size hint it has at this moment.
        scroll->setWidget(strip);
        layout->addWidget(scroll);
    } else {
        auto *rows = new WrapRows(panel);
        for (const AddServiceProvider::DesignOption &option : AddServiceProvider::designOptions())
            rows->add(new DesignTile(holder, option, rows));
        layout->addWidget(rows);
    }
}

}   // namespace managetable
