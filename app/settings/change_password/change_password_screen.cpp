/*
 * Shows the password form beside a banner, or a loader while the users are being fetched. State
 * lives in the provider: input from the widgets goes to it, it emits changed(), and sync() redraws
 * the whole view from it. Only the typed texts stay in the line edits, and they are passed along
 * with each check. Because redrawing and clearing also alter those edits, m_filling marks the
 * screen's own changes so that check() does not answer them. The first showing resets the provider
 * and then loads the users.
 */
#include "settings/change_password/change_password_screen.h"

#include "localization/app_localizations.h"
#include "settings/change_password/change_password_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QIcon>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace settings {

namespace {

// The values are the stack's indexes, so the loader must be added to m_pages before the form.
enum Page { LoaderPage = 0, FormPage = 1 };

constexpr int kButtonHeight = 50;
constexpr int kDropDownMaxWidth = 800;
constexpr int kMenuMaxHeight = 350;
constexpr int kBannerMaxWidth = 500;
constexpr int kTickHeight = 25;
constexpr int kEyeSize = 22;

const QString kTitleKey = QStringLiteral("setting_change_password");

}   // namespace

// A titled digit field with a tick, an eye button and a note. It keeps no shown or hidden state of
// its own: the eye only emits toggleShown, and the look changes when the owner calls show() with
// the new values.
ChangePasswordCustomTextField::ChangePasswordCustomTextField(const QString &title, const QString &objectName,
                                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(title, this);
    AppTextStyles::semiBold(14).applyTo(label);
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("pinField"));
    m_field->setPlaceholderText(l10n::tr("setting_enter_new_password"));
    // The pattern also accepts an empty text, so the user can delete everything. The input hints
    // below only advise an on-screen keyboard; the validator is what stops letters typed on a real
    // one.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*$")), m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    row->addWidget(m_field, 1);
    m_tick = new QLabel(this);
    m_tick->setObjectName(QStringLiteral("pinTick"));
    m_tick->setPixmap(
        svgPixmap(QStringLiteral("assets/ticked.svg"), QSize(kTickHeight, kTickHeight), {}, devicePixelRatioF()));
    row->addWidget(m_tick);
    m_eye = new QToolButton(this);
    m_eye->setObjectName(QStringLiteral("pinEye"));
    m_eye->setAutoRaise(true);
    connect(m_eye, &QToolButton::clicked, this, &ChangePasswordCustomTextField::toggleShown);
    row->addWidget(m_eye);
    column->addLayout(row);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("pinNote"));
    column->addWidget(m_note);
}

void ChangePasswordCustomTextField::show(bool shown, bool correct, int maxLength, const QString &note)
{
    m_field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // A limit of 0 means none and falls back to 32767, QLineEdit's own default. Qt cuts a text
    // that is longer than a newly set limit, which can fire textChanged from inside a redraw.
    m_field->setMaxLength(maxLength > 0 ? maxLength : 32767);
    m_tick->setVisible(correct);
    // An open teal eye while shown, a crossed grey one while hidden.
    m_eye->setIcon(
        QIcon(svgPixmap(shown ? QStringLiteral("assets/eye.svg") : QStringLiteral("assets/settings/eye_off.svg"),
                        QSize(kEyeSize, kEyeSize), QColor::fromRgba(shown ? theme::kBrandTeal : theme::kGrey500),
                        devicePixelRatioF())));
    m_eye->setIconSize(QSize(kEyeSize, kEyeSize));
    m_eye->setToolTip(l10n::tr(shown ? "setting_hide_password" : "setting_show_password"));
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

// Destroying the unique_ptr needs the complete SettingsAppBars type, which is included here.
ChangePasswordScreen::~ChangePasswordScreen() = default;

// Builds the app bars, the loader page and the form page, then connects to the provider. The
// connection and first sync() come last because sync() touches the combo box, both fields and the
// button, which must exist by then.
ChangePasswordScreen::ChangePasswordScreen(ChangePasswordProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ChangePasswordScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr(kTitleKey), column, this, bars);

    m_pages = new QStackedWidget(this);
    // First in, so it takes index 0, LoaderPage.
    m_pages->addWidget(commonLoader(m_pages));
    auto *page = new QWidget(m_pages);
    auto *halves = new QHBoxLayout(page);
    halves->setContentsMargins(16, 16, 16, 16);
    halves->setSpacing(24);
    m_banner = new QWidget(page);
    auto *bannerColumn = new QVBoxLayout(m_banner);
    bannerColumn->addStretch(1);
    auto *picture = new QLabel(m_banner);
    // Half of 500 gives a picture of 250 by 250, drawn for the screen's pixel ratio so that it
    // stays sharp.
    picture->setPixmap(svgPixmap(QStringLiteral("assets/images/secure_password_banner.svg"),
                                 QSize(kBannerMaxWidth / 2, kBannerMaxWidth / 2), {}, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    bannerColumn->addWidget(picture);
    auto *headline = new QLabel(l10n::tr("setting_secure_your_account"), m_banner);
    headline->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(22).applyTo(headline);
    bannerColumn->addWidget(headline);
    auto *line = new QLabel(l10n::tr("setting_choose_a_strong_password_and_keep_your_account_safe"), m_banner);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    bannerColumn->addWidget(line);
    bannerColumn->addStretch(1);
    halves->addWidget(m_banner, 1);

    auto *scroller = new QScrollArea(page);
    scroller->setFrameShape(QFrame::NoFrame);
    // The form follows the width of its half, so only its height can call for scrolling; the
    // horizontal bar is switched off.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(buildForm(scroller));
    halves->addWidget(scroller, 1);
    m_pages->addWidget(page);
    column->addWidget(m_pages, 1);

    connect(&m_provider, &ChangePasswordProvider::changed, this, &ChangePasswordScreen::sync);
    // The provider may have been used before this screen existed, so its present state is drawn
    // without waiting for a signal.
    sync();
}

// Creates the card with the user list, both password fields and the button, and wires each to the
// provider or to a method of this screen.
QWidget *ChangePasswordScreen::buildForm(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("changePasswordCard"));
    // The selector names the card's object, so the white background and round corners do not
    // spread to the widgets inside it.
    card->setStyleSheet(QStringLiteral("#changePasswordCard { background: white; border-radius: 12px; }"));
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(14);
    auto *userLabel = new QLabel(l10n::tr("setting_select_user"), card);
    AppTextStyles::semiBold(14).applyTo(userLabel);
    form->addWidget(userLabel);
    m_users = new QComboBox(card);
    m_users->setObjectName(QStringLiteral("userDropDown"));
    m_users->setMaximumWidth(kDropDownMaxWidth);
    auto *menu = new QListView(m_users);
    menu->setMaximumHeight(kMenuMaxHeight);
    m_users->setView(menu);
    // activated fires for a choice by the user only, so the setCurrentIndex in sync() does not
    // come back here as a choice.
    connect(m_users, &QComboBox::activated, this, &ChangePasswordScreen::chooseUser);
    form->addWidget(m_users);
    m_newPassword =
        new ChangePasswordCustomTextField(l10n::tr("setting_new_password"), QStringLiteral("newPasswordField"), card);
    // textChanged also fires when the code sets the text, unlike textEdited, which is why check()
    // looks at m_filling.
    connect(m_newPassword->field(), &QLineEdit::textChanged, this, &ChangePasswordScreen::check);
    connect(m_newPassword, &ChangePasswordCustomTextField::toggleShown, this,
            [this] { m_provider.setIsShowNewPassword(!m_provider.isShowNewPassword()); });
    form->addWidget(m_newPassword);
    m_confirmPassword = new ChangePasswordCustomTextField(l10n::tr("setting_confirm_password"),
                                                          QStringLiteral("confirmPasswordField"), card);
    connect(m_confirmPassword->field(), &QLineEdit::textChanged, this, &ChangePasswordScreen::check);
    connect(m_confirmPassword, &ChangePasswordCustomTextField::toggleShown, this,
            [this] { m_provider.setIsShowConfirmPassword(!m_provider.isShowConfirmPassword()); });
    form->addWidget(m_confirmPassword);
    m_update = new QPushButton(l10n::tr("setting_update_password"), card);
    m_update->setObjectName(QStringLiteral("updatePasswordButton"));
    m_update->setProperty("variant", QStringLiteral("primary"));
    m_update->setFixedHeight(kButtonHeight);
    connect(m_update, &QPushButton::clicked, this, &ChangePasswordScreen::update);
    form->addWidget(m_update);
    form->addStretch(1);
    return card;
}

void ChangePasswordScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitWidth();
    // Qt sends a show event each time the widget reappears; the flag limits the reset and the load
    // to the first one, so returning to this widget does not wipe the form.
    if (m_started)
        return;
    m_started = true;
    // After the first frame: a fresh start and a fresh list of users.
    QTimer::singleShot(0, this, [this] {
        // The reset comes first so that the load's choice of the first user is not undone. With
        // this screen as context, neither the timer nor the task's callback runs once the screen
        // is gone.
        m_provider.resetAllFields();
        QCoro::connect(m_provider.getAllPOSUser(), this, [] {});
    });
}

void ChangePasswordScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

// Runs on showing and on each resize. On a phone width the banner is hidden, and the form, which
// otherwise shares the row equally, gets all of it.
void ChangePasswordScreen::fitWidth()
{
    const bool phone = Responsive::isMobile(this);
    m_appBars->showFor(phone);
    m_banner->setVisible(!phone);
}

// Redraws everything from the provider and can be run at any time with the same result. m_filling
// stays set throughout, since a new length limit may cut a text and so call check(), which would
// emit changed() and enter this method again.
void ChangePasswordScreen::sync()
{
    m_pages->setCurrentIndex(m_provider.isPosUsersLoading() ? LoaderPage : FormPage);
    m_filling = true;
    const QList<ChangePasswordProvider::PosUser> &users = m_provider.posUsers();
    // Each keystroke leads here through check(), so the list is rebuilt only when its length, an
    // id or a name differs. The loop stops at the first difference.
    bool same = m_users->count() == users.size();
    for (int i = 0; same && i < users.size(); ++i)
        same = m_users->itemData(i).toString() == users.at(i).id && m_users->itemText(i) == users.at(i).userName;
    if (!same) {
        m_users->clear();
        for (const ChangePasswordProvider::PosUser &user : users)
            m_users->addItem(user.userName, user.id);
    }
    const std::optional<QString> &selected = m_provider.selectedUserId();
    // Index -1 shows no choice. findData gives the same -1 for an id that is not in the list, as
    // while the list is still empty.
    m_users->setCurrentIndex(selected ? m_users->findData(*selected) : -1);
    const bool admin = m_provider.isAdminUserSelected();
    // 0 lifts the limit for the administrator, whose password has a minimum and no maximum; a PIN
    // field stops at four characters.
    const int limit = admin ? 0 : ChangePasswordProvider::kPinLength;
    const QString note = admin ? QString() : l10n::tr("manage_staff_pin_must_be_4_digits");
    m_newPassword->show(m_provider.isShowNewPassword(), m_provider.isNewPassCorrect(), limit, note);
    m_confirmPassword->show(m_provider.isShowConfirmPassword(), m_provider.isConfirmPassCorrect(), limit, note);
    m_update->setEnabled(m_provider.canUpdate());
    m_filling = false;
}

// Lets the provider cut copies of both texts to suit the new user and writes them back. For a PIN
// user "123456" returns as "1234"; for the administrator the texts come back whole.
void ChangePasswordScreen::chooseUser(int index)
{
    const QString id = m_users->itemData(index).toString();
    if (index < 0 || id.isEmpty())
        return;
    QString newText = m_newPassword->field()->text();
    QString confirmText = m_confirmPassword->field()->text();
    m_provider.chooseUser(id, newText, confirmText);
    m_filling = true;
    m_newPassword->field()->setText(newText);
    m_confirmPassword->field()->setText(confirmText);
    m_filling = false;
    // The two setText calls were hidden from check(), so the final texts are judged once here,
    // together.
    m_provider.setIsNewPassCorrect(newText, confirmText);
}

// Both texts are sent whichever field changed, because the confirmation depends on the new
// password as well.
void ChangePasswordScreen::check()
{
    if (m_filling)
        return;
    m_provider.setIsNewPassCorrect(m_newPassword->field()->text(), m_confirmPassword->field()->text());
}

void ChangePasswordScreen::update()
{
    // Asked again at the click, so an update already running or a text that no longer passes sends
    // nothing.
    if (!m_provider.canUpdate())
        return;
    QCoro::connect(m_provider.updateUserPassword(m_newPassword->field()->text()), this, [this](bool changed) {
        // Emptied only once the server took it.
        if (!changed)
            return;
        // Clearing two fields would otherwise run check() twice, the first time with one field
        // still full. The single call below judges both as empty, which takes away the ticks and
        // disables the button until something valid is typed.
        m_filling = true;
        m_newPassword->field()->clear();
        m_confirmPassword->field()->clear();
        m_filling = false;
        m_provider.setIsNewPassCorrect(QString(), QString());
    });
}

}   // namespace settings
