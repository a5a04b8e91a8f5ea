// The receive-payment state: the search over the customers who owe money,
// the download's outcomes, the payment methods offered, a submission that
// lowers only its customer's row (never below 0) or, refused, changes
// nothing but the toast, and one whose reply never comes, after which the
// balance is downloaded before another payment is sent.

#include "credit_form_test_support.h"

#include "admin_module/credit_module/payment/receive_payment_provider.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;
using credit::LoadState;
using credit::PaymentSubmission;
using credit::ReceivePaymentModel;
using credit::ReceivePaymentProvider;
using creditformtest::clientAt;
using creditformtest::kOwingPath;
using creditformtest::kPayPath;
using creditformtest::newestToast;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Drives a ReceivePaymentProvider against a fake HTTP server and a local store, and checks its
// rows, its signals, the toasts and the requests the server recorded. initTestCase sets up what
// the whole run shares: preferences, server, client and the window for toasts. init then runs
// before every data row, with a new store and repository and the two default replies put back, so
// a reply changed by one test does not reach the next. Except for paymentMethods, the tests start
// from loaded(), which has already downloaded the three customers below, so their request counts
// include that download.
const QByteArray kRows = R"({"data":[
  {"tablorixCustomerId":1,"customerName":"Ravi Menon","phoneNumber":"9847012345","countryCode":"+91",
   "outstandingAmount":1250.5},
  {"tablorixCustomerId":2,"customerName":"Harbour Catering","phoneNumber":"5550142","countryCode":"+1",
   "outstandingAmount":8400},
  {"tablorixCustomerId":3,"customerName":"","phoneNumber":"5550178","countryCode":"+1","outstandingAmount":40}]})";

// Keeps the order of the rows, so a comparison with a list of ids checks the order as well as the
// membership.
QList<int> idsOf(const QList<ReceivePaymentModel> &rows)
{
    QList<int> ids;
    for (const ReceivePaymentModel &row : rows)
        ids.append(row.tablorixCustomerId);
    return ids;
}

// The status decides whether the provider offers the method: in paymentMethods the two with status
// 1 are offered and the one with 0 is not. The creation date is fixed, so a record does not depend
// on the clock.
shop::OfflinePaymentMethodDataModel method(int id, const QString &name, int status)
{
    shop::OfflinePaymentMethodDataModel out;
    out.id = id;
    out.shopId = 1001;
    out.paymentMethodName = name;
    out.status = status;
    out.createdDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    return out;
}

}   // namespace

class TestReceivePayment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void search_data();
    void search();
    void downloadOutcomes_data();
    void downloadOutcomes();
    void paymentMethods();
    void submitLowersOnlyItsRow_data();
    void submitLowersOnlyItsRow();
    void refusedSubmitChangesNothing();
    void timedOutPaymentIsNotSentAgain_data();
    void timedOutPaymentIsNotSentAgain();

private:
    std::unique_ptr<ReceivePaymentProvider> loaded();

    QTemporaryDir m_dir;
    // Numbers the store folders, boxes1, boxes2 and so on, so payment methods stored by one test
    // are not there for the next.
    int m_run = 0;
    FakeHttpServer m_server;
    // The repository is given this client and the store by address. Members are destroyed in
    // reverse order of declaration, so the client and the store have to stay declared before it.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<credit::CreditRepository> m_repository;
    std::unique_ptr<settings::PaymentMethodLocalDataSource> m_methods;
    QWidget m_toasts;
};

void TestReceivePayment::initTestCase()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // Both ids come back in the body of a payment: submitLowersOnlyItsRow expects the shop id as
    // the string "1001" and the user id as cashierId, the number 12.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("12"))));
    QVERIFY(m_server.start());
    // The client is built from the server's address, so the server has to be started first.
    m_client = clientAt(m_server.baseUrl());
    // Toasts need a window to show on.
    m_toasts.resize(800, 600);
    m_toasts.show();
    CustomToast::setHost(&m_toasts);
}

void TestReceivePayment::init()
{
    // A toast left by the previous test could otherwise be the one newestToast() reads.
    CustomToast::closeAll();
    m_store = std::make_unique<localdb::LocalStore>();
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    creditformtest::openCreditBoxes(*m_store, folder);
    // A check that fails inside a helper returns only from that helper, so init has to ask for the
    // result itself before it builds on the store.
    if (QTest::currentTestFailed())
        return;
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), *m_store);
    // Kept short because the tests with a reply that never comes have to wait until the request
    // times out.
    m_repository->setTimeout(300ms);
    m_methods = std::make_unique<settings::PaymentMethodLocalDataSource>(*m_store);
    // The tests compare exact request counts, so these start at zero for every data row.
    m_server.clearRequests();
    m_server.reply("GET", kOwingPath, CannedReply::json(kRows));
    m_server.reply("POST", kPayPath, CannedReply::json(R"({"success":true})"));
}

// Waits until the download has ended, but checks nothing: a test that depends on its success has
// to check the state or the rows itself. A signal connected to the returned provider does not see
// the changes of this first download.
std::unique_ptr<ReceivePaymentProvider> TestReceivePayment::loaded()
{
    auto provider = std::make_unique<ReceivePaymentProvider>(*m_repository, *m_methods);
    QCoro::waitFor(provider->fetchReceivePaymentCustomers());
    return provider;
}

void TestReceivePayment::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("visible");

    QTest::newRow("empty: all in server order") << "" << QList<int>{1, 2, 3};
    // The query is trimmed and compared without regard to case, so this finds "Harbour Catering".
    QTest::newRow("capitals and blanks") << "  HARBOUR " << QList<int>{2};
    QTest::newRow("part of a name") << "men" << QList<int>{1};
    // Found in the phone numbers 5550142 and 5550178, but not in 9847012345.
    QTest::newRow("digits") << "555" << QList<int>{2, 3};
    QTest::newRow("nameless by phone") << "0178" << QList<int>{3};
    // Name and phone number are searched, not the country code joined to the number: customer 2
    // has "+1" and "5550142" apart, so nothing matches.
    QTest::newRow("country code in front") << "+15550142" << QList<int>{};
}

void TestReceivePayment::search()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, visible);
    auto provider = loaded();
    QCOMPARE(provider->loadState(), LoadState::success);
    int notified = 0;
    connect(provider.get(), &ReceivePaymentProvider::changed, this, [&notified] { ++notified; });
    provider->search(query);
    provider->search(query + QStringLiteral("  "));   // the same once trimmed
    QCOMPARE(idsOf(provider->visiblePayments()), visible);
    // Only a query that differs after trimming is announced. "men" and then "men  " give one
    // signal; an empty query equals the one the provider starts with, so neither call gives any.
    QCOMPARE(notified, query.trimmed().isEmpty() ? 0 : 1);
}

void TestReceivePayment::downloadOutcomes_data()
{
    QTest::addColumn<int>("kind");   // 0 refused, 1 no connection, 2 time-out
    // A localization key, which the test looks up before comparing it with the provider's message.
    QTest::addColumn<QString>("message");

    QTest::newRow("status 500") << 0 << "credit_customer_failed_to_load_customers";
    QTest::newRow("no connection") << 1 << "credit_customer_no_internet_connection";
    QTest::newRow("time-out") << 2 << "credit_customer_request_timed_out";
}

void TestReceivePayment::downloadOutcomes()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    // A download that succeeds comes first, so there are rows that the failing one could lose.
    auto provider = loaded();
    QCOMPARE(provider->payments().size(), 3);

    // Declared in the order client, repository, provider, so that they are destroyed the other way
    // round and none outlives what it was built on.
    std::unique_ptr<ApiClient> closed;
    std::unique_ptr<credit::CreditRepository> offline;
    ReceivePaymentProvider *failing = provider.get();
    std::unique_ptr<ReceivePaymentProvider> other;
    if (kind == 0) {
        m_server.reply("GET", kOwingPath, CannedReply::json(R"({"message":"boom"})", 500));
    } else if (kind == 1) {
        // A missing connection needs a client with another address, and so a repository and a
        // provider of its own. That provider has never loaded any rows, which is why the last
        // check is left to the other two cases.
        closed = clientAt(FakeHttpServer::closedBaseUrl());
        offline = std::make_unique<credit::CreditRepository>(closed.get(), *m_store);
        other = std::make_unique<ReceivePaymentProvider>(*offline, *m_methods);
        failing = other.get();
    } else {
        CannedReply never;
        never.never = true;
        m_server.reply("GET", kOwingPath, never);
    }
    QList<LoadState> states;
    connect(failing, &ReceivePaymentProvider::changed, this, [&] { states.append(failing->loadState()); });
    QCoro::waitFor(failing->fetchReceivePaymentCustomers());
    // The whole list is compared, so one signal more or less than these two also fails the test.
    QCOMPARE(states, (QList<LoadState>{LoadState::loading, LoadState::error}));
    QCOMPARE(failing->errorMessage().value_or(QString()), l10n::tr(message.toLatin1().constData()));
    if (failing == provider.get())
        QCOMPARE(provider->payments().size(), 3);   // the previous rows stay
}

void TestReceivePayment::paymentMethods()
{
    ReceivePaymentProvider provider(*m_repository, *m_methods);
    provider.loadPaymentMethods();
    QVERIFY(provider.paymentMethods().isEmpty());
    QVERIFY(!provider.selectedPaymentMethod());

    // The box belongs to the store that m_methods reads, so what is put here is seen by the next
    // loadPaymentMethods().
    auto box = m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox));
    const localdb::Status put = box.put(1, method(1, QStringLiteral("Cash"), 1));
    QVERIFY2(put.ok(), qPrintable(put.error()));
    QVERIFY(box.put(2, method(2, QStringLiteral("Retired"), 0)).ok());
    QVERIFY(box.put(3, method(3, QStringLiteral("Card"), 1)).ok());
    provider.loadPaymentMethods();
    QCOMPARE(provider.paymentMethods().size(), 2);
    QCOMPARE(provider.selectedPaymentMethod()->paymentMethodName, QStringLiteral("Cash"));
    // Index 1 is "Card", since "Retired" is left out of the list. Choosing something other than
    // the first makes the reset below visible.
    provider.selectPaymentMethod(provider.paymentMethods().at(1));
    // Each opening picks the first stored method again...
    provider.loadPaymentMethods();
    QCOMPARE(provider.selectedPaymentMethod()->paymentMethodName, QStringLiteral("Cash"));
    provider.selectPaymentMethod(provider.paymentMethods().at(1));
    // ...but with none stored any more, the earlier choice stays.
    QVERIFY(box.clear().ok());
    provider.loadPaymentMethods();
    QVERIFY(provider.paymentMethods().isEmpty());
    QCOMPARE(provider.selectedPaymentMethod()->paymentMethodName, QStringLiteral("Card"));
}

void TestReceivePayment::submitLowersOnlyItsRow_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("left");

    QTest::newRow("part") << 250.5 << 1000.0;
    QTest::newRow("whole: the row stays at 0") << 1250.5 << 0.0;
    // 1250.5 - 1300 would be -49.5; the row shows 0 instead.
    QTest::newRow("above: never negative") << 1300.0 << 0.0;
}

void TestReceivePayment::submitLowersOnlyItsRow()
{
    QFETCH(double, amount);
    QFETCH(double, left);
    auto provider = loaded();
    // A copy taken before the payment, so it still holds the old values when the row is compared
    // with it afterwards.
    const ReceivePaymentModel ravi = provider->payments().at(0);
    QList<bool> submitting;
    connect(provider.get(), &ReceivePaymentProvider::changed, this,
            [&] { submitting.append(provider->isSubmitting()); });
    QCOMPARE(QCoro::waitFor(provider->submitPayment(ravi, QStringLiteral("Cash"), QStringLiteral("by hand"), amount)),
             PaymentSubmission::recorded);
    QVERIFY(provider->paymentRecorded());
    QVERIFY(!provider->isSubmitting());
    // Only the first and the last signal are checked, so the provider may announce further changes
    // in between.
    QCOMPARE(submitting.first(), true);
    QCOMPARE(submitting.last(), false);
    QCOMPARE(idsOf(provider->payments()), (QList<int>{1, 2, 3}));
    QCOMPARE(provider->payments().at(0).outstandingAmount, left);
    QCOMPARE(provider->payments().at(0).customerName, ravi.customerName);
    QCOMPARE(provider->payments().at(1).outstandingAmount, 8400.0);

    const QList<testsupport::RecordedRequest> posts = m_server.requestsTo(kPayPath);
    QCOMPARE(posts.size(), 1);
    const auto body = nlohmann::ordered_json::parse(posts.first().body.toStdString());
    // ordered_json keeps the order of the keys, so this fixes the order of the fields too. The
    // expected amount is printed by the same library, so 1300 reads "1300.0" on both sides.
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral(R"({"shopId":"1001","tablorixCustomerId":1,"amount":%1,"paymentMethod":"Cash",)"
                            R"("remarks":"by hand","cashierId":12})")
                 .arg(QString::fromStdString(nlohmann::ordered_json(amount).dump())));
    // No new download: the row shows what the submission knows.
    QCOMPARE(m_server.requestsTo(kOwingPath).size(), 1);
}

void TestReceivePayment::refusedSubmitChangesNothing()
{
    auto provider = loaded();
    // Differs from the default reply only in its status: a 201 counts as not recorded even though
    // the body says success.
    m_server.reply("POST", kPayPath, CannedReply::json(R"({"success":true})", 201));
    const QList<ReceivePaymentModel> before = provider->payments();
    QCOMPARE(QCoro::waitFor(provider->submitPayment(before.at(1), QStringLiteral("Cash"), QString(), 100)),
             PaymentSubmission::notRecorded);
    QCOMPARE(provider->payments(), before);
    QVERIFY(!provider->paymentRecorded());
    QVERIFY(!provider->isSubmitting());
    QCOMPARE(newestToast(), l10n::tr("something_went_wrong_please_try_again"));
    // A reply did come, so the outcome is known and the customer's next payment is not held back.
    QVERIFY(!provider->isOutcomeUnknown(before.at(1).tablorixCustomerId));
}

void TestReceivePayment::timedOutPaymentIsNotSentAgain_data()
{
    QTest::addColumn<bool>("balanceReloads");

    QTest::newRow("the balance reloads") << true;
    QTest::newRow("the balance cannot be reloaded at first") << false;
}

// The server may have taken a payment whose reply never came: the balance
// is downloaded before anything more is sent, and the toast says so.
void TestReceivePayment::timedOutPaymentIsNotSentAgain()
{
    QFETCH(bool, balanceReloads);
    auto provider = loaded();
    const ReceivePaymentModel harbour = provider->payments().at(1);
    CannedReply never;
    never.never = true;
    m_server.reply("POST", kPayPath, never);
    // As the server holds it after taking the payment.
    const QByteArray paid = R"({"data":[
      {"tablorixCustomerId":1,"customerName":"Ravi Menon","outstandingAmount":1250.5},
      {"tablorixCustomerId":2,"customerName":"Harbour Catering","outstandingAmount":8395}]})";
    // The balance is 8400 - 5 = 8395, and customer 3 is no longer in the list. When the reload
    // fails, the status 500 leaves the provider with its old rows.
    m_server.reply("GET", kOwingPath, balanceReloads ? CannedReply::json(paid) : CannedReply::json("{}", 500));
    QList<bool> submitting;
    connect(provider.get(), &ReceivePaymentProvider::changed, this,
            [&] { submitting.append(provider->isSubmitting()); });

    QCOMPARE(QCoro::waitFor(provider->submitPayment(harbour, QStringLiteral("Cash"), QString(), 5)),
             PaymentSubmission::unknown);
    QCOMPARE(m_server.requestsTo(kPayPath).size(), 1);
    // One download by loaded() and one made within submitPayment() after the time-out, finished
    // before the call returns.
    QCOMPARE(m_server.requestsTo(kOwingPath).size(), 2);
    // Busy from the payment to the end of the download.
    QCOMPARE(submitting.first(), true);
    QCOMPARE(submitting.last(), false);
    QVERIFY(!provider->paymentRecorded());
    if (balanceReloads) {
        QCOMPARE(newestToast(), l10n::tr("credit_customer_payment_may_be_recorded"));
        QVERIFY(!provider->isOutcomeUnknown(2));
        QCOMPARE(provider->owingRow(2)->outstandingAmount, 8395.0);
        // The downloaded list replaces the rows and is not merged into them, so a customer it
        // leaves out is gone.
        QVERIFY(!provider->owingRow(3));
        return;
    }
    QCOMPARE(newestToast(), l10n::tr("credit_customer_payment_may_be_recorded_no_balance"));
    // The mark stays until a download succeeds; the row still shows 8400, which may be out of
    // date.
    QVERIFY(provider->isOutcomeUnknown(2));
    QCOMPARE(provider->owingRow(2)->outstandingAmount, 8400.0);

    // The next submission for that customer downloads and sends nothing...
    m_server.reply("GET", kOwingPath, CannedReply::json(paid));
    // The server would now accept a payment, so the count of 1 below shows that the provider
    // itself held it back.
    m_server.reply("POST", kPayPath, CannedReply::json(R"({"success":true})"));
    // Passes the old row with 8400 again. The result is unknown although nothing is sent this
    // time: it still speaks of the earlier payment.
    QCOMPARE(QCoro::waitFor(provider->submitPayment(harbour, QStringLiteral("Cash"), QString(), 5)),
             PaymentSubmission::unknown);
    QCOMPARE(m_server.requestsTo(kPayPath).size(), 1);
    QCOMPARE(newestToast(), l10n::tr("credit_customer_payment_may_be_recorded"));
    QVERIFY(!provider->isOutcomeUnknown(2));
    QCOMPARE(provider->owingRow(2)->outstandingAmount, 8395.0);
    // ...and, with the balance known, a payment goes as any other.
    QCOMPARE(QCoro::waitFor(provider->submitPayment(*provider->owingRow(2), QStringLiteral("Cash"), QString(), 5)),
             PaymentSubmission::recorded);
    // The payment that timed out and this one; the submission between them added none.
    QCOMPARE(m_server.requestsTo(kPayPath).size(), 2);
}

// Creates the QApplication before the test object, which the widget member m_toasts needs.
QTEST_MAIN(TestReceivePayment)
#include "tst_receive_payment.moc"
