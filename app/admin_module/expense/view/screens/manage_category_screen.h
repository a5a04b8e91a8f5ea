#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QDialog;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace expense {

class AddCategoryDialog;
class CategoryNameController;
class ExpenseProvider;
struct ExpenseCategoryModel;

// The shop's expense categories, active and inactive, each with its rename
// button and on/off switch; beside them the add and rename form on wide
// windows, in a sheet from the bottom on phones.
class ManageCategoryScreen : public QWidget {
    Q_OBJECT

public:
    enum Control { EditControl = 0, SwitchControl = 1 };

    explicit ManageCategoryScreen(ExpenseProvider &expenses, QWidget *parent = nullptr);
    ~ManageCategoryScreen() override;

    CategoryNameController &nameController() const { return *m_name; }
    AddCategoryDialog *sideForm() const { return m_form; }
    QPushButton *addButton() const { return m_add; }
    QTableView *view() const { return m_view; }
    QRect controlRect(int row, Control control) const;
    // Which of loader, "No Category Found" and list is shown: 0, 1 or 2.
    int shownPage() const;
    void press(int row, int control);
    // The phone sheet with the form; null while none is open.
    QDialog *sheet() const;
    QDialog *openSheet();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();

    ExpenseProvider &m_expenses;
    CategoryNameController *m_name;
    RecordTableModel<ExpenseCategoryModel> *m_model;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    QPushButton *m_add;
    QStackedLayout *m_pages;
    QTableView *m_view;
    QWidget *m_divider;
    AddCategoryDialog *m_form;
    QWidget *m_formPane;
    QDialog *m_sheet = nullptr;
    bool m_narrow = false;
    bool m_laidOut = false;
    bool m_loaded = false;
};

}   // namespace expense
