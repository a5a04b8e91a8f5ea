#pragma once

#include <QWidget>

class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace expense {

class ExpenseProvider;
struct ExpenseModel;

// The expenses of the chosen days: a table under captions on wide windows,
// a card per expense on narrow ones, each with print, edit (the admin only)
// and delete; the loader while loading and a picture when there are none.
class ExpenseTable : public QWidget {
    Q_OBJECT

public:
    enum Control { PrintControl = 0, EditControl = 1, DeleteControl = 2 };

    explicit ExpenseTable(ExpenseProvider &expenses, QWidget *parent = nullptr);
    ~ExpenseTable() override;

    QTableView *view() const { return m_view; }
    // A control of an expense's entry in the view's coordinates; empty when absent.
    QRect controlRect(int row, Control control) const;
    // Which of loader, empty picture and list is shown: 0, 1 or 2.
    int shownPage() const;
    void press(int row, int control);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();

    ExpenseProvider &m_expenses;
    RecordTableModel<ExpenseModel> *m_model;
    QWidget *m_captions;
    QStackedLayout *m_pages;
    QTableView *m_view;
    bool m_narrow = false;
    bool m_laidOut = false;
};

// "-" for an expense without a time, else the hour and minute without
// leading zeros ("9 : 5").
QString timeLabel(const ExpenseModel &expense);

}   // namespace expense
