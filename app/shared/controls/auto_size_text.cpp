/*
 * Draws text at the largest pixel size that fits a given width and line count. fitFor() does the
 * work and its result is not cached: heightForWidth(), and through it sizeHint(), and paintEvent()
 * each run it again, so the height asked of the layout and the drawn lines follow the same rules.
 */
#include "shared/controls/auto_size_text.h"

#include "shared/controls/line_breaks.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The text broken into lines of at most `width` at this font.
QStringList wrap(const QString &text, const QFont &font, int width)
{
    return linesOf(text, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}   // namespace

AutoSizeText::AutoSizeText(const QString &text, const QFont &font, int minPixelSize, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(text), m_font(font), m_minPixelSize(minPixelSize), m_maxLines(qMax(1, maxLines)),
      m_color(palette().color(QPalette::WindowText))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Clicks pass to the widget underneath, so the text does not block a button or card it lies
    // on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AutoSizeText::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void AutoSizeText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

AutoSizeText::Fit AutoSizeText::fitFor(int width) const
{
    Fit fit;
    // A font set in points reports a pixel size of -1, which leaves just the minimum size to try.
    // With 20 px and a minimum of 14, the loop tries 20, 19 and so on down to 14.
    const int largest = qMax(m_font.pixelSize(), m_minPixelSize);
    width = qMax(1, width);
    for (int size = largest; size >= m_minPixelSize; --size) {
        QFont font = m_font;
        font.setPixelSize(size);
        const QStringList lines = wrap(m_text, font, width);
        // The line count alone is not enough: a single character can be wider than a very narrow
        // widget.
        bool fits = lines.size() <= m_maxLines;
        for (const QString &line : lines)
            fits = fits && QFontMetrics(font).horizontalAdvance(line) <= width;
        if (fits) {
            fit.pixelSize = size;
            fit.lines = lines;
            return fit;
        }
    }
    QFont font = m_font;
    font.setPixelSize(m_minPixelSize);
    QStringList lines = wrap(m_text, font, width);
    const QFontMetrics metrics(font);
    fit.pixelSize = m_minPixelSize;
    fit.elided = true;
    if (lines.size() > m_maxLines) {
        // The last allowed line takes all the remaining text before it is cut. With two lines
        // allowed and four needed, line one stays and lines two to four are joined and elided.
        const QString rest = lines.mid(m_maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, m_maxLines - 1);
        lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
    } else if (!lines.isEmpty()) {
        lines.last() = metrics.elidedText(lines.last(), Qt::ElideRight, width);
    }
    fit.lines = lines;
    return fit;
}

int AutoSizeText::heightForWidth(int width) const
{
    const Fit fit = fitFor(width);
    QFont font = m_font;
    font.setPixelSize(fit.pixelSize);
    // Empty text still takes the height of one line.
    return int(qMax<qsizetype>(1, fit.lines.size())) * QFontMetrics(font).lineSpacing();
}

QSize AutoSizeText::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    const int width = qMin(metrics.horizontalAdvance(m_text) + 2, 400);
    return QSize(width, heightForWidth(width));
}

QSize AutoSizeText::minimumSizeHint() const
{
    QFont font = m_font;
    font.setPixelSize(m_minPixelSize);
    return QSize(20, QFontMetrics(font).lineSpacing());
}

void AutoSizeText::paintEvent(QPaintEvent *)
{
    const Fit fit = fitFor(width());
    QFont font = m_font;
    font.setPixelSize(fit.pixelSize);
    const QFontMetrics metrics(font);
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(m_color);
    const int total = int(fit.lines.size()) * metrics.lineSpacing();
    // Text taller than the widget starts at the top edge instead of above it, so its first line
    // stays in view.
    int y = qMax(0, (height() - total) / 2);
    for (const QString &line : fit.lines) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}
