// A POS user's new password from the back office: the length rules by the
// chosen user, the cut to four digits when a PIN user is chosen, the change
// through the back end's stand-in (whose login then takes the new PIN and
// no longer the old one), a refusal that keeps the form, a session that is
// not the administrator's, and the password never in a log line.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/change_password/change_password_provider.h"
#include "settings/change_password/change_password_screen.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/stand_in.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using settings::ChangePasswordCustomTextField;
using settings::ChangePasswordProvider;
using settings::ChangePasswordScreen;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kUsers = QStringLiteral("/api/UserMaster/GetAllPOSUserforShop");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdatePOSUserPassword");
// One id is a number and the other a string, on purpose: the tests select users by the strings "1"
// and "2", so the provider has to accept both forms.
const QByteArray kTwoUsers =
    R"({"message":"Success","data":[{"id":1,"user_name":"Admin"},{"id":"2","user_name":"cashier"}]})";

// The stand-in's staff login, as the cashier login posts it.
bool standInTakes(quint16 port, const QString &user, const QString &password)
{
    // Each call makes its own client, so the login is tried apart from the provider under test.
    ApiClient client(testsupport::settingsAt(standin::urlOf(port)));
    nlohmann::ordered_json body{
        {"shop_id", "1001"}, {"user_name", user.toStdString()}, {"password", password.toStdString()}};
    const ApiResult result = QCoro::waitFor(client.send(ApiRequest::post(
        ApiEndpoint::Main, QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin"), std::move(body))));
    // An answer alone isn't enough, since a refused login may be answered too. The message has to
    // be exactly "Success".
    return result.answered() && ApiClient::messageOf(result.answerBody()) == QLatin1String("Success");
}

}   // namespace

class TestChangePassword : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Loaded first because later tests compare toasts with their English wording.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_server.start());
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        // The store file is set before init(), so the preferences are kept in the temporary
        // directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The same shop id that standInTakes() posts with its login.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_client = std::make_unique<ApiClient>(testsupport::settingsAt(m_server.baseUrl()));
    }

    void init()
    {
        CustomToast::closeAll();
        // The server lives for the whole run, so old requests are dropped. Otherwise requestsTo()
        // could find an update sent by an earlier test.
        m_server.clearRequests();
        // Set again before each test, because userList() replaces this reply with its own.
        m_server.reply("GET", kUsers, CannedReply::json(kTwoUsers));
    }

    void cleanup()
    {
        // Removes what a test left in the window, such as a screen, also when a failed check ended
        // the test early.
        qDeleteAll(m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        // Objects given to deleteLater() normally wait for the event loop. Sending the events here
        // gets rid of them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // User 1 is the administrator and needs at least six digits; user 2 needs exactly four. The
    // confirmation is correct only if it matches and the new password is itself valid, so 12345
    // typed twice fails on both counts for the administrator.
    void rules_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("confirmText");
        QTest::addColumn<bool>("newCorrect");
        QTest::addColumn<bool>("confirmCorrect");
        const QString admin = QStringLiteral("1");
        const QString cashier = QStringLiteral("2");
        QTest::newRow("admin five digits")
            << admin << QStringLiteral("12345") << QStringLiteral("12345") << false << false;
        QTest::newRow("admin six matching")
            << admin << QStringLiteral("123456") << QStringLiteral("123456") << true << true;
        QTest::newRow("admin seven matching")
            << admin << QStringLiteral("1234567") << QStringLiteral("1234567") << true << true;
        QTest::newRow("admin six, other six")
            << admin << QStringLiteral("123456") << QStringLiteral("654321") << true << false;
        QTest::newRow("admin four") << admin << QStringLiteral("1234") << QStringLiteral("1234") << false << false;
        QTest::newRow("cashier four matching")
            << cashier << QStringLiteral("1234") << QStringLiteral("1234") << true << true;
        QTest::newRow("cashier four, other four")
            << cashier << QStringLiteral("1234") << QStringLiteral("4321") << true << false;
        QTest::newRow("cashier three") << cashier << QStringLiteral("123") << QStringLiteral("123") << false << false;
        // Six digits are too many for a PIN user, which shows that four is an exact length and not
        // a minimum.
        QTest::newRow("cashier six") << cashier << QStringLiteral("123456") << QStringLiteral("123456") << false
                                     << false;
    }

    void rules()
    {
        QFETCH(QString, user);
        QFETCH(QString, newText);
        QFETCH(QString, confirmText);
        QFETCH(bool, newCorrect);
        QFETCH(bool, confirmCorrect);
        // The callback tells the provider whether the session is an administrator's. It is true
        // here, so only the length and match rules decide.
        ChangePasswordProvider provider(*m_client, [] { return true; });
        QCoro::waitFor(provider.getAllPOSUser());
        // This call leaves the texts uncut, unlike chooseUser(). That is how the "cashier six" row
        // gets all six digits to the check.
        provider.setSelectedUserId(user, newText, confirmText);
        provider.setIsNewPassCorrect(newText, confirmText);
        QCOMPARE(provider.isNewPassCorrect(), newCorrect);
        QCOMPARE(provider.isConfirmPassCorrect(), confirmCorrect);
        QCOMPARE(provider.canUpdate(), newCorrect && confirmCorrect);
    }

    void userChoiceAppliesItsRule()
    {
        ChangePasswordProvider provider(*m_client, [] { return true; });
        QCoro::waitFor(provider.getAllPOSUser());
        // The first user is the administrator: its rule from the start.
        provider.resetAllFields();
        // resetAllFields() selects the first user of the downloaded list, so the list has to be
        // loaded before it.
        QCOMPARE(provider.selectedUserId(), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(provider.isAdminUserSelected());
        provider.setIsNewPassCorrect(QStringLiteral("123456"), QStringLiteral("123456"));
        QVERIFY(provider.canUpdate());

        // Choosing the cashier cuts both fields to four digits and checks again.
        QString newText = QStringLiteral("123456");
        QString confirmText = QStringLiteral("123456");
        // Both texts are passed as variables that the call rewrites: 123456 becomes 1234 in each.
        // The check runs again inside the call, so canUpdate() below is true without another
        // setIsNewPassCorrect().
        provider.chooseUser(QStringLiteral("2"), newText, confirmText);
        QCOMPARE(newText, QStringLiteral("1234"));
        QCOMPARE(confirmText, QStringLiteral("1234"));
        QVERIFY(!provider.isAdminUserSelected());
        QVERIFY(provider.canUpdate());

        // Four digits no longer do for the administrator.
        provider.chooseUser(QStringLiteral("1"), newText, confirmText);
        // Switching back doesn't restore the digits that were cut. The text stays 1234, which is
        // short of the administrator's six.
        QCOMPARE(newText, QStringLiteral("1234"));
        QVERIFY(!provider.canUpdate());
    }

    void userList_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("two") << CannedReply::json(kTwoUsers) << QStringList{"Admin", "cashier"} << true;
        // An entry without a name is kept with an empty one, and can still be chosen because it
        // has an id.
        QTest::newRow("no user name") << CannedReply::json(R"({"data":[{"id":5}]})") << QStringList{""} << true;
        // With no users to show, the list falls back to a single "Admin" entry, but no user id is
        // selected. A server error ends the same way.
        QTest::newRow("empty list") << CannedReply::json(R"({"data":[]})") << QStringList{"Admin"} << false;
        QTest::newRow("server error") << CannedReply::json("{}", 500) << QStringList{"Admin"} << false;
    }

    void userList()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QStringList, names);
        QFETCH(bool, chosen);
        // Replaces the two-user reply from init(), so it has to come before getAllPOSUser().
        m_server.reply("GET", kUsers, reply);
        ChangePasswordProvider provider(*m_client, [] { return true; });
        QCoro::waitFor(provider.getAllPOSUser());
        provider.resetAllFields();
        QStringList shown;
        for (const ChangePasswordProvider::PosUser &user : provider.posUsers())
            shown << user.userName;
        QCOMPARE(shown, names);
        // The stand-in entry of a failed list is never sent as a user.
        QCOMPARE(provider.selectedUserId().has_value(), chosen);
        QVERIFY(!provider.isPosUsersLoading());
    }

    void changeReachesTheLogin()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(testsupport::settingsAt(standIn.url()));
        ChangePasswordProvider provider(client, [] { return true; });
        QCoro::waitFor(provider.getAllPOSUser());
        // Shows that the old PIN works beforehand. Without this, its refusal after the change
        // would prove nothing.
        QVERIFY(standInTakes(standIn.port, QStringLiteral("cashier"), QStringLiteral("1111")));

        // Capturing begins before the provider is first given the new PIN, so the check at the end
        // covers both the choice of user and the update.
        const testsupport::LogCapture log;
        QString newText = QStringLiteral("2468");
        QString confirmText = newText;
        provider.chooseUser(QStringLiteral("2"), newText, confirmText);
        QVERIFY(provider.canUpdate());
        QVERIFY(QCoro::waitFor(provider.updateUserPassword(newText)));
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Password changed successfully"));
        // The update also reaches the preferences on this side: the new PIN now verifies locally,
        // not just at the back end.
        QVERIFY(QCoro::waitFor(AppPref::verifyUserPassword(QStringLiteral("2468"))));
        // Back to the first user, nothing checked.
        QCOMPARE(provider.selectedUserId(), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(!provider.canUpdate());

        QVERIFY(standInTakes(standIn.port, QStringLiteral("cashier"), QStringLiteral("2468")));
        QVERIFY(!standInTakes(standIn.port, QStringLiteral("cashier"), QStringLiteral("1111")));
        // A PIN the back end's rule refuses changes nothing there.
        provider.chooseUser(QStringLiteral("1"), newText, confirmText);
        // The text goes straight to updateUserPassword() without asking canUpdate(), which the
        // button's state would normally reflect. Five digits are one short for the administrator.
        QVERIFY(!QCoro::waitFor(provider.updateUserPassword(QStringLiteral("12345"))));
        // The administrator's earlier password still logs in, so the refused change left it as it
        // was.
        QVERIFY(standInTakes(standIn.port, QStringLiteral("Admin"), QStringLiteral("123456")));
        // The helper returns a line containing one of the texts, or an empty string if there is
        // none. Comparing with the empty string makes a failure print the line.
        QCOMPARE(testsupport::LogCapture::lineWithAnyOf({QStringLiteral("2468"), QStringLiteral("12345")}), QString());
    }

    // One row fails by HTTP status, the other by the body's success flag. Both give the same
    // general toast, and the back end's own "no" isn't shown.
    void refusalKeepsTheForm_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server error") << CannedReply::json("{}", 500) << QStringLiteral("Try again after some time!");
        QTest::newRow("refused in so many words")
            << CannedReply::json(R"({"success":false,"message":"no"})") << QStringLiteral("Try again after some time!");
    }

    void refusalKeepsTheForm()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QString, toast);
        // The update goes out as a GET, so the canned reply has to be registered for that method.
        m_server.reply("GET", kUpdate, reply);
        ChangePasswordProvider provider(*m_client, [] { return true; });
        // The window owns the screen, and cleanup() deletes it with the window's other children.
        auto *screen = new ChangePasswordScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        // Two users means the server's list has arrived, since the fallback list has a single
        // entry. Typing before that could be undone by the selection made when the list loads.
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isPosUsersLoading() && provider.posUsers().size() == 2, 10000);
        auto *users = screen->findChild<QComboBox *>(QStringLiteral("userDropDown"));
        QCOMPARE(users->currentText(), QStringLiteral("Admin"));
        QLineEdit *newField =
            screen->findChild<ChangePasswordCustomTextField *>(QStringLiteral("newPasswordField"))->field();
        QLineEdit *confirmField =
            screen->findChild<ChangePasswordCustomTextField *>(QStringLiteral("confirmPasswordField"))->field();
        QCOMPARE(newField->echoMode(), QLineEdit::Password);
        // Typed key by key so that the field can turn down the letter: 98a7654 leaves 987654, six
        // digits that match the confirmation.
        QTest::keyClicks(newField, QStringLiteral("98a7654"));   // digits only
        QTest::keyClicks(confirmField, QStringLiteral("987654"));
        QCOMPARE(newField->text(), QStringLiteral("987654"));
        auto *update = screen->findChild<QPushButton *>(QStringLiteral("updatePasswordButton"));
        QVERIFY(update->isEnabled());

        const testsupport::LogCapture log;
        QTest::mouseClick(update, Qt::LeftButton);
        // Waits for both, because the toast may appear before the updating flag is cleared, and
        // the button's state is checked further down.
        QTRY_VERIFY_WITH_TIMEOUT(!CustomToast::shown().isEmpty() && !provider.isPasswordUpdating(), 10000);
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
        QCOMPARE(CustomToast::shown().first().message, toast);
        // A successful change goes back to the first user with nothing checked. After a refusal
        // both texts stay and the button remains enabled, so the user can try again at once.
        QCOMPARE(newField->text(), QStringLiteral("987654"));
        QCOMPARE(confirmField->text(), QStringLiteral("987654"));
        QVERIFY(update->isEnabled());
        // Confirms that the request carried the filtered text, without the letter that was typed.
        QCOMPARE(m_server.requestsTo(kUpdate).last().query.queryItemValue(QStringLiteral("password")),
                 QStringLiteral("987654"));
        QCOMPARE(testsupport::LogCapture::lineWithAnyOf({QStringLiteral("987654")}), QString());
    }

    void onlyAnAdministratorsSessionChanges()
    {
        // The same provider set-up as in the other tests, but the callback now reports a session
        // that isn't the administrator's.
        ChangePasswordProvider provider(*m_client, [] { return false; });
        QCoro::waitFor(provider.getAllPOSUser());
        provider.resetAllFields();
        // Six matching digits satisfy the selected administrator's rule, so the session is the
        // only reason left for a refusal.
        provider.setIsNewPassCorrect(QStringLiteral("123456"), QStringLiteral("123456"));
        QVERIFY(!QCoro::waitFor(provider.updateUserPassword(QStringLiteral("123456"))));
        // The refusal comes before any request is sent; the user still gets a failure toast.
        QVERIFY(m_server.requestsTo(kUpdate).isEmpty());
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    }

private:
    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    QWidget m_window;
    // Made once in initTestCase() for m_server's address and shared by the tests, each of which
    // builds its own provider on it.
    std::unique_ptr<ApiClient> m_client;
};

// The macro creates the application before the test object, which the QWidget member needs: a
// widget can't be built without a QApplication.
QTEST_MAIN(TestChangePassword)
#include "tst_change_password.moc"
