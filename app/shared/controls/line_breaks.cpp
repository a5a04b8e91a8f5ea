/*
 * Finds where text breaks at a given width by running Qt's text layout without drawing anything.
 * brokenIntoLines() splits at the existing line feeds first and sends each paragraph that is not
 * empty through linesOf().
 */
#include "shared/controls/line_breaks.h"

#include <QFont>
#include <QTextLayout>

QStringList linesOf(const QString &text, const QFont &font, int width, QTextOption::WrapMode mode)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString brokenIntoLines(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0)
        return text;
    QStringList lines;
    // An empty paragraph stays as one empty line, so "A\n\nB" keeps its blank line.
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        lines += paragraph.isEmpty() ? QStringList{QString()} : linesOf(paragraph, font, width);
    return lines.join(QLatin1Char('\n'));
}
