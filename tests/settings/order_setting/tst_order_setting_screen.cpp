// The order-type screen over the shared settings holder and a fake back end:
// the charge form's three states and their buttons, the fields and their
// listeners, the refill from the downloaded charges, the switches, and what
// the add, update and delete actions show and keep on success and failure.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/order_setting_screen.h"
#include "shared/controls/toggle_switch.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using settings::OrderSettingScreen;
using settings::SettingProvider;
using testsupport::CannedReply;

namespace {

// The fake server matches a canned reply by method and path, and the tests count requests by the
// same path. The list and the delete are answered as GET, the add and the update as POST.
const QString kChargesPath = QStringLiteral("/api/tablorixwd/getServiceCharge");
const QString kAddPath = QStringLiteral("/api/tablorixwd/addServiceCharge");
const QString kUpdatePath = QStringLiteral("/api/tablorixwd/updateServiceCharge");
const QString kDeletePath = QStringLiteral("/api/tablorixwd/deleteServiceCharge");
// The index is the order type: 0, 1 or 2. A prefix plus a suffix gives a widget's object name, so
// type 1 with "Percentage" finds "dineInPercentage". The setter arrays in the tests are indexed by
// the same number and have to keep this order.
const char *const kPrefixes[] = {"takeAway", "dineIn", "homeDelivery"};
// Toast texts are compared letter for letter, so these have to equal the English texts that
// initTestCase() loads.
const QString kGenericFailure = QStringLiteral("Something went wrong! Please try again.");
const QString kDuplicateName =
    QStringLiteral("Service Charge Name Already Exist, Please Change The Service Charge Name");

// The back end's list reply: the rows travel as JSON text inside "data".
CannedReply chargesReply(std::initializer_list<nlohmann::ordered_json> rows = {})
{
    // Starting from an explicit array matters when there are no rows: it dumps as "[]", while a
    // default JSON value would dump as "null".
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const nlohmann::ordered_json &one : rows)
        list.push_back(one);
    // The list is dumped once into a string and again as part of the body, so a reader has to
    // parse twice: first the body, then the text under "data".
    const nlohmann::ordered_json body = {{"response_code", "1"}, {"data", list.dump()}};
    return CannedReply::json(QByteArray::fromStdString(body.dump()));
}

// The percentage is passed as JSON so that a row can carry a number such as 5 or a text such as
// "12.5". The method id is not the order type: the tests use 1 for type 0, 2 for type 1 and 5 for
// type 2.
nlohmann::ordered_json row(int id, const char *name, const nlohmann::ordered_json &percentage, int methodId)
{
    return {{"id", id}, {"name", name}, {"percentage", percentage}, {"method_id", methodId}};
}

// The code is the text "1". The refusal rows further down show that a numeric 1 counts as a
// failure.
const CannedReply kAccepted = CannedReply::json(R"({"response_code":"1","message":"Success"})");

// The lookup goes by widget class and object name together and gives null when no child fits.
// Callers use the result directly, so a widget renamed in the screen has to be renamed in the
// prefixes or suffixes here too.
template<typename T>
T *part(const QWidget &screen, int type, const char *suffix)
{
    return screen.findChild<T *>(QLatin1String(kPrefixes[type]) + QLatin1String(suffix));
}

// The charge buttons a type's form shows, in a fixed order.
QStringList shownButtons(const QWidget &screen, int type)
{
    // isHidden() reads the button's own state, whereas isVisible() is also false when a parent is
    // hidden. That lets the tests ask about the buttons of a type whose tab is not selected.
    QStringList shown;
    for (const char *suffix : {"Add", "Edit", "Delete", "Update"}) {
        if (!part<QPushButton>(screen, type, suffix)->isHidden())
            shown << QLatin1String(suffix);
    }
    return shown;
}

// With exceptions turned off, a body that is not JSON parses to a discarded value instead of
// throwing here.
nlohmann::ordered_json bodyOf(const testsupport::RecordedRequest &request)
{
    return nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
}

}   // namespace

// Drives a real screen and provider against a fake HTTP server, with preferences and stored boxes
// in temporary folders. The server, client, store and window are set up once and shared; the
// provider is new for every test row, and the screen is opened by the test itself. A test first
// sets the server's replies, then opens the screen, because opening starts a download. It then
// acts through clicks, typing or provider setters, and checks the widgets, the provider's flags,
// the toasts and the recorded requests.
class TestOrderSettingScreen : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, and a failed check here stops the whole run. The order counts:
    // the server has to be running before its address is read, and the preference file has to be
    // named before the preferences load.
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(m_server.start());
        ApiSettings api;
        // All endpoints lead to the same fake server, so a request is recorded whichever of them
        // the code under test picks.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            api.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(api);
        // The file lies in a temporary folder, so a run leaves the user's own preferences alone.
        // It is set only here, so preference values carry over from one test to the next.
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_store.init(m_boxes.path());
        // The adapters are registered before the charge box is opened, so the store already knows
        // the stored types when it reads the box.
        shop::registerCouponAdapters(m_store.adapters());
        QVERIFY(m_store.openBox(QString::fromLatin1(shop::kChargeBox)).ok());
        m_window.resize(1280, 800);
        m_window.show();
        // Toasts need a window to appear on; the tests read them back by kind through
        // toastTexts().
        CustomToast::setHost(&m_window);
    }

    // Runs before every data row. The empty charge list is the default answer; a test that needs
    // stored charges replaces it before openScreen(), since the first download starts with the
    // screen. A new provider means no flag is left over from the row before.
    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
        m_server.reply("GET", kChargesPath, chargesReply());
        m_provider = std::make_unique<SettingProvider>(*m_client, m_store);
    }

    // The screen goes first because it holds a reference to the provider and still clears the edit
    // flags there while closing, as tabsAndClosingLeaveEditMode() checks.
    void cleanup()
    {
        m_screen.reset();
        m_provider.reset();
        CustomToast::closeAll();
    }

    void formStatesShowTheirButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("readOnly");
        const char *const names[] = {"take away", "dine in", "home delivery"};
        // Three states for each of three types make nine rows. The last column is the read-only
        // state: only a saved charge that is not being edited locks its fields.
        for (int type = 0; type < 3; ++type) {
            QTest::addRow("%s: no charge", names[type]) << type << false << false << QStringList{"Add"} << false;
            QTest::addRow("%s: saved", names[type]) << type << true << false << QStringList{"Edit", "Delete"} << true;
            QTest::addRow("%s: editing", names[type]) << type << true << true << QStringList{"Update"} << false;
        }
    }

    void formStatesShowTheirButtons()
    {
        QFETCH(int, type);
        QFETCH(bool, added);
        QFETCH(bool, editing);
        QFETCH(QStringList, buttons);
        QFETCH(bool, readOnly);
        // The flags are set after the opening download has ended, so the form shown below follows
        // from the setters and not from the reply.
        OrderSettingScreen &screen = openScreen();
        screen.selectOrderType(type);
        using Setter = void (SettingProvider::*)(bool);
        // Pointers to the provider's setters, indexed by order type, let one test body serve all
        // three types.
        const Setter setAdded[] = {&SettingProvider::setIsTakeAwayChargeAdded, &SettingProvider::setIsDineInChargeAdded,
                                   &SettingProvider::setIsDeliveryChargeAdded};
        const Setter setEdit[] = {&SettingProvider::setIsTakeAwayChargeEdit, &SettingProvider::setIsDineInChargeEdit,
                                  &SettingProvider::setIsDeliveryChargeEdit};
        (m_provider.get()->*setAdded[type])(added);
        (m_provider.get()->*setEdit[type])(editing);

        QCOMPARE(shownButtons(screen, type), buttons);
        QCOMPARE(part<QLineEdit>(screen, type, "Name")->isReadOnly(), readOnly);
        QCOMPARE(part<QLineEdit>(screen, type, "Percentage")->isReadOnly(), readOnly);
        // The other types keep their own state.
        for (int other = 0; other < 3; ++other) {
            // The opening list was empty, so the untouched types must still offer Add alone; a
            // flag wired to the wrong form would show up here.
            if (other != type)
                QCOMPARE(shownButtons(screen, other), QStringList{"Add"});
        }
        // isVisible() also needs every parent to be shown, so this proves that selectOrderType()
        // brought this type's form to the front.
        QVERIFY(part<QWidget>(screen, type, "Form")->isVisible());

        // While the charges download, a loader stands in for the form.
        m_provider->setIsServiceChargeLoading(true);
        QVERIFY(!part<QWidget>(screen, type, "Form")->isVisible());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("chargeLoader"))->isVisible());
        m_provider->setIsServiceChargeLoading(false);
        QVERIFY(part<QWidget>(screen, type, "Form")->isVisible());
    }

    // Add follows the provider's flag, which the listeners set from the raw
    // text; update asks for text after trimming blanks.
    void addAndUpdateNeedBothFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<bool>("updateEnabled");
        QTest::newRow("both empty") << 0 << ""
                                    << "" << false << false;
        QTest::newRow("name only") << 0 << "Packing"
                                   << "" << false << false;
        QTest::newRow("percentage only") << 1 << ""
                                         << "10" << false << false;
        QTest::newRow("both") << 1 << "Service"
                              << "10" << true << true;
        // Three blanks are not an empty text, so the provider's flag allows Add; trimmed they
        // leave nothing, so Update stays disabled.
        QTest::newRow("blank name") << 2 << "   "
                                    << "10" << true << false;
        QTest::newRow("blank percentage") << 2 << "Delivery"
                                          << " " << true << false;
    }

    void addAndUpdateNeedBothFields()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, percentage);
        QFETCH(bool, addEnabled);
        QFETCH(bool, updateEnabled);
        OrderSettingScreen &screen = openScreen();
        screen.selectOrderType(type);
        auto *nameField = part<QLineEdit>(screen, type, "Name");
        auto *percentageField = part<QLineEdit>(screen, type, "Percentage");
        // Typed in a field and taken out again: the last change counts.
        nameField->setText(QStringLiteral("x"));
        percentageField->setText(QStringLiteral("1"));
        // A line edit reports no change when it is given the text it already holds. Filling both
        // fields first makes even the "both empty" row a real change, from "x" to "", that the
        // listeners hear.
        nameField->setText(name);
        percentageField->setText(percentage);
        QCOMPARE(part<QPushButton>(screen, type, "Add")->isEnabled(), addEnabled);

        using Setter = void (SettingProvider::*)(bool);
        const Setter setEdit[] = {&SettingProvider::setIsTakeAwayChargeEdit, &SettingProvider::setIsDineInChargeEdit,
                                  &SettingProvider::setIsDeliveryChargeEdit};
        (m_provider.get()->*setEdit[type])(true);
        // Turning on edit mode must not refill the fields, or the Update check below would judge
        // other text than the row gives.
        QCOMPARE(nameField->text(), name);
        QCOMPARE(part<QPushButton>(screen, type, "Update")->isEnabled(), updateEnabled);
    }

    void typingBeforeTheFirstDownloadEndsDoesNotEnableAdd()
    {
        // Built by hand because openScreen() returns only after the listeners are attached, and
        // this test types before that.
        m_screen = std::make_unique<OrderSettingScreen>(*m_provider, &m_window);
        OrderSettingScreen &screen = *m_screen;
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(!screen.isListeningToFields());
        QTest::keyClicks(part<QLineEdit>(screen, 0, "Name"), QStringLiteral("Packing"));
        QTest::keyClicks(part<QLineEdit>(screen, 0, "Percentage"), QStringLiteral("5"));
        // Waiting runs the event loop, which lets the download finish and the listeners attach.
        // What was typed earlier was not heard, so Add is still disabled.
        QTRY_VERIFY(screen.isListeningToFields());
        QVERIFY(!part<QPushButton>(screen, 0, "Add")->isEnabled());
        // One more key makes the percentage "50" and is enough to enable Add. That works only if
        // the name typed earlier is still in its field and is read along with the percentage.
        QTest::keyClicks(part<QLineEdit>(screen, 0, "Percentage"), QStringLiteral("0"));
        QVERIFY(part<QPushButton>(screen, 0, "Add")->isEnabled());
    }

    // A share with up to two decimals; a comma is taken for the decimal
    // point, so neither "12.5" nor "7,5" turns into a tenfold charge.
    void percentageTakesADecimalShare_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << "12"
                                      << "12";
        QTest::newRow("decimal point") << "12.5"
                                       << "12.5";
        QTest::newRow("comma") << "7,5"
                               << "7.5";
        // The second point is dropped and the digit after it kept: 1, point, 2, 5 gives "1.25".
        QTest::newRow("second point") << "1.2.5"
                                      << "1.25";
        QTest::newRow("third decimal") << "2.125"
                                       << "2.12";
        // The field limits the number of whole digits, not the value. "125" can still be typed and
        // is refused later, when the button is pressed.
        QTest::newRow("fourth whole digit") << "1000"
                                            << "100";
        QTest::newRow("minus sign") << "-3"
                                    << "3";
        QTest::newRow("percent sign and letters") << "1a%0b"
                                                  << "10";
    }

    void percentageTakesADecimalShare()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        OrderSettingScreen &screen = openScreen();
        auto *field = part<QLineEdit>(screen, 0, "Percentage");
        // The keys arrive one at a time, so an unwanted character is simply missing from the
        // result while those around it stay.
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
    }

    // More than the whole bill, or no number at all, is refused with its
    // reason before anything is sent; the form keeps what was typed.
    void percentageOutsideAShareIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<bool>("sent");
        // The upper bound is included: 100 is sent, and 100.01, the next value that two decimals
        // allow, is not.
        QTest::newRow("add 100") << "Add"
                                 << "100" << true;
        QTest::newRow("add 100.01") << "Add"
                                    << "100.01" << false;
        QTest::newRow("add 125") << "Add"
                                 << "125" << false;
        // The field accepts a lone point as the start of a number, so it has to be caught when the
        // action runs.
        QTest::newRow("add a lone point") << "Add"
                                          << "." << false;
        QTest::newRow("update 12.5") << "Update"
                                     << "12.5" << true;
        QTest::newRow("update 150") << "Update"
                                    << "150" << false;
    }

    void percentageOutsideAShareIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(QString, percentage);
        QFETCH(bool, sent);
        const bool adding = action == QLatin1String("Add");
        const QString path = adding ? kAddPath : kUpdatePath;
        // The Edit button appears only for a saved charge, so the update rows need one in the
        // first download.
        if (!adding)
            m_server.reply("GET", kChargesPath, chargesReply({row(7, "Packing", 5, 1)}));
        m_server.reply("POST", path, kAccepted);
        OrderSettingScreen &screen = openScreen();
        if (!adding)
            QTest::mouseClick(part<QPushButton>(screen, 0, "Edit"), Qt::LeftButton);
        auto *name = part<QLineEdit>(screen, 0, "Name");
        auto *field = part<QLineEdit>(screen, 0, "Percentage");
        name->setText(QStringLiteral("Packing"));
        // In an update row the field already holds the stored 5, and the new keys would otherwise
        // be added to it.
        field->clear();
        QTest::keyClicks(field, percentage);
        // Makes sure the field took the whole text. A refusal below then comes from the check of
        // the value and not from the input filter.
        QCOMPARE(field->text(), percentage);
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid during the lookup.
        QTest::mouseClick(part<QPushButton>(screen, 0, action.toLatin1().constData()), Qt::LeftButton);
        if (sent) {
            QTRY_COMPARE(m_server.requestsTo(path).size(), 1);
            // The percentage travels as JSON text and exactly as typed: "12.5" must not arrive as
            // a number or rounded.
            QCOMPARE(bodyOf(m_server.requestsTo(path).first()).value("percentage", ""), percentage.toStdString());
            QTRY_VERIFY(!testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
            // The opening download, the provider's after the save and the screen's.
            QTRY_COMPARE(m_server.requestsTo(kChargesPath).size(), 3);
            // Waiting for the last download to end keeps it from still running when cleanup()
            // destroys the screen and the provider.
            QTRY_VERIFY(!m_provider->isServiceChargeLoading());
            QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{});
            return;
        }
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{"Enter a percentage from 0 to 100"});
        // Gives a request that was queued by mistake the chance to go out before the requests are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(m_server.requestsTo(path).size(), 0);
        QCOMPARE(field->text(), percentage);
        // A refused add leaves both flags false, and a refused update leaves both true, so the
        // user can correct the value and try again.
        QCOMPARE(m_provider->isTakeAwayChargeEdit(), !adding);
        QCOMPARE(m_provider->isTakeAwayChargeAdded(), !adding);
    }

    void switchesStoreTheirPreferenceAtOnce_data()
    {
        // The last column lists every switch the type shows, not just the one the row clicks, so a
        // switch on the wrong tab fails the row.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QStringList>("switches");
        const QStringList takeAway{"isTakeAway", "isPlaceOrderDialogTA"};
        const QStringList dineIn{"isDineIn", "isPlaceOrderDialogDI"};
        QTest::newRow("take away offered") << 0 << "isTakeAway" << takeAway;
        QTest::newRow("take-away dialog") << 0 << "isPlaceOrderDialogTA" << takeAway;
        QTest::newRow("dine in offered") << 1 << "isDineIn" << dineIn;
        QTest::newRow("dine-in dialog") << 1 << "isPlaceOrderDialogDI" << dineIn;
        QTest::newRow("home delivery offered") << 2 << "isHomeDelivery" << QStringList{"isHomeDelivery"};
    }

    void switchesStoreTheirPreferenceAtOnce()
    {
        QFETCH(int, type);
        QFETCH(QString, preference);
        QFETCH(QStringList, switches);
        // Maps a switch's object name to the getter of its preference, so one test body can read
        // back any of them.
        const QHash<QString, bool (*)()> stored{
            {"isTakeAway", &AppPref::getIsTakeAway},
            {"isPlaceOrderDialogTA", &AppPref::getIsPlaceOrderDialogTA},
            {"isDineIn", &AppPref::getIsDineIn},
            {"isPlaceOrderDialogDI", &AppPref::getIsPlaceOrderDialogDI},
            {"isHomeDelivery", &AppPref::getIsHomeDelivery},
        };
        OrderSettingScreen &screen = openScreen();
        screen.selectOrderType(type);
        QStringList shown;
        // The search covers the switches of all types, and visibility narrows it to the selected
        // one. The names come in the order of the object tree, which is the order the rows have to
        // use.
        for (ToggleSwitch *toggle : screen.findChildren<ToggleSwitch *>()) {
            if (toggle->isVisible())
                shown << toggle->objectName();
        }
        QCOMPARE(shown, switches);

        auto *toggle = screen.findChild<ToggleSwitch *>(preference);
        // The starting value is read and not assumed, because the preferences are shared by all
        // rows.
        const bool before = stored[preference]();
        QCOMPARE(toggle->isChecked(), before);
        // The opening download is already counted, so the check at the end compares with this
        // number and not with zero.
        const qsizetype requests = m_server.requests().size();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(stored[preference](), !before);
        QCOMPARE(toggle->isChecked(), !before);
        // The second click tests the way back and also restores the value for the rows that
        // follow.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(stored[preference](), before);
        QCOMPARE(m_server.requests().size(), requests);   // the terminal's own setting
    }

    void tabsAndClosingLeaveEditMode()
    {
        OrderSettingScreen &screen = openScreen();
        m_provider->setIsTakeAwayChargeEdit(true);
        m_provider->setIsDineInChargeEdit(true);
        m_provider->setIsDeliveryChargeEdit(true);
        // One click on the second tab has to end all three edit modes: that of the tab being left,
        // of the tab being entered and of the one not involved.
        QTest::mouseClick(part<QPushButton>(screen, 1, "Segment"), Qt::LeftButton);
        QCOMPARE(screen.selectedOrderType(), 1);
        QVERIFY(!m_provider->isTakeAwayChargeEdit() && !m_provider->isDineInChargeEdit()
                && !m_provider->isDeliveryChargeEdit());

        m_provider->setIsDineInChargeEdit(true);
        m_provider->setIsDeliveryChargeEdit(true);
        // Destroying the screen is the closing; the provider lives on, so its flags can be checked
        // afterwards.
        m_screen.reset();
        QVERIFY(!m_provider->isDineInChargeEdit() && !m_provider->isDeliveryChargeEdit());
    }

    // Without a downloaded charge of the type there is nothing to change.
    void updateAndDeleteNeedADownloadedCharge()
    {
        OrderSettingScreen &screen = openScreen();
        // The flag claims a charge while the downloaded list is empty. This brings up the Delete
        // button with no charge behind it, and so no id to send.
        m_provider->setIsTakeAwayChargeAdded(true);
        // Drops the opening download from the record, so any request counted below comes from the
        // two buttons.
        m_server.clearRequests();
        part<QPushButton>(screen, 0, "Delete")->click();
        m_provider->setIsTakeAwayChargeEdit(true);
        part<QLineEdit>(screen, 0, "Name")->setText(QStringLiteral("Packing"));
        part<QLineEdit>(screen, 0, "Percentage")->setText(QStringLiteral("5"));
        part<QPushButton>(screen, 0, "Update")->click();
        QCoreApplication::processEvents();
        QCOMPARE(m_server.requests().size(), 0);
        // Both actions end silently: no request and no toast, and edit mode stays on.
        QCOMPARE(CustomToast::shown().size(), 0);
        QVERIFY(m_provider->isTakeAwayChargeEdit());
    }

    void fieldsFollowTheDownloadedCharges()
    {
        // Rows 7 and 9 share method 1, so only the first of them, "Packing", may appear. Row 8
        // brings its percentage as text, and the others bring theirs as numbers.
        m_server.reply("GET", kChargesPath,
                       chargesReply({row(7, "Packing", 5, 1), row(8, "Service", "12.5", 2), row(9, "Later", 9, 1)}));
        OrderSettingScreen &screen = openScreen();
        const auto fields = [&screen](int type) {
            return QStringList{part<QLineEdit>(screen, type, "Name")->text(),
                               part<QLineEdit>(screen, type, "Percentage")->text()};
        };
        QCOMPARE(fields(0), (QStringList{"Packing", "5"}));   // the first row of the method
        QVERIFY(part<QLineEdit>(screen, 0, "Name")->isReadOnly());
        QCOMPARE(shownButtons(screen, 0), (QStringList{"Edit", "Delete"}));

        QTest::mouseClick(part<QPushButton>(screen, 1, "Segment"), Qt::LeftButton);
        QCOMPARE(fields(1), (QStringList{"Service", "12.5"}));   // as downloaded, fraction and all

        // No charge: editable and empty; typed text outlives a trip to another tab.
        QTest::mouseClick(part<QPushButton>(screen, 2, "Segment"), Qt::LeftButton);
        QCOMPARE(fields(2), (QStringList{"", ""}));
        QCOMPARE(shownButtons(screen, 2), QStringList{"Add"});
        QVERIFY(!part<QPushButton>(screen, 2, "Add")->isEnabled());
        QTest::keyClicks(part<QLineEdit>(screen, 2, "Name"), QStringLiteral("Delivery"));
        QTest::mouseClick(part<QPushButton>(screen, 0, "Segment"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(screen, 2, "Segment"), Qt::LeftButton);
        QCOMPARE(fields(2), (QStringList{"Delivery", ""}));

        // Edit mode keeps what is typed through later notices; leaving the
        // tab discards it and the stored charge shows again.
        QTest::mouseClick(part<QPushButton>(screen, 0, "Segment"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(screen, 0, "Edit"), Qt::LeftButton);
        auto *name = part<QLineEdit>(screen, 0, "Name");
        QVERIFY(!name->isReadOnly());
        // Selecting the text makes the typed keys replace "Packing" and not add to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Bags"));
        // Any change in the provider notifies the screen. This one has nothing to do with the
        // take-away form and must not put the stored "Packing" back over "Bags".
        m_provider->setIsDineInButtonDisabled(true);
        QCOMPARE(fields(0), (QStringList{"Bags", "5"}));
        QTest::mouseClick(part<QPushButton>(screen, 1, "Segment"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(screen, 0, "Segment"), Qt::LeftButton);
        QCOMPARE(fields(0), (QStringList{"Packing", "5"}));
        QCOMPARE(shownButtons(screen, 0), (QStringList{"Edit", "Delete"}));
    }

    void addSavesAndShowsTheSavedCharge()
    {
        // The first reply answers the opening download with no charge; the second holds the saved
        // charge for the download that follows the add.
        m_server.replySequence("GET", kChargesPath, {chargesReply(), chargesReply({row(7, "Packing", 5, 1)})});
        m_server.reply("POST", kAddPath, kAccepted);
        OrderSettingScreen &screen = openScreen();
        QTest::keyClicks(part<QLineEdit>(screen, 0, "Name"), QStringLiteral("Packing"));
        QTest::keyClicks(part<QLineEdit>(screen, 0, "Percentage"), QStringLiteral("5"));
        QTest::mouseClick(part<QPushButton>(screen, 0, "Add"), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Charges added successfully"});
        QTRY_COMPARE(shownButtons(screen, 0), (QStringList{"Edit", "Delete"}));
        // The fields are read only after loading has ended, so they show what was downloaded and
        // not just what was typed.
        QTRY_VERIFY(!m_provider->isServiceChargeLoading());
        QCOMPARE(part<QLineEdit>(screen, 0, "Name")->text(), QStringLiteral("Packing"));
        QVERIFY(part<QLineEdit>(screen, 0, "Name")->isReadOnly());
        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kAddPath);
        QCOMPARE(sent.size(), 1);
        const nlohmann::ordered_json body = bodyOf(sent.first());
        QCOMPARE(body.value("name", ""), std::string("Packing"));
        // The first tab is type 0 but is sent as method 1, the same id its rows carry in the list.
        QCOMPARE(body.value("order_method_id", 0), 1);
        QCOMPARE(body.value("percentage", ""), std::string("5"));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{});
    }

    void updateSavesAndLeavesEditMode()
    {
        // The opening download has to hold a charge of method 2, since the test reaches the fields
        // through the Edit button.
        m_server.replySequence(
            "GET", kChargesPath,
            {chargesReply({row(8, "Service", 10, 2)}), chargesReply({row(8, "Table service", 12, 2)})});
        m_server.reply("POST", kUpdatePath, kAccepted);
        OrderSettingScreen &screen = openScreen();
        QTest::mouseClick(part<QPushButton>(screen, 1, "Segment"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(screen, 1, "Edit"), Qt::LeftButton);
        part<QLineEdit>(screen, 1, "Name")->setText(QStringLiteral("Table service"));
        part<QLineEdit>(screen, 1, "Percentage")->setText(QStringLiteral("12"));
        QTest::mouseClick(part<QPushButton>(screen, 1, "Update"), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Charges updated successfully"});
        QTRY_VERIFY(!m_provider->isServiceChargeLoading());
        QVERIFY(!m_provider->isDineInChargeEdit());
        QCOMPARE(shownButtons(screen, 1), (QStringList{"Edit", "Delete"}));
        QCOMPARE(part<QLineEdit>(screen, 1, "Name")->text(), QStringLiteral("Table service"));
        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kUpdatePath);
        QCOMPARE(sent.size(), 1);
        // The id comes from the downloaded row, as the form has no field for it. A missing key
        // would read as 0 and fail the comparison.
        QCOMPARE(bodyOf(sent.first()).value("charge_id", 0), 8);
        QCOMPARE(bodyOf(sent.first()).value("order_method_id", 0), 2);
    }

    void deleteEmptiesTheForm()
    {
        // Home delivery rows carry method 5 although the tab is type 2. The second list is empty,
        // so the form has to go back to Add with blank fields.
        m_server.replySequence("GET", kChargesPath, {chargesReply({row(9, "Delivery", 4, 5)}), chargesReply()});
        m_server.reply("GET", kDeletePath, kAccepted);
        OrderSettingScreen &screen = openScreen();
        QTest::mouseClick(part<QPushButton>(screen, 2, "Segment"), Qt::LeftButton);
        QCOMPARE(part<QLineEdit>(screen, 2, "Name")->text(), QStringLiteral("Delivery"));
        QTest::mouseClick(part<QPushButton>(screen, 2, "Delete"), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Charges deleted successfully"});
        QTRY_VERIFY(!m_provider->isServiceChargeLoading());
        QCOMPARE(shownButtons(screen, 2), QStringList{"Add"});
        QCOMPARE(part<QLineEdit>(screen, 2, "Name")->text(), QString());
        QCOMPARE(part<QLineEdit>(screen, 2, "Percentage")->text(), QString());
        // Emptying the fields must also take back the flag that enables Add.
        QVERIFY(!part<QPushButton>(screen, 2, "Add")->isEnabled());
        // The delete is a GET, so the id of the charge is looked for in the query and not in a
        // body.
        QCOMPARE(m_server.requestsTo(kDeletePath).first().query.queryItemValue(QStringLiteral("id")),
                 QStringLiteral("9"));
    }

    // A refusal keeps the form as it was and is always reported, once: by
    // the provider's own toast for a duplicate name, else by the screen.
    void refusedActionsKeepTheForm_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("failures");
        const QStringList generic{kGenericFailure};
        // Here the HTTP status alone marks the failure; the other rows answer with status 200 and
        // fail by their content.
        QTest::newRow("add, server error") << "Add" << kAddPath << 500 << QByteArray("{}") << generic;
        QTest::newRow("add, duplicate name")
            << "Add" << kAddPath << 200 << QByteArray(R"({"response_code":"0","message":"name already exist"})")
            << QStringList{kDuplicateName};
        // A numeric 1 is not the text "1", so this reply is treated as a refusal although the
        // number looks like success.
        QTest::newRow("update, numeric response code")
            << "Update" << kUpdatePath << 200 << QByteArray(R"({"response_code":1})") << generic;
        QTest::newRow("update, duplicate name")
            << "Update" << kUpdatePath << 200 << QByteArray(R"({"response_code":"0","message":"name already exist"})")
            << QStringList{kDuplicateName};
        QTest::newRow("delete, refused") << "Delete" << kDeletePath << 200 << QByteArray(R"({"response_code":"0"})")
                                         << generic;
        QTest::newRow("delete, not JSON") << "Delete" << kDeletePath << 200 << QByteArray("<html>") << generic;
    }

    void refusedActionsKeepTheForm()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, failures);
        const bool adding = action == QLatin1String("Add");
        if (!adding)
            m_server.reply("GET", kChargesPath, chargesReply({row(7, "Packing", 5, 1)}));
        // The method has to match the path, or the server would not find this reply for the
        // request.
        m_server.reply(path == kDeletePath ? "GET" : "POST", path, CannedReply::json(reply, status));
        OrderSettingScreen &screen = openScreen();
        auto *name = part<QLineEdit>(screen, 0, "Name");
        auto *percentage = part<QLineEdit>(screen, 0, "Percentage");
        // Update is reachable only after Edit. Delete works on the saved charge as it stands, so
        // its fields are left alone.
        if (action == QLatin1String("Update"))
            QTest::mouseClick(part<QPushButton>(screen, 0, "Edit"), Qt::LeftButton);
        if (action != QLatin1String("Delete")) {
            name->setText(QStringLiteral("Bags"));
            percentage->setText(QStringLiteral("8"));
        }
        // Taken just before the click, so the later comparison shows only what the refused action
        // itself changed.
        const QStringList buttonsBefore = shownButtons(screen, 0);
        const QStringList fieldsBefore{name->text(), percentage->text()};

        QTest::mouseClick(part<QPushButton>(screen, 0, action.toLatin1().constData()), Qt::LeftButton);
        QTRY_VERIFY(!m_server.requestsTo(path).isEmpty());
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        // Lets a second toast appear, if one was queued, before the toasts are compared.
        QCoreApplication::processEvents();
        // A failure may be shown as either kind, so both are joined. The list has to equal the
        // single expected text, which makes a double report fail as well.
        QStringList shownFailures = testsupport::toastTexts(CustomToast::Kind::Failure)
                                    + testsupport::toastTexts(CustomToast::Kind::DetailedFailure);
        QCOMPARE(shownFailures, failures);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{});
        QCOMPARE(shownButtons(screen, 0), buttonsBefore);
        QCOMPARE((QStringList{name->text(), percentage->text()}), fieldsBefore);
        // After a refused add both flags are false, after an update both are true, and after a
        // delete only the added flag is true.
        QCOMPARE(m_provider->isTakeAwayChargeEdit(), action == QLatin1String("Update"));
        QCOMPARE(m_provider->isTakeAwayChargeAdded(), !adding);
    }

private:
    // A screen on the wide test window, once its first download has ended.
    OrderSettingScreen &openScreen()
    {
        // The window is the parent, but the pointer owns the screen: cleanup() destroys it, and it
        // then removes itself from the window.
        m_screen = std::make_unique<OrderSettingScreen>(*m_provider, &m_window);
        m_screen->resize(1280, 800);
        m_screen->show();
        // A timeout only prints a warning, because QVERIFY returns without a value and cannot be
        // used in a function that returns a reference. The checks in the calling test then report
        // the failure.
        if (!QTest::qWaitFor([this] { return m_screen->isListeningToFields(); }))
            qWarning("the screen never started listening");
        return *m_screen;
    }

    // Members are destroyed in reverse order, so each one outlives what uses it: the screen goes
    // before the provider and the window, and the provider before the store and the client.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QTemporaryDir m_prefs;
    QTemporaryDir m_boxes;
    localdb::LocalStore m_store;
    QWidget m_window;
    std::unique_ptr<SettingProvider> m_provider;
    std::unique_ptr<OrderSettingScreen> m_screen;
};

// Creates the application object before the test object, which the QWidget member needs. The
// include below brings in the generated code for Q_OBJECT, since the class is declared in a source
// file.
QTEST_MAIN(TestOrderSettingScreen)
#include "tst_order_setting_screen.moc"
