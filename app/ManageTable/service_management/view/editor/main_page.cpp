#include "ManageTable/service_management/view/editor/main_page.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/add_service_header.h"
#include "ManageTable/service_management/view/editor/floor_list.h"
#include "ManageTable/service_management/view/editor/pickup_counter_list.h"
#include "ManageTable/service_management/view/editor/select_services.h"
#include "ManageTable/service_management/view/editor/service_list.h"
#include "ManageTable/service_management/view/forms/add_service_pages.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace managetable {

namespace {

ChromeContext chrome()
{
    return getIt().isRegistered<ChromeContext>() ? getIt().get<ChromeContext>() : ChromeContext();
}

QWidget *appBar(const QString &title, bool phone, QList<QWidget *> actions, QWidget *page)
{
    if (phone) {
        MobileAppBarOptions options;
        options.title = title;
        options.actions = std::move(actions);
        options.onBack = [] { navigatorKey().pop(); };
        return new CustomMobileAppBar(options, {}, page);
    }
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome(), page);
}

}   // namespace

SelectServices::SelectServices(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SelectServices"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(appBar(l10n::tr("manage_table_select"), Responsive::isMobile(parent ? parent : navigatorKey().host()), {}, this));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new ServiceSelectionWidget(m_context.editor, m_context.addState, m_pages));
    m_pages->addWidget(new TableSelectionWidget(m_context.editor, m_context.addState, m_pages));
    column->addWidget(m_pages, 1);
    const auto follow = [this] { m_pages->setCurrentIndex(std::clamp(m_context.addState.page(), 0, 1)); };
    connect(&m_context.addState, &BaseProvider::changed, this, follow);
    follow();
}

MainPage::MainPage(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("MainPage"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool phone = Responsive::isMobile(parent ? parent : navigatorKey().host());
    QList<QWidget *> actions;
    if (phone) {
        auto *addNew = new QPushButton(QStringLiteral("+ ") + l10n::tr("manage_table_add_new"));
        addNew->setObjectName(QStringLiteral("addNew"));
        connect(addNew, &QPushButton::clicked, this, [this] {
            QCoro::connect(m_context.editor.clearSelection(), &m_context.editor, [] {});
            navigatorKey().push(new SelectServices(m_context));
        });
        actions.append(addNew);
    }
    column->addWidget(appBar(l10n::tr("manage_table_title"), phone, actions, this));
    m_header = new AddServiceHeader(m_context, this);
    column->addWidget(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
    connect(&m_context.editor, &BaseProvider::changed, this, &MainPage::showMode);
    showMode();
}

void MainPage::showMode()
{
    const QString mode = m_context.editor.deliveryMode();
    if (mode == m_mode)
        return;
    m_mode = mode;
    for (QWidget *old : std::initializer_list<QWidget *>{m_floors, m_services, m_pickup}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_floors = nullptr;
    m_services = nullptr;
    m_pickup = nullptr;
    if (mode == QLatin1String("delivery")) {
        m_floors = new FloorList(m_context, this);
        m_services = new ServiceList(m_context, this);
        m_body->addWidget(m_floors);
        m_body->addWidget(m_services, 1);
    } else {
        m_pickup = new PickupCounterList(m_context, this);
        m_body->addWidget(m_pickup, 1);
    }
}

void MainPage::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

}   // namespace managetable
