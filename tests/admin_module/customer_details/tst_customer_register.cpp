// The customer register's data: the customer as the API reads and writes
// it, the local store's rules, and the sync against the back end's stand-in:
// a push that fails half-way sends nobody twice and loses nobody, a
// customer added while a sync runs is kept, a reply without a list leaves
// the store alone, a refused duplicate says so.

#include "customer_test_boxes.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/model/customer_model.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using customerdetails::CustomerDetailsProvider;
using customerdetails::CustomerModel;
using customerdetails::CustomerRepo;
using customerdetails::SyncResult;
using customertest::customer;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using testsupport::newestToast;

namespace {

using Json = nlohmann::ordered_json;

const QString kList = QStringLiteral("/api/UserMaster/GetTablorixCustomers");

// Keeps stored order, repeats and empty numbers, so comparing its result with a list checks order
// and count as well.
QStringList phonesOf(const QList<shop::OfflineCustomerDataModel> &records)
{
    QStringList phones;
    for (const shop::OfflineCustomerDataModel &record : records)
        phones << record.phoneNumber;
    return phones;
}

// How often the stand-in's register holds each number.
int onTheServer(const BackendStub &stub, const QString &phone)
{
    // Counts instead of merely looking for the number, so that a customer sent twice shows up as
    // 2. A missing register counts as empty, and an entry without a number as no match.
    int count = 0;
    for (const Json &entry : stub.seed().value("customer_register", Json::array()))
        if (entry.value("phone_number", std::string()) == phone.toStdString())
            ++count;
    return count;
}

}   // namespace

class TestCustomerRegister : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readsTheCustomerApi_data();
    void readsTheCustomerApi();
    void writesTheInsertBody();
    void localInsertRules_data();
    void localInsertRules();
    void secondPushFailsNothingSentTwiceNothingLost();
    void customersAddedDuringASyncAreKept();
    void refreshReplies_data();
    void refreshReplies();
    void lostConnectionIsNotAFailure();
    void duplicateInsertIsRefusedAsSuch();
    void searchByNameOrPhone_data();
    void searchByNameOrPhone();
    void addressTextFromTheEnabledFields();

private:
    // Each call gives a provider with no list or address fields loaded yet, built on the current
    // m_repo and m_fields.
    std::unique_ptr<CustomerDetailsProvider> newProvider();

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    // Declaration order matters from here: members are destroyed in reverse, so the repository
    // goes before the boxes and the client it was built on.
    std::unique_ptr<ApiClient> m_client;
    customertest::Boxes m_boxes;
    std::unique_ptr<CustomerRepo> m_repo;
    std::unique_ptr<settings::AddressCustomizationLocalDataSource> m_fields;
    int m_run = 0;
};

void TestCustomerRegister::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    // The file has to be named before AppPref::init(), so that the preferences come from the
    // temporary folder and not from the user's own.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The same shop id as in the records made by customer() and in the models below.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestCustomerRegister::init()
{
    CustomToast::closeAll();
    standin::start(m_stub, m_port);
    // The helper's failed checks return only from the helper, so the failure has to be asked for
    // here; the same goes for openIn() below.
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
    // openIn() replaces the local data source that the old repository was built on, so the
    // repository has to go first.
    m_repo.reset();
    m_boxes.openIn(m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run)));
    if (QTest::currentTestFailed())
        return;
    m_repo = std::make_unique<CustomerRepo>(*m_client, *m_boxes.local);
    m_fields = std::make_unique<settings::AddressCustomizationLocalDataSource>(*m_boxes.store);
}

std::unique_ptr<CustomerDetailsProvider> TestCustomerRegister::newProvider()
{
    return std::make_unique<CustomerDetailsProvider>(*m_repo, *m_fields);
}

// Where "read" is false the last three columns are fillers: the test returns before comparing
// them.
void TestCustomerRegister::readsTheCustomerApi_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("id");

    // An absent name gets a default. The next row shows that an empty name which is present is
    // kept, while a null e-mail is treated like an absent one.
    QTest::newRow("no name: Guest, no e-mail: -")
        << QByteArray(R"({"id": 4, "shop_id": 1001, "phone_number": "98"})") << true << "Guest"
        << "-" << 4;
    QTest::newRow("an empty name stays empty")
        << QByteArray(R"({"id": 5, "shop_id": 1001, "name": "", "email_id": null})") << true << ""
        << "-" << 5;
    // One field of the wrong type makes the whole entry unreadable; the field is neither converted
    // nor skipped.
    QTest::newRow("shop id as text fails") << QByteArray(R"({"id": 6, "shop_id": "1001", "name": "A"})") << false << ""
                                           << "" << 0;
    QTest::newRow("id as text fails") << QByteArray(R"({"id": "7", "shop_id": 1001})") << false << ""
                                      << "" << 0;
    QTest::newRow("a number for a text fails")
        << QByteArray(R"({"id": 8, "shop_id": 1001, "phone_number": 98})") << false << ""
        << "" << 0;
}

void TestCustomerRegister::readsTheCustomerApi()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, read);
    // An entry that can't be read comes back as an empty optional, not as an exception or a
    // half-filled customer.
    const std::optional<CustomerModel> customer = CustomerModel::fromJson(Json::parse(entry.toStdString()));
    QCOMPARE(bool(customer), read);
    if (!read)
        return;
    QTEST(customer->name, "name");
    QTEST(customer->emailId, "email");
    QTEST(customer->id.value_or(0), "id");
    // The local record keeps the server's id as text, so 4 becomes "4". Both readable rows have an
    // id, which this line relies on.
    QCOMPARE(customerdetails::toOffline(*customer, true).customerId, QString::number(*customer->id));
}

void TestCustomerRegister::writesTheInsertBody()
{
    CustomerModel customer;
    // Set on purpose: the id must not appear in the body, since the server gives a new customer
    // its id.
    customer.id = 12;
    customer.shopId = 1001;
    customer.name = QStringLiteral("Asha");
    const Json body = customer.toJson();
    // Compared as text, so the order of the keys counts too; ordered_json keeps them as they were
    // added. The shop id goes out as text here, although fromJson() accepts it only as a number.
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral(R"({"shop_id":"1001","name":"Asha","email_id":"","phone_number":"","country_code":"",)"
                            R"("address":"","whatsapp_number":"","whatsapp_country_code":"","car_number":""})"));
}

void TestCustomerRegister::localInsertRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("stored");

    // "111" is the number of Ann, whom the test stores first. Another name does not help: the
    // number alone makes the duplicate.
    QTest::newRow("a stored number") << "Bob"
                                     << "111" << false;
    // The guest rule ignores case, hence the capitals. The next row shows that a guest with a
    // number is stored like anyone else.
    QTest::newRow("guest without a number") << "GUEST"
                                            << "" << false;
    QTest::newRow("guest with a number") << "Guest"
                                         << "222" << true;
    // A number nobody has: two customers without one are two customers.
    QTest::newRow("a second customer without a number") << "Cy"
                                                        << "" << true;
}

void TestCustomerRegister::localInsertRules()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QVERIFY(m_boxes.local->syncAll({customer(QStringLiteral("Ann"), QStringLiteral("111"))}).ok());
    // Di has no number, which makes the last row the second such customer. A refusal is not an
    // error: the call succeeds and its value is false.
    QVERIFY(m_boxes.local->insertCustomer(customer(QStringLiteral("Di"), QString())).value());
    QTEST(m_boxes.local->insertCustomer(customer(name, phone)).value(), "stored");
}

void TestCustomerRegister::secondPushFailsNothingSentTwiceNothingLost()
{
    const QStringList phones = {QStringLiteral("9000000001"), QStringLiteral("9000000002"),
                                QStringLiteral("9000000003")};
    for (int i = 0; i < phones.size(); ++i)
        QVERIFY(m_boxes.local->insertCustomer(customer(QStringLiteral("Walk-in %1").arg(i + 1), phones.at(i))).value());
    const auto provider = newProvider();
    const int before = m_stub->customerInserts();

    // 1. The second push fails: the sync stops there and says so.
    m_stub->failCustomerInsert(2);
    const SyncResult failed = QCoro::waitFor(provider->syncCustomers());
    QCOMPARE(failed.end, SyncResult::End::Failed);
    QVERIFY(failed.error.startsWith(QLatin1String("Failed to sync customers: Sync failed while pushing")));
    QCOMPARE(newestToast(), QStringLiteral("Failed to sync customers"));
    // The counter includes the refused attempt: one accepted and one failed make 2. A third would
    // mean that the sync had gone on after the failure.
    QCOMPARE(m_stub->customerInserts() - before, 2);
    QCOMPARE(onTheServer(*m_stub, phones.at(0)), 1);
    QCOMPARE(onTheServer(*m_stub, phones.at(1)), 0);
    // The first is marked as sent; all three are still here.
    QCOMPARE(phonesOf(m_boxes.local->getCustomers()), phones);
    // The second and third are still waiting. Marking each customer as soon as its push succeeds
    // is what keeps the first from being sent again.
    QCOMPARE(phonesOf(m_boxes.local->getUnsyncedCustomers()), phones.mid(1));

    // 2. The next sync sends the other two only, and the store is the server's list.
    const SyncResult synced = QCoro::waitFor(provider->syncCustomers());
    QVERIFY2(synced.ok(), qPrintable(synced.error));
    // Two attempts from the first sync and two from this one; sending the first customer again
    // would make it 5.
    QCOMPARE(m_stub->customerInserts() - before, 4);
    for (const QString &phone : phones)
        QCOMPARE(onTheServer(*m_stub, phone), 1);
    QVERIFY(m_boxes.local->getUnsyncedCustomers().isEmpty());
    const QList<shop::OfflineCustomerDataModel> stored = m_boxes.local->getCustomers();
    for (const QString &phone : phones) {
        const auto found = std::find_if(stored.cbegin(), stored.cend(),
                                        [&phone](const auto &record) { return record.phoneNumber == phone; });
        QVERIFY(found != stored.cend());
        // The optional id is checked before it is read. toInt() gives 0 for text that is no
        // number, so the last test also rejects an id that isn't numeric.
        QVERIFY(found->synced && found->customerId && found->customerId->toInt() > 0);
    }
    // The credit customers are customers of the register too.
    QVERIFY(phonesOf(stored).contains(QStringLiteral("9847012345")));
}

void TestCustomerRegister::customersAddedDuringASyncAreKept()
{
    QVERIFY(m_boxes.local->insertCustomer(customer(QStringLiteral("Before"), QStringLiteral("9100000001"))).value());
    const auto provider = newProvider();
    bool syncEnded = false;
    // Connected, not waited for: the sync starts and the test goes on while it is still waiting
    // for the server. Waiting here would finish it before the next customers are added.
    QCoro::connect(provider->syncCustomers(), this, [&syncEnded](const SyncResult &) { syncEnded = true; });
    // Meanwhile: one from the register's form, one stored by the checkout.
    CustomerModel added;
    added.shopId = 1001;
    added.name = QStringLiteral("During");
    added.phoneNumber = QStringLiteral("9100000002");
    bool insertEnded = false;
    QCoro::connect(provider->insertCustomer(added), this, [&insertEnded] { insertEnded = true; });
    // Straight into the local store, past the provider, so nothing but the store itself can keep
    // this record when the server's list arrives.
    QVERIFY(m_boxes.local->insertCustomer(customer(QStringLiteral("Checkout"), QStringLiteral("9100000003"))).value());
    // The wait runs the event loop that both tasks need. Both must have ended before the store is
    // read, and before the flags they write to go out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(syncEnded && insertEnded, 15000);

    const QStringList stored = phonesOf(m_boxes.local->getCustomers());
    // None of the three may be lost when the store is replaced by a list the server put together
    // earlier.
    for (const char *phone : {"9100000001", "9100000002", "9100000003"})
        QVERIFY2(stored.contains(QLatin1String(phone)), phone);
    // Exactly one: the running sync and the form's own insert must not both send this customer.
    QCOMPARE(onTheServer(*m_stub, QStringLiteral("9100000002")), 1);
    // The checkout's customer goes with the next sync.
    QVERIFY(QCoro::waitFor(provider->syncCustomers()).ok());
    QCOMPARE(onTheServer(*m_stub, QStringLiteral("9100000003")), 1);
    QVERIFY(m_boxes.local->getUnsyncedCustomers().isEmpty());
}

void TestCustomerRegister::refreshReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("phones");

    // Ann's number, stored before the sync. Every failing reply must leave just her behind.
    const QStringList kept = {QStringLiteral("111")};
    QTest::newRow("no data: a failure, the store kept") << QByteArray(R"({"success": true})") << false << kept;
    QTest::newRow("data null: a failure") << QByteArray(R"({"data": null})") << false << kept;
    QTest::newRow("data not a list") << QByteArray(R"({"data": {}})") << false << kept;
    QTest::newRow("an entry of the wrong types")
        << QByteArray(R"({"data": [{"id": 1, "shop_id": "1001"}]})") << false << kept;
    QTest::newRow("not JSON") << QByteArray("<html>") << false << kept;
    // The counterpart of the rows above: only a list that is really there may empty the store.
    QTest::newRow("an explicit empty list empties it") << QByteArray(R"({"data": []})") << true << QStringList();
    QTest::newRow("the server's list") << QByteArray(
        R"({"data": [{"id": 3, "shop_id": 1001, "name": "Eve", "phone_number": "333"}]})")
                                       << true << QStringList{QStringLiteral("333")};
}

void TestCustomerRegister::refreshReplies()
{
    QFETCH(QByteArray, reply);
    FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", kList, CannedReply::json(reply));
    ApiClient client(testsupport::settingsAt(server.baseUrl()));
    CustomerRepo repo(client, *m_boxes.local);
    // Stored with syncAll(), because a customer from insertCustomer() would wait for a push, and
    // this server has no reply set up for one.
    QVERIFY(m_boxes.local->syncAll({customer(QStringLiteral("Ann"), QStringLiteral("111"))}).ok());
    const SyncResult result = QCoro::waitFor(repo.syncCustomers());
    QTEST(result.ok(), "ok");
    QTEST(phonesOf(m_boxes.local->getCustomers()), "phones");
}

void TestCustomerRegister::lostConnectionIsNotAFailure()
{
    // Nothing listens at this address, so the request fails without any reply. That must end as
    // NoConnection and not as Failed, with a toast of its own.
    ApiClient client(testsupport::settingsAt(FakeHttpServer::closedBaseUrl()));
    CustomerRepo repo(client, *m_boxes.local);
    CustomerDetailsProvider provider(repo, *m_fields);
    const SyncResult result = QCoro::waitFor(provider.syncCustomers());
    QCOMPARE(result.end, SyncResult::End::NoConnection);
    QCOMPARE(newestToast(), QStringLiteral("No internet connection"));
}

void TestCustomerRegister::duplicateInsertIsRefusedAsSuch()
{
    QVERIFY(m_boxes.local->syncAll({customer(QStringLiteral("Ann"), QStringLiteral("111"))}).ok());
    const auto provider = newProvider();
    const int before = m_stub->customerInserts();
    CustomerModel again;
    again.shopId = 1001;
    again.name = QStringLiteral("Ann Two");
    again.phoneNumber = QStringLiteral("111");
    QCoro::waitFor(provider->insertCustomer(again));
    QCOMPARE(newestToast(), QStringLiteral("A customer with this mobile number already exists"));
    QCOMPARE(m_stub->customerInserts(), before);
    QCOMPARE(m_boxes.local->getCustomers().size(), 1);
    // The flag must be cleared after a refusal as well as after a success, or the provider would
    // go on reporting an insert in progress.
    QVERIFY(!provider->isAddingCustomer());

    // A new one is sent, and the list comes back with the server's id.
    CustomerModel fresh = again;
    // Everything but the number is copied from the refused customer, so the number alone turns the
    // refusal into a success.
    fresh.phoneNumber = QStringLiteral("9200000001");
    QCoro::waitFor(provider->insertCustomer(fresh));
    QCOMPARE(newestToast(), QStringLiteral("Customer inserted successfully"));
    QCOMPARE(onTheServer(*m_stub, fresh.phoneNumber), 1);
    QVERIFY(phonesOf(m_boxes.local->getCustomers()).contains(fresh.phoneNumber));
    QVERIFY(m_boxes.local->getUnsyncedCustomers().isEmpty());
}

void TestCustomerRegister::searchByNameOrPhone_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");

    // The match may start anywhere in the name, so "asha" is found inside "Tasha" as well.
    QTest::newRow("capitals find lower case") << "ASHA" << QStringList{"Asha Rao", "Tasha"};
    // "9123456" has 345 in the middle and "3451" at its start; Asha's number has it nowhere.
    QTest::newRow("digits anywhere in the number") << "345" << QStringList{"Bo", "Tasha"};
    QTest::newRow("the e-mail is not searched") << "example" << QStringList();
    QTest::newRow("empty: everyone, in stored order") << "" << QStringList{"Asha Rao", "Bo", "Tasha"};
}

void TestCustomerRegister::searchByNameOrPhone()
{
    QFETCH(QString, query);
    shop::OfflineCustomerDataModel asha = customer(QStringLiteral("Asha Rao"), QStringLiteral("9000000000"));
    // The one place where "example" occurs, so the row with that query would find Asha if the
    // e-mail were searched.
    asha.emailId = QStringLiteral("asha@example.test");
    QVERIFY(m_boxes.local
                ->syncAll({asha, customer(QStringLiteral("Bo"), QStringLiteral("9123456")),
                           customer(QStringLiteral("Tasha"), QStringLiteral("3451"))})
                .ok());
    const auto provider = newProvider();
    // The search works on the list the provider has loaded, so loading comes first.
    provider->loadCustomersFromLocal();
    provider->searchCustomers(query);
    QStringList names;
    for (const CustomerModel &shown : provider->shownCustomers())
        names << shown.name;
    QTEST(names, "found");
}

void TestCustomerRegister::addressTextFromTheEnabledFields()
{
    // Three visible fields with ids 1 to 3, and the same numbers as their positions, so the order
    // of the address parts is known.
    QList<shop::OfflineAddressCustomizationModel> fields;
    for (int id : {1, 2, 3}) {
        shop::OfflineAddressCustomizationModel field;
        field.id = id;
        field.customLabel = QStringLiteral("Field %1").arg(id);
        field.displayPosition = id;
        field.isVisible = 1;
        fields << field;
    }
    QVERIFY(m_fields->putAll(fields).ok());
    const auto provider = newProvider();
    // Fields that are stored but not yet fetched add nothing to the address.
    QCOMPARE(provider->getAddressString(), QString());
    provider->fetchEnableFields();
    provider->setAddressFieldText(1, QStringLiteral("12 Beach Road"));
    // Text is trimmed, and field 2, left empty, is skipped without leaving a stray comma.
    provider->setAddressFieldText(3, QStringLiteral("  Kochi "));
    QCOMPARE(provider->getAddressString(), QStringLiteral("12 Beach Road, Kochi"));
    // Another set: what is no longer enabled goes, the rest starts empty.
    fields.removeAt(0);
    // Storing the shorter list drops field 1 from the store; the provider learns of it with the
    // next fetch.
    QVERIFY(m_fields->putAll(fields).ok());
    provider->fetchEnableFields();
    QCOMPARE(provider->enabledAddressFields().size(), 2);
    // Field 1 is no longer enabled, so its text is ignored. The empty result below also shows that
    // "Kochi" in field 3 did not survive the second fetch.
    provider->setAddressFieldText(1, QStringLiteral("gone"));
    QCOMPARE(provider->getAddressString(), QString());
    provider->setAddressFieldText(2, QStringLiteral("Fort"));
    // Empties the texts after "Fort" was entered, so the empty address below comes from this call
    // and not from the fetch.
    provider->clearAddressFields();
    QCOMPARE(provider->getAddressString(), QString());
}

// As this .cpp defines a class with Q_OBJECT, the generated moc file is included below it; without
// it the class's meta-object code would be missing.
QTEST_MAIN(TestCustomerRegister)
#include "tst_customer_register.moc"
