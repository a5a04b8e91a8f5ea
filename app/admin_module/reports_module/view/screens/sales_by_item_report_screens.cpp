/*
 * Builds the five sales reports from one screen template. A Kind specialisation per row type names
 * the report in the holders and its columns, chips and titles, and the shared code makes the
 * table, the search and both exports from that description. Rows travel from the paged report
 * through shownOf, which may turn them into other lines, and then into the table in refreshReport
 * or into cells in exportReport. The table, the headers and the cells come from the same column
 * list, so their order matches. The search text lives in the shared filter, not in the screen.
 */
#include "admin_module/reports_module/view/screens/sales_by_item_report_screens.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <concepts>

namespace reports {

namespace sales_by_parts {

constexpr int kSearchWidth = 200;
// Only the least width on phones, where placeSearch lets the field grow; kSearchWidth is a fixed
// width.
constexpr int kPhoneSearchWidth = 150;
constexpr int kPhoneLineSpacing = 6;
constexpr int kSizeIndent = 16;
// Out of 255, so about 12 percent opaque: the background still shows through the shade.
constexpr int kShadeAlpha = 30;
// Whether a variant line is a size under its item.
constexpr int kChildRole = Qt::UserRole + 40;

// These two keys also identify their columns: columnsOf drops the date by its key, while makeTable
// and exportHeaders find the amount by its key to give it the currency caption.
const QString kDateKey = QStringLiteral("date");
const QString kAmountKey = QStringLiteral("total_amount");

// Shared by the table and the exports, so the amount's caption reads the same in both.
QString amountHeader()
{
    return currencyCaption("total_amount");
}

// One column of a report: its caption key, the text of the table and the
// PDF, the spreadsheet's value (numbers stay numbers, amounts and dates are
// typed as such) and what it sorts by
// (the value when not given).
template<typename Shown>
struct SalesColumn {
    // A translation key, and the column's identity when it is compared with kDateKey or
    // kAmountKey.
    QString key;
    std::function<QString(const Shown &)> text;
    std::function<QVariant(const Shown &)> value;
    // Left empty, makeTable sorts by value instead. Set it where the exported value would not
    // order the rows properly.
    std::function<QVariant(const Shown &)> sort = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The member pointer is captured by value, so one function serves every row type with a text
// field. No sort is given, so the column orders by the same text it shows.
template<typename Shown>
SalesColumn<Shown> nameColumn(const char *key, QString Shown::*name)
{
    SalesColumn<Shown> column;
    column.key = QString::fromLatin1(key);
    column.text = [name](const Shown &row) { return row.*name; };
    column.value = [name](const Shown &row) { return QVariant(row.*name); };
    return column;
}

// The spreadsheet gets the day alone, while sorting uses the full date and time, so two rows of
// the same day still fall in order of time.
template<typename Shown>
SalesColumn<Shown> dateColumn()
{
    SalesColumn<Shown> column;
    column.key = kDateKey;
    column.text = [](const Shown &row) { return AppUtils::formatDate(row.transDate); };
    column.value = [](const Shown &row) { return QVariant(row.transDate.date()); };
    column.sort = [](const Shown &row) { return QVariant(row.transDate); };
    return column;
}

// The value stays a number, so without a sort of its own the column still orders 9 before 10,
// which text would reverse.
template<typename Shown>
SalesColumn<Shown> countColumn()
{
    SalesColumn<Shown> column;
    column.key = QStringLiteral("quantity");
    column.text = [](const Shown &row) { return QString::number(row.totalQuantity); };
    column.value = [](const Shown &row) { return QVariant(row.totalQuantity); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// A weighed item counts by its weight and unit ("1.50 kg"), any other by pieces.
template<typename Row>
QString weighedQuantity(const Row &row)
{
    return row.weight != 0 ? AppUtils::formatPrice(row.weight) + QLatin1Char(' ') + row.unit
                           : QString::number(row.totalQuantity);
}

// Keeps the key and alignment of countColumn and replaces the rest. The value is text for weighed
// lines and a number for others, a mix that cannot order the column, so the sort is always a
// double: "1.50 kg" sorts as 1.5, between 1 and 2 pieces.
template<typename Shown>
SalesColumn<Shown> weighedColumn()
{
    SalesColumn<Shown> column = countColumn<Shown>();
    column.text = &weighedQuantity<Shown>;
    column.value = [](const Shown &row) {
        return row.weight != 0 ? QVariant(weighedQuantity(row)) : QVariant(row.totalQuantity);
    };
    column.sort = [](const Shown &row) { return QVariant(row.weight != 0 ? row.weight : double(row.totalQuantity)); };
    return column;
}

// Three forms of one amount: formatted text for the table and PDF, exportAmount's typed value for
// the spreadsheet, and the bare number for sorting.
template<typename Shown>
SalesColumn<Shown> amountColumn()
{
    SalesColumn<Shown> column;
    column.key = kAmountKey;
    column.text = [](const Shown &row) { return AppUtils::formatPrice(row.totalAmount); };
    column.value = [](const Shown &row) { return exportAmount(row.totalAmount); };
    column.sort = [](const Shown &row) { return QVariant(row.totalAmount); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// The shortest form that still shows a decimal: 2.5, 3.0.
QString decimalQuantity(double quantity)
{
    // The 'f' format keeps large numbers out of exponent notation: 1000000 gives "1000000" and
    // then "1000000.0".
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Here the unit decides, not the weight as in weighedQuantity. The weight is already text and is
// joined as received: "1.5" and "kg" give "1.5 kg", while an empty unit gives the number of
// pieces.
QString variantQuantity(const SalesByVariantModel &row)
{
    return row.unit.isEmpty() ? QString::number(row.totalQuantity) : row.weight + QLatin1Char(' ') + row.unit;
}

// Where a report lives in the holders.
template<typename Row>
using ReportOf = PagedReport<Row> ReportStates::*;

// Members of the filter rather than bound calls, because the static Kind functions have no filter
// at hand. The constructor and refreshReport apply them to the one in the holders.
struct SearchHooks {
    const char *hintKey;
    const QString &(ReportFilter::*text)() const;
    void (ReportFilter::*setText)(const QString &);
};

// The fixed facts of one report. setupOf, the constructor and the exports each ask info() for a
// fresh copy, so nothing may be stored in it.
struct ReportInfo {
    const char *objectName;
    const char *titleKey;
    QList<QString> chips;
    QString exportTitle;
    QString sheet;
    settings::ReportPermission permission;
    // The PDF's count line; none without one.
    QString countLabel;
};

// Keeps the order of the list, which setupOf passes on to periodItems.
QList<QString> periods(std::initializer_list<const char *> values)
{
    QList<QString> all;
    for (const char *value : values)
        all.append(QString::fromLatin1(value));
    return all;
}

QList<QString> dayWisePeriods()
{
    return periods({period::kToday, period::kThisWeek, period::kDayWise, period::kMonthWise, period::kYearWise});
}

// The five reports, one specialisation each: what the shared code below
// needs to know of them.
template<typename Row>
struct Kind;

// Has no shown(), so its rows are the table's lines as they are. Having searchName gives this
// report a search field.
template<>
struct Kind<SalesByItemModel> {
    using Shown = SalesByItemModel;
    // Must agree with columns(): for a dated kind refreshReport shows or hides section 0, which
    // here is the item's name and has to stay visible.
    static constexpr bool dated = false;
    static constexpr ReportOf<SalesByItemModel> report = &ReportStates::salesByItems;
    static ReportInfo info()
    {
        return {"SalesByItemReportScreen",
                "sales_by_items",
                dayWisePeriods(),
                QStringLiteral("Sales_By_Items_Report"),
                QStringLiteral("sales_by_items_sheet"),
                settings::ReportPermission::salesByItems,
                QStringLiteral("Total Items")};
    }
    static SearchHooks search()
    {
        return {"search_items", &ReportFilter::searchQueryForSalesByItems,
                &ReportFilter::setSearchQueryForSalesByItems};
    }
    // Its presence is what makes a kind Searchable; search() and noMatch() have to come with it.
    static const QString &searchName(const Shown &row) { return row.itemName; }
    static QString noMatch(const QString &text)
    {
        return l10n::fillTokens(l10n::tr("report_no_items_found_matching_text"), {{"{text}", text}});
    }
    static QList<SalesColumn<Shown>> columns()
    {
        return {nameColumn("item_name", &Shown::itemName), weighedColumn<Shown>(), amountColumn<Shown>()};
    }
};

template<>
struct Kind<SalesByCategoryModel> {
    using Shown = SalesByCategoryModel;
    // True because dateColumn comes first in columns(). Moving the date elsewhere would make
    // refreshReport hide the wrong column.
    static constexpr bool dated = true;
    static constexpr ReportOf<SalesByCategoryModel> report = &ReportStates::salesByCategory;
    static ReportInfo info()
    {
        return {"SalesByCategoryReportScreen",
                "sales_by_category",
                dayWisePeriods(),
                QStringLiteral("Sales_By_Category_Report"),
                QStringLiteral("sales_by_category_sheet"),
                settings::ReportPermission::salesByCategory,
                QStringLiteral("Total Categories")};
    }
    static SearchHooks search()
    {
        return {"search_category", &ReportFilter::searchQueryForSalesByCategory,
                &ReportFilter::setSearchQueryForSalesByCategory};
    }
    static const QString &searchName(const Shown &row) { return row.cateName; }
    // Puts the typed text in quotes after the translated words, so a search for tea ends in 'tea'.
    static QString noMatch(const QString &text)
    {
        return l10n::tr("no_items_found_matching") + QStringLiteral(" '") + text + QLatin1Char('\'');
    }
    static QList<SalesColumn<Shown>> columns()
    {
        return {dateColumn<Shown>(), nameColumn("category_name", &Shown::cateName), countColumn<Shown>(),
                amountColumn<Shown>()};
    }
};

// Without searchName there is no search field, and the empty countLabel at the end of info()
// leaves the PDF without a summary.
template<>
struct Kind<SalesByTopSellingModel> {
    using Shown = SalesByTopSellingModel;
    static constexpr bool dated = true;
    static constexpr ReportOf<SalesByTopSellingModel> report = &ReportStates::salesByTopSelling;
    static ReportInfo info()
    {
        return {"SalesByTopSellingReportScreen",
                "sales_by_top_selling",
                dayWisePeriods(),
                QStringLiteral("Sales By Top Selling Report"),
                QStringLiteral("sales_by_top_selling_sheet"),
                settings::ReportPermission::salesByTopSelling,
                {}};
    }
    static QList<SalesColumn<Shown>> columns()
    {
        return {dateColumn<Shown>(), nameColumn("item_name", &Shown::itemName), weighedColumn<Shown>(),
                amountColumn<Shown>()};
    }
};

template<>
struct Kind<SalesByIngredientsModel> {
    using Shown = SalesByIngredientsModel;
    static constexpr bool dated = false;
    static constexpr ReportOf<SalesByIngredientsModel> report = &ReportStates::salesByIngredients;
    static ReportInfo info()
    {
        return {"SalesByIngredientsReportScreen",
                "sales_by_ingredients",
                periods({period::kToday, period::kThisWeek, period::kMonthWise, period::kYearWise, period::kCustom}),
                QStringLiteral("Sales_By_Ingredients_Report"),
                QStringLiteral("sales_by_ingredients_sheet"),
                settings::ReportPermission::salesByIngredients,
                QStringLiteral("Total Ingredients")};
    }
    static QList<SalesColumn<Shown>> columns()
    {
        // Only the text changes, so 3 reads "3.0" in the table and the PDF, while the spreadsheet
        // and the sorting keep the number.
        SalesColumn<Shown> quantity = countColumn<Shown>();
        quantity.text = [](const Shown &row) { return decimalQuantity(row.totalQuantity); };
        return {nameColumn("ingredient_name", &Shown::itemName), quantity, amountColumn<Shown>()};
    }
};

// The one kind whose lines are not its rows: shown() turns the size rows into an item line
// followed by its sizes, so Shown differs from the row type.
template<>
struct Kind<SalesByVariantModel> {
    using Shown = VariantTableRow;
    static constexpr bool dated = false;
    static constexpr ReportOf<SalesByVariantModel> report = &ReportStates::salesByVariants;
    static ReportInfo info()
    {
        return {"SalesByVariantReportScreen",
                "sales_by_variants",
                periods({period::kToday, period::kThisWeek, period::kMonthWise, period::kYearWise, period::kDayWise}),
                QStringLiteral("Sales_By_Variants_Report"),
                QStringLiteral("sales_by_variants_sheet"),
                settings::ReportPermission::salesByVariants,
                QStringLiteral("Total Items")};
    }
    // Found by shownOf through its mere presence, so the table and both exports get the same
    // grouping.
    static QList<Shown> shown(const QList<SalesByVariantModel> &rows) { return buildGroupedRows(rows); }
    static QList<SalesColumn<Shown>> columns()
    {
        // One column for two things: the item's name on an item line and the size on a child line.
        SalesColumn<Shown> label = nameColumn("item_name", &Shown::label);
        SalesColumn<Shown> quantity;
        quantity.key = QStringLiteral("quantity");
        // An item line above its sizes has no quantity and stays blank rather than showing 0,
        // which would read as nothing sold.
        quantity.text = [](const Shown &row) { return row.quantity.value_or(QString()); };
        quantity.value = [](const Shown &row) { return QVariant(row.quantity.value_or(QString())); };
        quantity.alignment = Qt::AlignRight | Qt::AlignVCenter;
        SalesColumn<Shown> amount;
        amount.key = kAmountKey;
        amount.text = [](const Shown &row) { return row.amount ? AppUtils::formatPrice(*row.amount) : QString(); };
        amount.value = [](const Shown &row) { return row.amount ? exportAmount(*row.amount) : QVariant(QString()); };
        amount.sort = [](const Shown &row) { return row.amount ? QVariant(*row.amount) : QVariant(QString()); };
        amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return {label, quantity, amount};
    }
    // Extra data for the cells: GroupedCells reads kChildRole to indent the sizes, and item lines
    // are bold whether or not sizes follow them. Other roles get an empty QVariant.
    static QVariant roleData(const Shown &row, int role)
    {
        if (role == kChildRole)
            return row.child;
        if (role == Qt::FontRole && !row.child) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
};

// Tests for searchName alone, at compile time, so kinds without it never need search() or
// noMatch().
template<typename K>
concept Searchable = requires(const typename K::Shown &row)
{
    K::searchName(row);
};

// The lines a report shows of its rows.
template<typename Row>
QList<typename Kind<Row>::Shown> shownOf(const QList<Row> &rows)
{
    // Chosen at compile time. A kind without shown() must use its row type as Shown, or the plain
    // return below does not compile.
    if constexpr (requires(const QList<Row> &all) { Kind<Row>::shown(all); })
        return Kind<Row>::shown(rows);
    else
        return rows;
}

// The columns of the table, an export's too, the date left out when not shown.
template<typename Row>
QList<SalesColumn<typename Kind<Row>::Shown>> columnsOf(bool withDate)
{
    // For the exports the date column is really removed; the table is built with it and hides it
    // in refreshReport. Kinds without a date lose nothing here.
    auto all = Kind<Row>::columns();
    if (!withDate)
        all.removeIf([](const auto &column) { return column.key == kDateKey; });
    return all;
}

// The variant lines: rows 0, 2, 4, ... shaded, sizes indented under their
// item. Drawn over the table's own cells.
class GroupedCells : public QStyledItemDelegate {
public:
    // Wraps the delegate the table already had and leaves the drawing of the cell to it, adding
    // only the shade and the indent.
    GroupedCells(QAbstractItemDelegate *cells, QObject *parent) : QStyledItemDelegate(parent), m_cells(cells) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.row() % 2 == 0) {
            // Filled before the cell is painted, so the text lies on top of the shade.
            QColor shade = theme::color(theme::kGrey500);
            shade.setAlpha(kShadeAlpha);
            painter->fillRect(option.rect, shade);
        }
        // A copy, as the option is const. Only the copy moves, so the shade above still covers the
        // full cell, indent included.
        QStyleOptionViewItem moved(option);
        if (indented(index))
            moved.rect.adjust(kSizeIndent, 0, 0, 0);
        m_cells->paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width grows by the same indent that paint takes away; otherwise a column fitted to
        // its contents would cut the longest size.
        return m_cells->sizeHint(option, index) + QSize(indented(index) ? kSizeIndent : 0, 0);
    }

private:
    // Only the first column moves, so quantities and amounts stay in line between items and sizes.
    static bool indented(const QModelIndex &index) { return index.column() == 0 && index.data(kChildRole).toBool(); }

    // Not owned. A view does not delete the delegate it replaces, so this one has to live as long
    // as the table uses the wrapper.
    QAbstractItemDelegate *m_cells;
};

// Turns the column descriptions into those of the table. The date column is always included, so
// section numbers do not depend on the period chosen.
template<typename Row>
ReportTable<typename Kind<Row>::Shown> *makeTable()
{
    using K = Kind<Row>;
    using Shown = typename K::Shown;
    QList<RecordColumn<Shown>> columns;
    int amountSection = -1;
    for (SalesColumn<Shown> &from : K::columns()) {
        RecordColumn<Shown> column;
        column.headerKey = from.key;
        column.text = from.text;
        // A column without its own sort orders by the spreadsheet's value.
        column.sortValue = from.sort ? from.sort : from.value;
        column.alignment = from.alignment;
        if constexpr (requires(const Shown &row) { K::roleData(row, 0); })
            column.roleData = &K::roleData;
        // Read before the append, so the size is the index this column is about to get: 2 for
        // items (name, quantity, amount), 3 for categories, where the date comes first.
        if (from.key == kAmountKey)
            amountSection = int(columns.size());
        columns.append(column);
    }
    auto *table = new ReportTable<Shown>(columns, {});
    ColumnCaptions::apply(table, {{amountSection, amountHeader()}});
    if constexpr (std::same_as<Row, SalesByVariantModel>) {
        // Sorting would tear the sizes from their item.
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(false);
        table->horizontalHeader()->setSortIndicatorShown(false);
        // The argument is evaluated first, so itemDelegate() still returns the old delegate. The
        // table is the parent and deletes the wrapper.
        table->setItemDelegate(new GroupedCells(table->itemDelegate(), table));
    }
    return table;
}

// Runs while the arguments of the base constructor are being made, so screen is not built yet. It
// may only be stored in the hooks here, never called.
template<typename Row>
ReportScreenSetup setupOf(const ReportHolders &holders, SalesReportScreen *screen)
{
    using K = Kind<Row>;
    ReportScreenSetup setup;
    const ReportInfo info = K::info();
    setup.titleKey = QString::fromLatin1(info.titleKey);
    setup.chips = periodItems(info.chips);
    // Captured by reference below, so the report in the holders has to outlive the screen and its
    // hooks.
    PagedReport<Row> &report = holders.reports.*K::report;
    setup.hooks.reset = [&report] { report.reset(); };
    setup.hooks.load = [&report] { return report.fetch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportReport(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportReport(false); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = ReportPaging::of(report);
    return setup;
}

}   // namespace sales_by_parts

// Groups the rows by item, in the order items first appear. Pizza S, Tea, Pizza L becomes the
// lines Pizza, S, L, Tea: the second Pizza row joins the first although Tea stood between them.
QList<VariantTableRow> buildGroupedRows(const QList<SalesByVariantModel> &rows)
{
    // QHash keeps no order, so the keys are listed apart as they are first met.
    QList<QString> order;
    QHash<QString, QList<const SalesByVariantModel *>> groups;
    for (const SalesByVariantModel &row : rows) {
        // Both id and name, so rows that share an id but carry different names stay separate
        // items.
        const QString key = QString::number(row.itemId) + QLatin1Char('_') + row.itemName;
        auto found = groups.find(key);
        if (found == groups.end()) {
            order.append(key);
            found = groups.insert(key, {});
        }
        // Pointers into rows, which stays unchanged for the whole function; the lines built below
        // copy what they need.
        found->append(&row);
    }
    // A missing size and an empty one both count as no size.
    const auto sized = [](const SalesByVariantModel *row) { return row->itemSize && !row->itemSize->isEmpty(); };
    QList<VariantTableRow> lines;
    for (const QString &key : std::as_const(order)) {
        const QList<const SalesByVariantModel *> &group = groups[key];
        // A group gets its first row as soon as it is made, so first() always has one to return.
        const SalesByVariantModel &first = *group.first();
        if (std::any_of(group.cbegin(), group.cend(), sized)) {
            // The item's line above its sizes carries no numbers; they stand on the size lines, so
            // no amount appears twice.
            lines.append(VariantTableRow{first.itemName, std::nullopt, std::nullopt, false});
            for (const SalesByVariantModel *row : group) {
                if (sized(row))
                    lines.append(
                        VariantTableRow{*row->itemSize, sales_by_parts::variantQuantity(*row), row->totalAmount, true});
            }
        } else if (first.totalQuantity > 0 || first.totalAmount > 0) {
            lines.append(
                VariantTableRow{first.itemName, sales_by_parts::variantQuantity(first), first.totalAmount, false});
        } else {
            // With neither pieces nor an amount above 0 the item is listed by name only, its other
            // cells blank.
            lines.append(VariantTableRow{first.itemName, std::nullopt, std::nullopt, false});
        }
    }
    return lines;
}

// ---- what the five share ----

SalesReportScreen::SalesReportScreen(const ReportHolders &holders, ReportScreenSetup setup, QWidget *parent)
    : ReportScreenFrame(holders, std::move(setup), parent)
{
}

// Called by the derived constructor, since only that knows the table's type. An empty hint key
// means no search: m_search stays null and placeSearch is never set up. It must run before
// refreshReport, which uses the label made here.
void SalesReportScreen::build(ReportDataTable *table, const QString &searchHintKey,
                              std::function<void(const QString &)> onSearch)
{
    m_table = table;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_noMatch = new QLabel(content);
    m_noMatch->setObjectName(QStringLiteral("salesNoMatchText"));
    // The message repeats what the user typed, so markup in it has to appear as plain characters.
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setWordWrap(true);
    m_noMatch->setMinimumHeight(120);
    AppTextStyles::body(18, theme::color(theme::kGrey500)).applyTo(m_noMatch);
    m_noMatch->hide();
    column->addWidget(m_noMatch);
    column->addWidget(table);
    if (!searchHintKey.isEmpty()) {
        m_search = new CustomSearchField(l10n::tr(searchHintKey), std::move(onSearch), this);
        m_search->setObjectName(QStringLiteral("salesSearchField"));
        Responsive::followWindow(this, [this] { placeSearch(); });
        // Gives the field its first place; followWindow covers later changes of the window.
        placeSearch();
    }
    setContent(nullptr, content);
}

// Empty text brings the table back; any other text takes the table's place, so the two are never
// shown together.
void SalesReportScreen::showNoMatch(const QString &text)
{
    m_noMatch->setText(text);
    m_noMatch->setVisible(!text.isEmpty());
    m_table->setVisible(text.isEmpty());
}

// Moves the one search field between two lines instead of keeping two fields, so the typed text
// survives a change of width.
void SalesReportScreen::placeSearch()
{
    // At the front of the chip line on wider windows; on phones at the
    // front of the export button's own line.
    const bool phone = Responsive::isMobile(this);
    QWidget *line = phone ? filterBar()->mobileExportButton()->parentWidget() : filterBar()->chipRow()->widget();
    auto *layout = qobject_cast<QBoxLayout *>(line->layout());
    // Nothing to do if the field is already in this line, which makes repeated calls cheap.
    if (!layout || layout == m_searchLine)
        return;
    // Taken out of the old layout first, so that one no longer manages a widget that lives
    // elsewhere.
    if (m_searchLine)
        m_searchLine->removeWidget(m_search);
    m_search->setParent(line);
    if (phone) {
        // Wider than its least where the line has room, so the hint is not cut.
        m_search->setMinimumWidth(sales_by_parts::kPhoneSearchWidth);
        // Lifts the limit left by setFixedWidth when the window was wide; otherwise the field
        // could not grow past 200.
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        layout->setSpacing(sales_by_parts::kPhoneLineSpacing);
    } else {
        m_search->setFixedWidth(sales_by_parts::kSearchWidth);
    }
    // Far above the line's closing stretch: the field takes the room first.
    layout->insertWidget(0, m_search, phone ? 100 : 0);
    // setParent hides a widget, so the field has to be shown again after each move.
    m_search->show();
    m_searchLine = layout;
}

// ---- each report ----

template<typename Row>
SalesByReportScreen<Row>::SalesByReportScreen(const ReportHolders &holders, QWidget *parent)
    : SalesReportScreen(holders, sales_by_parts::setupOf<Row>(holders, this), parent)
{
    using K = sales_by_parts::Kind<Row>;
    setObjectName(QString::fromLatin1(K::info().objectName));
    m_table = sales_by_parts::makeTable<Row>();
    // Built from the screen's own name, set just above: SalesByItemReportScreenTable, for example.
    m_table->setObjectName(objectName() + QStringLiteral("Table"));
    if constexpr (sales_by_parts::Searchable<K>) {
        const sales_by_parts::SearchHooks search = K::search();
        // A screen opens without a search, whatever the last one left.
        (holders.filter.*search.setText)(QString());
        // Typing only writes the text into the filter, and refreshReport reads it back from there.
        // The filter is held by reference, so it must outlive the search field.
        build(m_table, QString::fromLatin1(search.hintKey),
              [&filter = holders.filter, set = search.setText](const QString &text) { (filter.*set)(text); });
    } else {
        build(m_table, {}, {});
    }
}

// Picks its columns with the same columnsOf call as pdfRows and excelRows, so each caption stands
// over its own cells as long as the period does not change in between.
template<typename Row>
QStringList SalesByReportScreen<Row>::exportHeaders() const
{
    QStringList headers;
    for (const auto &column : sales_by_parts::columnsOf<Row>(holders().filter.isDateVisible()))
        headers.append(column.key == sales_by_parts::kAmountKey ? sales_by_parts::amountHeader()
                                                                : l10n::tr(column.key));
    return headers;
}

// Goes through shownOf, so the PDF of the variants has the same item and size lines as the table.
template<typename Row>
QList<QStringList> SalesByReportScreen<Row>::pdfRows(const QList<Row> &rows) const
{
    const auto columns = sales_by_parts::columnsOf<Row>(holders().filter.isDateVisible());
    QList<QStringList> cells;
    for (const Shown &line : sales_by_parts::shownOf(rows)) {
        QStringList texts;
        for (const auto &column : columns)
            texts.append(column.text(line));
        cells.append(texts);
    }
    return cells;
}

// Like pdfRows but with the typed values, so counts and dates reach the spreadsheet as numbers and
// dates rather than text.
template<typename Row>
QList<QVariantList> SalesByReportScreen<Row>::excelRows(const QList<Row> &rows) const
{
    const auto columns = sales_by_parts::columnsOf<Row>(holders().filter.isDateVisible());
    QList<QVariantList> cells;
    for (const Shown &line : sales_by_parts::shownOf(rows)) {
        QVariantList values;
        for (const auto &column : columns)
            values.append(column.value(line));
        cells.append(values);
    }
    return cells;
}

// Counts and sums the report's rows, not the lines shown. One item sold in two sizes for 5 and 7
// shows three lines but gives a count of 2 and a total of 12.
template<typename Row>
SummaryMetrics SalesByReportScreen<Row>::summaryMetrics(const QList<Row> &rows) const
{
    const QString countLabel = sales_by_parts::Kind<Row>::info().countLabel;
    if (countLabel.isEmpty())
        return {};
    double sum = 0;
    for (const Row &row : rows)
        sum += row.totalAmount;
    return {{countLabel, QString::number(rows.size())},
            {QStringLiteral("Total Amount (") + orderreport::currencyText() + QLatin1Char(')'),
             AppUtils::formatPrice(sum)}};
}

template<typename Row>
QCoro::Task<> SalesByReportScreen<Row>::exportReport(bool excel)
{
    using K = sales_by_parts::Kind<Row>;
    // The screen can be closed while the rows are being fetched. The pointer then turns null, so
    // after the wait everything goes through self, not this.
    const QPointer<SalesByReportScreen> self(this);
    const ReportHolders &holder = holders();
    // The period asked for when the export began.
    const QString title = exportTitle(K::info().exportTitle);
    const PagedReport<Row> &report = holder.reports.*K::report;
    auto gathering = ReportExportService::fetchReportData<Row>(this, report.state().rows, &Row::fromJson,
                                                               holder.exports, report.exportSource());
    // No rows gathered, a deleted screen or one no longer visible each end the export here, before
    // anything is written.
    const std::optional<QList<Row>> gathered = co_await std::move(gathering);
    if (!gathered || !self || !self->isVisible())
        co_return;
    const QList<Row> &rows = *gathered;
    const sales_by_parts::ReportInfo info = K::info();
    // The cells follow the period shown now, as the captions do.
    QStringList headers = self->exportHeaders();
    if (excel) {
        // Made before the writing starts and copied into the lambda, so the writer needs neither
        // the screen nor the rows for its cells.
        QList<QVariantList> cells = self->excelRows(rows);
        auto writing = ReportExportService::exportExcelRows(
            self.data(), [cells] { return cells; }, title, std::move(headers), info.permission, info.sheet);
        co_await std::move(writing);
    } else {
        QList<QStringList> cells = self->pdfRows(rows);
        // Only the PDF gets the summary; the spreadsheet gets the sheet's name in that place.
        auto writing = ReportExportService::exportPdfRows(
            self.data(), [cells] { return cells; }, title, std::move(headers), info.permission,
            self->summaryMetrics(rows));
        co_await std::move(writing);
    }
}

// Rebuilds the table from the loaded rows each time. The filter works on a fresh list of lines, so
// clearing the search brings every row back.
template<typename Row>
void SalesByReportScreen<Row>::refreshReport()
{
    using K = sales_by_parts::Kind<Row>;
    const QList<Row> &rows = (holders().reports.*K::report).state().rows;
    QList<Shown> lines = sales_by_parts::shownOf(rows);
    if constexpr (sales_by_parts::Searchable<K>) {
        // On the loaded page only, as typed, without asking the server.
        const QString typed = (holders().filter.*K::search().text)();
        // Both sides are lowered, so TEA finds "Green tea". The text as typed is kept for the
        // message.
        const QString needle = typed.toLower();
        if (!needle.isEmpty())
            lines.removeIf([&needle](const Shown &line) { return !K::searchName(line).toLower().contains(needle); });
        // Only when there were rows to search: with none loaded it is not the search that emptied
        // the table, so the message stays off.
        showNoMatch(!rows.isEmpty() && lines.isEmpty() ? K::noMatch(typed) : QString());
    }
    // Hidden rather than removed, so the other sections keep their numbers, among them the
    // amount's, which makeTable gave its caption.
    if constexpr (K::dated)
        m_table->setColumnHidden(0, !holders().filter.isDateVisible());
    m_table->setRows(lines);
}

// The template's members are defined in this .cpp, so each row type has to be instantiated here
// for other code to link. A further report needs its Kind above and its own line here.
template class SalesByReportScreen<SalesByItemModel>;
template class SalesByReportScreen<SalesByVariantModel>;
template class SalesByReportScreen<SalesByCategoryModel>;
template class SalesByReportScreen<SalesByTopSellingModel>;
template class SalesByReportScreen<SalesByIngredientsModel>;

}   // namespace reports
