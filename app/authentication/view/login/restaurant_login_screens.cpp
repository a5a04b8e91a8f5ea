/*
 * Builds the restaurant's two entry screens: the cards that lead to the admin or cashier login,
 * support and logout, and the e-mail and password form. The form keeps little state of its own:
 * mode, remember-me, password visibility and saved logins live in the shared LoginProvider, whose
 * changed signal makes refresh() redraw them. User actions write to the provider or go through
 * submitLogin(), which branches to the restaurant or the partner login. Partner and support
 * features are reached through the navigation registry and are asked for with offers() first, so
 * both screens work without them.
 */
#include "authentication/view/login/restaurant_login_screens.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/login/forgot_password_dialogs.h"
#include "authentication/view/login/login_mode_toggle.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login/staff_login_screens.h"
#include "authentication/view/login_view_support.h"
#include "shared/navigation/app_registry.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/login_widgets.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

using loginview::LabeledField;

namespace {

// Shared by all forms and read when a restaurant login starts; setSlowLoginNotice() changes it.
std::chrono::milliseconds g_slowLoginNotice{20000};
constexpr int kSuggestionsMaxHeight = 200;

}   // namespace

// ---- option cards ----

LoginOptionCard::LoginOptionCard(const QString &label, const QString &icon, bool danger, QWidget *parent)
    : QFrame(parent), m_icon(icon)
{
    setObjectName(QStringLiteral("loginOptionCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 14, 10, 14);
    column->setSpacing(8);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_label = new QLabel(label, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setObjectName(QStringLiteral("optionLabel"));
    m_label->setProperty("danger", danger);
    column->addWidget(m_label);
    setCompact(false);
}

// Renders the icon anew from its file at the target size and the screen's pixel ratio, rather than
// scaling an old pixmap, so it stays sharp in both sizes.
void LoginOptionCard::setCompact(bool compact)
{
    const int icon = compact ? 25 : 30;
    m_picture->setPixmap(svgPixmap(m_icon, QSize(icon, icon), std::nullopt, devicePixelRatioF()));
    m_picture->setFixedSize(icon, icon);
    AppTextStyles::semiBold(compact ? 14 : 16).applyTo(m_label);
    // At most two lines.
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2 + 2);
}

// Dragging off the card before letting go cancels the click, as with an ordinary button.
void LoginOptionCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

RestaurantLoginOptionWidget::RestaurantLoginOptionWidget(bool compact, QWidget *parent)
    : QWidget(parent), m_compact(compact)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(20);
    column->addStretch(1);
    m_logo = loginview::logoLabel(50, 50, this);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_title = loginview::styledLabel(l10n::tr("restaurant_login_options"), AppTextStyles::semiBold(24), this);
    m_title->setObjectName(QStringLiteral("optionsTitle"));
    column->addWidget(m_title);

    m_admin = new LoginOptionCard(l10n::tr("admin"), QStringLiteral("assets/admin.svg"), false, this);
    m_cashier = new LoginOptionCard(l10n::tr("cashier_login"), QStringLiteral("assets/cw.svg"), false, this);
    m_logout = new LoginOptionCard(l10n::tr("logout"), QStringLiteral("assets/logoutIcon.svg"), true, this);
    connect(m_admin, &LoginOptionCard::clicked, this, [] { navigatorKey().push(new AdminLoginScreen); });
    connect(m_cashier, &LoginOptionCard::clicked, this, [] { navigatorKey().push(new CashierLoginScreen); });
    connect(m_logout, &LoginOptionCard::clicked, this, [this] {
        auto *dialog = new LogOutDialog(QStringLiteral("Outlet"), window());
        // open() returns at once and nothing here keeps the pointer, so the dialog deletes itself
        // when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    // Without a support feature no card is made, which is why the code below checks m_support
    // before using it.
    if (nav::registry().offers(nav::Id::SupportTicket)) {
        m_support = new LoginOptionCard(l10n::tr("support"), QStringLiteral("assets/support.svg"), false, this);
        connect(m_support, &LoginOptionCard::clicked, this, [] {
            if (QWidget *screen = nav::registry().call<nav::Id::SupportTicket>())
                navigatorKey().push(screen);
        });
    }

    // Adds one centred line of cards; a null second card leaves the first alone in the middle.
    auto row = [this, column](LoginOptionCard *first, LoginOptionCard *second) {
        auto *line = new QHBoxLayout;
        line->setSpacing(16);
        line->addStretch(1);
        line->addWidget(first);
        if (second)
            line->addWidget(second);
        line->addStretch(1);
        column->addLayout(line);
    };
    row(m_admin, m_cashier);
    // With support the second line reads support, logout; without it, logout stands alone.
    row(m_support ? m_support : m_logout, m_support ? m_logout : nullptr);
    column->addStretch(1);
    // Comes last because it restyles and sizes the cards, which must exist by then.
    setCompact(compact);
}

void RestaurantLoginOptionWidget::setCompact(bool compact)
{
    m_compact = compact;
    AppTextStyles::semiBold(compact ? 20 : 24).applyTo(m_title);
    for (LoginOptionCard *card : {m_admin, m_cashier, m_support, m_logout})
        if (card)
            card->setCompact(compact);
    sizeCards();
}

void RestaurantLoginOptionWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeCards();
}

// The width follows the window, not this widget: a window of 1200 gives cards of 180, a compact
// one of 400 gives 160. At 600 in the normal layout 15% would be 90, so the floor of 120 applies.
void RestaurantLoginOptionWidget::sizeCards()
{
    const double screen = Responsive::windowWidth(this);
    const int width = qMax(120, int(screen * (m_compact ? 0.40 : 0.15)));
    for (LoginOptionCard *card : {m_admin, m_cashier, m_support, m_logout})
        if (card)
            card->setFixedWidth(width);
}

RestaurantLoginOptionScreen::RestaurantLoginOptionScreen(QWidget *parent)
    : AuthFormScreen(QStringLiteral("restaurantLoginOptionScreen"), new RestaurantLoginOptionWidget(false), parent)
{
}

// ---- sign-in form ----

RestaurantLoginForm::RestaurantLoginForm(LoginMode initialMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("restaurantLoginForm"));
    setMaximumWidth(560);
    LoginProvider &provider = loginview::loginProvider();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->addWidget(loginview::logoLabel(50, 50, this), 0, Qt::AlignHCenter);
    m_title = loginview::styledLabel(QString(), AppTextStyles::semiBold(24), this);
    m_title->setObjectName(QStringLiteral("loginTitle"));
    column->addWidget(m_title);
    m_toggle = new LoginModeToggle(
        initialMode, [this](LoginMode mode) { onModeChanged(mode); }, this);
    // With no partner login on offer there is nothing to switch to, so the toggle is hidden; it
    // still exists, and refresh() can set it without a check.
    m_toggle->setVisible(partnerOffered());
    column->addWidget(m_toggle);

    m_email = new LabeledField(l10n::tr("email_id"), l10n::tr("enter_email"), false, this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    m_password = new LabeledField(l10n::tr("password"), l10n::tr("enter_password"), true, this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    column->addWidget(m_password);
    connect(m_email->edit(), &QLineEdit::returnPressed, m_password->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submitLogin(); });
    connect(m_password, &LabeledField::eyeClicked, this,
            [] { loginview::loginProvider().setIsPasswordVisible(!loginview::loginProvider().isPasswordVisible()); });

    // Remembered logins: every one while the field is empty, else those whose id holds the text.
    m_logins = new QStringListModel(this);
    // Owned by the form, not by the line edit: QLineEdit deletes a completer that is its own child
    // when another is set, and refresh() takes this one off in partner mode and puts it back
    // later.
    m_completer = new QCompleter(m_logins, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->popup()->setMaximumHeight(kSuggestionsMaxHeight);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &loginId) { chooseSuggestion(loginId); });
    connect(m_email->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // QLineEdit offers no completions for empty text by itself, so the whole list is asked for
        // here once the user deletes the last character. textEdited is not sent for setText() or
        // clear(), so filling the form by code does not trigger this. In partner mode the field
        // has no completer and nothing opens.
        if (text.isEmpty() && m_email->edit()->completer()) {
            m_completer->setCompletionPrefix(QString());
            m_completer->complete();
        }
    });

    auto *row = new QHBoxLayout;
    m_remember = new QCheckBox(l10n::tr("remember_me"), this);
    m_remember->setObjectName(QStringLiteral("rememberMe"));
    connect(m_remember, &QCheckBox::toggled, this, [](bool on) { loginview::loginProvider().setIsRememberMe(on); });
    row->addWidget(m_remember);
    row->addStretch(1);
    m_forgot = new QPushButton(l10n::tr("forget_password"), this);
    m_forgot->setObjectName(QStringLiteral("forgotLink"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setProperty("variant", "inlineLink");
    connect(m_forgot, &QPushButton::clicked, this, &RestaurantLoginForm::openForgetPasswordDialog);
    row->addWidget(m_forgot);
    column->addLayout(row);

    const loginview::FormButtons buttons = loginview::backAndLoginButtons(
        this, [] { navigatorKey().pop(); }, [this] { submitLogin(); });
    m_back = buttons.back;
    m_login = buttons.login;
    column->addSpacing(6);
    column->addLayout(buttons.row);
    // The widgets whose height setCompact() changes.
    m_sized = {m_back, m_login};

    connect(&provider, &LoginProvider::changed, this, &RestaurantLoginForm::refresh);
    setCompact(false);
    refresh();
}

bool RestaurantLoginForm::partnerOffered() const
{
    return nav::registry().offers(nav::Id::PartnerLogin);
}

void RestaurantLoginForm::setCompact(bool compact)
{
    layout()->setContentsMargins(compact ? 16 : 32, 16, compact ? 16 : 32, 16);
    for (QWidget *button : std::as_const(m_sized))
        button->setFixedHeight(compact ? 50 : 60);
    m_toggle->setCompact(compact);
}

void RestaurantLoginForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing resets the form; coming back to it from another screen leaves the
    // choices as they are.
    if (m_started)
        return;
    m_started = true;
    // After the first frame: a previous visit's choices never carry over.
    QTimer::singleShot(0, this, [] {
        LoginProvider &provider = loginview::loginProvider();
        provider.setLoginMode(LoginMode::restaurant);
        provider.setIsRememberMe(false);
        provider.loadSavedAdminLogins();
    });
}

// Copies the provider's state into the widgets. It runs at each provider change, so it must be
// cheap to repeat and must not write back to the provider.
void RestaurantLoginForm::refresh()
{
    const LoginProvider &provider = loginview::loginProvider();
    const bool partner = provider.loginMode() == LoginMode::partner;
    m_title->setText(l10n::tr(partner ? "partner_login" : "restaurant_login"));
    m_toggle->setMode(provider.loginMode());
    m_remember->setVisible(!partner);
    {
        // Without the blocker setChecked() would emit toggled, whose handler hands the value
        // straight back to the provider.
        const QSignalBlocker quiet(m_remember);
        m_remember->setChecked(provider.isRememberMe());
    }
    m_password->setTextVisible(provider.isPasswordVisible());
    QStringList ids;
    for (const auto &entry : provider.adminDataList())
        ids.append(entry.value(QStringLiteral("loginId")));
    // Setting the list resets the model and would disturb an open popup, so it is replaced only
    // when the ids differ.
    if (m_logins->stringList() != ids)
        m_logins->setStringList(ids);
    // Saved logins belong to the restaurant side, so partner mode gets no suggestions.
    m_email->edit()->setCompleter(partner ? nullptr : m_completer);
    // The partner login keeps its busy state elsewhere. offers() comes first, so the call is made
    // only when the entry is there.
    const bool partnerBusy =
        nav::registry().offers(nav::Id::PartnerIsLoggingIn) && nav::registry().call<nav::Id::PartnerIsLoggingIn>();
    m_login->setBusy(provider.isLoading() || partnerBusy);
}

// Applies the completer's rule to the stored ids without opening the popup: case is ignored and
// the text may stand anywhere, so "Bar" finds both "bar1" and "sidebar". Empty text returns the
// full list.
QStringList RestaurantLoginForm::suggestionsFor(const QString &typed) const
{
    QStringList matches;
    const QString needle = typed.toLower();
    for (const QString &id : m_logins->stringList())
        if (needle.isEmpty() || id.toLower().contains(needle))
            matches.append(id);
    return matches;
}

// Fills in both the id and its saved password from the first entry with that id; an unknown id
// leaves the fields as they are.
void RestaurantLoginForm::chooseSuggestion(const QString &loginId)
{
    for (const auto &entry : loginview::loginProvider().adminDataList()) {
        if (entry.value(QStringLiteral("loginId")) != loginId)
            continue;
        m_email->edit()->setText(loginId);
        m_password->edit()->setText(entry.value(QStringLiteral("loginPassword")));
        return;
    }
}

void RestaurantLoginForm::onModeChanged(LoginMode mode)
{
    LoginProvider &provider = loginview::loginProvider();
    // Tapping the current mode must not wipe what has been typed.
    if (mode == provider.loginMode())
        return;
    m_email->setError(QString());
    m_password->setError(QString());
    // What was typed for one kind of login is not carried over to the other.
    m_email->edit()->clear();
    m_password->edit()->clear();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // Comes last, so that the fields are already empty when the provider announces the new mode.
    provider.setLoginMode(mode);
}

// Checks both fields before returning, so both errors can show at once. Each check also clears the
// old error when the field is now in order, and the result is read back from those errors.
bool RestaurantLoginForm::validate()
{
    const QString email = m_email->text();
    if (email.isEmpty())
        m_email->setError(QString::fromLatin1("Email is required"));
    else if (!loginview::looksLikeEmail(email))
        m_email->setError(QString::fromLatin1("Please enter a valid email"));
    else
        m_email->setError(QString());
    m_password->setError(m_password->text().isEmpty() ? QString::fromLatin1("Password is required") : QString());
    return m_email->error().isEmpty() && m_password->error().isEmpty();
}

// The single entry for the button and for Enter in the password field. Nothing of the form is used
// after the waits, so the form may be destroyed while a login runs.
QCoro::Task<> RestaurantLoginForm::submitLogin()
{
    LoginProvider &provider = loginview::loginProvider();
    // m_submitting covers this form's own run from validation to answer, and isLoading() covers a
    // login the shared provider already has in progress.
    if (provider.isLoading() || m_submitting)
        co_return;
    if (!loginview::isOnline()) {
        CustomToast::showFailedCustomToast(loginview::noConnectionText());
        co_return;
    }
    if (provider.loginMode() == LoginMode::partner) {
        const bool busy =
            nav::registry().offers(nav::Id::PartnerIsLoggingIn) && nav::registry().call<nav::Id::PartnerIsLoggingIn>();
        if (!busy) {
            auto running = handlePartnerLogin();
            co_await std::move(running);
        }
        co_return;
    }
    auto running = handleRestaurantLogin();
    co_await std::move(running);
}

// On success m_submitting is left true, and the calling handler has to clear it once its login
// ends. A failed check returns before the flag is set, so the user can correct the fields and
// submit again.
std::optional<RestaurantLoginForm::Credentials> RestaurantLoginForm::beginSubmit()
{
    if (!validate()) {
        CustomToast::showFailedCustomToast(l10n::tr("auth_please_fill_all_the_fields"));
        return std::nullopt;
    }
    m_submitting = true;
    return Credentials{m_email->text().trimmed(), m_password->text().trimmed()};
}

QCoro::Task<> RestaurantLoginForm::handleRestaurantLogin()
{
    const std::optional<Credentials> credentials = beginSubmit();
    if (!credentials)
        co_return;
    QPointer<RestaurantLoginForm> self(this);
    // The login goes on after the notice; its outcome still takes effect.
    auto finished = std::make_shared<bool>(false);
    // Tied to the provider rather than the form, so the notice still comes if the form closes
    // during the wait. With the default of 20 seconds, an answer after 25 means the toast at 20
    // and the login's result at 25.
    QTimer::singleShot(g_slowLoginNotice, &loginview::loginProvider(), [finished] {
        if (!*finished)
            CustomToast::showFailedCustomToast(loginview::noConnectionText());
    });
    auto login = loginview::loginProvider().restaurantLogin(credentials->email, credentials->password);
    co_await std::move(login);
    *finished = true;
    // The form may be gone by now; the flag is cleared only if it still exists.
    if (self)
        self->m_submitting = false;
}

QCoro::Task<> RestaurantLoginForm::handlePartnerLogin()
{
    const std::optional<Credentials> credentials = beginSubmit();
    if (!credentials)
        co_return;
    QPointer<RestaurantLoginForm> self(this);
    // The partner holder is not the one this form listens to.
    m_login->setBusy(true);
    auto login = nav::registry().call<nav::Id::PartnerLogin>(credentials->email, credentials->password);
    const bool ok = co_await std::move(login);
    // If the form was closed during the wait, the restaurant list is not opened, even after a
    // successful login.
    if (!self)
        co_return;
    self->m_submitting = false;
    // Works out the button's busy state afresh, undoing the setBusy(true) above once neither login
    // is running.
    self->refresh();
    // The list opens only after a successful login, and only if the registry offers it and returns
    // a screen.
    if (ok && nav::registry().offers(nav::Id::PartnerRestaurantList))
        if (QWidget *list = nav::registry().call<nav::Id::PartnerRestaurantList>())
            navigatorKey().push(list);
}

void RestaurantLoginForm::openForgetPasswordDialog()
{
    if (loginview::loginProvider().loginMode() == LoginMode::partner) {
        // The partner side receives the address already typed, and nothing happens if it offers no
        // such dialog. The restaurant dialog below starts with an empty field.
        nav::registry().callIfOffered<nav::Id::OpenPartnerForgotPassword>(m_email->text().trimmed());
        return;
    }
    auto *dialog = new ForgotPasswordDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Takes effect from the next restaurant login; a timer already running keeps its old delay.
void RestaurantLoginForm::setSlowLoginNotice(std::chrono::milliseconds after)
{
    g_slowLoginNotice = after;
}

RestaurantLoginScreen::RestaurantLoginScreen(QWidget *parent)
    : AuthFormScreen(QStringLiteral("restaurantLoginScreen"), new RestaurantLoginForm(LoginMode::restaurant), parent)
{
}
