/*
 * Turns one text line from the scale into a weight, and decides whether a line can be trusted to
 * be whole. ScaleLayout asks fromRaw() whether a line holds one readable number, then compares its
 * layoutOf() with the layout learned so far. No value and a value of 0 differ: the first means the
 * line is no reading, the second is a reading that counts as no weight.
 */
#include "weight_scale/model/scale_reading_model.h"

#include <QRegularExpression>

#include <cmath>

namespace weightscale {

namespace {

// A run of digits with the decimal marks between them, and a point before
// the first digit (".5").
const QRegularExpression &numberPattern()
{
    // Group 1 is the sign, group 2 the digits with all their marks. "1.2.3" is thus captured as
    // one number and refused by the count of marks, not split into several.
    static const QRegularExpression pattern(QStringLiteral(R"(([-+]?)(\.?\d+(?:[.,]\d+)*))"));
    return pattern;
}

}   // namespace

QString ScaleReadingModel::display() const
{
    return QString::number(weight, 'f', 3) + QStringLiteral(" KG");
}

std::optional<ScaleReadingModel> ScaleReadingModel::fromRaw(const QString &line, double maxWeight)
{
    const QString text = line.trimmed();
    QRegularExpressionMatchIterator numbers = numberPattern().globalMatch(text);
    if (!numbers.hasNext())
        return std::nullopt;
    const QRegularExpressionMatch number = numbers.next();
    if (numbers.hasNext())
        return std::nullopt;
    QString digits = number.captured(2);
    const qsizetype marks = digits.count(QLatin1Char('.')) + digits.count(QLatin1Char(','));
    if (marks > 1)
        return std::nullopt;
    if (digits.contains(QLatin1Char(','))) {
        // A comma is the decimal mark only on a line that has no point.
        if (text.contains(QLatin1Char('.')))
            return std::nullopt;
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A negative weight is still a reading, so it gives 0 and not none.
    if (number.captured(1) == QLatin1String("-"))
        return ScaleReadingModel{};
    // A garbled or overloaded line ("+99999999kg") is no weight at all.
    if (!(maxWeight > 0))
        maxWeight = kDefaultMaxWeight;
    if (value > maxWeight)
        return ScaleReadingModel{};
    return ScaleReadingModel{value};
}

QString ScaleReadingModel::layoutOf(const QString &line)
{
    QString layout = line.trimmed();
    // "US,GS,-000.125kg" becomes "aa,aa,+999.999aa". Points, commas and spaces stay, so the
    // number's length and the place of its mark still count.
    for (QChar &c : layout) {
        if (c.isDigit())
            c = QLatin1Char('9');
        else if (c.isLetter())
            c = QLatin1Char('a');
        else if (c == QLatin1Char('-'))
            c = QLatin1Char('+');
    }
    return layout;
}

bool ScaleLayout::accepts(const QString &line)
{
    // Only whether there is a number matters here, so the default range does no harm. An
    // unreadable line breaks the run of two but leaves the learned layout in place.
    if (!ScaleReadingModel::fromRaw(line)) {
        m_candidate.reset();
        return false;
    }
    const QString layout = ScaleReadingModel::layoutOf(line);
    if (layout != m_layout) {
        // After "9.998", the line "10.002" has the new layout "99.999" and is held back; if
        // "10.004" follows, that layout is adopted and the line accepted.
        if (layout != m_candidate) {
            m_candidate = layout;
            return false;
        }
        m_layout = layout;   // two lines in a row: the scale's layout now
    }
    m_candidate.reset();
    return true;
}

void ScaleLayout::clear()
{
    m_layout.reset();
    m_candidate.reset();
}

bool operator==(const ScaleReadingModel &a, const ScaleReadingModel &b)
{
    // The tolerance is finer than the three decimals that display() shows.
    return std::abs(a.weight - b.weight) < 0.0001;
}

ScalePortModel ScalePortModel::fromSystem(const QString &portName, const QString &description)
{
    const bool tells = !description.isEmpty() && description != portName;
    return {portName, tells ? description + QStringLiteral(" (") + portName + QLatin1Char(')') : portName};
}

}   // namespace weightscale
