/*
 * Shows items or deals as a table whose model has one column only: the delegate paints all four
 * visible columns into that single cell. columnEdges() is the shared source of the column
 * positions, so captions, column lines and amounts stay aligned. A fill replaces the model's rows,
 * whose signals lead to fitRowHeights(), and refreshes the caption with its count. A tap goes from
 * the delegate to activate(), which switches an item through the provider or hands a deal to the
 * action set by the owner.
 */
#include "admin_module/tax_module/widgets/apply_tax/item_tax_table.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace tax {

namespace {

using applytax::RowKind;
using applytax::RowSpec;
using RowModel = RecordTableModel<RowSpec>;

// Shares of the width, not pixels. The loops over columns and the arrays of five edges count on
// there being four of them.
constexpr int kColumnParts[] = {5, 2, 2, 2};
constexpr int kCellPadding = 16;
// Sizes sit further in than single items, under their heading.
constexpr int kSizeIndent = 40;
constexpr int kTickGap = 12;

QRect tableTickBox(const QRect &row, RowKind kind)
{
    const int indent = kind == RowKind::size ? kSizeIndent : kCellPadding;
    // The 1 makes up for center() rounding down: in a row 52 high starting at 0 the centre is 25,
    // so the box starts at 16 and leaves 16 pixels free above and below.
    return QRect(row.left() + indent, row.center().y() - applytax::kTickBoxSize / 2 + 1, applytax::kTickBoxSize,
                 applytax::kTickBoxSize);
}

QRect columnRect(const QRect &row, int column)
{
    const std::array<int, 5> edges = ItemTaxTable::columnEdges(row.width());
    return QRect(row.left() + edges[column], row.top(), edges[column + 1] - edges[column], row.height());
}

// What one record row shows, already decided, so that painting needs no further look at whether it
// is an item or a deal.
struct RowLook {
    QString label;
    QString warning;   // empty: none
    bool ticked = false;
    bool pale = false;
    bool amountsGrey = false;
    double base = 0;
    double tax = 0;
    double net = 0;
};

// Used by the painter, by shownTexts() and by the model's text for the cell, so that all three
// agree. A change to what a row says belongs here.
RowLook lookOf(const RowSpec &row)
{
    RowLook look;
    const QString warning = l10n::tr("other_type_of_tax_applied");
    if (row.kind == RowKind::deal) {
        look.label = row.deal.dealName;
        look.ticked = applytax::isTicked(row.deal);
        look.pale = row.deal.isDiffrentTax;
        // Set for deals only: an item with the other type of tax gets a grey label but keeps its
        // amounts in the normal text colour.
        look.amountsGrey = row.deal.isDiffrentTax;
        look.base = applytax::baseAmount(row.deal);
        look.tax = applytax::taxAmount(row.deal);
        look.net = applytax::netAmount(row.deal);
    } else {
        look.label = row.kind == RowKind::size ? applytax::sizeLabel(row.item) : row.item.itemName.value_or(QString());
        look.ticked = applytax::isTicked(row.item);
        look.pale = applytax::hasOtherTax(row.item);
        look.base = applytax::baseAmount(row.item);
        look.tax = applytax::taxAmount(row.item);
        look.net = applytax::netAmount(row.item);
    }
    if (look.pale)
        look.warning = warning;
    return look;
}

// The rows' view: the column lines go down its whole height once, under
// the rows, rather than in every row.
class ColumnLinesView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before the base class paints, since a widget can
            // have only one active painter at a time. Drawing first also puts the lines beneath
            // the rows: record rows fill no background and let them show through, while headings
            // cover them.
            QPainter painter(viewport());
            painter.setPen(theme::color(theme::kGrey300));
            const std::array<int, 5> edges = ItemTaxTable::columnEdges(viewport()->width());
            // Only the three inner edges get a line; edges 0 and 4 are the sides of the table.
            for (int column = 1; column < 4; ++column)
                painter.drawLine(edges[column], event->rect().top(), edges[column], event->rect().bottom());
        }
        QTableView::paintEvent(event);
    }
};

// The fixed caption line; its columns follow the rows' width, so that they
// stay over the rows when the scroll bar takes a part of it.
class CaptionLine : public QWidget {
public:
    // Keeps references, not copies: the caption texts and the viewport width are read at each
    // paint, so a plain update() is enough after either changes. Both objects must exist as long
    // as this line can be painted.
    CaptionLine(const ItemTaxTable &table, const QTableView &view, QWidget *parent)
        : QWidget(parent), m_table(table), m_view(view)
    {
        setFixedHeight(ItemTaxTable::kHeaderHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CustomColors::liteFrom(theme::color(theme::kBrandTeal)));
        // The fill covers the whole line, but the columns are laid over the viewport's width. With
        // a widget of 1100 and a scroll bar of 12 the columns share 1088, and the inner lines fall
        // at 494, 691 and 888, just as in the rows.
        const QRect columns(0, 0, m_view.viewport()->width(), height());
        painter.setFont(AppTextStyles::semiBold(14).font);
        const QFontMetrics metrics(painter.font());
        for (int column = 0; column < 4; ++column) {
            const QRect cell = columnRect(columns, column);
            if (column > 0) {
                painter.setPen(theme::color(theme::kGrey300));
                painter.drawLine(cell.left(), 0, cell.left(), height());
            }
            painter.setPen(theme::color(theme::kTextPrimary));
            // The same paddings as for the amounts in paintRecord(), so each amount starts right
            // below its caption.
            const QRect text = cell.adjusted(kCellPadding, 0, -kCellPadding / 2, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(m_table.captionText(column), Qt::ElideRight, text.width()));
        }
        painter.setPen(theme::color(theme::kGrey300));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    const ItemTaxTable &m_table;
    const QTableView &m_view;
};

class TaxRowDelegate : public paintedrows::PaintedDelegate {
public:
    using PaintedDelegate::PaintedDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const RowSpec &row = static_cast<const RowModel *>(index.model())->record(index.row());
        const QRect rect = option.rect;
        painter->save();
        if (row.kind == RowKind::groupHeader) {
            // The fill hides the column lines, so the heading reads as one band across the table.
            painter->fillRect(rect, theme::color(theme::kGrey100));
            painter->setFont(AppTextStyles::semiBold(14).font);
            painter->setPen(theme::color(theme::kTextPrimary));
            const QRect text = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
            painter->drawText(
                text, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row.item.itemName.value_or(QString()), Qt::ElideRight, text.width()));
        } else {
            paintRecord(painter, rect, row);
        }
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter->restore();
    }

protected:
    // The whole row is the one control: a tap anywhere on it, tick box
    // included, switches the record. Headings take no taps.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        const RowSpec &row = static_cast<const RowModel *>(index.model())->record(index.row());
        if (row.kind == RowKind::groupHeader)
            return {};
        return {cell};
    }

private:
    static void paintRecord(QPainter *painter, const QRect &rect, const RowSpec &row)
    {
        const RowLook look = lookOf(row);
        const QRect tick = tableTickBox(rect, row.kind);
        applytax::paintTickBox(painter, tick, look.ticked, look.pale);
        const QRect first = columnRect(rect, 0);
        // Starts 12 pixels after the tick box and ends 16 before the right edge of the first
        // column. Because it is measured from the box, the deeper indent of a size row shortens
        // its label by the same amount.
        const QRect label(tick.right() + 1 + kTickGap, rect.top(),
                          first.right() - kCellPadding - tick.right() - kTickGap, rect.height());
        const QFont body = AppTextStyles::body(14).font;
        painter->setFont(body);
        const QColor grey = theme::color(theme::kGrey500);
        const QColor text = theme::color(theme::kTextPrimary);
        painter->setPen(look.pale ? grey : text);
        if (look.warning.isEmpty()) {
            painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(look.label, Qt::ElideRight, label.width()));
        } else {
            // Splits the row between label and warning: in a row 52 high the label takes 6 to 27
            // and the warning 30 to 51, one aligned to the bottom and the other to the top so that
            // they sit close together.
            const QRect upper(label.left(), label.top() + 6, label.width(), label.height() / 2 - 4);
            painter->drawText(upper, Qt::AlignLeft | Qt::AlignBottom,
                              painter->fontMetrics().elidedText(look.label, Qt::ElideRight, upper.width()));
            painter->setFont(AppTextStyles::body(11).font);
            painter->setPen(theme::color(theme::kFailureRed));
            const QRect lower(label.left(), upper.bottom() + 3, label.width(), label.height() / 2 - 4);
            painter->drawText(lower, Qt::AlignLeft | Qt::AlignTop,
                              painter->fontMetrics().elidedText(look.warning, Qt::ElideRight, lower.width()));
            // Back from the small warning font, since the amounts below are measured and drawn
            // with the painter's current font.
            painter->setFont(body);
        }
        painter->setPen(look.amountsGrey ? grey : text);
        // In the order of columns 1 to 3, hence the index column - 1 below.
        const double amounts[] = {look.base, look.tax, look.net};
        for (int column = 1; column < 4; ++column) {
            const QRect cell = columnRect(rect, column).adjusted(kCellPadding, 0, -kCellPadding / 2, 0);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(CurrencyFormatter::toCurrency(amounts[column - 1]),
                                                                Qt::ElideRight, cell.width()));
        }
    }
};

}   // namespace

ItemTaxTable::~ItemTaxTable() = default;

ItemTaxTable::ItemTaxTable(TaxProvider &provider, bool dealMode, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_dealMode(dealMode)
{
    setObjectName(dealMode ? QStringLiteral("dealTaxTable") : QStringLiteral("itemTaxTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The cell's text is only the label, although the delegate paints the amounts as well. The key
    // getter returns the keys that the row builders have already numbered.
    m_model = new RowModel(
        {{QString(), [](const RowSpec &row) { return lookOf(row).label; }}}, [](const RowSpec &row) { return row.key; },
        this);
    auto *view = new ColumnLinesView(this);
    m_view = view;
    m_view->setModel(m_model);
    paintedrows::setUpView(m_view);
    // New rows start at the height of a record, so normally just the headings are left for
    // fitRowHeights() to change.
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->setMouseTracking(false);
    m_view->setItemDelegate(new TaxRowDelegate([this](int row, int) { activate(row); }, m_view));
    // Created after the view because it takes a reference to it, yet added to the layout first so
    // that it stands on top.
    m_header = new CaptionLine(*this, *m_view, this);
    column->addWidget(m_header);
    column->addWidget(m_view, 1);

    // The caption must repaint as well: when a scroll bar appears, the viewport shrinks while the
    // caption line keeps its own size and would get no paint event of its own.
    paintedrows::onViewportResize(m_view, [this] {
        m_view->setColumnWidth(0, m_view->viewport()->width());
        m_header->update();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ItemTaxTable::fitRowHeights);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ItemTaxTable::fitRowHeights);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ItemTaxTable::fitRowHeights);
}

std::array<int, 5> ItemTaxTable::columnEdges(int width)
{
    int all = 0;
    for (const int part : kColumnParts)
        all += part;
    std::array<int, 5> edges{};
    int used = 0;
    for (int column = 0; column < 4; ++column) {
        edges[column] = used;
        // Integer division drops fractions, so the last edge is set to the full width and the last
        // column takes up the rest. A width of 1000 gives the edges 0, 454, 635, 816 and 1000: the
        // last column is 184 wide, the two before it 181.
        used += width * kColumnParts[column] / all;
    }
    edges[4] = width;
    return edges;
}

void ItemTaxTable::setItemGroups(const QList<QList<ItemTaxModel>> &groups, int count)
{
    // The count comes from the caller because the number of rows would be wrong for it: an item
    // with three named sizes fills four rows, heading included.
    m_count = count;
    m_model->replaceRecords(applytax::buildItemRows(groups));
    m_header->update();
    m_view->viewport()->update();
}

void ItemTaxTable::setDeals(const QList<DealTaxModel> &deals, int count)
{
    m_count = count;
    m_model->replaceRecords(applytax::buildDealRows(deals));
    m_header->update();
    m_view->viewport()->update();
}

int ItemTaxTable::rowCount() const
{
    return m_model->rowCount();
}

const applytax::RowSpec &ItemTaxTable::rowAt(int row) const
{
    return m_model->record(row);
}

// Returns five texts for every kind of row, so callers can rely on the positions. The row is not
// checked, so it must be below rowCount().
QStringList ItemTaxTable::shownTexts(int row) const
{
    const RowSpec &spec = m_model->record(row);
    if (spec.kind == RowKind::groupHeader)
        return {spec.item.itemName.value_or(QString()), QString(), QString(), QString(), QString()};
    const RowLook look = lookOf(spec);
    return {look.label, CurrencyFormatter::toCurrency(look.base), CurrencyFormatter::toCurrency(look.tax),
            CurrencyFormatter::toCurrency(look.net), look.warning};
}

QString ItemTaxTable::captionText(int column) const
{
    switch (column) {
    case 0:
        return l10n::fillTokens(l10n::tr(m_dealMode ? "tax_deals_count" : "tax_items_count"),
                                {{"{count}", QString::number(m_count)}});
    case 1:
        return l10n::tr("tax_base_price");
    case 2:
        return l10n::tr("tax_amount");
    case 3:
        return l10n::tr("tax_net_amount");
    default:
        return {};
    }
}

QRect ItemTaxTable::rowRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_view->visualRect(m_model->index(row, 0));
}

QRect ItemTaxTable::tickRect(int row) const
{
    // The range check has to come first, since record() is asked only for a row that exists. A
    // heading has no tick box and gives an empty rectangle.
    if (row < 0 || row >= m_model->rowCount() || m_model->record(row).kind == RowKind::groupHeader)
        return {};
    return tableTickBox(rowRect(row), m_model->record(row).kind);
}

void ItemTaxTable::fitRowHeights()
{
    QHeaderView *rows = m_view->verticalHeader();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Works in both directions: after a reload a row that was a heading may hold a record, and
        // its height must go back from 42 to 52.
        const int wanted = m_model->record(row).kind == RowKind::groupHeader ? kGroupHeadingHeight : kRowHeight;
        if (rows->sectionSize(row) != wanted)
            rows->resizeSection(row, wanted);
    }
}

void ItemTaxTable::activate(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy: the reload after the change replaces the rows.
    const RowSpec spec = m_model->record(row);
    switch (spec.kind) {
    case RowKind::groupHeader:
        return;
    case RowKind::deal:
        // The owner decides what happens to a deal, so neither m_tax nor the provider is used on
        // this path.
        if (m_dealAction)
            m_dealAction(spec.deal);
        return;
    case RowKind::single:
    case RowKind::size:
        applytax::toggleItem(m_provider, spec.item, m_tax);
        return;
    }
}

}   // namespace tax
