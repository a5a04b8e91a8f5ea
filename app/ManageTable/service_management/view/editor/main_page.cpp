/*
 * Lays out the editor page and the two-step page for adding services. In MainPage, show and resize
 * events lead to followWidth(), which calls build() once the width asks for the other layout;
 * build() replaces the bar and the header and has showMode() refill the body. The editor state's
 * changed signal also runs showMode(), which swaps the body only when the delivery mode differs
 * from the one on show. SelectServices has no such switch: it picks its bar once and follows the
 * page number of the add state.
 */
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

// Without a registered context the bar gets a default-constructed one, so the pages can be built
// either way.
ChromeContext chrome()
{
    return getIt().isRegistered<ChromeContext>() ? getIt().get<ChromeContext>() : ChromeContext();
}

// The wide bar takes no `actions`, so a caller creates such widgets only for the phone, as build()
// does.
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

// Hidden at once and deleted on a later turn: the change that replaces it
// may come from inside it. Its place in the layout goes with it.
template<typename W>
void retire(W *&widget)
{
    // Null is normal: on the first build there is nothing to replace, and of the body parts only
    // those of one mode exist.
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    // Clears the caller's member through the reference, so the accessors do not hand out a widget
    // that awaits deletion.
    widget = nullptr;
}

}   // namespace

SelectServices::SelectServices(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SelectServices"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // build() pushes this page without a parent, so the navigator's host then stands in for the
    // size to judge by.
    column->addWidget(appBar(l10n::tr("manage_table_select"),
                             Responsive::isMobile(parent ? parent : navigatorKey().host()), {}, this));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new ServiceSelectionWidget(m_context.editor, m_context.addState, m_pages));
    m_pages->addWidget(new TableSelectionWidget(m_context.editor, m_context.addState, m_pages));
    column->addWidget(m_pages, 1);
    // The add state's page number may lie outside the two pages here: -1 shows page 0 and 2 shows
    // page 1.
    const auto follow = [this] { m_pages->setCurrentIndex(std::clamp(m_context.addState.page(), 0, 1)); };
    connect(&m_context.addState, &BaseProvider::changed, this, follow);
    follow();
}

MainPage::MainPage(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("MainPage"));
    setAutoFillBackground(true);
    // Built before the navigator places it: until then it takes the size of
    // the screen it will fill, so that its parts choose their layout right.
    if (!parent && navigatorKey().host())
        resize(navigatorKey().host()->size());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_body, 1);
    connect(&m_context.editor, &BaseProvider::changed, this, &MainPage::showMode);
    build();
}

MainPage::~MainPage()
{
    // Cut first: a change signalled while the children are deleted, or by leaveEditor(), would
    // otherwise run showMode() on a page being torn down.
    disconnect(&m_context.editor, nullptr, this, nullptr);
    // The canvases store their pending moves as they go; only then is the
    // selection sent.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // QWidget's own destructor deletes the children only after this body has ended, which would be
    // later than this call; hence the deletion by hand above.
    m_context.editor.leaveEditor();
}

void MainPage::build()
{
    m_phone = Responsive::isMobile(this);
    retire(m_appBar);
    retire(m_header);
    QList<QWidget *> actions;
    if (m_phone) {
        auto *addNew = new QPushButton(QStringLiteral("+ ") + l10n::tr("manage_table_add_new"));
        addNew->setObjectName(QStringLiteral("addNew"));
        connect(addNew, &QPushButton::clicked, this, [this] {
            // Not waited for: the next page is pushed while this may still run. The editor state
            // is the context, so the task is not tied to this page's life.
            QCoro::connect(m_context.editor.clearSelection(), &m_context.editor, [] {});
            navigatorKey().push(new SelectServices(m_context));
        });
        actions.append(addNew);
    }
    m_appBar = appBar(l10n::tr("manage_table_title"), m_phone, actions, this);
    // Retired widgets keep their places until they are deleted. On a second build the column holds
    // old bar, old header, body; inserting at 0 and then 1 gives new bar, new header, old bar, old
    // header, body, and the hidden ones take no space.
    m_column->insertWidget(0, m_appBar);
    m_header = new AddServiceHeader(m_context, this);
    m_column->insertWidget(1, m_header);
    // The mode is the same as before a layout switch, so without this showMode() would return
    // early and leave body parts that were built for the other width.
    m_mode.clear();
    showMode();
}

void MainPage::followWidth()
{
    if (Responsive::isMobile(this) != m_phone)
        build();
}

void MainPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWidth();
}

void MainPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void MainPage::showMode()
{
    // Only "delivery" shows floors and services; any other value shows the pickup counters.
    const QString mode = m_context.editor.deliveryMode();
    if (mode == m_mode)
        return;
    m_mode = mode;
    retire(m_floors);
    retire(m_services);
    retire(m_pickup);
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
    // A press that no child accepted ends up here and takes the focus from the field that had it,
    // as a click on empty ground should.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

}   // namespace managetable
