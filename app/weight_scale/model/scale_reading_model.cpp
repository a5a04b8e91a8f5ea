#include "weight_scale/model/scale_reading_model.h"

#include <QRegularExpression>

#include <cmath>

namespace weightscale {

namespace {

const QRegularExpression &weightPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"([-+]?\d*\.?\d+)"));
    return pattern;
}

const QRegularExpression &decimalComma()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?<=\d),(?=\d))"));
    return pattern;
}

}   // namespace

QString ScaleReadingModel::display() const
{
    return QString::number(weight, 'f', 3) + QStringLiteral(" KG");
}

ScaleReadingModel ScaleReadingModel::fromRaw(const QString &line, double maxWeight)
{
    QString text = line.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1Char('.')))
        text.replace(decimalComma(), QStringLiteral("."));
    const QRegularExpressionMatch match = weightPattern().match(text);
    if (!match.hasMatch())
        return {};
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return {};
    // A garbled or overloaded line ("+99999999kg") is no weight at all.
    if (!(maxWeight > 0))
        maxWeight = kDefaultMaxWeight;
    if (value > maxWeight)
        return {};
    return {value};
}

bool operator==(const ScaleReadingModel &a, const ScaleReadingModel &b)
{
    return std::abs(a.weight - b.weight) < 0.0001;
}

ScalePortModel ScalePortModel::fromSystem(const QString &portName, const QString &description)
{
    const bool tells = !description.isEmpty() && description != portName;
    return {portName, tells ? description + QStringLiteral(" (") + portName + QLatin1Char(')') : portName};
}

}   // namespace weightscale
