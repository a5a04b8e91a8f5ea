#pragma once

#include "admin_module/reports_module/repository/report_repository.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace reports {

// The period filter every report reads: the period, its dates, month and
// year, the comparison type, the POS user (and the list to pick one from),
// the sales tables' search texts, and the captions and years the screens
// show for it. Changing it loads nothing; the reports ask it when they load.
class ReportFilter : public QObject {
    Q_OBJECT

public:
    // `today`: the local calendar day, the machine's when empty (tests fix it).
    explicit ReportFilter(ReportRepository &repository, std::function<QDate()> today = {}, QObject *parent = nullptr);

    static const QStringList &monthNames();

    const QString &reportPeriod() const { return m_reportPeriod; }
    const std::optional<QDate> &selectedDate() const { return m_selectedDate; }
    const std::optional<QDate> &startDate() const { return m_startDate; }
    const std::optional<QDate> &endDate() const { return m_endDate; }
    int selectedMonth() const { return m_selectedMonth; }
    const QString &selectedMonthName() const { return m_selectedMonthName; }
    int selectedYear() const { return m_selectedYear; }
    const QString &comparisonType() const { return m_comparisonType; }
    const std::optional<QString> &selectedPosUser() const { return m_selectedPosUser; }
    // As the server sends them; the selector shows "name" and picks "user_name".
    const QList<Json> &posUsers() const { return m_posUsers; }
    const QString &searchQueryForSalesByCategory() const { return m_searchQueryForSalesByCategory; }
    const QString &searchQueryForSalesByItems() const { return m_searchQueryForSalesByItems; }

    // Another period: dates, month and year back to their defaults; the
    // reports' rows stay.
    void prepareFilterChange(const QString &period);
    void setReportPeriod(const QString &period);
    void setSelectedDate(std::optional<QDate> date);
    void setStartDate(std::optional<QDate> date);
    void setEndDate(std::optional<QDate> date);
    void setComparisonType(const QString &type);
    void resetDatePicker();
    // A name that is not a month name gives month 0.
    void setSelectedMonth(const QString &name);
    void resetMonth();
    void setSelectedYear(int year);
    void resetYear();
    void setSelectedPosUser(std::optional<QString> userName);
    // Kept as typed; the tables filter their loaded rows by it.
    void setSearchQueryForSalesByCategory(const QString &text);
    void setSearchQueryForSalesByItems(const QString &text);
    // The POS users to pick from; kept on a failure other than a lost
    // connection or a time-out.
    QCoro::Task<> fetchPosUsers();

    // The year selector's years: this year and the four before it.
    QList<int> years() const;
    bool isDateVisible() const;
    // The period the filter asks for, as an export names it in its heading
    // and file name: "05-03-2026", "02-03-2026 to 05-03-2026", "March 2026",
    // "Year 2026"; the period text itself for one of no dates.
    QString periodCaption() const;
    // One day as such a caption names it ("05-03-2026", "-" for none), and
    // a range of two ("02-03-2026 to 05-03-2026").
    static QString dayCaption(const std::optional<QDate> &date);
    static QString rangeCaption(const std::optional<QDate> &from, const std::optional<QDate> &to);
    // The date in the shop's form; for none, the shop's pattern as a placeholder.
    QString formatDateOrPlaceholder(const std::optional<QDate> &date) const;

    // The values a report's query is filled from, with `subject` (the POS
    // user or a search text).
    ReportQueryValues queryValues(QString subject = {}) const;
    QDate today() const;

signals:
    void changed();
    // Emitted before changed() when the type is another: lines of the one
    // before would show under this type's captions.
    void comparisonTypeChanged();

private:
    ReportRepository &m_repository;
    std::function<QDate()> m_today;

    QString m_reportPeriod = QStringLiteral("Today");
    std::optional<QDate> m_selectedDate;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    int m_selectedMonth = 1;
    QString m_selectedMonthName = QStringLiteral("January");
    int m_selectedYear = 0;
    QString m_comparisonType = QStringLiteral("Week");
    std::optional<QString> m_selectedPosUser;
    QList<Json> m_posUsers;
    RequestSequence m_posUserRequests;
    QString m_searchQueryForSalesByCategory;
    QString m_searchQueryForSalesByItems;
};

}   // namespace reports
