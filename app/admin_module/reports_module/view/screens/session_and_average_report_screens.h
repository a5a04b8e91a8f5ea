#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QFrame;
class QVBoxLayout;

namespace reports {

// The quantity and amount sold in each trading session of the shop, a page
// at a time; the date column is left out for a whole year. The export holds
// the whole period, with its date column always.
class SalesBySessionReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit SalesBySessionReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<SalesBySessionModel> *table() const { return m_table; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const SalesBySessionModel &row);
    // Quantity and amount stay numbers.
    static QVariantList excelRow(const SalesBySessionModel &row);
    // The exported rows counted and their amounts added up.
    static SummaryMetrics summaryMetrics(const QList<SalesBySessionModel> &rows);

    QCoro::Task<> exportSalesBySession(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<SalesBySessionModel> *m_table = nullptr;
};

// For today or one month, each order method's orders, amount and the
// weighted average transaction as the server computes it: one short list,
// no pager; a card per order method in place of the table on phones.
class WeightedAverageTransactionReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit WeightedAverageTransactionReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<WeightedAverageTransactionModel> *table() const { return m_table; }
    // The phone's cards, one per order method, in row order.
    QWidget *cards() const { return m_cards; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const WeightedAverageTransactionModel &row);
    static QVariantList excelRow(const WeightedAverageTransactionModel &row);
    // The orders and amounts of all rows added up; no overall average.
    static SummaryMetrics summaryMetrics(const QList<WeightedAverageTransactionModel> &rows);

    QCoro::Task<> exportWeightedAverage(bool excel);

protected:
    void refreshReport() override;

private:
    void fitToWindow();
    void fillCards();

    ReportTable<WeightedAverageTransactionModel> *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QList<QFrame *> m_cardList;
};

}   // namespace reports
