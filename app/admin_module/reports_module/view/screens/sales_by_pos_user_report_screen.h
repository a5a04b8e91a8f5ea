#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QLabel;

namespace reports {

class PosUserDropdown;

// The orders that one counter user took in the chosen period, with the
// period's total sales and order count for that user as the server counts
// them, and the items of any order. The screen opens on the list of users;
// choosing one loads the report at once. Without a user the orders of
// every user are listed.
class SalesByPosUserReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit SalesByPosUserReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);
    ~SalesByPosUserReportScreen() override;

    ReportTable<SalesByPosUserModel> *table() const { return m_table; }
    // The selector of wider windows (before the chips) and of phones (beside
    // the export button, under the chips).
    PosUserDropdown *userSelector() const { return m_wideUser; }
    PosUserDropdown *mobileUserSelector() const { return m_mobileUser; }
    QLabel *totalSalesLine() const { return m_totalSales; }
    QLabel *orderCountLine() const { return m_orderCount; }

    static QString invoiceId(const SalesByPosUserModel &row);
    static QStringList exportHeaders();
    static QStringList pdfRow(const SalesByPosUserModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const SalesByPosUserModel &row);
    // The period's total sales, and the number of orders exported.
    SummaryMetrics summaryMetrics(qsizetype exportedRows) const;

    QCoro::Task<> exportSalesByPosUser(bool excel);

protected:
    void refreshReport() override;

private:
    QCoro::Task<> load();
    void chooseUser(const QString &userName);
    void fitToWindow();

    ReportTable<SalesByPosUserModel> *m_table = nullptr;
    PosUserDropdown *m_wideUser = nullptr;
    PosUserDropdown *m_mobileUser = nullptr;
    QLabel *m_totalSales = nullptr;
    QLabel *m_orderCount = nullptr;
    // The first frame's load asks for the users, not the report.
    bool m_usersFirst = true;
    QList<Json> m_shownUsers;
    std::optional<QString> m_shownUser;
};

}   // namespace reports
