/*
 * Each fake fetch works in two stages. As it is called, it writes the call and its arguments to a
 * log and, in nearly all cases, takes the next scripted answer queued under the call's name. A
 * coroutine then waits at the answer's gate if there is one, throws the scripted failure, or
 * builds default or given rows. Because the first stage runs before any wait, the log and the
 * answers follow call order even when replies finish in another order. The state holders built
 * over the fake share one filter, and their change signals can be joined to a single callback.
 */
#pragma once

// What the report tests share without the stand-in: a report repository that
// answers from a script, notes every call with its arguments, and can hold an
// answer behind a gate until the test opens it; the stored rules of whoever is
// logged in; the program started and a window to place widgets in.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/operation/run_operation.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace reportprovidertest {

using reports::Json;

// The day the provider under test takes as today, and the window's sizes.
inline const QDate kToday(2026, 3, 5);
inline const QSize kWide(1280, 800);
inline const QSize kPhone(400, 800);

using testsupport::newestToast;

// The preferences stored in `folder` for shop "1001", the program's assets
// and its English texts. From initTestCase: a failed step fails it.
inline void startPrefsAndTexts(const QTemporaryDir &folder)
{
    // The store file is named before init(), so the preferences are initialised on the test's
    // temporary folder, and the shop id is set last, on preferences that are ready.
    AppPref::setStoreFile(folder.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // The path is joined by the compiler from two adjacent literals, so TABLORIX_SOURCE_DIR has to
    // be defined as a quoted string.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    // QVERIFY returns from the function it stands in, which is why this helper returns void. On a
    // failure it leaves this helper alone; the caller's next statement still runs.
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
}

// The same, and the program's look.
inline void startProgram(const QTemporaryDir &folder)
{
    startPrefsAndTexts(folder);
    AppStyle::apply(*qApp);
}

// Saves `widget` as <TABLORIX_SCREENSHOT_PREFIX><name>.png when that is set,
// once the layouts it asked for are done.
inline void shootWidget(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name, {.settleRounds = 3});
}

// `window` shown at `size` with a column of widgets above a stretch, toasts
// over it; the column.
inline QVBoxLayout *widgetColumnIn(QWidget &window, QSize size)
{
    // The window becomes the layout's parent and owns it, so the returned pointer is good as long
    // as the window lives and must not be deleted by the test.
    auto *column = new QVBoxLayout(&window);
    // The stretch is the column's first item. A widget meant to sit above it has to be inserted
    // before it, for example at index 0, since addWidget() would append below the stretch.
    column->addStretch(1);
    window.resize(size);
    window.show();
    CustomToast::setHost(&window);
    return column;
}

// The stored rules of whoever is logged in: the one snapshot set here.
class FixedRules : public settings::UserPermissionLocalDataSource {
public:
    using UserPermissionLocalDataSource::UserPermissionLocalDataSource;

    // The asked shop and user are written over those in the stored snapshot, so the same rules fit
    // whoever asks. With rules set, read("1001", 7) returns them marked as shop "1001", user 7.
    std::optional<settings::UserPermissionSnapshot> read(const QString &shopId, int userId) const override
    {
        // With no rules set the answer is that nothing is stored, which differs from a snapshot
        // that grants nothing.
        if (!rules)
            return std::nullopt;
        // The change is made on a copy, as read() is const and the test's own snapshot must keep
        // its values.
        settings::UserPermissionSnapshot snapshot = *rules;
        snapshot.shopId = shopId;
        snapshot.userId = userId;
        return snapshot;
    }

    // Empty until a test assigns it. It is read afresh at each read(), so a later change shows at
    // the next read.
    std::optional<settings::UserPermissionSnapshot> rules;
};

// The permission service over fixed rules, registered for the screens to ask;
// the rules, which a test then sets. Static, as the registry outlives the
// test object; one test runs in a process.
inline FixedRules &registerFixedRules(ApiClient &client, localdb::LocalStore &store)
{
    // Both statics are built on the first call, from that call's client and store. A later call in
    // the same process ignores its arguments here and returns the same rules object, with whatever
    // was last set in it.
    static settings::UserPermissionRepository repository(client);
    static FixedRules rules(store);
    getIt().registerInstance(std::make_unique<settings::PermissionService>(repository, rules));
    return rules;
}

// Closed: a call that passes it waits until open() is called.
class Gate : public QObject {
    Q_OBJECT

public:
    // A gate starts closed, so a test can script it and make the call without a further step.
    // Setting this back to true holds calls that come later.
    bool closed = true;

    void open()
    {
        // The flag is cleared before the signal goes out, so a call that reaches pass() from then
        // on goes straight through and does not wait for a signal that has already been sent.
        closed = false;
        emit opened();
    }

    // The wait uses this object after pass() has returned its task, so the gate must outlive the
    // calls it holds.
    QCoro::Task<> pass()
    {
        // The flag is tested once. A call released by opened() goes on even if the gate has been
        // closed again in the meantime.
        if (closed)
            co_await qCoro(this, &Gate::opened);
    }

signals:
    void opened();
};

// L lost connection, T time-out, E any other error.
enum class Fail { None, Lost, Timeout, Other };

// Called inside the coroutines, so the exception is kept in the returned task and reaches the code
// that awaits it, as a failed request would, and not the code that merely makes the call. Lost and
// Timeout carry an ApiError with its kind; Other carries just a message.
inline void throwIf(Fail fail)
{
    switch (fail) {
    case Fail::None:
        return;
    case Fail::Lost:
        throw OperationFailure(ApiError{ApiErrorKind::NoConnection, 0, QStringLiteral("connection refused"), {}, {}});
    case Fail::Timeout:
        throw OperationFailure(ApiError{ApiErrorKind::Timeout, 0, QStringLiteral("timed out"), {}, {}});
    case Fail::Other:
        throw OperationFailure(QStringLiteral("unexpected reply"));
    }
}

// One scripted answer: a page of `rows` default rows with these figures.
struct Answer {
    // Used when no rows are given for the call. The figures below are not derived from it:
    // Answer{.rows = 3} yields three rows while totalRecords stays 1 unless it is set too.
    int rows = 1;
    int currentPage = 1;
    int totalPages = 1;
    int totalRecords = 1;
    double totalAmount = 0;
    Fail fail = Fail::None;
    // Not owned; null means the answer does not wait. One gate may be shared by several answers,
    // and open() then releases them together.
    Gate *gate = nullptr;
    bool emptyData = false;   // "data" was "[]"
};

// The overrides are plain functions that note the call, take its answer and then start a coroutine
// with copies of what it needs. Changing the script or the fields afterwards therefore does not
// alter a call that is already waiting at a gate.
class FakeReportRepository : public reports::ReportRepository {
public:
    explicit FakeReportRepository(ApiClient &client) : ReportRepository(client) {}

    // "<call> <argument>|<argument>|...", in call order.
    QStringList calls;
    // Answers per call name, taken in turn; the default Answer once used up.
    QHash<QString, QList<Answer>> script;
    // Rows given in place of default ones.
    QList<reports::TableReservationModel> reservationRows;
    // As with the reservation rows, an empty list here means default rows, not an empty reply. To
    // script a reply without rows, leave this empty and queue an answer with rows = 0.
    QList<reports::CustomerOrderModel> searchRows;
    // The unpaged export query.
    QList<Json> unpagedRows;
    // The unpaged query does not read the script, so its failure and gate are set through these
    // fields and stay in force for later calls until they are changed.
    Fail unpagedFail = Fail::None;
    Gate *unpagedGate = nullptr;
    // The refund script calls.
    bool passwordAccepted = true;
    // This field decides whether the password check fails; the fail value of a scripted answer is
    // not looked at there, though its gate is.
    Fail passwordFail = Fail::None;
    std::pair<bool, QString> refundAnswer{true, QString()};
    // When set, it is thrown in place of returning refundAnswer. A refusal by the server is
    // scripted the other way, as refundAnswer with false and a message.
    Fail refundFail = Fail::None;
    Json syncReply = Json::object();
    // When set, it is thrown and syncReply is not returned.
    Fail syncFail = Fail::None;

    // The key is the bare call name without arguments, such as "fetchTaxSummaryReport", because
    // take() cuts the noted call at its first space before looking it up.
    void answer(const QString &call, Answer answer) { script[call].append(answer); }
    // The first word is compared whole, so "fetchSalesByItems" does not find
    // "fetchSalesByItemsReport". The entries come back complete with their arguments, for a test
    // to compare.
    QStringList callsNamed(const QString &name) const
    {
        QStringList named;
        for (const QString &call : calls)
            if (call.section(QLatin1Char(' '), 0, 0) == name)
                named.append(call);
        return named;
    }

    QCoro::Task<reports::PaginatedResponseModel<reports::TotalSalesModel>>
    fetchTotalSalesReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                          int year, int page) override
    {
        // The arguments are noted in the order they are passed here. A call for period "today"
        // without dates, month 3, year 2026, page 1 is logged as "fetchTotalSalesReport
        // today|-|-|3|2026|1".
        return paged<reports::TotalSalesModel>(
            note("fetchTotalSalesReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::TodaySalesModel>> fetchTodaySalesReport(int page) override
    {
        return paged<reports::TodaySalesModel>(note("fetchTodaySalesReport", page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::DiscountOrderModel>>
    fetchDiscountOrderReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                             int year, int page) override
    {
        return paged<reports::DiscountOrderModel>(
            note("fetchDiscountOrderReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::VoidOrderModel>>
    fetchVoidOrderReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                         int year, int page) override
    {
        return paged<reports::VoidOrderModel>(
            note("fetchVoidOrderReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::RefundDetailsModel>>
    fetchRefundDetailsReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                             int year, int page) override
    {
        return paged<reports::RefundDetailsModel>(
            note("fetchRefundDetailsReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByIngredientsModel>>
    fetchSalesByIngredientsReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate,
                                  int month, int year, int page) override
    {
        return paged<reports::SalesByIngredientsModel>(
            note("fetchSalesByIngredientsReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::ExpenseTransReportModel>>
    fetchExpenseTransReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                            int year, int page) override
    {
        return paged<reports::ExpenseTransReportModel>(
            note("fetchExpenseTransReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::TaxSummaryModel>>
    fetchTaxSummaryReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                          int year, int page) override
    {
        return paged<reports::TaxSummaryModel>(
            note("fetchTaxSummaryReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::RazorpayPayoutModel>>
    fetchRazorpayPayoutReport(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                              int year, int page) override
    {
        return paged<reports::RazorpayPayoutModel>(
            note("fetchRazorpayPayoutReport", period, startDate, endDate, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByPosUserModel>>
    fetchSalesByPosUser(QString period, std::optional<QDate> startDate, std::optional<QDate> endDate, int month,
                        int year, int page, QString posUserName) override
    {
        // The user name comes last in the log entry, after the page, matching the parameter order.
        // An empty name leaves the entry ending in "|".
        return paged<reports::SalesByPosUserModel>(
            note("fetchSalesByPosUser", period, startDate, endDate, month, year, page, posUserName));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByItemModel>>
    fetchSalesByItemsReport(QString period, std::optional<QDate> date, int month, int year, int page) override
    {
        // This report takes one date where others take a start and an end, so its entry has five
        // arguments: period, date, month, year, page.
        return paged<reports::SalesByItemModel>(note("fetchSalesByItemsReport", period, date, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByVariantModel>>
    fetchSalesByVariantsReport(QString period, std::optional<QDate> date, int month, int year, int page) override
    {
        return paged<reports::SalesByVariantModel>(note("fetchSalesByVariantsReport", period, date, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByCategoryModel>>
    fetchSalesByCategoryReport(QString period, std::optional<QDate> date, int month, int year, int page) override
    {
        return paged<reports::SalesByCategoryModel>(
            note("fetchSalesByCategoryReport", period, date, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesByTopSellingModel>>
    fetchSalesByTopSellingReport(QString period, std::optional<QDate> date, int month, int year, int page) override
    {
        return paged<reports::SalesByTopSellingModel>(
            note("fetchSalesByTopSellingReport", period, date, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::SalesBySessionModel>>
    fetchSalesBySessionReport(QString period, std::optional<QDate> date, int month, int year, int page) override
    {
        return paged<reports::SalesBySessionModel>(note("fetchSalesBySessionReport", period, date, month, year, page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::ComparisionProductModel>>
    fetchComparisonByProductReport(QString period, int page) override
    {
        return paged<reports::ComparisionProductModel>(note("fetchComparisonByProductReport", period, page));
    }
    QCoro::Task<std::pair<reports::PaginatedResponseModel<reports::DailyClosingOrder>,
                          reports::PaginatedResponseModel<reports::DailyClosingPayment>>>
    fetchDailyClosingReport(QString period, std::optional<QDate> date, std::optional<QDate> startDate,
                            std::optional<QDate> endDate, int month, int year, int page) override
    {
        // One scripted answer serves both halves of the reply, so a single call uses up a single
        // entry of the script.
        const Answer answer =
            take(note("fetchDailyClosingReport", period, date, startDate, endDate, month, year, page));
        // The lambda captures nothing and gets the answer by value. The closure is gone once this
        // function returns, while the coroutine may still wait at the gate; parameters are kept in
        // the coroutine's own frame, captures would not be.
        auto closing = [](Answer scripted)
            -> QCoro::Task<std::pair<reports::PaginatedResponseModel<reports::DailyClosingOrder>,
                                     reports::PaginatedResponseModel<reports::DailyClosingPayment>>> {
            // The gate and the failure act here, on the orders page, so a scripted failure is
            // thrown before a payments page is made.
            auto ordersPage = pageFor<reports::DailyClosingOrder>(scripted, QList<reports::DailyClosingOrder>());
            auto orders = co_await std::move(ordersPage);
            // The payments get one row more than the orders, so a test can tell the two pages
            // apart: rows = 2 gives two orders and three payments. Everything else in this answer
            // is default, so the payments page reports one page and one record, whatever was
            // scripted.
            const Answer second{scripted.rows + 1};
            auto paymentsPage = pageFor<reports::DailyClosingPayment>(second, QList<reports::DailyClosingPayment>());
            auto payments = co_await std::move(paymentsPage);
            co_return std::make_pair(orders, payments);
        };
        return closing(answer);
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::CustomerListModel>> fetchCustomerListReport(int page) override
    {
        return paged<reports::CustomerListModel>(note("fetchCustomerListReport", page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::CustomerListByRevenueModel>>
    fetchCustomerListByRevenueReport(int page) override
    {
        return paged<reports::CustomerListByRevenueModel>(note("fetchCustomerListByRevenueReport", page));
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::TableReservationModel>>
    fetchReservationReport(int page) override
    {
        // Calls pageFor() directly, not through paged(), so that reservationRows can stand in for
        // the default rows; the page figures still come from the scripted answer.
        return pageFor<reports::TableReservationModel>(take(note("fetchReservationReport", page)), reservationRows);
    }
    QCoro::Task<reports::PaginatedResponseModel<reports::EndDayReportModel>>
    fetchPosEndDay(int page, QString posUserName, std::optional<QDate> date) override
    {
        return paged<reports::EndDayReportModel>(note("fetchPosEndDay", page, posUserName, date));
    }
    QCoro::Task<QList<reports::CustomerOrderModel>> fetchSearchCustomerReport(QString period, int month, int year,
                                                                              int page, QString search) override
    {
        // The reply is a bare list, so of the answer just the gate, the failure and the row count
        // matter; page figures and emptyData have no effect.
        const Answer answer = take(note("fetchSearchCustomerReport", period, month, year, page, search));
        return listFor<reports::CustomerOrderModel>(answer, searchRows);
    }
    QCoro::Task<> fetchRowsWithoutPagination(QString path, std::function<void(const Json &)> takeRow) override
    {
        // Logged by hand in the same form as note() writes, a name, a space, then the argument, so
        // callsNamed() finds it too.
        calls.append(QStringLiteral("fetchRowsWithoutPagination ") + path);
        // Rows, failure, gate and callback are parameters for the same reason as in the daily
        // closing: they must live in the coroutine's frame while it waits.
        auto rows = [](QList<Json> given, Fail fail, Gate *gate,
                       std::function<void(const Json &)> take) -> QCoro::Task<> {
            if (gate)
                co_await gate->pass();
            // Thrown before the first row is handed over, so a failed export query never delivers
            // part of its rows.
            throwIf(fail);
            for (const Json &row : given)
                take(row);
            co_return;
        };
        return rows(unpagedRows, unpagedFail, unpagedGate, std::move(takeRow));
    }
    QCoro::Task<QList<reports::FiscalDailyReportModel>> fetchFiscalDailyReport(QDate fromDate, qint64 shopId,
                                                                               QDate toDate) override
    {
        // text() has no overload for qint64, and int could be too narrow for a shop id, so the id
        // is turned into a string first.
        return listFor<reports::FiscalDailyReportModel>(
            take(note("fetchFiscalDailyReport", fromDate, QString::number(shopId), toDate)), {});
    }
    QCoro::Task<reports::FiscalMonthlyReportModel> fetchFiscalMonthlyReport(int month, qint64 shopId, int year) override
    {
        const Answer answer = take(note("fetchFiscalMonthlyReport", month, QString::number(shopId), year));
        auto monthly = [](Answer scripted, int asked) -> QCoro::Task<reports::FiscalMonthlyReportModel> {
            if (scripted.gate)
                co_await scripted.gate->pass();
            throwIf(scripted.fail);
            reports::FiscalMonthlyReportModel report;
            // The asked month is put into an otherwise default report, so a test can see which
            // request a shown report belongs to, for instance when an earlier call is released
            // after a later one.
            report.month = asked;
            co_return report;
        };
        return monthly(answer, month);
    }
    QCoro::Task<QList<reports::WeightedAverageTransactionModel>>
    fetchWeightedAverageTransactionReport(QString period, int month, int year) override
    {
        return listFor<reports::WeightedAverageTransactionModel>(
            take(note("fetchWeightedAverageTransactionReport", period, month, year)), {});
    }
    QCoro::Task<QList<reports::ComparisonModel>> fetchComparisonReport(QString comparisonType) override
    {
        return listFor<reports::ComparisonModel>(take(note("fetchComparisonReport", comparisonType)), {});
    }
    QCoro::Task<QList<Json>> fetchPosUsers() override
    {
        const Answer answer = take(note("fetchPosUsers"));
        QList<Json> users;
        // The users are numbered from 0: rows = 2 gives "user0" named "User 0" and "user1" named
        // "User 1". With rows = 0 the list stays empty, and listFor() then makes zero default
        // rows, so the reply is empty as well.
        for (int i = 0; i < answer.rows; ++i)
            users.append(Json{{"user_name", "user" + std::to_string(i)}, {"name", "User " + std::to_string(i)}});
        return listFor<Json>(answer, users);
    }
    QCoro::Task<QList<Json>> fetchOrderItemDetail(QString orderId) override
    {
        const Answer answer = take(note("fetchOrderItemDetail", orderId));
        QList<Json> items;
        // Each item carries the asked order id, so a test can tell whose items are shown. The id
        // is converted because Json holds standard strings, not QString.
        for (int i = 0; i < answer.rows; ++i)
            items.append(Json{{"order", jsonutil::toStd(orderId)}});
        return listFor<Json>(answer, items);
    }
    QCoro::Task<bool> verifyAdminPassword(QString password) override
    {
        // The password is left out of the note, so the log has the bare call name; the text
        // received is kept in receivedPassword instead.
        const Answer answer = take(note("verifyAdminPassword"));
        receivedPassword = password;
        auto check = [](Answer scripted, bool accepted, Fail fail) -> QCoro::Task<bool> {
            // The scripted answer supplies just the wait. What follows it comes from passwordFail
            // and passwordAccepted as they stood when the call was made.
            if (scripted.gate)
                co_await scripted.gate->pass();
            throwIf(fail);
            co_return accepted;
        };
        return check(answer, passwordAccepted, passwordFail);
    }
    QCoro::Task<std::pair<bool, QString>> refundRazorpayOrder(QString webOrderId) override
    {
        // Taken for the script's sake alone: a queued answer is used up, but neither its gate nor
        // its failure is applied. The outcome comes from refundAnswer and refundFail, and the task
        // is finished when it is returned.
        take(note("refundRazorpayOrder", webOrderId));
        auto refund = [](std::pair<bool, QString> reply, Fail fail) -> QCoro::Task<std::pair<bool, QString>> {
            throwIf(fail);
            co_return reply;
        };
        return refund(refundAnswer, refundFail);
    }
    QCoro::Task<Json> syncOrders() override
    {
        // As with the refund, the taken answer is dropped and the fields decide the outcome.
        take(note("syncOrders"));
        auto sync = [](Json reply, Fail fail) -> QCoro::Task<Json> {
            throwIf(fail);
            co_return reply;
        };
        return sync(syncReply, syncFail);
    }

    // The password of the latest check, set before any gate is waited at, so it can be read while
    // the check is still held. Empty before the first check.
    QString receivedPassword;

private:
    static QString text(const QString &value) { return value; }
    static QString text(int value) { return QString::number(value); }
    static QString text(const QDate &date) { return date.toString(Qt::ISODate); }
    // A missing date is written as "-" so the arguments after it keep their places in the entry.
    static QString text(const std::optional<QDate> &date) { return date ? text(*date) : QStringLiteral("-"); }

    template<typename... Values>
    QString note(const char *name, const Values &...values)
    {
        // The matching text() overload is picked for each argument, and a braced list is evaluated
        // from left to right. An argument of another type needs an overload of its own or a
        // conversion at the call.
        const QStringList parts{text(values)...};
        // The space is added just when there are arguments, so a call without them is its bare
        // name, "fetchPosUsers". A single empty argument still counts as one and leaves a trailing
        // space.
        const QString call = QLatin1String(name) + (parts.isEmpty() ? QString() : QLatin1Char(' ') + parts.join('|'));
        calls.append(call);
        return call;
    }
    Answer take(const QString &call)
    {
        // Looking up a name that was not scripted inserts an empty queue for it, which leads to
        // the default answer. The reference matters: takeFirst() must shorten the stored queue,
        // not a copy.
        QList<Answer> &queue = script[call.section(QLatin1Char(' '), 0, 0)];
        return queue.isEmpty() ? Answer{} : queue.takeFirst();
    }
    template<typename Row>
    QCoro::Task<reports::PaginatedResponseModel<Row>> paged(const QString &call)
    {
        // note() has already run by now, as its result is the argument, and take() runs before the
        // coroutine starts, so the answer is fixed at the time of the call.
        return pageFor<Row>(take(call), {});
    }
    template<typename Row>
    static QCoro::Task<reports::PaginatedResponseModel<Row>> pageFor(Answer answer, QList<Row> given)
    {
        // The gate comes before the failure, so a test can hold back an error just as it holds
        // back a page, and look at the loading state in between.
        if (answer.gate)
            co_await answer.gate->pass();
        throwIf(answer.fail);
        // Returns early, so rows, given rows and page figures are all ignored for such an answer.
        if (answer.emptyData)
            co_return reports::PaginatedResponseModel<Row>::empty();
        reports::PaginatedResponseModel<Row> page;
        // Given rows win over the count: two given rows with rows = 5 make a page of two. With
        // none given, rows = 3 makes three default-constructed rows.
        page.items = given.isEmpty() ? QList<Row>(answer.rows) : given;
        page.currentPage = answer.currentPage;
        page.totalPages = answer.totalPages;
        page.totalRecords = answer.totalRecords;
        page.totalAmount = answer.totalAmount;
        co_return page;
    }
    template<typename Row>
    static QCoro::Task<QList<Row>> listFor(Answer answer, QList<Row> given)
    {
        // Waits, fails and picks its rows in the same order as pageFor(), but has no page figures
        // to fill in and does not look at emptyData.
        if (answer.gate)
            co_await answer.gate->pass();
        throwIf(answer.fail);
        QList<Row> rows = given.isEmpty() ? QList<Row>(answer.rows) : given;
        co_return rows;
    }
};

// The report state holders over one repository, owned together, as the
// module's setup registers them; handed to a screen as its holders.
struct OwnedReports {
    // The repository is not owned. The other holders are built with the filter, apart from
    // orderItems, so all of them work from the same filter object.
    explicit OwnedReports(reports::ReportRepository &repository, std::function<QDate()> today = {})
        : filter(repository, std::move(today)), reports(filter, repository), search(filter, repository),
          fiscal(filter, repository), orderItems(repository), exports(filter, repository)
    {
    }

    // The result refers to the members here and copies none of them, so this object must outlive
    // the screen it is handed to. Being implicit, the conversion lets it be passed wherever
    // ReportHolders is expected.
    operator reports::ReportHolders() { return {filter, reports, search, fiscal, orderItems, exports}; }

    // Has to stay the first member: members are built in the order they are declared, and the ones
    // after it take the filter in their constructors. They are also destroyed before it.
    reports::ReportFilter filter;
    reports::ReportStates reports;
    reports::CustomerOrderSearch search;
    reports::FiscalReports fiscal;
    reports::OrderItemDetail orderItems;
    reports::ReportExport exports;
};

// Calls `notice` on the change notice of every holder, each once; the
// connections, for disconnecting them.
inline QList<QMetaObject::Connection> connectNotices(const reports::ReportHolders &holders, QObject *context,
                                                     const std::function<void()> &notice)
{
    reports::ReportStates &r = holders.reports;
    // The list is written by hand, so a report state added to ReportStates has to be added here
    // too, or its changes do not reach the notice. The search, the fiscal reports and the order
    // items stand outside ReportStates and are listed at the end.
    const QList<const reports::ReportHolder *> sources{
        &r.totalSales,          &r.todaySales,     &r.salesByItems,          &r.salesByVariants,    &r.salesByCategory,
        &r.salesByTopSelling,   &r.salesBySession, &r.salesByPosUser,        &r.salesByIngredients, &r.discountOrders,
        &r.voidOrders,          &r.refundDetails,  &r.expenseTrans,          &r.taxSummary,         &r.razorpayPayout,
        &r.comparisonByProduct, &r.customerList,   &r.customerListByRevenue, &r.posEndDay,          &r.reservations,
        &r.weightedAverage,     &r.comparison,     &r.dailyClosing,          &holders.search,       &holders.fiscal,
        &holders.orderItems};
    // The filter is connected apart from the list because its signal is its own and not that of
    // ReportHolder. The context ends the connections when it is destroyed, which protects a notice
    // that refers to objects living as long as it.
    QList<QMetaObject::Connection> connections{
        QObject::connect(&holders.filter, &reports::ReportFilter::changed, context, notice)};
    // Each connection keeps its own copy of the notice. An action that changes the filter and one
    // report calls it at least twice, so a test should count with that in mind.
    for (const reports::ReportHolder *source : sources)
        connections.append(QObject::connect(source, &reports::ReportHolder::changed, context, notice));
    return connections;
}

// The holders the module's setup registered.
inline reports::ReportHolders registeredHolders()
{
    // The order must match the members of ReportHolders, as in the conversion of OwnedReports. The
    // holders have to be registered before this is called; the registry keeps them and the result
    // merely refers to them.
    return {getIt().get<reports::ReportFilter>(),        getIt().get<reports::ReportStates>(),
            getIt().get<reports::CustomerOrderSearch>(), getIt().get<reports::FiscalReports>(),
            getIt().get<reports::OrderItemDetail>(),     getIt().get<reports::ReportExport>()};
}

}   // namespace reportprovidertest
