#pragma once

#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "settings/user_permission/permission_types.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace reports {

class ExportReportButton;
class ReportFilterRow;

namespace comparison_parts {
class ComposedCaptions;
}

// The sales of the current week, month or year beside the previous one,
// line by line as the server sums them; the type is the one the hub set
// before opening. No period to choose and no pages; cards in place of the
// table on phones. The export holds the lines shown.
class ComparisonReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit ComparisonReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<ComparisonModel> *table() const { return m_table; }
    // The phone's cards, one per line.
    QWidget *cards() const { return m_cards; }
    QLabel *heading() const { return m_heading; }
    ExportReportButton *exportButton() const { return m_export; }

    // What follows the comparison type ("Week", "Month" or "Year").
    static QString titleKey(const QString &type);
    static QString headingKey(const QString &type);
    static QString periodWordKey(const QString &type);
    // The file's title and sheet and the export right asked; no right for
    // a type that is none of the three.
    struct ExportFile {
        QString title;
        QString sheet;
        std::optional<settings::ReportPermission> permission;
    };
    static ExportFile exportFile(const QString &type);
    // The table's captions; the export names the first column "day".
    static QStringList tableHeaders(const QString &type);
    static QStringList exportHeaders(const QString &type);
    static QStringList pdfRow(const ComparisonModel &row);
    // The amounts stay numbers.
    static QVariantList excelRow(const ComparisonModel &row);

    QCoro::Task<> exportComparison(bool excel);

protected:
    void refreshReport() override;

private:
    void fitToWindow();
    void fillCards();

    ReportTable<ComparisonModel> *m_table = nullptr;
    comparison_parts::ComposedCaptions *m_captions = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QLabel *m_heading = nullptr;
    ExportReportButton *m_export = nullptr;
};

// The quantities sold of each item in the current and the previous day,
// week, month or year, a page at a time. Every chip loads at once: the
// periods are always the current ones, so there is nothing more to ask.
class ComparisonProductReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit ComparisonProductReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<ComparisionProductModel> *table() const { return m_table; }
    ReportFilterRow *chipRow() const { return m_chips; }
    QLabel *heading() const { return m_heading; }
    // In the chip line on wider windows, on a line of its own on phones.
    ExportReportButton *exportButton() const { return m_wideExport; }
    ExportReportButton *mobileExportButton() const { return m_mobileExport; }

    // What follows the period filter.
    static QString headingKey(const QString &period);
    static QString periodWordKey(const QString &period);
    // The table's captions, which the export takes over.
    static QStringList headers(const QString &period);
    static QStringList pdfRow(const ComparisionProductModel &row);
    // The quantities as real numbers.
    static QVariantList excelRow(const ComparisionProductModel &row);

    // The whole period (the page shown for "Year Wise").
    QCoro::Task<> exportComparisonByProduct(bool excel);

protected:
    void refreshReport() override;

private:
    void choose(const QString &period);
    void fitToWindow();

    ReportTable<ComparisionProductModel> *m_table = nullptr;
    comparison_parts::ComposedCaptions *m_captions = nullptr;
    ReportFilterRow *m_chips = nullptr;
    QWidget *m_mobileLine = nullptr;
    QLabel *m_heading = nullptr;
    ExportReportButton *m_wideExport = nullptr;
    ExportReportButton *m_mobileExport = nullptr;
};

}   // namespace reports
