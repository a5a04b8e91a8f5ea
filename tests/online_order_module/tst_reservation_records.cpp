// The reservation record as the back end sends it, its date and time texts,
// and the screen's sections, filters and printed list over a loaded list.
#include "online_order_module/reservation/reservation_provider.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <nlohmann/json.hpp>

using onlineorder::ReservationSection;
using onlineorder::TableReservationModel;
using Json = nlohmann::ordered_json;
// Lets the enum be a column of test data for addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(onlineorder::ReservationSection)

namespace {

// Hands the provider a fixed list as the pending requests.
class ListedRepository final : public ReservationRepository {
public:
    // Read when the fetch runs, not when the provider is built, so a test must fill it before it
    // loads.
    QList<TableReservationModel> listed;

    // There is no client behind the base class. Only the requests fetch is overridden, so tests
    // must load through fetchNewTableReservation(); other calls would reach the base class with
    // its null client.
    ListedRepository() : ReservationRepository(nullptr) {}
    QCoro::Task<OnlineResult<QList<TableReservationModel>>> fetchReservationRequests() override
    {
        co_return OnlineResult<QList<TableReservationModel>>{std::nullopt, listed};
    }
};

// Builds the record through fromJson(), so the dates and times stay the raw texts a server would
// send, unreadable ones included. Keys left out here, such as the guest count, take the defaults
// of the reader.
TableReservationModel reservation(int id, const char *name, const char *mobile, const char *date, const char *time,
                                  int status)
{
    return TableReservationModel::fromJson({{"TR_Id", id},
                                            {"TR_First_Name", name},
                                            {"TR_Last_Name", "Guest"},
                                            {"TR_Mobile_Number", mobile},
                                            {"TR_Reservation_Date", date},
                                            {"TR_Reservation_Time", time},
                                            {"TR_Accept", status}});
}

// Keeps the order of the list, which the printing test relies on to check the sorting.
QList<int> idsOf(const QList<TableReservationModel> &reservations)
{
    QList<int> ids;
    for (const TableReservationModel &entry : reservations)
        ids.append(entry.trId);
    return ids;
}

// "Now" for the sections: 5 March 2025, 19:30.
const QDateTime kNow(QDate(2025, 3, 5), QTime(19, 30));

}   // namespace

// The first tests call the parsers and the JSON reader and writer directly. The rest go through
// loaded(), which gives each of them a new provider with a fixed list and a fixed clock, so no
// result depends on the day of the run.
class TestReservationRecords : public QObject {
    Q_OBJECT

private slots:
    void readsDatesAndTimes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDate>("day");      // invalid: no date
        QTest::addColumn<QDateTime>("at");   // invalid: no date-time
        const QDate march5(2025, 3, 5);
        // Serves the rows on 5 March; the leap day row has to spell out its own date.
        const auto at = [&](int hour, int minute) { return QDateTime(march5, QTime(hour, minute)); };
        QTest::newRow("evening") << "5/3/2025"
                                 << "07:30 PM" << march5 << at(19, 30);
        // Blanks are allowed around each part of the date, and a time may leave out its minutes:
        // 7PM reads as 19:00.
        QTest::newRow("blanks, hour only") << " 5 / 3 / 2025 "
                                           << "7PM" << march5 << at(19, 0);
        // The hour 12 is the special case of the 12-hour clock. With PM it stays 12, giving 12:05,
        // and with AM in the next row it becomes 0, giving 00:05; adding 12 for every PM would
        // turn noon into hour 24.
        QTest::newRow("noon hour") << "05/03/2025"
                                   << "12:05 PM" << march5 << at(12, 5);
        QTest::newRow("midnight hour") << "5/3/2025"
                                       << "12:05 AM" << march5 << at(0, 5);
        // The seconds are dropped, not rounded: 07:30:45 becomes 07:30:00.
        QTest::newRow("seconds ignored, lower case") << "5/3/2025"
                                                     << " 07:30:45 am " << march5 << at(7, 30);
        QTest::newRow("leap day") << "29/2/2024"
                                  << "9:00 AM" << QDate(2024, 2, 29) << QDateTime(QDate(2024, 2, 29), QTime(9, 0));
        // Without AM or PM the time is refused, but the day can still be read. The two parsers are
        // therefore checked apart: the day is 5 March and there is no date-time.
        QTest::newRow("24-hour time") << "5/3/2025"
                                      << "19:30" << march5 << QDateTime();
        QTest::newRow("blank time") << "5/3/2025"
                                    << "" << march5 << QDateTime();
        // The parts have to be split by slashes with the day first. Without a date there is no
        // date-time either, however good the time text is.
        QTest::newRow("ISO date") << "2025-03-05"
                                  << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("two parts") << "5/3"
                                   << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("four parts") << "5/3/2025/1"
                                    << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("day 0") << "0/3/2025"
                               << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("unreadable day") << "x/3/2025"
                                        << "07:30 PM" << QDate() << QDateTime();
        // Days and months that do not exist are refused, not rolled over.
        QTest::newRow("31 April") << "31/4/2025"
                                  << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("29 February of 2025") << "29/2/2025"
                                             << "07:30 PM" << QDate() << QDateTime();
        QTest::newRow("month 13") << "5/13/2025"
                                  << "07:30 PM" << QDate() << QDateTime();
        // Times that do not exist on a 12-hour clock are refused, not moved.
        QTest::newRow("hour past 12") << "5/3/2025"
                                      << "19:30 PM" << march5 << QDateTime();
        QTest::newRow("minute past 59") << "5/3/2025"
                                        << "7:75 PM" << march5 << QDateTime();
        QTest::newRow("marker alone") << "5/3/2025"
                                      << "PM" << march5 << QDateTime();
        QTest::newRow("dot for colon") << "5/3/2025"
                                       << "7.30 PM" << march5 << QDateTime();
    }
    void readsDatesAndTimes()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDate, day);
        QFETCH(QDateTime, at);
        const std::optional<QDate> readDay = onlineorder::parseReservationDate(date);
        // An empty optional becomes an invalid QDate, which is how the rows write "no date"; the
        // date-time below is treated in the same way.
        QCOMPARE(readDay.value_or(QDate()), day);
        const std::optional<QDateTime> readAt = onlineorder::parseReservationDateTime(date, time);
        QCOMPARE(readAt.value_or(QDateTime()), at);
    }

    void readsEachKeyInBothForms_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("firstName");
        // When both spellings are present, the one with the small t wins: 7, not 9.
        QTest::newRow("lower camel first") << QByteArray(R"({"tR_Id":7,"TR_Id":9})") << 7 << 0 << "";
        // A null counts as missing, so the reader goes on to the other spelling and finds 9.
        QTest::newRow("null lower camel") << QByteArray(R"({"tR_Id":null,"TR_Id":9})") << 9 << 0 << "";
        QTest::newRow("guests as text") << QByteArray(R"({"TR_No_Guest":"4"})") << 0 << 4 << "";
        // A real number loses its fraction and is not rounded, so 4.9 gives 4. The row below shows
        // that this goes toward zero: -4.9 gives -4, where rounding down would give -5.
        QTest::newRow("guests as real") << QByteArray(R"({"tR_No_Guest":4.9})") << 0 << 4 << "";
        QTest::newRow("negative real toward zero") << QByteArray(R"({"TR_No_Guest":-4.9})") << 0 << -4 << "";
        QTest::newRow("guests as a word") << QByteArray(R"({"TR_No_Guest":"four"})") << 0 << 0 << "";
        // A flag is not taken for a number: true gives 0, not 1.
        QTest::newRow("guests as a flag") << QByteArray(R"({"TR_No_Guest":true})") << 0 << 0 << "";
        // Text fields take a number as its text, while a null, as in the row below, gives an empty
        // text and not the word null.
        QTest::newRow("name as a number") << QByteArray(R"({"tR_First_Name":5})") << 0 << 0 << "5";
        QTest::newRow("null name") << QByteArray(R"({"TR_First_Name":null})") << 0 << 0 << "";
    }
    void readsEachKeyInBothForms()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, id);
        QFETCH(int, guests);
        QFETCH(QString, firstName);
        // The row goes through a real JSON parse, so the reader sees the types a reply would have:
        // text, real, flag or null.
        const TableReservationModel read = TableReservationModel::fromJson(Json::parse(row.toStdString()));
        QCOMPARE(read.trId, id);
        QCOMPARE(read.noGuest, guests);
        QCOMPARE(read.firstName, firstName);
    }

    void writesTheElevenKeysInOrder()
    {
        // The input mixes both spellings and gives the id as text. The output must have settled on
        // the capital form and on the number 12.
        const TableReservationModel booked = TableReservationModel::fromJson(
            Json::parse(R"({"tR_Id":"12","tR_First_Name":"Asha","TR_Last_Name":"Rao","TR_Email":"a@r.in",
                            "TR_Mobile_Number":"98","TR_No_Guest":3,"TR_Description":"cake",
                            "TR_Reservation_Date":"5/3/2025","TR_Reservation_Time":"07:30 PM",
                            "TR_Time_Slot":"7-8","TR_Accept":1})"));
        const Json written = booked.toJson();
        // Comparing the dumped text checks the order of the keys too. That works because
        // ordered_json keeps them in the order they were added; plain nlohmann::json would sort
        // them by name.
        QCOMPARE(QString::fromStdString(written.dump()),
                 QStringLiteral(R"({"TR_Id":12,"TR_First_Name":"Asha","TR_Last_Name":"Rao","TR_Email":"a@r.in",)"
                                R"("TR_Mobile_Number":"98","TR_No_Guest":3,"TR_Description":"cake",)"
                                R"("TR_Reservation_Date":"5/3/2025","TR_Reservation_Time":"07:30 PM",)"
                                R"("TR_Time_Slot":"7-8","TR_Accept":1})"));
        // Reading back what was written must give an equal record, so nothing the model compares
        // is lost on the way.
        QCOMPARE(TableReservationModel::fromJson(written), booked);
    }

    void filters_data()
    {
        QTest::addColumn<ReservationSection>("section");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("day");   // invalid: no day filter
        QTest::addColumn<QList<int>>("ids");
        const QDate none;
        // These are the ids of kListed in its own order; a booking added there has to be added
        // here as well.
        const QList<int> every{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("every one") << ReservationSection::all << ""
                                   << "All" << none << every;
        QTest::newRow("requests section filters no dates") << ReservationSection::newRequests << ""
                                                           << "All" << none << every;
        // 1 is booked for this very minute: neither upcoming nor past.
        QTest::newRow("upcoming") << ReservationSection::upcoming << ""
                                  << "All" << none << QList<int>{2};
        // 3 was the evening before and 7 at 08:00 the same day. 4 is booked for today but has no
        // time, so it is in neither section, and neither are 5 and 6, whose dates cannot be read.
        QTest::newRow("past") << ReservationSection::past << ""
                              << "All" << none << QList<int>{3, 7};
        // The text runs over the end of the first name into the last, so the search has to look at
        // both joined by a blank: "Priya Guest" contains "priya g".
        QTest::newRow("name in any case") << ReservationSection::all << "PRIYA G"
                                          << "All" << none << QList<int>{1};
        // Any part of the number is enough: 0103 is the end of +1 555 0103.
        QTest::newRow("mobile number") << ReservationSection::all << "0103"
                                       << "All" << none << QList<int>{3};
        // The filter words stand for the status numbers 0, 1 and 2: pending finds 7, accepted
        // finds 1, 2, 4 and 6, and declined finds 3.
        QTest::newRow("pending") << ReservationSection::all << ""
                                 << "Pending" << none << QList<int>{7};
        QTest::newRow("accepted") << ReservationSection::all << ""
                                  << "Accepted" << none << QList<int>{1, 2, 4, 6};
        QTest::newRow("declined") << ReservationSection::all << ""
                                  << "Declined" << none << QList<int>{3};
        // 5 has status 3, which no filter value names.
        QTest::newRow("unknown filter") << ReservationSection::all << ""
                                        << "Other" << none << QList<int>{};
        // The day filter needs only a readable date, so 4 is found although it has no time.
        QTest::newRow("day") << ReservationSection::all << ""
                             << "All" << QDate(2025, 3, 5) << QList<int>{1, 4, 7};
        // The filters narrow each other: past alone gives 3 and 7, and of these only 3 is
        // declined.
        QTest::newRow("past and declined") << ReservationSection::past << ""
                                           << "Declined" << none << QList<int>{3};
    }
    void filters()
    {
        QFETCH(ReservationSection, section);
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QDate, day);
        QFETCH(QList<int>, ids);
        // This is a reference to the provider that the test class holds, so the setters below act
        // on the one that is asked for its list at the end.
        ReservationProvider &provider = loaded();
        provider.selectSection(section);
        provider.setSearchText(search);
        provider.setStatusFilter(status);
        // The invalid date of a row means no day filter, so it has to become an empty optional;
        // handed on as a date it would be a filter for a day that does not exist.
        provider.setSelectedDate(day.isValid() ? std::optional<QDate>(day) : std::nullopt);
        QCOMPARE(idsOf(provider.filteredReservations()), ids);
    }

    void printsTheAcceptedByDateAndTime_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<int>>("ids");
        // 4 has no time and sorts at midnight; 6 and 8 have no date and keep
        // their order after the rest.
        QTest::newRow("all statuses") << "All" << QList<int>{4, 1, 2, 6, 8};
        // The same ids as for all statuses, because the printed list holds accepted reservations
        // only: 3, 5 and 7 are left out in both rows. Of the rest, 4 counts as 5 March 00:00, 1 is
        // at 19:30 that day and 2 on 6 March.
        QTest::newRow("accepted") << "Accepted" << QList<int>{4, 1, 2, 6, 8};
        // The status filter still applies before printing. Pending leaves 7 alone, which is not
        // accepted, so nothing is left to print.
        QTest::newRow("pending") << "Pending" << QList<int>{};
        QTest::newRow("declined") << "Declined" << QList<int>{};
    }
    void printsTheAcceptedByDateAndTime()
    {
        QFETCH(QString, status);
        QFETCH(QList<int>, ids);
        QList<TableReservationModel> list = kListed;
        // Accepted and with a good time, but without a date. It tests that a time alone does not
        // place a reservation among the dated ones, and it gives 6 a second undated entry to keep
        // its order with.
        list.append(reservation(8, "Late", "0108", "", "08:00 PM", 1));
        ReservationProvider &provider = loaded(list);
        provider.selectSection(ReservationSection::all);
        provider.setStatusFilter(status);
        QCOMPARE(idsOf(provider.printableReservations()), ids);
    }

    void clearingTheFiltersNotifiesOnce()
    {
        ReservationProvider &provider = loaded();
        provider.setSearchText(QStringLiteral("x"));
        provider.setStatusFilter(QStringLiteral("Declined"));
        provider.setSelectedDate(QDate(2025, 3, 5));
        int notifications = 0;
        // Connected after the three setters, so that their own notifications are not counted and
        // the 1 below belongs to clearFilters() alone.
        connect(&provider, &ReservationProvider::changed, this, [&] { ++notifications; });
        provider.clearFilters();
        QCOMPARE(notifications, 1);
        QVERIFY(provider.searchText().isEmpty());
        QCOMPARE(provider.statusFilter(), QStringLiteral("All"));
        QVERIFY(!provider.selectedDate());
        // The full count shows that the filters are really gone from the result, not just from the
        // getters.
        QCOMPARE(provider.filteredReservations().size(), kListed.size());
    }

private:
    // A provider holding `list` as its loaded requests, with "now" at kNow.
    ReservationProvider &loaded(const QList<TableReservationModel> &list = kListed)
    {
        // The order matters: the list must be in the repository before the load, and the clock is
        // set before anything asks for a section.
        m_repository.listed = list;
        m_provider = std::make_unique<ReservationProvider>(&m_repository);
        m_provider->setClock([] { return kNow; });
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        // The reference holds until the next call of loaded(), which destroys this provider and
        // builds another.
        return *m_provider;
    }

    // Each entry covers a case the rows count on: 1 is booked for exactly kNow, 4 has no time, 5
    // has a day that does not exist and a status outside 0 to 2, 6 has a word for a date, and 7 is
    // the one pending. Changing an entry means going over the expected ids of the filter and print
    // tests.
    inline static const QList<TableReservationModel> kListed{
        reservation(1, "Priya", "+1 555 0101", "5/3/2025", "07:30 PM", 1),
        reservation(2, "Marco", "+1 555 0102", "6/3/2025", "01:00 PM", 1),
        reservation(3, "Aisha", "+1 555 0103", "4/3/2025", "09:00 PM", 2),
        reservation(4, "Tom", "+1 555 0104", "5/3/2025", "", 1),
        reservation(5, "Lena", "+1 555 0105", "31/4/2025", "07:00 PM", 3),
        reservation(6, "Sam", "+1 555 0106", "soon", "", 1),
        reservation(7, "Yuki", "+1 555 0107", "5/3/2025", "08:00 AM", 0),
    };

    // Declared before the provider, which keeps a pointer to it, so that it is destroyed after the
    // provider.
    ListedRepository m_repository;
    std::unique_ptr<ReservationProvider> m_provider;
};

// No window or toast is used here, so the run needs no graphical application object and can do
// without a display.
QTEST_GUILESS_MAIN(TestReservationRecords)
#include "tst_reservation_records.moc"
