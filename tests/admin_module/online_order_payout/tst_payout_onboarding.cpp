// Payout onboarding against the local stand-in of the back end: the form
// filled from the restaurant's profile, an account added with an address
// on a ".restaurant" domain, refusals that keep what was typed, and the
// account list, the last added first, masked, with the connected account
// chosen there.
#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"
#include "admin_module/online_order_payout/repository/online_order_payout_repository.h"
#include "admin_module/online_order_payout/view/online_order_payout_detail_screen.h"
#include "admin_module/online_order_payout/view/online_order_payout_setting_screen.h"
#include "admin_module/online_order_payout/view/payout_textfield_widget.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

using payout::OnlineOrderPayoutProvider;
using payout::OnlineOrderPayoutRepository;
using Screen = payout::OnlineOrderPayoutSettingScreen;

class TestPayoutOnboarding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        if (QTest::currentTestFailed())
            return;
        // Built from the bottom up, each object taking a reference to the one before; cleanup()
        // takes them down the other way round.
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_profiles = std::make_unique<profile::ProfileRepository>(*m_client);
        m_repository = std::make_unique<OnlineOrderPayoutRepository>(*m_client);
        m_payouts = std::make_unique<OnlineOrderPayoutProvider>(*m_profiles, *m_repository);
    }

    void cleanup()
    {
        // The screens go first, because they work on m_payouts. After that m_screen would point to
        // a deleted screen, so it is set to null.
        m_host.clear();
        m_screen = nullptr;
        m_payouts.reset();
        m_repository.reset();
        m_profiles.reset();
        m_client.reset();
        m_stub.reset();
    }

    void theFormFillsItselfFromTheProfile()
    {
        openForm();
        QCOMPARE(text(Screen::BusinessName), QStringLiteral("Demo Kitchen"));
        // The profile's single name fills both the business name and the legal name.
        QCOMPARE(text(Screen::LegalName), QStringLiteral("Demo Kitchen"));
        QCOMPARE(text(Screen::Email), QStringLiteral("owner@demo-kitchen.example"));
        QCOMPARE(text(Screen::ContactName), QStringLiteral("Demo Owner"));
        QCOMPARE(text(Screen::Street), QStringLiteral("12, Harbour Road, Old Town"));
        QCOMPARE(text(Screen::City), QStringLiteral("Springfield"));
        QCOMPARE(text(Screen::PostalCode), QStringLiteral("62701"));
        QCOMPARE(text(Screen::Pan), QString());
        // Disabled, since the bank details and the consent box are still open.
        QVERIFY(!m_screen->submitButton()->isEnabled());
        QCOMPARE(m_screen->businessType()->currentText(), QStringLiteral("Individual"));
    }

    // What the issue asks to see: an account added through the form with
    // an address on a ".restaurant" domain, then listed first and masked.
    void anAccountAddedThroughTheForm()
    {
        openForm();
        fillBank();
        type(Screen::Email, QStringLiteral("payouts@spice-route.restaurant"), true);
        m_screen->businessType()->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to make the screen take the choice over.
        emit m_screen->businessType()->activated(2);
        QCOMPARE(m_payouts->selectedBusinessType(), QStringLiteral("Private Limited"));
        // The click goes to the left edge, where the box and its label are. In a wide check box
        // the centre can lie beyond the label, and a click there does not toggle it.
        QTest::mouseClick(m_screen->termsBox(), Qt::LeftButton, {}, QPoint(5, m_screen->termsBox()->height() / 2));
        QTRY_VERIFY(m_screen->submitButton()->isEnabled());
        // fillBank() types the PAN in small letters; the form turns them into capitals.
        QCOMPARE(m_screen->model().pan, QStringLiteral("ABCDE1234F"));
        // The user sees "Private Limited", while the model carries the key that is sent.
        QCOMPARE(m_screen->model().businessType, QStringLiteral("private_limited"));
        QTest::mouseClick(m_screen->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{QStringLiteral("Onboarding details submitted successfully")});
        QTRY_VERIFY(!m_payouts->isSubmitting());
        // Cleared: the bank details and the box; the profile's values are back.
        QCOMPARE(text(Screen::Pan), QString());
        QCOMPARE(text(Screen::AccountNumber), QString());
        QCOMPARE(text(Screen::ReEnteredAccountNumber), QString());
        // The typed address is gone and the profile's is back, so the reset fills the form again
        // instead of just emptying it.
        QCOMPARE(text(Screen::Email), QStringLiteral("owner@demo-kitchen.example"));
        QVERIFY(!m_screen->termsBox()->isChecked());
        QVERIFY(!m_screen->submitButton()->isEnabled());

        QCoro::waitFor(m_payouts->fetchBankList());
        const QList<payout::RazorpayBankDetailModel> accounts = m_payouts->bankList().value();
        // One account was there from the start. The server appends, so the new one is the last
        // here, while the list screen turns the order round.
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts.last().email, QStringLiteral("payouts@spice-route.restaurant"));
        QCOMPARE(accounts.last().businessType, QStringLiteral("private_limited"));
        // The provider holds the full number; the masking is done for display.
        QCOMPARE(accounts.last().accountNumber, QStringLiteral("123456789012"));

        auto *list = new payout::OnlineOrderPayoutDetailScreen(*m_payouts);
        navigatorKey().push(list);
        QTRY_VERIFY(!list->isLoaderShown());
        QTRY_COMPARE(list->statusButtons().size(), 2);
        // The last added first; account number, PAN and GST masked.
        const QStringList first = list->shownValues(0);
        QCOMPARE(first.at(0), QStringLiteral("Spice Route Pvt Ltd"));
        QCOMPARE(first.at(5), QStringLiteral("Spice Route Payouts"));
        // The last four characters stay and each one before them becomes a dot: 12 digits give
        // eight dots and "9012", and the ten characters of the PAN give six dots and "234F".
        QCOMPARE(first.at(1), QStringLiteral("••••••••9012"));
        QCOMPARE(first.at(3), QStringLiteral("••••••234F"));
        // No GST number was typed, and an empty value shows as a dash.
        QCOMPARE(first.at(4), QStringLiteral("-"));
        QCOMPARE(list->shownValues(1).at(1), QStringLiteral("••••••••••5678"));
        // A newly added account is the connected one from the start, and the older one can be
        // chosen instead.
        QCOMPARE(list->statusButtons().at(0)->text(), l10n::tr("setting_disconnect"));
        QCOMPARE(list->statusButtons().at(1)->text(), l10n::tr("setting_connect"));

        // The connected one refuses; the other becomes the connected one.
        CustomToast::closeAll();
        // The button says disconnect, but a click on the connected account just asks for another
        // one to be selected.
        QTest::mouseClick(list->statusButtons().at(0), Qt::LeftButton);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("setting_already_connected_please_select_another_account_to_activate")});
        QTest::mouseClick(list->statusButtons().at(1), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{QStringLiteral("Razorpay Connect successfully")});
        QTRY_COMPARE(list->statusButtons().at(1)->text(), l10n::tr("setting_disconnect"));
        QCOMPARE(list->statusButtons().at(0)->text(), l10n::tr("setting_connect"));
        // A second provider has no state of its own yet, so what it loads shows that the change
        // reached the server and not just the list on screen.
        OnlineOrderPayoutProvider another(*m_profiles, *m_repository);
        QCoro::waitFor(another.fetchBankList());
        // In the server's order the older account comes first. "created" is the status of the
        // connected account, "disconnected" that of the other.
        QCOMPARE(another.bankList()->first().accountStatus, QStringLiteral("created"));
        QCOMPARE(another.bankList()->last().accountStatus, QStringLiteral("disconnected"));
    }

    void fieldsCheckedOnSubmit()
    {
        openForm();
        // The empty e-mail fails as required, not as a bad address.
        m_screen->field(Screen::Email)->setText(QString());
        type(Screen::Pan, QStringLiteral("abcde1234f"), true);
        QCOMPARE(text(Screen::Pan), QStringLiteral("ABCDE1234F"));
        // The field drops the letters and keeps "12345678". Those are 8 digits, one short of the
        // least allowed, so the length message is expected below.
        type(Screen::AccountNumber, QStringLiteral("12ab345678"), true);
        QCOMPARE(text(Screen::AccountNumber), QStringLiteral("12345678"));
        // Checks every field at once, so each error can be read afterwards.
        QVERIFY(!m_screen->validateAll());
        QCOMPARE(error(Screen::Email),
                 l10n::tr("setting_please_enter") + QLatin1Char(' ') + l10n::tr("setting_email_address"));
        QCOMPARE(error(Screen::Pan), QString());
        // Left empty without an error: the GST number is optional.
        QCOMPARE(error(Screen::Gst), QString());
        QCOMPARE(error(Screen::AccountNumber), l10n::tr("setting_please_enter_a_valid_account_number_9_18_digits"));
        QCOMPARE(error(Screen::Ifsc),
                 l10n::tr("setting_please_enter") + QLatin1Char(' ') + l10n::tr("setting_branch_ifsc_code"));
    }

    // A refusal keeps every field and the box; the server's phrase is put
    // in the user's words.
    void aRefusedOnboardingKeepsTheForm()
    {
        openForm();
        fillBank();
        // Differs from the code in fillBank() in its fifth character, a 9 in place of the 0.
        type(Screen::Ifsc, QStringLiteral("HDFC9000053"), true);
        QTest::mouseClick(m_screen->termsBox(), Qt::LeftButton, {}, QPoint(5, m_screen->termsBox()->height() / 2));
        QTRY_VERIFY(m_screen->submitButton()->isEnabled());
        QTest::mouseClick(m_screen->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{l10n::tr("setting_invalid_ifsc_code")});
        QTRY_VERIFY(!m_payouts->isSubmitting());
        QCOMPARE(text(Screen::Ifsc), QStringLiteral("HDFC9000053"));
        QCOMPARE(text(Screen::AccountNumber), QStringLiteral("123456789012"));
        QVERIFY(m_screen->termsBox()->isChecked());
        QCoro::waitFor(m_payouts->fetchBankList());
        // Still just the account from the start, so the refused one was not stored.
        QCOMPARE(m_payouts->bankList()->size(), 1);
    }

    // The state holder's rules on replies the stand-in does not give.
    void repliesTheStandInDoesNotGive()
    {
        testsupport::FakeHttpServer fake;
        QVERIFY(fake.start());
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        profile::ProfileRepository profiles(client);
        OnlineOrderPayoutRepository repository(client);
        OnlineOrderPayoutProvider payouts(profiles, repository);
        const QString onboard = QStringLiteral("/api/Stripe/OnboardRazorpay");
        fake.reply("POST", onboard, testsupport::CannedReply::json(R"({"message":"boom"})", 500));
        // The empty model is sent as it is: the provider does not check the fields, that is the
        // form's part.
        QVERIFY(!QCoro::waitFor(payouts.postPayoutDetail({})));
        // With an error status the toast names the status, and the body's "boom" is not shown.
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Failed with status 500"));
        fake.reply("POST", onboard, testsupport::CannedReply::json(R"({"status":true,"message":""})"));
        QVERIFY(QCoro::waitFor(payouts.postPayoutDetail({})));
        // An accepted reply with an empty message falls back to the app's own text.
        QCOMPARE(testsupport::newestToast(), l10n::tr("setting_onboarding_details_submitted_successfully"));
        fake.reply("POST", onboard,
                   testsupport::CannedReply::json(
                       R"({"status":false,"message":"Invalid IFSC Code; Merchant email already exists"})"));
        QVERIFY(!QCoro::waitFor(payouts.postPayoutDetail({})));
        // The reply holds two known phrases. The one about the e-mail wins, although the IFSC
        // phrase comes first in the text.
        QCOMPARE(testsupport::newestToast(), l10n::tr("setting_merchant_email_already_exists_for_account"));
        // The list: "status" must be the boolean true and "result" a list.
        const QString list = QStringLiteral("/api/Stripe/GetRazorpayBankDetails");
        // In the first body "status" is the text "true", in the second "result" is an object.
        // Either one gives an empty list, not an absent one.
        for (const QByteArray &body : {QByteArray(R"({"status":"true","result":[{"id":1}]})"),
                                       QByteArray(R"({"status":true,"result":{"id":1}})")}) {
            fake.reply("GET", list, testsupport::CannedReply::json(body));
            QCoro::waitFor(payouts.fetchBankList());
            QCOMPARE(payouts.bankList()->size(), 0);
        }
        fake.reply("GET", list,
                   testsupport::CannedReply::json(
                       R"({"status":true,"result":[{"id":"x","account_status":"created"},{"id":11},{"id":12}]})"));
        QCoro::waitFor(payouts.fetchBankList());
        // An id that is not a number becomes 0, and a missing name becomes an empty string; the
        // entry itself is kept.
        QCOMPARE(payouts.bankList()->first().id, 0);
        QCOMPARE(payouts.bankList()->first().beneficiaryName, QString());
        // Moves the connected mark without asking the server. Account 12 becomes "created", the
        // one that was "created" becomes "disconnected", and account 11, which had no status,
        // stays without one.
        payouts.localBankStatus(QStringLiteral("12"));
        QStringList statuses;
        for (const payout::RazorpayBankDetailModel &account : *payouts.bankList())
            statuses.append(account.accountStatus);
        QCOMPARE(statuses, QStringList({QStringLiteral("disconnected"), QString(), QStringLiteral("created")}));
        // Both profile reads failing: one toast of each.
        CustomToast::closeAll();
        ApiClient closed(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        profile::ProfileRepository nowhere(closed);
        OnlineOrderPayoutProvider offline(nowhere, repository);
        QCoro::waitFor(offline.fetchAllPayoutData());
        // The two reads report separately, so the same text appears twice.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList({l10n::tr("setting_no_internet_available"), l10n::tr("setting_no_internet_available")}));
        // The loading flag must be cleared after a failure too, or the screen would go on showing
        // its loader.
        QVERIFY(!offline.isLoading());
    }

private:
    // Returns once the profile has arrived, the loader is gone and the first field is filled, so
    // that a test's typing does not race with the filling.
    void openForm()
    {
        // The second argument is a function that makes the account list screen when it is called,
        // not a screen made in advance.
        m_screen = new Screen(*m_payouts,
                              [this]() -> QWidget * { return new payout::OnlineOrderPayoutDetailScreen(*m_payouts); });
        navigatorKey().push(m_screen);
        QTRY_VERIFY(m_payouts->restaurantInformation().has_value());
        QTRY_VERIFY(!m_screen->isLoaderShown());
        QTRY_COMPARE(text(Screen::BusinessName), QStringLiteral("Demo Kitchen"));
    }

    QString text(Screen::Field field) const { return m_screen->field(field)->text(); }
    QString error(Screen::Field field) const { return m_screen->field(field)->errorLabel()->text(); }

    void type(Screen::Field field, const QString &typed, bool replace)
    {
        QLineEdit *line = m_screen->field(field)->field();
        if (replace)
            line->clear();
        // Real key events pass through the field's input rules, such as capitals or digits only,
        // as a user's typing would.
        QTest::keyClicks(line, typed);
    }

    // A valid rest of the form, typed as a user would.
    void fillBank()
    {
        type(Screen::BusinessName, QStringLiteral("Spice Route Payouts"), true);
        type(Screen::Phone, QStringLiteral("9876543210"), true);
        type(Screen::Pan, QStringLiteral("abcde1234f"), true);
        type(Screen::Ifsc, QStringLiteral("hdfc0000053"), true);
        type(Screen::Beneficiary, QStringLiteral("Spice Route Pvt Ltd"), true);
        type(Screen::AccountNumber, QStringLiteral("123456789012"), true);
        type(Screen::ReEnteredAccountNumber, QStringLiteral("123456789012"), true);
        type(Screen::State, QStringLiteral("Maharashtra"), true);
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<profile::ProfileRepository> m_profiles;
    std::unique_ptr<OnlineOrderPayoutRepository> m_repository;
    std::unique_ptr<OnlineOrderPayoutProvider> m_payouts;
    // Points to the screen last pushed by openForm() and does not own it; m_host.clear() ends its
    // life.
    Screen *m_screen = nullptr;
};

TABLORIX_GUARDED_TEST_MAIN(TestPayoutOnboarding)
#include "tst_payout_onboarding.moc"
