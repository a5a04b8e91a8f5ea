#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "admin_module/credit_module/payment/credit_list_parts.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ConnectivityProvider;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTableView;
class QTimer;
class QToolButton;

namespace credit {

class CreditCustomerListProvider;
class CreditCustomerTableModel;

// The credit customers tab: the shop's totals, the search and filters, and
// the customers as a table or as cards, each with its details and its edit
// form. Every opening clears the search and loads the list again; the
// filter chosen before stays.
class CreditCustomerScreen : public QWidget {
    Q_OBJECT

public:
    // Opens the customer form: empty for a new customer, else to edit one.
    using OpenForm = std::function<void(std::optional<CreditCustomer>)>;

    CreditCustomerScreen(CreditCustomerListProvider &provider, const ConnectivityProvider *connectivity,
                         OpenForm openForm, QWidget *parent = nullptr);
    ~CreditCustomerScreen() override;

    void setSearchDelay(int milliseconds);

    bool isMobileLayout() const { return m_narrow; }
    bool isLoaderShown() const;
    QWidget *errorView() const { return m_load.error; }
    QLabel *errorLabel() const { return m_load.errorText; }
    QPushButton *retryButton() const { return m_load.retry; }
    QWidget *dashboard() const { return m_dashboard; }
    // The dashboard's four values, in order.
    QStringList dashboardValues() const;
    QWidget *toolbar() const { return m_toolbar; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *filterButton(int filter) const { return m_filterButtons.value(filter); }
    QToolButton *filterMenuButton() const { return m_filterMenu; }
    QPushButton *addButton() const { return m_add; }
    QWidget *emptyState() const { return m_emptyState; }
    QLabel *noMatchLabel() const { return m_noMatch; }
    QTableView *list() const { return m_view; }
    QList<CreditCustomer> shownCustomers() const;
    // The row's view and edit controls, in the list's viewport.
    QRect viewRect(int row) const;
    QRect editRect(int row) const;

    // What the controls do: the details dialog; the form, online only.
    QWidget *viewCustomer(int row);
    void addCustomer();
    void editCustomer(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildDashboard(QWidget *parent);
    QWidget *buildToolbar(QWidget *parent);
    bool checkInternet() const;
    void refresh();
    void showFilter();
    void relayout();

    CreditCustomerListProvider &m_provider;
    const ConnectivityProvider *m_connectivity;
    OpenForm m_openForm;
    bool m_narrow = false;

    LoadPages m_load;
    QWidget *m_dashboard = nullptr;
    QList<QLabel *> m_dashboardValues;
    QList<QWidget *> m_dashboardCards;
    QWidget *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QTimer *m_searchDebounce = nullptr;
    QWidget *m_filterRow = nullptr;
    QList<QPushButton *> m_filterButtons;
    QToolButton *m_filterMenu = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_compactAdd = nullptr;
    QStackedLayout *m_listPages = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_noMatch = nullptr;
    CreditCustomerTableModel *m_model = nullptr;
    QTableView *m_view = nullptr;
};

// The read-only details of a customer, over `host`'s window.
QWidget *presentViewCustomerDialog(const CreditCustomer &customer, QWidget *host);

}   // namespace credit
