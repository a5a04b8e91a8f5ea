#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace payout {

// A field of the payout form: its label above (" *" when required), the
// line, and the message of its last failed check below. Blanks at the
// start are dropped as typed; upper-case fields turn letters to upper
// case as typed.
class PayoutTextfieldWidget : public QWidget {
    Q_OBJECT

public:
    using Check = std::function<std::optional<QString>(const QString &text)>;
    struct Options {
        bool required = true;
        Check check;
        bool upperCase = false;
        bool digitsOnly = false;
        int maxLength = 0;   // 0: no limit
    };

    PayoutTextfieldWidget(const QString &label, const QString &hint, Options options, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QString text() const;
    void setText(const QString &text);
    // Runs the checks and shows the message; true when the text passes.
    bool validate();
    // Clears the message.
    void resetValidation();
    // Whether the label asks for a value: required, and not marked optional.
    static bool isFieldRequired(bool required, const QString &label);

private:
    void filter(const QString &typed);

    QString m_label;
    Options m_options;
    QLineEdit *m_field;
    QLabel *m_error;
};

}   // namespace payout
