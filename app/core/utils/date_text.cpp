/*
 * Writes dates by a letter pattern and reads them back, with fixed English names, so the system
 * language has no effect. format() cuts the pattern into runs of one letter and has field() render
 * each run, while other characters and quoted text are copied. parseStrict() walks pattern and
 * text side by side and succeeds only if both end together on a real date. Both directions use the
 * same month table, which monthFromName() searches by its first three letters.
 */
#include "core/utils/date_text.h"

#include <array>

namespace DateText {
namespace {

// Indexed by month minus 1. The first three letters serve as the short name and as the search key,
// so they must stay distinct.
constexpr std::array<const char *, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// Starts on Monday because QDate::dayOfWeek() counts Monday as 1 and Sunday as 7.
constexpr std::array<const char *, 7> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};

// The sign is set before the zeros and does not count towards the width: -5 at width 2 gives
// "-05".
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    const QString body = digits.size() < width ? QString(width - digits.size(), u'0') + digits : digits;
    return value < 0 ? u'-' + body : body;
}

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The date must be valid, as format() ensures: an invalid one has month 0 and would index before
// the name table.
QString field(QChar letter, int count, const QDate &date, const QTime &time)
{
    switch (letter.unicode()) {
    case 'y':
        // Two letters mean the short year, 26 for 2026; other counts write the full year, padded
        // to at least that width.
        if (count == 2)
            return padded(date.year() % 100, 2);
        return padded(date.year(), count);
    case 'M':
    case 'L':
        if (count == 3)
            return QString::fromLatin1(kMonthNames[date.month() - 1]).left(3);
        if (count >= 4)
            return QString::fromLatin1(kMonthNames[date.month() - 1]);
        return padded(date.month(), count);
    case 'd':
        return padded(date.day(), count);
    case 'E':
        if (count >= 4)
            return QString::fromLatin1(kDayNames[date.dayOfWeek() - 1]);
        return QString::fromLatin1(kDayNames[date.dayOfWeek() - 1]).left(3);
    case 'H':
        return padded(time.hour(), count);
    case 'h': {
        // Hours 0 and 12 both leave 0 and are written as 12, and 13 becomes 1.
        const int hour = time.hour() % 12;
        return padded(hour == 0 ? 12 : hour, count);
    }
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'S':
        // Fraction of a second, as many digits as letters.
        return padded(time.msec(), 3).leftJustified(count, u'0').left(count);
    case 'a':
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    default:
        return QString(count, letter);
    }
}

}   // namespace

QString format(const QDateTime &dateTime, const QString &pattern)
{
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    out.reserve(pattern.size() + 8);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // A doubled quote is one literal quote. This has to be tested before a quoted section
            // is opened, or the pair would count as an empty section.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // Copies letters unread up to the closing quote, so "dd 'of' MMMM" gives "01 of
            // September". Without a closing quote the rest of the pattern is literal.
            while (i < pattern.size()) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern.at(i++);
            }
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        // The length of the run selects the form: MM gives 09, MMM Sep and MMMM September.
        while (end < pattern.size() && pattern.at(end) == c)
            ++end;
        out += field(c, int(end - i), date, time);
        i = end;
    }
    return out;
}

std::optional<int> monthFromName(const QString &name)
{
    // Without copies: the order board asks for every ticket it sorts.
    const QStringView prefix = QStringView(name).left(3);
    // "Sept" and "september" both give 9 because only three letters count, but "Se" is refused as
    // too short.
    if (prefix.size() < 3)
        return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        if (prefix.compare(QLatin1String(kMonthNames[size_t(m)], 3), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return std::nullopt;
}

std::optional<QDate> parseStrict(const QString &text, const QString &pattern)
{
    // -1 marks a field not read yet; a pattern that lacks year, month or day therefore ends
    // without a result.
    int year = -1;
    int month = -1;
    int day = -1;
    qsizetype pos = 0;
    qsizetype i = 0;

    const auto readDigits = [&](int minDigits, int maxDigits) -> std::optional<int> {
        int value = 0;
        int n = 0;
        // isDigit() also accepts digits of other scripts, for which subtracting '0' gives wrong
        // values, hence the limit to ASCII.
        while (n < maxDigits && pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
            value = value * 10 + (text.at(pos).unicode() - '0');
            ++pos;
            ++n;
        }
        if (n < minDigits)
            return std::nullopt;
        return value;
    };

    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        qsizetype end = i;
        while (end < pattern.size() && pattern.at(end) == c)
            ++end;
        const int count = int(end - i);
        if (!isPatternLetter(c)) {
            for (int k = 0; k < count; ++k) {
                if (pos >= text.size() || text.at(pos) != c)
                    return std::nullopt;
                ++pos;
            }
        } else if (c == u'y') {
            // Four letters demand exactly four digits. Shorter runs take one to four as written,
            // so "26" is the year 26, not 2026.
            const auto v = readDigits(count >= 4 ? 4 : 1, 4);
            if (!v)
                return std::nullopt;
            year = *v;
        } else if (c == u'M' && count >= 3) {
            qsizetype wordEnd = pos;
            while (wordEnd < text.size() && text.at(wordEnd).isLetter() && text.at(wordEnd).unicode() < 128)
                ++wordEnd;
            const QString word = text.mid(pos, wordEnd - pos);
            const auto m = monthFromName(word);
            if (!m)
                return std::nullopt;
            const QString full = QString::fromLatin1(kMonthNames[size_t(*m - 1)]);
            // monthFromName() looks at three letters only, so the whole word is compared here: MMM
            // takes "Sep" but not "Sept" or "September".
            const QString expected = count == 3 ? full.left(3) : full;
            if (word.compare(expected, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            month = *m;
            pos = wordEnd;
        } else if (c == u'M') {
            // One digit is enough even for MM or dd, so "1/9/2026" fits dd/MM/yyyy.
            const auto v = readDigits(1, 2);
            if (!v)
                return std::nullopt;
            month = *v;
        } else if (c == u'd') {
            const auto v = readDigits(1, 2);
            if (!v)
                return std::nullopt;
            day = *v;
        } else {
            return std::nullopt;
        }
        i = end;
    }
    // Text left over after the pattern is a failure too, such as a time behind the date.
    if (pos != text.size() || year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // Impossible days such as 30 February are refused here, not rolled over into the next month.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}   // namespace DateText
