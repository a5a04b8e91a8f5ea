// The staff screens against a fake back end: the list in the store's order
// in both layouts, the form's rules and the toasts it refuses with, the
// administrator account kept as it is, the status button, and the detail
// dialog's rows; against the back end's stand-in, every seeded account
// saved unchanged from its edit form.
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/manage_staff/view/add_new_staff_dialog.h"
#include "admin_module/manage_staff/view/manage_staff_screen.h"
#include "admin_module/manage_staff/view/view_staff_dialog.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/busy_button.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace managestaff;
using testsupport::CannedReply;

namespace {

// The paths serve twice: init() files the canned replies under them, and the tests count the
// recorded requests by them. Insert and update are POST requests with a JSON body, while the
// status change is a GET whose values sit in the query.
const QString kStaff = QStringLiteral("/api/UserMaster/GetAllPOSUserforShop");
const QString kTypes = QStringLiteral("/api/UserMaster/GetAllPOSUserType");
const QString kInsert = QStringLiteral("/api/UserMaster/InsertPOSUser");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdatePOSUser");
const QString kStatus = QStringLiteral("/api/UserMaster/UpdatePOSUserStatus");

// The administrator, an active cashier, a disabled waiter and an account of
// type 3 that is not the administrator.
const char kStaffReply[] = R"({"message":"Success","data":[
 {"id":5,"user_name":"wendy","email_id":"w@x.test","password":"1234","first_name":"Wendy","last_name":"Wait",
  "user_type":2,"shop_id":"1001","status":0,"user_mobile_no":"9876543210"},
 {"id":1,"user_name":"admin","password":"9999","first_name":"Demo","last_name":"Owner","user_type":3,"status":1,
  "user_mobile_no":"9876543211","email_id":"owner@x.test"},
 {"id":2,"user_name":"cashier","password":"1111","first_name":"Casey","last_name":"Till","user_type":1,"status":1,
  "user_mobile_no":"9876543212","email_id":"c@x.test"},
 {"id":7,"user_name":"boss","password":"2222","first_name":"Big","last_name":"Boss","user_type":3,"status":1}]})";
// Type 3 is left out here, so the "Admin" and "Unknown" that the list shows for type 3 cannot come
// from this download. Cashier stands first and is therefore the role an add form starts with.
const char kTypesReply[] =
    R"({"data":[{"id":1,"type_name":"Cashier"},{"id":2,"type_name":"Waiter"},{"id":4,"type_name":"Driver"}]})";

// A body that is not a JSON object comes back as an empty object, so a bad request shows up as a
// failed comparison of its fields.
QJsonObject bodyOf(const testsupport::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, QStringLiteral("staff-") + name);
}

// The data rows carry translation keys as QString, while l10n::tr() is called with a C string. The
// temporary byte array lives until the end of the full expression, so the pointer stays valid
// during the call.
QString trKey(const QString &key)
{
    return l10n::tr(key.toUtf8().constData());
}

}   // namespace

// The window, the server and the client live for the whole run; the store and the provider are
// built anew by init() for each test and each data row. Most tests call loadStaff(), open a form
// through openForm(), act on it, and then read the toasts and the recorded requests.
class TestStaffScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the preferences to be flushed while m_dir, which holds their file, still exists;
    // the directory goes with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    // Qt Test calls a slot ending in _data first and then runs its partner once for each row, with
    // init() and cleanup() around every run.
    void listInBothLayouts_data();
    void listInBothLayouts();
    void formRules_data();
    void formRules();
    void adminAccountStaysAsItIs();
    void addFormBeforeTheRolesArrive();
    void statusButton_data();
    void statusButton();
    void detailRows_data();
    void detailRows();
    void seededAccountSavesAsItIs_data();
    void seededAccountSavesAsItIs();

private:
    // Needed before openForm() with an id, because the form's account is looked up in the
    // provider's list.
    void loadStaff();
    AddNewStaffDialog *openForm(int editedId);

    // Members are destroyed in reverse order, so the provider goes before the store and the client
    // it was built on, and the directory with their files goes last.
    QTemporaryDir m_dir;
    QWidget m_window;
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<ManageStaffProvider> m_provider;
    // Counts the runs of init() and so gives each one a box folder with a new name.
    int m_run = 0;
};

void TestStaffScreens::initTestCase()
{
    // The macro must expand to a plain string literal, since it is joined to "/assets" at compile
    // time.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // Set before init(), so that the preferences are kept in the temporary directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // formRules() expects this same shop id in the body of each account it saves.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QVERIFY(m_server.start());
    ApiSettings settings;
    // The address is asked for after start(), once the server is listening, and the client is then
    // built from the finished settings.
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    // The width matters beyond the looks: detailRows() expects its dialog to take 40 percent of
    // it.
    m_window.resize(1280, 800);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    CustomToast::setHost(&m_window);
}

void TestStaffScreens::init()
{
    // The first run gets "boxes1", the next "boxes2" and so on, so accounts stored by one row
    // cannot turn up in the list of another.
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    QVERIFY(QDir().mkpath(folder));
    m_store = std::make_unique<localdb::LocalStore>();
    m_store->init(folder);
    // The adapters for the account records are registered before the box that holds such records
    // is opened.
    shop::registerPeopleAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kStaffBox)).ok());
    m_provider = std::make_unique<ManageStaffProvider>(*m_client, *m_store);
    // The server outlives each test, so its record is emptied here; the tests compare exact
    // request counts.
    m_server.clearRequests();
    // All replies are set again for every run because some tests replace them: one empties the
    // account list, another holds back the roles.
    m_server.reply("GET", kStaff, CannedReply::json(kStaffReply));
    m_server.reply("GET", kTypes, CannedReply::json(kTypesReply));
    m_server.reply("POST", kInsert, CannedReply::json(R"({"success":true})"));
    m_server.reply("POST", kUpdate, CannedReply::json(R"({"success":true})"));
    m_server.reply("GET", kStatus, CannedReply::json(R"({"success":true})"));
    // Toasts are compared as a whole list, so one left over from an earlier row would fail the
    // next.
    CustomToast::closeAll();
}

void TestStaffScreens::cleanup()
{
    // A dialog is a top-level window even with m_window as its parent, so this finds forms that a
    // refused save or a failed check left open. topLevelWidgets() returns a list by value, which
    // deleting windows does not change. The dialogs must go before the provider they were opened
    // on.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(window))
            delete window;
    }
    // The form's reload after a save may still be on its way.
    QTRY_VERIFY(!m_provider->isLoading());
    // The provider holds on to the store it was built with, so it is released first, and only
    // after its loading has ended.
    m_provider.reset();
    m_store.reset();
}

// An add form opened while the roles are still downloading shows no role,
// not the one of the account edited last, and the first role once they come.
void TestStaffScreens::addFormBeforeTheRolesArrive()
{
    m_provider->selectUserType(QStringLiteral("2"));   // a waiter was edited before
    CannedReply late = CannedReply::json(kTypesReply);
    // The server takes the request but keeps the answer until releaseHeld(), which fixes the
    // moment the roles arrive.
    late.held = true;
    m_server.reply("GET", kTypes, late);
    // The task is kept instead of awaited, so the form can be opened while the download is under
    // way. It is awaited further down, after the release.
    auto roles = m_provider->getUserType();
    // The provider's mode decides which form present() builds, so it is set first.
    m_provider->setIsUpdateStaff(false);
    AddNewStaffDialog *form = AddNewStaffDialog::present(*m_provider, &m_window);
    QVERIFY(form);
    // Empty although type "2" is still selected from before: the old choice must not leak into a
    // new account.
    QCOMPARE(form->roleBox()->currentText(), QString());
    // The request has to reach the server before the release, or there would be nothing to let go.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.releaseHeld();
    QCoro::waitFor(std::move(roles));
    QCOMPARE(form->roleBox()->currentText(), QStringLiteral("Cashier"));
    // The box shows the type's name, while the provider keeps its id as text: "Cashier" stands for
    // "1".
    QCOMPARE(m_provider->selectedUserType(), std::optional<QString>(QStringLiteral("1")));
}

// Fills the provider with the accounts and the roles, then empties the record, so that a test
// counts just the requests its own form causes. One request for the accounts after a save thus
// means one reload.
void TestStaffScreens::loadStaff()
{
    QCoro::waitFor(m_provider->getAllPOSUser());
    QCoro::waitFor(m_provider->getUserType());
    m_server.clearRequests();
}

// Opens the edit form for a loaded account, or the add form when no account has the id. The ids in
// the canned reply are 5, 1, 2 and 7, so 0 matches none, "edited" stays empty and the provider is
// put in add mode.
AddNewStaffDialog *TestStaffScreens::openForm(int editedId)
{
    std::optional<StaffUserModel> edited;
    for (const StaffUserModel &account : m_provider->staffList())
        if (account.id == editedId)
            edited = account;
    m_provider->setIsUpdateStaff(edited.has_value(), edited);
    return AddNewStaffDialog::present(*m_provider, &m_window);
}

void TestStaffScreens::listInBothLayouts_data()
{
    // One size on each side of the width of 600 at which the layout changes.
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(400, 780);
}

void TestStaffScreens::listInBothLayouts()
{
    QFETCH(QSize, size);
    QWidget window;
    window.resize(size);
    auto *screen = new ManageStaffScreen(*m_provider, &window);
    screen->resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opening downloads the accounts, then the roles.
    QTRY_COMPARE(m_server.requestsTo(kTypes).size(), 1);
    // The accounts are asked for before the roles, so with the roles' request seen this one must
    // be there already, and exactly once.
    QCOMPARE(m_server.requestsTo(kStaff).size(), 1);
    QTRY_VERIFY(!screen->isLoaderShown());
    // At 1280 the header row shows and the layout is wide; at 400 the layout is narrow and the
    // header row is hidden.
    QCOMPARE(screen->isNarrow(), size.width() < 600);
    QCOMPARE(screen->headerRow()->isVisible(), size.width() >= 600);

    // The store's order; type 3 is "Admin" only for the administrator.
    QAbstractItemModel *model = screen->staffView()->model();
    // All four accounts of the reply are listed, the disabled waiter included.
    QCOMPARE(model->rowCount(), 4);
    QStringList names;
    QStringList roles;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 holds the full name and column 2 the role, in both layouts.
        names << model->index(row, 0).data().toString();
        roles << model->index(row, 2).data().toString();
    }
    // The reply brings the ids 5, 1, 2, 7 and the list shows 1, 7, 2, 5, which matches the
    // alphabetical order of the user names: admin, boss, cashier, wendy.
    QCOMPARE(names, (QStringList{"Demo Owner", "Big Boss", "Casey Till", "Wendy Wait"}));
    QCOMPARE(roles, (QStringList{"Admin", "Unknown", "Cashier", "Waiter"}));
    // Row 2 is Casey, whose id is 2; a row number counted from one would read "3".
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("2"));
    shoot(screen, QStringLiteral("list-%1").arg(size.width()));

    // The buttons of an entry: details, then the form in edit mode.
    QVERIFY(screen->staffView()->viewport()->rect().contains(screen->editRect(3)));
    // The entry's buttons are known by their rectangles in the viewport, so the clicks are sent to
    // the viewport at a rectangle's centre. Row 3 is Wendy, a waiter, which gives the dialog its
    // title.
    QTest::mouseClick(screen->staffView()->viewport(), Qt::LeftButton, {}, screen->viewRect(3).center());
    ViewStaffDialog *details = testsupport::openDialog<ViewStaffDialog>();
    QVERIFY(details);
    QCOMPARE(details->titleLabel()->text(), QStringLiteral("Waiter Details"));
    shoot(details, QStringLiteral("details-%1").arg(size.width()));
    details->close();
    QTest::mouseClick(screen->staffView()->viewport(), Qt::LeftButton, {}, screen->editRect(3).center());
    AddNewStaffDialog *form = testsupport::openDialog<AddNewStaffDialog>();
    QVERIFY(form);
    // The click itself has put the provider in edit mode; the test did not set it.
    QVERIFY(m_provider->isUpdateStaff());
    QCOMPARE(form->userNameField()->text(), QStringLiteral("wendy"));
    // An edit form has no PIN field at all, so pinField() returns null and must be checked before
    // use.
    QCOMPARE(form->pinField(), nullptr);
    shoot(form, QStringLiteral("edit-%1").arg(size.width()));
    form->close();

    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    form = testsupport::openDialog<AddNewStaffDialog>();
    QVERIFY(form);
    // The add button has to undo the edit mode left by the form before it.
    QVERIFY(!m_provider->isUpdateStaff());
    QVERIFY(form->pinField());
    // The roles come with their own download.
    QTRY_COMPARE(form->roleBox()->currentText(), QStringLiteral("Cashier"));
    shoot(form, QStringLiteral("add-%1").arg(size.width()));
    form->close();

    // An empty list says so.
    m_server.reply("GET", kStaff, CannedReply::json(R"({"data":[]})"));
    // The reload goes through the provider and not through the screen, so the label appears only
    // if the screen follows the provider's list.
    QCoro::waitFor(m_provider->getAllPOSUser());
    QVERIFY(screen->emptyLabel()->isVisible());
}

// The last three columns code the outcome. With "field" set, that field shows the message and a
// general toast appears; with just "message" set, the toast itself carries it; with "sent" set,
// the account is saved and exactly that user name goes out.
void TestStaffScreens::formRules_data()
{
    QTest::addColumn<int>("editedId");   // 0: a new account
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("field");     // the field that fails, by object name
    QTest::addColumn<QString>("message");   // its message, or the refusing toast
    QTest::addColumn<QString>("sent");      // the user name sent; empty: nothing sent

    // Valid values shared by the rows, so that a refused row differs from a good one in a single
    // value. The address has a dot, a plus sign and a digit before the @, which the rule must
    // accept.
    const QString ok = QStringLiteral("9876543219");
    const QString mail = QStringLiteral("sam.s+1@mail.example.com");
    QTest::newRow("a new account") << 0 << "sam"
                                   << "Sam" << ok << mail << "2468"
                                   << ""
                                   << ""
                                   << "sam";
    // The check ignores blanks at both ends, but the name is not trimmed for sending: "  sam "
    // arrives with all three blanks.
    QTest::newRow("blanks around the name pass, sent as typed") << 0 << "  sam "
                                                                << "Sam" << ok << mail << "2468"
                                                                << ""
                                                                << ""
                                                                << "  sam ";
    // Blanks alone count as nothing typed, so the message asks for a name and does not call it
    // invalid.
    QTest::newRow("no user name") << 0 << "   "
                                  << "Sam" << ok << mail << "2468"
                                  << "staffUserName"
                                  << "manage_staff_please_enter_username"
                                  << "";
    // Unlike blanks at the ends, one between letters breaks the rule.
    QTest::newRow("a blank inside") << 0 << "sam smith"
                                    << "Sam" << ok << mail << "2468"
                                    << "staffUserName"
                                    << "manage_staff_username_invalid"
                                    << "";
    QTest::newRow("punctuation") << 0 << "sam.s"
                                 << "Sam" << ok << mail << "2468"
                                 << "staffUserName"
                                 << "manage_staff_username_invalid"
                                 << "";
    QTest::newRow("no first name") << 0 << "sam"
                                   << " " << ok << mail << "2468"
                                   << "staffFirstName"
                                   << "manage_staff_please_enter_first_name"
                                   << "";
    // The message is left empty here, so the test asks just that some text shows under the phone
    // field.
    QTest::newRow("no mobile") << 0 << "sam"
                               << "Sam"
                               << "" << mail << "2468"
                               << "staffMobile"
                               << ""
                               << "";
    QTest::newRow("no e-mail") << 0 << "sam"
                               << "Sam" << ok << ""
                               << "2468"
                               << "staffEmail"
                               << "manage_staff_please_enter_email"
                               << "";
    QTest::newRow("an e-mail without a dot") << 0 << "sam"
                                             << "Sam" << ok << "sam@mail"
                                             << "2468"
                                             << "staffEmail"
                                             << "manage_staff_invalid_email"
                                             << "";
    QTest::newRow("no PIN") << 0 << "sam"
                            << "Sam" << ok << mail << ""
                            << "staffPin"
                            << "manage_staff_please_enter_pin"
                            << "";
    QTest::newRow("a PIN of three") << 0 << "sam"
                                    << "Sam" << ok << mail << "246"
                                    << "staffPin"
                                    << "manage_staff_pin_must_be_4_digits"
                                    << "";
    // User names are compared without regard to case, so this meets "cashier". Each field is fine
    // by itself, hence no field error, just the toast.
    QTest::newRow("another account's name in other letters") << 0 << "CaShIeR"
                                                             << "Sam" << ok << mail << "2468"
                                                             << ""
                                                             << "manage_staff_username_already_exists"
                                                             << "";
    // An account with status 0 still holds its name.
    QTest::newRow("a disabled account's name") << 0 << "Wendy"
                                               << "Sam" << ok << mail << "2468"
                                               << ""
                                               << "manage_staff_username_already_exists"
                                               << "";
    // The account being edited is left out of the search for duplicates; otherwise "WENDY" would
    // clash with its own "wendy". The PIN is empty because the edit form has no field for it.
    QTest::newRow("an edit keeps its own name") << 5 << "WENDY"
                                                << "Wendy" << ok << mail << ""
                                                << ""
                                                << ""
                                                << "WENDY";
    QTest::newRow("an edit takes another's name") << 5 << "cashier"
                                                  << "Wendy" << ok << mail << ""
                                                  << ""
                                                  << "manage_staff_username_already_exists"
                                                  << "";
}

void TestStaffScreens::formRules()
{
    QFETCH(int, editedId);
    QFETCH(QString, userName);
    QFETCH(QString, firstName);
    QFETCH(QString, mobile);
    QFETCH(QString, email);
    QFETCH(QString, pin);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    loadStaff();
    AddNewStaffDialog *form = openForm(editedId);
    // The form may be deleted once it closes. The QPointer turns null in that case, so the checks
    // after the save do not touch a dead object.
    QPointer<AddNewStaffDialog> open(form);
    form->userNameField()->setText(userName);
    form->firstNameField()->setText(firstName);
    form->lastNameField()->setText(QStringLiteral("Serve"));
    form->phoneField()->setText(mobile);
    form->emailField()->setText(email);
    QCOMPARE(form->pinField() != nullptr, editedId == 0);
    if (form->pinField())
        form->pinField()->setText(pin);
    // Nothing shows under a field before a save.
    QVERIFY(form->errorOf(form->userNameField()).isEmpty());

    // save() is awaited directly instead of clicking the button, so its outcome is settled before
    // the checks begin.
    QCoro::waitFor(form->save());
    const QString path = editedId ? kUpdate : kInsert;
    if (sent.isEmpty()) {
        QVERIFY(open);
        // A refused form must not reach the server at all.
        QVERIFY(m_server.requestsTo(path).isEmpty());
        const QStringList failures = testsupport::toastTexts(CustomToast::Kind::Failure);
        if (!field.isEmpty()) {
            // However the field fails, the toast is this general one; the precise reason stands
            // under the field.
            QCOMPARE(failures, QStringList{trKey(QStringLiteral("manage_staff_please_check_all_fields"))});
            // The lookup goes by object name, so renaming a field's object in the form breaks
            // these rows.
            auto *failing = form->findChild<QWidget *>(field);
            QVERIFY(failing);
            const QString shown = form->errorOf(failing);
            QVERIFY(!shown.isEmpty());
            if (!message.isEmpty())
                QCOMPARE(shown, trKey(message));
        } else {
            QCOMPARE(failures, QStringList{trKey(message)});
        }
        return;
    }
    // Saved: the form closes and the list is downloaded again.
    QVERIFY(!open || !open->isVisible());
    const QList<testsupport::RecordedRequest> requests = m_server.requestsTo(path);
    QCOMPARE(requests.size(), 1);
    const QJsonObject body = bodyOf(requests.first());
    // The name goes out as typed, with its blanks and its letter case.
    QCOMPARE(body["user_name"].toString(), sent);
    QCOMPARE(body["shop_id"].toString(), QStringLiteral("1001"));
    // The number is sent as entered, without a dialling code in front.
    QCOMPARE(body["user_mobile_no"].toString(), mobile);
    if (editedId) {
        // The edited account's id, status and own PIN, none of it typed.
        QCOMPARE(body["id"].toInt(), 5);
        // Wendy is disabled, and saving an edit must not enable her.
        QCOMPARE(body["status"].toInt(), 0);
        // The type goes out as "userTypeId", although the account list delivers it as "user_type".
        QCOMPARE(body["userTypeId"].toInt(), 2);
        QCOMPARE(body["password"].toString(), QStringLiteral("1234"));
    } else {
        // The default of -1 tells a missing id from a real 0; a plain toInt() would give 0 for
        // both.
        QCOMPARE(body["id"].toInt(-1), 0);
        QCOMPARE(body["status"].toInt(), 1);
        // The test picks no role, so the first one, Cashier with id 1, is sent.
        QCOMPARE(body["userTypeId"].toInt(), 1);
        QCOMPARE(body["password"].toString(), pin);
    }
    // The reload may still be on its way when save() returns, hence the retrying check.
    QTRY_COMPARE(m_server.requestsTo(kStaff).size(), 1);
}

void TestStaffScreens::adminAccountStaysAsItIs()
{
    loadStaff();
    // Id 1 is the administrator of the canned reply; "boss" has the same type 3 but is not that
    // account.
    AddNewStaffDialog *form = openForm(1);
    QPointer<AddNewStaffDialog> open(form);
    QCOMPARE(form->titleLabel()->text(), l10n::tr("manage_staff_edit_staff"));
    QVERIFY(form->userNameField()->isReadOnly());
    QVERIFY(form->firstNameField()->isReadOnly());
    QVERIFY(form->lastNameField()->isReadOnly());
    QVERIFY(!form->emailField()->isReadOnly());
    // isVisibleTo() asks whether the box would show along with the form, so the answer speaks of
    // the box itself and not of the form's own state.
    QVERIFY(!form->roleBox()->isVisibleTo(form));
    QCOMPARE(form->pinField(), nullptr);
    QCOMPARE(form->statusButton()->text(), l10n::tr("manage_staff_disable"));
    // The same muted look as the cancel button of an add form, although the label says disable.
    QCOMPARE(form->statusButton()->property("variant").toString(), QStringLiteral("outlinedMuted"));

    QCoro::waitFor(form->cancelOrSwitchStatus());
    QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
             QStringList{l10n::tr("manage_staff_admin_cannot_be_disabled")});
    // The refusal closes the form as well, unlike a failed save, which keeps it open.
    QVERIFY(!open || !open->isVisible());
    QVERIFY(m_server.requestsTo(kStatus).isEmpty());
}

void TestStaffScreens::statusButton_data()
{
    QTest::addColumn<int>("editedId");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("sentStatus");   // empty: nothing sent
    // While adding, the same button just cancels.
    QTest::newRow("adding: cancel") << 0 << "manage_staff_cancel"
                                    << "";
    // The label names the action, and the status sent is the opposite of the present one: the
    // active cashier has 1, so "0" goes out.
    QTest::newRow("an active account: disable") << 2 << "manage_staff_disable"
                                                << "0";
    QTest::newRow("a disabled account: enable") << 5 << "manage_staff_enable"
                                                << "1";
}

void TestStaffScreens::statusButton()
{
    QFETCH(int, editedId);
    QFETCH(QString, label);
    QFETCH(QString, sentStatus);
    loadStaff();
    AddNewStaffDialog *form = openForm(editedId);
    QPointer<AddNewStaffDialog> open(form);
    QCOMPARE(form->statusButton()->text(), trKey(label));
    // Any edited account of these rows gets the plain outline; the muted one marks cancel.
    QCOMPARE(form->statusButton()->property("variant").toString(),
             QLatin1String(editedId ? "outlined" : "outlinedMuted"));
    QCOMPARE(form->saveButton()->text(), l10n::tr(editedId ? "update" : "add"));

    QCoro::waitFor(form->cancelOrSwitchStatus());
    QVERIFY(!open || !open->isVisible());
    const QList<testsupport::RecordedRequest> requests = m_server.requestsTo(kStatus);
    if (sentStatus.isEmpty()) {
        QVERIFY(requests.isEmpty());
        // Cancelling changes nothing, so it must not cause a reload either.
        QVERIFY(m_server.requestsTo(kStaff).isEmpty());
        return;
    }
    QCOMPARE(requests.size(), 1);
    // The id and the new status travel in the query of a GET, so there is no body to look at.
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("id")), QString::number(editedId));
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("status")), sentStatus);
    // The list was downloaded again before the form closed.
    QCOMPARE(m_server.requestsTo(kStaff).size(), 1);
}

void TestStaffScreens::detailRows_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    // The title is the type's name with "Details" after it, and the mobile and e-mail rows appear
    // only when there is a value.
    QTest::newRow("a driver with both") << 4 << "555"
                                        << "d@x.test"
                                        << "Driver Details"
                                        << QStringList{"User Name :", "Name :", "Mobile No :", "Email ID :"};
    // Here type 3 reads "Admin" for any account, whereas the list calls the type 3 account "boss"
    // "Unknown".
    QTest::newRow("type 3 without either") << 3 << ""
                                           << ""
                                           << "Admin Details" << QStringList{"User Name :", "Name :"};
    // No role has the id 9, so the title falls back to "Unknown".
    QTest::newRow("an unknown type, e-mail only")
        << 9 << ""
        << "u@x.test"
        << "Unknown Details" << QStringList{"User Name :", "Name :", "Email ID :"};
}

void TestStaffScreens::detailRows()
{
    QFETCH(int, userType);
    QFETCH(QString, mobile);
    QFETCH(QString, email);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    // Built by hand and handed straight to the dialog. No roles are downloaded in this test, so
    // the titles do not depend on them.
    StaffUserModel staff;
    staff.id = 3;
    staff.userName = QStringLiteral("dora");
    staff.firstName = QStringLiteral("Dora");
    staff.lastName = QStringLiteral("Drive");
    staff.userType = userType;
    staff.userMobileNo = mobile;
    staff.emailId = email;
    ViewStaffDialog *dialog = ViewStaffDialog::present(staff, &m_window);
    QCOMPARE(dialog->titleLabel()->text(), title);
    QStringList shownLabels;
    for (const auto &[label, value] : dialog->rows())
        shownLabels << label;
    QCOMPARE(shownLabels, labels);
    // Row 1 is the name, the first and last names joined by one blank.
    QCOMPARE(dialog->rows().at(1).second, QStringLiteral("Dora Drive"));
    // 1280 * 40 / 100 gives 512. Multiplying first matters in whole numbers, since 40 / 100 alone
    // would be 0.
    QCOMPARE(dialog->width(), m_window.width() * 40 / 100);
    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void TestStaffScreens::seededAccountSavesAsItIs_data()
{
    QTest::addColumn<int>("accountId");
    nlohmann::ordered_json seed;
    standin::loadSeed(seed);
    // loadSeed() returns nothing and reports trouble by failing the test, so the failure has to be
    // asked for before the seed is read.
    if (QTest::currentTestFailed())
        return;
    // A key that is absent reads as null here, and empty() is true for null, so the next check
    // catches a seed of another shape.
    const nlohmann::ordered_json &users = seed["login"]["users"];
    QVERIFY(!users.empty());
    for (const nlohmann::ordered_json &user : users)
        QTest::newRow(user.value("user_name", "").c_str()) << user.value("id", 0);
}

// An owner can open each account the stand-in starts with and save it
// untouched: the form's own rules take its mobile number and e-mail, in the
// seeded shop's country.
void TestStaffScreens::seededAccountSavesAsItIs()
{
    QFETCH(int, accountId);
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    // init() does not set the country back. This test is the last one declared, and Qt Test runs
    // them in that order, so the others are not affected.
    QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("US")));   // as the seeded shop's "+1" leaves it
    ApiClient client(standIn.settings());
    // A provider of its own, because m_provider talks to the fake server. It shares the store,
    // which init() has just opened in an empty folder.
    ManageStaffProvider provider(client, *m_store);
    QCoro::waitFor(provider.getAllPOSUser());
    QCoro::waitFor(provider.getUserType());
    std::optional<StaffUserModel> edited;
    for (const StaffUserModel &account : provider.staffList())
        if (account.id == accountId)
            edited = account;
    // Without this check a seeded account absent from the download would open as an edit of
    // nothing.
    QVERIFY(edited);
    provider.setIsUpdateStaff(true, edited);
    QPointer<AddNewStaffDialog> form = AddNewStaffDialog::present(provider, &m_window);
    QVERIFY(form);
    QCoro::waitFor(form->save());
    // Compared with an empty list instead of just counted, so a failure prints the text of the
    // refusing toast.
    QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList());
    QVERIFY(!form || !form->isVisible());
    // The reload started by the save must end before the list is asked for again.
    QTRY_VERIFY(!provider.isLoading());
    QCoro::waitFor(provider.getAllPOSUser());
    // Set if any account of the fresh list has the same id, user name, mobile number and e-mail as
    // before the save.
    bool kept = false;
    for (const StaffUserModel &account : provider.staffList())
        kept = kept
               || (account.id == accountId && account.userName == edited->userName
                   && account.userMobileNo == edited->userMobileNo && account.emailId == edited->emailId);
    QVERIFY(kept);
    // The form works on the local provider, so it must go before that provider leaves scope;
    // cleanup() would come too late. Deleting a null pointer does nothing.
    delete form;
}

// Creates the QApplication before the test object, which the QWidget member m_window depends on.
QTEST_MAIN(TestStaffScreens)
#include "tst_staff_screens.moc"
