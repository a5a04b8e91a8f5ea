#pragma once

#include <QWidget>

class BusyButton;
class QLabel;
class QPushButton;

namespace expense {

class ExpenseCustomDropDown;
class ExpenseCustomTextField;
class ExpenseProvider;

// The add and edit form of an expense: date and time, amount, category,
// reason and payment type over the save button. Everything it shows is the
// holder's; it redraws when the holder changes.
class ExpenseForm : public QWidget {
    Q_OBJECT

public:
    explicit ExpenseForm(ExpenseProvider &expenses, QWidget *parent = nullptr);

    ExpenseCustomTextField *dateField() const { return m_date; }
    ExpenseCustomTextField *amountField() const { return m_amount; }
    ExpenseCustomTextField *reasonField() const { return m_reason; }
    ExpenseCustomDropDown *categoryField() const { return m_category; }
    ExpenseCustomDropDown *paymentField() const { return m_payment; }
    BusyButton *saveButton() const { return m_save; }
    QPushButton *deleteButton() const { return m_delete; }

    // The date picker, then the time picker, as a tap on the date field opens them.
    void pickDateTime();
    void save();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    ExpenseProvider &m_expenses;
    QLabel *m_title;
    ExpenseCustomTextField *m_date;
    ExpenseCustomTextField *m_amount;
    ExpenseCustomDropDown *m_category;
    ExpenseCustomTextField *m_reason;
    ExpenseCustomDropDown *m_payment;
    QPushButton *m_delete;
    BusyButton *m_save;
};

// The shop's form of a picked "dd-MM-yyyy HH:mm:ss": its date in the shop's
// pattern and the time "HH:mm:ss"; empty for none.
QString shownDateTime(const std::optional<QString> &picked);
// A "dd-MM-yyyy" day in the shop's pattern; other texts as they are.
QString shownDay(const QString &day);

}   // namespace expense
