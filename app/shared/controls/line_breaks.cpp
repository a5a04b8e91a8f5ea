#include "shared/controls/line_breaks.h"

#include <QFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

QString brokenIntoLines(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0)
        return text;
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines.append(QString());
    }
    return lines.join(QLatin1Char('\n'));
}
