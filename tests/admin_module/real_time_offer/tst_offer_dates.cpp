// The offers' date and time rules as one table: each row names a rule, its
// input and what it must give, all at a fixed moment (Saturday 1 March 2025,
// 12:00) and with the shop's date format "DD/MM/YYYY".
#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"

#include "core/prefs/app_pref.h"
#include "support/english_texts.h"
#include "support/guarded_test_main.h"

#include <QTemporaryDir>
#include <QTest>

using namespace realtimeoffer;

namespace {

// The activity, ended and countdown rules take this moment as an argument, so their rows give the
// same result whenever the test runs. The weekday matters as much as the date: moving it off a
// Saturday changes the rows that name days.
const QDateTime kNow(QDate(2025, 3, 1), QTime(12, 0));

// Turns an absent result into the word "none", so a refused input can stand in the table like any
// other expected text. Seconds are left out of the shown form, so a row cannot notice a change in
// them.
QString shown(const std::optional<QDateTime> &moment)
{
    return moment ? moment->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("none");
}

// The hour is shown as it is and the minute is padded to two digits, so 12:15 AM appears as
// "0:15". Nothing is brought into range here, which lets a row prove that 25:70 comes through the
// parser unchanged.
QString shown(const std::optional<TimeOfDay> &time)
{
    return time ? QStringLiteral("%1:%2").arg(time->hour).arg(time->minute, 2, 10, QLatin1Char('0'))
                : QStringLiteral("none");
}

// An offer from "start date|start time|end date|end time|days".
RealTimeOfferModel offerOf(const QString &spec)
{
    // Empty pieces are kept by the split, so the days stay in fifth place even when the times and
    // the end date are blank. A spec with fewer bars also works, because value() gives an empty
    // string past the end of the list.
    const QStringList parts = spec.split(u'|');
    RealTimeOfferModel offer;
    offer.startDate = parts.value(0);
    offer.startTime = parts.value(1);
    offer.endDate = parts.value(2);
    offer.endTime = parts.value(3);
    offer.days = parts.value(4);
    return offer;
}

// The rule `rule` applied to `input`, as text.
QString apply(const QString &rule, const QString &input)
{
    // Only the rules with two arguments use these pieces. The others get the input whole, so a row
    // of three blanks reaches the parser untrimmed.
    const QStringList args = input.split(u'|');
    if (rule == QLatin1String("parseDateTime"))
        return shown(dates::parseDateTime(input));
    if (rule == QLatin1String("parseDate"))
        return shown(dates::parseDate(input));
    if (rule == QLatin1String("parseTimeOfDay"))
        return shown(dates::parseTimeOfDay(input));
    if (rule == QLatin1String("formatApiTime"))
        return dates::formatApiTime(input);
    if (rule == QLatin1String("formatApiDateTime"))
        return dates::formatApiDateTime(args.value(0), args.value(1));
    // A table cell cannot hold "no value", so an empty input stands for a time that was not given
    // and leads to the placeholder "--:-- --".
    if (rule == QLatin1String("formatDisplayTime"))
        return dates::formatDisplayTime(input.isEmpty() ? TimeArg() : TimeArg(input));
    // The placeholder is spelled out only because the flag comes after it. With the flag set the
    // hour loses its leading zero: 18:05 gives "6:05 PM" here and "06:05 PM" in the plain rule.
    if (rule == QLatin1String("formatDisplayTimeShort"))
        return dates::formatDisplayTime(input, QStringLiteral("--:-- --"), true);
    if (rule == QLatin1String("formatDisplayDateTime"))
        return dates::formatDisplayDateTime(input);
    if (rule == QLatin1String("formatDisplayWeekday"))
        return dates::formatDisplayWeekday(input);
    if (rule == QLatin1String("formatDateRange"))
        return dates::formatDateRange(args.value(0), args.value(1), QStringLiteral(" - "));
    if (rule == QLatin1String("formatTimeRange"))
        return dates::formatTimeRange(args.value(0), args.value(1), QStringLiteral(" - "));
    // Rows hold seconds while the function takes milliseconds, so 59 is passed on as 59000.
    if (rule == QLatin1String("formatDuration"))
        return dates::formatDuration(input.toLongLong() * 1000);
    if (rule == QLatin1String("activeToday"))
        return dates::isOfferActiveToday(offerOf(input), kNow) ? QStringLiteral("yes") : QStringLiteral("no");
    if (rule == QLatin1String("ended"))
        return dates::isOfferEnded(offerOf(input), kNow) ? QStringLiteral("yes") : QStringLiteral("no");
    if (rule == QLatin1String("countdown"))
        return dates::getOfferTimeMessageFromOffer(offerOf(input), kNow);
    // A misspelt rule name in a row ends here, and its text then differs from the expected value,
    // so the row fails instead of being passed over.
    return QStringLiteral("unknown rule");
}

}   // namespace

class TestOfferDates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed check here ends initTestCase, and Qt Test then runs none of the rows, which
        // would only fail for want of preferences or texts.
        QVERIFY(m_dir.isValid());
        // The rows expect English wording such as "Offer ended" and "Start in: ", so the texts
        // must be in place before the first one runs.
        QVERIFY(tablorix_test::loadEnglishTexts());
        // The path is set before init(), so that the preferences work on a file in the temporary
        // directory and not on one the application uses.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The expected display texts, such as "01/03/2025", hold only with this format. The call
        // is a coroutine, and waitFor() blocks until it has finished.
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
    }

    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The values are streamed in the order in which the columns were added above; a new column
        // has to be added in both places.
        const auto row = [](const char *name, const char *rule, const QString &input, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(rule) << input << expected;
        };
        // Reading date-times: ISO first, then the 29 forms, then a date alone.
        row("ISO with a blank", "parseDateTime", "2025-03-01 18:30:00", "2025-03-01 18:30");
        row("ISO with T", "parseDateTime", "2025-03-01T18:30:00", "2025-03-01 18:30");
        row("twelve-hour form joined", "parseDateTime", "2025-03-01 06:30 PM", "2025-03-01 18:30");
        // Hour 12 with AM counts as hour 0, so 12:05 AM comes out as 00:05 and not as five past
        // noon.
        row("12 AM is midnight", "parseDateTime", "2025-03-01 12:05 AM", "2025-03-01 00:05");
        row("day first with a twelve-hour time", "parseDateTime", "01-03-2025 06:30PM", "2025-03-01 18:30");
        row("slashes, day first", "parseDateTime", "01/03/2025 06:30 PM", "2025-03-01 18:30");
        row("a date alone", "parseDateTime", "01/03/2025", "2025-03-01 00:00");
        row("blank", "parseDateTime", "   ", "none");
        // Reading dates.
        row("day first", "parseDate", "01/03/2025", "2025-03-01 00:00");
        row("year first with slashes", "parseDate", "2025/03/01", "2025-03-01 00:00");
        // The first part is taken as the day even when the second cannot be a month. Month 25 of
        // 2025 is two years and one month on, hence 3 January 2027.
        row("month rolls over", "parseDate", "03/25/2025", "2027-01-03 00:00");
        // February 2025 has 28 days, so day 31 runs three days over and lands on 3 March.
        row("day rolls over", "parseDate", "31-02-2025", "2025-03-03 00:00");
        row("two parts", "parseDate", "1-3", "none");
        row("dots are no separator", "parseDate", "01.03.2025", "none");
        row("a part that is no number", "parseDate", "aa/03/2025", "none");
        // Reading times of day.
        row("afternoon", "parseTimeOfDay", "6:30 PM", "18:30");
        row("12:15 AM", "parseTimeOfDay", "12:15 AM", "0:15");
        row("12:15 PM", "parseTimeOfDay", "12:15 PM", "12:15");
        row("API time", "parseTimeOfDay", "18:30:00", "18:30");
        row("from a date-time", "parseTimeOfDay", "2025-03-01 18:30:00", "18:30");
        // A time needs its minutes: an hour with AM or PM but no colon is refused, not read as
        // 18:00.
        row("hour alone", "parseTimeOfDay", "6 PM", "none");
        row("no time", "parseTimeOfDay", "abc", "none");
        row("out of range kept", "parseTimeOfDay", "25:70", "25:70");
        // The API and display forms.
        row("API time padded", "formatApiTime", "9:05 AM", "09:05:00");
        row("API date alone", "formatApiDateTime", "01/03/2025|", "2025-03-01");
        row("API date and time", "formatApiDateTime", "01/03/2025|18:30", "2025-03-01 18:30:00");
        // The date decides whether there is any text at all; a time without one is dropped.
        row("no date, no API form", "formatApiDateTime", "|18:30", "");
        row("no time shown", "formatDisplayTime", "", "--:-- --");
        row("display time", "formatDisplayTime", "18:05", "06:05 PM");
        row("short hour", "formatDisplayTimeShort", "18:05", "6:05 PM");
        row("booking date-time", "formatDisplayDateTime", "2025-03-01 18:30:00", "01/03/2025 , 06:30 PM");
        // Text that cannot be read is shown as it came, while an empty input becomes a dash, as
        // the next row shows.
        row("unreadable kept", "formatDisplayDateTime", "tomorrow", "tomorrow");
        row("empty shows a dash", "formatDisplayDateTime", "", "-");
        row("weekday", "formatDisplayWeekday", "2025-03-03", "Monday");
        // One given end is enough to keep the separator; only when both are empty does it vanish
        // too.
        row("range with a start only", "formatDateRange", "2025-03-01|", "01/03/2025 - ");
        row("empty range", "formatDateRange", "|", "");
        row("time range", "formatTimeRange", "18:00|21:30", "06:00 PM - 09:30 PM");
        // Durations.
        row("26 hours", "formatDuration", "93600", "1 day ");
        // 11045 is 3 x 3600 + 4 x 60 + 5. Below a day the clock form is used; from the row above,
        // 93600 seconds are 26 hours, and there only the whole day is shown, with a trailing
        // blank.
        row("hours, minutes, seconds", "formatDuration", "11045", "03:04:05");
        row("seconds", "formatDuration", "59", "00:00:59");
        // Running today (Saturday 1 March 2025, 12:00).
        row("days named, today among them", "activeToday", "2025-02-01||||Saturday , sunday", "yes");
        row("days named, today not", "activeToday", "2025-02-01||||Sunday,Monday", "no");
        row("no days: every day", "activeToday", "2025-02-01||||", "yes");
        // The days split at the commas into seven pieces, five of them empty. That count is taken
        // as every day, so the offer runs on a Saturday that the text does not name.
        row("seven pieces, empty ones too", "activeToday", "2025-02-01||||Sunday,Monday,,,,,", "yes");
        row("starts later today", "activeToday", "2025-03-01|15:00:00|2025-03-09||", "no");
        row("started this morning", "activeToday", "2025-03-01|09:00:00|2025-03-09||", "yes");
        row("end passed", "activeToday", "2025-02-01||2025-03-01|11:00:00|", "no");
        row("ends today without a time: ended at midnight", "ended", "2025-02-01||2025-03-01||", "yes");
        row("ends tonight", "ended", "2025-02-01||2025-03-01|23:00:00|", "no");
        row("no end date never ends", "ended", "2025-02-01||||", "no");
        // The countdown.
        row("a minute before the start (times of day drop seconds)", "countdown",
            "2025-03-01|12:01:10|2025-03-01|14:00:00|", "Start in: 00:01:00");
        row("after the start", "countdown", "2025-03-01|11:59:59|2025-03-01|13:30:00|", "End in: 01:30:00");
        // From noon on 1 March to 13:00 on 4 March is three days and one hour; the hour is not
        // shown.
        row("days left", "countdown", "2025-03-01|09:00:00|2025-03-04|13:00:00|", "End in: 3 day ");
        row("after the end", "countdown", "2025-02-01|09:00:00|2025-03-01|11:00:00|", "Offer ended");
        row("no end", "countdown", "2025-02-01|09:00:00|||", "");
    }

    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(apply(rule, input), expected);
    }

private:
    // The preference file lies in this directory, which is deleted with the object, so it has to
    // be a member that lives as long as the tests do.
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestOfferDates)
#include "tst_offer_dates.moc"
