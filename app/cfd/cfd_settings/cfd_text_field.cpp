/*
 * Sets up a plain QLineEdit with its starting text, placeholder, keyboard hints and a minimum
 * height of 40.
 */
#include "cfd/cfd_settings/cfd_text_field.h"

namespace cfd {

CfdTextField::CfdTextField(const QString &text, const QString &hint, Qt::InputMethodHints input, QWidget *parent)
    : QLineEdit(text, parent)
{
    setObjectName(QStringLiteral("cfdTextField"));
    setPlaceholderText(hint);
    setInputMethodHints(input);
    setMinimumHeight(40);
}

}   // namespace cfd
