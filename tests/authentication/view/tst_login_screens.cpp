// The restaurant, admin and cashier login screens, the forgotten-password
// dialogs and the session dialogs, driven with clicks against a fake back end.
#include "login_view_fixture.h"

#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/forgot_password_dialogs.h"
#include "authentication/view/login/login_mode_toggle.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login/staff_login_screens.h"
#include "authentication/view/shared/login_widgets.h"
#include "support/english_texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace loginviewtest;
using loginview::LabeledField;
using testsupport::CannedReply;
using json = nlohmann::ordered_json;

namespace {

class Marker : public QWidget {
    Q_OBJECT
};

// Empties the field first, since a form may open with text already in it, such as the default
// admin password. The text then arrives as key events, the way a user enters it. An empty text
// leaves the field empty.
void typeInto(LabeledField *field, const QString &text)
{
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
}

json bodyOf(const testsupport::RecordedRequest &request)
{
    // The false argument turns parse exceptions off, so a malformed body gives a discarded value
    // here instead of throwing.
    return json::parse(request.body.toStdString(), nullptr, false);
}

}   // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a slot with its
// "_data" namesake, calling it once per row. All tests share one fixture, so a test sets its
// replies and preferences first, then opens a screen or dialog, acts on it, and compares request
// counts, toasts, stored preferences and the current screen. A reply that a form reads while it
// opens has to be in place before the show helper is called.
class TestLoginScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests compare toasts, errors and titles with literal English wording, so nothing
        // below can pass until the English texts are loaded.
        QVERIFY(tablorix_test::loadEnglishTexts());
        m_fixture.start();
    }
    // Qt Test calls this before each test and before each data row. The exact request counts and
    // event lists below rely on that fresh start.
    void init() { m_fixture.reset(); }
    void cleanup() { m_fixture.cleanup(); }

    void restaurantFormValidation_data();
    void restaurantFormValidation();
    void restaurantLoginSendsTrimmedValuesOnce();
    void restaurantLoginOffline();
    void slowRestaurantLoginStillTakesEffect();
    void rememberedLoginsAreSuggested();
    void modeToggle();
    void partnerModeOnlyWhenWired();

    void forgotPassword_data();
    void forgotPassword();
    void forgotPasswordSendsAsTyped();

    void optionCardsOpenTheLogins();

    void adminDefaultPassword_data();
    void adminDefaultPassword();
    void adminLoginPath_data();
    void adminLoginPath();
    void aFailedStatusCheckSaysSo_data();
    void aFailedStatusCheckSaysSo();
    void adminEmptyPasswordStillRefreshes();
    void adminOffline();

    void cashierEntries_data();
    void cashierEntries();
    void cashierKeypad();
    void cashierChecksBeforeSending();
    void cashierSignsInByNameAndPin();
    void cashierOfflineAtOpening();

    void confirmationCancelSendsNothing();
    void confirmationTakesTheLoginOver();
    void confirmationFailureStaysOpen();

    void logOut_data();
    void logOut();
    void logOutCancelTouchesNothing();
    void logOutRunningIsNotClosedByEscapeOrCancel();
    void logOutRefusedWithOpenOrders();
    void logOutOfAPartnerOpensTheList();

private:
    // Returns the form only after the saved logins have loaded, so suggestions can be checked
    // right away.
    RestaurantLoginForm *showRestaurantForm()
    {
        auto *screen = m_fixture.showScreen(new RestaurantLoginScreen);
        // On failure QTRY_VERIFY leaves the enclosing function with a plain return, which does not
        // compile in a function that returns a pointer. The void lambda gives it something to
        // return from. A timeout is recorded as a failure, but the helper still goes on and
        // returns the form.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_fixture.provider->isSavedLoginsLoading(), 5000); }();
        QCoreApplication::processEvents();
        return screen->form();
    }
    // Waits for the form's opening work to end, so the prefilled password, the hint and the stored
    // user id can be read without further polling.
    AdminLoginForm *showAdminForm()
    {
        auto *screen = m_fixture.showScreen(new AdminLoginScreen);
        [&] { QTRY_VERIFY(screen->form()->startDone()); }();
        return screen->form();
    }
    // Waits for the opening work as the admin helper does. Here that includes the staff list, so
    // the dropdown already has its entries, or its offline state, when the form is returned.
    CashierLoginForm *showCashierForm()
    {
        auto *screen = m_fixture.showScreen(new CashierLoginScreen);
        [&] { QTRY_VERIFY(screen->form()->startDone()); }();
        return screen->form();
    }

    Fixture m_fixture;
};

void TestLoginScreens::restaurantFormValidation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");
    // An empty field has its own message, different from the one for a malformed address.
    QTest::newRow("both empty") << ""
                                << ""
                                << "Email is required"
                                << "Password is required";
    // The address has an at sign but no dot after it, and that is enough to refuse it.
    QTest::newRow("no dot") << "owner@shop"
                            << "pw"
                            << "Please enter a valid email"
                            << "";
    QTest::newRow("no at sign") << "owner.shop.com"
                                << "pw"
                                << "Please enter a valid email"
                                << "";
    QTest::newRow("password missing") << "owner@shop.com"
                                      << ""
                                      << ""
                                      << "Password is required";
}

// Every row expects the same general toast beside the field errors, even where both fields hold
// text and only the email's form is wrong. No row may reach the server.
void TestLoginScreens::restaurantFormValidation()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);
    RestaurantLoginForm *form = showRestaurantForm();
    typeInto(form->emailField(), email);
    typeInto(form->passwordField(), password);
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QCOMPARE(form->emailField()->error(), emailError);
    QCOMPARE(form->passwordField()->error(), passwordError);
    QVERIFY(Fixture::toastShown(QStringLiteral("Please fill all the fields")));
    QCOMPARE(m_fixture.requestsTo(kRestaurant), 0);
}

void TestLoginScreens::restaurantLoginSendsTrimmedValuesOnce()
{
    // The 300 ms delay keeps the first request under way while the second click and the direct
    // submit arrive. With an instant reply the test could not show that repeats are ignored.
    m_fixture.server.reply("GET", kRestaurant,
                           CannedReply{200, "{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}", "application/json",
                                       std::chrono::milliseconds(300)});
    RestaurantLoginForm *form = showRestaurantForm();
    typeInto(form->emailField(), QStringLiteral("  owner@shop.com "));
    typeInto(form->passwordField(), QStringLiteral(" s3cret  "));
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QVERIFY(form->loginButton()->isBusy());
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    form->submitLogin();   // the keyboard's done action does not go through the button
    // Reaching the option screen means the reply has been handled, so the count taken next covers
    // the whole login.
    QTRY_VERIFY(qobject_cast<RestaurantLoginOptionScreen *>(navigatorKey().current()));
    const auto requests = m_fixture.server.requestsTo(kRestaurant);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("email_id")), QStringLiteral("owner@shop.com"));
    // The typed password was " s3cret  ", so spaces are cut from the password as well as from the
    // email.
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("pwd"), QUrl::FullyDecoded),
             QStringLiteral("s3cret"));
}

void TestLoginScreens::restaurantLoginOffline()
{
    RestaurantLoginForm *form = showRestaurantForm();
    typeInto(form->emailField(), QStringLiteral("owner@shop.com"));
    typeInto(form->passwordField(), QStringLiteral("pw"));
    // The connection drops after the form has opened and been filled in, so the check has to
    // happen at the moment of the click. The new state may take a moment to come through, hence
    // the wait before clicking.
    m_fixture.reachability->set(false);
    QTRY_VERIFY(!loginview::isOnline());
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QVERIFY(Fixture::toastShown(QStringLiteral("Please check your internet connection")));
    QCOMPARE(m_fixture.requestsTo(kRestaurant), 0);
}

// The slow-login notice is a warning and not a timeout: the request goes on, and its late reply
// still signs the outlet in.
void TestLoginScreens::slowRestaurantLoginStillTakesEffect()
{
    // A notice after 20 ms against a reply after 400 ms puts the toast well before the answer.
    RestaurantLoginForm::setSlowLoginNotice(std::chrono::milliseconds(20));
    m_fixture.server.reply("GET", kRestaurant,
                           CannedReply{200, "{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}", "application/json",
                                       std::chrono::milliseconds(400)});
    RestaurantLoginForm *form = showRestaurantForm();
    typeInto(form->emailField(), QStringLiteral("owner@shop.com"));
    typeInto(form->passwordField(), QStringLiteral("pw"));
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QTRY_VERIFY(Fixture::toastShown(QStringLiteral("Please check your internet connection")));
    QTRY_VERIFY(qobject_cast<RestaurantLoginOptionScreen *>(navigatorKey().current()));
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(true));
    // The notice time is static and shared by all restaurant forms, so it is set to 20 seconds
    // again for the tests that follow.
    RestaurantLoginForm::setSlowLoginNotice(std::chrono::milliseconds(20000));
}

void TestLoginScreens::rememberedLoginsAreSuggested()
{
    // waitFor runs the event loop until the insert has finished, so the login is stored before the
    // form opens and loads the saved ones.
    QCoro::waitFor(
        m_fixture.provider->insertIntoOfflineLoginDatabase(QStringLiteral("Owner@Shop.com"), QStringLiteral("pw-1")));
    RestaurantLoginForm *form = showRestaurantForm();
    QVERIFY(form->suggestionsFor(QString()).contains(QStringLiteral("Owner@Shop.com")));
    QCOMPARE(form->suggestionsFor(QStringLiteral("SHOP.C")), QStringList{QStringLiteral("Owner@Shop.com")});
    QVERIFY(form->suggestionsFor(QStringLiteral("other")).isEmpty());
    // Choosing a suggestion fills in the password stored with that email, not just the address.
    form->chooseSuggestion(QStringLiteral("Owner@Shop.com"));
    QCOMPARE(form->emailField()->text(), QStringLiteral("Owner@Shop.com"));
    QCOMPARE(form->passwordField()->text(), QStringLiteral("pw-1"));
    // A login remembered meanwhile is offered at once.
    QCoro::waitFor(
        m_fixture.provider->insertIntoOfflineLoginDatabase(QStringLiteral("second@shop.com"), QStringLiteral("pw-2")));
    QVERIFY(form->suggestionsFor(QStringLiteral("second")).contains(QStringLiteral("second@shop.com")));
}

void TestLoginScreens::modeToggle()
{
    // Registering a partner login is what makes the toggle appear; partnerModeOnlyWhenWired shows
    // the form without it. The handler's result plays no part, as this test never submits a login.
    nav::registry().provide<nav::Id::PartnerLogin>(
        [](const QString &, const QString &) -> QCoro::Task<bool> { co_return false; });
    RestaurantLoginForm *form = showRestaurantForm();
    QVERIFY(form->modeToggle()->isVisible());
    // Ticked before the switch so that the end of the test can show the choice outlasts a visit to
    // partner mode, where the box is hidden.
    QTest::mouseClick(form->rememberMe(), Qt::LeftButton);
    QVERIFY(m_fixture.provider->isRememberMe());
    typeInto(form->emailField(), QStringLiteral("owner@shop.com"));
    typeInto(form->passwordField(), QStringLiteral("pw"));

    QTest::mouseClick(form->modeToggle()->partnerSegment(), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->loginMode(), LoginMode::partner);
    // The thumb position runs up to 1.0 on the partner side and is expected there right after the
    // click, with no wait for an animation.
    QCOMPARE(form->modeToggle()->thumbPosition(), 1.0);
    // Switching modes empties both fields, so what was typed for a restaurant is not carried into
    // a partner login.
    QVERIFY(form->emailField()->text().isEmpty());
    QVERIFY(form->passwordField()->text().isEmpty());
    QVERIFY(!form->rememberMe()->isVisible());
    QCOMPARE(form->title()->text(), QStringLiteral("Partner Login"));

    // The spy is created after the switch, so it counts only the second click. Tapping the segment
    // that is already active must not notify, as listeners would otherwise react to a change that
    // did not happen.
    QSignalSpy notified(m_fixture.provider, &LoginProvider::changed);
    QTest::mouseClick(form->modeToggle()->partnerSegment(), Qt::LeftButton);
    QCOMPARE(notified.size(), 0);

    QTest::mouseClick(form->modeToggle()->restaurantSegment(), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->loginMode(), LoginMode::restaurant);
    QVERIFY(form->rememberMe()->isVisible());
    QVERIFY(form->rememberMe()->isChecked());
}

// modeToggle wires a partner login just before this test, so the result here also depends on the
// registry being cleared between tests.
void TestLoginScreens::partnerModeOnlyWhenWired()
{
    RestaurantLoginForm *form = showRestaurantForm();
    QVERIFY(!form->modeToggle()->isVisible());
    QCOMPARE(form->title()->text(), QStringLiteral("Restaurant Login"));
}

// The last column tells whether the dialog gives way to the success dialog. In the refusals it
// stays open and the toast carries the reason.
void TestLoginScreens::forgotPassword_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("sent");
    // The success code comes as the text "1", while the refusals below carry the number 0.
    QTest::newRow("sent") << 200 << QByteArray("{\"response_code\":\"1\",\"message\":\"ok\"}")
                          << "Email Sent Successfully!" << true;
    // A refusal arrives with HTTP status 200, so the body decides. The server's own message is
    // shown when there is one, and a general text otherwise.
    QTest::newRow("refused with a message")
        << 200 << QByteArray("{\"response_code\":0,\"message\":\"No such restaurant\"}") << "No such restaurant"
        << false;
    QTest::newRow("refused without a message") << 200 << QByteArray("{\"response_code\":0}")
                                               << "Unable to send email. Please check the email address." << false;
    QTest::newRow("server error") << 500 << QByteArray("{}") << "Something went wrong! Please try again." << false;
}

void TestLoginScreens::forgotPassword()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    QFETCH(bool, sent);
    // The delay of 100 ms keeps the send button busy long enough for the second click to meet a
    // running request.
    m_fixture.server.reply("GET", kForgot,
                           CannedReply{status, reply, "application/json", std::chrono::milliseconds(100)});
    RestaurantLoginForm *form = showRestaurantForm();
    QTest::mouseClick(form->forgotLink(), Qt::LeftButton);
    // Deleted once it gives way to the success dialog.
    QPointer<ForgotPasswordDialog> dialog = Fixture::openDialog<ForgotPasswordDialog>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->emailField()->edit(), QStringLiteral("owner@shop.com"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(dialog->sendButton()->isBusy());
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // On success the dialog may be deleted while this waits, so the guarded pointer is tested
    // before the request object is read. Either outcome means the reply has been handled.
    QTRY_VERIFY(!dialog || !dialog->request()->isForgotPasswordLoading());
    // Two clicks were made, but the one on the busy button sent nothing.
    QCOMPARE(m_fixture.requestsTo(kForgot), 1);
    QVERIFY(Fixture::toastShown(toast));
    QCOMPARE(Fixture::openDialog<ForgotPasswordSuccessDialog>() != nullptr, sent);
    if (sent) {
        // The old dialog may outlive the appearance of the success dialog for a moment, so its
        // deletion is waited for.
        QTRY_VERIFY(!dialog);
        QTest::mouseClick(Fixture::openDialog<ForgotPasswordSuccessDialog>()->backButton(), Qt::LeftButton);
        QVERIFY(!Fixture::openDialog<ForgotPasswordSuccessDialog>());
        // Five parents up from the form is the login screen itself. The comparison shows that
        // going back closes the dialog and leaves the same screen current; a change in how the
        // screen nests its form changes this chain.
        QCOMPARE(navigatorKey().current(),
                 form->parentWidget()->parentWidget()->parentWidget()->parentWidget()->parentWidget());
    } else {
        // A refusal leaves the address in place, so the user can correct it and send again.
        QCOMPARE(dialog->emailField()->text(), QStringLiteral("owner@shop.com"));
        QVERIFY(dialog->isVisible());
    }
}

// Unlike the restaurant login, which trims its values, this dialog sends the address with the
// spaces around it. Validation still applies: an empty or malformed address stops before any
// request.
void TestLoginScreens::forgotPasswordSendsAsTyped()
{
    m_fixture.server.reply("GET", kForgot, CannedReply::json("{\"response_code\":\"1\"}"));
    ForgotPasswordDialog dialog(&m_fixture.window, m_fixture.repository.get());
    dialog.open();
    QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);
    QCOMPARE(dialog.emailField()->error(), QStringLiteral("Enter email address"));
    QTest::keyClicks(dialog.emailField()->edit(), QStringLiteral("owner@shop"));
    QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);
    QCOMPARE(dialog.emailField()->error(), QStringLiteral("Please enter a valid email"));
    QCOMPARE(m_fixture.requestsTo(kForgot), 0);
    // Setting the text replaces "owner@shop" from the previous step. The spaces do not make
    // validation fail.
    dialog.emailField()->edit()->setText(QStringLiteral(" owner@shop.com "));
    // Waiting for the coroutine itself means the request has been answered when this returns, so
    // the count needs no polling.
    QCoro::waitFor(dialog.send());
    const auto requests = m_fixture.server.requestsTo(kForgot);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("emailId"), QUrl::FullyDecoded),
             QStringLiteral(" owner@shop.com "));
}

void TestLoginScreens::optionCardsOpenTheLogins()
{
    auto *options = m_fixture.showScreen(new RestaurantLoginOptionScreen);
    QVERIFY(!options->options()->supportCard());   // no support screen wired
    QTest::mouseClick(options->options()->adminCard(), Qt::LeftButton);
    QVERIFY(qobject_cast<AdminLoginScreen *>(navigatorKey().current()));
    // Returns to the option screen, so that the next card is clicked on the screen that is
    // showing.
    navigatorKey().pop();
    QTest::mouseClick(options->options()->cashierCard(), Qt::LeftButton);
    QVERIFY(qobject_cast<CashierLoginScreen *>(navigatorKey().current()));
    navigatorKey().pop();
    QTest::mouseClick(options->options()->logoutCard(), Qt::LeftButton);
    auto *dialog = Fixture::openDialog<LogOutDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    // Wired only after the first option screen was built without a support card, so a second
    // screen is opened to pick up the registration.
    nav::registry().provide<nav::Id::SupportTicket>([]() -> QWidget * { return new Marker; });
    auto *wired = m_fixture.showScreen(new RestaurantLoginOptionScreen);
    QVERIFY(wired->options()->supportCard());
    QTest::mouseClick(wired->options()->supportCard(), Qt::LeftButton);
    QVERIFY(qobject_cast<Marker *>(navigatorKey().current()));
}

void TestLoginScreens::adminDefaultPassword_data()
{
    QTest::addColumn<int>("isDefault");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("hint");
    QTest::newRow("default password") << 1 << kDefaultAdmin << int(AdminLoginForm::PasswordHint::defaultPassword);
    QTest::newRow("own password") << 0 << QString() << int(AdminLoginForm::PasswordHint::forgotLink);
}

// The admin reply decides how the form opens. A flag of 1 fills in the default password and shows
// it in the hint; a flag of 0 leaves the field empty and offers the forgotten-password link.
void TestLoginScreens::adminDefaultPassword()
{
    QFETCH(int, isDefault);
    QFETCH(QString, field);
    QFETCH(int, hint);
    // For the first row this builds {"data":[{"id":9,"is_default_password":1}]}. It has to be set
    // before the form opens, because the form reads it on opening.
    m_fixture.server.reply("GET", kAdminUser,
                           CannedReply::json(QByteArray("{\"data\":[{\"id\":9,\"is_default_password\":")
                                             + QByteArray::number(isDefault) + "}]}"));
    AdminLoginForm *form = showAdminForm();
    QCOMPARE(form->passwordField()->text(), field);
    QCOMPARE(int(form->hint()), hint);
    // The id comes as the number 9 and is stored as the text "9", which later goes out with the
    // status check.
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("9")));
    if (isDefault)
        QVERIFY(form->defaultPasswordText()->text().contains(kDefaultAdmin));
}

// This terminal is "term-1". The device named in the status decides the path: no record or this
// device goes on to sign in, another device brings up the question. A status record is added only
// after a successful login that had none.
void TestLoginScreens::adminLoginPath_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("loginReply");
    QTest::addColumn<int>("logins");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("confirmation");
    const QByteArray ok = userReply("Success", "admin");
    QTest::newRow("no record: sign in, then record") << QByteArray("{}") << ok << 1 << 1 << false;
    QTest::newRow("recorded here: sign in only") << statusReply(1, "term-1") << ok << 1 << 0 << false;
    QTest::newRow("logged in elsewhere: ask") << statusReply(1, "term-9") << ok << 0 << 0 << true;
    // Another device's record leads to the question even when its login status is 0; the
    // logged-out state alone does not free the login.
    QTest::newRow("logged out elsewhere: ask") << statusReply(0, "term-9") << ok << 0 << 0 << true;
    QTest::newRow("refused: no record") << QByteArray("{}") << userReply("Invalid", "admin") << 1 << 0 << false;
}

void TestLoginScreens::adminLoginPath()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, loginReply);
    QFETCH(int, logins);
    QFETCH(int, records);
    QFETCH(bool, confirmation);
    m_fixture.server.reply("GET", kStatusGet, CannedReply::json(status));
    m_fixture.server.reply("POST", kUserLogin, CannedReply::json(loginReply));
    AdminLoginForm *form = showAdminForm();
    typeInto(form->passwordField(), QStringLiteral("adm1n"));
    // The coroutine is awaited directly instead of through a click, so the status check and any
    // login it leads to have run when this returns.
    QCoro::waitFor(form->submitLogin());
    QTRY_COMPARE(m_fixture.requestsTo(kUserLogin), logins);
    // The exact number of status checks is left open. What matters is that one was made, and for
    // the right user.
    QCOMPARE(m_fixture.requestsTo(kStatusGet) >= 1, true);
    QCOMPARE(m_fixture.server.requestsTo(kStatusGet).first().query.queryItemValue(QStringLiteral("user_id")),
             QStringLiteral("9"));
    QTRY_COMPARE(m_fixture.requestsTo(kStatusAdd), records);
    // None of these paths updates an existing record. That happens when the question is answered,
    // as confirmationTakesTheLoginOver shows.
    QCOMPARE(m_fixture.requestsTo(kStatusUpdate), 0);
    QCOMPARE(Fixture::openDialog<AlreadyLoggedInConfirmationDialog>() != nullptr, confirmation);
    if (logins && records)
        QVERIFY(qobject_cast<StartApp *>(navigatorKey().current()));
    // The admin form has no name field in play here; it sends the fixed name "Admin" with the
    // typed password.
    if (logins)
        QVERIFY(bodyOf(m_fixture.server.requestsTo(kUserLogin).first())["user_name"] == json("Admin"));
}

// Each row comes with HTTP status 200, so the failure lies in the body alone. An empty "data" list
// counts as a failed check, whereas the bare {} in adminLoginPath means there is no record and
// lets the login go on.
void TestLoginScreens::aFailedStatusCheckSaysSo_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>");
    QTest::newRow("cut short") << 200 << QByteArray("{\"data\":[{\"login_status\":1,");
    QTest::newRow("not an object") << 200 << QByteArray("[1]");
    QTest::newRow("data not a list") << 200 << QByteArray("{\"data\":\"term-9\"}");
    QTest::newRow("data holds no object") << 200 << QByteArray("{\"data\":[\"term-9\"]}");
    QTest::newRow("data empty") << 200 << QByteArray("{\"data\":[]}");
}

// A device-status check that failed tells nothing of another device: the
// login says the check failed, asks nothing and sends no login.
void TestLoginScreens::aFailedStatusCheckSaysSo()
{
    QFETCH(int, code);
    QFETCH(QByteArray, status);
    m_fixture.server.reply("GET", kStatusGet, CannedReply::json(status, code));
    m_fixture.server.reply("POST", kUserLogin, CannedReply::json(userReply("Success", "admin")));
    AdminLoginForm *form = showAdminForm();
    typeInto(form->passwordField(), QStringLiteral("adm1n"));
    QCoro::waitFor(form->submitLogin());
    QVERIFY(Fixture::toastShown(l10n::tr("login_status_check_failed")));
    QVERIFY(!Fixture::openDialog<AlreadyLoggedInConfirmationDialog>());
    QCOMPARE(m_fixture.requestsTo(kUserLogin), 0);

    // The next check that answers clears it.
    m_fixture.server.reply("GET", kStatusGet, CannedReply::json(statusReply(1, "term-9")));
    // The same form is submitted again without retyping, so a failed check neither locks the form
    // nor loses the password. The answer now names another device, which brings up the question.
    QCoro::waitFor(form->submitLogin());
    QVERIFY(Fixture::openDialog<AlreadyLoggedInConfirmationDialog>());
}

void TestLoginScreens::adminEmptyPasswordStillRefreshes()
{
    AdminLoginForm *form = showAdminForm();
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QTRY_COMPARE(form->passwordField()->error(), QStringLiteral("Password is required"));
    // The one status request comes from the click: adminOffline opens the form online and ends
    // with none. So the check runs although the empty password stops the login.
    QCOMPARE(m_fixture.requestsTo(kStatusGet), 1);
    QCOMPARE(m_fixture.requestsTo(kUserLogin), 0);
}

void TestLoginScreens::adminOffline()
{
    AdminLoginForm *form = showAdminForm();
    // The form opens online and loses the connection afterwards, so the refusal comes from the
    // submit and not from the opening.
    m_fixture.reachability->set(false);
    QTRY_VERIFY(!loginview::isOnline());
    typeInto(form->passwordField(), QStringLiteral("adm1n"));
    QCoro::waitFor(form->submitLogin());
    QVERIFY(Fixture::toastShown(QStringLiteral("Please check your internet connection")));
    QCOMPARE(m_fixture.requestsTo(kStatusGet), 0);
}

void TestLoginScreens::cashierEntries_data()
{
    QTest::addColumn<QByteArray>("staff");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("type as number or text")
        << QByteArray("[{\"id\":1,\"user_name\":\"ann\",\"user_type\":1,\"status\":1},"
                      "{\"id\":\"2\",\"user_name\":\"bob\",\"user_type\":\"1\",\"status\":1}]")
        << QStringList{QStringLiteral("ann"), QStringLiteral("bob")};
    // Seven entries leave one. ann has another type, bob is disabled, two have an empty or null
    // name, dan has no id and "eve" is not an object. fay stays although the status is absent: a
    // missing status counts as active, while an explicit 0 does not.
    QTest::newRow("not cashiers, disabled, nameless, no id")
        << QByteArray("[{\"id\":1,\"user_name\":\"ann\",\"user_type\":2,\"status\":1},"
                      "{\"id\":2,\"user_name\":\"bob\",\"user_type\":1,\"status\":0},"
                      "{\"id\":3,\"user_name\":\"\",\"user_type\":1,\"status\":1},"
                      "{\"id\":4,\"user_name\":null,\"user_type\":1,\"status\":1},"
                      "{\"user_name\":\"dan\",\"user_type\":1,\"status\":1},"
                      "\"eve\","
                      "{\"id\":6,\"user_name\":\"fay\",\"user_type\":1}]")
        << QStringList{QStringLiteral("fay")};
}

void TestLoginScreens::cashierEntries()
{
    QFETCH(QByteArray, staff);
    QFETCH(QStringList, names);
    QStringList shown;
    // entriesOf is static and takes parsed JSON, so the filter is tested without a screen or a
    // request. The comparison also fixes the order, which follows the staff list.
    for (const auto &entry : CashierListDropdown::entriesOf(json::parse(staff.toStdString())))
        shown << entry.name;
    QCOMPARE(shown, names);
}

void TestLoginScreens::cashierKeypad()
{
    CashierLoginForm *form = showCashierForm();
    // Five digits go to a PIN of four places. The fifth is ignored: the value stays "1234" and
    // does not shift to "2345".
    for (const char *digit : {"1", "2", "3", "4", "5"})
        QTest::mouseClick(form->key(QString::fromLatin1(digit)), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->getPinValue(), QStringLiteral("1234"));
    // A filled box shows a black circle instead of its digit.
    for (QLabel *box : form->pinBoxes())
        QCOMPARE(box->text(), QStringLiteral("\u25CF"));
    QTest::mouseClick(form->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->getPinValue(), QStringLiteral("123"));
    // Index 3 is the fourth box, emptied by deleting the last digit of "1234".
    QVERIFY(form->pinBoxes()[3]->text().isEmpty());
    QTest::mouseClick(form->key(QStringLiteral("Clear")), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->currentPinIndex(), 0);
    // Delete on an empty PIN must keep the index at 0; going below it would point before the first
    // box.
    QTest::mouseClick(form->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(m_fixture.provider->currentPinIndex(), 0);
}

void TestLoginScreens::cashierChecksBeforeSending()
{
    m_fixture.server.reply(
        "GET", kStaff, CannedReply::json("{\"data\":[{\"id\":7,\"user_name\":\"ann\",\"user_type\":1,\"status\":1}]}"));
    CashierLoginForm *form = showCashierForm();
    // One digit and no cashier fail both checks at once. The toast that follows shows that the
    // cashier is asked for first.
    QTest::mouseClick(form->key(QStringLiteral("1")), Qt::LeftButton);
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QVERIFY(Fixture::toastShown(QStringLiteral("Please select a cashier")));
    form->dropdown()->combo()->setCurrentIndex(0);
    // QComboBox emits activated only when a user picks an entry, not when setCurrentIndex is
    // called, so the test emits it to stand for the choice.
    emit form->dropdown()->combo()->activated(0);
    QCOMPARE(m_fixture.provider->selectedStaff(), std::optional<QString>(QStringLiteral("ann")));
    // Clears the cashier toast, so that the next check sees what the second click brings up.
    CustomToast::closeAll();
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    QVERIFY(Fixture::toastShown(QStringLiteral("Please enter 4-digit PIN")));
    QCOMPARE(m_fixture.requestsTo(kStatusGet), 0);
}

// The staff list carries the password "1111" but 4029 is typed, so the request body shows that the
// typed PIN goes to the server and is not replaced by, or compared with, the listed value.
void TestLoginScreens::cashierSignsInByNameAndPin()
{
    m_fixture.server.reply(
        "GET", kStaff,
        CannedReply::json(
            "{\"data\":[{\"id\":7,\"user_name\":\"ann\",\"user_type\":1,\"status\":1,\"password\":\"1111\"}]}"));
    m_fixture.server.reply("POST", kUserLogin, CannedReply::json(userReply("Success", "ann")));
    CashierLoginForm *form = showCashierForm();
    QCOMPARE(form->dropdown()->combo()->count(), 1);
    emit form->dropdown()->combo()->activated(0);
    // Picking the cashier already stores the id 7. The status check made by the login then asks
    // about that user.
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("7")));
    for (const char *digit : {"4", "0", "2", "9"})
        QTest::mouseClick(form->key(QString::fromLatin1(digit)), Qt::LeftButton);
    QCoro::waitFor(form->login());
    QTRY_COMPARE(m_fixture.requestsTo(kStatusAdd), 1);
    QCOMPARE(m_fixture.server.requestsTo(kStatusGet).first().query.queryItemValue(QStringLiteral("user_id")),
             QStringLiteral("7"));
    const json body = bodyOf(m_fixture.server.requestsTo(kUserLogin).first());
    QVERIFY(body["user_name"] == json("ann"));
    QVERIFY(body["password"] == json("4029"));
    QCOMPARE(AppPref::getIsUserLogin(), true);
    QVERIFY(qobject_cast<StartApp *>(navigatorKey().current()));
}

void TestLoginScreens::cashierOfflineAtOpening()
{
    // The connection is gone before the form opens, so the staff list is not requested at all and
    // the dropdown opens disabled with its placeholder.
    m_fixture.reachability->set(false);
    QTRY_VERIFY(!loginview::isOnline());
    CashierLoginForm *form = showCashierForm();
    QVERIFY(Fixture::toastShown(QStringLiteral("No internet connection")));
    QVERIFY(!form->dropdown()->combo()->isEnabled());
    QCOMPARE(form->dropdown()->combo()->placeholderText(), QStringLiteral("No cashier available"));
    QCOMPARE(m_fixture.requestsTo(kStaff), 0);
}

void TestLoginScreens::confirmationCancelSendsNothing()
{
    AlreadyLoggedInConfirmationDialog dialog(false, QStringLiteral("adm1n"), std::nullopt, &m_fixture.window);
    dialog.open();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_fixture.requestsTo(kUserLogin), 0);
}

// Follows the order of a takeover: sign in, move the status record to this terminal, then open the
// start screen.
void TestLoginScreens::confirmationTakesTheLoginOver()
{
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    m_fixture.server.reply("POST", kUserLogin, CannedReply::json(userReply("Success", "ann")));
    m_fixture.showScreen(new QWidget);
    auto *dialog =
        new AlreadyLoggedInConfirmationDialog(true, QStringLiteral("4029"), QStringLiteral("ann"), &m_fixture.window);
    dialog->open();
    // The start screen opens only once the record names this terminal.
    connect(&navigatorKey(), &Navigator::changed, this, [this] {
        // The text holds the number of updates at the moment the start screen becomes current. Had
        // the screen opened before the update was sent, it would read "updates sent: 0" and the
        // comparison below would fail.
        if (qobject_cast<StartApp *>(navigatorKey().current()))
            m_fixture.events << QStringLiteral("start, updates sent: %1").arg(m_fixture.requestsTo(kStatusUpdate));
    });
    QPointer<AlreadyLoggedInConfirmationDialog> asked(dialog);
    QTest::mouseClick(dialog->loginHereButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<StartApp *>(navigatorKey().current()));
    // The receiver is the test object, which lives through all tests, so the connection would go
    // on recording start screens in later ones.
    disconnect(&navigatorKey(), &Navigator::changed, this, nullptr);
    // Answered: the question is gone, and no further tap signs in again.
    QVERIFY(asked);
    QVERIFY(!asked->isVisible());
    QCOMPARE(asked->result(), int(QDialog::Accepted));
    QCOMPARE(m_fixture.requestsTo(kUserLogin), 1);
    // The list is filtered because it may hold other events. Exactly one match also shows that the
    // start screen was opened once.
    QCOMPARE(m_fixture.events.filter(QStringLiteral("start")), QStringList{QStringLiteral("start, updates sent: 1")});
    QCOMPARE(AppPref::getLoggedInDeviceId(), kThisDevice);
    QCOMPARE(AppPref::getIsUserAlreadyLoggedIn(), true);
    const json body = bodyOf(m_fixture.server.requestsTo(kStatusUpdate).first());
    QVERIFY(body["device_id"] == json("term-1"));
    QVERIFY(body.contains("last_login_date"));
}

void TestLoginScreens::confirmationFailureStaysOpen()
{
    m_fixture.server.reply("POST", kUserLogin, CannedReply::json(userReply("Invalid", "ann")));
    auto *screen = m_fixture.showScreen(new QWidget);
    AlreadyLoggedInConfirmationDialog dialog(true, QStringLiteral("0000"), QStringLiteral("ann"), screen);
    dialog.open();
    QCoro::waitFor(dialog.loginHere());
    QVERIFY(dialog.isVisible());
    // A refused login must leave the button usable. The second call then sends another request,
    // which brings the count to 2 and shows that the first failure does not block a retry.
    QVERIFY(dialog.loginHereButton()->isEnabled());
    QCOMPARE(m_fixture.requestsTo(kStatusUpdate), 0);
    QCOMPARE(navigatorKey().current(), screen);
    QCoro::waitFor(dialog.loginHere());
    QCOMPARE(m_fixture.requestsTo(kUserLogin), 2);
}

// The columns after the kind hold the state expected after logging out. Admin, in any case, and
// Staff clear their own flag and report the device status. Outlet clears the outlet flag and the
// shop id instead. An unknown kind clears none of these and reports nothing.
void TestLoginScreens::logOut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("outlet");
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<bool>("deviceStatus");
    QTest::newRow("Admin") << "Admin" << false << true << true << "42" << true;
    QTest::newRow("admin in mixed case") << "aDmIn" << false << true << true << "42" << true;
    QTest::newRow("Staff") << "Staff" << true << false << true << "42" << true;
    QTest::newRow("Outlet") << "Outlet" << true << true << false << "" << false;
    QTest::newRow("unknown kind") << "Guest" << true << true << true << "42" << false;
}

void TestLoginScreens::logOut()
{
    QFETCH(QString, kind);
    QFETCH(bool, admin);
    QFETCH(bool, user);
    QFETCH(bool, outlet);
    QFETCH(QString, shopId);
    QFETCH(bool, deviceStatus);
    QCoro::waitFor(AppPref::setIsSignUpDone(true));
    // All three login flags start as true, so a row shows which one its kind clears and that the
    // others are left alone.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setIsOutletLogin(true));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    LogOutDialog dialog(kind, &m_fixture.window);
    dialog.open();
    QVERIFY(!dialog.refuses());
    QTest::mouseClick(dialog.logoutButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<LandingPage *>(navigatorKey().current()));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(AppPref::getIsAdminLogin(), admin);
    QCOMPARE(AppPref::getIsUserLogin(), user);
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(outlet));
    QCOMPARE(AppPref::getShopId().value_or(QString()), shopId);
    // The preference is stored as the text "false", not as a JSON boolean. It is written for every
    // kind, the unknown one included.
    QVERIFY(Fixture::storedPref("IsOpenBalance") == json("false"));
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("5")));
    // The list is compared in order: the connection is closed first, then the cart is emptied, and
    // the device status, where there is one, is reported last with 0 for logged out.
    QStringList expected{QStringLiteral("disconnect"), QStringLiteral("clearCart")};
    if (deviceStatus)
        expected << QStringLiteral("deviceStatus:0");
    QCOMPARE(m_fixture.events, expected);
}

void TestLoginScreens::logOutCancelTouchesNothing()
{
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    LogOutDialog dialog(QStringLiteral("Admin"), &m_fixture.window);
    dialog.open();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_fixture.events.isEmpty());
    QCOMPARE(AppPref::getIsAdminLogin(), true);
    // Null means the preference was not written at all, unlike after a real logout, which stores
    // "false".
    QVERIFY(Fixture::storedPref("IsOpenBalance").is_null());
}

void TestLoginScreens::logOutRunningIsNotClosedByEscapeOrCancel()
{
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    auto *dialog = new LogOutDialog(QStringLiteral("Admin"), &m_fixture.window);
    // With this attribute a close would delete the dialog while its coroutine still runs. The
    // guarded pointer below detects that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QPointer<LogOutDialog> alive(dialog);
    // A QCoro task starts at once and hands control back at its first wait, so the logout is half
    // done here. The task is kept to be awaited at the end.
    auto running = dialog->logout();
    // The preference save is still under way.
    QVERIFY(alive && dialog->logoutButton()->isBusy());
    // QDialog turns Escape into reject(). The direct call below covers the other ways of
    // cancelling that end there.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    dialog->reject();
    QVERIFY(dialog->isVisible());
    // Lets the logout finish; the flag checked next shows that the attempts to close did not stop
    // it.
    QCoro::waitFor(std::move(running));
    QCOMPARE(AppPref::getIsAdminLogin(), false);
}

void TestLoginScreens::logOutRefusedWithOpenOrders()
{
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    QStringList asked;
    // Registered before the dialog is made, as the dialog asks on its own before any button is
    // pressed. The lambda holds a reference to a local list, so it must not be called once this
    // test has returned.
    nav::registry().provide<nav::Id::HasActiveOrdersForUser>([&asked](const QString &shop, const QString &user) {
        asked << shop + QLatin1Char('/') + user;
        return true;
    });
    LogOutDialog dialog(QStringLiteral("Admin"), &m_fixture.window);
    dialog.open();
    QVERIFY(dialog.refuses());
    // The question is put once, for shop 42 and user 5. Answering true turns the dialog into a
    // refusal with an OK button, and closing it changes neither the login nor the cart.
    QCOMPARE(asked, QStringList{QStringLiteral("42/5")});
    QCOMPARE(dialog.title()->text(), QStringLiteral("Cannot log out"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_fixture.events.isEmpty());
    QCOMPARE(AppPref::getIsAdminLogin(), true);
}

// With the partner flag set, a logout ends on the partner's restaurant list and not on the landing
// page, which is where logOut ends without it.
void TestLoginScreens::logOutOfAPartnerOpensTheList()
{
    QCoro::waitFor(AppPref::setIsPartnerLogin(true));
    nav::registry().provide<nav::Id::PartnerRestaurantList>([]() -> QWidget * { return new Marker; });
    LogOutDialog dialog(QStringLiteral("Admin"), &m_fixture.window);
    dialog.open();
    QCoro::waitFor(dialog.logout());
    QVERIFY(qobject_cast<Marker *>(navigatorKey().current()));
}

// Provides main(), creates the application object that widgets need and runs the slots. The moc
// file has to be included after it because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(TestLoginScreens)
#include "tst_login_screens.moc"
