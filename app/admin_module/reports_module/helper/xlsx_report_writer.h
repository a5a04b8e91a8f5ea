#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"

#include <QList>
#include <QString>

namespace reports {

class ExportProgress;

// What one spreadsheet export holds: one worksheet with the tables one
// under another, two empty rows apart.
struct XlsxReport {
    QString sheetName;
    QList<ExcelTableData> tables;
    // Columns 1 to this many are fitted to their content.
    qsizetype fitColumns = 0;
    // The places the amounts show: the shop's decimals.
    int amountDecimals = 2;
};

// Writes `report` as an .xlsx workbook to the file at `path`. Reports each
// row to `progress` (when given) and stops between rows once it was
// cancelled, giving false with nothing written. Throws std::runtime_error
// with the writer's reason when a cell or the file cannot be written.
bool writeXlsxReport(const QString &path, const XlsxReport &report, ExportProgress *progress);

// The number format that shows `decimals` places: "0", "0.00", ...
QString amountNumberFormat(int decimals);

// The worksheet name `name` as the workbook can hold it: at most 31
// characters, none of []:*?/\, no apostrophe at either end; "Sheet1" when
// nothing is left.
QString validSheetName(const QString &name);

}   // namespace reports
