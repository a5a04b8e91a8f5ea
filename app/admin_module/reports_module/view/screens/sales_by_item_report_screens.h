#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class CustomSearchField;
class QBoxLayout;
class QLabel;

namespace reports {

// One line of the variant report's table: an item, or one of its sizes
// under it (a child line).
struct VariantTableRow {
    QString label;
    std::optional<QString> quantity;
    std::optional<double> amount;
    bool child = false;
};

// The variant rows grouped under their item (by item id and name, in the
// order first met): an item sold in sizes gives its name line and one line
// per sized row, its rows without a size left out; an item without sizes
// gives one line from its first row, with no figures when that row sold
// nothing.
QList<VariantTableRow> buildGroupedRows(const QList<SalesByVariantModel> &rows);

// What the item, variant, category, top-selling and ingredient reports
// share: the period filter bar, the table in the loader/empty switch, the
// pager, no summary, and (items and category) a search over the loaded page
// at the front of the chip line, or beside the export button on phones.
class SalesReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    // Null on the reports without a search.
    CustomSearchField *searchField() const { return m_search; }
    // Shown in place of the table while loaded rows match no search.
    QLabel *noMatchText() const { return m_noMatch; }
    ReportDataTable *dataTable() const { return m_table; }

    // The export menu's work: the whole period, as a spreadsheet or a PDF.
    virtual QCoro::Task<> exportReport(bool excel) = 0;

protected:
    SalesReportScreen(const ReportHolders &holders, ReportScreenSetup setup, QWidget *parent);

    // Once, from the report's constructor; `onSearch` only with a hint.
    void build(ReportDataTable *table, const QString &searchHintKey, std::function<void(const QString &)> onSearch);
    // An empty text shows the table.
    void showNoMatch(const QString &text);

private:
    void placeSearch();

    ReportDataTable *m_table = nullptr;
    CustomSearchField *m_search = nullptr;
    QBoxLayout *m_searchLine = nullptr;
    QLabel *m_noMatch = nullptr;
};

// What a report's table shows per line: its rows, or for the variants
// their grouped lines.
template<typename Row>
struct SalesShownRow {
    using type = Row;
};
template<>
struct SalesShownRow<SalesByVariantModel> {
    using type = VariantTableRow;
};

// One report of the family, by its row type.
template<typename Row>
class SalesByReportScreen final : public SalesReportScreen {
public:
    using Shown = typename SalesShownRow<Row>::type;

    explicit SalesByReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<Shown> *table() const { return m_table; }

    // The table's captions; the date leads only while the period shows dates.
    QStringList exportHeaders() const;
    // Cells of the rows an export holds, in the order of exportHeaders():
    // the PDF's as the table shows them, the spreadsheet's with numbers as
    // numbers.
    QList<QStringList> pdfRows(const QList<Row> &rows) const;
    QList<QVariantList> excelRows(const QList<Row> &rows) const;
    // The count of the exported rows and the sum of their amounts; none for
    // the top sellers.
    SummaryMetrics summaryMetrics(const QList<Row> &rows) const;

    QCoro::Task<> exportReport(bool excel) override;

protected:
    void refreshReport() override;

private:
    ReportTable<Shown> *m_table = nullptr;
};

using SalesByItemReportScreen = SalesByReportScreen<SalesByItemModel>;
using SalesByVariantReportScreen = SalesByReportScreen<SalesByVariantModel>;
using SalesByCategoryReportScreen = SalesByReportScreen<SalesByCategoryModel>;
using SalesByTopSellingReportScreen = SalesByReportScreen<SalesByTopSellingModel>;
using SalesByIngredientsReportScreen = SalesByReportScreen<SalesByIngredientsModel>;

extern template class SalesByReportScreen<SalesByItemModel>;
extern template class SalesByReportScreen<SalesByVariantModel>;
extern template class SalesByReportScreen<SalesByCategoryModel>;
extern template class SalesByReportScreen<SalesByTopSellingModel>;
extern template class SalesByReportScreen<SalesByIngredientsModel>;

}   // namespace reports
