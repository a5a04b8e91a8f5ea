// The sign-up wizard's pages against the stand-in: the back action on each
// page, no going back once the restaurant exists, a taken e-mail holding the
// owner's page, wrong codes turning the boxes red until the right one, and
// the password rules stopping the sign-up before any request.
#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/repository/onboarding_signup_repository.h"
#include "authentication/onboarding/view/confirm_restaurant_step.h"
#include "authentication/onboarding/view/onboarding_step_parts.h"
#include "authentication/onboarding/view/otp_entry_step.h"
#include "authentication/onboarding/view/password_step.h"
#include "authentication/onboarding/view/restaurant_onboarding_screen.h"
#include "authentication/view/shared/otp_code_field.h"
#include "backend_stub.h"
#include "core/network/network_service.h"
#include "shared/controls/busy_button.h"
#include "shared/phone_field/country_phone_field.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/signup_codes.h"
#include "support/ui_lookups.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace onboarding;
using json = nlohmann::ordered_json;

namespace {

// Keeps the pages' requests from depending on the machine's own connection, since the back end
// they reach is local.
class AlwaysOnline final : public ReachabilityChecker {
public:
    QCoro::Task<bool> hasInternetAccess() override { co_return true; }
};

// Sends each character straight to the box of its index, so it does not rely on the focus moving
// along. The code must not be longer than the row of boxes. Filling the last box is enough to
// submit, as the tests that never press the button show.
void typeCode(OtpCodeField *field, const QString &code)
{
    for (int i = 0; i < code.size(); ++i)
        QTest::keyClick(field->boxes().at(i), code.at(i).toLatin1());
}

// Escape stands for the system back action. The event goes directly to the screen, whatever has
// the focus, and is handled before sendEvent returns, so callers can check the page at once.
// sendEvent does not take the event over, which is why it may live on the stack.
void pressBack(QWidget *screen)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &press);
}

}   // namespace

class TestSignupWizardSteps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        NetworkService::setChecker(std::make_unique<AlwaysOnline>());
        m_host.start();
    }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check in standin::start returns from that function alone, so the failure is
        // asked for here before m_stub is used.
        if (QTest::currentTestFailed())
            return;
        m_stubLog.clear();
        m_stub->setLogSink([this](const QString &line) { m_stubLog.append(line); });
        m_stubTime = QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
        m_stub->setClock([this] { return m_stubTime; });
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<OnboardingSignupRepository>(*m_client);
        m_signup = std::make_unique<OnboardingSignupProvider>(*m_repository);
        m_signup->setClock([this] { return m_stubTime; });
        // Leaves a blank page beneath the wizard. When the wizard closes, the navigator still has
        // a current page, and it is a different one.
        navigatorKey().pushAndRemoveAll(new QWidget);
        m_wizard = new RestaurantOnboardingScreen(*m_signup);
        navigatorKey().push(m_wizard);
    }

    // The screens go first: the wizard was made from *m_signup, so the provider has to outlive it.
    // The rest follows in the reverse of the order it was built in.
    void cleanup()
    {
        m_host.clear();
        m_signup.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    // The system back action leaves the wizard from the first page only; the
    // manual page always goes back to the search.
    void theBackActionOnEachPage_data()
    {
        // The pages to walk through before the back action; the last one in the list is where it
        // is pressed.
        QTest::addColumn<QList<int>>("visited");
        QTest::addColumn<int>("expected");   // -1: the wizard closed
        QTest::newRow("search closes") << QList<int>{0} << -1;
        QTest::newRow("manual to search") << QList<int>{0, 1} << 0;
        QTest::newRow("confirm to manual") << QList<int>{0, 1, 2} << 1;
        QTest::newRow("cuisines to confirm") << QList<int>{0, 1, 2, 3} << 2;
        QTest::newRow("method to cuisines") << QList<int>{0, 1, 2, 3, 4} << 3;
    }

    // Walks the pages in order so that there is a way back to follow. For {0, 1, 2, 3} the back
    // action is pressed on page 3 and has to show page 2.
    void theBackActionOnEachPage()
    {
        QFETCH(QList<int>, visited);
        QFETCH(int, expected);
        for (int page : visited)
            m_wizard->goToPage(page);
        pressBack(m_wizard);
        if (expected < 0) {
            // Compares the pointers and does not look into m_wizard, because a closed wizard may
            // be on its way to being deleted.
            QVERIFY(navigatorKey().current() != m_wizard);
            return;
        }
        QCOMPARE(navigatorKey().current(), m_wizard);
        QCOMPARE(m_wizard->shownPage(), expected);
        // The provider holds the page index as well as the screen, and the two have to agree after
        // going back.
        QCOMPARE(m_signup->currentPageIndex(), expected);
    }

    // There are more pages than steps: search and manual entry share step 1, and choosing the
    // method and entering the code share step 3.
    void theIndicatorFollowsTheSteps_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("step");
        QTest::newRow("search") << 0 << 1;
        QTest::newRow("manual") << 1 << 1;
        QTest::newRow("cuisines") << 3 << 2;
        QTest::newRow("method") << 4 << 3;
        QTest::newRow("code") << 5 << 3;
        QTest::newRow("password") << 6 << 4;
        QTest::newRow("menu") << 7 << 5;
    }

    void theIndicatorFollowsTheSteps()
    {
        QFETCH(int, page);
        QFETCH(int, step);
        fillDetails();
        m_wizard->goToPage(page);
        QCOMPARE(m_wizard->indicator()->shownStep(), step);
        // The caption is compared as a full sentence, so page 4 has to read "Step 3 of 5".
        QCOMPARE(m_wizard->indicator()->caption()->text(), QStringLiteral("Step %1 of 5").arg(step));
    }

    void closingStartsTheNextVisitAfresh()
    {
        fillDetails();
        m_signup->toggleCuisine(CuisineOption{1, QStringLiteral("Indian")});
        m_wizard->goToPage(3);
        // Back on the first page, because that is the one from which the back action closes the
        // wizard.
        m_wizard->goToPage(0);
        pressBack(m_wizard);
        // Qt carries out deleteLater when the event loop gets to it. This does it now, so the
        // checks below see the provider after the wizard has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_signup->currentPageIndex(), 0);
        QVERIFY(m_signup->restaurantDetails().name.isEmpty());
        QVERIFY(m_signup->selectedCuisines().isEmpty());
        QCOMPARE(m_signup->otpSecondsRemaining(), OnboardingSignupProvider::kResendSeconds);
    }

    void aTakenEmailHoldsTheOwnersPage()
    {
        // Fills the restaurant alone. With owner details set as well, the text typed below could
        // be added to what the fields already held.
        fillRestaurant();
        m_wizard->goToPage(2);
        auto *confirm = qobject_cast<ConfirmRestaurantStep *>(m_wizard->page(2));
        QTest::keyClicks(confirm->nameField(), QStringLiteral("Asha Rao"));
        QTest::keyClicks(confirm->emailField(), QStringLiteral("owner@demo-kitchen.test"));
        QTest::keyClicks(confirm->phoneField()->input(), QStringLiteral("9876543210"));
        QTest::mouseClick(confirm->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(confirm->emailError()->text(), l10n::tr("signup_email_already_registered"));
        // isVisibleTo asks whether the label would show if its page did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(confirm->emailError()->isVisibleTo(confirm));
        QCOMPARE(m_wizard->shownPage(), 2);
        // A malformed address says so and asks the server nothing.
        confirm->emailField()->clear();
        QTest::keyClicks(confirm->emailField(), QStringLiteral("asha@spice"));
        QCOMPARE(confirm->emailError()->text(), l10n::tr("validation_enter_valid_email_address"));
        QTest::mouseClick(confirm->continueButton(), Qt::LeftButton);
        QCOMPARE(m_wizard->shownPage(), 2);
        // Neither the taken address nor the malformed one has been passed on to the provider.
        QCOMPARE(m_signup->ownerInfo().email, QString());
    }

    // A wrong code empties the boxes and turns them red; the right one typed
    // next goes on. Five wrong ones lock the code on the back end.
    void wrongCodesTurnTheBoxesRed()
    {
        fillDetails();
        reachTheCodePage();
        auto *otp = qobject_cast<OtpEntryStep *>(m_wizard->page(5));
        const QString code = testsupport::lastSignupCode(m_stubLog);
        // Compares the beginning of the text and leaves the rest open, so the test does not depend
        // on the time left.
        QVERIFY(otp->countdown()->text().startsWith(QStringLiteral("Resend code in 0")));
        QVERIFY(otp->resendButton()->isHidden());
        const QString wrong = code == QLatin1String("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
        // Five characters do nothing, not even a message.
        typeCode(otp->codeField(), wrong.left(5));
        QTest::mouseClick(otp->verifyButton(), Qt::LeftButton);
        // Looked at right after the click and without waiting, since a check that had started
        // would already have raised isVerifyingOtp.
        QVERIFY(!m_signup->isVerifyingOtp() && !m_signup->hasOtpError());
        // The five characters are still in the boxes and would mix with the code typed next.
        otp->codeField()->clear();
        typeCode(otp->codeField(), wrong);
        // Nothing presses the button this time: the sixth character sends the code by itself.
        QTRY_VERIFY(m_signup->hasOtpError());
        QVERIFY(otp->errorLine()->isVisibleTo(otp));
        QVERIFY(otp->codeField()->code().isEmpty());
        // The red look hangs on the property "invalid" of the boxes, so the test reads that and
        // not a colour.
        QVERIFY(otp->codeField()->boxes().first()->property("invalid").toBool());
        QCOMPARE(m_wizard->shownPage(), 5);
        typeCode(otp->codeField(), code);
        QTRY_COMPARE(m_wizard->shownPage(), 6);
        QVERIFY(!m_signup->hasOtpError());
    }

    // Uses up the five attempts through the boxes and then types the right code, which has to be
    // refused as well and leave the wizard on page 5.
    void aLockedCodeStaysRefused()
    {
        fillDetails();
        reachTheCodePage();
        auto *otp = qobject_cast<OtpEntryStep *>(m_wizard->page(5));
        const QString code = testsupport::lastSignupCode(m_stubLog);
        const QString wrong = code == QLatin1String("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
        for (int attempt = 0; attempt < 5; ++attempt) {
            typeCode(otp->codeField(), wrong);
            // From the second round on, lastOtpCheck still holds the result of the round before,
            // so it is the end of isVerifyingOtp that marks the new answer. Waiting for it also
            // lets the boxes be emptied before the next code is typed.
            QTRY_VERIFY(!m_signup->isVerifyingOtp() && m_signup->lastOtpCheck().has_value());
        }
        QCOMPARE(m_signup->lastOtpCheck(), std::optional<OtpCheck>(OtpCheck::locked));
        typeCode(otp->codeField(), code);
        // Proves that the right code is really being checked. Without this line the wait below
        // could pass at once on the locked result left from the fifth attempt.
        QVERIFY(m_signup->isVerifyingOtp());
        QTRY_VERIFY(!m_signup->isVerifyingOtp());
        QCOMPARE(m_signup->lastOtpCheck(), std::optional<OtpCheck>(OtpCheck::locked));
        QCOMPARE(m_wizard->shownPage(), 5);
        QVERIFY(otp->errorLine()->isVisibleTo(otp));
    }

    // The message and strength columns hold translation keys. An empty one means that nothing may
    // be shown in that place.
    void thePasswordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("passwordMessage");
        QTest::addColumn<QString>("confirmMessage");
        QTest::addColumn<QString>("strength");
        QTest::newRow("empty") << ""
                               << ""
                               << "password_is_required"
                               << "validation_please_confirm_your_password"
                               << "";
        // One character short of eight; the row after it has the length but no digit. Both get the
        // same message.
        QTest::newRow("seven with a digit") << "garden1"
                                            << "garden1"
                                            << "validation_password_min_8_with_number"
                                            << ""
                                            << "signup_password_strength_weak";
        QTest::newRow("eight without a digit") << "gardenia"
                                               << "gardenia"
                                               << "validation_password_min_8_with_number"
                                               << ""
                                               << "signup_password_strength_weak";
        // The first entry passes the rules and the second differs in the capital alone, so the
        // comparison has to heed upper and lower case.
        QTest::newRow("case differs") << "Garden2026"
                                      << "garden2026"
                                      << ""
                                      << "validation_passwords_do_not_match"
                                      << "signup_password_strength_strong";
        // Strength and acceptance are judged apart: three characters of mixed kinds rate medium
        // and are still refused as too short.
        QTest::newRow("upper, digit and sign, short") << "G1!"
                                                      << "G1!"
                                                      << "validation_password_min_8_with_number"
                                                      << ""
                                                      << "medium";
        // Exactly eight characters with a digit and no capital, the lower edge of what is
        // accepted.
        QTest::newRow("passing") << "garden12"
                                 << "garden12"
                                 << ""
                                 << ""
                                 << "medium";
    }

    void thePasswordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, passwordMessage);
        QFETCH(QString, confirmMessage);
        QFETCH(QString, strength);
        fillDetails();
        // Goes straight to the password page with no code sent or checked, as the rules under test
        // are applied on the page itself.
        m_wizard->goToPage(6);
        auto *step = qobject_cast<PasswordStep *>(m_wizard->page(6));
        QVERIFY(step->strengthMeter()->isHidden());
        // An emoji typed after each is dropped.
        for (const auto &[field, text] :
             {std::pair{step->passwordField(), password}, std::pair{step->confirmField(), confirm}}) {
            QTest::keyClicks(field, text);
            // This emoji takes two UTF-16 units, so it is sent as the text of a single key event
            // and not typed character by character.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
            QCOMPARE(field->text(), text);
        }
        if (strength.isEmpty())
            QVERIFY(step->strengthMeter()->isHidden());
        else
            QCOMPARE(step->strengthLabel()->text(), l10n::tr(strength.toLatin1().constData()));
        QTest::mouseClick(step->continueButton(), Qt::LeftButton);
        // Reads a hidden label as empty whatever text it holds, so a message that is set but not
        // shown does not count.
        const auto shown = [](QLabel *label) {
            return label->isVisibleTo(label->parentWidget()) ? label->text() : QString();
        };
        QCOMPARE(shown(step->passwordError()),
                 passwordMessage.isEmpty() ? QString() : l10n::tr(passwordMessage.toLatin1().constData()));
        QCOMPARE(shown(step->confirmError()),
                 confirmMessage.isEmpty() ? QString() : l10n::tr(confirmMessage.toLatin1().constData()));
        // Skipped by the row "passing", which has no message in either column.
        if (!passwordMessage.isEmpty() || !confirmMessage.isEmpty()) {
            // Refused here: no request reaches the back end.
            QVERIFY(!m_signup->isCompletingSignup());
            QVERIFY(m_stub->seed()["signup"]["websites"].empty());
            QCOMPARE(m_wizard->shownPage(), 6);
        }
    }

    // Once the restaurant exists every back action stays, with the toast.
    void noGoingBackOnceTheRestaurantExists()
    {
        fillDetails();
        reachTheCodePage();
        auto *otp = qobject_cast<OtpEntryStep *>(m_wizard->page(5));
        // Typing the whole code is enough to go on; the verify button is not pressed.
        typeCode(otp->codeField(), testsupport::lastSignupCode(m_stubLog));
        QTRY_COMPARE(m_wizard->shownPage(), 6);
        auto *step = qobject_cast<PasswordStep *>(m_wizard->page(6));
        QTest::keyClicks(step->passwordField(), QStringLiteral("Garden2026!"));
        QTest::keyClicks(step->confirmField(), QStringLiteral("Garden2026!"));
        QTest::mouseClick(step->continueButton(), Qt::LeftButton);
        // A second click with no wait in between. The sign-up may still be under way, and the
        // count of websites below shows that it was not run twice.
        QTest::mouseClick(step->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(m_wizard->shownPage(), 7);
        QCOMPARE(m_stub->seed()["signup"]["websites"].size(), size_t(1));
        QVERIFY(m_signup->createdShopId().has_value());
        pressBack(m_wizard);
        // For comparison, the back action on the earlier pages goes back one page or closes the
        // wizard. Here neither the page nor the navigator's current screen may change.
        QCOMPARE(m_wizard->shownPage(), 7);
        QCOMPARE(navigatorKey().current(), m_wizard);
        // The notice is raised as a success toast, not a failure, and it has to be the one on
        // show.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{l10n::tr("signup_restaurant_already_added")});
    }

private:
    // Kept apart from fillDetails for the test that types the owner's details into empty fields.
    void fillRestaurant()
    {
        m_signup->setRestaurantDetailsFromManualEntry(QStringLiteral("Spice Garden"), QStringLiteral("Old Town"),
                                                      QStringLiteral("Pune"), QStringLiteral("Maharashtra"),
                                                      QStringLiteral("India"));
    }

    // Writes to the provider and not into the widgets, so a test can open a later page without
    // filling in the earlier ones.
    void fillDetails()
    {
        fillRestaurant();
        m_signup->setOwnerInfo(QStringLiteral("Asha Rao"), QStringLiteral("asha@spicegarden.co.in"),
                               QStringLiteral("9876543210"), QStringLiteral("+91"), QString());
    }

    // Walks pages 1 to 4 in order and confirms the method before opening page 5. No send is called
    // here: opening the code page starts it, so the method and the phone number have to be in
    // place by then.
    void reachTheCodePage()
    {
        for (int page = 1; page <= 4; ++page)
            m_wizard->goToPage(page);
        m_signup->confirmVerificationMethod(VerificationMethod::mobileOtp);
        m_wizard->goToPage(5);
        // A code typed before the send's answer is back is refused without
        // asking: wait for the answer, not only for the back end's log line.
        QTRY_VERIFY(m_signup->hasSentOtp() && !testsupport::lastSignupCode(m_stubLog).isEmpty());
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    QStringList m_stubLog;
    // Stays at the moment set in init(), as no test in this class moves it, so no code runs out
    // while the pages are being worked.
    QDateTime m_stubTime;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<OnboardingSignupRepository> m_repository;
    std::unique_ptr<OnboardingSignupProvider> m_signup;
    // A plain pointer, set anew by each init(). It is not cleared when the wizard closes, so after
    // that it is good for comparing and not for calls.
    RestaurantOnboardingScreen *m_wizard = nullptr;
};

QTEST_MAIN(TestSignupWizardSteps)
#include "tst_signup_wizard_steps.moc"
