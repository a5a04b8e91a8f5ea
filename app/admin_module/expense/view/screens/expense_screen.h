#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QScrollArea;
class ToggleSwitch;

namespace expense {

class ExpenseForm;
class ExpenseProvider;
class ExpenseTable;

// The expense page: the add and view mode buttons, and under them either the
// end-of-day switch with the expense form, or the date range with the list
// of expenses. From here the expense categories are managed.
class ExpenseScreen : public QWidget {
    Q_OBJECT

public:
    explicit ExpenseScreen(ExpenseProvider &expenses, QWidget *parent = nullptr);
    // Closing the page leaves the form empty for the next visit.
    ~ExpenseScreen() override;

    // The phone header of the expense pages, with its help video.
    static CustomMobileAppBar *mobileBar(const QString &title, QWidget *parent);

    QPushButton *addModeButton() const { return m_addMode; }
    QPushButton *viewModeButton() const { return m_viewMode; }
    QPushButton *categoriesButton() const { return m_categories; }
    QPushButton *startDateButton() const { return m_start; }
    QPushButton *endDateButton() const { return m_end; }
    ToggleSwitch *mergeSwitch() const { return m_merge; }
    ExpenseForm *form() const { return m_form; }
    ExpenseTable *table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void pickRangeDay(bool start);

    ExpenseProvider &m_expenses;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    QPushButton *m_addMode;
    QPushButton *m_viewMode;
    QWidget *m_actions;
    QWidget *m_formActions;
    QWidget *m_rangeActions;
    QPushButton *m_categories;
    QPushButton *m_start;
    QPushButton *m_end;
    QWidget *m_mergeRow;
    ToggleSwitch *m_merge;
    QScrollArea *m_formArea;
    ExpenseForm *m_form;
    ExpenseTable *m_table;
    QBoxLayout *m_topRow;
    QVBoxLayout *m_content;
    QHBoxLayout *m_formRow;
    bool m_loaded = false;
    bool m_narrow = false;
    bool m_laidOut = false;
};

}   // namespace expense
