// The web ordering embed code and the e-mailed instructions: the code line,
// the address rules, the platform choice, copying, and a send that the back
// end refuses keeping the address for another try.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/ordering_widget/email_dialog_widget.h"
#include "settings/ordering_widget/ordering_widget_provider.h"
#include "settings/ordering_widget/ordering_widget_screen.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using settings::EmailDialogWidget;
using settings::OrderingWidgetLinks;
using settings::OrderingWidgetProvider;
using settings::OrderingWidgetScreen;
using testsupport::CannedReply;
using Platform = OrderingWidgetProvider::Platform;

namespace {

// Both the canned reply and the count of recorded requests in sending() go by this path, so the
// two cannot drift apart.
const QString kSendPath = QStringLiteral("/Widget/emailsendinstruction");

// Fixed links for the screen and the dialog, so those tests do not depend on the environment. The
// shop's sub-domain goes in front of storefrontDomain: demo-kitchen gives
// demo-kitchen.shops.example.
OrderingWidgetLinks links()
{
    OrderingWidgetLinks links;
    links.storefrontDomain = QStringLiteral("shops.example");
    links.pluginPage = QUrl(QStringLiteral("https://plugins.example/tablorix-ordering"));
    links.supportEmail = QStringLiteral("help@tablorix.example");
    return links;
}

}   // namespace

// One server, client and provider serve the whole run, while the screen is built by the tests that
// need it and dropped after each row. Links that would open a browser go to a callback that
// appends them to m_opened, which the tests then compare.
class TstOrderingWidget : public QObject {
    Q_OBJECT

private slots:
    // The server has to be running before its base URL is read, and the client gets that URL
    // before the provider is built on the client.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        ApiSettings api;
        api.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(api);
        m_provider = std::make_unique<OrderingWidgetProvider>(*m_client);
    }

    // Runs before every test function and every data row. Toasts, requests and opened links are
    // counted exactly, so leftovers of an earlier row would break the counts. The sub-domain is
    // written again because copyingTheCode() stores an empty one.
    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
        m_opened.clear();
        QCoro::waitFor(AppPref::setShopSubDomain(QStringLiteral("demo-kitchen")));
    }

    // The screen is a child of m_window but owned by the unique_ptr. Deleting it here also takes
    // it out of the window's children, so the window does not delete it a second time.
    void cleanup() { m_screen.reset(); }

    // The provider goes first because it was built on a reference to the client.
    void cleanupTestCase()
    {
        m_provider.reset();
        m_client.reset();
    }

    // An empty code column stands for "no code is made", not for an empty string being returned.
    void embedCode_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("subDomain");
        QTest::addColumn<QString>("code");
        QTest::newRow("any web site")
            << int(Platform::AnyWebsite) << QStringLiteral("demo-kitchen")
            << QStringLiteral(
                   "<iframe src=\"https://demo-kitchen.shops.example\" name=\"myFrame\" style=\"width: 100vw; "
                   "height: 100vh; overflow: auto!important; -webkit-overflow-scrolling: touch !important;\" "
                   "frameborder=\"0\" marginheight=\"0\" marginwidth=\"0\"> </iframe>");
        QTest::newRow("wordpress") << int(Platform::WordPress) << QStringLiteral("demo-kitchen") << QString();
        // Even the platform that has a code gets none without a sub-domain, as there would be no
        // host name to point at.
        QTest::newRow("no sub-domain") << int(Platform::AnyWebsite) << QString() << QString();
    }

    void embedCode()
    {
        QFETCH(int, platform);
        QFETCH(QString, subDomain);
        QFETCH(QString, code);
        const std::optional<QString> made =
            OrderingWidgetProvider::iframeCode(Platform(platform), subDomain, QStringLiteral("shops.example"));
        // Compares presence first; a mismatch returns from the function, so the text is read only
        // from an optional that holds one.
        QCOMPARE(made.has_value(), !code.isEmpty());
        if (made)
            QCOMPARE(*made, code);
    }

    // The problem column holds the message key, and an empty one means the address is accepted.
    // The rows also fix which rule speaks first where several could apply.
    void addressRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::newRow("valid") << QStringLiteral("dev.team+web@studio-9.co.uk") << QString();
        QTest::newRow("empty") << QString() << QStringLiteral("setting_email_cannot_be_empty");
        // Blanks alone count as an empty address, although the rule on leading and trailing blanks
        // would fit them too.
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("setting_email_cannot_be_empty");
        QTest::newRow("leading blank") << QStringLiteral(" dev@studio.com")
                                       << QStringLiteral("setting_remove_spaces_from_start_or_end");
        QTest::newRow("trailing tab") << QStringLiteral("dev@studio.com\t")
                                      << QStringLiteral("setting_remove_spaces_from_start_or_end");
        // A blank in the middle is taken as a second address, unlike one at either end, which gets
        // its own message.
        QTest::newRow("two addresses") << QStringLiteral("dev@studio.com ops@studio.com")
                                       << QStringLiteral("setting_please_enter_only_one_email_address");
        QTest::newRow("no domain ending")
            << QStringLiteral("dev@studio") << QStringLiteral("setting_enter_a_valid_email");
        // The part after the last dot needs more than one letter: "uk" in the valid row passes,
        // "c" does not.
        QTest::newRow("one-letter ending")
            << QStringLiteral("dev@studio.c") << QStringLiteral("setting_enter_a_valid_email");
        // The rule itself refuses capitals. Users do not run into it by typing, because the dialog
        // lowers the text first, as addressIsLowered() checks.
        QTest::newRow("capitals") << QStringLiteral("Dev@Studio.com") << QStringLiteral("setting_enter_a_valid_email");
        QTest::newRow("no at") << QStringLiteral("studio.com") << QStringLiteral("setting_enter_a_valid_email");
        // The address travels in the query of a GET request, where a bare ampersand would start
        // another item, here x=1.
        QTest::newRow("query break") << QStringLiteral("dev@studio.com&x=1")
                                     << QStringLiteral("setting_enter_a_valid_email");
    }

    void addressRules()
    {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        QCOMPARE(OrderingWidgetProvider::emailProblem(address), problem);
    }

    // The kept columns hold what is left after reading; a refused value comes back empty. The two
    // settings are judged separately: the row with the script link loses the plug-in page but
    // keeps its support address.
    void linkSettings_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QString>("keptPlugin");
        QTest::addColumn<QString>("keptSupport");
        QTest::newRow("both good") << QStringLiteral("https://plugins.example/ordering")
                                   << QStringLiteral("help@tablorix.example")
                                   << QStringLiteral("https://plugins.example/ordering")
                                   << QStringLiteral("help@tablorix.example");
        QTest::newRow("not a web page") << QStringLiteral("javascript:alert(1)") << QStringLiteral("help@x.example")
                                        << QString() << QStringLiteral("help@x.example");
        QTest::newRow("a file") << QStringLiteral("file:///etc/passwd") << QString() << QString() << QString();
        // A comma-separated pair is dropped as a whole; the first address is not picked out of it.
        QTest::newRow("two addresses") << QString() << QStringLiteral("a@x.example, b@x.example") << QString()
                                       << QString();
    }

    // The installation's links: only a web page opens, only one address is named.
    void linkSettings()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, support);
        QFETCH(QString, keptPlugin);
        QFETCH(QString, keptSupport);
        // The variables are set before fromSettings() reads them and removed before the
        // comparisons. A failing QCOMPARE returns at once, so removing them later could leave them
        // set for the tests that follow.
        qputenv("TABLORIX_WORDPRESS_PLUGIN_URL", plugin.toUtf8());
        qputenv("TABLORIX_SUPPORT_EMAIL", support.toUtf8());
        const OrderingWidgetLinks read = OrderingWidgetLinks::fromSettings();
        qunsetenv("TABLORIX_WORDPRESS_PLUGIN_URL");
        qunsetenv("TABLORIX_SUPPORT_EMAIL");
        // An empty QUrl turns into an empty string, so a dropped page matches the empty column.
        QCOMPARE(read.pluginPage.toString(), keptPlugin);
        QCOMPARE(read.supportEmail, keptSupport);
    }

    // WordPress shows the plug-in's download in place of the code and the
    // copy button; back on "any", both return.
    void platformChoice()
    {
        openScreen(1280);
        // The three widgets are looked up once and used across both switches, so the screen must
        // hide and show them rather than build new ones.
        auto *code = m_screen->findChild<QLabel *>(QStringLiteral("embedCode"));
        auto *copy = m_screen->findChild<QPushButton *>(QStringLiteral("copyTheCode"));
        auto *download = m_screen->findChild<QPushButton *>(QStringLiteral("downloadWordPressPlugin"));
        QCOMPARE(m_screen->platform(), Platform::AnyWebsite);
        QVERIFY(code->isVisible() && copy->isVisible() && !download->isVisible());
        QVERIFY(code->text().startsWith(QStringLiteral("<iframe src=\"https://demo-kitchen.shops.example\"")));

        // The choices are looked up as plain widgets, which have no click(), so a real mouse event
        // is sent.
        QTest::mouseClick(m_screen->findChild<QWidget *>(QStringLiteral("platformWordPress")), Qt::LeftButton);
        QCOMPARE(m_screen->platform(), Platform::WordPress);
        QVERIFY(!code->isVisible() && !copy->isVisible() && download->isVisible());
        // A property that was not set reads as false, so this also fails if the choice is not
        // marked at all.
        QVERIFY(m_screen->findChild<QWidget *>(QStringLiteral("platformWordPress"))->property("selected").toBool());
        download->click();
        // Comparing the whole list proves that one click opened one link and that choosing the
        // platform opened none.
        QCOMPARE(m_opened, QList<QUrl>{links().pluginPage});

        QTest::mouseClick(m_screen->findChild<QWidget *>(QStringLiteral("platformAnyWebsite")), Qt::LeftButton);
        QVERIFY(code->isVisible() && copy->isVisible() && !download->isVisible());
    }

    void copyingTheCode_data()
    {
        QTest::addColumn<QString>("subDomain");
        QTest::addColumn<bool>("copied");
        QTest::newRow("with a sub-domain") << QStringLiteral("demo-kitchen") << true;
        QTest::newRow("without one") << QString() << false;
    }

    // Without a sub-domain the box is empty and copying does nothing.
    void copyingTheCode()
    {
        QFETCH(QString, subDomain);
        QFETCH(bool, copied);
        // Stored before openScreen() builds the screen, so the screen starts out with this row's
        // sub-domain.
        QCoro::waitFor(AppPref::setShopSubDomain(subDomain));
        // A marker text tells an untouched clipboard from one overwritten with an empty code.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        openScreen(1280);
        m_screen->findChild<QPushButton *>(QStringLiteral("copyTheCode"))->click();
        // value() throws on an empty optional, but the conditional evaluates it only in the row
        // where a code exists.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 copied ? m_screen->embedCode().value() : QStringLiteral("before"));
        QCOMPARE(testsupport::toastTexts(),
                 copied ? QStringList{QStringLiteral("setting_copy_code_to_clipboard")} : QStringList{});
        // The label is empty exactly when nothing could be copied.
        QCOMPARE(m_screen->findChild<QLabel *>(QStringLiteral("embedCode"))->text().isEmpty(), !copied);
    }

    // The two rows sit on either side of the limit: 599 is still a phone, 600 is already wide.
    void emailButtonByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inRow");
        QTest::newRow("phone") << 599 << false;
        QTest::newRow("wide") << 600 << true;
    }

    // On phones the e-mail button is the bar at the foot; both open the dialog.
    void emailButtonByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, inRow);
        openScreen(width);
        // Both buttons exist at either width and only their visibility differs, so finding one
        // says nothing about the layout.
        auto *row = m_screen->findChild<QPushButton *>(QStringLiteral("emailTheCode"));
        auto *bar = m_screen->findChild<QPushButton *>(QStringLiteral("emailTheCodeBar"));
        QCOMPARE(row->isVisible(), inRow);
        QCOMPARE(bar->isVisible(), !inRow);
        (inRow ? row : bar)->click();
        // Searched from the window down, which covers the screen as well, whichever of the two the
        // dialog was given as parent.
        auto *dialog = m_window.findChild<EmailDialogWidget *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->reject();
        // Waits until the dialog is gone from the window's children, not just hidden. Otherwise
        // the next row's lookup could find the old one.
        QTRY_VERIFY(!m_window.findChild<EmailDialogWidget *>());
    }

    // Capitals turn into lower case as they are typed or pasted.
    void addressIsLowered()
    {
        // Works without being shown; the empty last argument is the link callback, which this test
        // does not need.
        EmailDialogWidget dialog(*m_provider, links(), QStringLiteral("demo-kitchen"), {});
        QTest::keyClicks(dialog.addressField(), QStringLiteral("Dev@Studio"));
        QCOMPARE(dialog.addressField()->text(), QStringLiteral("dev@studio"));
        // "dev@studio" has 10 characters, so the cursor must still be at the end after the text
        // was replaced. If it jumped, the next key would land in the wrong place.
        QCOMPARE(dialog.addressField()->cursorPosition(), 10);
        // Setting the text in one go stands for pasting: the change arrives whole and without key
        // events.
        dialog.addressField()->setText(QStringLiteral("OPS@STUDIO.COM"));
        QCOMPARE(dialog.addressField()->text(), QStringLiteral("ops@studio.com"));
    }

    // The preview names the shop's page; a click opens it, unless there is
    // no sub-domain.
    void previewLink()
    {
        EmailDialogWidget dialog(*m_provider, links(), QStringLiteral("demo-kitchen"),
                                 [this](const QUrl &url) { m_opened << url; });
        QCOMPARE(dialog.shopLink()->text(), QStringLiteral("https://demo-kitchen.shops.example"));
        dialog.shopLink()->click();
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://demo-kitchen.shops.example"))});

        // The second dialog writes to the same list, so a size that stays at 1 shows its click
        // opened nothing.
        EmailDialogWidget without(*m_provider, links(), QString(), [this](const QUrl &url) { m_opened << url; });
        without.shopLink()->click();
        QCOMPARE(m_opened.size(), 1);
    }

    // status and body make up the server's answer. A filled problem column means the address is
    // refused in the dialog and nothing is sent. left is the text expected in the field
    // afterwards.
    void sending_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("left");
        const QString sent = QStringLiteral("setting_email_instruction_sent_successfully");
        const QString failed = QStringLiteral("setting_failed_to_send_email");
        QTest::newRow("sent") << QStringLiteral("dev@studio.com") << 200 << QByteArray(R"({"message":"SUCCESS"})")
                              << QString() << sent << QString();
        QTest::newRow("server error") << QStringLiteral("dev@studio.com") << 500 << QByteArray("{}") << QString()
                                      << failed << QStringLiteral("dev@studio.com");
        // The status is 200 here, so the dialog has to look at the body too; going by the status
        // alone would report success and clear the field.
        QTest::newRow("refused in the body")
            << QStringLiteral("dev@studio.com") << 200 << QByteArray(R"({"success":false,"message":"Mail is down"})")
            << QString() << failed << QStringLiteral("dev@studio.com");
        // The server would answer this with 200, so an address that slipped through would show up
        // as a recorded request.
        QTest::newRow("two addresses") << QStringLiteral("dev@studio.com ops@studio.com") << 200 << QByteArray("{}")
                                       << QStringLiteral("setting_please_enter_only_one_email_address") << QString()
                                       << QStringLiteral("dev@studio.com ops@studio.com");
        QTest::newRow("empty") << QString() << 200 << QByteArray("{}")
                               << QStringLiteral("setting_email_cannot_be_empty") << QString() << QString();
    }

    // Only an address the back end took leaves the field; a failure says
    // so in the failure toast, and the dialog stays open either way.
    void sending()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        QFETCH(QString, toast);
        QFETCH(QString, left);
        m_server.reply("GET", kSendPath, CannedReply::json(body, status));
        auto *dialog = EmailDialogWidget::present(*m_provider, links(), QStringLiteral("demo-kitchen"), {}, &m_window);
        // Turns null if the dialog is deleted, which lets the last check tell an open dialog from
        // a destroyed one.
        QPointer<EmailDialogWidget> alive(dialog);
        dialog->addressField()->setText(typed);
        dialog->sendButton()->click();
        if (!problem.isEmpty()) {
            QCOMPARE(dialog->problemLabel()->text(), problem);
            QVERIFY(dialog->problemLabel()->isVisible());
            // A request would arrive a little later through the event loop, so the list is checked
            // only after giving it 50 ms. Checked at once, it would be empty in any case.
            QTest::qWait(50);
            QVERIFY(m_server.requestsTo(kSendPath).isEmpty());
        } else {
            // The toast marks the end of the round trip; only after it are the request and the
            // field compared.
            QTRY_COMPARE(testsupport::toastTexts().size(), 1);
            const QList<testsupport::RecordedRequest> requests = m_server.requestsTo(kSendPath);
            QCOMPARE(requests.size(), 1);
            // Decoded fully, so the comparison does not depend on whether the @ was sent
            // percent-encoded.
            QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), typed);
            // Asks only for toasts of the kind that fits the key, so the right text in the wrong
            // kind of toast fails.
            QCOMPARE(testsupport::toastTexts(toast == QStringLiteral("setting_failed_to_send_email")
                                                 ? CustomToast::Kind::Failure
                                                 : CustomToast::Kind::Success),
                     QStringList{toast});
            QVERIFY(!dialog->problemLabel()->isVisible());
        }
        QCOMPARE(dialog->addressField()->text(), left);
        QVERIFY(alive && dialog->isVisible());
        // Closed at the end of the row, as the dialog belongs to the shared window and not to
        // m_screen, which cleanup() drops.
        dialog->reject();
    }

private:
    // Gives screen and window the same width, since the tests choose the layout through it. The
    // previous screen, if there is one, is replaced.
    void openScreen(int width)
    {
        m_screen =
            std::make_unique<OrderingWidgetScreen>(*m_provider, links(), [this](const QUrl &url) { m_opened << url; });
        // Setting a parent hides a widget, so show() has to come after it.
        m_screen->setParent(&m_window);
        m_screen->resize(width, 800);
        m_window.resize(width, 800);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    testsupport::FakeHttpServer m_server;
    QTemporaryDir m_prefs;
    // Declared before m_screen and therefore destroyed after it, so the window still exists when
    // its child goes.
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<OrderingWidgetProvider> m_provider;
    std::unique_ptr<OrderingWidgetScreen> m_screen;
    QList<QUrl> m_opened;
};

QTEST_MAIN(TstOrderingWidget)
#include "tst_ordering_widget.moc"
