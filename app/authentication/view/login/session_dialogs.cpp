/*
 * Builds the modal dialogs that take over, force out or end a login, and runs the work behind
 * their confirm buttons. Each confirm button starts a coroutine that waits for the shared login
 * provider or the stored login flags and then replaces the navigation stack. The take-over dialog
 * copies its busy state from the provider, while both log-out dialogs keep theirs in the button
 * itself. Flags and records are written before the next screen is created, so that screen starts
 * from the new state. A dialog may be destroyed during a wait, so after one its members are
 * reached only through a QPointer, if at all.
 */
#include "authentication/view/login/session_dialogs.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login_view_support.h"
#include "shared/navigation/app_registry.h"
#include "authentication/view/shared/login_widgets.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using loginview::styledLabel;

namespace {

// The forced log-out may go below this width on a mobile window; the other dialogs keep to it,
// except the refusal, which has only a maximum.
constexpr int kCardMinWidth = 320;
constexpr int kRefusalMaxWidth = 350;

// Installs the column as the dialog's own layout, so call it once per dialog; widgets added to the
// returned column appear from top to bottom.
QVBoxLayout *cardLayout(QDialog *dialog)
{
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    return column;
}

// The danger "cancel" that rejects the dialog beside its busy confirm button.
QHBoxLayout *cancelConfirmRow(QDialog *dialog, QPushButton *&cancel, BusyButton *&confirm, const QString &confirmText)
{
    // Both buttons are handed back through the reference parameters. Only cancel is connected
    // here; the caller must connect the confirm button to its own action.
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    cancel = new QPushButton(l10n::tr("cancel"), dialog);
    cancel->setProperty("variant", "danger");
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // trigger cancel.
    cancel->setAutoDefault(false);
    cancel->setMinimumHeight(44);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    confirm = new BusyButton(confirmText, QStringLiteral("primary"), dialog);
    confirm->setMinimumHeight(44);
    // Equal stretch factors share the spare width evenly between the two buttons.
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    return row;
}

// Calls the device status action with 0 and waits for it. Where the registry does not offer that
// action it finishes at once, so callers can await it without checking first.
QCoro::Task<> deviceStatusOff()
{
    if (nav::registry().offers(nav::Id::UpdateDeviceStatus)) {
        auto updating = nav::registry().call<nav::Id::UpdateDeviceStatus>(0);
        co_await std::move(updating);
    }
}

}   // namespace

// The password and user are kept in the dialog because runStaffLogin ends as soon as the dialog is
// open; by the time the user confirms, the login form may be gone.
AlreadyLoggedInConfirmationDialog::AlreadyLoggedInConfirmationDialog(bool isStaff, QString password,
                                                                     std::optional<QString> selectedUser,
                                                                     QWidget *parent)
    : QDialog(parent), m_isStaff(isStaff), m_password(std::move(password)), m_selectedUser(std::move(selectedUser))
{
    setObjectName(QStringLiteral("alreadyLoggedInDialog"));
    setMinimumWidth(kCardMinWidth);
    auto *column = cardLayout(this);
    column->addWidget(
        styledLabel(l10n::tr("you_are_already_logged_in_on_another_device"), AppTextStyles::semiBold(18), this));
    column->addWidget(styledLabel(l10n::tr("are_you_sure_you_want_to_log_in_on_this_device"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
    auto *row = cancelConfirmRow(this, m_cancel, m_loginHere, l10n::tr("login_here"));
    connect(m_loginHere, &QPushButton::clicked, this, [this] { loginHere(); });
    column->addSpacing(8);
    column->addLayout(row);

    // The first call below is needed because the signal reports only later changes, and a sign-in
    // may already be running.
    connect(&loginview::loginProvider(), &LoginProvider::changed, this, &AlreadyLoggedInConfirmationDialog::syncBusy);
    syncBusy();
}

// The busy mark follows the provider and not the tap, so a failed sign-in frees the button again
// once the provider reports that loading has ended.
void AlreadyLoggedInConfirmationDialog::syncBusy()
{
    m_loginHere->setBusy(loginview::loginProvider().isStaffLoginLoading());
}

// Repeated taps are stopped by the provider's loading flag, which also covers a sign-in started
// elsewhere. After a success the record moves and the start screen opens even if the dialog has
// been destroyed meanwhile.
QCoro::Task<> AlreadyLoggedInConfirmationDialog::loginHere()
{
    LoginProvider &provider = loginview::loginProvider();
    if (provider.isStaffLoginLoading())
        co_return;
    AdminStaffLoginOptions options;
    options.isStaff = m_isStaff;
    options.selectedUser = m_selectedUser;
    // The record moves here before the start screen opens: the screens it
    // leads to run the device login guard, which must not find the other
    // terminal's record any more.
    options.navigateOnSuccess = false;
    // Held in the coroutine, so the sign-in does not depend on a member of a dialog that may
    // disappear during the wait.
    const QString password = m_password;
    QPointer<AlreadyLoggedInConfirmationDialog> self(this);
    auto signingIn = provider.adminStaffLogin(password, options);
    const bool signedIn = co_await std::move(signingIn);
    if (!signedIn)
        co_return;
    auto moving = provider.updateUserLoginStatus();
    co_await std::move(moving);
    // Answered: it goes, so that no further tap signs in a second time.
    if (self)
        self->accept();
    navigatorKey().pushAndRemoveAll(new StartApp);
}

ForceLogoutDialog::ForceLogoutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("forceLogoutDialog"));
    // On mobile the card leaves 16 pixels of the window free: a 300 pixel window gives min(320,
    // 284) = 284, while a 400 pixel one still gives 320.
    setMinimumWidth(Responsive::isMobile(parent) ? qMin(kCardMinWidth, int(Responsive::windowWidth(parent)) - 16)
                                                 : kCardMinWidth);
    auto *column = cardLayout(this);
    column->addWidget(
        styledLabel(l10n::tr("sorry_your_account_is_logged_in_on_another_device"), AppTextStyles::semiBold(18), this));
    column->addWidget(styledLabel(l10n::tr("to_continue_using_the_app_on_this_device_please_log_out_and_sign_in_again"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
    m_logout = new BusyButton(l10n::tr("logout"), QStringLiteral("danger"), this);
    m_logout->setMinimumHeight(44);
    connect(m_logout, &QPushButton::clicked, this, [this] { logout(); });
    column->addSpacing(8);
    column->addWidget(m_logout);
}

QCoro::Task<> ForceLogoutDialog::logout()
{
    if (m_logout->isBusy())
        co_return;
    // Set before the first wait, so a second tap meets the check above and returns.
    m_logout->setBusy(true);
    // All three tasks are started before the first is awaited, so they can overlap; navigation
    // still waits until each has finished. Nothing after these lines touches the dialog.
    auto admin = AppPref::setIsAdminLogin(false);
    auto user = AppPref::setIsUserLogin(false);
    auto device = deviceStatusOff();
    co_await std::move(admin);
    co_await std::move(user);
    co_await std::move(device);
    navigatorKey().pushAndRemoveAll(new RestaurantLoginOptionScreen);
}

// The choice between refusal and confirmation is made once, here. The kind is lowered so that
// "Admin" matches the "admin" that logout() compares with.
LogOutDialog::LogOutDialog(QString logoutKind, QWidget *parent) : QDialog(parent), m_kind(logoutKind.toLower())
{
    setObjectName(QStringLiteral("logOutDialog"));
    // Without the order store there is no open order to settle.
    const auto hasOrders = nav::registry().get<nav::Id::HasActiveOrdersForUser>();
    m_refuses =
        hasOrders && hasOrders(AppPref::getShopId().value_or(QString()), AppPref::getUserId().value_or(QString()));
    auto *column = cardLayout(this);
    if (m_refuses) {
        setMaximumWidth(kRefusalMaxWidth);
        m_title = styledLabel(l10n::tr("cannot_logout"), AppTextStyles::semiBold(18), this);
        column->addWidget(m_title);
        column->addWidget(styledLabel(l10n::tr("settle_active_orders_before_logout"),
                                      AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
        m_ok = new QPushButton(l10n::tr("ok"), this);
        m_ok->setProperty("variant", "primary");
        m_ok->setAutoDefault(false);
        m_ok->setMinimumHeight(44);
        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
        column->addSpacing(8);
        column->addWidget(m_ok);
        // The refusal stops here with m_cancel and m_logout still null, which is why reject() and
        // logout() test m_logout before using it.
        return;
    }
    setMinimumWidth(kCardMinWidth);
    m_title = styledLabel(l10n::tr("logout"), AppTextStyles::semiBold(18), this);
    column->addWidget(m_title);
    column->addWidget(
        styledLabel(l10n::tr("log_out_desc"), AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
    auto *row = cancelConfirmRow(this, m_cancel, m_logout, l10n::tr("logout"));
    connect(m_logout, &QPushButton::clicked, this, [this] { logout(); });
    column->addSpacing(8);
    column->addLayout(row);
}

// Cancel and Escape both arrive here. The accept() at the end of logout() does not, so the dialog
// can still close itself while its button is busy.
void LogOutDialog::reject()
{
    if (m_logout && m_logout->isBusy())
        return;
    QDialog::reject();
}

QCoro::Task<> LogOutDialog::logout()
{
    if (m_refuses || !m_logout || m_logout->isBusy())
        co_return;
    QPointer<LogOutDialog> self(this);
    // The dialog may be gone after any wait below: nothing of it is read then.
    const QString kind = m_kind;
    m_logout->setBusy(true);
    const nav::Registry &registry = nav::registry();
    // These steps and the balance flag apply to every kind of log-out; the branches below then
    // clear only the login that is ending. A kind that matches no branch still gets the shared
    // steps and the navigation.
    registry.callIfOffered<nav::Id::DisconnectPushChannels>();
    registry.callIfOffered<nav::Id::ClearCart>();
    auto balance = AppPref::setIsOpenBalance(QString::fromLatin1("false"));
    co_await std::move(balance);
    if (kind == QLatin1String("admin")) {
        auto flag = AppPref::setIsAdminLogin(false);
        auto device = deviceStatusOff();
        co_await std::move(flag);
        co_await std::move(device);
    } else if (kind == QLatin1String("staff")) {
        auto flag = AppPref::setIsUserLogin(false);
        auto device = deviceStatusOff();
        co_await std::move(flag);
        co_await std::move(device);
    } else if (kind == QLatin1String("outlet")) {
        // Ending the restaurant login also empties the stored shop id, and unlike the other two
        // branches it leaves the device status alone.
        auto flag = AppPref::setIsOutletLogin(false);
        auto shop = AppPref::setShopId(QString());
        co_await std::move(flag);
        co_await std::move(shop);
    }
    if (self)
        self->accept();
    QWidget *next = nullptr;
    // A partner login returns to the restaurant list if that screen is offered. Otherwise, or when
    // the call yields null, the landing page opens.
    if (AppPref::getIsPartnerLogin().value_or(false) && registry.offers(nav::Id::PartnerRestaurantList))
        next = registry.call<nav::Id::PartnerRestaurantList>();
    navigatorKey().pushAndRemoveAll(next ? next : new LandingPage);
}
