#pragma once

#include <QList>
#include <QMetaType>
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

// A sum of money in a spreadsheet row: a number cell shown with the shop's
// decimals ("0.00").
struct ExportAmount {
    double value = 0;
};

inline QVariant exportAmount(double value)
{
    return QVariant::fromValue(ExportAmount{value});
}

// One table of a spreadsheet: rows of cell values. A number stays a number
// cell, an ExportAmount a number cell in the shop's number format, a QDate
// a date cell ("dd-mm-yyyy"), a QDateTime a date cell with its time
// ("dd-mm-yyyy hh:mm"); anything else becomes a text cell of its text, a
// null value an empty cell.
struct ExcelTableData {
    QStringList headers;
    QList<QVariantList> rows;
};

}   // namespace reports

Q_DECLARE_METATYPE(reports::ExportAmount)
