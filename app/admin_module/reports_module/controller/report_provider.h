#pragma once

#include "admin_module/reports_module/catalog/report_catalog.h"
#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/model/paginated_response_model.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "shared/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

enum class OperationOutcome;

namespace reports {

class ReportRepository;

// What one report holds: the loaded page and its figures, and whether a
// fetch of it is under way. Figures a report does not have stay at their
// initial values.
template<typename Row>
class ReportState {
public:
    QList<Row> rows;
    int currentPage = 1;
    int totalPages = 1;
    int totalRecords = 0;
    double totalAmount = 0;
    bool isLoading = false;
    // The last load of this period failed: what is held is not its figures.
    bool failed = false;
    // A load of this period succeeded since its last reset.
    bool loaded = false;

    // The figures are those of the period asked for: loaded, not loading,
    // not failed. A summary or an export is offered only then.
    bool hasFigures() const { return loaded && !failed && !isLoading; }

private:
    friend class ReportProvider;
    // Only the reply to the latest fetch is applied and clears the flag.
    RequestSequence m_requests;
};

// The one state holder behind every back-office report, the reports hub and
// the sales dashboard: the shared period filter and, per report, its loaded
// page. Every fetch raises the report's flag, awaits one repository call,
// copies the page, turns a failure into a toast (and a debug log line under
// the fetch's name) and lowers the flag; nothing is thrown to the screens.
// A reply that a newer fetch of the same report overtook is dropped.
//
// The customer order search with its refunds and payment sync, and the
// export queries, are member functions of this class in their own files.
// An export's gathering stopped by the user: no file is to be written.
struct ExportCancelled {};

class ReportProvider : public QObject {
    Q_OBJECT

public:
    // `today`: the local calendar day, the machine's when empty (tests fix it).
    explicit ReportProvider(ReportRepository &repository, std::function<QDate()> today = {}, QObject *parent = nullptr);
    ~ReportProvider() override;

    static const QStringList &monthNames();

    // ---- the shared filter ----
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
    // The shop's round-off rule; the daily-closing tables use it too.
    static double getRoundOffValue(double amount);

    // ---- the reports over pages ----
    const ReportState<TotalSalesModel> &totalSales() const { return m_totalSales; }
    const ReportState<TodaySalesModel> &todaySales() const { return m_todaySales; }
    const ReportState<SalesByItemModel> &salesByItems() const { return m_salesByItems; }
    const ReportState<SalesByVariantModel> &salesByVariants() const { return m_salesByVariants; }
    const ReportState<SalesByCategoryModel> &salesByCategory() const { return m_salesByCategory; }
    const ReportState<SalesByTopSellingModel> &salesByTopSelling() const { return m_salesByTopSelling; }
    const ReportState<SalesBySessionModel> &salesBySession() const { return m_salesBySession; }
    const ReportState<SalesByPosUserModel> &salesByPosUser() const { return m_salesByPosUser; }
    const ReportState<SalesByIngredientsModel> &salesByIngredients() const { return m_salesByIngredients; }
    const ReportState<DiscountOrderModel> &discountOrders() const { return m_discountOrders; }
    const ReportState<VoidOrderModel> &voidOrders() const { return m_voidOrders; }
    const ReportState<RefundDetailsModel> &refundDetails() const { return m_refundDetails; }
    const ReportState<ExpenseTransReportModel> &expenseTrans() const { return m_expenseTrans; }
    const ReportState<TaxSummaryModel> &taxSummary() const { return m_taxSummary; }
    const ReportState<RazorpayPayoutModel> &razorpayPayout() const { return m_razorpayPayout; }
    const ReportState<ComparisionProductModel> &comparisonByProduct() const { return m_comparisonByProduct; }
    const ReportState<CustomerListModel> &customerList() const { return m_customerList; }
    const ReportState<CustomerListByRevenueModel> &customerListByRevenue() const { return m_customerListByRevenue; }
    const ReportState<EndDayReportModel> &posEndDay() const { return m_posEndDay; }
    // The loaded reservations; shownReservations() are those the filters keep.
    const ReportState<TableReservationModel> &reservations() const { return m_reservations; }
    const QList<TableReservationModel> &shownReservations() const { return m_shownReservations; }
    int reservationStatusFilter() const { return m_reservationStatus; }
    const QString &reservationSearchText() const { return m_reservationSearch; }
    // One list each, no paging.
    const ReportState<WeightedAverageTransactionModel> &weightedAverageTransaction() const { return m_weightedAverage; }
    const ReportState<ComparisonModel> &comparison() const { return m_comparison; }
    // Orders by order method (with the current page) and payments by method.
    const ReportState<DailyClosingOrder> &dailyClosing() const { return m_dailyClosing; }
    const QList<DailyClosingPayment> &dailyClosingPayments() const { return m_dailyClosingPayments; }
    double dailyClosingTotalSalesAmount() const;

    QCoro::Task<> fetchTotalSalesReport();
    QCoro::Task<> fetchTodaySalesReport();
    QCoro::Task<> fetchSalesByItemsReport();
    QCoro::Task<> fetchSalesByVariantsReport();
    QCoro::Task<> fetchSalesByCategoryReport();
    QCoro::Task<> fetchSalesByTopSellingReport();
    QCoro::Task<> fetchSalesBySessionReport();
    QCoro::Task<> fetchSalesByPosUser();
    QCoro::Task<> fetchSalesByIngredientsReport();
    QCoro::Task<> fetchDiscountOrderReport();
    QCoro::Task<> fetchVoidOrderReport();
    QCoro::Task<> fetchRefundDetailsReport();
    QCoro::Task<> fetchExpenseTransReport();
    QCoro::Task<> fetchTaxSummaryReport();
    QCoro::Task<> fetchRazorpayPayoutReport();
    QCoro::Task<> fetchComparisonByProductReport();
    QCoro::Task<> fetchCustomerListReport();
    QCoro::Task<> fetchCustomerListByRevenueReport();
    QCoro::Task<> fetchPosEndDay();
    QCoro::Task<> fetchReservationReport();
    QCoro::Task<> fetchWeightedAverageTransactionReport();
    QCoro::Task<> fetchComparisonReport();
    QCoro::Task<> fetchDailyClosingReport();

    // Open page operations: any page is fetched.
    void setTotalSalesPage(int page);
    void setSalesByItemsPage(int page);
    void setSalesByVariantsPage(int page);
    void setSalesByCategoryPage(int page);
    void setSalesByTopSellingPage(int page);
    void setSalesBySessionPage(int page);
    void setSalesByPosUserPage(int page);
    void setSalesByIngredientsPage(int page);
    void setRazorpayPayoutPage(int page);
    // Guarded page operations: page 1, or a page within the total pages.
    void setTodaySalesPage(int page);
    void setDiscountOrderPage(int page);
    void setVoidOrderPage(int page);
    void setRefundDetailsPage(int page);
    void setExpenseTransPage(int page);
    void setTaxSummaryPage(int page);
    void setComparisonByProductPage(int page);
    void setCustomerListPage(int page);
    void setCustomerListByRevenuePage(int page);
    void setPosEndDayPage(int page);
    void setReservationPage(int page);

    void resetTotalSalesReport();
    void resetSalesByItemsReport();
    void resetSalesByVariantsReport();
    void resetSalesByCategoryReport();
    void resetSalesByTopSellingReport();
    void resetSalesBySessionReport();
    void resetSalesByPosUser();
    void resetSalesByIngredientsReport();
    void resetDiscountOrderReport();
    void resetVoidOrderReport();
    void resetRefundDetailsReport();
    void resetExpenseTransReport();
    void resetTaxSummaryReport();
    void resetRazorpayPayoutReport();
    void resetComparisonByProductReport();
    void resetPosEndDay();
    void resetReservationReport();
    void resetWeightedAverageTransactionReport();
    void resetDailyClosing();

    // 0 pending, 1 accepted, 2 declined, 3 all.
    void filterByStatus(int status);
    void searchByPhoneAndNumber(const QString &text);

    // ---- fiscal (VAT) reports, POS users, the items of one order ----
    bool isFiscalLoading() const { return m_fiscalDailyPending || m_fiscalMonthlyPending; }
    const QList<FiscalDailyReportModel> &fiscalDailyReports() const { return m_fiscalDaily; }
    const std::optional<FiscalMonthlyReportModel> &fiscalMonthlyReport() const { return m_fiscalMonthly; }
    QCoro::Task<> fetchFiscalDailyReport();
    QCoro::Task<> fetchFiscalMonthlyReport();
    void resetFiscalReport();
    QCoro::Task<> fetchPosUsers();
    QCoro::Task<> fetchOrderItemDetail(QString orderId);
    bool isLoadingOrderItemDetail(const QString &orderId) const;
    // The item entries of the order loaded last.
    const QList<Json> &orderItemDetail() const { return m_orderItemDetail; }

    // ---- the customer order search, refunds and payment sync ----
    const ReportState<CustomerOrderModel> &searchCustomer() const { return m_searchCustomer; }
    const QString &searchCustomerQuery() const { return m_searchCustomerQuery; }
    bool isSyncing() const { return m_isSyncing; }
    bool isRefunding() const { return m_isRefunding; }
    const std::optional<QString> &refundingOrderId() const { return m_refundingOrderId; }
    bool isCheckingPassword() const { return m_isCheckingPassword; }
    bool showPassword() const { return m_showPassword; }

    void setSearchCustomerQuery(const QString &text);
    // With a query, searches it from page 1; else the held text and page.
    QCoro::Task<> fetchSearchCustomerReport(std::optional<QString> query = std::nullopt);
    void setSearchCustomerPage(int page);
    void resetSearchCustomerReport();
    void togglePasswordVisibility();
    // Checks the administrator password for refunding `orderId`; when the
    // server accepts it, that order may be refunded once.
    QCoro::Task<bool> verifyAdminRefundPassword(QString password, QString orderId);
    // Refused, without a request, unless the password was checked for this
    // order since its last refund attempt.
    QCoro::Task<> refundRazorpayOrder(QString orderId);
    void localRefundUpdate(const QString &orderId);
    // The orders whose status the sync changed; none on failure.
    QCoro::Task<QList<Json>> syncPaymentStatus();

    // ---- exports ----
    QString totalSalesExportUrl() const;
    QString salesByItemsExportUrl() const;
    QString salesByVariantsExportUrl() const;
    QString salesByCategoryExportUrl() const;
    QString salesByTopSellingExportUrl() const;
    QString salesBySessionExportUrl() const;
    QString salesByPosUserExportUrl() const;
    QString salesByIngredientsExportUrl() const;
    QString discountOrderExportUrl() const;
    QString voidOrderExportUrl() const;
    QString refundDetailsExportUrl() const;
    QString expenseTransExportUrl() const;
    QString taxSummaryExportUrl() const;
    QString razorpayPayoutExportUrl() const;
    QString comparisonByProductExportUrl() const;
    QString posEndDayExportUrl() const;
    QString customerOrdersExportUrl() const;
    QString tableReservationExportUrl() const;
    // Whether the unpaged query covers the period ("Year Wise" has no form
    // of it; such an export reads every page of the paged query instead).
    bool canExportReportWithoutPagination() const;

    // The rows of the whole period for an export: every page of the report's
    // paged query for "Year Wise", else the unpaged query at `exportPath`.
    // Fails when that fails, or gives no rows while `loadedRows` has some
    // (the period is then not what the server holds), and with
    // ExportCancelled once cancelExportGathering() stopped it; never gives
    // the loaded page in place of the period. `Row` is the row of a report that
    // has an export path.
    template<typename Row>
    QCoro::Task<QList<Row>> exportReportWithoutPagination(QList<Row> loadedRows,
                                                          std::function<Row(const Json &)> rowParser,
                                                          QString exportPath);
    // Stops the gathering under way after the page in flight; nothing is
    // written from it.
    void cancelExportGathering();

signals:
    void changed();
    // An export read `page` of the `totalPages` of its period's paged query.
    void exportPageGathered(int page, int totalPages);

private:
    // The export path of `report` for the filter.
    QString exportPathOf(catalog::Report report, QString subject = {}) const;
    // The failure kinds whose toast also empties a report's rows.
    enum EmptyOn : unsigned {
        EmptyNever = 0,
        EmptyOnLostConnection = 1,
        EmptyOnTimeout = 2,
        EmptyOnError = 4,
        EmptyOnLostOrTimeout = EmptyOnLostConnection | EmptyOnTimeout,
        EmptyAlways = EmptyOnLostOrTimeout | EmptyOnError,
    };
    struct FetchRule {
        unsigned emptyOn = EmptyNever;
        bool keepsAmount = false;
        bool zeroFiguresOnError = false;   // the payout report's records and amount
    };
    template<typename Row>
    using PageQuery = std::function<QCoro::Task<PaginatedResponseModel<Row>>()>;
    // One export page: how many rows it held and the total pages it gave.
    struct ExportPage {
        qsizetype rows = 0;
        int totalPages = 0;
    };
    // The filter as one export saw it when it began.
    struct ExportFilter {
        QString period;
        std::optional<QDate> date, startDate, endDate;
        int month = 1;
        int year = 0;
        std::optional<QString> posUser;
        QString search;
    };

    // One request of the fetch pattern: flag and notify, run `work` under
    // the shared failure toasts, then (unless a newer request of the same
    // kind overtook it) `apply` its outcome, clear the flag and notify.
    QCoro::Task<> runFetch(QString name, RequestSequence &requests, bool *busy, std::function<QCoro::Task<>()> work,
                           std::function<void(OperationOutcome)> apply);
    // runFetch for one report's state: its flag, and `failed`/`loaded` by
    // the outcome.
    template<typename Row>
    QCoro::Task<> runStateFetch(QString name, ReportState<Row> &state, std::function<QCoro::Task<>()> work,
                                std::function<void(OperationOutcome)> apply);
    template<typename Row>
    QCoro::Task<> fetchPaged(QString name, ReportState<Row> &state, FetchRule rule, PageQuery<Row> query,
                             std::function<void()> afterApply = {});
    template<typename Row>
    void setPageOpen(ReportState<Row> &state, int page, QCoro::Task<> (ReportProvider::*fetch)());
    template<typename Row>
    void setPageGuarded(ReportState<Row> &state, int page, QCoro::Task<> (ReportProvider::*fetch)());
    template<typename Row>
    void resetRows(ReportState<Row> &state);
    void applyReservationFilters();
    QDate today() const;

    // The export's core, free of the row type: collects with the paged
    // query (`readPage`) or the unpaged one (`takeRow`); false when the
    // loaded rows are to be used.
    QCoro::Task<bool> gatherExportRows(QString exportPath, std::function<void(const Json &)> takeRow,
                                       std::function<QCoro::Task<ExportPage>(int page)> readPage, bool hasLoadedRows);
    ExportFilter exportFilter() const;
    template<typename Row>
    static QCoro::Task<ExportPage> appendPage(QCoro::Task<PaginatedResponseModel<Row>> fetching,
                                              std::shared_ptr<QList<Row>> rows);
    // A page of a report's paged query for an export's filter, by row type.
    QCoro::Task<PaginatedResponseModel<TotalSalesModel>> periodPage(std::type_identity<TotalSalesModel>, int page,
                                                                    ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByItemModel>> periodPage(std::type_identity<SalesByItemModel>, int page,
                                                                     ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByVariantModel>> periodPage(std::type_identity<SalesByVariantModel>,
                                                                        int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByCategoryModel>> periodPage(std::type_identity<SalesByCategoryModel>,
                                                                         int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByTopSellingModel>> periodPage(std::type_identity<SalesByTopSellingModel>,
                                                                           int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesBySessionModel>> periodPage(std::type_identity<SalesBySessionModel>,
                                                                        int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByPosUserModel>> periodPage(std::type_identity<SalesByPosUserModel>,
                                                                        int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<SalesByIngredientsModel>> periodPage(std::type_identity<SalesByIngredientsModel>,
                                                                            int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<DiscountOrderModel>> periodPage(std::type_identity<DiscountOrderModel>, int page,
                                                                       ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<VoidOrderModel>> periodPage(std::type_identity<VoidOrderModel>, int page,
                                                                   ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<RefundDetailsModel>> periodPage(std::type_identity<RefundDetailsModel>, int page,
                                                                       ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<ExpenseTransReportModel>> periodPage(std::type_identity<ExpenseTransReportModel>,
                                                                            int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<TaxSummaryModel>> periodPage(std::type_identity<TaxSummaryModel>, int page,
                                                                    ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<RazorpayPayoutModel>> periodPage(std::type_identity<RazorpayPayoutModel>,
                                                                        int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<ComparisionProductModel>> periodPage(std::type_identity<ComparisionProductModel>,
                                                                            int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<EndDayReportModel>> periodPage(std::type_identity<EndDayReportModel>, int page,
                                                                      ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<TableReservationModel>> periodPage(std::type_identity<TableReservationModel>,
                                                                          int page, ExportFilter filter);
    QCoro::Task<PaginatedResponseModel<CustomerOrderModel>> periodPage(std::type_identity<CustomerOrderModel>, int page,
                                                                       ExportFilter filter);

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

    ReportState<TotalSalesModel> m_totalSales;
    ReportState<TodaySalesModel> m_todaySales;
    ReportState<SalesByItemModel> m_salesByItems;
    ReportState<SalesByVariantModel> m_salesByVariants;
    ReportState<SalesByCategoryModel> m_salesByCategory;
    ReportState<SalesByTopSellingModel> m_salesByTopSelling;
    ReportState<SalesBySessionModel> m_salesBySession;
    ReportState<SalesByPosUserModel> m_salesByPosUser;
    ReportState<SalesByIngredientsModel> m_salesByIngredients;
    ReportState<DiscountOrderModel> m_discountOrders;
    ReportState<VoidOrderModel> m_voidOrders;
    ReportState<RefundDetailsModel> m_refundDetails;
    ReportState<ExpenseTransReportModel> m_expenseTrans;
    ReportState<TaxSummaryModel> m_taxSummary;
    ReportState<RazorpayPayoutModel> m_razorpayPayout;
    ReportState<ComparisionProductModel> m_comparisonByProduct;
    ReportState<CustomerListModel> m_customerList;
    ReportState<CustomerListByRevenueModel> m_customerListByRevenue;
    ReportState<EndDayReportModel> m_posEndDay;
    ReportState<TableReservationModel> m_reservations;
    QList<TableReservationModel> m_shownReservations;
    int m_reservationStatus = 3;
    QString m_reservationSearch;
    ReportState<WeightedAverageTransactionModel> m_weightedAverage;
    ReportState<ComparisonModel> m_comparison;
    ReportState<DailyClosingOrder> m_dailyClosing;
    QList<DailyClosingPayment> m_dailyClosingPayments;

    bool m_fiscalDailyPending = false;
    bool m_fiscalMonthlyPending = false;
    RequestSequence m_fiscalDailyRequests;
    RequestSequence m_fiscalMonthlyRequests;
    QList<FiscalDailyReportModel> m_fiscalDaily;
    std::optional<FiscalMonthlyReportModel> m_fiscalMonthly;
    QHash<QString, int> m_orderItemLoads;   // order id -> requests under way
    RequestSequence m_orderItemRequests;
    QList<Json> m_orderItemDetail;

    ReportState<CustomerOrderModel> m_searchCustomer;
    QString m_searchCustomerQuery;
    bool m_isSyncing = false;
    RequestSequence m_syncRequests;
    bool m_isRefunding = false;
    RequestSequence m_refundRequests;
    std::optional<QString> m_refundingOrderId;
    // The order that a password check allowed to be refunded, once.
    std::optional<QString> m_refundGrant;
    bool m_isCheckingPassword = false;
    RequestSequence m_passwordRequests;
    RequestSequence m_exportGatherings;
    bool m_showPassword = false;
};

template<typename Row>
QCoro::Task<ReportProvider::ExportPage> ReportProvider::appendPage(QCoro::Task<PaginatedResponseModel<Row>> fetching,
                                                                   std::shared_ptr<QList<Row>> rows)
{
    const PaginatedResponseModel<Row> page = co_await std::move(fetching);
    rows->append(page.items);
    const ExportPage read{page.items.size(), page.totalPages};
    co_return read;
}

template<typename Row>
QCoro::Task<QList<Row>> ReportProvider::exportReportWithoutPagination(QList<Row> loadedRows,
                                                                      std::function<Row(const Json &)> rowParser,
                                                                      QString exportPath)
{
    auto rows = std::make_shared<QList<Row>>();
    std::function<void(const Json &)> takeRow = [rows, rowParser](const Json &row) { rows->append(rowParser(row)); };
    std::function<QCoro::Task<ExportPage>(int)> readPage = [this, rows, filter = exportFilter()](int page) {
        return appendPage<Row>(periodPage(std::type_identity<Row>{}, page, filter), rows);
    };
    auto gathering =
        gatherExportRows(std::move(exportPath), std::move(takeRow), std::move(readPage), !loadedRows.isEmpty());
    const bool gathered = co_await std::move(gathering);
    QList<Row> result = gathered ? *rows : std::move(loadedRows);
    co_return result;
}

}   // namespace reports
