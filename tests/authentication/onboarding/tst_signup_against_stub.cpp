// The sign-up against the local stand-in of the back end: a run through its
// calls with the code read off the stand-in's log, wrong codes refused and
// then locked, an expired code refused on the stand-in's clock, a retry after
// a failed password step that makes no second website, the exact
// availability answer, and the setup questions answered and sent.
#include "authentication/onboarding/controller/onboarding_questions_provider.h"
#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/repository/onboarding_questions_repository.h"
#include "authentication/onboarding/repository/onboarding_signup_repository.h"
#include "authentication/data/login_settings.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/log_capture.h"
#include "support/stand_in.h"
#include "support/signup_codes.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

using namespace onboarding;
using json = nlohmann::ordered_json;

namespace {

class AlwaysOnline final : public ReachabilityChecker {
public:
    QCoro::Task<bool> hasInternetAccess() override { co_return true; }
};

}   // namespace

class TestSignupAgainstStub : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first init(). The checker, the toast host and the toast
    // clock are set through static functions and hold for the whole program, so init() does not
    // repeat them.
    void initTestCase()
    {
        NetworkService::setChecker(std::make_unique<AlwaysOnline>());
        CustomToast::setHost(&m_window);
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
    }

    void init()
    {
        // Several tests compare the whole list of failure toasts, so one left over from the test
        // before would break them.
        CustomToast::closeAll();
        QVERIFY(m_dir.isValid());
        // Each run gets its own file, prefs-1.json, then prefs-2.json and so on, so a shop id
        // saved by one test is not read back in another.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs-%1.json").arg(++m_runs)));
        QCoro::waitFor(AppPref::init());
        standin::start(m_stub, m_port);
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
    }

    // Takes the objects down in the reverse of the order init() built them in, so none goes while
    // one made from it is still there.
    void cleanup()
    {
        m_signup.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
        // Waits for the preferences to be written before the next init() points AppPref at another
        // file.
        QCoro::waitFor(AppPref::flush());
    }

    // What the issue asks to see: the whole run, the code from the log.
    void aSignUpRunsThroughItsCalls()
    {
        // Has to stand before the first call, so that the check at the end of the test covers what
        // was logged during the whole run.
        testsupport::LogCapture logs;
        fillDetails();
        QVERIFY(QCoro::waitFor(m_signup->checkEmail(QStringLiteral("asha@spicegarden.co.in"))));
        QCoro::waitFor(m_signup->loadCuisineOptions());
        QVERIFY(m_signup->cuisineOptions().size() >= 2);
        m_signup->toggleCuisine(m_signup->cuisineOptions().at(0));
        m_signup->toggleCuisine(m_signup->cuisineOptions().at(2));
        // The test picks no method, so this confirms the one the provider proposes by itself. The
        // next line pins that to the code by mobile.
        m_signup->confirmVerificationMethod(m_signup->pendingVerificationMethod());
        QCOMPARE(m_signup->verificationState().method, VerificationMethod::mobileOtp);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        const QString code = testsupport::lastSignupCode(m_stubLog, QStringLiteral("919876543210"));
        QVERIFY(!code.isEmpty());
        QVERIFY(QCoro::waitFor(m_signup->submitOtp(code)));
        QVERIFY(!m_signup->hasOtpError());
        const QString password = QStringLiteral("Garden2026!");
        QVERIFY(QCoro::waitFor(m_signup->completeSignup(password)));

        QCOMPARE(m_signup->createdShopId(), std::optional<QString>(QStringLiteral("5001")));
        QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("5001")));
        QCOMPARE(AppPref::getShopEmail(), std::optional<QString>(QStringLiteral("asha@spicegarden.co.in")));
        QCOMPARE(AppPref::getShopName(), std::optional<QString>(QStringLiteral("Spice Garden")));
        QCOMPARE(AppPref::getCountryName(), QStringLiteral("India"));
        // The test sets no currency anywhere; "Rs." gets into the preferences through the sign-up
        // itself.
        QCOMPARE(AppPref::getShopCurrency(), std::optional<QString>(QStringLiteral("Rs.")));
        QVERIFY(!AppPref::getIsDummyData());
        // The one store: the website, the shop and its administrator.
        const json &website = m_stub->seed()["signup"]["websites"].begin().value();
        // The address comes from the restaurant's name, in lower case and without the space:
        // "Spice Garden" gives "spicegarden".
        QCOMPARE(website.value("subdomain", std::string()), std::string("spicegarden"));
        QCOMPARE(website.value("fname", std::string()), std::string("Asha"));
        // fillDetails types the owner as "  Asha  Rao Kumar ". The first word becomes the first
        // name and the rest the last name, and the outer and doubled blanks are gone.
        QCOMPARE(website.value("lname", std::string()), std::string("Rao Kumar"));
        // The first and third options toggled above arrive as their ids, joined by a comma.
        QCOMPARE(website.value("cuisine_type", std::string()), std::string("1,3"));
        // Area, city, state and country in that order. The comparison is exact and includes the
        // comma at the end.
        QCOMPARE(website.value("txt_address", std::string()), std::string("Old Town, Pune, Maharashtra, India,"));
        bool adminMade = false;
        // The fallbacks "" and 0 make a seeded user that lacks a field count as no match. The shop
        // id is a number in this list, while the shops further down are keyed by the string
        // "5001".
        for (const json &user : m_stub->seed()["login"]["users"])
            adminMade = adminMade
                        || (user.value("email_id", std::string()) == "asha@spicegarden.co.in"
                            && user.value("password", std::string()) == password.toStdString()
                            && user.value("shop_id", 0) == 5001);
        QVERIFY(adminMade);
        // The business type may arrive after completeSignup has answered, so this keeps looking
        // while the event loop runs instead of checking once.
        QTRY_COMPARE(m_stub->seed()["signup"]["shops"]["5001"]["details"].value("business_type_id", json()), json("6"));
        QCoro::waitFor(m_signup->addDummyMenu());
        // The fallback of -1 keeps a missing field from passing for the expected 0.
        QCOMPARE(m_stub->seed()["signup"]["shops"]["5001"]["details"].value("is_real_or_dummy", -1), 0);
        // The program logged neither the code nor the password.
        QVERIFY(testsupport::LogCapture::lineWithAnyOf({code, password}).isEmpty());
    }

    void wrongCodesAreRefusedFiveTimesThenLocked()
    {
        fillDetails();
        m_signup->confirmVerificationMethod(VerificationMethod::emailOtp);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        const QString code = testsupport::lastSignupCode(m_stubLog, QStringLiteral("asha@spicegarden.co.in"));
        QVERIFY(!code.isEmpty());
        const QString wrong = code == QLatin1String("123456") ? QStringLiteral("654321") : QStringLiteral("123456");
        for (int attempt = 1; attempt <= 5; ++attempt) {
            QVERIFY(!QCoro::waitFor(m_signup->submitOtp(wrong)));
            QVERIFY(m_signup->hasOtpError());
            // The fifth refusal already reports the lock: attempts 1 to 4 give wrong, attempt 5
            // gives locked.
            QCOMPARE(m_signup->lastOtpCheck(), attempt < 5 ? OtpCheck::wrong : OtpCheck::locked);
        }
        // Locked: the right code no longer passes, and no website can be made.
        QVERIFY(!QCoro::waitFor(m_signup->submitOtp(code)));
        QCOMPARE(m_signup->lastOtpCheck(), OtpCheck::locked);
        QVERIFY(!QCoro::waitFor(m_signup->completeSignup(QStringLiteral("Garden2026!"))));
        // The list is compared as a whole, so the refused codes must not have left a failure toast
        // of their own beside this one.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("signup_failed_to_create_restaurant_account")});
        QVERIFY(m_stub->seed()["signup"]["websites"].empty());
        // A new code, once the resend wait is over, is good again.
        m_stubTime = m_stubTime.addSecs(OnboardingSignupProvider::kResendSeconds);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        QVERIFY(QCoro::waitFor(
            m_signup->submitOtp(testsupport::lastSignupCode(m_stubLog, QStringLiteral("asha@spicegarden.co.in")))));
    }

    void anExpiredCodeIsRefused()
    {
        fillDetails();
        m_signup->confirmVerificationMethod(VerificationMethod::whatsappOtp);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        // A code sent by WhatsApp is logged under the phone number, as one sent to the mobile is;
        // the e-mail method uses the address instead.
        const QString code = testsupport::lastSignupCode(m_stubLog, QStringLiteral("919876543210"));
        // That is 601 seconds: the clock goes from 10:00:00 to 10:10:01, one second past ten
        // minutes.
        m_stubTime = m_stubTime.addSecs(10 * 60 + 1);
        QVERIFY(!QCoro::waitFor(m_signup->submitOtp(code)));
        QCOMPARE(m_signup->lastOtpCheck(), OtpCheck::expired);
    }

    void aResendWithinTwoMinutesKeepsTheCode()
    {
        fillDetails();
        m_signup->confirmVerificationMethod(VerificationMethod::mobileOtp);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        const QString code = testsupport::lastSignupCode(m_stubLog, QStringLiteral("919876543210"));
        // One second short of the two minutes the message speaks of, so the resend must still be
        // refused.
        m_stubTime = m_stubTime.addSecs(119);
        QVERIFY(!QCoro::waitFor(m_signup->sendOtp()));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("signup_wait_2_minutes_before_otp")});
        // The first send wrote one line. The count staying at one shows that the refused resend
        // produced no second code.
        QCOMPARE(m_stubLog.size(), 1);
        QVERIFY(QCoro::waitFor(m_signup->submitOtp(code)));
    }

    // A failed password step keeps the website made; the retry sets its
    // password instead of making a second one on another address.
    void aRetryAfterThePasswordStepResumesThere()
    {
        fillDetails();
        verifyByMobile();
        // The toast below is the one for the password and not the one for the account, so the
        // website had been made by the time this password was refused.
        QVERIFY(!QCoro::waitFor(m_signup->completeSignup(QStringLiteral("short"))));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("signup_failed_to_set_password")});
        // The busy mark has to be down again after a failure, or the owner could not try a second
        // time.
        QVERIFY(!m_signup->isCompletingSignup());
        QVERIFY(QCoro::waitFor(m_signup->completeSignup(QStringLiteral("Garden2026!"))));
        QCOMPARE(m_stub->seed()["signup"]["websites"].size(), size_t(1));
        QCOMPARE(m_stub->seed()["signup"]["shops"].size(), size_t(1));
        QCOMPARE(m_stub->seed()["signup"]["websites"].begin().value().value("subdomain", std::string()),
                 std::string("spicegarden"));
    }

    // "Not Available" contains the word "Available". A check that merely searched the reply for
    // the word would take a refusal for a yes.
    void availabilityMatchesThePositiveWordExactly()
    {
        // The seeded administrator's e-mail: the server says "Not Available".
        QVERIFY(!QCoro::waitFor(m_signup->checkEmail(QStringLiteral("owner@demo-kitchen.test"))));
        // The two answers are separate: this address is taken but can receive mail, while the one
        // on mail.invalid further down is refused as undeliverable.
        QVERIFY(!m_signup->isEmailAvailable());
        QVERIFY(m_signup->isEmailDeliverable());
        QVERIFY(!QCoro::waitFor(m_repository->checkSubdomainAvailability(QStringLiteral("demo-kitchen"))));
        QVERIFY(QCoro::waitFor(m_repository->checkSubdomainAvailability(QStringLiteral("spicegarden"))));
        QVERIFY(!QCoro::waitFor(m_signup->checkEmail(QStringLiteral("asha@mail.invalid"))));
        QVERIFY(!m_signup->isEmailDeliverable());
    }

    void tooShortANameReservesNoAddress()
    {
        m_signup->setRestaurantDetailsFromManualEntry(QStringLiteral("A&B"), QString(), QString(), QString(),
                                                      QStringLiteral("India"));
        // No code has been verified here either, yet the toast names the address. The address is
        // therefore settled before the step that needs a verified code, which fails with another
        // message in the test of the locked code.
        QVERIFY(!QCoro::waitFor(m_signup->completeSignup(QStringLiteral("Garden2026!"))));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("signup_could_not_reserve_website_address")});
    }

    // The new shop is a shop of the stand-in: its administrator takes the
    // owner's password, not the one every new shop would share.
    void theNewAdministratorTakesOnlyTheOwnersPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("the owner's") << "Garden2026!"
                                     << "Success";
        // Read from LoginSettings and not written out, so the row follows if the default is
        // changed.
        QTest::newRow("the shared default") << LoginSettings().defaultAdminPassword << "Invalid Password";
    }

    void theNewAdministratorTakesOnlyTheOwnersPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        signUp();
        // The first login uses the owner's e-mail and password in both rows and yields the shop's
        // id. The password of the row is tried in the second login, as user "Admin" of that shop.
        const json shop =
            askStandIn(ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/AdminUserPOSLogin")),
                       {{"email_id", "asha@spicegarden.co.in"}, {"pwd", "Garden2026!"}});
        QCOMPARE(shop["data"][0].value("shop_id", json()), json("5001"));
        const json admin = askStandIn(
            ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin"),
                             json{{"shop_id", "5001"}, {"user_name", "Admin"}, {"password", password.toStdString()}}));
        QCOMPARE(QString::fromStdString(admin.value("message", std::string())), message);
    }

    // A new shop takes cash and cards, and the owner's changes to them are its own.
    void aNewShopHasItsOwnPaymentMethods()
    {
        signUp();
        const auto names = [this](const char *shopId) {
            QStringList shown;
            const json reply = askStandIn(
                ApiRequest::get(ApiEndpoint::Main,
                                QStringLiteral("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration")),
                {{"shop_id", shopId}});
            for (const json &method : reply.value("data", json::array()))
                shown.append(QString::fromStdString(method.value("payment_method_name", std::string())));
            return shown;
        };
        // Taken before the insert, so that the last line can show that adding a method to shop
        // 5001 left shop 1001 as it was.
        const QStringList seeded = names("1001");
        // The extra parentheses keep the preprocessor from reading the comma inside the braces as
        // one between the macro's arguments.
        QCOMPARE(names("5001"), (QStringList{QStringLiteral("Cash"), QStringLiteral("Card")}));
        const json added = askStandIn(ApiRequest::post(
            ApiEndpoint::Main, QStringLiteral("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration"),
            json{{"shop_id", "5001"}, {"payment_method_name", "UPI"}, {"status", 1}}));
        QCOMPARE(added.value("success", false), true);
        QCOMPARE(names("5001"), (QStringList{QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("UPI")}));
        QCOMPARE(names("1001"), seeded);
    }

    void theQuestionsAreAnsweredAndSent()
    {
        OnboardingQuestionsRepository repository(*m_client);
        OnboardingQuestionsProvider questions(repository);
        // Put to false first, so that finding it true at the end proves finishSetup set it.
        QCoro::waitFor(AppPref::setQuestionCompleted(false));
        QCoro::waitFor(questions.loadQuestions());
        QCOMPARE(questions.status(), OnboardingQuestionsStatus::loaded);
        QCOMPARE(questions.totalQuestions(), 3);
        const OnboardingQuestion first = *questions.currentQuestion();
        questions.selectOption(first, first.options.at(0).optionId);
        questions.selectOption(first, first.options.at(1).optionId);
        // In this question a second choice replaces the first, so one id is left and not two.
        QCOMPARE(questions.selectedOptionsFor(first.questionId), QList<int>{first.options.at(1).optionId});
        questions.goToNextQuestion();
        const OnboardingQuestion second = *questions.currentQuestion();
        QCOMPARE(second.questionType, QuestionType::multiple);
        // Picked as 23 and then 21 on purpose: the answer is sent as "23,21", in the order of
        // picking and not sorted.
        questions.selectOption(second, 23);
        questions.selectOption(second, 21);
        questions.goToNextQuestion();
        QVERIFY(questions.isLastQuestion());
        // A second submit while the first runs sends nothing and claims nothing.
        auto firstSubmit = questions.finishSetup(QStringLiteral("5001"));
        // The first submit has not been awaited yet, but its coroutine has already run up to its
        // first wait, so the mark is up by now.
        QVERIFY(questions.isSubmitting());
        QVERIFY(!QCoro::waitFor(questions.finishSetup(QStringLiteral("5001"))));
        QVERIFY(QCoro::waitFor(std::move(firstSubmit)));
        QVERIFY(AppPref::getQuestionCompleted());
        const json sent = m_stub->seed()["onboarding"]["responses"]["5001"];
        // The third question was left without an answer and does not appear in what was sent.
        QCOMPARE(sent, json::parse(R"([{"questionId":1,"optionIds":"12"},{"questionId":2,"optionIds":"23,21"}])"));
    }

private:
    void signUp()
    {
        fillDetails();
        verifyByMobile();
        QVERIFY(QCoro::waitFor(m_signup->completeSignup(QStringLiteral("Garden2026!"))));
    }

    // Sends a request through the test's own client, outside the provider. A call without an
    // answer gives a null json, on which nlohmann's value() throws, so it cannot be taken for an
    // empty reply.
    json askStandIn(ApiRequest request, std::initializer_list<std::pair<const char *, const char *>> query = {})
    {
        for (const auto &[key, value] : query)
            request.query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(value));
        // Lets a refusal such as "Invalid Password" come back with its body, so that the test can
        // compare the message.
        request.successRule = SuccessRule::AnyJson;
        const ApiResult result = QCoro::waitFor(m_client->send(std::move(request)));
        return result.answered() ? result.answerBody() : json();
    }

    // Sets what the wizard's pages would have collected. The uneven blanks in the owner's name are
    // there for the check of how the name is split.
    void fillDetails()
    {
        m_signup->setRestaurantDetailsFromManualEntry(QStringLiteral("Spice Garden"), QStringLiteral("Old Town"),
                                                      QStringLiteral("Pune"), QStringLiteral("Maharashtra"),
                                                      QStringLiteral("India"));
        m_signup->setOwnerInfo(QStringLiteral("  Asha  Rao Kumar "), QStringLiteral("asha@spicegarden.co.in"),
                               QStringLiteral("9876543210"), QStringLiteral("+91"), QString());
    }

    void verifyByMobile()
    {
        m_signup->confirmVerificationMethod(VerificationMethod::mobileOtp);
        QVERIFY(QCoro::waitFor(m_signup->sendOtp()));
        QVERIFY(QCoro::waitFor(
            m_signup->submitOtp(testsupport::lastSignupCode(m_stubLog, QStringLiteral("919876543210")))));
    }

    // The code of the last line the stand-in wrote for `target`.
    QWidget m_window;
    QTemporaryDir m_dir;
    int m_runs = 0;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    QStringList m_stubLog;
    QDateTime m_stubTime;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<OnboardingSignupRepository> m_repository;
    std::unique_ptr<OnboardingSignupProvider> m_signup;
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included below
// for the program to link.
QTEST_MAIN(TestSignupAgainstStub)
#include "tst_signup_against_stub.moc"
