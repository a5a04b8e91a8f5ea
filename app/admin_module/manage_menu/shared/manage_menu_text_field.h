#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace managemenu {

// The parts every labelled field of the menu forms is made of, so that the
// menu, stock and item fields look and report errors alike.
namespace field {

// The field's column, its caption already on top.
QVBoxLayout *labelledColumn(QWidget *field, const QString &label);
// The line's text face: 15 pixels, medium.
void setFace(QLineEdit *line);
// The error line, hidden until an error shows, at the end of the column.
void addErrorLine(QVBoxLayout *column, QLabel *error);
// Shows the error (none hides it) with a red outline on `input`, if any.
void showError(QLabel *errorLine, QWidget *input, const std::optional<QString> &error);

}   // namespace field

// The one-line field of the menu forms: its label always above the outline,
// the hint inside (the label when none is set), an error line under it with
// a red outline while one is shown. Validation belongs to the owning form:
// it watches the field's signals.
class ManageMenuTextField : public QWidget {
    Q_OBJECT

public:
    explicit ManageMenuTextField(const QString &label, QWidget *parent = nullptr);

    void setHint(const QString &hint);
    void setError(const std::optional<QString> &error);
    std::optional<QString> error() const;
    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_line; }
    QLabel *errorLabel() const { return m_error; }

signals:
    // The keyboard's action key.
    void submitted(const QString &text);
    // Typed by the user, not set by code.
    void edited(const QString &text);

private:
    QLineEdit *m_line;
    QLabel *m_error;
};

}   // namespace managemenu
