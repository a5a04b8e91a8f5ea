/*
 * Puts a form edge to edge into an AuthSplitLayout and passes that frame's phone flag on to the
 * form.
 */
#include "authentication/view/shared/auth_form_screen.h"

#include "authentication/view/shared/auth_split_layout.h"

#include <QVBoxLayout>

AuthFramedScreen::AuthFramedScreen(const QString &objectName, QWidget *form, std::function<void(bool)> setCompact,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new AuthSplitLayout(form, this);
    layout->addWidget(m_frame);
    // With the form as context, the connection ends when the form is destroyed.
    connect(m_frame, &AuthSplitLayout::layoutChanged, form, std::move(setCompact));
}
