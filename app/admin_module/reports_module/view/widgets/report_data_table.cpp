#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

namespace reports {

namespace {

constexpr int kRowHeight = 44;
constexpr int kHeadingHeight = 46;
constexpr int kCellPadding = 12;
constexpr int kMinimumColumn = 90;

// The heading row: light grey, outlined like the cells, semi-bold black
// captions, and the sort direction of the sorted column.
class ReportHeadingView : public QHeaderView {
public:
    explicit ReportHeadingView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setObjectName(QStringLiteral("reportTableHeading"));
        setFont(AppTextStyles::semiBold(14).font);
        setSectionsClickable(true);
        setSortIndicatorShown(true);
        setSortIndicatorClearable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setFixedHeight(kHeadingHeight);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        painter->fillRect(rect, theme::color(theme::kGrey100));
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topLeft(), rect.topRight());
        if (visualIndex(logicalIndex) == 0)
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->setFont(font());
        painter->setPen(theme::color(theme::kBlack));
        QRect text = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
            const QRect arrow(text.right() - 8, rect.center().y() - 4, 8, 8);
            const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
            QPolygon shape;
            if (up)
                shape << arrow.bottomLeft() << arrow.bottomRight() << QPoint(arrow.center().x(), arrow.top());
            else
                shape << arrow.topLeft() << arrow.topRight() << QPoint(arrow.center().x(), arrow.bottom());
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setBrush(theme::color(theme::kBrandTeal));
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(shape);
            painter->setPen(theme::color(theme::kBlack));
            text.setRight(arrow.left() - 4);
        }
        const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter->restore();
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        size.setWidth(QFontMetrics(font()).horizontalAdvance(caption) + 2 * kCellPadding + 14);
        return size;
    }
};

// Cells with the heading's inner margin, so texts line up with captions.
class PaddedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem inner(option);
        inner.rect = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        QStyledItemDelegate::paint(painter, inner, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kCellPadding, 0);
    }
};

// The table's sorter, whose captions tell a paged report's user what a
// click sorts.
class PageSorter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool onePage = false;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (onePage && orientation == Qt::Horizontal && role == Qt::ToolTipRole)
            return QStringLiteral("Sorts the rows of this page");
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
};

}   // namespace

ReportDataTable::ReportDataTable(QWidget *parent) : QTableView(parent), m_sorter(new PageSorter(this))
{
    setObjectName(QStringLiteral("reportDataTable"));
    m_sorter->setSortRole(RecordTableModelBase::SortRole);
    m_sorter->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_sorter->setDynamicSortFilter(false);
    auto *heading = new ReportHeadingView(this);
    setHorizontalHeader(heading);
    heading->setSectionResizeMode(QHeaderView::ResizeToContents);
    heading->setMinimumSectionSize(kMinimumColumn);
    heading->setStretchLastSection(true);
    // No column is sorted until one is asked for: the server's order first.
    heading->setSortIndicator(-1, Qt::AscendingOrder);
    setItemDelegate(new PaddedCells(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalScrollBar()->setProperty("variant", "slimAccent");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppTextStyles::body(14).font);
    QPalette look = palette();
    look.setColor(QPalette::Text, theme::color(theme::kBlack));
    look.setColor(QPalette::Base, theme::color(theme::kWhite));
    setPalette(look);
}

void ReportDataTable::setRecords(RecordTableModelBase *model)
{
    m_sorter->setSourceModel(model);
    setModel(m_sorter);
    setSortingEnabled(true);
    connect(m_sorter, &QAbstractItemModel::modelReset, this, &ReportDataTable::fitHeight);
    connect(m_sorter, &QAbstractItemModel::rowsInserted, this, &ReportDataTable::fitHeight);
    connect(m_sorter, &QAbstractItemModel::rowsRemoved, this, &ReportDataTable::fitHeight);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ReportDataTable::fitHeight);
    fitHeight();
}

void ReportDataTable::setSortsOnePage(bool onePage)
{
    static_cast<PageSorter *>(m_sorter)->onePage = onePage;
}

bool ReportDataTable::sortsOnePage() const
{
    return static_cast<PageSorter *>(m_sorter)->onePage;
}

int ReportDataTable::shownRowCount() const
{
    return m_sorter->rowCount();
}

QString ReportDataTable::cellText(int shownRow, int column) const
{
    return m_sorter->index(shownRow, column).data(Qt::DisplayRole).toString();
}

int ReportDataTable::sourceRow(int shownRow) const
{
    return m_sorter->mapToSource(m_sorter->index(shownRow, 0)).row();
}

QModelIndex ReportDataTable::shownIndex(int sourceRow, int column) const
{
    const QAbstractItemModel *source = m_sorter->sourceModel();
    return source ? m_sorter->mapFromSource(source->index(sourceRow, column)) : QModelIndex();
}

void ReportDataTable::resort()
{
    const int column = horizontalHeader()->sortIndicatorSection();
    if (column >= 0 && column < m_sorter->columnCount())
        m_sorter->sort(column, horizontalHeader()->sortIndicatorOrder());
}

void ReportDataTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitHeight();
}

void ReportDataTable::fitHeight()
{
    const int frame = 2 * frameWidth();
    const bool sideways = horizontalHeader()->length() > viewport()->width();
    const int bar = sideways ? horizontalScrollBar()->sizeHint().height() : 0;
    const int height = horizontalHeader()->height() + verticalHeader()->length() + frame + bar;
    if (height != this->height())
        setFixedHeight(height);
}

}   // namespace reports
