#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

// Pieces several report screens build alike.
namespace reports::screenparts {

// A white, outlined card of a phone-width list.
QFrame *whiteCard(const QString &objectName, QWidget *parent);

// The summary above a table: a column of figure lines, filled by
// addFigure, one under another.
QWidget *figureSummary(const QString &objectName);
// A semi-bold, wrapping line added under the summary's others.
QLabel *addFigure(QWidget *summary, const QString &objectName);
// The figure lines, or in their place the one line "no data" (while the
// report has no figures of its period). A summary not made by
// figureSummary is left as it is.
void showFigures(QWidget *summary, bool shown);

}   // namespace reports::screenparts
