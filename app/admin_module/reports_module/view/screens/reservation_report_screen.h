#pragma once

#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>

class CustomSearchField;
class QBoxLayout;
class QComboBox;
class QVBoxLayout;

namespace reports {

class ExportReportButton;

// The shop's table bookings, a page at a time, with no period: the loaded
// page narrowed on the device by status and by a name or phone search,
// each booking's status as a coloured label, cards in place of the table on
// phones. The export holds every booking of the shop.
class TableReservationReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit TableReservationReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<TableReservationModel> *table() const { return m_table; }
    // The phone's cards, one per shown booking.
    QWidget *cards() const { return m_cards; }
    CustomSearchField *searchField() const { return m_search; }
    QComboBox *statusSelector() const { return m_status; }
    ExportReportButton *exportButton() const { return m_export; }

    // 0 pending, 1 accepted, anything else declined.
    static QString statusText(int status);
    static QColor statusColor(int status);
    static QStringList exportHeaders();
    static QStringList pdfRow(const TableReservationModel &row);
    // E-mail and mobile number as received, the number of guests a number.
    static QVariantList excelRow(const TableReservationModel &row);

    QCoro::Task<> exportTableReservation(bool excel);

protected:
    void refreshReport() override;

private:
    void fitToWindow();
    void fillCards();

    ReportTable<TableReservationModel> *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QBoxLayout *m_barLayout = nullptr;
    CustomSearchField *m_search = nullptr;
    QComboBox *m_status = nullptr;
    ExportReportButton *m_export = nullptr;
};

}   // namespace reports
