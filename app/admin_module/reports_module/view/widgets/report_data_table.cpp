/*
 * Shows report rows in a table that grows to their full height, and paints its buttons instead of
 * making a widget per row. Rows run from the record model through a sort proxy to the view, so a
 * shown row and a source row differ once a column is sorted; button callbacks take source rows,
 * and the lookups here map to them just before the call. The delegate paints cells from the hover,
 * held and focus state the table keeps, and hands clicks back to it. The subclass must call
 * setRecords before rows can show, and refreshButtons whenever a busy state changes.
 */
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/table/painted_delegate.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyleOptionButton>

namespace reports {

namespace {

constexpr int kRowHeight = 44;
constexpr int kHeadingHeight = 46;
constexpr int kCellPadding = 12;
constexpr int kMinimumColumn = 90;
constexpr int kSpinnerSize = 16;
// Room for both sides together, not for each: a label 30 pixels wide asks for at least 54.
constexpr int kButtonSideRoom = 24;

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
        // Each section draws its right, bottom and top edge. Its left edge is the right edge of
        // the section before it, so only the first one on screen draws its own and no line is
        // doubled.
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topLeft(), rect.topRight());
        if (visualIndex(logicalIndex) == 0)
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->setFont(font());
        painter->setPen(theme::color(theme::kBlack));
        QRect text = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
            // The arrow takes the last pixels of the text area and the caption ends 4 pixels
            // before it. In a section spanning x 0 to 99 the text runs from 12 to 87, the arrow
            // starts at 79 and the caption is cut back to end at 75.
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
            // The arrow was filled without a pen; the caption needs one again or it would not be
            // drawn.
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
        // The 14 extra pixels keep room for the sort arrow, which takes 12 from the caption, so a
        // column need not widen when it gets sorted. A caption of 60 pixels gives 60 + 24 + 14 =
        // 98. The base call contributes the height only.
        size.setWidth(QFontMetrics(font()).horizontalAdvance(caption) + 2 * kCellPadding + 14);
        return size;
    }
};

// The table's sorter, whose captions tell a paged report's user what a
// click sorts.
class PageSorter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Read whenever a tool tip is asked for, so changing it needs no signal to the heading.
    bool onePage = false;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (onePage && orientation == Qt::Horizontal && role == Qt::ToolTipRole)
            return l10n::tr("report_sorts_the_rows_of_this_page");
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
};

}   // namespace

// Cells with the heading's inner margin, so texts line up with captions;
// the cells of a button column painted as the button, whose release is the
// button's click.
class ReportDataTable::Cells : public paintedrows::PaintedDelegate {
public:
    // The delegate reports a press by shown row and column. The model is looked up at the press,
    // not here, because the table has none until setRecords.
    explicit Cells(ReportDataTable *table)
        : PaintedDelegate(
            [table](int shownRow, int column) { table->pressButton(table->model()->index(shownRow, column)); }, table),
          m_table(table)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A null button means a text cell. When one is found, m_buttonLook exists too, since
        // setButton creates it before it stores the first button.
        if (const Button *button = m_table->buttonOf(index)) {
            paintButton(painter, option, index, *button);
            return;
        }
        // A copy, so that the inner margin moves the text without changing the caller's option.
        QStyleOptionViewItem inner(option);
        inner.rect = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        // Only buttons take the keyboard; a text cell shows no focus.
        inner.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, inner, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Adds the same margin that paint takes away, or a column fitted to its longest text would
        // be too narrow for it. A button column is as wide as the larger of its text and its
        // button.
        QSize size = textSize(option, index) + QSize(2 * kCellPadding, 0);
        if (const Button *button = m_table->buttonOf(index))
            size.setWidth(
                std::max(size.width(), buttonWidth(button->label(m_table->m_sorter->mapToSource(index).row()))));
        return size;
    }

protected:
    // A button fills its cell. Controls are numbered by their column, so a
    // press names the button's column.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        if (!m_table->buttonOf(index))
            return {};
        // The places before the column stay empty rectangles that no click can hit. For column 2
        // the list is empty, empty, cell, so the hit has number 2, which the press callback
        // receives as the column.
        QList<QRect> controls(index.column() + 1);
        controls[index.column()] = cell;
        return controls;
    }

private:
    void paintButton(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                     const Button &button) const
    {
        QPushButton *look = m_table->m_buttonLook;
        const int source = m_table->m_sorter->mapToSource(index).row();
        const bool busy = button.busy && button.busy(source);
        QStyleOptionButton face;
        // Has to come before the lines below: it also fills the rectangle and state from the
        // hidden button, and these must be replaced by the cell's own.
        face.initFrom(look);
        face.rect = option.rect;
        face.text = busy ? QString() : button.label(source);
        face.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (m_table->m_hovered == index)
            face.state |= QStyle::State_MouseOver;
        // Raised and sunken exclude each other, so the held button trades one for the other.
        if (m_table->m_held == index) {
            face.state |= QStyle::State_Sunken;
            face.state &= ~QStyle::State_Raised;
        }
        if (m_table->hasFocus() && index == m_table->currentIndex())
            face.state |= QStyle::State_HasFocus;
        painter->save();
        painter->setFont(look->font());
        // The hidden button goes along as the widget, so the style draws the face as it would draw
        // that button.
        look->style()->drawControl(QStyle::CE_PushButton, &face, painter, look);
        painter->restore();
        // Painted after the face, which has an empty text while busy, so the spinner stands alone
        // in the middle of the cell.
        if (busy) {
            const QRect spinner(option.rect.center().x() - kSpinnerSize / 2,
                                option.rect.center().y() - kSpinnerSize / 2, kSpinnerSize, kSpinnerSize);
            paintSpinner(painter, QRectF(spinner), theme::color(theme::kWhite), m_table->m_spinAngle);
        }
    }

    // The style's size of a cell's text. Fitting the columns asks for a
    // thousand rows at a time, and a report repeats its dates, names and
    // amounts, so the sizes of plain text cells (no icon, check box, font or
    // size of their own) are kept by text for the view's font.
    QSize textSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const bool plain = !index.data(Qt::SizeHintRole).isValid() && !index.data(Qt::FontRole).isValid()
                           && !index.data(Qt::DecorationRole).isValid() && !index.data(Qt::CheckStateRole).isValid();
        if (!plain)
            return QStyledItemDelegate::sizeHint(option, index);
        // The kept sizes hold for one font only; a new font empties them. The default font the
        // member starts with does no harm, as nothing is kept yet.
        if (option.font != m_sizedFont) {
            m_textSizes.clear();
            m_sizedFont = option.font;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        auto found = m_textSizes.constFind(text);
        if (found != m_textSizes.cend())
            return *found;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_textSizes.insert(text, size);
        return size;
    }

    // As wide as the button widget would ask for with `label`.
    int buttonWidth(const QString &label) const
    {
        auto found = m_widths.constFind(label);
        if (found != m_widths.cend())
            return *found;
        QPushButton *look = m_table->m_buttonLook;
        // Measuring leaves this label on the shared hidden button. Painting is not affected,
        // because paintButton sets the face's text itself.
        look->setText(label);
        // The second value keeps room for the spinner: an empty label would give 24, but the
        // result is at least 16 + 24 = 40.
        const int least =
            std::max(look->fontMetrics().horizontalAdvance(label) + kButtonSideRoom, kSpinnerSize + kButtonSideRoom);
        const int width = std::max(look->sizeHint().width(), least);
        m_widths.insert(label, width);
        return width;
    }

    ReportDataTable *m_table;
    // Mutable because sizeHint is const and fills these on demand. Widths are kept by label for
    // the delegate's life, as setButton styles the hidden button only once.
    mutable QHash<QString, int> m_widths;
    mutable QHash<QString, QSize> m_textSizes;
    mutable QFont m_sizedFont;
};

// The sorter and the delegate are children of the table and go with it. The sorter is a PageSorter
// from here on, which the casts in setSortsOnePage and sortsOnePage rely on.
ReportDataTable::ReportDataTable(QWidget *parent)
    : QTableView(parent), m_sorter(new PageSorter(this)), m_cells(new Cells(this))
{
    setObjectName(QStringLiteral("reportDataTable"));
    m_sorter->setSortRole(RecordTableModelBase::SortRole);
    m_sorter->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Rows changed in place do not move one by one while an update runs; resort() puts them in
    // order once at the end.
    m_sorter->setDynamicSortFilter(false);
    auto *heading = new ReportHeadingView(this);
    setHorizontalHeader(heading);
    heading->setSectionResizeMode(QHeaderView::ResizeToContents);
    heading->setMinimumSectionSize(kMinimumColumn);
    heading->setStretchLastSection(true);
    // No column is sorted until one is asked for: the server's order first.
    heading->setSortIndicator(-1, Qt::AscendingOrder);
    setItemDelegate(m_cells);
    verticalHeader()->hide();
    // Fixed rows of 44 pixels are not measured, so the height hints of the cells have no effect on
    // them and the header's length is known at once even for thousands of rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table without buttons stays out of the Tab order; setButton changes this.
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // fitHeight makes the table as high as its rows, so there is nothing to scroll vertically.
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
    m_spinner.setInterval(kSpinnerFrameMs);
    connect(&m_spinner, &QTimer::timeout, this, &ReportDataTable::spin);
}

// Call it once, since a second call would connect fitHeight twice. The connections follow setModel
// so that the headers, connected there, have already taken in the new rows when fitHeight reads
// their length.
void ReportDataTable::setRecords(RecordTableModelBase *model)
{
    m_sorter->setSourceModel(model);
    setModel(m_sorter);
    // Turning sorting on sorts at once by the heading's indicator. The constructor has set that to
    // -1, so the rows keep the source order.
    setSortingEnabled(true);
    connect(m_sorter, &QAbstractItemModel::modelReset, this, &ReportDataTable::fitHeight);
    connect(m_sorter, &QAbstractItemModel::rowsInserted, this, &ReportDataTable::fitHeight);
    connect(m_sorter, &QAbstractItemModel::rowsRemoved, this, &ReportDataTable::fitHeight);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ReportDataTable::fitHeight);
    fitHeight();
}

void ReportDataTable::setSortsOnePage(bool onePage)
{
    // The sorter is held by its base type; the constructor makes it a PageSorter and nothing
    // replaces it.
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
    // Column 0 stands for the whole row. A shown row out of range maps to an invalid index and
    // gives -1.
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
    // With the indicator cleared the section is -1 and nothing is sorted, which leaves the
    // server's order.
    if (column >= 0 && column < m_sorter->columnCount())
        m_sorter->sort(column, horizontalHeader()->sortIndicatorOrder());
}

void ReportDataTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A new width can bring in or remove the sideways scroll bar, whose height counts.
    fitHeight();
}

// `label` and `pressed` must hold a function, since they are called unchecked and an empty one
// throws; `busy` may be empty and then means not busy. A second call for the same column replaces
// its button.
void ReportDataTable::setButton(int column, Button button)
{
    if (!m_buttonLook) {
        m_buttonLook = new QPushButton(this);
        m_buttonLook->hide();
        m_buttonLook->setObjectName(QStringLiteral("reportItemsButton"));
        m_buttonLook->setProperty("variant", "primary");
        AppTextStyles::body(13, theme::color(theme::kWhite)).applyTo(m_buttonLook);
        // A widget that is never shown is not polished by itself, and painting and measuring read
        // its font and style.
        m_buttonLook->ensurePolished();
        // The buttons take the keyboard as the button widgets did: Tab
        // reaches the table, Space or Enter presses the focused row's one.
        setFocusPolicy(Qt::TabFocus);
        // Without tracking, moves arrive only while a mouse button is down and hovering would go
        // unnoticed.
        setMouseTracking(true);
    }
    m_buttons.insert(column, std::move(button));
    viewport()->update();
}

// The column alone decides, as sorting moves rows and not columns. The result points into
// m_buttons and may dangle after the next setButton, so use it at once and do not keep it.
const ReportDataTable::Button *ReportDataTable::buttonOf(const QModelIndex &shown) const
{
    if (!shown.isValid())
        return nullptr;
    const auto found = m_buttons.constFind(shown.column());
    return found == m_buttons.cend() ? nullptr : &*found;
}

QRect ReportDataTable::buttonRect(int shownRow, int column) const
{
    const QModelIndex shown = m_sorter->index(shownRow, column);
    return buttonOf(shown) ? visualRect(shown) : QRect();
}

QString ReportDataTable::buttonText(int shownRow, int column) const
{
    const QModelIndex shown = m_sorter->index(shownRow, column);
    const Button *button = buttonOf(shown);
    return button ? button->label(m_sorter->mapToSource(shown).row()) : QString();
}

bool ReportDataTable::isButtonBusy(int shownRow, int column) const
{
    const QModelIndex shown = m_sorter->index(shownRow, column);
    const Button *button = buttonOf(shown);
    return button && button->busy && button->busy(m_sorter->mapToSource(shown).row());
}

void ReportDataTable::pressButton(const QModelIndex &shown)
{
    // Indexes of text cells are ignored. If sorting shows source row 5 on top, a press on shown
    // row 0 calls `pressed` with 5.
    if (const Button *button = buttonOf(shown))
        button->pressed(m_sorter->mapToSource(shown).row());
}

void ReportDataTable::hoverButton(const QModelIndex &shown)
{
    const QModelIndex over = buttonOf(shown) ? shown : QModelIndex();
    // Moves within one button end here, so the repaints and cursor changes below happen only on
    // entering or leaving one.
    if (over == m_hovered)
        return;
    if (m_hovered.isValid())
        viewport()->update(visualRect(m_hovered));
    m_hovered = over;
    if (over.isValid()) {
        viewport()->setCursor(Qt::PointingHandCursor);
        viewport()->update(visualRect(over));
    } else {
        viewport()->unsetCursor();
    }
}

void ReportDataTable::refreshButtons()
{
    viewport()->update();
    bool spinning = false;
    // Looks through all rows, not just those in sight, but stops at the first busy one, as one is
    // enough to keep the timer running.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend() && !spinning; ++it) {
        if (!it->busy)
            continue;
        for (int row = 0; row < m_sorter->rowCount() && !spinning; ++row)
            spinning = it->busy(sourceRow(row));
    }
    // Starting a running timer would begin its interval anew, and frequent refreshes could then
    // hold the spinner still.
    if (spinning && !m_spinner.isActive())
        m_spinner.start();
    else if (!spinning)
        m_spinner.stop();
}

// One frame of the spinners: the busy buttons in sight are painted again.
void ReportDataTable::spin()
{
    m_spinAngle = nextSpinnerAngle(m_spinAngle);
    // The screen scrolls, not the table, so the viewport itself spans all rows and only its
    // visible region tells what is in sight. With rows of 44 pixels and y 440 to 879 visible, only
    // rows 10 to 19 are checked.
    const QRect seen = viewport()->visibleRegion().boundingRect();
    if (seen.isEmpty())
        return;
    const int first = std::max(0, rowAt(seen.top()));
    // rowAt gives -1 below the last row, which here means up to the last one.
    const int last = rowAt(seen.bottom()) < 0 ? m_sorter->rowCount() - 1 : rowAt(seen.bottom());
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!it->busy)
            continue;
        for (int row = first; row <= last; ++row) {
            if (it->busy(sourceRow(row)))
                viewport()->update(visualRect(m_sorter->index(row, it.key())));
        }
    }
}

void ReportDataTable::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (!m_buttons.isEmpty())
        hoverButton(indexAt(event->position().toPoint()));
}

void ReportDataTable::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && buttonOf(at)) {
        // This drives the sunken look only; the click itself comes from the delegate on release.
        m_held = at;
        viewport()->update(visualRect(at));
    }
}

void ReportDataTable::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the base class passes the release on, because the click it sets off may
    // change the rows; the button is then already up. The repaint needs the index, so it comes
    // first.
    if (m_held.isValid()) {
        viewport()->update(visualRect(m_held));
        m_held = QPersistentModelIndex();
    }
    QTableView::mouseReleaseEvent(event);
}

bool ReportDataTable::viewportEvent(QEvent *event)
{
    // No move event follows once the mouse has left, so the highlight and the hand cursor are
    // taken back here.
    if (event->type() == QEvent::Leave && !m_buttons.isEmpty())
        hoverButton(QModelIndex());
    return QTableView::viewportEvent(event);
}

void ReportDataTable::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter are separate keys. A press handled here does not go on to the
    // table's own key handling.
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (press && buttonOf(currentIndex())) {
        pressButton(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReportDataTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Focus arriving with no button current goes to one in the first shown row, so that Space or
    // Enter has something to press. An index already on a button is kept.
    if (!m_buttons.isEmpty() && !buttonOf(currentIndex()) && m_sorter->rowCount() > 0) {
        setCurrentIndex(m_sorter->index(0, m_buttons.cbegin().key()));
        viewport()->update();
    }
}

// The keyboard walks the buttons only: up and down a button column, left and
// right between button columns.
QModelIndex ReportDataTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    QModelIndex to = QTableView::moveCursor(cursorAction, modifiers);
    if (m_buttons.isEmpty() || !to.isValid())
        return to;
    if (buttonOf(to))
        return to;
    // Sideways, a text cell as the next stop leaves the focus where it is. Other moves keep the
    // new row but go back to the button column: with buttons in column 2, Home in row 3 aims at
    // column 0 and ends at row 3, column 2.
    if (cursorAction == MoveLeft || cursorAction == MoveRight)
        return from;
    return m_sorter->index(to.row(), buttonOf(from) ? from.column() : m_buttons.cbegin().key());
}

void ReportDataTable::fitHeight()
{
    const int frame = 2 * frameWidth();
    const bool sideways = horizontalHeader()->length() > viewport()->width();
    const int bar = sideways ? horizontalScrollBar()->sizeHint().height() : 0;
    // Ten rows with a 1 pixel frame and no scroll bar give 46 + 440 + 2 = 488; an empty table
    // keeps its heading and frame, 48.
    const int height = horizontalHeader()->height() + verticalHeader()->length() + frame + bar;
    // Setting the height causes a resize event, which calls this method again; the comparison ends
    // that loop.
    if (height != this->height())
        setFixedHeight(height);
}

}   // namespace reports
