// The credit records as the credit API sends them: the lenient reading of
// texts, numbers and flags, lists and dates, the JSON forms with their key
// order, and the stored copy of the list through the local store.

#include "admin_module/credit_module/data_source/credit_customer_local_data_source.h"
#include "admin_module/credit_module/model/credit_customer_mappers.h"
#include "admin_module/credit_module/model/credit_models.h"
#include "core/local_db/local_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using credit::CreditCustomer;
using Json = nlohmann::ordered_json;

namespace {

// The field `key` of `customer` as a variant, for one table over all kinds.
QVariant fieldOf(const CreditCustomer &customer, const QString &key)
{
    // Each variant takes the type of its member, double, int, bool or QString, which lets
    // readingRules() check the kind as well as the value.
    if (key == QLatin1String("creditLimit"))
        return customer.creditLimit;
    if (key == QLatin1String("creditUsed"))
        return customer.creditUsed;
    if (key == QLatin1String("paymentTerms"))
        return customer.paymentTerms;
    if (key == QLatin1String("tablorixCustomerId"))
        return customer.tablorixCustomerId;
    if (key == QLatin1String("isTaxInvoice"))
        return customer.isTaxInvoice;
    if (key == QLatin1String("phoneNumber"))
        return customer.phoneNumber;
    if (key == QLatin1String("firstName"))
        return customer.firstName;
    if (key == QLatin1String("email"))
        return customer.email;
    // An unknown key gives an invalid variant. Its type matches no expected value, so a mistyped
    // key in the table fails its row.
    return QVariant();
}

// Fills the fields with values unlike the defaults, so that one lost in a conversion shows up in a
// comparison.
CreditCustomer customerNamed(int id, const char *first, double available)
{
    CreditCustomer c;
    c.tablorixCustomerId = id;
    c.firstName = QString::fromLatin1(first);
    c.lastName = QStringLiteral("Menon");
    c.phoneNumber = QStringLiteral("9847012345");
    c.email = QStringLiteral("ravi@example.test");
    c.country = QStringLiteral("India");
    c.countryCode = QStringLiteral("+91");
    c.address = QStringLiteral("14 Marine Drive, Kochi");
    c.whatsappNumber = QStringLiteral("9847012345");
    c.whatsappCountryCode = QStringLiteral("+91");
    c.carNumber = QStringLiteral("KL-07");
    c.customerType = QStringLiteral("Company");
    c.creditLimit = 1234.56;
    c.creditUsed = 200;
    // Given by the caller and not worked out: limit minus used would be 1034.56, while the tests
    // pass 1000, 0.5 or -20. A conversion that recalculated the figure would therefore be caught.
    c.availableCredit = available;
    c.paymentTerms = 45;
    c.isTaxInvoice = true;
    c.gstNumber = QStringLiteral("32ABCDE1234F1Z5");
    c.taxLabel = QStringLiteral("GSTIN");
    c.status = QStringLiteral("Active");
    return c;
}

}   // namespace

// The tests feed JSON or filled records through the credit models and compare the results by
// value; only storedCopyRoundTrip() needs a store. Json is nlohmann's ordered_json, which keeps
// keys in the order they were added, so the written forms can be compared as whole texts.
class TestCreditRecords : public QObject {
    Q_OBJECT

private slots:
    void readingRules_data();
    void readingRules();
    void listsKeepOnlyObjects();
    void derivedValues();
    void datesAndDefaults();
    void jsonFormsKeepKeyOrder();
    void saveRequestCarriesTheCustomer();
    void storedCopyRoundTrip();
    void paymentTermDays();
};

void TestCreditRecords::readingRules_data()
{
    // The key has to be one that fieldOf() knows.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");   // the JSON text; empty: the key is missing
    QTest::addColumn<QVariant>("expected");

    // Decimals
    QTest::newRow("decimal text") << "creditLimit" << QByteArray(R"("1500.50")") << QVariant(1500.5);
    // A whole number in the JSON must still arrive as a double.
    QTest::newRow("decimal integer") << "creditLimit" << QByteArray("12") << QVariant(12.0);
    QTest::newRow("decimal text not a number") << "creditLimit" << QByteArray(R"("abc")") << QVariant(0.0);
    // A flag is not taken as 1, for decimals here or for integers below.
    QTest::newRow("decimal flag") << "creditUsed" << QByteArray("true") << QVariant(0.0);
    QTest::newRow("decimal list") << "creditUsed" << QByteArray("[5]") << QVariant(0.0);
    QTest::newRow("decimal null") << "creditUsed" << QByteArray("null") << QVariant(0.0);
    // Integers
    QTest::newRow("integer text") << "paymentTerms" << QByteArray(R"("30")") << QVariant(30);
    // The fraction is cut off, not rounded: 30.9 gives 30, and -7.9 in the next row gives -7 and
    // not -8.
    QTest::newRow("integer real truncated") << "paymentTerms" << QByteArray("30.9") << QVariant(30);
    QTest::newRow("integer negative real toward zero") << "paymentTerms" << QByteArray("-7.9") << QVariant(-7);
    // A text has to be a whole number as written. "30.0" gives 0, although the JSON number 30.9
    // gives 30.
    QTest::newRow("integer text with a fraction") << "paymentTerms" << QByteArray(R"("30.0")") << QVariant(0);
    QTest::newRow("integer text 12.5") << "paymentTerms" << QByteArray(R"("12.5")") << QVariant(0);
    QTest::newRow("integer text abc") << "tablorixCustomerId" << QByteArray(R"("abc")") << QVariant(0);
    QTest::newRow("integer flag") << "tablorixCustomerId" << QByteArray("true") << QVariant(0);
    QTest::newRow("integer object") << "tablorixCustomerId" << QByteArray(R"({"id":5})") << QVariant(0);
    // The value does not fit an int, and C++ leaves such a conversion undefined, so the reading
    // has to give 0 without casting.
    QTest::newRow("integer beyond int") << "tablorixCustomerId" << QByteArray("1e300") << QVariant(0);
    QTest::newRow("integer missing") << "paymentTerms" << QByteArray() << QVariant(0);
    // Booleans
    QTest::newRow("flag text Yes") << "isTaxInvoice" << QByteArray(R"("Yes")") << QVariant(true);
    // Flags ignore case and surrounding blanks.
    QTest::newRow("flag text TRUE with blanks") << "isTaxInvoice" << QByteArray(R"(" TRUE ")") << QVariant(true);
    QTest::newRow("flag text 1") << "isTaxInvoice" << QByteArray(R"("1")") << QVariant(true);
    // Any number other than 0 should count as true, not just 1.
    QTest::newRow("flag number 2") << "isTaxInvoice" << QByteArray("2") << QVariant(true);
    QTest::newRow("flag number 0") << "isTaxInvoice" << QByteArray("0") << QVariant(false);
    QTest::newRow("flag text no") << "isTaxInvoice" << QByteArray(R"("no")") << QVariant(false);
    QTest::newRow("flag null") << "isTaxInvoice" << QByteArray("null") << QVariant(false);
    // The content of a list does not matter: even [true] reads as false.
    QTest::newRow("flag list") << "isTaxInvoice" << QByteArray("[true]") << QVariant(false);
    // Texts
    QTest::newRow("text from a number") << "phoneNumber" << QByteArray("9876543210")
                                        << QVariant(QStringLiteral("9876543210"));
    QTest::newRow("text from 91") << "phoneNumber" << QByteArray("91") << QVariant(QStringLiteral("91"));
    // Reading leaves the blanks in place; they are trimmed only when fullName() puts the name
    // together.
    QTest::newRow("text kept with blanks")
        << "firstName" << QByteArray(R"("  Ravi")") << QVariant(QStringLiteral("  Ravi"));
    QTest::newRow("text missing") << "firstName" << QByteArray() << QVariant(QString());
    QTest::newRow("text null") << "firstName" << QByteArray("null") << QVariant(QString());
    // A flag becomes its JSON word, whereas an object in the next row gives an empty text.
    QTest::newRow("text from a flag") << "email" << QByteArray("false") << QVariant(QStringLiteral("false"));
    QTest::newRow("text from an object") << "email" << QByteArray(R"({"a":1})") << QVariant(QString());
}

void TestCreditRecords::readingRules()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(QVariant, expected);
    Json map = Json::object();
    // An empty value leaves the key out altogether, which is a different case from a key holding
    // null; the table has rows for both.
    if (!value.isEmpty())
        map[key.toStdString()] = Json::parse(value.toStdString());
    const QVariant read = fieldOf(CreditCustomer::fromJson(map), key);
    // The type is compared first, because QVariant can find an int and a double of the same value
    // equal, such as 30 and 30.0.
    QCOMPARE(read.typeId(), expected.typeId());
    QCOMPARE(read, expected);
}

void TestCreditRecords::listsKeepOnlyObjects()
{
    // An object where the list belongs gives no customers, yet the rest of the record is still
    // read: the text "3" becomes the count 3.
    const Json notAList = Json::parse(R"({"customers":{"firstName":"Ravi"},"creditCustomersCount":"3"})");
    QVERIFY(credit::CreditCustomerModel::fromJson(notAList).customers.isEmpty());
    QCOMPARE(credit::CreditCustomerModel::fromJson(notAList).creditCustomersCount, 3);

    // Of the six elements only the two objects survive, in their order; the number, the text, the
    // null and the inner list are dropped without failing the whole record.
    const Json mixed = Json::parse(
        R"({"customers":[1,{"firstName":"Ravi"},"x",null,[],{"firstName":"Anita"}],
            "totalPending":"250.5"})");
    const credit::CreditCustomerModel model = credit::CreditCustomerModel::fromJson(mixed);
    QCOMPARE(model.customers.size(), qsizetype(2));
    QCOMPARE(model.customers.at(0).firstName, QStringLiteral("Ravi"));
    QCOMPARE(model.customers.at(1).firstName, QStringLiteral("Anita"));
    QCOMPARE(model.totalPending, 250.5);

    // The ledger follows the same rule: the 7 is dropped and one line remains.
    const Json ledger = Json::parse(R"({"ledger":[{"type":"Use Credit","debit":5},7]})");
    QCOMPARE(credit::CustomerLedgerModel::fromJson(ledger).ledger.size(), qsizetype(1));
}

void TestCreditRecords::derivedValues()
{
    CreditCustomer c;
    // With both names empty, no lone blank may be left over from joining them.
    QCOMPARE(c.fullName(), QString());
    c.firstName = QStringLiteral("  Ravi");
    QCOMPARE(c.fullName(), QStringLiteral("Ravi"));
    // Blanks at the outer ends go and one stays between the names: "  Ravi" and "Menon " give
    // "Ravi Menon".
    c.lastName = QStringLiteral("Menon ");
    QCOMPARE(c.fullName(), QStringLiteral("Ravi Menon"));

    for (const char *active : {"Active", "ACTIVE", "active"}) {
        c.status = QString::fromLatin1(active);
        QVERIFY2(c.isActive(), active);
    }
    // Case is ignored but blanks are not, so "Active " with a trailing blank is not active, unlike
    // the flag texts, which are trimmed.
    for (const char *inactive : {"inactive", "", "Active "}) {
        c.status = QString::fromLatin1(inactive);
        QVERIFY2(!c.isActive(), inactive);
    }

    c.customerType = QStringLiteral("cOMPANY");
    QCOMPARE(c.customerTypeEnum(), credit::CustomerType::company);
    // The whole text has to match, so "Company Ltd" is no company; whatever is not recognised
    // counts as an individual.
    for (const char *other : {"", "Individual", "Company Ltd"}) {
        c.customerType = QString::fromLatin1(other);
        QCOMPARE(c.customerTypeEnum(), credit::CustomerType::individual);
    }

    credit::LedgerItemModel line;
    // The two amounts differ, 40 and 25, so that amount() shows which one it chose.
    line.debit = 40;
    line.receivePayment = 25;
    // The ledger types are matched with their case, unlike the status. In small letters this one
    // is neither kind, and amount() falls back to the debit of 40.
    line.type = QStringLiteral("payment received");
    QVERIFY(!line.isPaymentReceived());
    QVERIFY(!line.isCreditUsed());
    QCOMPARE(line.amount(), 40.0);
    line.type = QStringLiteral("Payment Received");
    QVERIFY(line.isPaymentReceived());
    QCOMPARE(line.amount(), 25.0);
    line.type = QStringLiteral("Use Credit");
    QVERIFY(line.isCreditUsed());
    QCOMPARE(line.amount(), 40.0);
}

void TestCreditRecords::datesAndDefaults()
{
    // One line for each form of date: without a zone, day first, null, in UTC, and the date alone.
    const Json lines = Json::parse(R"({"ledger":[{"date":"2026-04-02T13:10:00"},{"date":"02/04/2026"},
        {"date":null},{"date":"2026-04-02T13:10:00Z"},{"date":"2026-04-02"}]})");
    const QList<credit::LedgerItemModel> ledger = credit::CustomerLedgerModel::fromJson(lines).ledger;
    // A date that cannot be read empties only its own field; the line itself stays in the ledger.
    QCOMPARE(ledger.size(), qsizetype(5));
    QVERIFY(ledger.at(0).date.has_value());
    // A time without a zone is taken as local time, so 13:10 stays 13:10 wherever the test runs.
    QCOMPARE(ledger.at(0).date->timeSpec(), Qt::LocalTime);
    QCOMPARE(*ledger.at(0).date, QDateTime(QDate(2026, 4, 2), QTime(13, 10)));
    QVERIFY(!ledger.at(1).date.has_value());
    QVERIFY(!ledger.at(2).date.has_value());
    // The trailing Z marks UTC. Both sides are compared in UTC, so the zone of the machine has no
    // influence.
    QCOMPARE(ledger.at(3).date->toUTC(), QDateTime(QDate(2026, 4, 2), QTime(13, 10), Qt::UTC));
    QCOMPARE(ledger.at(4).date->date(), QDate(2026, 4, 2));

    // A missing status is "Active" for a receive-payment row only.
    QCOMPARE(credit::ReceivePaymentModel::fromJson(Json::object()).status, QStringLiteral("Active"));
    QCOMPARE(credit::CustomerLedgerModel::fromJson(Json::object()).status, QString());
    // empty() sets the status itself, while reading an empty object leaves it blank, so the two
    // are not interchangeable.
    QCOMPARE(credit::CustomerLedgerModel::empty().status, QStringLiteral("Active"));

    credit::ReceivePaymentModel row = credit::ReceivePaymentModel::fromJson(
        Json::parse(R"({"tablorixCustomerId":"7","outstandingAmount":90,"dueDate":"2026-05-01T00:00:00"})"));
    // The amount goes from 90 to 15 in the copy. Setting the same 15 in the original below and
    // comparing the two shows that every other compared field was carried over.
    const credit::ReceivePaymentModel paid = row.copyWith(15);
    QCOMPARE(paid.outstandingAmount, 15.0);
    row.outstandingAmount = 15;
    QCOMPARE(paid, row);
}

// Whole texts are compared, so a moved, renamed or missing key fails, and so does a changed number
// type: amounts are written as 200.0, days as 45.
void TestCreditRecords::jsonFormsKeepKeyOrder()
{
    const CreditCustomer c = customerNamed(7001, "Ravi", 1000);
    QCOMPARE(QString::fromStdString(c.toJson().dump()),
             QStringLiteral(
                 R"({"tablorixCustomerId":7001,"firstName":"Ravi","lastName":"Menon","phoneNumber":"9847012345",)"
                 R"("email":"ravi@example.test","country":"India","countryCode":"+91",)"
                 R"("address":"14 Marine Drive, Kochi","whatsappNumber":"9847012345","whatsappCountryCode":"+91",)"
                 R"("carNumber":"KL-07","customerType":"Company","creditLimit":1234.56,)"
                 R"("creditUsed":200.0,"availableCredit":1000.0,"paymentTerms":45,"isTaxInvoice":true,)"
                 R"("gstNumber":"32ABCDE1234F1Z5","taxLabel":"GSTIN","status":"Active"})"));
    // Reading back what was written has to give an equal record, so the two directions must be
    // changed together.
    QCOMPARE(CreditCustomer::fromJson(c.toJson()), c);

    credit::CreditCustomerModel model;
    model.totalGivenCredit = 10;
    model.creditCustomersCount = 1;
    model.customers = {c};
    // The totals and the nested customers have to survive as well.
    QCOMPARE(credit::CreditCustomerModel::fromJson(model.toJson()), model);

    credit::LedgerItemModel line;
    line.type = QStringLiteral("Use Credit");
    line.debit = 12;
    // A line without a date still writes the key, with null; the other unset fields appear as ""
    // or 0.
    QCOMPARE(QString::fromStdString(line.toJson().dump()),
             QStringLiteral(R"({"date":null,"orderType":"","orderNumber":"","type":"Use Credit","debit":12.0,)"
                            R"("receivePayment":0.0,"balance":0.0,"createdBy":0,"cashierId":0,"cashierName":""})"));
    // Now with a date set, which has to come back as the same local time.
    line.date = QDateTime(QDate(2026, 4, 2), QTime(13, 10));
    QCOMPARE(credit::LedgerItemModel::fromJson(line.toJson()), line);
}

// The save request has a key order of its own, with the country directly after the id, and it
// leaves out creditUsed and availableCredit.
void TestCreditRecords::saveRequestCarriesTheCustomer()
{
    const credit::SaveCustomerRequest request = credit::toSaveRequest(customerNamed(7001, "Ravi", 1000));
    // The two arguments are not part of the customer: 1001 is written first as shopId and 2 last
    // as cashierId.
    QCOMPARE(QString::fromStdString(request.toJson(1001, 2).dump()),
             QStringLiteral(
                 R"({"shopId":1001,"tablorixCustomerId":7001,"country":"India","firstName":"Ravi","lastName":"Menon",)"
                 R"("phoneNumber":"9847012345","email":"ravi@example.test","countryCode":"+91",)"
                 R"("address":"14 Marine Drive, Kochi","whatsappNumber":"9847012345","whatsappCountryCode":"+91",)"
                 R"("carNumber":"KL-07","creditLimit":1234.56,"paymentTerms":45,"status":"Active",)"
                 R"("customerType":"Company","isTaxInvoice":true,"gstNumber":"32ABCDE1234F1Z5","taxLabel":"GSTIN",)"
                 R"("cashierId":2})"));
}

void TestCreditRecords::storedCopyRoundTrip()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    // The same order as in the program's use of the store: init, then the adapters, then the box.
    shop::registerPeopleAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(shop::kCreditCustomerBox)).ok());
    const credit::CreditCustomerLocalDataSource local(store);
    // An open box with nothing saved gives no value, which differs from a saved list without
    // customers.
    QVERIFY(!local.getCreditCustomers());

    credit::CreditCustomerModel first;
    first.customers = {customerNamed(1, "Ravi", 10)};
    credit::CreditCustomerModel second;
    second.totalGivenCredit = 5000.25;
    second.totalPending = 1250.5;
    second.overdueAmount = 99.99;
    second.creditCustomersCount = 7;
    // An available credit of -20 has to come back as it is, without being raised to 0.
    second.customers = {customerNamed(2, "Anita", 0.5), customerNamed(3, "Joseph", -20)};
    local.saveCreditCustomers(credit::toOffline(first));
    // The second save has to replace the first. The lists differ in length, ids and totals, so
    // that any remainder of the first would show.
    local.saveCreditCustomers(credit::toOffline(second));

    // Looks into the box itself: two saves leave one record, so the copy does not grow with each
    // load.
    const auto box = store.box<shop::OfflineCreditCustomerModel>(QString::fromLatin1(shop::kCreditCustomerBox));
    QCOMPARE(box.size(), qsizetype(1));
    const std::optional<shop::OfflineCreditCustomerModel> stored = local.getCreditCustomers();
    QVERIFY(stored);
    // Id 2 belongs to the second list; the first held only id 1.
    QCOMPARE(stored->customers.first().customerId, 2);
    // toApi() has to undo toOffline() completely, totals included, or the list shown offline would
    // differ from the one last loaded.
    QCOMPARE(credit::toApi(*stored), second);
}

void TestCreditRecords::paymentTermDays()
{
    // Only a custom term uses the number of days handed in, and without one it gives 0.
    QCOMPARE(credit::toInt(credit::PaymentTerm::custom, 45), 45);
    QCOMPARE(credit::toInt(credit::PaymentTerm::custom), 0);
    // A fixed term ignores the extra argument: 15 and not 45.
    QCOMPARE(credit::toInt(credit::PaymentTerm::days15, 45), 15);
    QCOMPARE(credit::toInt(credit::PaymentTerm::days7), 7);
    QCOMPARE(credit::toInt(credit::PaymentTerm::days30), 30);
    // The text is matched with its case, and one that is not recognised falls back to onSale.
    QCOMPARE(credit::taxBasisFromText(QStringLiteral("onpayment")), credit::TaxBasis::onSale);
    // The text written for a basis has to read back as the same basis. onPayment is used because
    // onSale would also pass through the fallback.
    QCOMPARE(credit::taxBasisFromText(credit::taxBasisText(credit::TaxBasis::onPayment)), credit::TaxBasis::onPayment);
}

// The records need no window, so the test runs without the GUI part of Qt.
QTEST_GUILESS_MAIN(TestCreditRecords)
#include "tst_credit_records.moc"
