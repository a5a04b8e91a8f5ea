#pragma once

#include "admin_module/customer_details/view/widgets/import_excel_dialog.h"

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QGridLayout;
class QPushButton;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace customerdetails {

class CustomerDetailsProvider;
class CustomerSearchField;
struct ShownCustomer;

// The customer register: the customers kept on this terminal, newest first,
// as a table on wide windows and as cards on narrow ones, with a search by
// name or phone, the add form and the file import. Opening it reads the
// local store only.
class CustomerDetailsScreen : public QWidget {
    Q_OBJECT

public:
    explicit CustomerDetailsScreen(CustomerDetailsProvider &customers,
                                   ImportExcelDialog::Platform platform = ImportExcelDialog::desktopPlatform(),
                                   QWidget *parent = nullptr);
    ~CustomerDetailsScreen() override;

    CustomerSearchField *searchField() const { return m_search; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *addButton() const { return m_add; }
    QTableView *view() const { return m_view; }
    bool isNarrow() const { return m_narrow; }
    // The customer of a row as the list shows it (newest first).
    int rowCount() const;
    QString rowText(int row, int column) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();

    CustomerDetailsProvider &m_customers;
    ImportExcelDialog::Platform m_platform;
    RecordTableModel<ShownCustomer> *m_model;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    CustomerSearchField *m_search;
    QPushButton *m_import;
    QPushButton *m_add;
    QGridLayout *m_controls;
    QWidget *m_captions;
    QTableView *m_view;
    bool m_narrow = false;
    bool m_laidOut = false;
    bool m_loaded = false;
};

}   // namespace customerdetails
