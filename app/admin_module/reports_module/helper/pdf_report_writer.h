#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"

#include <QList>
#include <QString>

class QIODevice;

namespace printpage {
struct Theme;
}

namespace reports {

class ExportProgress;

// What one PDF export shows: the heading with the report's name and the
// date, the summary row when there is one, then the tables that have rows.
struct PdfReport {
    QString reportName;
    QString date;
    SummaryMetrics summary;
    QList<PdfTableData> tables;
    // Whether each table has its title above it (the multi-table form).
    bool titledTables = false;
};

// Draws `report` on A4 landscape pages into `device`, opened for writing,
// in the faces of `theme`; the tables flow over as many pages as they need.
// Reports each row to `progress` (when given) and stops between rows once it
// was cancelled, giving false; the device then holds no whole document.
bool writePdfReport(QIODevice &device, const PdfReport &report, const printpage::Theme &theme,
                    ExportProgress *progress);

}   // namespace reports
