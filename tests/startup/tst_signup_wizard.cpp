// A new owner's sign-up through the real module setups against the back
// end's stand-in on 127.0.0.1: from the welcome screen's sign-up button
// through the restaurant's details, the owner, the cuisines, the code read
// off the stand-in's log, the password and the menu (a photo scanned by the
// stand-in and imported, or the template), to the new restaurant's ordering
// screen with that menu, its administrator signed in with the owner's own
// password. TABLORIX_SCREENSHOT_PREFIX, when set, keeps a picture of each page.
#include "demo_session.h"
#include "admin_module/ai_menu_upload/view/ai_image_custom_button.h"
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"
#include "admin_module/ai_menu_upload/view/menu_upload_step.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "authentication/data/login_settings.h"
#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/view/business_search_step.h"
#include "authentication/onboarding/view/confirm_restaurant_step.h"
#include "authentication/onboarding/view/cuisine_select_step.h"
#include "authentication/onboarding/view/manual_registration_step.h"
#include "authentication/onboarding/view/onboarding_setup_screen.h"
#include "authentication/onboarding/view/otp_entry_step.h"
#include "authentication/onboarding/view/password_step.h"
#include "authentication/onboarding/view/restaurant_onboarding_screen.h"
#include "authentication/onboarding/view/verification_method_step.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/shared/otp_code_field.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "support/screenshot.h"
#include "support/signup_codes.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace onboarding;
using json = nlohmann::ordered_json;

namespace {

// Drives the sign-up pages in one process with simulated clicks and keystrokes, then checks the
// widgets, the stub's user records and the stored preferences against each other. initTestCase
// starts the program once, and the later tests share that session, so what one data row leaves
// behind is still there for the next. The stub's log lines gather in m_stubLog, where the one-time
// code is found; the list has to be emptied before a send and read after it. The second test
// leaves the pages out and calls the sign-up provider directly, then gives the setup screen a
// password that cannot log in.
constexpr int kWait = 20000;

void shoot(QWidget *widget, const QString &name)
{
    if (!testshot::wanted())
        return;
    // Runs the event loop for 150 ms so that pending layout and paint work is done before the
    // picture. A run with pictures therefore handles events at points where a plain run does not,
    // and no check may rely on this pause.
    QTest::qWait(150);
    testshot::shoot(widget, name, {.window = true});
}

// Sends one key event per character, so the field reacts as it does to a user, which setText would
// not give. Nothing is cleared first: the field has to be empty, or the text mixes with what is
// there.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

}   // namespace

class TestSignupWizard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed check inside a helper only leaves the helper, so the failure has to be asked
        // for here before the stub is used.
        startProgramOnStandIn(m_session, m_dir, m_host);
        if (QTest::currentTestFailed())
            return;
        // The sink writes into this object's list for the whole run; both tests read their codes
        // from it.
        m_session.stub->setLogSink([this](const QString &line) { m_stubLog.append(line); });
    }

    void aNewOwnerSignsUpToTheOrderingScreen_data()
    {
        // Column names and types have to match the QFETCH lines of the test. Both rows run against
        // the same stub, so each brings its own restaurant, e-mail and phone.
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("scanMenu");
        QTest::addColumn<QString>("expectedItem");
        QTest::newRow("photo scanned") << "Spice Garden"
                                       << "asha@spicegarden.co.in"
                                       << "9876543210" << true << "Garlic Bread";
        // Data functions run after initTestCase, so the seed is already loaded when the expected
        // dish is looked up here.
        QTest::newRow("template") << "Blue Lagoon"
                                  << "ravi@bluelagoon.co.in"
                                  << "9876500011" << false << firstSeededItem();
    }

    void aNewOwnerSignsUpToTheOrderingScreen()
    {
        QFETCH(QString, restaurant);
        QFETCH(QString, email);
        QFETCH(QString, phone);
        QFETCH(bool, scanMenu);
        QFETCH(QString, expectedItem);
        const QString password = QStringLiteral("Garden2026!");
        // Makes the row name fit for file names: "photo scanned" becomes "photo-scanned", giving
        // pictures such as "photo-scanned-1-search".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

        // The welcome screen's sign-up button opens the wizard.
        navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::WelcomeDashboard>());
        auto *getStarted = navigatorKey().current()->findChild<QPushButton *>(QStringLiteral("getStartedButton"));
        QVERIFY(getStarted);
        QTest::mouseClick(getStarted, Qt::LeftButton);
        // Read straight after the click, with no waiting: the button's handler has to put the
        // wizard on the navigator before it returns.
        auto *wizard = qobject_cast<RestaurantOnboardingScreen *>(navigatorKey().current());
        QVERIFY(wizard);
        QCOMPARE(wizard->shownPage(), 0);
        shoot(wizard, tag + QStringLiteral("-1-search"));

        auto *search = qobject_cast<GoogleBusinessSearchStep *>(wizard->page(0));
        QTest::mouseClick(search->notListedButton(), Qt::LeftButton);
        auto *manual = qobject_cast<ManualRegistrationStep *>(wizard->page(1));
        QCOMPARE(wizard->shownPage(), 1);
        // With the fields still empty the button must be off. A click on a disabled button does
        // nothing, so reaching page 2 below also proves that the four fields switched it on.
        QVERIFY(!manual->continueButton()->isEnabled());
        type(manual->nameField(), restaurant);
        type(manual->stateField(), QStringLiteral("Maharashtra"));
        type(manual->cityField(), QStringLiteral("Pune"));
        type(manual->areaField(), QStringLiteral("Old Town"));
        shoot(wizard, tag + QStringLiteral("-2-details"));
        QTest::mouseClick(manual->continueButton(), Qt::LeftButton);

        auto *confirm = qobject_cast<ConfirmRestaurantStep *>(wizard->page(2));
        QCOMPARE(wizard->shownPage(), 2);
        QCOMPARE(confirm->summaryName()->text(), restaurant);
        // The summary line is area and city; the state typed before is not part of it.
        QCOMPARE(confirm->summaryPlace()->text(), QStringLiteral("Old Town, Pune"));
        type(confirm->nameField(), QStringLiteral("Asha Rao"));
        type(confirm->emailField(), email);
        type(confirm->phoneField()->input(), phone);
        shoot(wizard, tag + QStringLiteral("-3-owner"));
        QTest::mouseClick(confirm->continueButton(), Qt::LeftButton);
        // The earlier pages turn within the click and are compared at once; this one may turn
        // later, so it is polled for up to kWait milliseconds.
        QTRY_COMPARE_WITH_TIMEOUT(wizard->shownPage(), 3, kWait);

        auto *cuisines = qobject_cast<CuisineSelectStep *>(wizard->page(3));
        QVERIFY(!cuisines->continueButton()->isEnabled());
        QTest::mouseClick(cuisines->pickerField(), Qt::LeftButton);
        // The size is tested first, so at(2) is not reached while the list has fewer than three
        // rows. Visibility is needed too, since the rows are clicked next.
        QTRY_VERIFY_WITH_TIMEOUT(cuisines->optionRows().size() >= 3 && cuisines->optionRows().at(2)->isVisible(),
                                 kWait);
        QTest::mouseClick(cuisines->optionRows().at(0), Qt::LeftButton);
        // Rows 0 and 2 are picked and row 1 is left out, so two chips show that a second choice
        // adds to the first rather than replacing it.
        QTest::mouseClick(cuisines->optionRows().at(2), Qt::LeftButton);
        QCOMPARE(cuisines->chips().size(), 2);
        shoot(wizard, tag + QStringLiteral("-4-cuisines"));
        QTest::mouseClick(cuisines->continueButton(), Qt::LeftButton);

        // India: the code goes by text message unless WhatsApp is chosen.
        auto *method = qobject_cast<VerificationMethodStep *>(wizard->page(4));
        QCOMPARE(wizard->shownPage(), 4);
        QCOMPARE(method->firstCard()->text(), l10n::tr("signup_mobile_otp"));
        QCOMPARE(method->firstCard()->property("selected").toBool(), true);
        shoot(wizard, tag + QStringLiteral("-5-method"));
        // Without this the second data row could find the code of the first one in the log and
        // type it before its own arrives.
        m_stubLog.clear();
        QTest::mouseClick(method->sendButton(), Qt::LeftButton);

        auto *otp = qobject_cast<OtpEntryStep *>(wizard->page(5));
        QCOMPARE(wizard->shownPage(), 5);
        // Typed once the program has the send's answer, not only once the back end logged the code.
        QTRY_VERIFY_WITH_TIMEOUT(getIt().get<OnboardingSignupProvider>().hasSentOtp()
                                     && !testsupport::lastSignupCode(m_stubLog).isEmpty(),
                                 kWait);
        const QString code = testsupport::lastSignupCode(m_stubLog);
        // Checked before the loop below, which uses each position in the code as the index of a
        // box.
        QCOMPARE(code.size(), 6);
        QVERIFY(otp->targetLine()->text().contains(QStringLiteral("+91") + phone));
        shoot(wizard, tag + QStringLiteral("-6-code"));
        // One digit goes into each box. No button is pressed afterwards: the last digit has to
        // submit the code by itself.
        for (int i = 0; i < code.size(); ++i)
            QTest::keyClick(otp->codeField()->boxes().at(i), code.at(i).toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(wizard->shownPage(), 6, kWait);

        auto *secret = qobject_cast<PasswordStep *>(wizard->page(6));
        QCOMPARE(secret->emailLine()->text(), email);
        type(secret->passwordField(), password);
        type(secret->confirmField(), password);
        shoot(wizard, tag + QStringLiteral("-7-password"));
        QTest::mouseClick(secret->continueButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(wizard->shownPage(), 7, kWait);

        // The shop is one of the stand-in's now, its administrator with the
        // owner's password rather than the one every new shop would share.
        const QString shopId = AppPref::getShopId().value_or(QString());
        QVERIFY(!shopId.isEmpty() && shopId != QLatin1String("1001"));
        // The expected subdomain is the name in lower case without spaces: "Spice Garden" gives
        // "spicegarden".
        QCOMPARE(AppPref::getShopSubDomain(), restaurant.toLower().remove(QLatin1Char(' ')));
        bool ownPassword = false;
        // Looks through the stub's own records, not the program's. dump() turns a numeric shop_id
        // into plain digits that can equal the stored id, while a missing one becomes "null" and
        // matches nothing. The flag stays false when no administrator of this shop is found.
        for (const json &user : m_session.stub->seed()["login"]["users"])
            if (user.value("shop_id", json()).dump() == shopId.toStdString() && user.value("user_type", 0) == 3)
                ownPassword = user.value("password", std::string()) == password.toStdString()
                              && password != LoginSettings::fromEnvironment().defaultAdminPassword;
        QVERIFY(ownPassword);

        auto *upload = qobject_cast<aimenu::MenuUploadStep *>(wizard->page(7));
        QVERIFY(upload);
        shoot(wizard, tag + QStringLiteral("-8-menu"));
        if (scanMenu) {
            const QString photo = m_dir.filePath(tag + QStringLiteral(".png"));
            // A plain coloured picture is enough: it only has to be a valid PNG, as the dishes
            // come from the stub's answer and not from the image.
            QImage picture(320, 480, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(photo, "PNG"));
            // Two files are dropped but one row is expected: notes.txt, which is never written to
            // the folder, must not be taken.
            upload->handleDrop({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(m_dir.filePath("notes.txt"))});
            QCOMPARE(upload->fileRows().size(), 1);
            QVERIFY(upload->scanButton()->isEnabled());
            QTest::mouseClick(upload->scanButton(), Qt::LeftButton);
            // Declared outside the macro because the polled expression assigns it anew on each
            // try, until the dialog is open.
            aimenu::UploadProcessDialog *progress = nullptr;
            QTRY_VERIFY((progress = testsupport::openDialog<aimenu::UploadProcessDialog>()));
            QTRY_COMPARE_WITH_TIMEOUT(progress->view(), aimenu::UploadProcessDialog::View::success, kWait);
            QTest::mouseClick(progress->findChild<QPushButton *>(QStringLiteral("scanViewMenu")), Qt::LeftButton);
            auto *review = qobject_cast<aimenu::AiItemsListScreen *>(navigatorKey().current());
            QVERIFY(review);
            shoot(review, tag + QStringLiteral("-9-review"));
            QTest::mouseClick(review->importButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(upload->templateButton(), Qt::LeftButton);
        }

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OnboardingSetupScreen *>(navigatorKey().current()), kWait);
        // Fetched again right after the wait, before events run that could replace this screen
        // with the next one.
        auto *setup = qobject_cast<OnboardingSetupScreen *>(navigatorKey().current());
        QCOMPARE(setup->withDemoMenu(), !scanMenu);
        QCOMPARE(setup->stepLabels().first()->text(),
                 l10n::tr(scanMenu ? "signup_saving_your_menu" : "signup_setting_up_your_menu"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OrderingScreen *>(navigatorKey().current()), kWait);
        // A depth of one means the wizard and the setup screen are gone from the stack, so there
        // is no way back into a finished sign-up.
        QCOMPARE(navigatorKey().depth(), 1);
        QVERIFY(AppPref::getIsAdminLogin());
        // The log-in must land in the shop created above, so the stored id may not have changed.
        QCOMPARE(AppPref::getShopId(), std::optional<QString>(shopId));

        // The ordering screen offers the new restaurant's own menu.
        auto &menu = getIt().get<menu::MenuProvider>();
        // Builds the list afresh on each call, because the wait below calls it repeatedly while
        // the menu loads, and once more for its failure message.
        const auto names = [&menu] {
            QStringList shown;
            for (const menu::MenuItemModel &item : menu.allItems())
                shown.append(item.itemName.value_or(QString()));
            return shown;
        };
        // The menu of an earlier shop may still be shown until this one's loads.
        QTRY_VERIFY2_WITH_TIMEOUT(names().contains(expectedItem), qPrintable(names().join(QStringLiteral(", "))),
                                  kWait);
        // Only the scanned menu can be tested this way; in the template row this dish is the
        // expected one.
        if (scanMenu)
            QVERIFY(!names().contains(firstSeededItem()));
        shoot(navigatorKey().current(), tag + QStringLiteral("-10-ordering"));
        // The wizard went, and with it every value it held.
        QTRY_COMPARE(getIt().get<OnboardingSignupProvider>().currentPageIndex(), 0);
        QVERIFY(getIt().get<OnboardingSignupProvider>().password().isEmpty());
    }

    // A log-in that fails shows the error view; a retry logs in with the
    // same e-mail and password, and the other way out is the log-in screens.
    void aFailedLoginOffersARetryAndTheLoginScreens()
    {
        OnboardingSignupProvider &signup = getIt().get<OnboardingSignupProvider>();
        // The provider is the same object the wizard test used, so values from there are dropped
        // first.
        signup.reset();
        signup.setRestaurantDetailsFromManualEntry(QStringLiteral("Green Leaf"), QStringLiteral("Baner"),
                                                   QStringLiteral("Pune"), QStringLiteral("Maharashtra"),
                                                   QStringLiteral("India"));
        signup.setOwnerInfo(QStringLiteral("Mira Shah"), QStringLiteral("mira@greenleaf.co.in"),
                            QStringLiteral("9876511122"), QStringLiteral("+91"), QString());
        signup.confirmVerificationMethod(VerificationMethod::emailOtp);
        m_stubLog.clear();
        // waitFor keeps the event loop running until the task is done. The order is fixed: the
        // code is looked up only after the send has succeeded, and the sign-up is completed only
        // after the code is accepted.
        QVERIFY(QCoro::waitFor(signup.sendOtp()));
        QVERIFY(QCoro::waitFor(signup.submitOtp(testsupport::lastSignupCode(m_stubLog))));
        QVERIFY(QCoro::waitFor(signup.completeSignup(QStringLiteral("Leaf2026!x"))));
        // Not the password the sign-up set: the restaurant refuses it.
        signup.setPassword(QStringLiteral("Leaf2026!y"));

        auto *setup = new OnboardingSetupScreen(signup, false);
        navigatorKey().pushAndRemoveAll(setup);
        // Nothing is clicked before this wait: the screen starts the log-in by itself.
        QTRY_VERIFY_WITH_TIMEOUT(setup->hasFailed(), kWait);
        QVERIFY(setup->retryButton()->isVisible());
        QTest::mouseClick(setup->retryButton(), Qt::LeftButton);
        // The retry has to clear the error within the click. Without this check the wait below
        // could pass on the first failure and prove nothing about a second attempt.
        QVERIFY(!setup->hasFailed());
        QTRY_VERIFY_WITH_TIMEOUT(setup->hasFailed(), kWait);
        QCOMPARE(navigatorKey().current(), setup);
        QTest::mouseClick(setup->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(dynamic_cast<RestaurantLoginOptionScreen *>(navigatorKey().current()));
        QCOMPARE(navigatorKey().depth(), 1);
    }

private:
    // The first dish of the demo restaurant's menu, which the template copies.
    QString firstSeededItem() const
    {
        for (const json &category : m_session.seed["menu"]["CategoryList"])
            for (const json &item : category.value("ItemListWidget", json::array()))
                return QString::fromStdString(item.value("ItemName", std::string()));
        return {};
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the host
    // widget and the session.
    QTemporaryDir m_dir;
    QStackedWidget m_host;
    DemoSession m_session;
    QStringList m_stubLog;
};

// Creates the application object before the test object, which the QStackedWidget member needs.
QTEST_MAIN(TestSignupWizard)
#include "tst_signup_wizard.moc"
