#pragma once

#include <QColor>
#include <QIcon>

// The report controls' small icons, drawn in code in one colour (their
// assets are not shipped).
namespace reports::icons {

QIcon exportIcon(const QColor &color);
QIcon dropDownArrow(const QColor &color);
QIcon calendar(const QColor &color);
// A spreadsheet grid and a page marked "PDF", in the colours people know them by.
QIcon spreadsheet();
QIcon pdfFile();

}   // namespace reports::icons
