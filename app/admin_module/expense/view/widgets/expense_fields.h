#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QLineEdit;

namespace expense {

// A label above a framed one-line input with its hint. With a tap action
// the input only shows a value and a tap runs the action. The amount field
// (the hint "enter_amount") takes digits with at most one decimal point.
class ExpenseCustomTextField : public QWidget {
    Q_OBJECT

public:
    ExpenseCustomTextField(const QString &label, const QString &hint, std::function<void()> onTap = {},
                           QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    // Shows `text` unless the input already holds it (a typist's cursor stays).
    void show(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    std::function<void()> m_onTap;
};

// A label above a drop-down of choices that shows the hint while its value
// is none of them.
class ExpenseCustomDropDown : public QWidget {
    Q_OBJECT

public:
    ExpenseCustomDropDown(const QString &label, const QString &hint, std::function<void(const QString &)> onChange,
                          QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_box; }
    void setChoices(const QStringList &choices, const std::optional<QString> &value);

private:
    QComboBox *m_box;
    std::function<void(const QString &)> m_onChange;
    bool m_filling = false;
};

// A calendar from 1 January 2000 to `last` over `host`'s window with
// `selected` chosen; OK hands the date on, Cancel changes nothing. Gives the
// dialog (deleted once closed).
QDialog *pickExpenseDate(QWidget *host, QDate selected, QDate last, std::function<void(QDate)> picked);

}   // namespace expense
