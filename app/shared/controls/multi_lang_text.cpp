/*
 * Splits a name into its ASCII and other characters, puts the two on separate lines and paints
 * them wrapped and centred. The constructor settles the display text and the style once. Size
 * hints and painting then both go through layoutLines(), so height and drawn lines agree for the
 * same width. Display texts and default styles are kept in static caches shared by all instances.
 */
#include "shared/controls/multi_lang_text.h"

#include "core/prefs/app_pref.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kNameColor(0x27, 0x37, 0x4D);
const QChar kEllipsis(0x2026);

// Sizes are logical pixels, as everywhere in the look; a point is 4/3 of one.
QFont fontOf(const QString &family, int weight, double pixels)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPointSizeF(pixels * 0.75);
    return font;
}

}   // namespace

// The default font size is read from the preferences here only, so a widget already built keeps
// its size when the preference changes.
MultiLangText::MultiLangText(const QString &text, std::optional<int> maxLines, const MultiLangTextStyle &style,
                             QWidget *parent)
    : QWidget(parent), m_display(format(text)), m_maxLines(maxLines),
      m_style(resolve(defaultStyle(AppPref::getItemNameFontSize()), style))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Characters are gathered by kind, each kind in its own order, wherever they stand: "Tea 茶 Hot 热"
// gives "Tea  Hot" and "茶热". Spaces count as ASCII, so those between two other characters are lost
// from the second part.
QStringList MultiLangText::split(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString ascii;
    QString other;
    // Going through whole code points keeps the two halves of a surrogate pair together.
    for (const char32_t cp : text.toUcs4()) {
        if (cp >= 32 && cp <= 126)
            ascii += QChar(char16_t(cp));
        else if (cp == 9 || cp == 10 || cp == 13)
            ascii += u' ';
        else
            other += QString::fromUcs4(&cp, 1);
    }
    QStringList parts;
    if (const QString a = ascii.trimmed(); !a.isEmpty())
        parts << a;
    if (const QString o = other.trimmed(); !o.isEmpty())
        parts << o;
    return parts;
}

QString MultiLangText::format(const QString &text)
{
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    const QStringList parts = split(text);
    // With a single part the original text is used, not the part: "绿 茶" keeps its space here,
    // which split() would have dropped.
    const QString result = parts.size() < 2 ? text.trimmed() : parts.at(0) + u'\n' + parts.at(1);
    cache.insert(text, result);
    return result;
}

MultiLangText::ResolvedStyle MultiLangText::defaultStyle(double fontSize)
{
    static QHash<size_t, ResolvedStyle> cache;
    const size_t key = qHashMulti(0, kNameColor.rgba(), fontSize);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const ResolvedStyle style{fontOf(QStringLiteral("Poppins"), 700, fontSize), kNameColor};
    cache.insert(key, style);
    return style;
}

// Copies the base and replaces only what is set; a size of 16 pixels becomes 12 points.
MultiLangText::ResolvedStyle MultiLangText::resolve(const ResolvedStyle &base, const MultiLangTextStyle &over)
{
    ResolvedStyle out = base;
    if (over.family)
        out.font.setFamily(*over.family);
    if (over.weight)
        out.font.setWeight(QFont::Weight(*over.weight));
    if (over.fontSize)
        out.font.setPointSizeF(*over.fontSize * 0.75);
    if (over.color)
        out.color = *over.color;
    return out;
}

// Wraps each paragraph by itself but counts the lines over all of them. With a limit of 1, "Tea"
// followed by "茶" gives the single line "Tea…" if there is room for it.
QList<MultiLangText::Line> MultiLangText::layoutLines(int width) const
{
    const QFontMetricsF metrics(m_style.font);
    QList<Line> lines;
    const QStringList paragraphs = m_display.split(u'\n');
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString &paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, m_style.font);
        QTextOption option(Qt::AlignHCenter);
        // A word wider than the line is broken inside instead of running out of the widget.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<std::pair<int, int>> ranges;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ranges.append({line.textStart(), line.textLength()});
        }
        layout.endLayout();
        if (ranges.isEmpty())
            ranges.append({0, 0});
        for (qsizetype r = 0; r < ranges.size(); ++r) {
            // Tests for the exact line number, which starts at 1, so a limit of 0 is never met and
            // all lines are shown.
            const bool lastAllowed = m_maxLines && lines.size() + 1 == *m_maxLines;
            // Text can follow in this paragraph or in a later one; both call for the ellipsis.
            const bool moreFollows = r + 1 < ranges.size() || p + 1 < paragraphs.size();
            if (lastAllowed && moreFollows) {
                // Cut here: the rest of the paragraph, shortened to end in "…".
                QString rest = paragraph.mid(ranges[r].first).trimmed();
                QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
                // The rest of this paragraph fits, so elidedText() left it unchanged, but a later
                // paragraph is being dropped. The ellipsis is added by hand, after taking off
                // characters until both fit.
                if (shown == rest) {
                    while (!shown.isEmpty() && metrics.horizontalAdvance(shown + kEllipsis) > width)
                        shown.chop(1);
                    shown += kEllipsis;
                }
                lines.append({shown, metrics.horizontalAdvance(shown)});
                return lines;
            }
            const QString text = paragraph.mid(ranges[r].first, ranges[r].second).trimmed();
            lines.append({text, metrics.horizontalAdvance(text)});
        }
    }
    return lines;
}

// Asks for the width of the widest paragraph unwrapped, then for the height at that width. Empty
// text still gets a width of 1 for the measuring.
QSize MultiLangText::sizeHint() const
{
    const QFontMetricsF metrics(m_style.font);
    double widest = 0;
    for (const QString &line : m_display.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = int(std::ceil(widest));
    return {width, heightForWidth(std::max(width, 1))};
}

// Small enough to let a layout squeeze the text: one ellipsis wide and one line high.
QSize MultiLangText::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_style.font);
    return {int(std::ceil(metrics.horizontalAdvance(kEllipsis))), int(std::ceil(metrics.height()))};
}

int MultiLangText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(m_style.font);
    return int(std::ceil(layoutLines(std::max(width, 1)).size() * metrics.lineSpacing()));
}

void MultiLangText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_style.font);
    painter.setPen(m_style.color);
    const QFontMetricsF metrics(m_style.font);
    // drawText() with a point takes the baseline, so the first line starts one ascent below the
    // top.
    double y = metrics.ascent();
    for (const Line &line : layoutLines(width())) {
        painter.drawText(QPointF((width() - line.width) / 2, y), line.text);
        y += metrics.lineSpacing();
    }
}
