#include "shared/table/painted_rows.h"

#include "shared/theme/app_theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace paintedrows {

namespace {

constexpr int kCardGap = 8;

}   // namespace

void setUpView(QTableView *view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalScrollBar()->setProperty("variant", "slimAccent");
}

QRect cardRect(const QRect &cell)
{
    return cell.adjusted(kCardGap, kCardGap / 2, -kCardGap, -kCardGap / 2);
}

void paintCard(QPainter *painter, const QRect &card)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(theme::color(theme::kGrey300));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius, theme::kCornerRadius);
    painter->restore();
}

void paintSwitch(QPainter *painter, const QRect &rect, bool on, bool dimmed)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (dimmed)
        painter->setOpacity(0.45);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300));
    painter->drawRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    const double knob = rect.height() - 6;
    const double x = on ? rect.right() - 2 - knob : rect.left() + 3;
    painter->setBrush(Qt::white);
    painter->drawEllipse(QRectF(x, rect.top() + 3, knob, knob));
    painter->restore();
}

}   // namespace paintedrows
