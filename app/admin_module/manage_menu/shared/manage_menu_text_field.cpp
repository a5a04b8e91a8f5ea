#include "admin_module/manage_menu/shared/manage_menu_text_field.h"

#include "shared/theme/app_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace managemenu {

ManageMenuTextField::ManageMenuTextField(const QString &label, QWidget *parent)
    : QWidget(parent), m_line(new QLineEdit(this)), m_error(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label, this);
    caption->setProperty("role", "itemFieldLabel");
    column->addWidget(caption);
    m_line->setMinimumHeight(42);
    m_line->setPlaceholderText(label);
    QFont face = m_line->font();
    face.setPixelSize(15);
    face.setWeight(QFont::Medium);
    m_line->setFont(face);
    column->addWidget(m_line);
    m_error->setProperty("role", "itemFieldError");
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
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
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    AppStyle::setLook(m_line, "invalid", error.has_value());
}

std::optional<QString> ManageMenuTextField::error() const
{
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
