#pragma once

#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>

class QDialog;
class QVBoxLayout;

namespace reports {

class DatePicker;
class ExportReportButton;
class GetDataButtonWidget;
class PosUserDropdown;

// The cash-drawer sessions of one POS user opened on one day: opening and
// closing balance, the cash expected in the drawer and the difference, and
// the takings per payment method of each session on request. No period
// chips: a user and a date, both required, then get data. Cards in place
// of the table on phones.
class PosEndDayReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit PosEndDayReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    PosUserDropdown *userDropdown() const { return m_users; }
    DatePicker *datePicker() const { return m_date; }
    GetDataButtonWidget *getDataButton() const { return m_getData; }
    ExportReportButton *exportButton() const { return m_export; }
    ReportTable<EndDayReportModel> *table() const { return m_table; }
    // The phone's cards, one per session.
    QWidget *cards() const { return m_cards; }

    // The closing balance less the cash expected: negative when the drawer
    // was closed short.
    static double difference(const EndDayReportModel &record);
    static QStringList exportHeaders();
    static QStringList pdfRow(const EndDayReportModel &record);
    // The amounts stay numbers; the payments one a line.
    static QVariantList excelRow(const EndDayReportModel &record);
    // The takings of one session per payment method and their sum, over
    // `context`'s window; a tap outside closes it.
    static QDialog *openPaymentDetails(QWidget *context, const EndDayReportModel &record);

    // What the get-data button runs: page 1 of the chosen user and date.
    QCoro::Task<> getData();
    // The export menu's work: every session of the user and date.
    // The opening day asked for.
    QString periodCaption() const override;
    QCoro::Task<> exportPosEndDay(bool excel);

protected:
    void refreshReport() override;

private:
    void layOutFilters();
    void fillCards();

    QWidget *m_filters = nullptr;
    bool m_filtersOnPhone = false;
    PosUserDropdown *m_users = nullptr;
    DatePicker *m_date = nullptr;
    GetDataButtonWidget *m_getData = nullptr;
    ExportReportButton *m_export = nullptr;
    ReportTable<EndDayReportModel> *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
};

}   // namespace reports
