/*
 * Puts the mobile bar above the add and edit form on one page, and gives the form a callback that
 * takes this page off the navigator.
 */
#include "settings/void_reason/view/add_reason_screen.h"

#include "localization/app_localizations.h"
#include "settings/void_reason/view/add_reason_widget.h"
#include "settings/void_reason/view/void_reason_screen.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QVBoxLayout>

namespace settings {

AddReasonScreen::AddReasonScreen(VoidReasonProvider &reasons, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AddReasonScreen"));
    QVBoxLayout *column = VoidReasonScreen::whitePage(this);
    column->addWidget(VoidReasonScreen::mobileBar(this));
    QPointer<AddReasonScreen> self(this);
    m_form = new AddReasonWidget(
        reasons,
        [self] {
            // The callback runs after an awaited save, when the page may be gone or another page
            // current, so it pops only itself.
            if (self && navigatorKey().current() == self)
                navigatorKey().pop();
        },
        this);
    column->addWidget(m_form, 1);
}

}   // namespace settings
