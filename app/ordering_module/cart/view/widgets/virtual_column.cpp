/*
 * Stacks heads and rows vertically inside a scroll area without a QLayout, so a long list keeps
 * only the rows near the viewport shown. Changes to the content mark widgets dirty and schedule
 * one layoutRows, which measures what is dirty, computes the top of each row and sets the total
 * height. placeVisible then uses those tops to position and show the rows in view and hide the
 * rest; scrolling runs that step alone. Rows are kept as raw pointers, so a row must be taken out
 * before it is deleted, and rows, heads and frame must already be children of this widget, since
 * nothing here reparents them.
 */
#include "ordering_module/cart/view/widgets/virtual_column.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kRowSpacing = 4;

}   // namespace

VirtualColumn::VirtualColumn(QScrollArea *area) : QWidget(area), m_area(area)
{
    setObjectName(QStringLiteral("virtualColumn"));
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(this);
    // When the content is taller than the viewport, a change of the viewport's height alone does
    // not resize this widget, so the viewport is watched directly.
    area->viewport()->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeVisible(); });
}

void VirtualColumn::addHead(QWidget *head, bool centred)
{
    m_heads.append({head, centred});
    m_dirty.insert(head);
    scheduleLayout();
}

void VirtualColumn::setGroupFrame(QWidget *frame, QMargins inset)
{
    m_frame = frame;
    m_inset = inset;
    scheduleLayout();
}

// Forgets every widget and its stored height without deleting any. The total height stays as it
// was until the scheduled layout runs.
void VirtualColumn::clearFrame()
{
    for (const Head &head : std::as_const(m_heads))
        m_heights.remove(head.widget.data());
    m_heads.clear();
    m_frame = nullptr;
    m_inset = {};
    m_rows.clear();
    m_tops.clear();
    m_heights.clear();
    m_dirty.clear();
    scheduleLayout();
}

// The index is clamped: with 3 rows, 9 appends and -1 inserts at the front.
void VirtualColumn::insertRow(int at, QWidget *row)
{
    m_rows.insert(std::clamp(at, 0, int(m_rows.size())), row);
    m_dirty.insert(row);
    scheduleLayout();
}

// Drops the pointer from the list, the heights and the dirty set, so no later layout reaches a row
// the caller has deleted.
void VirtualColumn::removeRow(QWidget *row)
{
    m_rows.removeOne(row);
    m_heights.remove(row);
    m_dirty.remove(row);
    scheduleLayout();
}

void VirtualColumn::rowChanged(QWidget *row)
{
    m_dirty.insert(row);
    scheduleLayout();
}

// The height is the total of the last layout, from which the scroll area takes its range. The
// width of 0 lets the body follow the viewport.
QSize VirtualColumn::sizeHint() const
{
    return {0, m_total};
}

QSize VirtualColumn::minimumSizeHint() const
{
    return {0, m_total};
}

// Joins the changes of one turn: ten insertRow calls lead to one layout. A direct layoutRows
// clears the flag, and the queued call then does nothing.
void VirtualColumn::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_layoutPending)
                layoutRows();
        },
        Qt::QueuedConnection);
}

// Gives the height for a width, never below 0. With fresh set, cached layout sizes are dropped
// first, which costs a walk over all child widgets.
int VirtualColumn::measure(QWidget *widget, int width, bool fresh)
{
    if (fresh) {
        // A changed row's layouts still hold the sizes of its old content
        // until their posted requests run: drop them now.
        widget->ensurePolished();
        const QList<QWidget *> children = widget->findChildren<QWidget *>();
        for (QWidget *child : children) {
            child->ensurePolished();
            child->updateGeometry();
        }
        if (widget->layout())
            widget->layout()->invalidate();
    }
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max(height, 0);
}

void VirtualColumn::layoutRows()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    m_layoutPending = false;
    const int w = width();
    // Wrapped text may need another height at another width, so a new width measures everything
    // again. The initial -1 makes the first run do so too.
    const bool widthChanged = w != m_measuredWidth;
    m_measuredWidth = w;
    const auto heightOf = [&](QWidget *widget, int width) {
        const auto known = m_heights.constFind(widget);
        if (!widthChanged && known != m_heights.cend() && !m_dirty.contains(widget))
            return *known;
        const int h = measure(widget, width, true);
        m_heights.insert(widget, h);
        return h;
    };

    int y = 0;
    for (const Head &head : std::as_const(m_heads)) {
        QWidget *widget = head.widget.data();
        if (!widget)
            continue;
        const int h = heightOf(widget, w);
        // A centred head keeps its own width up to the full one: a hint of 120 in a width of 400
        // puts it at x = 140.
        const int headWidth = head.centred ? std::min(w, widget->sizeHint().width()) : w;
        widget->setGeometry(head.centred ? (w - headWidth) / 2 : 0, y, headWidth, h);
        if (widget->isHidden())
            widget->show();
        y += h + kRowSpacing;
    }
    const int groupTop = y;
    const bool framed = m_frame && !m_rows.isEmpty();
    if (framed)
        y += m_inset.top();
    const int rowWidth = framed ? w - m_inset.left() - m_inset.right() : w;
    m_tops.resize(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        y += heightOf(m_rows.at(i), rowWidth) + kRowSpacing;
    }
    if (framed) {
        // The spacing after the last row is taken back before the bottom inset. With insets 10 and
        // 8 and two rows 50 high from 0, the tops are 10 and 64 and the frame ends at 122.
        y += m_inset.bottom() - kRowSpacing;
        m_frame->setGeometry(0, groupTop, w, y - groupTop);
        m_frame->lower();
        if (m_frame->isHidden())
            m_frame->show();
    } else if (m_frame) {
        m_frame->hide();
    }
    m_dirty.clear();
    if (y != m_total) {
        m_total = y;
        updateGeometry();
        // The body fills at least the viewport. The resize event this sends is ignored because
        // m_inLayout is set, and placeVisible follows anyway.
        resize(w, std::max(y, m_area->viewport()->height()));
    }
    placeVisible();
    m_inLayout = false;
}

void VirtualColumn::placeVisible()
{
    // A row was inserted or removed and the tops are not computed yet; the pending layout will
    // place the rows.
    if (m_tops.size() != m_rows.size())
        return;
    const int top = m_area->verticalScrollBar()->value();
    const int bottom = top + m_area->viewport()->height();
    const bool framed = m_frame && !m_rows.isEmpty();
    const int x = framed ? m_inset.left() : 0;
    const int rowWidth = framed ? width() - m_inset.left() - m_inset.right() : width();
    // The tops ascend: rows above the viewport are passed over, and the
    // loop stops at the first row below it after hiding what was shown.
    const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend(), top);
    // One step back from the first top below the scroll position, as that row may still reach into
    // view. With tops 0, 54 and 108 and a scroll of 60 this starts at the row at 54. Above the
    // first row the index is held at 0.
    qsizetype i = std::max<qsizetype>(0, (first - m_tops.cbegin()) - 1);
    for (qsizetype j = 0; j < i; ++j) {
        if (!m_rows.at(j)->isHidden())
            m_rows.at(j)->hide();
    }
    for (; i < m_rows.size(); ++i) {
        QWidget *row = m_rows.at(i);
        const int h = m_heights.value(row);
        if (m_tops.at(i) >= bottom) {
            for (qsizetype j = i; j < m_rows.size(); ++j) {
                if (!m_rows.at(j)->isHidden())
                    m_rows.at(j)->hide();
            }
            break;
        }
        const QRect place(x, m_tops.at(i), rowWidth, h);
        if (row->geometry() != place)
            row->setGeometry(place);
        // Shown only after its geometry is set, so a row does not appear at its old place first.
        if (row->isHidden()) {
            row->show();
            row->raise();
        }
    }
}

bool VirtualColumn::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // A shown row changed on its own (a section opened): measure the
        // shown rows again and move the rest only when a height changed.
        bool changed = false;
        const bool framed = m_frame && !m_rows.isEmpty();
        const int rowWidth = framed ? width() - m_inset.left() - m_inset.right() : width();
        for (QWidget *row : std::as_const(m_rows)) {
            // A hidden row keeps its stored height, so a change to its content has to be announced
            // through rowChanged.
            if (row->isHidden())
                continue;
            const int h = measure(row, rowWidth, false);
            if (h != m_heights.value(row)) {
                m_heights.insert(row, h);
                changed = true;
            }
        }
        for (const Head &head : std::as_const(m_heads)) {
            if (!head.widget)
                continue;
            const int h = measure(head.widget, width(), false);
            if (h != m_heights.value(head.widget.data())) {
                m_heights.insert(head.widget.data(), h);
                changed = true;
            }
        }
        if (changed && !m_inLayout) {
            // Keep the measured heights: only positions follow.
            const int w = width();
            // Makes layoutRows see an unchanged width, so it uses the heights stored above instead
            // of measuring every row again.
            m_measuredWidth = w;
            layoutRows();
        }
        return true;
    }
    return QWidget::event(event);
}

bool VirtualColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize && !m_inLayout)
        placeVisible();
    return QWidget::eventFilter(watched, event);
}

void VirtualColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_inLayout)
        return;
    // At the same width the stored heights still hold, and only the set of visible rows may
    // differ.
    if (width() != m_measuredWidth)
        layoutRows();
    else
        placeVisible();
}
