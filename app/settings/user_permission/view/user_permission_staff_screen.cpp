/*
 * Shows the searchable staff table and pushes a permission editor for the chosen user. The search
 * bar and the table both work on the same staff provider, so they need no link to each other here;
 * the permission provider is merely passed on to the editor. The column helper at the top gives
 * both permission screens the same content width.
 */
#include "settings/user_permission/view/user_permission_staff_screen.h"

#include "localization/app_localizations.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "settings/user_permission/view/staff_permission_search_bar.h"
#include "settings/user_permission/view/staff_permission_table.h"
#include "settings/user_permission/view/user_permission_detail_screen.h"
#include "settings/view/settings_app_bars.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

// Returns the empty inner layout for the caller to fill. The holder gets its parent when the row
// joins screenColumn, so that layout must already be set on a widget. Example: a 1400 wide screen
// leaves 1368 inside the margins, the holder takes 1100 and 134 remain on either side; below 1132
// the holder takes all of it.
QVBoxLayout *permissionContentColumn(QVBoxLayout *screenColumn)
{
    auto *centred = new QHBoxLayout;
    centred->setContentsMargins(16, 12, 16, 16);
    auto *holder = new QWidget;
    holder->setMaximumWidth(1100);
    auto *content = new QVBoxLayout(holder);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    // The stretches take what is left beyond the holder's largest width.
    centred->addStretch(0);
    centred->addWidget(holder, 1);
    centred->addStretch(0);
    screenColumn->addLayout(centred, 1);
    return content;
}

UserPermissionStaffScreen::UserPermissionStaffScreen(UserPermissionStaffProvider &staff,
                                                     UserPermissionProvider &permissions, QWidget *parent)
    : QWidget(parent), m_staff(staff), m_permissions(permissions)
{
    setObjectName(QStringLiteral("UserPermissionStaffScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_user_permissions"), column, this, bars);

    QVBoxLayout *content = permissionContentColumn(column);
    m_searchBar = new StaffPermissionSearchBar(m_staff, this);
    content->addWidget(m_searchBar);
    m_table = new StaffPermissionTable(
        m_staff,
        [this](const PermissionStaffUser &user) {
            // The id is optional, and a user without one opens nothing, since the editor fetches
            // by id.
            if (user.id)
                navigatorKey().push(
                    new UserPermissionDetailScreen(m_permissions, *user.id, user.userName, user.userType));
        },
        this);
    content->addWidget(m_table, 1);
    relayout();
}

UserPermissionStaffScreen::~UserPermissionStaffScreen() = default;

void UserPermissionStaffScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void UserPermissionStaffScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Later shows keep the list already fetched.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, so the screen shows before the download.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_staff.fetchStaff(), this, [] {}); });
}

// Runs from the constructor and again on show and resize, because the answer can change once the
// screen sits in its window.
void UserPermissionStaffScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_appBars->showFor(narrow);
    m_searchBar->setNarrow(narrow);
    m_table->setNarrow(narrow);
}

}   // namespace settings
