#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace managetable {

// Where a form field's text lives: read from and written to its state
// holder, so the field itself keeps nothing.
struct TextBinding {
    std::function<QString()> read;
    std::function<void(const QString &)> write;
};

// One input rule of a field.
struct InputFilter {
    enum class Kind { lengthLimit, digitsOnly };
    Kind kind;
    int length = 0;

    static InputFilter lengthLimit(int length) { return {Kind::lengthLimit, length}; }
    static InputFilter digitsOnly() { return {Kind::digitsOnly, 0}; }
};

// A labelled single-line input with a length counter below it, which an
// error text replaces.
class LimitedTextField : public QWidget {
    Q_OBJECT

public:
    enum class Keyboard { text, number };

    struct Options {
        QString label;
        QString hint;
        // -1: no limit and no counter.
        int maxLength = -1;
        Keyboard keyboard = Keyboard::text;
        // When given, these replace the default limiter and digit filter.
        std::optional<QList<InputFilter>> filters;
        bool optional = false;
        std::optional<QString> errorText;
        std::function<void(const QString &)> onChanged;
    };

    LimitedTextField(TextBinding binding, Options options, QWidget *parent = nullptr);

    void setErrorText(const std::optional<QString> &text);
    // Shows the holder's text again after the holder changed it.
    void refresh();

    QLineEdit *field() const { return m_field; }
    QLabel *counter() const { return m_counter; }
    QLabel *error() const { return m_error; }

private:
    void updateBelow();

    TextBinding m_binding;
    Options m_options;
    QLineEdit *m_field = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_error = nullptr;
};

}   // namespace managetable
