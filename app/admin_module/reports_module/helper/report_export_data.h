#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace reports {

// Label and value texts shown in one row under a PDF's heading, in order.
using SummaryMetrics = QList<std::pair<QString, QString>>;

// One titled table of a PDF: rows of cell texts.
struct PdfTableData {
    QStringList headers;
    QList<QStringList> rows;
    QString title;
};

// One table of a spreadsheet: rows of cell values. A number stays a number
// cell; anything else becomes a text cell of its text, a null value an
// empty cell.
struct ExcelTableData {
    QStringList headers;
    QList<QVariantList> rows;
};

}   // namespace reports
