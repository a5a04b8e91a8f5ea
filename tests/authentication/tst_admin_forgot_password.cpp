// The administrator's password reset against a fake back end on a clock the
// test moves: the e-mailed code and its countdown, wrong and voided codes,
// the masked e-mail, the new password's rules, and that neither the code
// nor the password reaches a log line.
#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/provider/admin_forgot_password_provider.h"
#include "core/network/api_client.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <deque>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using testsupport::ManualTimers;

namespace {

// The fake server files replies and recorded requests under these paths, so the number of codes
// sent or passwords changed is counted by asking for the requests to one of them.
const QString kSend = QStringLiteral("/api/TablorixWD/sendOTP_Email");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdatePOSUserPassword");
// Not the back end's usual starting value: the rule must read the setting.
const QString kDefaultAdmin = QStringLiteral("864209");

}   // namespace

// The server, client and repository live for the whole run, while init() puts the replies and the
// time limit back before each test and each data row. A test of the flow takes a fresh provider
// from make(), drives it, and compares its state with the requests the server recorded. cleanup()
// then searches the captured log, so a leak fails the test that caused it.
class TestAdminForgotPassword : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codeIsUniformOverSixDigits_data();
    void codeIsUniformOverSixDigits();
    void maskedEmail_data();
    void maskedEmail();
    void countdownText_data();
    void countdownText();

    void openingSendsOneCodeAndCountsDown();
    void wrongCodesAndTheVoidedCode();
    void codeWithBlanksIsAccepted();
    void resendVoidsTheOldCode();
    void failedFirstSend();
    void newPasswordRules_data();
    void newPasswordRules();
    void updatePassword();
    void updateFailures_data();
    void updateFailures();

private:
    std::unique_ptr<AdminForgotPasswordProvider> make();
    // A negative index means the latest request. The tests learn the random code from the server's
    // record of the query.
    QString sentCode(int index = -1) const;

    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    // Built over *m_client and declared after it, so it is destroyed first.
    std::unique_ptr<AdminForgotPasswordRepository> m_repository;
    // Time for the countdown moves only when a test calls advance(), so two minutes pass at once
    // and no test waits for a real second.
    ManualTimers m_timers;
    std::unique_ptr<testsupport::LogCapture> m_log;
};

void TestAdminForgotPassword::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without a server.
    QVERIFY(m_server.start());
    ApiSettings settings;
    // Both endpoints lead to the one fake server, so a request is recorded whichever of the two
    // the repository picks.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_repository = std::make_unique<AdminForgotPasswordRepository>(*m_client);
}

void TestAdminForgotPassword::init()
{
    // Requests pile up over the run otherwise, and the tests compare exact counts.
    m_server.clearRequests();
    // failedFirstSend() and updateFailures() replace these replies, so the good ones are put back
    // here.
    m_server.reply("GET", kSend, CannedReply::json("{}"));
    m_server.reply("GET", kUpdate, CannedReply::json("{\"success\":true}"));
    // updateFailures() shortens this limit on the shared repository; without the reset the next
    // test would inherit 150 ms.
    m_repository->setTimeout(15s);
    m_log = std::make_unique<testsupport::LogCapture>();
}

void TestAdminForgotPassword::cleanup()
{
    // This is the new password the update tests type. The codes are random, so they are collected
    // from the recorded requests, including those of a send that failed.
    QStringList secrets{QStringLiteral("246801")};
    for (const auto &request : m_server.requestsTo(kSend))
        secrets << request.query.queryItemValue(QStringLiteral("otp"));
    // The search has to come before the capture is dropped, and the drop before QVERIFY2, which
    // returns from the function when it fails.
    const QString leaked = testsupport::LogCapture::lineWithAnyOf(secrets);
    m_log.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(QLatin1String("log line holds a secret: ") + leaked));
}

// The id, e-mail and name given here come back in the expected queries, and kDefaultAdmin is the
// password the rules must refuse. The timer factory ties the countdown to m_timers.
std::unique_ptr<AdminForgotPasswordProvider> TestAdminForgotPassword::make()
{
    return std::make_unique<AdminForgotPasswordProvider>(QStringLiteral("9"), QStringLiteral("owner@shop.test"),
                                                         QStringLiteral("Demo Kitchen"), kDefaultAdmin, *m_repository,
                                                         m_timers.factory());
}

// Gives an empty string when nothing was sent. An index that is not negative must be below the
// number of recorded requests, as at() does not allow one beyond the end.
QString TestAdminForgotPassword::sentCode(int index) const
{
    const auto requests = m_server.requestsTo(kSend);
    if (requests.isEmpty())
        return {};
    return requests.at(index < 0 ? requests.size() - 1 : index).query.queryItemValue(QStringLiteral("otp"));
}

// A code is 100000 plus the draw modulo 900 000, which covers 100000 to 999999 and leaves no
// leading zero. Each row gives the raw 32-bit draws and the code they must lead to.
void TestAdminForgotPassword::codeIsUniformOverSixDigits_data()
{
    QTest::addColumn<QList<quint32>>("draws");
    QTest::addColumn<QString>("code");
    // 4 294 800 000 is the last whole multiple of 900 000 below 2^32.
    QTest::newRow("zero") << QList<quint32>{0} << "100000";
    // 899 999 is the largest remainder, so 100000 + 899999 reaches the top code.
    QTest::newRow("top of the range") << QList<quint32>{899999} << "999999";
    // 900001 modulo 900 000 is 1, hence 100001.
    QTest::newRow("wraps") << QList<quint32>{900001} << "100001";
    // 4 294 800 000 is 4772 times 900 000, so the draw just below it leaves the remainder 899 999.
    QTest::newRow("last draw kept") << QList<quint32>{4294799999u} << "999999";
    // The 167 296 draws from 4 294 800 000 up would make the codes 100000 to 267295 slightly more
    // likely. Both ends of that stretch are refused here, and the third draw, 42, makes the code.
    QTest::newRow("draws above the last multiple are drawn again")
        << QList<quint32>{4294800000u, 4294967295u, 42} << "100042";
}

void TestAdminForgotPassword::codeIsUniformOverSixDigits()
{
    QFETCH(QList<quint32>, draws);
    QFETCH(QString, code);
    std::deque<quint32> left(draws.begin(), draws.end());
    // The lambda hands out the row's draws in order. A row must hold as many as makeCode() takes,
    // because front() on an empty deque is undefined.
    const QString made = AdminForgotPasswordProvider::makeCode([&left] {
        const quint32 next = left.front();
        left.pop_front();
        return next;
    });
    QCOMPARE(made, code);
    // An unused draw would mean that makeCode() kept a value it had to refuse.
    QVERIFY(left.empty());
}

// Up to two characters before the at sign show just the first, longer names show the first two.
// The three stars are the same for any length, so the mask does not tell how long the name is.
void TestAdminForgotPassword::maskedEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("masked");
    QTest::newRow("one character") << "a@shop.test"
                                   << "a***@shop.test";
    QTest::newRow("two characters") << "ab@shop.test"
                                    << "a***@shop.test";
    QTest::newRow("three characters") << "abc@shop.test"
                                      << "ab***@shop.test";
    QTest::newRow("long") << "owner.name@shop.test"
                          << "ow***@shop.test";
    // Without a name in front of an at sign there is nothing to mask, and the text comes back
    // unchanged, here and in the next row.
    QTest::newRow("no at sign") << "ownershop.test"
                                << "ownershop.test";
    QTest::newRow("starts with the at sign") << "@shop.test"
                                             << "@shop.test";
}

void TestAdminForgotPassword::maskedEmail()
{
    QFETCH(QString, email);
    QFETCH(QString, masked);
    QCOMPARE(AdminForgotPasswordProvider::maskEmail(email), masked);
}

void TestAdminForgotPassword::countdownText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("120") << 120 << "02:00";
    // 65 seconds are one minute and five seconds, and both parts are padded to two digits.
    QTest::newRow("65") << 65 << "01:05";
    QTest::newRow("9") << 9 << "00:09";
    QTest::newRow("0") << 0 << "00:00";
}

void TestAdminForgotPassword::countdownText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(AdminForgotPasswordProvider::formatCountdown(seconds), text);
}

void TestAdminForgotPassword::openingSendsOneCodeAndCountsDown()
{
    auto provider = make();
    // The spy must exist before the send, as the first signal it counts is the jump to 120.
    QSignalSpy ticks(provider.get(), &AdminForgotPasswordProvider::resendSecondsChanged);
    // A QCoro task runs at once up to its first suspension, so the sending flag can be checked
    // before anything waits.
    auto sending = provider->sendOtp();
    QVERIFY(provider->isSendingOtp());
    QCoro::waitFor(std::move(sending));
    QVERIFY(!provider->isSendingOtp());
    const auto requests = m_server.requestsTo(kSend);
    QCOMPARE(requests.size(), 1);
    const QUrlQuery &query = requests.first().query;
    // Compares the first parameter by itself, since the code that follows is random. That also
    // fixes the order: e-mail first, then the code.
    QCOMPARE(query.toString(QUrl::FullyDecoded).section(QLatin1Char('&'), 0, 0),
             QStringLiteral("email=owner@shop.test"));
    QCOMPARE(query.queryItems().at(1).first, QStringLiteral("otp"));
    // Decoded fully because the space in the name is percent-encoded in the raw query.
    QCOMPARE(query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("Demo Kitchen"));
    QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{5}$")).match(sentCode()).hasMatch());

    QCOMPARE(provider->resendSeconds(), 120);
    m_timers.advance(1s);
    QCOMPARE(provider->resendSeconds(), 119);
    // One jump of 118 s must deliver each single tick, or the count would not go from 119 to 1.
    m_timers.advance(118s);
    QCOMPARE(provider->resendSeconds(), 1);
    m_timers.advance(1s);
    QCOMPARE(provider->resendSeconds(), 0);
    // One signal for the start at 120 and one for each of the 120 steps down.
    QCOMPARE(ticks.size(), 121);   // 120, 119 ... 1, 0
    // The timer is released at zero and does not go on ticking.
    QCOMPARE(m_timers.activeCount(), 0);
    // A resend while counting down, or twice at once, sends one code.
    auto resending = provider->resendOtp();
    // This call comes while the first resend is still under way and must return without a request
    // of its own.
    provider->resendOtp();
    QCoro::waitFor(std::move(resending));
    QCOMPARE(m_server.requestsTo(kSend).size(), 2);
    // The resend that worked has started a new countdown, so this call is refused and the count
    // stays at two.
    provider->resendOtp();
    QCOMPARE(m_server.requestsTo(kSend).size(), 2);
}

void TestAdminForgotPassword::wrongCodesAndTheVoidedCode()
{
    auto provider = make();
    QCoro::waitFor(provider->sendOtp());
    const QString code = sentCode();
    // The code is random and could be 123456 itself; in that case 654321 is the wrong one.
    const QString wrong = code == QLatin1String("123456") ? QStringLiteral("654321") : QStringLiteral("123456");
    for (int attempt = 1; attempt <= 4; ++attempt) {
        QVERIFY(!provider->verifyOtp(wrong));
        QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("signup_invalid_otp_try_again")));
    }
    // The fifth wrong code voids the held one, and the message changes from "try again" to "too
    // many attempts".
    QVERIFY(!provider->verifyOtp(wrong));
    QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("admin_forgot_password_too_many_attempts")));
    // Voided: the right code is refused too until a new one is sent.
    QVERIFY(!provider->verifyOtp(code));
    QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("admin_forgot_password_too_many_attempts")));
    QCOMPARE(provider->step(), AdminForgotPasswordStep::verifyOtp);
    provider->clearOtpError();
    QVERIFY(!provider->otpError());

    // A resend is refused while the countdown runs, so the clock has to reach zero first.
    m_timers.advance(120s);
    QCoro::waitFor(provider->resendOtp());
    // The new code may happen to equal the chosen wrong one. The loop below then types the old
    // code, which differs from it, so its four tries stay wrong.
    const QString fresh = sentCode();
    // The count starts again with the new code.
    for (int attempt = 1; attempt <= 4; ++attempt)
        QVERIFY(!provider->verifyOtp(fresh == wrong ? code : wrong));
    // Four wrong tries leave one. Had the count carried over from the old code, this right answer
    // would be refused.
    QVERIFY(provider->verifyOtp(fresh));
    QCOMPARE(provider->step(), AdminForgotPasswordStep::setPassword);
    QVERIFY(!provider->otpError());
    // Success stops the countdown although none of its 120 s have passed.
    QCOMPARE(m_timers.activeCount(), 0);
}

void TestAdminForgotPassword::codeWithBlanksIsAccepted()
{
    auto provider = make();
    QCoro::waitFor(provider->sendOtp());
    // Blanks around the code, as pasting may add them, are cut off before the comparison.
    QVERIFY(provider->verifyOtp(QLatin1Char(' ') + sentCode() + QLatin1Char(' ')));
    // Used once: the same code again is not held any more.
    QVERIFY(!provider->verifyOtp(sentCode()));
}

void TestAdminForgotPassword::resendVoidsTheOldCode()
{
    auto provider = make();
    QCoro::waitFor(provider->sendOtp());
    const QString old = sentCode();
    m_timers.advance(120s);
    QCoro::waitFor(provider->resendOtp());
    // Makes sure that sentCode() below reads the second request and not the first one again.
    QCOMPARE(m_server.requestsTo(kSend).size(), 2);
    // Two independent draws can match, once in 900 000 times, and the old code would then rightly
    // be accepted.
    if (sentCode() == old)
        QSKIP("the new code happens to equal the old one");
    QVERIFY(!provider->verifyOtp(old));
    // A new code is held, so the old one counts as an ordinary wrong try and not as a voided code.
    QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("signup_invalid_otp_try_again")));
    QCOMPARE(provider->resendSeconds(), 120);
}

void TestAdminForgotPassword::failedFirstSend()
{
    // The server still records a request it answers with 500, so sentCode() finds the code of the
    // failed send.
    m_server.reply("GET", kSend, CannedReply::json("{}", 500));
    auto provider = make();
    QCoro::waitFor(provider->sendOtp());
    QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("signup_failed_to_send_otp")));
    QVERIFY(provider->isOtpSendError());
    QCOMPARE(provider->resendSeconds(), 0);   // the resend button is there at once
    QVERIFY(testsupport::LogCapture::lines().contains(QStringLiteral("Error sending admin reset OTP: status 500")));
    // No code is held, so any six digits are refused as voided.
    QVERIFY(!provider->verifyOtp(sentCode()));
    QCOMPARE(provider->otpError(), std::optional<QString>(QStringLiteral("admin_forgot_password_too_many_attempts")));
    // The refusal has replaced the send error, so the flag that marks a failed send goes down with
    // it.
    QVERIFY(!provider->isOtpSendError());

    // The retry that works holds the code.
    m_server.reply("GET", kSend, CannedReply::json("{}"));
    // No countdown was started by the failure, so the second send needs no move of the clock.
    QCoro::waitFor(provider->sendOtp());
    QVERIFY(!provider->otpError());
    QVERIFY(provider->verifyOtp(sentCode()));
}

void TestAdminForgotPassword::newPasswordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("newValid");
    QTest::addColumn<bool>("confirmValid");
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("six digits twice") << "246801"
                                      << "246801" << true << true << false;
    // The confirmation is judged apart from the new password: it matches and has six digits, so it
    // is valid although the default password is refused.
    QTest::newRow("the default admin password") << kDefaultAdmin << kDefaultAdmin << false << true << true;
    // Equal texts are not enough for the confirmation, it needs the six digits as well.
    QTest::newRow("five digits") << "24680"
                                 << "24680" << false << false << false;
    QTest::newRow("confirmation one digit off") << "246801"
                                                << "246802" << true << false << false;
    QTest::newRow("nothing yet") << ""
                                 << "" << false << false << false;
}

void TestAdminForgotPassword::newPasswordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(bool, newValid);
    QFETCH(bool, confirmValid);
    QFETCH(bool, isDefault);
    auto provider = make();
    provider->setNewPassword(password);
    provider->setConfirmPassword(confirmation);
    QCOMPARE(provider->isNewPasswordValid(), newValid);
    QCOMPARE(provider->isConfirmPasswordValid(), confirmValid);
    QCOMPARE(provider->isDefaultPasswordChosen(), isDefault);
    QCOMPARE(provider->canSubmitPassword(), newValid && confirmValid);
    // A refused submit returns false, sends nothing and sets no update error.
    if (!provider->canSubmitPassword()) {
        QVERIFY(!QCoro::waitFor(provider->updatePassword()));
        QVERIFY(m_server.requestsTo(kUpdate).isEmpty());
        QVERIFY(!provider->updateError());
    }
}

void TestAdminForgotPassword::updatePassword()
{
    auto provider = make();
    provider->setNewPassword(QStringLiteral("246801"));
    provider->setConfirmPassword(QStringLiteral("246801"));
    auto updating = provider->updatePassword();
    QVERIFY(provider->isUpdatingPassword());
    // Both fields are valid, yet submitting is closed while an update runs, so a second press
    // cannot send the password twice.
    QVERIFY(!provider->canSubmitPassword());
    QVERIFY(QCoro::waitFor(std::move(updating)));
    QVERIFY(!provider->isUpdatingPassword());
    const auto requests = m_server.requestsTo(kUpdate);
    QCOMPARE(requests.size(), 1);
    // The whole query is compared, so an added or reordered parameter fails too. The password
    // travels in it, which is why cleanup() looks for this value in the log.
    QCOMPARE(requests.first().query.toString(QUrl::FullyDecoded), QStringLiteral("id=9&password=246801"));
}

void TestAdminForgotPassword::updateFailures_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("status 500") << false;
    QTest::newRow("no answer in time") << true;
}

void TestAdminForgotPassword::updateFailures()
{
    QFETCH(bool, silent);
    CannedReply reply = CannedReply::json("{}", 500);
    // When set, the server gives no answer at all and the status 500 above plays no part; the
    // repository's time limit then ends the call.
    reply.never = silent;
    m_server.reply("GET", kUpdate, reply);
    m_repository->setTimeout(150ms);   // stands for the 15 s
    auto provider = make();
    provider->setNewPassword(QStringLiteral("246801"));
    provider->setConfirmPassword(QStringLiteral("246801"));
    QVERIFY(!QCoro::waitFor(provider->updatePassword()));
    // Both failures show the user the same message; the log line checked at the end tells them
    // apart.
    QCOMPARE(provider->updateError(), std::optional<QString>(QStringLiteral("something_went_wrong_please_try_again")));
    // The typed passwords survive the failure, so the user can submit again at once.
    QVERIFY(provider->canSubmitPassword());
    // Editing a field clears the error.
    provider->setConfirmPassword(QStringLiteral("24680"));
    QVERIFY(!provider->updateError());
    QVERIFY(testsupport::LogCapture::lines().contains(
        silent ? QStringLiteral("Error updating admin password: timed out")
               : QStringLiteral("Error updating admin password: status 500")));
}

QTEST_MAIN(TestAdminForgotPassword)
#include "tst_admin_forgot_password.moc"
