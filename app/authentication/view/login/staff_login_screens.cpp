/*
 * Runs the administrator's password login and the cashier's PIN login, which both end in one
 * shared sign-in routine. The forms are views of the shared login provider: taps change the
 * provider, and its changed signal calls refresh() to redraw them. The first time a form is shown
 * it fetches what it needs, the admin record or the cashier list. On submit a form first awaits
 * the provider's login status check and then calls runStaffLogin, which reads the stored outcome
 * and either signs in or opens the take-over dialog. Running these two the other way round would
 * decide from an outdated status.
 */
#include "authentication/view/login/staff_login_screens.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login_view_support.h"
#include "shared/navigation/app_registry.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/login_widgets.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using loginview::LabeledField;

namespace {

// Every page of the hint slot shares this height, so the buttons below do not move when the hint
// changes.
constexpr int kHintSlotHeight = 40;
// Sets both the number of boxes drawn and the length login() demands. The toast for a wrong length
// speaks of 4 digits, so its text has to change together with this value.
constexpr int kPinLength = 4;

// A login is a status check followed by a sign-in, with a separate provider flag for each. Testing
// both keeps a second tap out during either phase.
bool staffBusy()
{
    const LoginProvider &provider = loginview::loginProvider();
    return provider.isStaffLoginLoading() || provider.isCheckingLoginStatus();
}

// Closes a dialog when the user presses anywhere outside it.
class OutsideTapCloser : public QObject {
public:
    // The filter sits on the application because presses outside the dialog never reach the dialog
    // itself. As a child of the dialog this object is destroyed with it, and Qt then drops the
    // filter.
    explicit OutsideTapCloser(QDialog *dialog) : QObject(dialog), m_dialog(dialog) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_dialog && m_dialog->isVisible()) {
            // The filter also sees events sent to objects that are not widgets, such as the native
            // window; the cast gives null for them and they pass through untouched.
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() != m_dialog && !m_dialog->isAncestorOf(widget)) {
                m_dialog->reject();
                // Consumes the press, so the tap that closes the dialog does not also work the
                // control underneath.
                return true;
            }
        }
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

}   // namespace

// Picks the path from the recorded terminal. With the flag set, an empty recorded id gives
// signInAndRecord, "A1" on terminal "A1" gives signInOnly, and "A1" on terminal "B2" gives
// confirmTakeOver. The empty id is tested before the comparison; otherwise two empty ids would
// count as the same terminal and no record would be written.
StaffLoginPath staffLoginPath(bool alreadyLoggedIn, const QString &loggedInDeviceId, const QString &deviceId)
{
    if (!alreadyLoggedIn)
        return StaffLoginPath::confirmTakeOver;
    if (loggedInDeviceId.isEmpty())
        return StaffLoginPath::signInAndRecord;
    if (loggedInDeviceId == deviceId)
        return StaffLoginPath::signInOnly;
    return StaffLoginPath::confirmTakeOver;
}

// The caller must have awaited getIsUserLoggedIn just before, because the failure flag and the
// stored status are read at once. The widget is used only to find a parent window, before any
// wait, so it may be null and may be destroyed while the sign-in runs.
QCoro::Task<> runStaffLogin(QWidget *over, QString password, bool isStaff, std::optional<QString> selectedUser)
{
    // A check that failed says so: it tells nothing of another device.
    if (loginview::loginProvider().loginStatusCheckFailed()) {
        CustomToast::showFailedCustomToast(l10n::tr("login_status_check_failed"));
        co_return;
    }
    const StaffLoginPath path =
        staffLoginPath(AppPref::getIsUserAlreadyLoggedIn(), AppPref::getLoggedInDeviceId(), AppPref::getDeviceId());
    if (path == StaffLoginPath::confirmTakeOver) {
        auto *dialog =
            new AlreadyLoggedInConfirmationDialog(isStaff, password, selectedUser, over ? over->window() : nullptr);
        // Nobody keeps a pointer to the dialog, so it has to delete itself once it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        new OutsideTapCloser(dialog);
        // open() returns immediately, so this task ends without an answer. From here the dialog
        // carries out the sign-in itself through its loginHere().
        dialog->open();
        co_return;
    }
    LoginProvider &provider = loginview::loginProvider();
    AdminStaffLoginOptions options;
    options.isStaff = isStaff;
    options.selectedUser = selectedUser;
    auto signingIn = provider.adminStaffLogin(password, options);
    const bool signedIn = co_await std::move(signingIn);
    // On the signInOnly path the record already names this terminal, so only a sign-in without a
    // recorded terminal adds one, and only after it has succeeded.
    if (signedIn && path == StaffLoginPath::signInAndRecord) {
        auto recording = provider.addUserLoginStatus();
        co_await std::move(recording);
    }
}

// ---- admin ----

AdminLoginForm::AdminLoginForm(bool compact, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("adminLoginForm"));
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(14);
    m_logo = loginview::logoLabel(50, 50, this);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_title = loginview::styledLabel(l10n::tr("admin") + QLatin1Char(' ') + l10n::tr("login"),
                                     AppTextStyles::semiBold(24), this);
    m_title->setObjectName(QStringLiteral("adminTitle"));
    column->addWidget(m_title);
    m_password = new LabeledField(l10n::tr("password"), l10n::tr("enter_password"), true, this);
    m_password->setObjectName(QStringLiteral("adminPasswordField"));
    column->addWidget(m_password);
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submitLogin(); });
    // Visibility is stored in the provider, so the eye only flips the flag there; refresh() then
    // applies it to the field.
    connect(m_password, &LabeledField::eyeClicked, this,
            [] { loginview::loginProvider().setIsPasswordVisible(!loginview::loginProvider().isPasswordVisible()); });

    // The pages are added in the order empty, default password, forgotten-password link. refresh()
    // uses the hint's integer value as the page index, so this order and the values of
    // PasswordHint must stay in step.
    m_hintSlot = new QStackedWidget(this);
    m_hintSlot->setFixedHeight(kHintSlotHeight);
    m_hintSlot->addWidget(new QWidget(m_hintSlot));
    m_defaultText = new QLabel(m_hintSlot);
    m_defaultText->setObjectName(QStringLiteral("defaultPasswordHint"));
    m_defaultText->setAlignment(Qt::AlignCenter);
    // The hint shows the password in bold through markup, which is why refresh() escapes the text
    // it inserts.
    m_defaultText->setTextFormat(Qt::RichText);
    AppTextStyles::body(14).applyTo(m_defaultText);
    m_hintSlot->addWidget(m_defaultText);
    auto *linkHolder = new QWidget(m_hintSlot);
    auto *linkRow = new QHBoxLayout(linkHolder);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->addStretch(1);
    m_forgot = new QPushButton(l10n::tr("forget_password"), linkHolder);
    m_forgot->setObjectName(QStringLiteral("adminForgotLink"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setProperty("variant", "inlineLink");
    // The link is hidden where no reset screen is registered; its page then looks as empty as the
    // loading one.
    m_forgot->setVisible(nav::registry().offers(nav::Id::AdminForgotPassword));
    connect(m_forgot, &QPushButton::clicked, this, [this] { openForgotPasswordDialog(); });
    linkRow->addWidget(m_forgot);
    m_hintSlot->addWidget(linkHolder);
    column->addWidget(m_hintSlot);

    const loginview::FormButtons buttons = loginview::backAndLoginButtons(
        this, [] { navigatorKey().pop(); }, [this] { submitLogin(); });
    m_back = buttons.back;
    m_login = buttons.login;
    column->addLayout(buttons.row);

    connect(&loginview::loginProvider(), &LoginProvider::changed, this, &AdminLoginForm::refresh);
    // Both calls come last because they use widgets made above, among them the two buttons and the
    // hint slot. refresh() also picks up provider state that was set before the signal was
    // connected.
    setCompact(compact);
    refresh();
}

// Can be called repeatedly when the available width changes. The logo is drawn anew from the SVG
// at 50 or 70 pixels and at the screen's pixel ratio, instead of scaling an existing pixmap.
void AdminLoginForm::setCompact(bool compact)
{
    layout()->setContentsMargins(compact ? 16 : 32, 16, compact ? 16 : 32, 16);
    const int logo = compact ? 50 : 70;
    m_logo->setPixmap(
        svgPixmap(QStringLiteral("assets/pos_logo.svg"), QSize(logo, logo), std::nullopt, devicePixelRatioF()));
    m_logo->setFixedSize(logo, logo);
    AppTextStyles::semiBold(compact ? 20 : 24).applyTo(m_title);
    m_back->setFixedHeight(compact ? 50 : 60);
    m_login->setFixedHeight(compact ? 50 : 60);
}

void AdminLoginForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears; the flag limits the fetch to the first
    // one, so returning to the form does not overwrite what was typed.
    if (m_started)
        return;
    m_started = true;
    // Delays the fetch until control is back in the event loop. With the form as context object,
    // the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { start(); });
}

// Awaits the admin record, which also stores the user id that submitLogin() later reads, and only
// then decides whether to fill in the password.
QCoro::Task<> AdminLoginForm::start()
{
    QPointer<AdminLoginForm> self(this);
    auto fetching = loginview::loginProvider().getAdminUserData();
    co_await std::move(fetching);
    if (!self)
        co_return;
    // The stored value is the text "true" and not a boolean. It marks that the default password
    // applies, so the field is filled with it; refresh() uses the same test to choose the hint.
    if (AppPref::getAdminPassword() == QLatin1String("true"))
        self->m_password->edit()->setText(loginview::loginProvider().defaultAdminPassword());
    self->m_startDone = true;
    self->refresh();
}

void AdminLoginForm::refresh()
{
    const LoginProvider &provider = loginview::loginProvider();
    m_password->setTextVisible(provider.isPasswordVisible());
    m_login->setBusy(staffBusy());
    // Until the admin record is loaded the slot stays on its empty page, since the stored flag
    // cannot yet be relied on to choose between the other two.
    PasswordHint hint = PasswordHint::loading;
    if (provider.isAdminDataLoaded())
        hint = AppPref::getAdminPassword() == QLatin1String("true") ? PasswordHint::defaultPassword
                                                                    : PasswordHint::forgotLink;
    // The provider signals many changes that leave the hint alone, and those stop here. Loading is
    // let through even when unchanged, so the first call also sets the page.
    if (hint == m_hint && hint != PasswordHint::loading)
        return;
    m_hint = hint;
    if (hint == PasswordHint::defaultPassword)
        m_defaultText->setText(
            l10n::tr("default_password_for_admin").toHtmlEscaped()
            + QStringLiteral(" <b style=\"color:%1\">%2</b>")
                  .arg(theme::color(theme::kBrandTeal).name(), provider.defaultAdminPassword().toHtmlEscaped()));
    m_hintSlot->setCurrentIndex(int(hint));
}

// Refreshes the login status first, then reads and checks the password, so text edited during the
// wait is what gets used. An empty password therefore costs a status check before its error
// appears.
QCoro::Task<> AdminLoginForm::submitLogin()
{
    if (staffBusy())
        co_return;
    if (!loginview::isOnline()) {
        CustomToast::showFailedCustomToast(loginview::noConnectionText());
        co_return;
    }
    QPointer<AdminLoginForm> self(this);
    // The administrator's id, which the admin record fetch stored at the start.
    const std::optional<QString> userId = AppPref::getUserId();
    auto refreshing = loginview::loginProvider().getIsUserLoggedIn(userId);
    co_await std::move(refreshing);
    // The password field belongs to the form, so nothing more can be done once the form is gone.
    if (!self)
        co_return;
    const QString password = self->m_password->text();
    if (password.isEmpty()) {
        self->m_password->setError(QString::fromLatin1("Password is required"));
        co_return;
    }
    // Removes the error left by an earlier empty attempt before the new one starts.
    self->m_password->setError(QString());
    auto running = runStaffLogin(self, password, false, std::nullopt);
    co_await std::move(running);
}

QCoro::Task<> AdminLoginForm::openForgotPasswordDialog()
{
    if (!loginview::isOnline()) {
        CustomToast::showFailedCustomToast(loginview::noConnectionText());
        co_return;
    }
    // The reset needs both the shop e-mail and the user id. They are trimmed first, so a value
    // made only of blanks counts as missing and ends in the toast.
    const QString email = AppPref::getShopEmail().value_or(QString()).trimmed();
    const QString userId = AppPref::getUserId().value_or(QString()).trimmed();
    if (email.isEmpty() || userId.isEmpty() || !nav::registry().offers(nav::Id::AdminForgotPassword)) {
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        co_return;
    }
    const QString storedName = AppPref::getShopName().value_or(QString()).trimmed();
    // A fixed name is passed on when no shop name is stored, so the reset screen does not receive
    // an empty one.
    const QString shopName = storedName.isEmpty() ? QString::fromLatin1("Tablorix") : storedName;
    QPointer<AdminLoginForm> self(this);
    auto resetting = nav::registry().call<nav::Id::AdminForgotPassword>(userId, email, shopName);
    const bool changed = co_await std::move(resetting);
    // The reset may take long. If it was cancelled, or the form has been destroyed or hidden
    // meanwhile, the field is left as it is and no toast appears.
    if (!changed || !self || !self->isVisible())
        co_return;
    self->m_password->edit()->clear();
    CustomToast::showCustomToast(l10n::tr("setting_password_changed_successfully"));
    self->m_password->edit()->setFocus();
    // Fetches the admin record again, so that the hint can follow the changed password. The task
    // is not awaited, as nothing here depends on its end.
    loginview::loginProvider().getAdminUserData();
}

AdminLoginScreen::AdminLoginScreen(QWidget *parent)
    : AuthFormScreen(QStringLiteral("adminLoginScreen"), new AdminLoginForm(false), parent)
{
}

// ---- cashier ----

CashierListDropdown::CashierListDropdown(nlohmann::ordered_json staffList, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(l10n::tr("choose_cashier"), this);
    AppTextStyles::body(14).applyTo(m_label);
    column->addWidget(m_label);
    // Page 0 holds the combo box and page 1 the spinner; isLoadingShown() and refresh() rely on
    // these indexes.
    m_stack = new QStackedWidget(this);
    m_stack->setFixedHeight(46);
    m_combo = new QComboBox(m_stack);
    m_combo->setObjectName(QStringLiteral("cashierCombo"));
    m_combo->setMinimumHeight(44);
    m_stack->addWidget(m_combo);
    auto *spinnerBox = new QWidget(m_stack);
    auto *spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->addWidget(new ProgressSpinner(28, theme::color(theme::kBrandTeal), spinnerBox), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerBox);
    column->addWidget(m_stack);
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so the
    // selection made in refresh() does not write back to the provider.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        const QString id = m_combo->itemData(index).toString();
        if (id.isEmpty())
            return;
        // A copy: each setter notifies, and the refresh rebuilds the entries.
        const QList<Entry> entries = m_entries;
        for (const Entry &entry : entries) {
            if (entry.id != id)
                continue;
            LoginProvider &provider = loginview::loginProvider();
            // Both values are needed later: login() passes the name to the sign-in as the selected
            // user and the id to the status check.
            provider.setSelectedStaff(entry.name);
            provider.setSelectedUserId(entry.id);
            return;
        }
    });
    connect(&loginview::loginProvider(), &LoginProvider::changed, this, &CashierListDropdown::refresh);
    setStaffList(std::move(staffList));
}

// Keeps the records that can be offered as cashiers, in list order. A record needs an id, a
// user_type of "1" and a non-empty name; for example id "7", type "1" and name "Ana" become the
// entry ("7", "Ana"). Anything other than an array gives an empty list.
QList<CashierListDropdown::Entry> CashierListDropdown::entriesOf(const nlohmann::ordered_json &staffList)
{
    QList<Entry> entries;
    if (!staffList.is_array())
        return entries;
    for (const auto &record : staffList) {
        if (!record.is_object() || !record.contains("id"))
            continue;
        if (textform::text(record, "user_type") != QLatin1String("1"))
            continue;
        // Only a numeric status of 0 excludes the record; one without a status stays in the list.
        const auto status = record.find("status");
        if (status != record.end() && status->is_number() && status->get<double>() == 0)
            continue;
        const QString name = textform::text(record, "user_name");
        if (name.isEmpty())
            continue;
        entries.append({textform::text(record, "id"), name});
    }
    return entries;
}

void CashierListDropdown::setStaffList(nlohmann::ordered_json staffList)
{
    // The full list is kept, as refresh() derives the entries from it again on each provider
    // change.
    m_staff = std::move(staffList);
    refresh();
}

bool CashierListDropdown::isLoadingShown() const
{
    return m_stack->currentIndex() == 1;
}

void CashierListDropdown::refresh()
{
    const LoginProvider &provider = loginview::loginProvider();
    m_stack->setCurrentIndex(provider.isPosUserLoading() ? 1 : 0);
    m_entries = entriesOf(m_staff);
    // Clearing and refilling the combo box moves its current index; the flag makes the selection
    // handler ignore anything that arrives meanwhile.
    m_refreshing = true;
    m_combo->clear();
    for (const Entry &entry : std::as_const(m_entries))
        m_combo->addItem(entry.name, entry.id);
    m_combo->setPlaceholderText(l10n::tr(m_entries.isEmpty() ? "no_cashier_available" : "select_cashier"));
    m_combo->setEnabled(!m_entries.isEmpty());
    // The selected name is looked up first, and the stored user id serves when no entry has that
    // name. If the id is not in the list either, findData() returns -1, which clears the selection
    // so that the placeholder shows.
    std::optional<QString> shown;
    if (provider.selectedStaff() && !m_entries.isEmpty())
        for (const Entry &entry : std::as_const(m_entries))
            if (entry.name == *provider.selectedStaff()) {
                shown = entry.id;
                break;
            }
    if (!shown)
        shown = provider.selectedUserId();
    m_combo->setCurrentIndex(shown ? m_combo->findData(*shown) : -1);
    m_refreshing = false;
}

CashierLoginForm::CashierLoginForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cashierLoginForm"));
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(loginview::logoLabel(50, 50, this), 0, Qt::AlignHCenter);
    column->addWidget(loginview::styledLabel(l10n::tr("cashier_login"), AppTextStyles::semiBold(24), this));
    // Starts with an empty array, so the box is disabled and says that no cashier is available
    // until start() delivers the list.
    m_dropdown = new CashierListDropdown(nlohmann::ordered_json::array(), this);
    column->addWidget(m_dropdown);

    auto *pins = new QHBoxLayout;
    pins->setSpacing(12);
    pins->addStretch(1);
    for (int i = 0; i < kPinLength; ++i) {
        auto *box = new QLabel(this);
        box->setObjectName(QStringLiteral("pinBox"));
        box->setFixedSize(52, 52);
        box->setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(20).applyTo(box);
        m_boxes.append(box);
        pins->addWidget(box);
    }
    pins->addStretch(1);
    column->addLayout(pins);

    auto *keypad = new QGridLayout;
    keypad->setSpacing(8);
    // The labels double as commands: onKeyTap() compares their text and key() searches by it.
    // Translating them here would stop "Clear" and "Delete" from working.
    const QStringList labels = {QStringLiteral("1"),     QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"),     QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"),     QStringLiteral("8"), QStringLiteral("9"),
                                QStringLiteral("Clear"), QStringLiteral("0"), QStringLiteral("Delete")};
    for (int i = 0; i < labels.size(); ++i) {
        const QString &label = labels[i];
        auto *key = new QPushButton(label, this);
        key->setAutoDefault(false);
        // Keys take no keyboard focus, so tapping them leaves it where it was.
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumHeight(48);
        const bool action = label == QLatin1String("Clear") || label == QLatin1String("Delete");
        key->setProperty("variant", action ? "keypadAction" : "keypadKey");
        AppTextStyles::semiBold(18).applyTo(key);
        // The label is captured by value, because the list it refers to ends with the constructor
        // while the key lives on.
        connect(key, &QPushButton::clicked, this, [this, label] { onKeyTap(label); });
        m_keys.append(key);
        // Three keys to a row: "0" has index 10 and lands in row 3, column 1, between "Clear" and
        // "Delete".
        keypad->addWidget(key, i / 3, i % 3);
    }
    column->addLayout(keypad);

    const loginview::FormButtons buttons = loginview::backAndLoginButtons(
        this,
        [] {
            // The provider outlives this form, so its staff login state is reset before leaving;
            // otherwise it would still be there on the next visit.
            loginview::loginProvider().resetStaffLoginState();
            navigatorKey().pop();
        },
        [this] { login(); });
    m_back = buttons.back;
    m_login = buttons.login;
    m_back->setFixedHeight(50);
    m_login->setFixedHeight(50);
    column->addLayout(buttons.row);

    connect(&loginview::loginProvider(), &LoginProvider::changed, this, &CashierLoginForm::refresh);
    refresh();
}

// Finds a key by its exact label; the result is null when no key carries it.
QPushButton *CashierLoginForm::key(const QString &label) const
{
    for (QPushButton *key : m_keys)
        if (key->text() == label)
            return key;
    return nullptr;
}

void CashierLoginForm::onKeyTap(const QString &label)
{
    LoginProvider &provider = loginview::loginProvider();
    if (label == QLatin1String("Clear")) {
        provider.clearPin();
    } else if (label == QLatin1String("Delete")) {
        provider.deletePinDigit();
    } else {
        bool digit = false;
        // Only labels that parse as a number reach the PIN; an unknown label is ignored.
        label.toInt(&digit);
        if (digit)
            provider.addPinDigit(label);
    }
}

// Redraws the PIN from the provider, which owns the digits. With the digits "1" and "2" entered
// and the index at 2, boxes 0 and 1 show a dot and the filled look, and boxes 2 and 3 stay empty.
void CashierLoginForm::refresh()
{
    const LoginProvider &provider = loginview::loginProvider();
    const QStringList digits = provider.pinDigits();
    for (int i = 0; i < m_boxes.size(); ++i) {
        // Digits are never shown.
        m_boxes[i]->setText(i < digits.size() && !digits[i].isEmpty() ? QStringLiteral("\u25CF") : QString());
        AppStyle::setLook(m_boxes[i], "filled", i < provider.currentPinIndex());
    }
    m_login->setBusy(staffBusy());
}

void CashierLoginForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] { start(); });
}

QCoro::Task<> CashierLoginForm::start()
{
    QPointer<CashierLoginForm> self(this);
    LoginProvider &provider = loginview::loginProvider();
    // Drops digits the shared provider may still hold from an earlier visit, before the network is
    // even checked.
    provider.clearPin();
    if (!loginview::isOnline()) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_no_internet_connection"));
        // Offline the list is not fetched and the start still counts as done. No wait has happened
        // yet, so the member can be set without the guard used below.
        m_startDone = true;
        co_return;
    }
    auto fetching = provider.getAllPOSUser();
    nlohmann::ordered_json staff = co_await std::move(fetching);
    if (!self)
        co_return;
    self->m_dropdown->setStaffList(std::move(staff));
    self->m_startDone = true;
}

// Checks the cashier and the PIN length before any request goes out. The PIN, name and id are all
// copied before the wait, so keys tapped or a cashier chosen during the status check do not alter
// this attempt.
QCoro::Task<> CashierLoginForm::login()
{
    if (staffBusy())
        co_return;
    LoginProvider &provider = loginview::loginProvider();
    const QString pin = provider.getPinValue();
    const std::optional<QString> cashier = provider.selectedStaff();
    if (!cashier) {
        CustomToast::showFailedCustomToast(l10n::tr("auth_please_select_a_cashier"));
        co_return;
    }
    if (pin.size() != kPinLength) {
        CustomToast::showFailedCustomToast(l10n::tr("auth_please_enter_4_digit_pin"));
        co_return;
    }
    QPointer<CashierLoginForm> self(this);
    const std::optional<QString> userId = provider.selectedUserId();
    auto refreshing = provider.getIsUserLoggedIn(userId);
    co_await std::move(refreshing);
    // The form may be gone by now, in which case the guard yields null; runStaffLogin accepts that
    // and would open its dialog without a parent.
    auto running = runStaffLogin(self, pin, true, cashier);
    co_await std::move(running);
}

CashierLoginScreen::CashierLoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cashierLoginScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new CashierLoginForm;
    layout->addWidget(new AuthSplitLayout(m_form, this));
}
