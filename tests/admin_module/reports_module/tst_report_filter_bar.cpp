// The period chips and the filter panel over the shared report state: a
// chip tap resets the report, prepares the new period and loads at once
// only for today and this week; the panel asks for what its period needs,
// refuses to load without its dates, and lays out by the window's width.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/months_drop_down.h"
#include "admin_module/reports_module/view/widgets/report_date_field.h"
#include "admin_module/reports_module/view/widgets/report_filter_bar.h"
#include "admin_module/reports_module/view/widgets/report_filter_panel.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/years_drop_down.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "report_provider_fakes.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace reports;
using namespace reportprovidertest;

namespace {

const QStringList kAllPeriods{"Today", "This Week", "Day Wise", "Month Wise", "Year Wise", "Custom"};

void shoot(QWidget *window, const QString &name)
{
    shootWidget(window, QStringLiteral("report-filter-") + name);
}

FilterButtonWidget *chipOf(ReportFilterRow *row, const QString &label)
{
    for (FilterButtonWidget *chip : row->chips())
        if (chip->text() == label)
            return chip;
    return nullptr;
}

QStringList selectedChips(ReportFilterRow *row)
{
    QStringList selected;
    for (FilterButtonWidget *chip : row->chips())
        if (chip->isSelected() || chip->isChecked())
            selected << chip->text();
    return selected;
}

// The label of the first chip not wholly inside the window, cut by the
// edge of the chips' line or of the window; empty when none is.
QString chipOutside(const ReportFilterRow *row, const QWidget &window)
{
    for (const FilterButtonWidget *chip : row->chips()) {
        const QRect inWindow(chip->mapTo(&window, QPoint()), chip->size());
        if (!window.rect().contains(inWindow) || chip->visibleRegion().boundingRect() != chip->rect())
            return chip->text();
    }
    return {};
}

// Lets posted layout requests run.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Picks `date` in the field's calendar and confirms it.
void pickDate(ReportDateField *field, const QDate &date)
{
    QPointer<QDialog> calendar = field->openCalendar();
    QVERIFY(calendar);
    auto *widget = calendar->findChild<QCalendarWidget *>();
    QVERIFY(widget);
    widget->setSelectedDate(date);
    calendar->accept();
}

}   // namespace

class TestReportFilterBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void chipsShowTheSelectionAndOnlyReportTaps();
    void periodChoice_data();
    void periodChoice();
    void monthWiseLoadsTheChosenMonthAndYear();
    void datesAreNeededBeforeLoading_data();
    void datesAreNeededBeforeLoading();
    void calendarKeepsToItsRange();
    void layoutFollowsTheWindow();

private:
    ReportFilterBar *openBar(QSize size, const QStringList &periods = kAllPeriods);
    QStringList totalSalesCalls() const { return m_repository->callsNamed(QStringLiteral("fetchTotalSalesReport")); }

    QTemporaryDir m_dir;
    QWidget m_window;
    QVBoxLayout *m_column = nullptr;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<FakeReportRepository> m_repository;
    std::unique_ptr<reportprovidertest::OwnedReports> m_provider;
    QPointer<ReportFilterBar> m_bar;
    int m_resets = 0;
    int m_loads = 0;
};

void TestReportFilterBar::initTestCase()
{
    startProgram(m_dir);
    if (QTest::currentTestFailed())
        return;
    QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
    m_client = std::make_unique<ApiClient>(ApiSettings());
    m_column = widgetColumnIn(m_window, kWide);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestReportFilterBar::init()
{
    m_repository = std::make_unique<FakeReportRepository>(*m_client);
    m_provider = std::make_unique<reportprovidertest::OwnedReports>(*m_repository, [] { return kToday; });
    m_resets = 0;
    m_loads = 0;
    CustomToast::closeAll();
}

void TestReportFilterBar::cleanup()
{
    for (QDialog *dialog : m_window.findChildren<QDialog *>())
        delete dialog;
    delete m_bar.data();
    m_provider.reset();
    m_repository.reset();
}

ReportFilterBar *TestReportFilterBar::openBar(QSize size, const QStringList &periods)
{
    m_window.resize(size);
    ReportFilterBarHooks hooks;
    hooks.reset = [this] {
        ++m_resets;
        m_provider->reports.totalSales.reset();
    };
    hooks.load = [this] {
        ++m_loads;
        return m_provider->reports.totalSales.fetch();
    };
    hooks.exportExcel = []() -> QCoro::Task<> { co_return; };
    hooks.exportPdf = hooks.exportExcel;
    m_bar = new ReportFilterBar(m_provider->filter, periodItems(periods), hooks, &m_window);
    m_column->insertWidget(0, m_bar);
    m_bar->show();
    settle();
    return m_bar;
}

void TestReportFilterBar::chipsShowTheSelectionAndOnlyReportTaps()
{
    QStringList tapped;
    auto *trailing = new QWidget;
    ReportFilterRow row(
        periodItems({"Today", "This Week", "Month Wise"}), QStringLiteral("This Week"),
        [&tapped](const QString &value) { tapped << value; }, trailing, &m_window);
    row.show();
    QCOMPARE(row.chips().size(), 3);
    QCOMPARE(row.chips().at(0)->text(), QStringLiteral("Today"));
    QCOMPARE(row.chips().at(2)->text(), QStringLiteral("Month Wise"));
    QCOMPARE(selectedChips(&row), QStringList{"This Week"});

    // Taps report the chip's value, the selected chip's too, and change nothing.
    QTest::mouseClick(chipOf(&row, "Month Wise"), Qt::LeftButton);
    QTest::mouseClick(chipOf(&row, "This Week"), Qt::LeftButton);
    QCOMPARE(tapped, (QStringList{"Month Wise", "This Week"}));
    QCOMPARE(selectedChips(&row), QStringList{"This Week"});

    row.setSelected(QStringLiteral("Day Wise"));   // a period the report does not offer
    QCOMPARE(selectedChips(&row), QStringList{});

    QVERIFY(trailing->isVisibleTo(&row));
    m_window.resize(kPhone);
    settle();
    QVERIFY(!trailing->isVisibleTo(&row));
    m_window.resize(kWide);
    settle();
    QVERIFY(trailing->isVisibleTo(&row));
}

void TestReportFilterBar::periodChoice_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("loadsAtOnce");
    QTest::addColumn<QString>("panel");   // what the panel asks for

    QTest::newRow("today") << "Today" << true << "";
    QTest::newRow("this week") << "This Week" << true << "";
    QTest::newRow("day wise") << "Day Wise" << false << "single date";
    QTest::newRow("month wise") << "Month Wise" << false << "month year";
    QTest::newRow("year wise") << "Year Wise" << false << "year";
    QTest::newRow("custom") << "Custom" << false << "range";
}

void TestReportFilterBar::periodChoice()
{
    QFETCH(QString, period);
    QFETCH(bool, loadsAtOnce);
    QFETCH(QString, panel);

    // What an earlier period left: a loaded page, a date, another month and year.
    m_repository->answer("fetchTotalSalesReport", Answer{3, 2, 4, 31, 90});
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    m_provider->filter.prepareFilterChange(QStringLiteral("Custom"));
    m_provider->filter.setStartDate(QDate(2026, 1, 2));
    m_provider->filter.setEndDate(QDate(2026, 1, 9));
    m_provider->filter.setSelectedDate(QDate(2026, 2, 1));
    m_provider->filter.setSelectedMonth(QStringLiteral("May"));
    m_provider->filter.setSelectedYear(2023);

    ReportFilterBar *bar = openBar(kWide);
    const qsizetype callsBefore = totalSalesCalls().size();
    Gate gate;
    m_repository->answer("fetchTotalSalesReport", Answer{.rows = 5, .gate = &gate});
    QTest::mouseClick(chipOf(bar->chipRow(), ReportFilterItem::forPeriod(period).label), Qt::LeftButton);

    QCOMPARE(m_resets, 1);
    QVERIFY(m_provider->reports.totalSales.state().rows.isEmpty());
    QCOMPARE(m_provider->reports.totalSales.state().isLoading, loadsAtOnce);
    QCOMPARE(m_provider->reports.totalSales.state().currentPage, 1);
    QCOMPARE(m_provider->filter.reportPeriod(), period);
    QCOMPARE(m_provider->filter.selectedDate(), std::nullopt);
    QCOMPARE(m_provider->filter.startDate(), std::nullopt);
    QCOMPARE(m_provider->filter.endDate(), std::nullopt);
    QCOMPARE(m_provider->filter.selectedMonth(), 1);
    QCOMPARE(m_provider->filter.selectedMonthName(), QStringLiteral("January"));
    QCOMPARE(m_provider->filter.selectedYear(), 2026);
    QCOMPARE(selectedChips(bar->chipRow()), QStringList{ReportFilterItem::forPeriod(period).label});

    const QStringList calls = totalSalesCalls().mid(callsBefore);
    if (loadsAtOnce)
        QCOMPARE(calls, QStringList{"fetchTotalSalesReport " + period + "|-|-|1|2026|1"});
    else
        QCOMPARE(calls, QStringList{});
    QCOMPARE(m_loads, loadsAtOnce ? 1 : 0);
    gate.open();
    QTRY_VERIFY(!m_provider->reports.totalSales.state().isLoading);
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), loadsAtOnce ? 5 : 0);

    ReportFilterPanel *shown = bar->panel();
    QCOMPARE(shown->filter(), period);
    QStringList asks;
    if (shown->datePicker())
        asks << (shown->datePicker()->mode() == CustomDatePickerMode::single ? "single date" : "range");
    if (shown->monthsDropDown())
        asks << "month";
    if (shown->yearsDropDown())
        asks << "year";
    QCOMPARE(asks.join(' '), panel);
    QCOMPARE(shown->isVisibleTo(bar), !panel.isEmpty());
    QCOMPARE(shown->getDataButton() != nullptr, !panel.isEmpty());
    if (shown->monthsDropDown())
        QCOMPARE(shown->monthsDropDown()->box()->currentText(), QStringLiteral("January"));
    if (shown->yearsDropDown())
        QCOMPARE(shown->yearsDropDown()->box()->currentText(), QStringLiteral("2026"));
    if (shown->datePicker()) {
        for (ReportDateField *field : shown->datePicker()->fields())
            QCOMPARE(field->text(), QStringLiteral("DD/MM/YYYY"));
    }

    // Tapping the selected chip starts over the same way.
    QTest::mouseClick(chipOf(bar->chipRow(), ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    QCOMPARE(m_resets, 2);
    QCOMPARE(m_loads, loadsAtOnce ? 2 : 0);
}

void TestReportFilterBar::monthWiseLoadsTheChosenMonthAndYear()
{
    ReportFilterBar *bar = openBar(kWide);
    QTest::mouseClick(chipOf(bar->chipRow(), "Month Wise"), Qt::LeftButton);
    QComboBox *months = bar->panel()->monthsDropDown()->box();
    QComboBox *years = bar->panel()->yearsDropDown()->box();
    QCOMPARE(months->count(), 12);
    QStringList offered;
    for (int index = 0; index < years->count(); ++index)
        offered << years->itemText(index);
    QCOMPARE(offered, (QStringList{"2026", "2025", "2024", "2023", "2022"}));

    emit months->activated(months->findText(QStringLiteral("March")));
    emit years->activated(years->findText(QStringLiteral("2024")));
    QCOMPARE(m_provider->filter.selectedMonth(), 3);
    QCOMPARE(m_provider->filter.selectedYear(), 2024);
    QCOMPARE(months->currentText(), QStringLiteral("March"));
    QCOMPARE(years->currentText(), QStringLiteral("2024"));

    // The button's spinner lasts as long as the load it runs.
    Gate gate;
    m_repository->answer("fetchTotalSalesReport", Answer{.rows = 2, .gate = &gate});
    GetDataButtonWidget *button = bar->panel()->getDataButton();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(totalSalesCalls(), QStringList{"fetchTotalSalesReport Month Wise|-|-|3|2024|1"});
    QVERIFY(button->isBusy());
    QTest::mouseClick(button, Qt::LeftButton);   // ignored while busy
    QCOMPARE(totalSalesCalls().size(), 1);
    gate.open();
    QTRY_VERIFY(!button->isBusy());
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), 2);

    // A period chosen anew starts at January of this year again.
    QTest::mouseClick(chipOf(bar->chipRow(), "Month Wise"), Qt::LeftButton);
    QCOMPARE(bar->panel()->monthsDropDown()->box()->currentText(), QStringLiteral("January"));
    QCOMPARE(bar->panel()->yearsDropDown()->box()->currentText(), QStringLiteral("2026"));
}

void TestReportFilterBar::datesAreNeededBeforeLoading_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QList<QDate>>("picked");   // per field; an invalid date: none picked
    QTest::addColumn<QString>("refusal");       // empty: loads
    QTest::addColumn<QString>("call");

    const QDate none;
    QTest::newRow("day wise without a date") << "Day Wise" << QList<QDate>{none} << "please_select_date"
                                             << "";
    QTest::newRow("day wise with a date") << "Day Wise" << QList<QDate>{QDate(2026, 2, 14)} << ""
                                          << "fetchTotalSalesReport Day Wise|-|-|1|2026|1";
    QTest::newRow("custom without dates") << "Custom" << QList<QDate>{none, none} << "please_select_both_dates"
                                          << "";
    QTest::newRow("custom with the from-date only")
        << "Custom" << QList<QDate>{QDate(2026, 2, 1), none} << "please_select_both_dates"
        << "";
    QTest::newRow("custom with the to-date only")
        << "Custom" << QList<QDate>{none, QDate(2026, 2, 1)} << "please_select_both_dates"
        << "";
    // The order of the two dates is the user's affair.
    QTest::newRow("custom from after to") << "Custom" << QList<QDate>{QDate(2026, 3, 4), QDate(2026, 3, 1)} << ""
                                          << "fetchTotalSalesReport Custom|2026-03-04|2026-03-01|1|2026|1";
}

void TestReportFilterBar::datesAreNeededBeforeLoading()
{
    QFETCH(QString, period);
    QFETCH(QList<QDate>, picked);
    QFETCH(QString, refusal);
    QFETCH(QString, call);

    ReportFilterBar *bar = openBar(kWide);
    QTest::mouseClick(chipOf(bar->chipRow(), ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    const QList<ReportDateField *> fields = bar->panel()->datePicker()->fields();
    QCOMPARE(fields.size(), picked.size());
    for (int index = 0; index < fields.size(); ++index) {
        if (picked.at(index).isValid()) {
            pickDate(fields.at(index), picked.at(index));
            QCOMPARE(fields.at(index)->text(), picked.at(index).toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            QCOMPARE(fields.at(index)->text(), QStringLiteral("DD/MM/YYYY"));
        }
    }
    if (period == QLatin1String("Day Wise"))
        QCOMPARE(m_provider->filter.selectedDate().value_or(QDate()), picked.first());

    QTest::mouseClick(bar->panel()->getDataButton(), Qt::LeftButton);
    if (refusal.isEmpty()) {
        QCOMPARE(totalSalesCalls(), QStringList{call});
        QCOMPARE(testsupport::toastTexts(), QStringList{});
        // Started, not awaited: the button is free at once.
        QVERIFY(!bar->panel()->getDataButton()->isBusy());
    } else {
        QCOMPARE(totalSalesCalls(), QStringList{});
        QCOMPARE(m_loads, 0);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{l10n::tr(refusal)});
        QVERIFY(l10n::tr(refusal) != refusal);
    }
}

void TestReportFilterBar::calendarKeepsToItsRange()
{
    m_provider->filter.prepareFilterChange(QStringLiteral("Custom"));
    ReportFilterBar *bar = openBar(kWide);
    ReportDateField *from = bar->panel()->datePicker()->fields().at(0);
    from->setToday([] { return kToday; });

    QPointer<QDialog> calendar = from->openCalendar();
    auto *widget = calendar->findChild<QCalendarWidget *>();
    QCOMPARE(widget->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(widget->maximumDate(), kToday);
    QCOMPARE(widget->selectedDate(), kToday);   // none chosen yet: today
    // Nothing after today or before 2000 can be chosen.
    widget->setSelectedDate(QDate(2026, 5, 1));
    QCOMPARE(widget->selectedDate(), kToday);
    widget->setSelectedDate(QDate(1999, 12, 31));
    QCOMPARE(widget->selectedDate(), QDate(2000, 1, 1));

    // Cancelling changes nothing.
    widget->setSelectedDate(QDate(2026, 1, 20));
    calendar->reject();
    QCOMPARE(m_provider->filter.startDate(), std::nullopt);

    pickDate(from, QDate(2026, 1, 20));
    QCOMPARE(m_provider->filter.startDate(), QDate(2026, 1, 20));
    // Opened again, the calendar starts at the chosen date.
    calendar = from->openCalendar();
    QCOMPARE(calendar->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 1, 20));
    calendar->reject();
}

void TestReportFilterBar::layoutFollowsTheWindow()
{
    m_provider->filter.prepareFilterChange(QStringLiteral("Custom"));
    ReportFilterBar *bar = openBar(kWide);
    ReportFilterPanel *panel = bar->panel();
    QList<ReportDateField *> fields = panel->datePicker()->fields();
    // Wide: the fields side by side at 0.3 of the window, the button lowered
    // to the fields' line; the export button ends the chips.
    QCOMPARE(fields.at(0)->mapTo(panel, QPoint()).y(), fields.at(1)->mapTo(panel, QPoint()).y());
    QCOMPARE(fields.at(0)->parentWidget()->width(), int(kWide.width() * 0.3));
    QCOMPARE(panel->getDataButton()->mapTo(panel, QPoint()).y(), fields.at(0)->mapTo(panel, QPoint()).y());
    QVERIFY(bar->exportButton()->isVisibleTo(bar));
    QVERIFY(!bar->mobileExportButton()->isVisibleTo(bar));
    QVERIFY2(chipOutside(bar->chipRow(), m_window).isEmpty(), qPrintable(chipOutside(bar->chipRow(), m_window)));
    QCOMPARE(bar->chipRow()->chips().last()->y(), bar->chipRow()->chips().first()->y());
    shoot(&m_window, QStringLiteral("custom-wide"));

    m_window.resize(kPhone);
    settle();
    fields = panel->datePicker()->fields();
    QVERIFY(fields.at(1)->mapTo(panel, QPoint()).y() > fields.at(0)->mapTo(panel, QPoint()).y());
    QCOMPARE(fields.at(0)->parentWidget()->width(), int(kPhone.width() * 0.9));
    QVERIFY(panel->getDataButton()->mapTo(panel, QPoint()).y() > fields.at(1)->mapTo(panel, QPoint()).y());
    QVERIFY(!bar->exportButton()->isVisibleTo(bar));
    QVERIFY(bar->mobileExportButton()->isVisibleTo(bar));
    // The six chips wrap onto more lines rather than run off the edge.
    QVERIFY2(chipOutside(bar->chipRow(), m_window).isEmpty(), qPrintable(chipOutside(bar->chipRow(), m_window)));
    QVERIFY(bar->chipRow()->chips().last()->y() > bar->chipRow()->chips().first()->y());
    QVERIFY(!bar->chipRow()->horizontalScrollBar()->isVisible());
    shoot(&m_window, QStringLiteral("custom-phone"));

    QTest::mouseClick(chipOf(bar->chipRow(), "Month Wise"), Qt::LeftButton);
    settle();
    QCOMPARE(panel->monthsDropDown()->width(), int(kPhone.width() * 0.9));
    shoot(&m_window, QStringLiteral("month-phone"));
    m_window.resize(kWide);
    settle();
    QCOMPARE(panel->monthsDropDown()->width(), int(kWide.width() * 0.3));
    shoot(&m_window, QStringLiteral("month-wide"));

    // Today and this week: the panel takes no room at all.
    QTest::mouseClick(chipOf(bar->chipRow(), "Today"), Qt::LeftButton);
    settle();
    QVERIFY(!panel->isVisibleTo(bar));
    shoot(&m_window, QStringLiteral("today-wide"));
}

QTEST_MAIN(TestReportFilterBar)
#include "tst_report_filter_bar.moc"
