// The payment-method screen and its dialog against a fake back end: every
// method is listed with Cash (that exact name only) kept from being switched
// or renamed; a switch asks the server first and falls back when it refuses;
// the dialog refuses an empty name, renames trimmed, adds as typed, and
// closes only once the server took the name.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/payment_method_dialog.h"
#include "settings/view/payment_method_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using settings::PaymentMethodDialog;
using settings::PaymentMethodScreen;
using testsupport::CannedReply;

namespace {

// Switching and renaming share the update path; adding has its own. The list path is asked when
// the screen opens, and again after an accepted switch or a press on sync.
const QString kListPath = QStringLiteral("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration");
const QString kAddPath = QStringLiteral("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration");
const QString kUpdatePath = QStringLiteral("/api/PaymentConfiguration/UpdatePosPaymentMethodConfiguration");

// JSON written with single quotes, for readability.
QByteArray js(const char *text)
{
    // Every single quote is replaced, so the text passed in cannot contain an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

// Builds one entry of the list reply. switchAsksTheServerFirst() calls it again with the same
// arguments to find that entry in the reply, so the same input must give the same bytes.
QByteArray methodRow(int id, const char *name, int status)
{
    return QStringLiteral("{'id':%1,'shop_id':1001,'payment_method_name':'%2','status':%3,"
                          "'created_date':{'value':'2026-01-05T10:00:00'}}")
        .arg(id)
        .arg(QLatin1String(name))
        .arg(status)
        .toUtf8()
        .replace('\'', '"');
}

// Cash, and two names that only look like it.
QByteArray listReply()
{
    // Ids run from 1 in list order, so the id is the row plus one. "cash" is the one entry that
    // starts switched off.
    return "{\"success\":true,\"data\":[" + methodRow(1, "Cash", 1) + "," + methodRow(2, "Card", 1) + ","
           + methodRow(3, "cash", 0) + "," + methodRow(4, "CASH", 1) + "]}";
}

const QByteArray kAccepted = js("{'success':true,'message':'SUCCESS'}");
// Sent together with status 500 by the tests, so both the status and the body say no.
const QByteArray kRefused = js("{'success':false,'message':'FAILED'}");

// Collects plain and detailed failures alike, as the tests care that a failure was reported and
// not in which form. Success toasts are left out.
QStringList failureToasts()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown()) {
        if (shown.kind == CustomToast::Kind::Failure || shown.kind == CustomToast::Kind::DetailedFailure)
            texts << shown.message;
    }
    return texts;
}

// The body as sent, keys in their order.
QString sentBody(const testsupport::RecordedRequest &request)
{
    // Parsing and dumping again evens out blanks and line breaks, while ordered_json keeps the
    // keys as sent; the plain json type would sort them. A body that is not JSON throws here.
    return QString::fromStdString(nlohmann::ordered_json::parse(request.body.toStdString()).dump());
}

// Puts the expected body through the same parse and dump as sentBody(), so the two strings can be
// compared directly.
QString bodyOf(const char *singleQuoted)
{
    return QString::fromStdString(nlohmann::ordered_json::parse(js(singleQuoted).toStdString()).dump());
}

}   // namespace

// Server, client and preferences last for the whole run; boxes, store and provider are new for
// every row. The tests hold the server's answer back, look at the state in between, release it and
// then check the outcome on the screen, in the provider and in the recorded requests.
class TestPaymentMethodScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        ApiSettings api;
        // All three endpoints lead to the same fake server, so the tests need not care which one a
        // call uses.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            api.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(api);
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The expected bodies carry shop_id 1001, so a failure to store it should stop the run
        // here.
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
        m_toasts.resize(1280, 800);
        m_toasts.show();
        CustomToast::setHost(&m_toasts);
    }

    // The list reply has to be in place before a screen opens, because opening starts the
    // download. The adapters are registered before the box is opened, and the provider comes last
    // because it is built on the client and the store.
    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
        m_server.reply("GET", kListPath, CannedReply::json(listReply()));
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        shop::registerReferenceAdapters(m_store->adapters());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kPaymentMethodBox)).ok());
        m_settings = std::make_unique<settings::SettingProvider>(*m_client, *m_store);
    }

    // Takes things down in the reverse order of their use: dialogs, screen, provider, store. A row
    // that fails early leaves its dialog open, and openDialog() in the next row could pick that
    // one up.
    void cleanup()
    {
        // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the
        // loop.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<PaymentMethodDialog *>(window))
                delete window;
        }
        m_screen.reset();
        m_settings.reset();
        m_store.reset();
        // A row that stopped halfway may have left an answer held, which would spoil heldCount()
        // in the next row.
        m_server.releaseHeld();
    }

    // Every method gets an entry, numbered in list order; only the exact
    // name "Cash" goes without switch and pencil, and a tap where the pencil
    // would be opens nothing.
    void rowsPerMethodWithCashProtected_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("isProtected");
        QTest::addColumn<bool>("shownOn");
        // One width on each side of the 600 limit, so every method is checked both as a table row
        // and as a card.
        for (const int width : {1280, 400}) {
            const QByteArray layout = width < 600 ? "cards: " : "table: ";
            // The last value is not compared for Cash, because the protected branch has no switch
            // to ask.
            QTest::newRow(layout + "Cash") << width << 0 << true << false;
            QTest::newRow(layout + "Card") << width << 1 << false << true;
            QTest::newRow(layout + "cash") << width << 2 << false << false;
            QTest::newRow(layout + "CASH") << width << 3 << false << true;
        }
    }

    void rowsPerMethodWithCashProtected()
    {
        QFETCH(int, width);
        QFETCH(int, row);
        QFETCH(bool, isProtected);
        QFETCH(bool, shownOn);
        openScreen(width, width < 600 ? 780 : 800);
        // A failed check inside openScreen() returns only from that helper, so the test has to
        // stop itself before using a screen that is not ready.
        if (QTest::currentTestFailed())
            return;
        PaymentMethodScreen &screen = *m_screen;
        QCOMPARE(screen.isNarrow(), width < 600);
        QCOMPARE(screen.headerRow()->isVisible(), width >= 600);
        QCOMPARE(screen.methodView()->model()->rowCount(), 4);
        // Column 1 holds the name.
        QCOMPARE(screen.methodView()->model()->index(row, 1).data().toString(),
                 (QStringList{"Cash", "Card", "cash", "CASH"}.at(row)));
        // An empty rectangle is how the screen says that the control is not there.
        QCOMPARE(screen.switchRect(row).isEmpty(), isProtected);
        QCOMPARE(screen.editRect(row).isEmpty(), isProtected);
        if (!isProtected) {
            QCOMPARE(screen.isSwitchShownOn(row), shownOn);
            // The switch must lie in the visible area to be tapped, and must not overlap the
            // pencil, or one tap could mean both.
            QVERIFY(screen.methodView()->viewport()->rect().contains(screen.switchRect(row)));
            QVERIFY(!screen.switchRect(row).intersects(screen.editRect(row)));
            return;
        }
        // Where Card's pencil is, moved onto the Cash entry.
        QTableView *view = screen.methodView();
        // The distance from Card's top edge to this row's. Cash lies one row above Card, so with
        // rows 60 high it would be -60, and Card's pencil and switch are moved up by that much.
        const int offset =
            view->visualRect(view->model()->index(row, 0)).top() - view->visualRect(view->model()->index(1, 0)).top();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, screen.editRect(1).translated(0, offset).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, screen.switchRect(1).translated(0, offset).center());
        // Lets a dialog or request that was only queued by the taps come through before their
        // absence is checked.
        QCoreApplication::processEvents();
        QCOMPARE(testsupport::openDialog<PaymentMethodDialog>(), nullptr);
        QVERIFY(m_server.requestsTo(kUpdatePath).isEmpty());
    }

    // The switch sends the method with the other status and takes no second
    // tap while the server has not answered; until it has, the stored method
    // keeps its status. A refusal puts the switch back; an acceptance shows
    // the downloaded status.
    void switchAsksTheServerFirst_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("body");
        // Card is stored with status 1, so the tap must send 0; "cash" starts at 0 and sends 1.
        // All values go out as strings, the id included.
        const QString cardOff = bodyOf("{'payment_method_id':'2','shop_id':'1001','payment_method_name':'Card',"
                                       "'status':'0'}");
        const QString cashOn = bodyOf("{'payment_method_id':'3','shop_id':'1001','payment_method_name':'cash',"
                                      "'status':'1'}");
        QTest::newRow("Card off, refused") << 1280 << 1 << false << cardOff;
        QTest::newRow("cash on, refused, on a card") << 400 << 2 << false << cashOn;
        QTest::newRow("Card off, accepted") << 1280 << 1 << true << cardOff;
        QTest::newRow("cash on, accepted, on a card") << 400 << 2 << true << cashOn;
    }

    void switchAsksTheServerFirst()
    {
        QFETCH(int, width);
        QFETCH(int, row);
        QFETCH(bool, accepted);
        QFETCH(QString, body);
        openScreen(width, 800);
        if (QTest::currentTestFailed())
            return;
        PaymentMethodScreen &screen = *m_screen;
        const int stored = m_settings->paymentMethods().at(row).status;
        CannedReply answer = accepted ? CannedReply::json(kAccepted) : CannedReply::json(kRefused, 500);
        // The server keeps this answer until releaseHeld(), which leaves time to look at the state
        // while the request is under way.
        answer.held = true;
        m_server.reply("POST", kUpdatePath, answer);
        if (accepted) {
            // The download after the change has it.
            QByteArray changed = listReply();
            // Only rows 1 and 2 occur in the data, with ids 2 and 3, which is why two names are
            // enough. The text must equal the entry in listReply() exactly, or nothing is replaced
            // and the status check at the end fails.
            const QByteArray from = methodRow(row + 1, row == 1 ? "Card" : "cash", stored);
            changed.replace(from, methodRow(row + 1, row == 1 ? "Card" : "cash", 1 - stored));
            m_server.reply("GET", kListPath, CannedReply::json(changed));
        }

        const QPoint tap = screen.switchRect(row).center();
        QTest::mouseClick(screen.methodView()->viewport(), Qt::LeftButton, {}, tap);
        // Once an answer is held, the request has reached the server, and the checks below see the
        // state in between.
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(screen.isSwitchBusy(row));
        // The switch already shows the new position while the provider still has the old status.
        // For Card, stored as 1, it shows off.
        QCOMPARE(screen.isSwitchShownOn(row), stored == 0);
        QCOMPARE(m_settings->paymentMethods().at(row).status, stored);
        // The same spot again while the first request is held; the count of one request further
        // down proves this tap was ignored.
        QTest::mouseClick(screen.methodView()->viewport(), Qt::LeftButton, {}, tap);
        QCoreApplication::processEvents();

        QCOMPARE(m_server.releaseHeld(), 1);
        QTRY_VERIFY(!screen.isSwitchBusy(row));
        // The switch is free again only for this row; the update and the download after it must
        // end too before the stored status is compared.
        QTRY_VERIFY(!m_settings->isUpdatingPaymentMethod() && !m_settings->isPaymentMethodsLoading());
        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kUpdatePath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentBody(sent.first()), body);
        const int now = accepted ? 1 - stored : stored;
        QCOMPARE(m_settings->paymentMethods().at(row).status, now);
        QCOMPARE(screen.isSwitchShownOn(row), now == 1);
        // A failure toast appears exactly when the server refused.
        QCOMPARE(failureToasts().isEmpty(), accepted);
    }

    // What the dialog sends, and whether it stays: an empty name is refused
    // before anything is sent; a rename goes trimmed, a new name as typed;
    // while the request runs the button is busy and a second press sends
    // nothing; a refusal keeps the dialog and the text.
    void dialogSendsAndStays_data()
    {
        QTest::addColumn<int>("row");   // -1: the add button
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");   // empty: nothing is sent
        QTest::addColumn<bool>("accepted");
        // The blanks around the name belong to the expected body: a new name is not trimmed.
        const QString added = bodyOf("{'shop_id':'1001','payment_method_name':'  Wallet ','status':'1'}");
        // A rename also carries the method's present status, which is 1 for Card, so renaming does
        // not switch it.
        const QString renamed =
            bodyOf("{'payment_method_id':'2','shop_id':'1001','payment_method_name':'Card Machine','status':'1'}");
        QTest::newRow("add, empty") << -1 << "" << kAddPath << QString() << false;
        // Blanks alone count as empty once trimmed, so nothing may be sent.
        QTest::newRow("rename, blanks only") << 1 << "   " << kUpdatePath << QString() << false;
        QTest::newRow("add as typed, accepted") << -1 << "  Wallet " << kAddPath << added << true;
        QTest::newRow("add as typed, refused") << -1 << "  Wallet " << kAddPath << added << false;
        QTest::newRow("rename trimmed, accepted") << 1 << "  Card Machine  " << kUpdatePath << renamed << true;
        QTest::newRow("rename trimmed, refused") << 1 << "  Card Machine  " << kUpdatePath << renamed << false;
    }

    void dialogSendsAndStays()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, accepted);
        openScreen(1280, 800);
        if (QTest::currentTestFailed())
            return;
        PaymentMethodScreen &screen = *m_screen;
        CannedReply answer = accepted ? CannedReply::json(kAccepted) : CannedReply::json(kRefused, 500);
        answer.held = true;
        m_server.reply("POST", path, answer);
        if (row < 0)
            QTest::mouseClick(screen.addButton(), Qt::LeftButton);
        else
            QTest::mouseClick(screen.methodView()->viewport(), Qt::LeftButton, {}, screen.editRect(row).center());
        // The dialog may be deleted once it closes. The guarded pointer then turns null, and the
        // checks below can ask for that.
        QPointer<PaymentMethodDialog> dialog = testsupport::openDialog<PaymentMethodDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->isEditing(), row >= 0);
        // A rename starts from the present name, while adding starts empty.
        QCOMPARE(dialog->nameField()->text(), row < 0 ? QString() : QStringLiteral("Card"));
        QCOMPARE(dialog->submitButton()->text(), l10n::tr(row < 0 ? "add" : "update"));

        dialog->nameField()->setText(typed);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        if (body.isEmpty()) {
            // Gives a request sent by mistake the chance to go out before the empty list is
            // checked.
            QCoreApplication::processEvents();
            QCOMPARE(failureToasts(), QStringList{l10n::tr("please_fill_all_required_fields")});
            QVERIFY(m_server.requestsTo(path).isEmpty());
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(!dialog->submitButton()->isBusy());
            return;
        }
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(dialog->submitButton()->isBusy());
        // Pressed a second time while busy; the single recorded request below shows it had no
        // effect.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_server.releaseHeld(), 1);
        QTRY_VERIFY(!m_settings->isAddingPaymentMethod() && !m_settings->isUpdatingPaymentMethod()
                    && !m_settings->isPaymentMethodsLoading());
        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentBody(sent.first()), body);
        if (accepted) {
            // Hidden and deleted both count as closed.
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QVERIFY(failureToasts().isEmpty());
            return;
        }
        // A deleted dialog ends this wait as well, so that the next line reports it as a failure
        // instead of reading through a null pointer.
        QTRY_VERIFY(!dialog || !dialog->submitButton()->isBusy());
        QVERIFY(dialog && dialog->isVisible());
        // The text stays as typed, with its blanks, even where the trimmed name was sent.
        QCOMPARE(dialog->nameField()->text(), typed);
        QVERIFY(!failureToasts().isEmpty());
        // Nothing changed: the list is what was downloaded.
        QCOMPARE(m_settings->paymentMethods().size(), 4);
        QCOMPARE(m_settings->paymentMethods().at(1).paymentMethodName, QStringLiteral("Card"));
    }

    // The loader stands in while the methods download, and the sync button
    // waits for it; a download that finds none leaves the captions over an
    // empty list.
    void syncDownloadsAgain()
    {
        CannedReply first = CannedReply::json(listReply());
        first.held = true;
        m_server.reply("GET", kListPath, first);
        // Built here and not through openScreen(), which waits for the download to end and would
        // time out while the answer is held.
        m_screen = std::make_unique<PaymentMethodScreen>(*m_settings);
        m_screen->resize(1280, 800);
        m_screen->show();
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(m_screen->isLoaderShown());
        QVERIFY(!m_screen->syncButton()->isEnabled());
        // Set while the first answer is still held. That one keeps its own body, so four rows
        // arrive first and the empty list only comes with the next download.
        m_server.reply("GET", kListPath, CannedReply::json(js("{'success':true,'data':[]}")));
        QCOMPARE(m_server.releaseHeld(), 1);
        QTRY_VERIFY(!m_screen->isLoaderShown());
        QVERIFY(m_screen->syncButton()->isEnabled());
        QCOMPARE(m_screen->methodView()->model()->rowCount(), 4);

        QTest::mouseClick(m_screen->syncButton(), Qt::LeftButton);
        // The first request was the download on opening, so the press on sync makes it two.
        QTRY_COMPARE(m_server.requestsTo(kListPath).size(), 2);
        QTRY_COMPARE(m_screen->methodView()->model()->rowCount(), 0);
        QVERIFY(!m_screen->isLoaderShown());
        QVERIFY(m_screen->headerRow()->isVisible());
    }

private:
    // The screen alone in a window of that size, after its first download.
    void openScreen(int width, int height)
    {
        m_screen = std::make_unique<PaymentMethodScreen>(*m_settings);
        m_screen->resize(width, height);
        m_screen->show();
        if (!QTest::qWaitForWindowExposed(m_screen.get()))
            qWarning("the screen was not exposed");
        // Exactly one download must have gone out, and it must have ended before a test changes
        // the server's replies.
        QTRY_VERIFY(m_server.requestsTo(kListPath).size() == 1 && !m_settings->isPaymentMethodsLoading());
        QTRY_COMPARE(m_screen->methodView()->model()->rowCount(), 4);
    }

    testsupport::FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QTemporaryDir m_prefs;
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<settings::SettingProvider> m_settings;
    std::unique_ptr<PaymentMethodScreen> m_screen;
    // The toasts have their own window, so they do not cover the screen that the tests click on.
    QWidget m_toasts;
};

QTEST_MAIN(TestPaymentMethodScreen)
#include "tst_payment_method_screen.moc"
