/*
 * Lays out item maps as cells of one size and puts a live widget on each cell near the viewport.
 * showItems() turns the maps into keyed records for the model and drops the widgets of the old
 * list, while fitCells() works out the cell size that the delegate hands to the view. Layout and
 * scrolling then lead to materialize(), which fills the cells in reach that have no widget yet.
 * buildRow() tells left cells from right ones by the row number, which holds as long as the wide
 * view places two cells side by side.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_item_list.h"

#include "admin_module/ai_glintfold/view/ai_glintfold_item_widget.h"
#include "core/utils/text_form.h"

#include <QHash>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace aiglintfold {

// Gives every cell the one size of the layout; the rows' widgets draw them.
class GlintfoldCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Written by fitCells(); the view must be laid out again after a change.
    QSize cell;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return cell; }
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
};

namespace {

// Widgets this far outside the viewport are built ahead, so that a slow
// scroll does not show empty rows.
constexpr int kBuildAhead = 120;

QList<GlintfoldItemModel::Column> itemColumns()
{
    GlintfoldItemModel::Column name;
    name.text = [](const GlintfoldItemRow &row) { return textform::text(row.item, "item_Name"); };
    return {name};
}

}   // namespace

AiGlintfoldItemList::AiGlintfoldItemList(GlintfoldServices services, QWidget *parent)
    : QListView(parent), m_services(services),
      m_model(new GlintfoldItemModel(
          itemColumns(), [](const GlintfoldItemRow &row) { return row.key; }, this)),
      m_cells(new GlintfoldCellDelegate(this))
{
    setObjectName(QStringLiteral("aiGlintfoldItemList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(m_cells);
    setModel(m_model);
    // Comes after the delegate and the model are in place, because fitCells() writes the
    // delegate's size and lays out the view. m_narrow is already false, so no rows are rebuilt
    // here.
    setNarrow(false);
}

void AiGlintfoldItemList::setNarrow(bool narrow)
{
    const bool changed = narrow != m_narrow;
    m_narrow = narrow;
    setFlow(narrow ? QListView::TopToBottom : QListView::LeftToRight);
    setWrapping(!narrow);
    fitCells();
    // A row's widget holds the gaps of its column.
    if (changed)
        rebuildRows();
}

void AiGlintfoldItemList::showItems(const QList<nlohmann::ordered_json> &items)
{
    QList<GlintfoldItemRow> rows;
    rows.reserve(items.size());
    QHash<QString, int> seen;
    for (const nlohmann::ordered_json &item : items) {
        const QString id =
            textform::text(item, "item_Id") + QLatin1Char('/') + textform::text(item, "item_Category_Id");
        // A new id starts at 0, so item 7 of category 3 gets the key "7/3#0" and a second listing
        // "7/3#1".
        const int repeat = seen[id]++;
        rows.append({id + QLatin1Char('#') + QString::number(repeat), item});
    }
    m_model->replaceRecords(rows);
    rebuildRows();
}

AiGlintfoldItemWidget *AiGlintfoldItemList::rowAt(int row) const
{
    QWidget *holder = indexWidget(m_model->index(row, 0));
    return holder ? holder->findChild<AiGlintfoldItemWidget *>() : nullptr;
}

void AiGlintfoldItemList::fitCells()
{
    // Side by side, the view wraps a row where it would reach the room left
    // beside a vertical scroll bar, shown or not: two cells stay short of it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // With a width of 1000 and a bar of 16, a cell is (1000 - 16 - 1) / 2 = 491 wide; two take 982
    // of the 984 left.
    const QSize cell = m_narrow ? QSize(viewport()->width(), kNarrowRowHeight + kNarrowRowGap)
                                : QSize((maximumViewportSize().width() - bar - 1) / 2, kWideRowHeight + kRowGap);
    if (cell == m_cells->cell)
        return;
    m_cells->cell = cell;
    doItemsLayout();
}

void AiGlintfoldItemList::rebuildRows()
{
    // Null removes the cell's widget, and materialize() builds one again just where it finds none.
    for (int row = 0; row < m_model->rowCount(); ++row)
        setIndexWidget(m_model->index(row, 0), nullptr);
    queueMaterialize();
}

void AiGlintfoldItemList::queueMaterialize()
{
    // Once the layout has placed the rows.
    if (m_materializeQueued)
        return;
    m_materializeQueued = true;
    // The list is the timer's context, so the call is dropped if the list is destroyed first. The
    // flag is cleared before the work, so that a request raised during it queues another pass.
    QTimer::singleShot(0, this, [this] {
        m_materializeQueued = false;
        materialize();
    });
}

QWidget *AiGlintfoldItemList::buildRow(int row)
{
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    // Each side of the gap gives half: 5 on the right of even rows and 5 on the left of odd ones
    // make the 10 between the columns.
    const int half = kColumnGap / 2;
    if (m_narrow)
        box->setContentsMargins(0, 0, 0, kNarrowRowGap);
    else if (row % 2 == 0)
        box->setContentsMargins(0, 0, half, kRowGap);
    else
        box->setContentsMargins(half, 0, 0, kRowGap);
    box->addWidget(new AiGlintfoldItemWidget(m_services, m_model->record(row).item, holder));
    return holder;
}

void AiGlintfoldItemList::materialize()
{
    if (m_materializing)
        return;
    m_materializing = true;
    const QRect reach = viewport()->rect().adjusted(0, -kBuildAhead, 0, kBuildAhead);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        // Built widgets stay when they scroll out of reach; rebuildRows() is what drops them.
        if (indexWidget(index) || !visualRect(index).intersects(reach))
            continue;
        setIndexWidget(index, buildRow(row));
    }
    m_materializing = false;
}

void AiGlintfoldItemList::updateGeometries()
{
    QListView::updateGeometries();
    queueMaterialize();
}

void AiGlintfoldItemList::scrollContentsBy(int dx, int dy)
{
    // The base class moves the contents first, so that materialize() measures the rows at their
    // new places.
    QListView::scrollContentsBy(dx, dy);
    materialize();
}

bool AiGlintfoldItemList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fitCells();
    return QListView::viewportEvent(event);
}

}   // namespace aiglintfold
