// The credit customer form: its checks in their order, the body it builds
// for a new and an edited customer, the address over the enabled fields, the
// shared form state, and the page as a user drives it against a fake back
// end: opening an edited customer, the credit arrows, an edit that keeps
// the stored limit, car number and address, a save that refresh failures
// cannot repeat, refused and failing saves, cancel, and both widths.

#include "credit_form_test_support.h"
#include "admin_module/credit_module/controller/add_customer_form_provider.h"
#include "admin_module/credit_module/controller/customer_form_service.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/add_customer_screen.h"
#include "admin_module/credit_module/view/credit_widgets.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_dropdown_field.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using credit::AddCustomerFormProvider;
using credit::AddCustomerScreen;
using credit::CreditCustomer;
using credit::CustomerFormService;
using credit::CustomerFormValues;
using credit::CustomerType;
using credit::PaymentTerm;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using json = nlohmann::ordered_json;

using creditformtest::newestToast;
using creditformtest::shoot;

namespace {

// Installed in init() with an accepting reply, replaced by the tests of failing saves, and read
// back by savedBodies(). All of them go through this constant, so a reply and the bodies counted
// for it belong to the same path.
const QString kSave = QStringLiteral("/api/POSCredit/UpdateCustomerCreditHistory");

// The id serves as the master id too, and it is the number the tests pass to addressField() and
// setAddressText(). The position is a separate argument, so a test can move a field on the form
// without changing which field it is.
shop::OfflineAddressCustomizationModel field(int id, const char *label, int position)
{
    shop::OfflineAddressCustomizationModel f;
    f.id = id;
    f.addressMasterId = id;
    f.customLabel = QString::fromLatin1(label);
    f.displayPosition = position;
    f.isVisible = 1;
    return f;
}

// A baseline that validate() passes, which the first row of checksRunInOrder proves; the other
// rows break it one rule at a time. The tax id stays empty and unclaimed, so setting isTaxInvoice
// alone is enough to get a refusal. Term, customer type and addressShown keep their defaults, and
// a test that depends on them sets them itself.
CustomerFormValues acceptable()
{
    CustomerFormValues v;
    v.firstName = QStringLiteral("Asha");
    v.lastName = QStringLiteral("Rao");
    v.phoneNumber = QStringLiteral("9876543210");
    v.phoneDialCode = QStringLiteral("+91");
    v.email = QStringLiteral("asha@example.test");
    v.whatsappDialCode = QStringLiteral("+91");
    v.taxIdLabel = QStringLiteral("GSTIN");
    v.countryName = QStringLiteral("India");
    v.creditLimit = 500;
    return v;
}

// An existing customer whose values differ from what a new one is sent with: "On Hold" instead of
// "Active", a car number instead of an empty text, an id instead of 0. A form that loses the
// stored record therefore shows up in the request body. The address has two pieces, to fall on the
// two fields most page tests enable.
CreditCustomer stored()
{
    CreditCustomer c;
    c.tablorixCustomerId = 7001;
    c.firstName = QStringLiteral("Ravi");
    c.lastName = QStringLiteral("Menon");
    c.phoneNumber = QStringLiteral("9847012345");
    c.email = QStringLiteral("ravi.menon@example.test");
    c.country = QStringLiteral("India");
    c.countryCode = QStringLiteral("+91");
    c.address = QStringLiteral("14 Marine Drive, Kochi");
    c.whatsappCountryCode = QStringLiteral("+91");
    c.carNumber = QStringLiteral("KL-07-AB-1234");
    c.customerType = QStringLiteral("Individual");
    // The three amounts agree: 1234.56 less the 200 used leaves 1034.56. The cents matter, because
    // a limit rounded or reformatted on its way through the text box would no longer compare equal
    // in the saved body.
    c.creditLimit = 1234.56;
    c.creditUsed = 200;
    c.availableCredit = 1034.56;
    c.paymentTerms = 30;
    c.taxLabel = QStringLiteral("GSTIN");
    c.status = QStringLiteral("On Hold");
    return c;
}

}   // namespace

// Test data columns hold their values by meta-type, so both types are declared here, outside any
// namespace and ahead of the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(CustomerFormValues)
Q_DECLARE_METATYPE(std::optional<CreditCustomer>)

class TestCreditCustomerForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, or
    // around each row where there is a table. Rows therefore cannot lean on what an earlier row
    // typed, stored or sent.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending. The
    // two must keep matching names, and the column names must match the texts given to QFETCH and
    // QTEST.
    void checksRunInOrder_data();
    void checksRunInOrder();
    void requestCarriesWhatTheFormDoesNotEdit_data();
    void requestCarriesWhatTheFormDoesNotEdit();
    void readingTheInputs();
    void storedAddressOverTheFields_data();
    void storedAddressOverTheFields();
    void formStateKeepsTypedAddressTexts();
    void countriesMoveTogether();
    void submitSaysWhetherTheServerTookIt();

    void openingAnEditedCustomer_data();
    void openingAnEditedCustomer();
    void creditArrows_data();
    void creditArrows();
    void editingThePhoneOnlyKeepsTheRest_data();
    void editingThePhoneOnlyKeepsTheRest();
    void seededCustomerSavesAsItIs_data();
    void seededCustomerSavesAsItIs();
    void savedCustomerIsNeverSentTwice();
    void refusedAndFailedSaves();
    void cancelClosesAndSavesNothing();
    void untickedTaxInvoiceStillSendsItsText();
    void bothWidths_data();
    void bothWidths();

private:
    // The form pushed over a first page of the navigator; ready to type in.
    AddCustomerScreen *openForm(std::optional<CreditCustomer> customer, AddCustomerScreen::Refresh refresh = {});
    void fillNewCustomer(AddCustomerScreen *screen);
    QList<json> savedBodies() const;

    // Declared ahead of the store so that it is destroyed after it: members go in reverse order,
    // and the box files lie in this directory.
    QTemporaryDir m_dir;
    // Raised by init() and put into the names of the preference file and the box directory, so a
    // row starts on files no earlier row has written.
    int m_run = 0;
    FakeHttpServer m_server;
    // From here to m_form the order follows who uses whom: the repository takes the client and the
    // store, the form state takes the address source and the repository. Reverse destruction then
    // removes a user before the thing it uses. Keep this in mind when moving a member.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<settings::AddressCustomizationLocalDataSource> m_addresses;
    std::unique_ptr<credit::CreditRepository> m_repository;
    std::unique_ptr<AddCustomerFormProvider> m_form;
    // Stands after m_form so that it is destroyed first: the screens shown in it are built on a
    // reference to the form state.
    QWidget m_window;
    QStackedWidget *m_host = nullptr;
};

// Sets up what the rows share: texts, style, the fake server, the client and the window. The texts
// have to be loaded before a page is built, since the tests compare English messages and hints
// word for word.
void TestCreditCustomerForm::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // The server has to be running before its base URL is read for the client's settings below.
    QVERIFY(m_server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_host = creditformtest::hostScreensIn(m_window);
    // Clicks and the isVisible() check in bothWidths need a window that is really on screen, so
    // the tests wait for it here once.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

// Builds the local half anew for a row: preferences, store, address source, repository and form
// state. The server, client and window live on from initTestCase(), so what an earlier row left in
// them is put back here by hand.
void TestCreditCustomerForm::init()
{
    ++m_run;
    // The file is chosen before AppPref::init() runs, so the preferences load from this run's own
    // file and not from a user's.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs%1.json").arg(m_run)));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("12"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    // India is the shop's country for the run. Expectations such as "IN" after a reset or "+91" on
    // a new customer rest on it; readingTheInputs() changes it, and the next run sets it back.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("IN"))));
    m_store = std::make_unique<localdb::LocalStore>();
    const QString boxes = m_dir.filePath(QStringLiteral("boxes%1").arg(m_run));
    QVERIFY(QDir().mkpath(boxes));
    // The order counts: the directory exists before the store is initialised on it, and the
    // adapters are registered before the box of address fields is opened.
    m_store->init(boxes);
    shop::registerReferenceAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kAddressCustomizationBox)).ok());
    m_addresses = std::make_unique<settings::AddressCustomizationLocalDataSource>(*m_store);
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), *m_store);
    m_form = std::make_unique<AddCustomerFormProvider>(*m_addresses, *m_repository);
    // The server records across runs, so without this the tests that expect exactly one saved body
    // would count the saves of earlier rows. The reply is set again for the same reason: some
    // tests leave a failing one behind.
    m_server.clearRequests();
    m_server.reply("POST", kSave, CannedReply::json(R"({"success":true,"data":null})"));
    m_window.resize(1280, 900);
    // Leaves one page at the bottom of the navigator. A form pushed over it makes the depth 2, and
    // a depth of 1 after a save means that the form alone has closed.
    navigatorKey().pushAndRemoveAll(new QLabel(QStringLiteral("first page")));
}

// Takes the pages down before the form state, because a screen keeps working on the
// AddCustomerFormProvider it was given. Toasts are closed last, so newestToast() in the next row
// cannot read a message from this one.
void TestCreditCustomerForm::cleanup()
{
    navigatorKey().pushAndRemoveAll(new QLabel(QStringLiteral("first page")));
    QCoreApplication::processEvents();
    // processEvents() does not by itself carry out pending deleteLater() calls here, so these are
    // sent explicitly. Only then are closed screens really gone and the form state can be reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form.reset();
    CustomToast::closeAll();
}

// Waits at most 500 turns of 20 ms, about ten seconds, and returns the screen even if it never
// became ready, so a test that depends on it checks isReady() itself. A test that expects the page
// to close watches it through a QPointer, as the returned pointer is no use after that.
AddCustomerScreen *TestCreditCustomerForm::openForm(std::optional<CreditCustomer> customer,
                                                    AddCustomerScreen::Refresh refresh)
{
    auto *screen = new AddCustomerScreen(*m_form, std::move(customer), std::move(refresh));
    navigatorKey().push(screen);
    // The opening step runs on a later turn of the event loop.
    for (int turn = 0; turn < 500 && !screen->isReady(); ++turn)
        QTest::qWait(20);
    return screen;
}

// Types the four required texts at the cursor, so the boxes have to be empty beforehand; text
// already there would be kept and added to. The page must be ready too, or its opening step could
// still change the boxes.
void TestCreditCustomerForm::fillNewCustomer(AddCustomerScreen *screen)
{
    QTest::keyClicks(screen->firstNameField(), QStringLiteral("Asha"));
    QTest::keyClicks(screen->lastNameField(), QStringLiteral("Rao"));
    QTest::keyClicks(screen->emailField(), QStringLiteral("asha@example.test"));
    QTest::keyClicks(screen->phoneField()->input(), QStringLiteral("9876543210"));
}

// Parses the recorded bodies of the save path alone; a body that is not JSON throws and fails the
// test. The list is empty when nothing was sent, so callers of first() must first have seen a save
// go out.
QList<json> TestCreditCustomerForm::savedBodies() const
{
    QList<json> bodies;
    for (const testsupport::RecordedRequest &request : m_server.requestsTo(kSave))
        bodies.append(json::parse(request.body.toStdString()));
    return bodies;
}

// An empty message means that the values are accepted. Rows copy v when they are added, so it can
// be changed afterwards without touching earlier rows, and some rows build on the one before
// instead of starting again from acceptable().
void TestCreditCustomerForm::checksRunInOrder_data()
{
    QTest::addColumn<CustomerFormValues>("values");
    QTest::addColumn<QString>("message");

    CustomerFormValues v = acceptable();
    QTest::newRow("acceptable") << v << "";
    // Two faults at once: validate() returns a single message, so this row pins which check comes
    // first.
    v.firstName.clear();
    v.creditLimit = -1;
    QTest::newRow("no first name wins over a negative limit") << v << "First name is required";
    v = acceptable();
    v.lastName.clear();
    QTest::newRow("no last name") << v << "Last name is required";
    v = acceptable();
    v.phoneNumber.clear();
    QTest::newRow("no phone") << v << "Phone number is required";
    v = acceptable();
    v.email.clear();
    QTest::newRow("the e-mail is required") << v << "Email is required";
    // Still the values of the row before, with nothing but the e-mail changed: an address without
    // a domain gets a different message from an empty one.
    v.email = QStringLiteral("asha@");
    QTest::newRow("a refused e-mail") << v << "Please enter a valid email";
    v = acceptable();
    v.isTaxInvoice = true;
    QTest::newRow("claimed without a tax id: the plain label text") << v << "GSTIN is required";
    v.isTaxInvoice = false;
    QTest::newRow("an empty tax id passes unclaimed") << v << "";
    v = acceptable();
    // One cent below zero is enough to be refused, so the check cannot be working on a limit cut
    // to whole numbers.
    v.creditLimit = -0.01;
    QTest::newRow("a negative limit") << v << "Credit limit cannot be negative";
    v = acceptable();
    v.paymentTerm = PaymentTerm::custom;
    // No text, zero, 25 digits that fit no built-in integer type, and 3000000000, which fits 64
    // bits but is above the int maximum of 2147483647. All four must end in the same message and
    // not in a wrapped number of days.
    for (const char *days : {"", "0", "1234567890123456789012345", "3000000000"})
        QTest::addRow("custom days \"%s\"", days) << [&] {
            // Changes a copy, so that v keeps the custom term and an untouched days text for the
            // 45-day row after the loop.
            CustomerFormValues c = v;
            c.customDaysText = QString::fromLatin1(days);
            return c;
        }() << "Please enter valid custom payment terms";
    v.customDaysText = QStringLiteral("45");
    QTest::newRow("45 custom days") << v << "";
    // The same empty days text that was refused under the custom term passes here, because the
    // term is one of the fixed ones.
    v.paymentTerm = PaymentTerm::days15;
    v.customDaysText.clear();
    QTest::newRow("a fixed term ignores the days box") << v << "";
}

void TestCreditCustomerForm::checksRunInOrder()
{
    QFETCH(CustomerFormValues, values);
    QFETCH(QString, message);
    // validate() returns no value when it finds no fault; that becomes an empty string here, which
    // equals the "" of the accepted rows.
    QCOMPARE(CustomerFormService::validate(values).value_or(QString()), message);
}

// The expected column is the whole body as text. The ordered JSON type dumps its keys in the order
// they were inserted, so a key moved, added or dropped in the request fails here, as does a limit
// written as 500 instead of 500.0.
void TestCreditCustomerForm::requestCarriesWhatTheFormDoesNotEdit_data()
{
    QTest::addColumn<std::optional<CreditCustomer>>("editing");
    QTest::addColumn<bool>("addressShown");
    QTest::addColumn<QString>("joinedAddress");
    QTest::addColumn<QString>("expected");

    const CreditCustomer c = stored();
    // With nobody being edited there is no record to fall back on: id 0, status "Active" and an
    // empty car number.
    QTest::newRow("new customer") << std::optional<CreditCustomer>() << true << ""
                                  << R"({"shopId":1001,"tablorixCustomerId":0,"country":"India","firstName":"Asha",)"
                                     R"("lastName":"Rao","phoneNumber":"9876543210","email":"asha@example.test",)"
                                     R"("countryCode":"+91","address":"","whatsappNumber":"",)"
                                     R"("whatsappCountryCode":"+91","carNumber":"","creditLimit":500.0,)"
                                     R"("paymentTerms":15,"status":"Active","customerType":"Company",)"
                                     R"("isTaxInvoice":false,"gstNumber":"29ABCDE","taxLabel":"GSTIN","cashierId":12})";
    // Names, phone and limit come from the form (Asha, 500.0), while id, status and car number
    // come from the stored customer (7001, "On Hold"). Dropping the fallback would blank or reset
    // these on an edit.
    QTest::newRow("edited: its id, status and car number")
        << std::optional<CreditCustomer>(c) << true << "Flat 2, Kochi"
        << R"({"shopId":1001,"tablorixCustomerId":7001,"country":"India","firstName":"Asha",)"
           R"("lastName":"Rao","phoneNumber":"9876543210","email":"asha@example.test",)"
           R"("countryCode":"+91","address":"Flat 2, Kochi","whatsappNumber":"",)"
           R"("whatsappCountryCode":"+91","carNumber":"KL-07-AB-1234","creditLimit":500.0,)"
           R"("paymentTerms":15,"status":"On Hold","customerType":"Company",)"
           R"("isTaxInvoice":false,"gstNumber":"29ABCDE","taxLabel":"GSTIN","cashierId":12})";
    // With addressShown false the joined text is empty because there was nothing to type in, not
    // because the user cleared it. The stored address is sent instead, so that an edit does not
    // wipe it.
    QTest::newRow("edited with no address field: the stored address")
        << std::optional<CreditCustomer>(c) << false << ""
        << R"({"shopId":1001,"tablorixCustomerId":7001,"country":"India","firstName":"Asha",)"
           R"("lastName":"Rao","phoneNumber":"9876543210","email":"asha@example.test",)"
           R"("countryCode":"+91","address":"14 Marine Drive, Kochi","whatsappNumber":"",)"
           R"("whatsappCountryCode":"+91","carNumber":"KL-07-AB-1234","creditLimit":500.0,)"
           R"("paymentTerms":15,"status":"On Hold","customerType":"Company",)"
           R"("isTaxInvoice":false,"gstNumber":"29ABCDE","taxLabel":"GSTIN","cashierId":12})";
}

// Two leftovers are planted on purpose. The days text says 45 under a fixed 15-day term, and the
// body must carry 15; the tax id is filled while no tax invoice is claimed, and the body must
// carry it all the same. The 1001 and 12 given to toJson() come out as shopId and cashierId.
void TestCreditCustomerForm::requestCarriesWhatTheFormDoesNotEdit()
{
    QFETCH(std::optional<CreditCustomer>, editing);
    CustomerFormValues v = acceptable();
    v.customerType = CustomerType::company;
    v.paymentTerm = PaymentTerm::days15;
    v.customDaysText = QStringLiteral("45");
    v.taxId = QStringLiteral("29ABCDE");
    QFETCH(bool, addressShown);
    QFETCH(QString, joinedAddress);
    v.addressShown = addressShown;
    v.address = joinedAddress;
    const json body = CustomerFormService::buildRequest(v, editing).toJson(1001, 12);
    QTEST(QString::fromStdString(body.dump()), "expected");
}

// The readers turn text into numbers without reporting an error: commas are skipped in a limit,
// blanks around the days are ignored, and what cannot be read becomes 0. For custom days that 0 is
// what validate() refuses, so an overflowing number ends as a message.
void TestCreditCustomerForm::readingTheInputs()
{
    QCOMPARE(CustomerFormService::readCreditLimit(QStringLiteral("1,500")), 1500.0);
    QCOMPARE(CustomerFormService::readCreditLimit(QString()), 0.0);
    QCOMPARE(CustomerFormService::readCreditLimit(QStringLiteral("abc")), 0.0);
    QCOMPARE(CustomerFormService::readCustomDays(QStringLiteral(" 45 ")), 45);
    QCOMPARE(CustomerFormService::readCustomDays(QStringLiteral("3000000000")), 0);
    // A custom term sends its days, a fixed one its own.
    CustomerFormValues v = acceptable();
    v.paymentTerm = PaymentTerm::custom;
    v.customDaysText = QStringLiteral("45");
    QCOMPARE(CustomerFormService::buildRequest(v, std::nullopt).paymentTerms, 45);
    v.paymentTerm = PaymentTerm::days30;
    QCOMPARE(CustomerFormService::buildRequest(v, std::nullopt).paymentTerms, 30);
    // A phone country without a dial code and no shop country: "+91".
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QString())));
    // The dial code is looked for in steps: the country's own, then that of the shop's country,
    // then "+91". Here the first two find nothing; below, with the shop in the US, "ZZ" gives "+1"
    // while "GB" still gives its own "+44".
    QCOMPARE(CustomerFormService::dialCodeFor(QStringLiteral("ZZ")), "+91");
    QCOMPARE(CustomerFormService::shopCountry(), "IN");
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("US"))));
    QCOMPARE(CustomerFormService::dialCodeFor(QStringLiteral("ZZ")), "+1");
    QCOMPARE(CustomerFormService::dialCodeFor(QStringLiteral("GB")), "+44");
}

// The address is cut at a comma followed by a blank, and the last field takes all that is left.
// Four pieces over two fields give "A" and "B, C, D", which join back to the same address. With
// more fields than pieces the list is just shorter, so callers cannot expect one part per field.
void TestCreditCustomerForm::storedAddressOverTheFields_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("four pieces over 2") << "A, B, C, D" << 2 << QStringList{"A", "B, C, D"};
    QTest::newRow("four pieces over 5") << "A, B, C, D" << 5 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("over 1 field") << "A, B, C, D" << 1 << QStringList{"A, B, C, D"};
    QTest::newRow("empty address") << "" << 3 << QStringList{};
    QTest::newRow("no field") << "A, B" << 0 << QStringList{};
    // Only the comma with a blank separates, so "A,B" stays one piece and "C" becomes the second.
    QTest::newRow("a comma without a blank stays") << "A,B, C" << 2 << QStringList{"A,B", "C"};
}

void TestCreditCustomerForm::storedAddressOverTheFields()
{
    QFETCH(QString, address);
    QFETCH(int, fields);
    QTEST(CustomerFormService::splitAddress(address, fields), "parts");
}

// Texts are held by field id and not by place, which the second half shows by reordering and
// replacing the fields between two fetches.
void TestCreditCustomerForm::formStateKeepsTypedAddressTexts()
{
    QVERIFY(m_addresses->putAll({field(1, "Flat", 1), field(2, "Street", 2), field(3, "City", 3)}).ok());
    QCoro::waitFor(m_form->fetchAddressFields());
    // A text of blanks alone is left out of the joined address, and the blanks around "Marine
    // Drive" are trimmed, so no empty piece or stray comma appears.
    m_form->setAddressText(1, QStringLiteral("  "));
    m_form->setAddressText(2, QStringLiteral(" Marine Drive "));
    m_form->setAddressText(3, QStringLiteral("Kochi"));
    QCOMPARE(m_form->getAddressString(), "Marine Drive, Kochi");

    // City moves first and Flat goes: the texts typed stay with their fields.
    QVERIFY(m_addresses->putAll({field(3, "City", 1), field(2, "Street", 2), field(4, "Pin", 3)}).ok());
    QCoro::waitFor(m_form->fetchAddressFields());
    QList<int> ids;
    for (const AddCustomerFormProvider::AddressEntry &entry : m_form->addressEntries())
        ids.append(entry.fieldId);
    // Flat (1) is gone and Pin (4) is new. City now has display position 1, yet the entries run 2,
    // 3, 4, which is why the joined address below still begins with the street.
    QCOMPARE(ids, (QList<int>{2, 3, 4}));
    QCOMPARE(m_form->addressText(3), "Kochi");
    QCOMPARE(m_form->getAddressString(), "Marine Drive, Kochi");

    // A reset empties the texts but keeps the fields.
    m_form->resetForm();
    QCOMPARE(m_form->addressEntries().size(), 3);
    QCOMPARE(m_form->getAddressString(), "");
    QCoro::waitFor(m_form->fetchAddressFields());
    QCOMPARE(m_form->addressEntries().size(), 3);

    // A closed box is logged and keeps the fields.
    m_store->closeBox(QString::fromLatin1(shop::kAddressCustomizationBox));
    QCoro::waitFor(m_form->fetchAddressFields());
    QCOMPARE(m_form->addressFields().size(), 3);
}

// Choosing the customer's country carries the phone and WhatsApp countries along, while choosing
// the phone's country leaves the customer's alone. The notice counts matter because the page
// redraws on them.
void TestCreditCustomerForm::countriesMoveTogether()
{
    QSignalSpy notices(m_form.get(), &AddCustomerFormProvider::changed);
    m_form->setPhoneCountryCode(QStringLiteral("US"));
    // India is the customer's country already, so this must return early: no second notice, and
    // the "US" just chosen for the phone is not overwritten.
    m_form->setNewCustomerCountryCode(QStringLiteral("IN"));
    QCOMPARE(notices.size(), 1);   // the country already chosen changes nothing
    QCOMPARE(m_form->phoneCountryCode(), "US");
    // Three countries change, but one notice goes out: the count rises from 1 to 2.
    m_form->setNewCustomerCountryCode(QStringLiteral("GB"));
    QCOMPARE(m_form->phoneCountryCode(), "GB");
    QCOMPARE(m_form->whatsappCountryCode(), "GB");
    QCOMPARE(m_form->newCustomerCountryName(), "United Kingdom");
    QCOMPARE(notices.size(), 2);
    m_form->setCustomerType(CustomerType::individual);
    QCOMPARE(notices.size(), 3);   // a setter notifies even when unchanged
    // These move the state away from its starting values, so the checks after resetForm() can only
    // pass if the reset really puts them back.
    m_form->toggleClaimingTax();
    m_form->setAddressExpanded();
    m_form->setPaymentTerm(PaymentTerm::custom);
    m_form->resetForm();
    QCOMPARE(m_form->newCustomerCountryCode(), "IN");
    QCOMPARE(m_form->whatsappCountryCode(), "IN");
    QCOMPARE(m_form->paymentTerm(), PaymentTerm::days7);
    QVERIFY(!m_form->isClaimingTax());
    QVERIFY(!m_form->isAddressExpanded());
}

// The body is "{}" in all three replies and only the status differs, so the result of
// submitCustomer() follows the status: 500 and 204 both count as not taken, the plain reply as
// taken.
void TestCreditCustomerForm::submitSaysWhetherTheServerTookIt()
{
    m_server.replySequence("POST", kSave, {CannedReply::json("{}", 500), CannedReply::json("{}", 204)});
    QList<bool> submitting;
    connect(m_form.get(), &AddCustomerFormProvider::submittingChanged, this,
            [this, &submitting] { submitting.append(m_form->isSubmitting()); });
    QVERIFY(!QCoro::waitFor(m_form->submitCustomer(CustomerFormService::buildRequest(acceptable(), std::nullopt))));
    // The busy state goes on and off again even though the save failed; if it stayed on, the page
    // could not offer another try.
    QCOMPARE(submitting, (QList<bool>{true, false}));
    QVERIFY(!QCoro::waitFor(m_form->submitCustomer(CustomerFormService::buildRequest(acceptable(), std::nullopt))));
    m_server.reply("POST", kSave, CannedReply::json("{}"));
    QVERIFY(QCoro::waitFor(m_form->submitCustomer(CustomerFormService::buildRequest(acceptable(), std::nullopt))));
    QVERIFY(!m_form->isSubmitting());
}

// The first five columns are written into the stored customer, the last five are what the opened
// form must show. The address card is expected open exactly in the row that has a stored address.
void TestCreditCustomerForm::openingAnEditedCustomer_data()
{
    QTest::addColumn<int>("terms");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taxInvoice");
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<bool>("addressOpen");

    // 45 days match no fixed chip, so the form falls to the custom term and puts the number into
    // its box. The 7-day row is the counterpart: a chip is selected and the box stays empty.
    QTest::newRow("45 days: the custom box") << 45 << "India"
                                             << "+91"
                                             << "14 Marine Drive, Kochi" << false << int(PaymentTerm::custom) << "45"
                                             << "IN" << true;
    QTest::newRow("7 days: the chip, an empty box") << 7 << "india"
                                                    << "+91"
                                                    << "" << false << int(PaymentTerm::days7) << ""
                                                    << "IN" << false;
    QTest::newRow("a country in any case") << 30 << "uNITED kINGDOM"
                                           << "+44"
                                           << "" << true << int(PaymentTerm::days30) << ""
                                           << "GB" << false;
    // A country name that is given but not known is not replaced by a guess from the code: "+1" is
    // ignored and the shop's India stays.
    QTest::newRow("an unknown country keeps the shop's, whatever the code")
        << 15 << "Atlantis"
        << "+1"
        << "" << false << int(PaymentTerm::days15) << ""
        << "IN" << false;
    // The code is consulted only because the name is empty. "+1" belongs to more than one country,
    // so the list order decides, and the US comes first.
    QTest::newRow("no country: the first listed for the code") << 15 << ""
                                                               << "+1"
                                                               << "" << false << int(PaymentTerm::days15) << ""
                                                               << "US" << false;
}

// Opens the page on the row's customer and checks it twice over, in the shared form state and in
// the widgets, since either could be right while the other still shows an older choice.
void TestCreditCustomerForm::openingAnEditedCustomer()
{
    QVERIFY(m_addresses->putAll({field(1, "Street", 1), field(2, "City", 2)}).ok());
    QFETCH(int, terms);
    QFETCH(QString, country);
    QFETCH(QString, countryCode);
    QFETCH(QString, address);
    QFETCH(bool, taxInvoice);
    CreditCustomer c = stored();
    c.paymentTerms = terms;
    c.country = country;
    c.countryCode = countryCode;
    c.address = address;
    c.isTaxInvoice = taxInvoice;
    // The last opening's choices must not leak into this one.
    m_form->setCustomerType(CustomerType::company);
    m_form->toggleAddressExpanded();
    AddCustomerScreen *screen = openForm(c);

    QFETCH(int, chip);
    QCOMPARE(int(m_form->paymentTerm()), chip);
    // The custom chip gives way to the days box once it is chosen, so it is checked for being
    // hidden, while a fixed chip is checked for its "selected" mark.
    if (chip == int(PaymentTerm::custom))
        QVERIFY(!screen->termChip(PaymentTerm::custom)->isVisibleTo(screen));
    else
        QVERIFY(screen->termChip(PaymentTerm(chip))->property("selected").toBool());
    // isVisibleTo() asks whether the box would show if the page did. It does not depend on the
    // page being on screen at this moment.
    QCOMPARE(screen->customDaysField()->isVisibleTo(screen), chip == int(PaymentTerm::custom));
    QTEST(screen->customDaysField()->text(), "days");
    QTEST(m_form->newCustomerCountryCode(), "iso");
    QCOMPARE(m_form->customerType(), CustomerType::individual);
    QVERIFY(screen->typeCard(CustomerType::individual)->isHighlighted());
    QCOMPARE(m_form->isClaimingTax(), taxInvoice);
    QCOMPARE(screen->taxIdField()->isVisibleTo(screen), taxInvoice);
    QTEST(m_form->isAddressExpanded(), "addressOpen");
    if (!address.isEmpty()) {
        QCOMPARE(screen->addressField(1)->text(), "14 Marine Drive");
        QCOMPARE(screen->addressField(2)->text(), "Kochi");
    }
    QCOMPARE(screen->creditLimitField()->text(), "1234.56");
    QCOMPARE(screen->firstNameField()->text(), "Ravi");
}

// An arrow moves the limit by 100, and the down arrow acts only if the result is not negative: 50
// would become -50 and stays 50, 100 becomes 0, 250 becomes 150. Going up, an empty box counts as
// 0, and "1,200" is read as 1200 and written back without its comma.
void TestCreditCustomerForm::creditArrows_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");

    QTest::newRow("down leaves 50") << "50" << false << "50";
    QTest::newRow("down turns 100 into 0") << "100" << false << "0";
    QTest::newRow("down turns 250 into 150") << "250" << false << "150";
    QTest::newRow("up on an empty box") << "" << true << "100";
    QTest::newRow("up reads past the commas") << "1,200" << true << "1300";
    QTest::newRow("up keeps the cents") << "1234.56" << true << "1334.56";
}

void TestCreditCustomerForm::creditArrows()
{
    AddCustomerScreen *screen = openForm(std::nullopt);
    QVERIFY(screen->isReady());
    QCOMPARE(screen->creditLimitField()->text(), "0");
    QFETCH(QString, start);
    QFETCH(bool, up);
    // Set directly and not typed, because typing would drop the comma that one of the rows needs,
    // as the end of this test shows.
    screen->creditLimitField()->setText(start);
    QTest::mouseClick(up ? screen->creditUpButton() : screen->creditDownButton(), Qt::LeftButton);
    QTEST(screen->creditLimitField()->text(), "after");
    // Only digits and one point can be typed.
    screen->creditLimitField()->clear();
    // The minus, the comma, the second point and the letter are dropped one by one as they arrive,
    // which leaves 1, 2, point, 5, 0.
    QTest::keyClicks(screen->creditLimitField(), QStringLiteral("-1,2.5.0x"));
    QCOMPARE(screen->creditLimitField()->text(), "12.50");
}

// The first two rows must send the same address by different routes: without enabled fields it is
// taken from the stored record, with them it is split over two boxes and joined again.
void TestCreditCustomerForm::editingThePhoneOnlyKeepsTheRest_data()
{
    QTest::addColumn<bool>("addressFields");
    QTest::addColumn<QString>("newLimit");   // empty: the box is left alone
    QTest::addColumn<double>("sentLimit");

    QTest::newRow("no address field enabled") << false << "" << 1234.56;
    QTest::newRow("address fields enabled") << true << "" << 1234.56;
    QTest::newRow("a limit typed is sent") << false << "1500" << 1500.0;
}

// Drives an edit from opening to the request on the wire. Only the phone is typed, so the other
// values in the body show what the page carried through from the stored customer.
void TestCreditCustomerForm::editingThePhoneOnlyKeepsTheRest()
{
    QFETCH(bool, addressFields);
    if (addressFields)
        QVERIFY(m_addresses->putAll({field(1, "Street", 1), field(2, "City", 2)}).ok());
    AddCustomerScreen *screen = openForm(stored());
    // Turns null when the page is deleted, which is how the test learns that the save closed it.
    // The plain screen pointer must not be used after that wait.
    QPointer<AddCustomerScreen> page(screen);
    QCOMPARE(screen->noAddressFieldsLabel()->isVisibleTo(screen), !addressFields);
    screen->phoneField()->input()->clear();
    QTest::keyClicks(screen->phoneField()->input(), QStringLiteral("9847099999"));
    QFETCH(QString, newLimit);
    if (!newLimit.isEmpty()) {
        // Selecting the old text first makes the typing replace it; otherwise the digits would be
        // added to "1234.56".
        screen->creditLimitField()->selectAll();
        QTest::keyClicks(screen->creditLimitField(), newLimit);
    }
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);

    const QList<json> bodies = savedBodies();
    QCOMPARE(bodies.size(), 1);
    const json &body = bodies.first();
    QCOMPARE(body["tablorixCustomerId"].get<int>(), 7001);
    QCOMPARE(body["phoneNumber"].get<std::string>(), "9847099999");
    QTEST(body["creditLimit"].get<double>(), "sentLimit");
    QCOMPARE(body["carNumber"].get<std::string>(), "KL-07-AB-1234");
    QCOMPARE(body["address"].get<std::string>(), "14 Marine Drive, Kochi");
    QCOMPARE(body["status"].get<std::string>(), "On Hold");
    QCOMPARE(body["paymentTerms"].get<int>(), 30);
    QCOMPARE(newestToast(), QStringLiteral("Customer updated successfully"));
}

void TestCreditCustomerForm::seededCustomerSavesAsItIs_data()
{
    QTest::addColumn<QByteArray>("record");
    QFile file(QStringLiteral(TABLORIX_SOURCE_DIR "/tools/backend_stub/seed.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const json seed = json::parse(file.readAll().toStdString());
    const json &customers = seed["credit"]["customers"];
    QVERIFY(customers.size() >= 5);
    for (const json &customer : customers) {
        const std::string id = std::to_string(customer["tablorixCustomerId"].get<int>());
        QTest::newRow(id.c_str()) << QByteArray::fromStdString(customer.dump());
    }
}

// Each customer the stand-in starts with can be opened for an edit and saved
// untouched: the form takes the stored phone numbers.
void TestCreditCustomerForm::seededCustomerSavesAsItIs()
{
    QFETCH(QByteArray, record);
    const CreditCustomer customer = CreditCustomer::fromJson(json::parse(record.toStdString()));
    AddCustomerScreen *screen = openForm(customer);
    QPointer<AddCustomerScreen> page(screen);
    QVERIFY(screen->isReady());
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
    const QList<json> bodies = savedBodies();
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies.first()["tablorixCustomerId"].get<int>(), customer.tablorixCustomerId);
    QCOMPARE(QString::fromStdString(bodies.first()["phoneNumber"].get<std::string>()), customer.phoneNumber);
    // The form keeps a chosen country and not the stored code, so an unchanged code shows that the
    // country found on opening leads back to the same dial code.
    QCOMPARE(QString::fromStdString(bodies.first()["countryCode"].get<std::string>()), customer.countryCode);
}

// Once the server has taken a new customer, another request would carry id 0 again and look like
// one more new customer. The page therefore has to block further saves while its refresh runs, and
// has to close even when that refresh fails.
void TestCreditCustomerForm::savedCustomerIsNeverSentTwice()
{
    // The refresh after the save waits, then fails, as a re-sync can.
    // Started far off so the refresh waits until the test restarts it at 0.
    QTimer gate;
    gate.setSingleShot(true);
    gate.start(std::chrono::hours(1));
    bool refreshed = false;
    // Stands in for the reload the page runs after a save. The flag shows that it has begun, the
    // wait keeps it pending while the test taps again, and the exception then makes it fail.
    AddCustomerScreen::Refresh failing = [&gate, &refreshed]() -> QCoro::Task<> {
        refreshed = true;
        co_await qCoro(&gate).waitForTimeout();
        throw std::runtime_error("Failed to sync customers");
    };
    AddCustomerScreen *screen = openForm(std::nullopt, failing);
    QPointer<AddCustomerScreen> page(screen);
    fillNewCustomer(screen);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed, 10000);
    QCOMPARE(newestToast(), QStringLiteral("Customer added successfully"));
    // A second tap while the refresh runs sends nothing.
    QCoro::waitFor(screen->save());
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QVERIFY(page);
    // Restarting the timer at 0 lets it fire on the next turn of the event loop, which ends the
    // wait in the refresh and leads to its exception.
    gate.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
    QCOMPARE(savedBodies().size(), 1);
    QCOMPARE(savedBodies().first()["tablorixCustomerId"].get<int>(), 0);
    QCOMPARE(savedBodies().first()["status"].get<std::string>(), "Active");
    // One page is left, so the form was popped once and the first page was not taken with it.
    QCOMPARE(navigatorKey().depth(), 1);
}

// Walks one page through three layers of refusal: the boxes' own checks, the rules of validate(),
// and the server. The same page is used throughout, so values typed in one step are still there in
// the next, and the body at the end shows them.
void TestCreditCustomerForm::refusedAndFailedSaves()
{
    AddCustomerScreen *screen = openForm(std::nullopt);
    // Field checks first: messages under the boxes, no toast, no request.
    QTest::keyClicks(screen->emailField(), QStringLiteral("asha@"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The boxes report together, three messages at once, unlike validate(), which stops at its
    // first.
    QCOMPARE(screen->errorOf(screen->firstNameField()), "First name is required");
    QCOMPARE(screen->errorOf(screen->emailField()), "Please enter a valid email");
    QVERIFY(!screen->errorOf(screen->phoneField()).isEmpty());
    QVERIFY(CustomToast::shown().isEmpty());

    // Then the form's own rules, as a failure toast.
    screen->emailField()->clear();
    fillNewCustomer(screen);
    // Choosing the custom term leaves the days box empty, so the boxes' own checks pass and the
    // days rule is the one that refuses.
    QTest::mouseClick(screen->termChip(PaymentTerm::custom), Qt::LeftButton);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QCOMPARE(newestToast(), QStringLiteral("Please enter valid custom payment terms"));
    QTest::keyClicks(screen->customDaysField(), QStringLiteral("4a5"));
    QCOMPARE(screen->customDaysField()->text(), "45");
    // With the days now at 45, the claimed invoice without a tax id is the next rule to refuse. It
    // shows that the days message was not simply left standing.
    screen->taxInvoiceBox()->tap();
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QCOMPARE(newestToast(), QStringLiteral("GSTIN is required"));
    QVERIFY(m_server.requestsTo(kSave).isEmpty());

    // A server that fails: the toast, and every value stays for another try.
    m_server.reply("POST", kSave, CannedReply::json(R"({"message":"error"})", 500));
    QTest::keyClicks(screen->taxIdField(), QStringLiteral("29ABCDE1234F1Z5"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(newestToast(), QStringLiteral("Failed to save customer"), 10000);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    // The page stays on top with its texts and an enabled save button, so the cashier can try
    // again without typing anything twice.
    QCOMPARE(navigatorKey().current(), static_cast<QWidget *>(screen));
    QCOMPARE(screen->firstNameField()->text(), "Asha");
    QVERIFY(screen->saveButton()->isEnabled());
    const json body = savedBodies().first();
    QCOMPARE(body["paymentTerms"].get<int>(), 45);
    QCOMPARE(body["isTaxInvoice"].get<bool>(), true);
    QCOMPARE(body["gstNumber"].get<std::string>(), "29ABCDE1234F1Z5");
}

// The name is changed first, so there is something to lose. The check covers requests to any path,
// not just the save.
void TestCreditCustomerForm::cancelClosesAndSavesNothing()
{
    AddCustomerScreen *screen = openForm(stored());
    QPointer<AddCustomerScreen> page(screen);
    QTest::keyClicks(screen->firstNameField(), QStringLiteral("x"));
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
    QVERIFY(m_server.requests().isEmpty());
}

// The tax id box has to be shown before it can be typed in, hence tick, type, untick. Hiding it
// does not clear it: the body says that no invoice is claimed and still carries the number.
void TestCreditCustomerForm::untickedTaxInvoiceStillSendsItsText()
{
    AddCustomerScreen *screen = openForm(std::nullopt);
    QPointer<AddCustomerScreen> page(screen);
    fillNewCustomer(screen);
    QTest::mouseClick(screen->typeCard(CustomerType::company), Qt::LeftButton);
    QTest::mouseClick(screen->taxInvoiceBox(), Qt::LeftButton);
    QVERIFY(screen->taxIdField()->isVisibleTo(screen));
    QTest::keyClicks(screen->taxIdField(), QStringLiteral("29ABCDE"));
    QTest::mouseClick(screen->taxInvoiceBox(), Qt::LeftButton);
    QVERIFY(!screen->taxIdField()->isVisibleTo(screen));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
    const json body = savedBodies().first();
    QCOMPARE(body["isTaxInvoice"].get<bool>(), false);
    QCOMPARE(body["gstNumber"].get<std::string>(), "29ABCDE");
    QCOMPARE(body["customerType"].get<std::string>(), "Company");
    // No country was chosen on the page, so the code is that of the shop's India from init().
    QCOMPARE(body["countryCode"].get<std::string>(), "+91");
}

// The widths lie on either side of the point where the page changes its layout; the shorter hint
// for the first name shows which of the two was built.
void TestCreditCustomerForm::bothWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<QString>("firstNameHint");
    QTest::newRow("desktop") << 1280 << false << "Enter first name";
    QTest::newRow("phone") << 400 << true << "First name";
}

// Opens three pages in turn at one width: a full edited customer, a new one, and a new one with no
// address field enabled. What the first leaves in the shared form state would show up in the later
// two.
void TestCreditCustomerForm::bothWidths()
{
    QFETCH(int, width);
    m_window.resize(width, 900);
    QVERIFY(m_addresses->putAll({field(1, "Street", 1), field(2, "City", 2), field(3, "Pin code", 3)}).ok());
    CreditCustomer c = stored();
    c.isTaxInvoice = true;
    c.gstNumber = QStringLiteral("32AAACR1234F1Z5");
    // A term outside the fixed chips, so the pictures include the custom days box; the tax invoice
    // set above brings in the tax id box likewise.
    c.paymentTerms = 45;
    QFETCH(bool, mobile);
    AddCustomerScreen *screen = openForm(c);
    // Retried because the layout may follow the page's resize events and need not be settled when
    // openForm() returns.
    QTRY_COMPARE(screen->isMobileLayout(), mobile);
    QTEST(screen->firstNameField()->placeholderText(), "firstNameHint");
    // The hint is made from the field's own label, "Pin code", set in lower case after "Enter".
    QCOMPARE(screen->addressField(3)->placeholderText(), "Enter pin code");
    shoot(screen, QStringLiteral("credit_customer_form_%1").arg(width));
    auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("addCustomerScroll"));
    // The page is taller than the window, so a second picture is taken from the bottom of the
    // scroll area.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    shoot(screen, QStringLiteral("credit_customer_form_end_%1").arg(width));
    // The same page with nothing filled in, the way checkout opens it.
    navigatorKey().pop();
    AddCustomerScreen *fresh = openForm(std::nullopt);
    // The edited customer before had the address card open; a new opening starts with it closed,
    // so the click below opens it and does not shut it.
    QVERIFY(!m_form->isAddressExpanded());
    QTest::mouseClick(fresh->addressHeader(), Qt::LeftButton);
    QVERIFY(m_form->isAddressExpanded());
    shoot(fresh, QStringLiteral("credit_customer_form_new_%1").arg(width));
    // No field enabled: the open card says so.
    QVERIFY(m_addresses->putAll({}).ok());
    // The fields are emptied before this page is replaced, so that the next opening is the one
    // that finds none.
    navigatorKey().pop();
    AddCustomerScreen *bare = openForm(std::nullopt);
    QTest::mouseClick(bare->addressHeader(), Qt::LeftButton);
    QVERIFY(bare->noAddressFieldsLabel()->isVisible());
    QCOMPARE(bare->noAddressFieldsLabel()->text(), "No address fields configured");
}

QTEST_MAIN(TestCreditCustomerForm)
#include "tst_credit_customer_form.moc"
