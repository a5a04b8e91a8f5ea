#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace expense {

class ExpenseCustomTextField;
class ExpenseProvider;

// The category name being typed, owned by the categories page and shared by
// the form that shows it (beside the list, or in a sheet on phones).
class CategoryNameController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};

// The add and rename form of an expense category: the name over Cancel (while
// renaming, and always in the phone sheet) and the action button. The edit
// mode is the holder's.
class AddCategoryDialog : public QWidget {
    Q_OBJECT

public:
    // `close` closes the phone sheet; none beside the list.
    AddCategoryDialog(ExpenseProvider &expenses, CategoryNameController &name, std::function<void()> close,
                      QWidget *parent = nullptr);

    ExpenseCustomTextField *nameField() const { return m_name; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *actionButton() const { return m_action; }

    void submit();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ExpenseProvider &m_expenses;
    CategoryNameController &m_controller;
    std::function<void()> m_close;
    QLabel *m_title;
    ExpenseCustomTextField *m_name;
    QPushButton *m_cancel;
    QPushButton *m_action;
};

}   // namespace expense
