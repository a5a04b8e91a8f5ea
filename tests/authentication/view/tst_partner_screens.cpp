// The partner's screens and the two password-reset dialogs, driven with
// clicks and keys against a fake back end, on a clock the test moves.
#include "login_view_fixture.h"

#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/data/partner_auth_repository.h"
#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/provider/partner_auth_provider.h"
#include "authentication/provider/partner_restaurant_provider.h"
#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/login/admin_forgot_password_dialog.h"
#include "authentication/view/login/login_mode_toggle.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login/staff_login_screens.h"
#include "authentication/view/partner/partner_forgot_password_dialog.h"
#include "authentication/view/partner/partner_restaurant_list_screen.h"
#include "authentication/view/shared/login_widgets.h"
#include "authentication/view/shared/otp_code_field.h"
#include "localization/app_localizations.h"
#include "support/log_capture.h"
#include "support/manual_timers.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

using namespace loginviewtest;
using namespace std::chrono_literals;
using loginview::LabeledField;
using testsupport::CannedReply;
using testsupport::ManualTimers;
using json = nlohmann::ordered_json;

namespace {

// init() sets the replies by these paths and the tests count requests by the same constants, so a
// changed path has to be changed only here.
const QString kPartnerLogin = kUser + QStringLiteral("/PerformUserLoginWithEmailFromPOS");
const QString kPartnerReset = kUser + QStringLiteral("/ResetPassword");
const QString kList = QStringLiteral("/api/MenuMaster/GetUsermenudetailsPOS");
const QString kPartnerAdmin = kUserLogin + QStringLiteral("Partner");
const QString kSendCode = QStringLiteral("/api/TablorixWD/sendOTP_Email");
const QString kUpdatePassword = kUser + QStringLiteral("/UpdatePOSUserPassword");
// Must stay equal to the first restaurant's admin_password in kTwoRestaurants: the login request
// is compared with it, and the leak checks search for it in labels, cells, the preference file and
// the log.
const QString kListPassword = QStringLiteral("Adm1n-From-List");

// The rows differ where the tests look. The first is the one entered by click; the second has
// menu_status 0, which its card words as menu_not_uploaded. The shop ids are numbers here, while
// the login request must carry them as text.
const QByteArray kTwoRestaurants = R"({"data":{"items":[
    {"shop_id":31,"shop_name":"Blue Door","address":"1 Quay","menu_status":1,"admin_password":"Adm1n-From-List"},
    {"shop_id":32,"shop_name":"Red Lamp","address":"2 Quay","menu_status":0,"admin_password":"Other-Pw-2"}]}})";

// Each digit into its own box, as a user types them.
void enterCode(OtpCodeField *field, const QString &code, int from = 0)
{
    // The box is chosen by index, not by where the focus has moved. With from = 1 and code "83920"
    // the digits go to boxes 1 to 5, so a code can be finished after its first digit was typed on
    // its own. from plus the length of code must not pass the number of boxes.
    for (int i = 0; i < code.size(); ++i)
        QTest::keyClicks(field->boxes().at(from + i), code.mid(i, 1));
}

// Replaces what the field holds, such as a value from an earlier step. The text goes in as key
// events, so it passes through the same input handling as a user's typing, which setText() would
// partly skip.
void typeInto(LabeledField *field, const QString &text)
{
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
}

}   // namespace

// Qt Test runs the private slots as tests, with three exceptions by name: initTestCase() runs once
// before them, while init() and cleanup() run around each test and each data row. A slot ending in
// _data fills the table for the slot it is named after. The helpers are plain private methods so
// that they are not run as tests.
class TestPartnerScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesAreOfferedNow();
    void partnerLoginOpensTheList();
    void listShowsCardsAndEntersOne();
    void listSearchAndItsStates();
    void listLogoutLeadsToTheWelcome();
    void partnerResetValidation_data();
    void partnerResetValidation();
    void partnerResetFlow();
    void adminResetFlow();
    void adminResetClosedDuringTheCountdown();

private:
    PartnerRestaurantListScreen *showList();
    AdminForgotPasswordDialog *openAdminDialog();

    // Declared before the repositories, which are built on its client. Members are destroyed in
    // reverse order, so the fixture is still there while they go.
    Fixture m_fixture;
    std::unique_ptr<PartnerAuthRepository> m_partnerRepository;
    std::unique_ptr<PartnerRestaurantRepository> m_listRepository;
    std::unique_ptr<AdminForgotPasswordRepository> m_adminRepository;
    // Replaced in init(), so one test's clock does not run on into the next. The old clock is
    // destroyed only there, after cleanup() has run for the test that used it.
    std::unique_ptr<ManualTimers> m_timers;
    // Not owned: the provider is handed to getIt() in initTestCase(), and this pointer is kept so
    // that tests can read and set its state.
    PartnerAuthProvider *m_partner = nullptr;
};

// Builds what is shared by the whole run. start() comes first, ahead of the lines that dereference
// the fixture's client.
void TestPartnerScreens::initTestCase()
{
    m_fixture.start();
    m_partnerRepository = std::make_unique<PartnerAuthRepository>(*m_fixture.client);
    m_listRepository = std::make_unique<PartnerRestaurantRepository>(*m_fixture.client);
    m_adminRepository = std::make_unique<AdminForgotPasswordRepository>(*m_fixture.client);
    m_partner = &getIt().registerInstance(std::make_unique<PartnerAuthProvider>(*m_partnerRepository));
    // Separate from m_listRepository, which showList() passes to the screen by hand. This one is
    // for code that looks its repository up in getIt(), as the test does not build the list screen
    // that a login opens.
    getIt().registerInstance(std::make_unique<PartnerRestaurantRepository>(*m_fixture.client));
}

// Gives the six paths a successful reply, so a test states only what differs: it calls reply()
// again with the same method and path, as partnerResetFlow() does for a refusal.
void TestPartnerScreens::init()
{
    m_fixture.reset();
    m_timers = std::make_unique<ManualTimers>();
    loginview::providePartnerUi(nav::registry());
    m_fixture.server.reply("POST", kPartnerLogin,
                           CannedReply::json(R"({"responseCode":1,"message":"ok","data":{"user_id":77}})"));
    m_fixture.server.reply("GET", kList, CannedReply::json(kTwoRestaurants));
    m_fixture.server.reply("POST", kPartnerAdmin, CannedReply::json(userReply("Success", "admin")));
    m_fixture.server.reply("POST", kPartnerReset,
                           CannedReply::json(R"({"responseCode":1,"message":"Password changed"})"));
    m_fixture.server.reply("GET", kSendCode, CannedReply::json("{}"));
    m_fixture.server.reply("GET", kUpdatePassword, CannedReply::json("{}"));
    // The provider lives through the whole run, so a visibility flag left on by one test would
    // otherwise be seen by the next. partnerResetFlow() switches one on by intent.
    m_partner->resetPasswordFieldVisibility();
}

// adminResetFlow() loads English. Without resetCurrent() its texts would stay for later tests, and
// those that compare with bare keys, such as no_restaurants_found, would fail.
void TestPartnerScreens::cleanup()
{
    m_fixture.cleanup();
    l10n::AppLocalizations::resetCurrent();
}

// Returns the screen once its two cards are loaded, so a caller can click a card or change the
// reply without racing the first request.
PartnerRestaurantListScreen *TestPartnerScreens::showList()
{
    auto *screen =
        m_fixture.showScreen(new PartnerRestaurantListScreen(nullptr, m_listRepository.get(), m_timers->factory()));
    // QTRY_COMPARE leaves its function with a plain return on failure, which does not compile in a
    // method that returns a pointer; hence the void lambda. After a time-out only the lambda ends:
    // the failure is recorded, but showList() still returns the screen and the caller goes on.
    [&] { QTRY_COMPARE(screen->list()->model()->rowCount(), 2); }();
    return screen;
}

// The values given here come back in the checks: id 9 in the update request, and the e-mail in
// masked form on the dialog. open() returns at once, unlike exec(), so the test can go on to drive
// the dialog. With WA_DeleteOnClose the dialog deletes itself after closing, so its pointer must
// not be used after that.
AdminForgotPasswordDialog *TestPartnerScreens::openAdminDialog()
{
    auto provider = std::make_unique<AdminForgotPasswordProvider>(
        QStringLiteral("9"), QStringLiteral("owner@shop.test"), QStringLiteral("Demo"), kDefaultAdmin,
        *m_adminRepository, m_timers->factory());
    auto *dialog = new AdminForgotPasswordDialog(std::move(provider), &m_fixture.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void TestPartnerScreens::entriesAreOfferedNow()
{
    auto *login = m_fixture.showScreen(new RestaurantLoginScreen);
    QVERIFY(login->form()->modeToggle()->isVisible());
    auto *admin = m_fixture.showScreen(new AdminLoginScreen);
    // The form's start has to be over before the link is looked for, so the two waits keep this
    // order.
    QTRY_VERIFY(admin->form()->startDone());
    QTRY_VERIFY(admin->form()->forgotLink()->isVisible());
}

void TestPartnerScreens::partnerLoginOpensTheList()
{
    auto *screen = m_fixture.showScreen(new RestaurantLoginScreen);
    RestaurantLoginForm *form = screen->form();
    QTest::mouseClick(form->modeToggle()->partnerSegment(), Qt::LeftButton);
    // The blanks around the address are part of the test: the request body must hold it trimmed.
    typeInto(form->emailField(), QStringLiteral(" pat@group.test "));
    typeInto(form->passwordField(), QStringLiteral("partner-pw1"));
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    // Checked before the first QTRY, whose event loop would let the reply arrive and the list
    // replace the form.
    QVERIFY(form->loginButton()->isBusy());
    QTRY_VERIFY(qobject_cast<PartnerRestaurantListScreen *>(navigatorKey().current()));
    QCOMPARE(m_fixture.requestsTo(kPartnerLogin), 1);
    QVERIFY(m_fixture.server.requestsTo(kPartnerLogin).first().body.contains("\"user_email\":\"pat@group.test\""));
    // The reply carries user_id as the number 77; it is stored as text, and the list request below
    // must send that same value.
    QCOMPARE(AppPref::getPartnerUserId(), std::optional<QString>(QStringLiteral("77")));
    // The cast needs no check of its own, because the QTRY_VERIFY above has already found a list
    // screen on top.
    auto *list = static_cast<PartnerRestaurantListScreen *>(navigatorKey().current());
    QTRY_COMPARE(list->list()->model()->rowCount(), 2);
    QCOMPARE(m_fixture.server.requestsTo(kList).last().query.queryItemValue(QStringLiteral("user_id")),
             QStringLiteral("77"));
}

void TestPartnerScreens::listShowsCardsAndEntersOne()
{
    // Started before the list is requested, so that lines logged while the reply is read are
    // searched too. It is held by pointer so that the capture can be ended before the test does.
    auto log = std::make_unique<testsupport::LogCapture>();
    PartnerRestaurantListScreen *screen = showList();
    QCOMPARE(screen->results()->currentWidget(), static_cast<QWidget *>(screen->list()));
    QVERIFY(screen->brandPanel()->isVisible());
    // The administrator password is on no label and in no cell of any role.
    const QAbstractItemModel *cards = screen->list()->model();
    // Covers custom roles as well as displayed text: Qt::UserRole is 256, so roles 0 to 263 are
    // read. A password kept in a role from 264 up would not be noticed, so widen the range if the
    // model gets more than eight roles of its own.
    for (int row = 0; row < cards->rowCount(); ++row)
        for (int column = 0; column < cards->columnCount(); ++column)
            for (int role = 0; role < Qt::UserRole + 8; ++role)
                QVERIFY(!cards->index(row, column).data(role).toString().contains(kListPassword));
    for (const QLabel *label : screen->findChildren<QLabel *>())
        QVERIFY(!label->text().contains(kListPassword));
    QCOMPARE(cards->index(1, 2).data().toString(), QStringLiteral("menu_not_uploaded"));

    // The button on a card is painted by the delegate and is no widget, so its place is computed
    // from the card's rectangle. visualRect() answers in viewport coordinates, which is why the
    // click goes to the viewport and not to the list.
    const QRect card = screen->list()->visualRect(cards->index(0, 0));
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {},
                      PartnerRestaurantCardDelegate::loginButtonRect(card).center());
    QTRY_COMPARE(m_fixture.requestsTo(kPartnerAdmin), 1);
    const json body = json::parse(m_fixture.server.requestsTo(kPartnerAdmin).first().body.toStdString());
    QCOMPARE(QString::fromStdString(body.value("password", "")), kListPassword);
    // dump() keeps the JSON type visible: the text "31" comes out with its quotes, whereas a
    // number would give 31 without them and a missing field null. Both of those fail here.
    QCOMPARE(QString::fromStdString(body.value("shop_id", json()).dump()), QStringLiteral("\"31\""));
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(true));
    // The password went to the back end only: no stored preference holds it.
    QCoro::waitFor(AppPref::flush());
    // Read only after flush() has been waited for; before that the file might not yet hold what
    // the login stored, and the search would prove nothing.
    QFile prefs(AppPref::storeFile());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QVERIFY(!prefs.readAll().contains(kListPassword.toUtf8()));
    // Nor a log line.
    const QString leaked = testsupport::LogCapture::lineWithAnyOf({kListPassword, QStringLiteral("Other-Pw-2")});
    // The lines are searched first, as the capture ends here. The check comes last and prints the
    // offending line when it fails.
    log.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked));
}

void TestPartnerScreens::listSearchAndItsStates()
{
    PartnerRestaurantListScreen *screen = showList();
    // Drops the request made by showList(), so the counts below start from zero.
    m_fixture.server.clearRequests();
    // The answer is valid JSON of the wrong shape: data is a list itself, where the screen expects
    // an object holding items. It must lead to the error text and the retry button, not to an
    // empty list.
    m_fixture.server.reply("GET", kList, CannedReply::json(R"({"data":[{"shop_id":1}]})"));
    QTest::keyClicks(screen->searchField(), QStringLiteral("red"));
    // Pins the typing pause at 400 ms from the last key: nothing is sent at 399, and the next
    // millisecond brings up the spinner.
    m_timers->advance(399ms);
    QCOMPARE(m_fixture.requestsTo(kList), 0);
    m_timers->advance(1ms);
    QVERIFY(screen->results()->currentWidget() == screen->spinnerPage());
    QTRY_COMPARE(screen->results()->currentWidget(), screen->message()->parentWidget());
    QCOMPARE(m_fixture.server.requestsTo(kList).first().query.queryItemValue(QStringLiteral("search")),
             QStringLiteral("red"));
    QCOMPARE(screen->message()->text(), QStringLiteral("something_went_wrong_please_try_again"));
    QVERIFY(screen->retryButton()->isVisible());

    m_fixture.server.reply("GET", kList, CannedReply::json(R"({"data":{"items":[]}})"));
    // Retry repeats the failed request with its search word. An empty result is no error, so the
    // button goes away and only the text stays.
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(screen->message()->text(), QStringLiteral("no_restaurants_found"));
    QVERIFY(!screen->retryButton()->isVisible());
    QCOMPARE(m_fixture.server.requestsTo(kList).last().query.queryItemValue(QStringLiteral("search")),
             QStringLiteral("red"));

    // The search key asks at once; the cleared field asks for all after the pause.
    m_fixture.server.reply("GET", kList, CannedReply::json(kTwoRestaurants));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    QTRY_COMPARE(screen->list()->model()->rowCount(), 2);
    screen->searchField()->clear();
    m_timers->advance(400ms);
    // Four requests since clearRequests(): the typed word, the retry, the Return key and the
    // cleared field.
    QTRY_COMPARE(m_fixture.requestsTo(kList), 4);
    // An empty search is left out of the query altogether, not sent as an empty value.
    QVERIFY(!m_fixture.server.requestsTo(kList).last().query.hasQueryItem(QStringLiteral("search")));
}

void TestPartnerScreens::listLogoutLeadsToTheWelcome()
{
    PartnerRestaurantListScreen *screen = showList();
    // Both flags are set to true first, so that the false values read afterwards can only come
    // from the logout.
    QCoro::waitFor(AppPref::setIsPartnerLogin(true));
    QCoro::waitFor(AppPref::setIsOutletLogin(true));
    QTest::mouseClick(screen->logoutButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<DashboardScreen *>(navigatorKey().current()));
    // A depth of one means the list is no longer beneath the welcome screen, so the user cannot go
    // back to it.
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(false));
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(false));
    // Tells an empty stored shop id from one that is not stored: a missing value would read
    // "unset" and fail.
    QCOMPARE(AppPref::getShopId().value_or(QStringLiteral("unset")), QString());
    QVERIFY(m_fixture.events.contains(QStringLiteral("disconnect")));
}

// An empty entry in errors means that the field shows none. Each row breaks a single rule, apart
// from the first, where the three fields are blank or empty together.
void TestPartnerScreens::partnerResetValidation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("errors");   // e-mail, new password, confirmation
    QTest::newRow("blank e-mail, nothing else")
        << "   "
        << ""
        << ""
        << QStringList{"validation_email_is_required", "validation_field_is_required",
                       "validation_please_confirm_your_password"};
    QTest::newRow("no dot") << "pat@group"
                            << "abcdefg1"
                            << "abcdefg1" << QStringList{"validation_enter_valid_email_address", "", ""};
    // This row and the next share one message: eight letters fail for want of a digit, seven
    // characters with a digit fail on length.
    QTest::newRow("eight letters") << "pat@group.test"
                                   << "abcdefgh"
                                   << "abcdefgh" << QStringList{"", "validation_password_min_8_with_number", ""};
    QTest::newRow("seven with a digit") << "pat@group.test"
                                        << "abcdef1"
                                        << "abcdef1" << QStringList{"", "validation_password_min_8_with_number", ""};
    QTest::newRow("confirmation one character off")
        << "pat@group.test"
        << "abcdefg1"
        << "abcdefg2" << QStringList{"", "", "validation_passwords_do_not_match"};
    // "abc 123 " has eight characters only with its last blank. Trimming would turn it into a
    // password that is too short and equal to the confirmation; the row expects a mismatch alone,
    // so neither field may be trimmed.
    QTest::newRow("blanks count as typed") << "pat@group.test"
                                           << "abc 123 "
                                           << "abc 123" << QStringList{"", "", "validation_passwords_do_not_match"};
}

void TestPartnerScreens::partnerResetValidation()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, errors);
    PartnerForgotPasswordDialog dialog(email, &m_fixture.window);
    dialog.show();
    typeInto(dialog.newPasswordField(), password);
    typeInto(dialog.confirmField(), confirmation);
    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    QCOMPARE(
        (QStringList{dialog.emailField()->error(), dialog.newPasswordField()->error(), dialog.confirmField()->error()}),
        errors);
    // A reset with errors must stop in the dialog and never reach the back end.
    QCOMPARE(m_fixture.requestsTo(kPartnerReset), 0);
}

void TestPartnerScreens::partnerResetFlow()
{
    // Opened from the login form in partner mode, with the typed e-mail.
    auto *screen = m_fixture.showScreen(new RestaurantLoginScreen);
    QTest::mouseClick(screen->form()->modeToggle()->partnerSegment(), Qt::LeftButton);
    typeInto(screen->form()->emailField(), QStringLiteral(" pat@group.test "));
    // Set on the shared provider, as if a former dialog had shown its password. The new dialog
    // must turn it off, which may take a moment, hence the QTRY below.
    m_partner->setIsNewPasswordVisible(true);   // left so by an earlier opening
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    PartnerForgotPasswordDialog *dialog = Fixture::openDialog<PartnerForgotPasswordDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->emailField()->text(), QStringLiteral("pat@group.test"));
    QTRY_VERIFY(!m_partner->isNewPasswordVisible());
    QCOMPARE(dialog->newPasswordField()->edit()->echoMode(), QLineEdit::Password);

    // The refusal is an ordinary reply with responseCode 0. Its message goes to a toast, and the
    // dialog stays open with the typed password, so the user can try again without retyping.
    m_fixture.server.reply("POST", kPartnerReset,
                           CannedReply::json(R"({"responseCode":0,"message":"Email not registered"})"));
    typeInto(dialog->newPasswordField(), QStringLiteral("n3w-password"));
    typeInto(dialog->confirmField(), QStringLiteral("n3w-password"));
    QTest::keyClick(dialog->confirmField()->edit(), Qt::Key_Return);
    QTRY_VERIFY(Fixture::toastShown(QStringLiteral("Email not registered")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->newPasswordField()->text(), QStringLiteral("n3w-password"));

    m_fixture.server.reply("POST", kPartnerReset,
                           CannedReply::json(R"({"responseCode":1,"message":"Password changed"})"));
    QTest::mouseClick(dialog->resetButton(), Qt::LeftButton);
    QTRY_VERIFY(!Fixture::openDialog<PartnerForgotPasswordDialog>());
    QVERIFY(Fixture::toastShown(QStringLiteral("Password changed")));
    // One refused by Return in the confirmation field and one accepted by the button, so both ways
    // of sending work.
    QCOMPARE(m_fixture.requestsTo(kPartnerReset), 2);
}

void TestPartnerScreens::adminResetFlow()
{
    // Needed for the countdown and error texts compared below; cleanup() takes the language away
    // again.
    QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
    AdminForgotPasswordDialog *dialog = openAdminDialog();
    // The first code goes out at once; the boxes wait behind a spinner.
    QCOMPARE(dialog->codeField()->parentWidget()->property("currentIndex").toInt(), 1);
    QTRY_VERIFY(dialog->codeField()->isVisible());
    QCOMPARE(m_fixture.requestsTo(kSendCode), 1);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("maskedEmail"))->text(), QStringLiteral("ow***@shop.test"));
    // The wait is two minutes, and one second on the test's clock takes exactly one off the label.
    QCOMPARE(dialog->resendLabel()->text(), QStringLiteral("Resend code in 02:00"));
    m_timers->advance(1s);
    QCOMPARE(dialog->resendLabel()->text(), QStringLiteral("Resend code in 01:59"));

    // The code travels in the request, in the otp parameter, and the reply is an empty object. The
    // test can therefore learn it only from what was sent.
    const QString code = m_fixture.server.requestsTo(kSendCode).first().query.queryItemValue(QStringLiteral("otp"));
    // Makes sure the wrong code is wrong: should the code be 111111, then 222222 is typed instead.
    const QString wrong = code == QLatin1String("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
    enterCode(dialog->codeField(), wrong);
    QCOMPARE(dialog->codeField()->code(), QString());   // emptied for the next try
    QVERIFY(dialog->otpErrorLabel()->isVisible());
    QCOMPARE(dialog->otpErrorLabel()->text(), l10n::tr("signup_invalid_otp_try_again"));
    enterCode(dialog->codeField(), code.left(1));
    QVERIFY(!dialog->otpErrorLabel()->isVisible());   // any edit clears it
    // The first digit is already in box 0, so the rest starts at box 1. The last digit moves the
    // dialog on by itself, with no button pressed.
    enterCode(dialog->codeField(), code.mid(1), 1);
    QCOMPARE(dialog->provider().step(), AdminForgotPasswordStep::setPassword);
    QTRY_VERIFY(dialog->newPasswordField()->isVisible());

    // The default admin password (a setting) is refused under the field.
    QTest::keyClicks(dialog->newPasswordField()->edit(), kDefaultAdmin);
    QTest::keyClicks(dialog->confirmField()->edit(), kDefaultAdmin);
    QVERIFY(dialog->newPasswordField()->errorLabel()->isVisible());
    QCOMPARE(dialog->newPasswordField()->errorLabel()->text(), l10n::tr("admin_forgot_password_not_default"));
    QVERIFY(!dialog->newPasswordField()->tick()->isVisible());
    QVERIFY(!dialog->updateButton()->isEnabled());
    // The Return key must respect the same rule as the disabled button, or it would be a way
    // around it.
    QTest::keyClick(dialog->confirmField()->edit(), Qt::Key_Return);
    QCOMPARE(m_fixture.requestsTo(kUpdatePassword), 0);

    // Digits only, at most six.
    dialog->newPasswordField()->edit()->clear();
    // The letters are dropped as they are typed, which leaves 13579246, and the seventh and eighth
    // digits no longer fit: 135792.
    QTest::keyClicks(dialog->newPasswordField()->edit(), QStringLiteral("13a579x246"));
    QCOMPARE(dialog->newPasswordField()->edit()->text(), QStringLiteral("135792"));
    dialog->confirmField()->edit()->clear();
    QTest::keyClicks(dialog->confirmField()->edit(), QStringLiteral("135792"));
    QVERIFY(dialog->newPasswordField()->tick()->isVisible() && dialog->confirmField()->tick()->isVisible());
    QVERIFY(!dialog->newPasswordField()->errorLabel()->isVisible());
    QVERIFY(dialog->updateButton()->isEnabled());
    QPointer<AdminForgotPasswordDialog> alive(dialog);
    // Made before the click so that the signal is not missed. The spy keeps the result itself, so
    // it can be read even when the dialog has been deleted.
    QSignalSpy finished(dialog, &QDialog::finished);
    QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    // Compares the whole query, so an added parameter or another order fails as well.
    QCOMPARE(m_fixture.server.requestsTo(kUpdatePassword).first().query.toString(QUrl::FullyDecoded),
             QStringLiteral("id=9&password=135792"));
}

void TestPartnerScreens::adminResetClosedDuringTheCountdown()
{
    AdminForgotPasswordDialog *dialog = openAdminDialog();
    QTRY_VERIFY(dialog->codeField()->isVisible());
    // The one active timer is the resend countdown, which the closing has to end.
    QCOMPARE(m_timers->activeCount(), 1);
    QSignalSpy finished(dialog, &QDialog::finished);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    // WA_DeleteOnClose only posts the deletion. Delivering it here destroys the dialog and the
    // provider it owns before the timers are counted, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_timers->activeCount(), 0);
    // Well past the two-minute countdown: nothing may fire or send another code once the dialog is
    // gone.
    m_timers->advance(5min);
    QCOMPARE(m_fixture.requestsTo(kSendCode), 1);
    QCOMPARE(m_fixture.requestsTo(kUpdatePassword), 0);
}

// Supplies main(). The .moc file has to be included after it because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestPartnerScreens)
#include "tst_partner_screens.moc"
