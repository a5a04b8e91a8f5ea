/*
 * Frames an item form with two header bars, one shown at a time, above a slot that a derived class
 * fills through virtual builders. The constructor leaves the slot empty; the first resize event
 * calls rebuild(), when the derived object is complete and its builders can be called. The back
 * buttons go through finish(), and that, a change of the navigation stack and the destructor all
 * end in reportClosed(), which passes the outcome on a single time.
 */
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace manageitem {

ItemFormScreen::ItemFormScreen(const QString &title, std::function<void(bool saved)> closed, QWidget *parent)
    : QWidget(parent), m_closed(std::move(closed))
{
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    m_adminBar->setOnBack([this] { finish(false); });
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    phone.onBack = [this] { finish(false); };
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);
    m_bodyColumn = new QVBoxLayout;
    m_bodyColumn->setContentsMargins(16, 16, 16, 16);
    m_bodyColumn->setSpacing(12);
    column->addLayout(m_bodyColumn, 1);

    // Whatever takes the screen off the stack (a back gesture, a reset of
    // the whole stack) ends it as not saved.
    connect(&navigatorKey(), &Navigator::changed, this, [this] {
        // Stack changes that come before this screen is pushed must not count as leaving, so
        // absence ends it only after it has been seen on the stack.
        if (navigatorKey().contains(this))
            m_wasShown = true;
        else if (m_wasShown)
            reportClosed(m_leavingSaved);
    });
}

ItemFormScreen::~ItemFormScreen()
{
    reportClosed(false);
}

void ItemFormScreen::rebuild()
{
    m_phone = Responsive::isMobile(this);
    m_built = true;
    m_adminBar->setVisible(!m_phone);
    m_mobileBar->setVisible(m_phone);
    if (m_body) {
        m_bodyColumn->removeWidget(m_body);
        // Deferred deletion lets a handler of a widget inside the old body return before that
        // widget is destroyed.
        m_body->deleteLater();
    }
    m_body = bodyReplacement();
    if (!m_body) {
        m_body = new QWidget(this);
        auto *column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *scroll = new QScrollArea(m_body);
        scroll->setObjectName(QStringLiteral("itemFormScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QWidget *sections = buildSections(m_phone);
        // Room for the scroll bar beside the cards' borders.
        if (sections->layout())
            sections->layout()->setContentsMargins(0, 0, m_phone ? 6 : 12, 0);
        scroll->setWidget(sections);
        column->addWidget(scroll, 1);
        column->addWidget(buildActions(m_phone));
    }
    m_bodyColumn->addWidget(m_body, 1);
}

void ItemFormScreen::finish(bool saved)
{
    if (m_reported)
        return;
    Navigator &navigator = navigatorKey();
    // The stack reports the pop at once; it carries this outcome.
    m_leavingSaved = saved;
    // A pop makes the handler above report with m_leavingSaved. When the screen is not on top
    // nothing is popped, and the call below makes the report instead.
    if (navigator.current() == this)
        navigator.pop();
    reportClosed(saved);
}

void ItemFormScreen::reportClosed(bool saved)
{
    if (m_reported)
        return;
    // The flag is set and the callback moved to a local first, so a callback that leads back here
    // returns early, and the function object outlives the screen if the callback deletes it.
    m_reported = true;
    const auto closed = std::move(m_closed);
    if (closed)
        closed(saved);
}

void ItemFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize within the same layout keeps the widgets as they are.
    if (!m_built || Responsive::isMobile(this) != m_phone)
        rebuild();
}

}   // namespace manageitem
