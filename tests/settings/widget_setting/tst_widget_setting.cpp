// The look of the web ordering page: the colour forms, loading, the e-mail
// choice saved at once and the colour saved on submit. What the back end
// refuses goes back to what it holds, with a failure toast; what it takes
// is what the next load shows.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/widget_setting/widget_setting_data.h"
#include "settings/widget_setting/widget_setting_provider.h"
#include "settings/widget_setting/widget_setting_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/color_picker_control.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using settings::WidgetSettingData;
using settings::WidgetSettingProvider;
using settings::WidgetSettingScreen;
using testsupport::CannedReply;

namespace {

const QString kLoadPath = QStringLiteral("/api/TablorixWD/GetWidgetSetting");
const QString kColourPath = QStringLiteral("/api/TablorixWD/UpdateColorPickerWidgetSetting");
const QString kEmailPath = QStringLiteral("/api/TablorixWD/UpdateWidgetSettingsWeb");
const QString kColourSaved = QStringLiteral("setting_widget_settings_updated_successfully");
const QString kEmailSaved = QStringLiteral("setting_email_setting_updated");
const QString kFailure = QStringLiteral("something_went_wrong_please_try_again");

// Here "data" is not a nested list but a string that itself holds JSON. Wrapping the text in
// nlohmann::json and dumping it adds the quotes and escapes, so [] travels as "data":"[]" and has
// to be parsed a second time by the reader.
QByteArray loadReply(const QByteArray &settings)
{
    return QByteArray(R"({"message":"SUCCESS","data":)") + nlohmann::json(settings.toStdString()).dump().c_str() + "}";
}

// Tests compare the whole list, so an unexpected extra toast fails them just as a missing one
// does.
QStringList failures()
{
    return testsupport::toastTexts(CustomToast::Kind::Failure);
}

QStringList successes()
{
    return testsupport::toastTexts(CustomToast::Kind::Success);
}

}   // namespace

// Qt Test runs the private slots. A slot ending in _data supplies the rows for its namesake, and
// init and cleanup run around each row, so no row sees the provider of the one before.
class TstWidgetSetting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The store file has to be set before init() opens the preferences, so that the tests work
        // in the temporary directory.
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The request checks below expect this shop id in what the provider sends.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        // The window and the server outlive a test. Toasts or requests left from an earlier row
        // would upset the exact counts and lists compared later.
        CustomToast::closeAll();
        m_server.clearRequests();
        ApiSettings api;
        api.setBaseUrl(ApiEndpoint::Web, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(api);
        m_provider = std::make_unique<WidgetSettingProvider>(*m_client);
    }

    void cleanup()
    {
        m_screen.reset();
        m_client.reset();
        m_provider.reset();
    }

    void colourForms_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("sentBack");
        // The first and second rows together fix the outgoing form: six upper-case digits,
        // whatever case came in.
        QTest::newRow("upper case") << QStringLiteral("#0AA89E") << true << QStringLiteral("#0AA89E");
        QTest::newRow("lower case") << QStringLiteral("#ff5733") << true << QStringLiteral("#FF5733");
        QTest::newRow("black") << QStringLiteral("#000000") << true << QStringLiteral("#000000");
        QTest::newRow("not hexadecimal") << QStringLiteral("#zz5733") << false << QString();
        // QColor itself would read the three-digit form as white, so this row pins down that the
        // server form needs all six digits.
        QTest::newRow("too short") << QStringLiteral("#fff") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }

    void colourForms()
    {
        QFETCH(QString, server);
        QFETCH(bool, readable);
        QFETCH(QString, sentBack);
        const std::optional<QColor> colour = WidgetSettingData::colorFromServer(server);
        QCOMPARE(colour.has_value(), readable);
        // Rows without a readable colour end here, since the optional must not be dereferenced
        // when empty; their sentBack column is not used.
        if (!colour)
            return;
        QCOMPARE(colour->alpha(), 255);
        QCOMPARE(WidgetSettingData::colorToServer(*colour), sentBack);
    }

    // Transparency picked in the picker is not part of the wire.
    void halfTransparentIsSentOpaque()
    {
        QCOMPARE(WidgetSettingData::colorToServer(QColor(0x12, 0x34, 0x56, 128)), QStringLiteral("#123456"));
    }

    void loading_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("email");
        // Compared with QColor::name(), which writes lower-case digits. That is why a row loading
        // #0AA89E expects #0aa89e.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("failed");
        // The holder starts unticked and black; the rows say what a load leaves.
        QTest::newRow("both") << 200 << loadReply("[{\"email_required\":1,\"color_picker\":\"#ff5733\"}]") << true
                              << QStringLiteral("#ff5733") << false;
        QTest::newRow("email as text") << 200 << loadReply("[{\"email_required\":\"1\",\"color_picker\":\"#0AA89E\"}]")
                                       << true << QStringLiteral("#0aa89e") << false;
        // Only 1 means yes, as a number or as text; another non-zero number does not tick the box.
        QTest::newRow("email 2 is no") << 200 << loadReply("[{\"email_required\":2,\"color_picker\":\"#0AA89E\"}]")
                                       << false << QStringLiteral("#0aa89e") << false;
        QTest::newRow("no colour gives black")
            << 200 << loadReply(R"([{"email_required":1}])") << true << QStringLiteral("#000000") << false;
        // The two fields are read independently: a bad colour falls back to black without failing
        // the load or losing the e-mail choice.
        QTest::newRow("unreadable colour keeps the e-mail")
            << 200 << loadReply(R"([{"email_required":1,"color_picker":"teal"}])") << true << QStringLiteral("#000000")
            << false;
        // An empty list, and in the next row a missing "data", count as a successful load with the
        // defaults kept, so no toast is expected.
        QTest::newRow("nothing saved yet") << 200 << loadReply("[]") << false << QStringLiteral("#000000") << false;
        QTest::newRow("no data") << 200 << QByteArray(R"({"message":"SUCCESS"})") << false << QStringLiteral("#000000")
                                 << false;
        QTest::newRow("server error") << 500 << QByteArray("{}") << false << QStringLiteral("#000000") << true;
        // The status is 200, but the inner text is not valid JSON, so the failure has to come from
        // parsing and not from the status.
        QTest::newRow("data not a list") << 200 << QByteArray("{\"data\":\"{oops\"}") << false
                                         << QStringLiteral("#000000") << true;
    }

    // A failed load says so and keeps what was shown.
    void loading()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, email);
        QFETCH(QString, colour);
        QFETCH(bool, failed);
        m_server.reply("GET", kLoadPath, CannedReply::json(body, status));
        // A new provider counts as loading before anything was asked for; the screen can therefore
        // show its loader from the start.
        QVERIFY(m_provider->isLoading());
        QCoro::waitFor(m_provider->loadWidgetSettingData());
        QVERIFY(!m_provider->isLoading());
        const QList<testsupport::RecordedRequest> requests = m_server.requestsTo(kLoadPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("shpid")), QStringLiteral("1001"));
        QCOMPARE(m_provider->isEmailRequired(), email);
        QCOMPARE(m_provider->pageColor().name(), colour);
        QCOMPARE(failures(), failed ? QStringList{kFailure} : QStringList{});
    }

    void emailChoice_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("taken");
        // Empty means that no failure toast is expected.
        QTest::addColumn<QString>("failure");
        QTest::newRow("taken") << 200 << QByteArray(R"({"message":"SUCCESS","response_code":"1"})") << true
                               << QString();
        // When the server gives its own message with a refusal, the toast shows that text instead
        // of the general one.
        QTest::newRow("refused") << 200 << QByteArray(R"({"message":"Fail","response_code":"0"})") << false
                                 << QStringLiteral("Fail");
        // A 200 with SUCCESS is not enough: without response_code "1" the choice counts as not
        // taken. The server's message would mislead here, so the general failure text is expected.
        QTest::newRow("success without its code") << 200 << QByteArray(R"({"message":"SUCCESS"})") << false << kFailure;
        QTest::newRow("server error") << 500 << QByteArray("{}") << false << kFailure;
    }

    // The box shows the choice at once; one the server did not take goes
    // back, and the box is usable again either way.
    void emailChoice()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, taken);
        QFETCH(QString, failure);
        // The box starts unticked, so the one click below asks for 1 and a refusal must bring it
        // back to 0.
        m_server.reply("GET", kLoadPath, CannedReply::json(loadReply(R"([{"email_required":0}])")));
        CannedReply answer = CannedReply::json(body, status);
        // A held reply stays at the server until releaseHeld(), which keeps the update in flight
        // while the box is checked.
        answer.held = true;
        m_server.reply("GET", kEmailPath, answer);
        openScreen(1280);
        auto *box = m_screen->findChild<QCheckBox *>(QStringLiteral("widgetEmailRequired"));
        // The load finishes through the event loop, so the box is waited for rather than expected
        // at once.
        QTRY_VERIFY(box->isVisible());
        QVERIFY(!box->isChecked());

        box->click();
        // Waits until the request has reached the server; from here to the release the update is
        // certainly unanswered.
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
        // A second change meanwhile is not sent.
        QVERIFY(!QCoro::waitFor(m_provider->updateEmailRequiredFlag(false)));
        // The choice travels as a GET with query parameters, and ticking the box sends 1 as both
        // status and flag.
        const QUrlQuery query = m_server.requestsTo(kEmailPath).first().query;
        QCOMPARE(query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
        QCOMPARE(query.queryItemValue(QStringLiteral("status")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("flag")), QStringLiteral("1"));

        m_server.releaseHeld();
        QTRY_VERIFY(box->isEnabled());
        // Still one request after the release: the second change was dropped, not queued behind
        // the first.
        QCOMPARE(m_server.requestsTo(kEmailPath).size(), 1);
        // The widget and the provider are checked separately, because a rollback that reaches only
        // one of them would leave the screen and the data apart.
        QCOMPARE(box->isChecked(), taken);
        QCOMPARE(m_provider->isEmailRequired(), taken);
        QCOMPARE(successes(), taken ? QStringList{kEmailSaved} : QStringList{});
        QCOMPARE(failures(), failure.isEmpty() ? QStringList{} : QStringList{failure});
    }

    void colourSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("saved");
        // Unlike the e-mail update, an empty object with status 200 is taken as success here; an
        // explicit "success":false is what refuses it.
        QTest::newRow("taken") << 200 << QByteArray("{}") << true;
        QTest::newRow("server error") << 500 << QByteArray("{}") << false;
        QTest::newRow("refused in the body") << 200 << QByteArray(R"({"success":false})") << false;
    }

    // The picked colour shows at once and goes out only on submit; the
    // button is busy meanwhile. One the server did not take goes back to
    // the saved colour.
    void colourSave()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, saved);
        m_server.reply("GET", kLoadPath, CannedReply::json(loadReply("[{\"color_picker\":\"#0aa89e\"}]")));
        CannedReply answer = CannedReply::json(body, status);
        answer.held = true;
        m_server.reply("POST", kColourPath, answer);
        openScreen(1280);
        QTRY_VERIFY(!m_provider->isLoading());
        QDialog *dialog = m_screen->showColorPicker();
        auto *picker = dialog->findChild<ColorPickerControl *>();
        QCOMPARE(picker->width(), 300);
        // Alpha 128 is chosen to show later that the posted colour has no trace of transparency.
        picker->setColor(QColor(0x12, 0x34, 0x56, 128));
        // rgb() reports full opacity whatever the alpha is, so this compares only red, green and
        // blue.
        QCOMPARE(m_provider->pageColor().rgb(), QColor(0x12, 0x34, 0x56).rgb());
        // Cancel only closes the dialog. The picked colour stays on the page, and nothing has been
        // posted yet.
        dialog->findChild<QPushButton *>(QStringLiteral("widgetColorCancel"))->click();
        // findChild also finds hidden widgets, so this waits until the dialog is really gone and
        // not merely closed.
        QTRY_VERIFY(!m_window.findChild<QDialog *>(QStringLiteral("widgetColorDialog")));
        QCOMPARE(m_provider->pageColor().rgb(), QColor(0x12, 0x34, 0x56).rgb());
        QVERIFY(m_server.requestsTo(kColourPath).isEmpty());

        auto *submit = m_screen->findChild<BusyButton *>(QStringLiteral("widgetSettingSubmit"));
        submit->click();
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(submit->isBusy());
        const nlohmann::json sent = nlohmann::json::parse(m_server.requestsTo(kColourPath).first().body.toStdString());
        // Comparing parsed JSON leaves key order and spacing out of it, but fails on an extra or
        // missing field. The shop id has to be a string, not a number.
        QVERIFY(sent == nlohmann::json({{"shop_id", "1001"}, {"color_picker", "#123456"}}));

        m_server.releaseHeld();
        QTRY_VERIFY(!submit->isBusy());
        QVERIFY(submit->isEnabled());
        // After the answer the shown and the saved colour agree again: both move to #123456 when
        // taken, and both are #0aa89e when refused.
        QCOMPARE(m_provider->pageColor().name(), saved ? QStringLiteral("#123456") : QStringLiteral("#0aa89e"));
        QCOMPARE(m_provider->savedColor().name(), saved ? QStringLiteral("#123456") : QStringLiteral("#0aa89e"));
        QCOMPARE(successes(), saved ? QStringList{kColourSaved} : QStringList{});
        QCOMPARE(failures(), saved ? QStringList{} : QStringList{kFailure});
    }

    void submitByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inTitleRow");
        // The rows sit on either side of the breakpoint: 599 still gets the foot bar, 600 is the
        // first width with the button in the title row.
        QTest::newRow("phone") << 599 << false;
        QTest::newRow("wide") << 600 << true;
    }

    // The loader shows until the first answer; the submit button stands in
    // the title row on wide windows and along the foot on phones.
    void submitByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, inTitleRow);
        // Holding the load's answer keeps the loader on screen long enough to be checked.
        CannedReply held = CannedReply::json(loadReply("[]"));
        held.held = true;
        m_server.reply("GET", kLoadPath, held);
        openScreen(width);
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(m_screen->findChild<QWidget *>(QStringLiteral("widgetSettingLoader"))->isVisible());
        m_server.releaseHeld();
        QTRY_VERIFY(!m_screen->findChild<QWidget *>(QStringLiteral("widgetSettingLoader"))->isVisible());
        QCOMPARE(m_screen->findChild<QWidget *>(QStringLiteral("widgetSettingSubmit"))->isVisible(), inTitleRow);
        QCOMPARE(m_screen->findChild<QWidget *>(QStringLiteral("widgetSettingSubmitBar"))->isVisible(), !inTitleRow);
        // The question wraps: nothing runs past the window's edge.
        auto *question = m_screen->findChild<QWidget *>(QStringLiteral("widgetEmailQuestion"));
        // Maps the right edge of the question into the screen's coordinates; at 599 wide, for
        // example, it may not lie beyond x = 599.
        QVERIFY(question->mapTo(m_screen.get(), QPoint(question->width(), 0)).x() <= width);
        auto *swatch = m_screen->findChild<QWidget *>(QStringLiteral("widgetColorSwatch"));
        QVERIFY(swatch->mapTo(m_screen.get(), QPoint(swatch->width(), 0)).x() <= width);
    }

    // Against the stand-in: what one holder saves, the next load shows; a
    // colour it refuses is not kept.
    void savedLookIsWhatTheNextLoadShows()
    {
        std::unique_ptr<BackendStub> stub;
        quint16 port = 0;
        standin::start(stub, port);
        // A client of its own, since m_client points at the canned server.
        ApiClient client(standin::settingsFor(port));
        WidgetSettingProvider first(client);
        QCoro::waitFor(first.loadWidgetSettingData());
        QVERIFY(failures().isEmpty());
        QVERIFY(QCoro::waitFor(first.updateEmailRequiredFlag(true)));
        // Setting the colour changes only this provider; updateWidgetSettings() is what sends it.
        first.setPageColor(QColor(0xAB, 0x12, 0xCD));
        QVERIFY(QCoro::waitFor(first.updateWidgetSettings()));

        // The second provider shares nothing with the first but the client, so what it shows must
        // have come from the back end.
        WidgetSettingProvider second(client);
        QCoro::waitFor(second.loadWidgetSettingData());
        QVERIFY(second.isEmailRequired());
        QCOMPARE(second.pageColor().name(), QStringLiteral("#ab12cd"));

        QCoro::waitFor(AppPref::setShopId(QStringLiteral("9999")));
        QVERIFY(!QCoro::waitFor(second.updateEmailRequiredFlag(false)));
        QVERIFY(second.isEmailRequired());
        // The id is put back because the preferences are shared by the whole run and the load
        // below must ask for the shop saved above.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        WidgetSettingProvider third(client);
        QCoro::waitFor(third.loadWidgetSettingData());
        QVERIFY(third.isEmailRequired());
        // The back end keeps the upper-case form it was sent, while name() above gives the same
        // colour in lower case.
        QCOMPARE(QString::fromStdString(stub->seed().at("widget_setting").at("color_picker").get<std::string>()),
                 QStringLiteral("#AB12CD"));
    }

private:
    // Opening the screen also starts the load, so replies have to be prepared before this call.
    // The window has no layout, which is why the screen is given the same width by hand.
    void openScreen(int width)
    {
        m_screen = std::make_unique<WidgetSettingScreen>(*m_provider);
        // The window becomes the parent although m_screen owns the screen. Deleting a child takes
        // it off its parent's list, so it is not deleted twice as long as the screen goes first.
        m_screen->setParent(&m_window);
        m_window.resize(width, 800);
        m_screen->resize(width, 800);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    testsupport::FakeHttpServer m_server;
    QTemporaryDir m_prefs;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<WidgetSettingProvider> m_provider;
    // Declared after m_window and m_provider, so it is destroyed before the parent window and the
    // provider it was built on.
    std::unique_ptr<WidgetSettingScreen> m_screen;
};

QTEST_MAIN(TstWidgetSetting)
#include "tst_widget_setting.moc"
