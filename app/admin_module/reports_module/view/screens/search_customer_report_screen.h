#pragma once

#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTimer>

class CustomSearchField;
class QDialog;
class QPushButton;
class QVBoxLayout;

namespace reports {

// The web-store orders of one customer, found by a mobile number or an
// order id within today, this week or a chosen month, ten to a page with a
// next page offered while pages come back full. Each order can be looked
// at, an order paid online refunded with the administrator's password, and
// the online-payment statuses pulled from the gateway. Opened from the
// online-order desk; every opening starts on "Today" with no search. Cards
// in place of the table on phones.
class SearchCustomerReport : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit SearchCustomerReport(const ReportHolders &holders, QWidget *parent = nullptr);

    static constexpr int kSearchDelayMs = 500;
    static constexpr int kPleaseWaitMs = 10000;

    CustomSearchField *searchField() const { return m_field; }
    ReportTable<CustomerOrderModel> *table() const { return m_table; }
    // The phone's cards, one per order.
    QWidget *cards() const { return m_cards; }
    // The sync button of the current layout.
    QPushButton *syncButton() const;
    bool isSearchPending() const { return m_searchDelay.isActive(); }

    static QStringList exportHeaders();
    // The same texts serve the PDF and the spreadsheet.
    static QStringList exportRow(const CustomerOrderModel &row);
    // The row's currency symbol, a blank and the amount with 2 decimals.
    static QString amountText(const CustomerOrderModel &row);
    static QString itemsText(const CustomerOrderModel &row, const QString &separator);

    QCoro::Task<> exportCustomerOrders(bool excel);
    // The sync button's press.
    QCoro::Task<> syncPaymentStatus();
    // The search now: the field's submit and the month's get-data button.
    QCoro::Task<> onSearch();
    // The details of `row` in a dialog over the screen.
    QDialog *openOrderDetails(const CustomerOrderModel &row);

protected:
    void refreshReport() override;
    void showEvent(QShowEvent *event) override;

private:
    static ReportScreenSetup setupOf(const ReportHolders &holders, SearchCustomerReport *screen);
    void onSearchChanged(const QString &text);
    // "Today" and "This Week" search at once when the field holds text.
    QCoro::Task<> searchFieldText();
    QPushButton *makeSyncButton(bool phone);
    void placeSyncButtons();
    void fitToWindow();
    void fillCards();
    void followSync();
    void showEmptyText();

    CustomSearchField *m_field = nullptr;
    ReportTable<CustomerOrderModel> *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QString m_shownCards;
    QPushButton *m_wideSync = nullptr;
    QPushButton *m_phoneSync = nullptr;
    QTimer m_searchDelay;
    QTimer m_pleaseWait;
    bool m_opened = false;
};

}   // namespace reports
