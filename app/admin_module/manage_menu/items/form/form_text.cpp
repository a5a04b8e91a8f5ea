/*
 * Stores a field's text; the equality check keeps two-way bindings from looping.
 */
#include "admin_module/manage_menu/items/form/form_text.h"

namespace manageitem {

void FormText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

}   // namespace manageitem
