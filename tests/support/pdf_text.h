#pragma once

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// Reading back the PDFs the program writes, as a person reads them: every
// page's lines top to bottom, each left to right.
namespace testpdf {

namespace detail {

// Qt PDF's own reading of a page with very few lines (a report's last page
// holding its heading and one row) takes them for vertical writing and gives
// one character per line. Such a page is told by most of its lines being a
// single character.
inline bool readAsVertical(const QString &text)
{
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    const auto single =
        std::count_if(lines.begin(), lines.end(), [](const QString &line) { return line.trimmed().size() == 1; });
    return lines.size() >= 4 && single * 2 > lines.size();
}

// The page read again from the place of each of its characters: a line is
// the characters whose heights overlap, top to bottom; a gap wider than
// most of a character's width (the line's middle width) is a space.
inline QString fromCharacterPlaces(QPdfDocument &doc, int page, int count)
{
    struct Glyph {
        QString text;
        QRectF box;
    };
    std::vector<Glyph> glyphs;
    for (int index = 0; index < count; ++index) {
        const QPdfSelection one = doc.getSelectionAtIndex(page, index, 1);
        if (!one.text().trimmed().isEmpty() && one.boundingRectangle().isValid())
            glyphs.push_back({one.text().trimmed(), one.boundingRectangle()});
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph &a, const Glyph &b) { return a.box.top() < b.box.top(); });
    struct Line {
        double top = 0;
        double bottom = 0;
        std::vector<Glyph> glyphs;
    };
    std::vector<Line> lines;
    for (const Glyph &glyph : glyphs) {
        if (lines.empty() || glyph.box.top() >= lines.back().bottom)
            lines.push_back({glyph.box.top(), glyph.box.bottom(), {}});
        Line &line = lines.back();
        line.bottom = std::max(line.bottom, glyph.box.bottom());
        line.glyphs.push_back(glyph);
    }
    QStringList text;
    for (Line &line : lines) {
        std::sort(line.glyphs.begin(), line.glyphs.end(),
                  [](const Glyph &a, const Glyph &b) { return a.box.left() < b.box.left(); });
        std::vector<double> widths;
        for (const Glyph &glyph : line.glyphs)
            widths.push_back(glyph.box.width());
        std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
        const double gap = widths[widths.size() / 2] * 0.6;
        QString read;
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            if (i > 0 && line.glyphs[i].box.left() - line.glyphs[i - 1].box.right() > gap)
                read += QLatin1Char(' ');
            read += line.glyphs[i].text;
        }
        text << read;
    }
    return text.join(QLatin1Char('\n'));
}

}   // namespace detail

inline QString pageText(QPdfDocument &doc, int page)
{
    const QString text = doc.getAllText(page).text();
    return detail::readAsVertical(text) ? detail::fromCharacterPlaces(doc, page, int(text.size())) : text;
}

// Every page's text, a line break between pages; empty when the file does not load.
inline QString documentText(const QString &file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return {};
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pageText(pdf, page) + QLatin1Char('\n');
    return text;
}

}   // namespace testpdf
