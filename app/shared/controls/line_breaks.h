#pragma once

#include <QString>
#include <QStringList>
#include <QTextOption>

class QFont;

// `text` broken into the lines it takes at most `width` pixels wide in
// `font`, each without the spaces it was broken at.
QStringList linesOf(const QString &text, const QFont &font, int width,
                    QTextOption::WrapMode mode = QTextOption::WordWrap);

// `text` broken at its spaces into lines no wider than `width` pixels in
// `font`, joined with "\n": buttons draw line breaks but never wrap, and a
// longer language's label must still show whole. A word wider than a line
// stays whole on its own line.
QString brokenIntoLines(const QString &text, const QFont &font, int width);
