#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace manageitem {

class FormText;

enum class FieldKind {
    line,
    decimal,     // an amount with at most six decimals
    quantity,    // the digits 0 to 9, at most 4
    multiline,   // four lines
};

// A labelled field of the menu forms over one of the form's texts, with an
// optional suffix, a control at its end and an error line under it.
class MenuTextField : public QWidget {
    Q_OBJECT

public:
    MenuTextField(FormText &text, const QString &label, FieldKind kind, QWidget *parent = nullptr);

    void setHint(const QString &hint);
    void setSuffix(const QString &suffix);
    void setTrailing(QWidget *trailing);
    void setError(const std::optional<QString> &error);
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }
    QLabel *errorLabel() const { return m_error; }

private:
    FormText &m_text;
    FieldKind m_kind;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QLabel *m_suffix = nullptr;
    QWidget *m_row = nullptr;
    QLabel *m_error;
};

}   // namespace manageitem
