/*
 * Keeps one labelled input and one FormText in step, both ways: typing goes into the text, and a
 * change of the text from elsewhere goes back into the input. The kind given at construction
 * decides which input exists, m_line inside m_row or m_multi, and the pointers of the other stay
 * null, so setters test them first.
 */
#include "admin_module/manage_menu/items/screens/item_form_fields.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/shared/formatters/decimal_input_formatter.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace manageitem {

namespace {

// Prices and amounts keep at most six decimals.
const managemenu::DecimalInputFormatter kDecimal(6);

}   // namespace

MenuTextField::MenuTextField(FormText &text, const QString &label, FieldKind kind, QWidget *parent)
    : QWidget(parent), m_text(text), m_kind(kind), m_error(new QLabel(this))
{
    QVBoxLayout *column = managemenu::field::labelledColumn(this, label);
    if (kind == FieldKind::multiline) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setPlainText(text.text());
        // Four lines plus 16 pixels: a line spacing of 17 gives 4 * 17 + 16 = 84.
        m_multi->setFixedHeight(4 * m_multi->fontMetrics().lineSpacing() + 16);
        m_multi->setTabChangesFocus(true);
        column->addWidget(m_multi);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { m_text.setText(m_multi->toPlainText()); });
        connect(&text, &FormText::textChanged, this, [this](const QString &value) {
            // setPlainText emits textChanged and moves the cursor to the start, so an equal value
            // is left alone; without the test each key press would disturb the typing.
            if (m_multi->toPlainText() != value)
                m_multi->setPlainText(value);
        });
    } else {
        m_row = new QWidget(this);
        auto *row = new QHBoxLayout(m_row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_line = new QLineEdit(text.text(), m_row);
        m_line->setMinimumHeight(42);
        // An empty field passes too; 9999 fits and a fifth digit is refused.
        if (kind == FieldKind::quantity)
            m_line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_line));
        if (kind == FieldKind::decimal)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row->addWidget(m_line, 1);
        column->addWidget(m_row);
        // textEdited reports typing only, not setText, so the update below does not echo back.
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString &typed) {
            m_text.setText(m_kind == FieldKind::decimal ? kDecimal.applyTo(m_line) : typed);
        });
        connect(&text, &FormText::textChanged, this, [this](const QString &value) {
            if (m_line->text() != value)
                m_line->setText(value);
        });
    }
    managemenu::field::addErrorLine(column, m_error);
}

void MenuTextField::setHint(const QString &hint)
{
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_multi->setPlaceholderText(hint);
}

void MenuTextField::setSuffix(const QString &suffix)
{
    if (!m_line)
        return;
    // Made on the first call and reused; an empty suffix hides it. The row fills in call order, so
    // a suffix first set after setTrailing stands behind that control.
    if (!m_suffix) {
        m_suffix = new QLabel(m_row);
        m_suffix->setProperty("role", "hint");
        m_row->layout()->addWidget(m_suffix);
    }
    m_suffix->setText(suffix);
    m_suffix->setVisible(!suffix.isEmpty());
}

void MenuTextField::setTrailing(QWidget *trailing)
{
    if (m_row)
        m_row->layout()->addWidget(trailing);
}

void MenuTextField::setError(const std::optional<QString> &error)
{
    managemenu::field::showError(m_error, m_line, error);
}

}   // namespace manageitem
