/*
 * Assembles the settings page from two headers, the list and the form, which are built once and
 * share one provider. relayout shows the parts that suit the current width and runs at
 * construction, on show and on each resize. When the list asks for the form, a new AddReasonScreen
 * is pushed, which reads the add or edit state already set in the provider.
 */
#include "settings/void_reason/view/void_reason_screen.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "settings/void_reason/view/add_reason_screen.h"
#include "settings/void_reason/view/add_reason_widget.h"
#include "settings/void_reason/view/reason_list_widget.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

CustomMobileAppBar *VoidReasonScreen::mobileBar(QWidget *parent)
{
    return CustomMobileAppBar::withHelpVideo(l10n::tr("setting_add_reason"), parent);
}

QVBoxLayout *VoidReasonScreen::whitePage(QWidget *page)
{
    AppStyle::paintWhite(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

VoidReasonScreen::VoidReasonScreen(VoidReasonProvider &reasons, QWidget *parent) : QWidget(parent), m_reasons(reasons)
{
    setObjectName(QStringLiteral("VoidReasonScreen"));
    QVBoxLayout *column = VoidReasonScreen::whitePage(this);
    ChromeContext chrome;
    // Without a registered context the bar gets a default one, so the screen can still be built.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("setting_add_reason"), chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = mobileBar(this);
    column->addWidget(m_mobileBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_list = new ReasonListWidget(reasons, this);
    body->addWidget(m_list, 2);
    m_form = new AddReasonWidget(reasons, {}, this);
    body->addWidget(m_form, 1);
    column->addLayout(body, 1);

    connect(m_list, &ReasonListWidget::formWanted, this,
            [this] { navigatorKey().push(new AddReasonScreen(m_reasons)); });
    relayout();
}

void VoidReasonScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Show events can come again for the same screen, for instance after it was hidden, so the
    // flag limits the fetch to the first one.
    if (m_loaded)
        return;
    m_loaded = true;
    // After the first frame, as the hub's other screens do.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_reasons.fetchReasons(), &m_reasons, [] {}); });
}

void VoidReasonScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void VoidReasonScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    m_form->setVisible(!narrow);
    // setNarrow resizes the columns and repaints, so it is called only when the layout really
    // changes and not on every resize.
    if (m_list->isNarrow() != narrow)
        m_list->setNarrow(narrow);
}

}   // namespace settings
