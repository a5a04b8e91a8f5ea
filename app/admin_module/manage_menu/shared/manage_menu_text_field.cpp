/*
 * Builds a column of caption, input and error line out of helpers that other fields can use too.
 * The error label itself holds the error: showError sets its text and visibility, and error()
 * reads both back, so there is no second copy to keep in step.
 */
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"

#include "shared/theme/app_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace managemenu {

namespace field {

// Installs the column as the layout of `field`, which therefore must not have one yet.
QVBoxLayout *labelledColumn(QWidget *field, const QString &label)
{
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label, field);
    caption->setProperty("role", "itemFieldLabel");
    column->addWidget(caption);
    return column;
}

void setFace(QLineEdit *line)
{
    QFont face = line->font();
    face.setPixelSize(15);
    face.setWeight(QFont::Medium);
    line->setFont(face);
}

void addErrorLine(QVBoxLayout *column, QLabel *error)
{
    error->setProperty("role", "itemFieldError");
    error->setWordWrap(true);
    // Hidden explicitly, so showing the parent does not bring it up.
    error->hide();
    column->addWidget(error);
}

void showError(QLabel *errorLine, QWidget *input, const std::optional<QString> &error)
{
    if (error.value_or(QString()) != errorLine->text())
        errorLine->setText(error.value_or(QString()));
    // Presence decides, not the text: an error holding an empty string still shows the line and
    // marks the input.
    errorLine->setVisible(error.has_value());
    if (input)
        AppStyle::setLook(input, "invalid", error.has_value());
}

}   // namespace field

ManageMenuTextField::ManageMenuTextField(const QString &label, QWidget *parent)
    : QWidget(parent), m_line(new QLineEdit(this)), m_error(new QLabel(this))
{
    QVBoxLayout *column = field::labelledColumn(this, label);
    m_line->setMinimumHeight(42);
    m_line->setPlaceholderText(label);
    field::setFace(m_line);
    column->addWidget(m_line);
    field::addErrorLine(column, m_error);
    setFocusProxy(m_line);
    connect(m_line, &QLineEdit::returnPressed, this, [this] { emit submitted(m_line->text()); });
    connect(m_line, &QLineEdit::textEdited, this, &ManageMenuTextField::edited);
}

void ManageMenuTextField::setHint(const QString &hint)
{
    m_line->setPlaceholderText(hint);
}

void ManageMenuTextField::setError(const std::optional<QString> &error)
{
    field::showError(m_error, m_line, error);
}

std::optional<QString> ManageMenuTextField::error() const
{
    // isVisibleTo asks whether the label would show along with the field, so an error is reported
    // even while the form is hidden.
    return m_error->isVisibleTo(this) ? std::optional<QString>(m_error->text()) : std::nullopt;
}

QString ManageMenuTextField::text() const
{
    return m_line->text();
}

void ManageMenuTextField::setText(const QString &text)
{
    m_line->setText(text);
}

}   // namespace managemenu
