/*
 * Shows one user's permissions and writes each toggle straight to the shared
 * UserPermissionProvider; the screen keeps no copy of the tables. Data comes back one way: the
 * provider's changed signal runs refresh(), which picks the body page, refills the tables and sets
 * the save buttons. The first show event schedules the fetch, and until that has begun the loader
 * stays up. Width is handled apart from data: relayout() switches between wide and narrow parts
 * that were all built in the constructor.
 */
#include "settings/user_permission/view/user_permission_detail_screen.h"

#include "localization/app_localizations.h"
#include "settings/user_permission/permission_types.h"
#include "settings/user_permission/user_permission_provider.h"
#include "settings/user_permission/view/permission_table.h"
#include "settings/view/leave_guard.h"
#include "settings/user_permission/view/user_permission_staff_screen.h"
#include "settings/view/settings_app_bars.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_style.h"

#include <QButtonGroup>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kSegmentMinimumWidth = 130;

// A type that maps to no role counts as not a waiter, so refresh() takes the cashier page for it.
bool isWaiter(int userType)
{
    const std::optional<StaffPermissionRole> role = StaffPermissionRole::fromUserType(userType);
    return role && role->value() == StaffPermissionRole::waiter;
}

// An unknown type gives an empty string, which leaves the role line under the name blank.
QString roleText(int userType)
{
    const std::optional<StaffPermissionRole> role = StaffPermissionRole::fromUserType(userType);
    return role ? role->label() : QString();
}

}   // namespace

// The provider is held by reference and has to outlive the screen. refresh() and relayout() come
// last because they touch the app bars, both save buttons, the failure label and all three tables
// without null checks.
UserPermissionDetailScreen::UserPermissionDetailScreen(UserPermissionProvider &permissions, int userId,
                                                       const QString &userName, int userType, QWidget *parent)
    : QWidget(parent), m_permissions(permissions), m_userId(userId), m_userName(userName), m_userType(userType)
{
    setObjectName(QStringLiteral("UserPermissionDetailScreen"));
    setFocusPolicy(Qt::StrongFocus);
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The guard gets a function and not a value, so unsaved changes are looked up when it asks,
    // not as they stood at construction.
    m_leaving = new LeaveGuard(this, [this] { return m_permissions.hasChanges(); });
    SettingsAppBars::Options bars;
    bars.onBack = [this] { requestBack(); };
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_user_permissions"), column, this, bars);

    QVBoxLayout *content = permissionContentColumn(column);
    auto *summary = new QHBoxLayout;
    summary->setSpacing(12);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = new QLabel(m_userName, this);
    name->setObjectName(QStringLiteral("permissionUserName"));
    // With the Ignored policy the name's own width does not count in the layout: a very long name
    // is cut off instead of widening the screen or pushing the save button out.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::semiBold(18).applyTo(name);
    names->addWidget(name);
    auto *role = new QLabel(roleText(m_userType), this);
    role->setObjectName(QStringLiteral("permissionUserRole"));
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(role);
    names->addWidget(role);
    summary->addLayout(names, 1);
    m_wideSave = newSaveButton(QStringLiteral("permissionSaveWide"));
    summary->addWidget(m_wideSave, 0, Qt::AlignVCenter);
    content->addLayout(summary);

    // Pages are added in the order of BodyPage (loader 0, failure 1, waiter 2, cashier 3), because
    // refresh() and bodyPage() convert between enum and index directly. A new page needs its enum
    // value at the same position.
    m_body = new QStackedLayout;
    m_body->addWidget(commonLoader(this));
    m_body->addWidget(buildFailedPage());
    // A widget can sit in one place only, so the waiter page and the cashier's order tab have a
    // table of their own; refresh() gives both the same rows.
    m_waiterOrders = orderTable(this);
    m_body->addWidget(m_waiterOrders);
    m_body->addWidget(buildCashierPage());
    content->addLayout(m_body, 1);

    m_narrowSave = newSaveButton(QStringLiteral("permissionSaveNarrow"));
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 0, 16, 16);
    bottom->addWidget(m_narrowSave);
    column->addLayout(bottom);

    connect(&m_permissions, &UserPermissionProvider::changed, this, &UserPermissionDetailScreen::refresh);
    refresh();
    relayout();
}

// Defined here, where SettingsAppBars is a complete type; the header has just a forward
// declaration, and unique_ptr cannot delete through that.
UserPermissionDetailScreen::~UserPermissionDetailScreen() = default;

// Text and enabled state are left out on purpose: refresh() sets them on both buttons together, so
// the wide and the narrow one cannot differ.
QPushButton *UserPermissionDetailScreen::newSaveButton(const QString &objectName)
{
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("primary"));
    button->setMinimumHeight(44);
    button->setMinimumWidth(160);
    connect(button, &QPushButton::clicked, this, &UserPermissionDetailScreen::save);
    return button;
}

// Serves for a failed fetch and for one that ended without a table; refresh() puts the provider's
// error or a "no data" text into the label.
QWidget *UserPermissionDetailScreen::buildFailedPage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    m_failure = new QLabel(page);
    m_failure->setObjectName(QStringLiteral("permissionFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(m_failure);
    column->addWidget(m_failure);
    m_retry = new QPushButton(l10n::tr("setting_retry"), page);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("variant", QStringLiteral("primary"));
    m_retry->setMinimumHeight(40);
    // m_fetchStarted needs no setting here, since refresh() shows this page only once it is true.
    // The task runs without being awaited, tied to this screen as its context.
    connect(m_retry, &QPushButton::clicked, this,
            [this] { QCoro::connect(m_permissions.fetchPermissions(m_userId), this, [] {}); });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

// Both order tables share these callbacks, so an edit in either ends in the same provider calls.
// The export callbacks stay unset and the flag is false; the report table passes true and fills in
// all four.
PermissionTable *UserPermissionDetailScreen::orderTable(QWidget *parent)
{
    PermissionTable::Actions actions;
    actions.viewChanged = [this](int id, bool value) { m_permissions.setOrderPermission(id, value); };
    actions.allViewsChanged = [this](bool value) { m_permissions.setAllOrderPermissions(value); };
    return new PermissionTable(l10n::tr("setting_all_order_access"), false, std::move(actions), parent);
}

QWidget *UserPermissionDetailScreen::buildCashierPage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_tabBar = new QFrame(page);
    m_tabBar->setObjectName(QStringLiteral("permissionSegments"));
    auto *segments = new QHBoxLayout(m_tabBar);
    segments->setContentsMargins(3, 3, 3, 3);
    segments->setSpacing(0);
    m_tabs = new QButtonGroup(m_tabBar);
    m_tabs->setExclusive(true);
    // Indexed by the Tab value: ReportTab is 0 and reads "setting_report", OrderTab is 1 and reads
    // "setting_order_side". Reordering the enum means reordering this array and the pages added
    // below.
    const char *labels[] = {"setting_report", "setting_order_side"};
    for (int tab = ReportTab; tab <= OrderTab; ++tab) {
        auto *segment = new QPushButton(l10n::tr(labels[tab]), m_tabBar);
        segment->setObjectName(tab == ReportTab ? QStringLiteral("reportTab") : QStringLiteral("orderSideTab"));
        segment->setProperty("variant", QStringLiteral("permissionSegment"));
        segment->setCheckable(true);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setMinimumHeight(38);
        // The button's id is its Tab value, which lets idClicked hand it to selectTab() and lets
        // tabButton() find it again.
        m_tabs->addButton(segment, tab);
        segments->addWidget(segment, 1);
    }
    // idClicked fires for clicks and not for setChecked(), so selectTab() checking a button does
    // not call itself again.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int tab) { selectTab(Tab(tab)); });
    column->addWidget(m_tabBar, 0, Qt::AlignLeft);

    m_tabPages = new QStackedLayout;
    PermissionTable::Actions reports;
    reports.viewChanged = [this](int id, bool value) { m_permissions.setReportView(id, value); };
    reports.allViewsChanged = [this](bool value) { m_permissions.setAllReportView(value); };
    reports.exportChanged = [this](int id, bool value) { m_permissions.setReportExport(id, value); };
    reports.allExportsChanged = [this](bool value) { m_permissions.setAllReportExport(value); };
    m_cashierReports = new PermissionTable(l10n::tr("setting_all_report_access"), true, std::move(reports), page);
    m_tabPages->addWidget(m_cashierReports);
    m_cashierOrders = orderTable(page);
    m_tabPages->addWidget(m_cashierOrders);
    column->addLayout(m_tabPages, 1);
    // Has to follow both addWidget calls and the button loop: it checks the first segment, which
    // the exclusive group does not do by itself, and selects a page that must already exist.
    selectTab(ReportTab);
    return page;
}

// The one place that moves the checked segment and the visible page together, for clicks and for
// callers in code alike.
void UserPermissionDetailScreen::selectTab(Tab tab)
{
    m_tabs->button(tab)->setChecked(true);
    m_tabPages->setCurrentIndex(tab);
}

// Read from the page stack, so there is no separate field to keep in step.
UserPermissionDetailScreen::Tab UserPermissionDetailScreen::currentTab() const
{
    return Tab(m_tabPages->currentIndex());
}

// The cast holds because buildCashierPage() puts nothing but QPushButtons into the group.
QPushButton *UserPermissionDetailScreen::tabButton(Tab tab) const
{
    return static_cast<QPushButton *>(m_tabs->button(tab));
}

UserPermissionDetailScreen::BodyPage UserPermissionDetailScreen::bodyPage() const
{
    return BodyPage(m_body->currentIndex());
}

// Follows the last relayout(), so the button returned can change when the width does; do not hold
// on to it across a resize.
QPushButton *UserPermissionDetailScreen::saveButton() const
{
    return m_narrow ? m_narrowSave : m_wideSave;
}

// Derives the whole display from the provider's current state, so it can run at any time and any
// number of times. Example: a waiter's table is loaded and one box is changed, so the waiter page
// shows and saving is enabled; during the save the tables lock and the buttons turn off with the
// "saving" text.
void UserPermissionDetailScreen::refresh()
{
    // Until this editor's own fetch has started, the holder may still carry
    // the previous user's table: none of it shows.
    const bool hasTable = m_fetchStarted && m_permissions.permissionTable().has_value();
    const bool saving = m_permissions.isSaving();
    // Loading is tested before the table, so a repeated fetch shows the loader even if an older
    // table is still held.
    if (!m_fetchStarted || m_permissions.isLoading())
        m_body->setCurrentIndex(LoadingPage);
    else if (!hasTable)
        m_body->setCurrentIndex(FailedPage);
    else
        m_body->setCurrentIndex(isWaiter(m_userType) ? WaiterPage : CashierPage);
    m_failure->setText(m_permissions.errorMessage().value_or(l10n::tr("setting_no_data_found_exclamation")));

    // Without a usable table the rows become empty lists, which also clears whatever the tables
    // showed before.
    const QList<PermissionItemModel> orders =
        hasTable ? m_permissions.orderPermissions() : QList<PermissionItemModel>();
    m_waiterOrders->setRows(orders);
    m_cashierOrders->setRows(orders);
    m_cashierReports->setRows(hasTable ? m_permissions.reportPermissions() : QList<PermissionItemModel>());
    // Locked during a save, so no toggle from these tables changes the set while it is being sent.
    for (PermissionTable *table : {m_waiterOrders, m_cashierOrders, m_cashierReports})
        table->setEditable(!saving);

    const bool canSave = hasTable && m_permissions.hasChanges() && !saving;
    for (QPushButton *button : {m_wideSave, m_narrowSave}) {
        button->setText(l10n::tr(saving ? "setting_saving_changes" : "setting_save_changes"));
        button->setEnabled(canSave);
    }
}

// The bool result is dropped; what the user sees afterwards comes from the provider state that
// refresh() reads.
void UserPermissionDetailScreen::save()
{
    QCoro::connect(m_permissions.savePermissions(), this, [](bool) {});
}

void UserPermissionDetailScreen::requestBack()
{
    m_leaving->requestBack();
}

void UserPermissionDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void UserPermissionDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // A widget can be shown many times in its life; the flag keeps later shows from fetching
    // again, which would replace the table being edited.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, so the screen shows before the download.
    QTimer::singleShot(0, this, [this] {
        // Set before the call, because the coroutine runs at once up to its first suspension. A
        // changed signal sent in that stretch would otherwise find the flag false, and refresh()
        // would ignore the provider's state.
        m_fetchStarted = true;
        QCoro::connect(m_permissions.fetchPermissions(m_userId), this, [] {});
    });
}

// Changes layout and visibility, never permissions, so it may run on every resize.
void UserPermissionDetailScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_narrow = narrow;
    m_appBars->showFor(narrow);
    m_wideSave->setVisible(!narrow);
    m_narrowSave->setVisible(narrow);
    for (PermissionTable *table : {m_waiterOrders, m_cashierOrders, m_cashierReports})
        table->setNarrow(narrow);
    // Narrow: the segments share the width; wide: each as wide as its label.
    auto *segments = static_cast<QBoxLayout *>(m_tabBar->layout());
    for (QAbstractButton *segment : m_tabs->buttons()) {
        segments->setStretchFactor(segment, narrow ? 1 : 0);
        // A minimum of 1 lets equal stretches divide a narrow bar evenly; in the wide layout the
        // floor of 130 keeps a short label from making a tiny segment.
        segment->setMinimumWidth(narrow ? 1 : kSegmentMinimumWidth);
    }
    // The tab bar's parent is the cashier page, whose layout is the QVBoxLayout from
    // buildCashierPage(); the cast relies on that nesting.
    QBoxLayout *page = static_cast<QBoxLayout *>(m_tabBar->parentWidget()->layout());
    // An empty alignment lets the bar fill the page's width, while AlignLeft holds it at its own
    // size.
    page->setAlignment(m_tabBar, narrow ? Qt::Alignment() : Qt::AlignLeft);
}

}   // namespace settings
