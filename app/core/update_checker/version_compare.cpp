#include "core/update_checker/version_compare.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace updates {

namespace {

// The segments with their leading zeros dropped, so that numbers of any
// length compare as digit texts; no value when one is not a number.
std::optional<QStringList> segments(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    for (QString &part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        qsizetype zeros = 0;
        while (zeros < part.size() - 1 && part.at(zeros) == QLatin1Char('0'))
            ++zeros;
        part.remove(0, zeros);
    }
    return parts;
}

// <0, 0 or >0 like a comparison of the two numbers.
int compareNumbers(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}   // namespace

bool isNewerVersion(const QString &installed, const QString &newest)
{
    if (installed.isEmpty() || newest.isEmpty())
        return false;
    const std::optional<QStringList> have = segments(installed);
    const std::optional<QStringList> offered = segments(newest);
    if (!have || !offered)
        return false;
    const qsizetype length = std::max(have->size(), offered->size());
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < length; ++i) {
        const QString &a = i < have->size() ? have->at(i) : zero;
        const QString &b = i < offered->size() ? offered->at(i) : zero;
        const int order = compareNumbers(a, b);
        if (order != 0)
            return order < 0;
    }
    return false;
}

}   // namespace updates
