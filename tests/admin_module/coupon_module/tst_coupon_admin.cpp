// The back office's coupons: what the form builds and sends, its validity,
// and the coupons it makes, switches and deletes on the back end's
// stand-in reaching the checkout's offered list; failures that leave the
// list as it was and say so.

#include "admin_module/coupon_module/coupon_provider.h"
#include "coupon_test_boxes.h"
#include "admin_module/coupon_module/model/coupon_texts.h"
#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

using Json = nlohmann::ordered_json;

// Every time in these tests is reckoned from this fixed moment, never from the system clock, so
// expiry checks give the same result on any day. It is local time without a zone, the form in
// which expiries are sent.
const QDateTime kNow = QDateTime(QDate(2026, 5, 20), QTime(12, 0));

// The coupon's entry in the stand-in's store, by code; null when none.
Json storedCoupon(const BackendStub &stub, const QString &code)
{
    // The loop runs over a copy of the list; a store without "coupons" yields an empty array, so
    // the search ends in null instead of throwing.
    for (const Json &c : stub.seed().value("coupons", Json::array()))
        if (c.value("couponcode", std::string()) == code.toStdString())
            return c;
    // The nullptr turns into a JSON null, which a caller tests with is_null(); calling value() on
    // it would throw.
    return nullptr;
}

// Keeps the order of the list, so an index found among the codes is also the coupon's index in the
// list passed in.
QStringList codesOf(const QList<coupon::CouponModel> &coupons)
{
    QStringList codes;
    for (const coupon::CouponModel &c : coupons)
        codes << c.couponCode;
    return codes;
}

}   // namespace

class TestCouponAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void formValidity_data();
    void formValidity();
    void methodsInTheOrderTicked();
    void requestBody();
    void listTextsUseTheShopCurrency();
    void createdCouponIsOfferedAtTheCounter();
    void editKeepsAnAbsentExpiry();
    void switchAndDeleteOnTheBackEnd();
    void failedWritesChangeNothing_data();
    void failedWritesChangeNothing();

private:
    QList<shop::CouponModel> offeredAtTheCounter(const QDateTime &at) const;
    void addThroughTheForm(coupon::CouponProvider &provider, const coupon::CouponFormTexts &texts, bool percentage,
                           const QDateTime &now);

    // Declared first and so destroyed last: the prefs file and the box folders of the members
    // below lie in it.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    coupontest::Boxes m_boxes;
    std::unique_ptr<coupon::CouponRepository> m_repository;
    // Numbers the box folders: raised before use, so the first test opens boxes1, the next boxes2.
    int m_run = 0;
};

void TestCouponAdmin::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    // Set before AppPref::init(), so that the prefs are kept in the temporary directory from the
    // start.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The shop id is what requestBody() expects back as the body's shop_id.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestCouponAdmin::init()
{
    CustomToast::closeAll();
    standin::start(m_stub, m_port);
    // A failed QVERIFY in a helper returns only from that helper, so the caller has to ask before
    // it goes on with a half-built setup.
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    // Dropped before openIn(), which destroys the data source this repository was built on.
    m_repository.reset();
    m_boxes.openIn(folder);
    if (QTest::currentTestFailed())
        return;
    m_repository = std::make_unique<coupon::CouponRepository>(*m_client, *m_boxes.local);
}

// Only the box is read and nothing is fetched, so a change shows here only if the provider's calls
// also wrote it to the local copy. Expiry is judged at the time given.
QList<shop::CouponModel> TestCouponAdmin::offeredAtTheCounter(const QDateTime &at) const
{
    // What the checkout's repository reads from the local copy.
    return shop::offerableCoupons(m_boxes.box(), at);
}

// Follows the form's order: the choices are set on the provider first, then the texts are
// validated, and only then is the coupon built from both. Callers fetch the list beforehand and
// must check currentTestFailed() afterwards.
void TestCouponAdmin::addThroughTheForm(coupon::CouponProvider &provider, const coupon::CouponFormTexts &texts,
                                        bool percentage, const QDateTime &now)
{
    provider.clearEditData();
    // True stands for an amount, false for a percentage, hence the negation; the same flag goes to
    // validateForm() as its isAmount argument.
    provider.setDiscountType(!percentage);
    provider.setApplicableFor(1);
    // toggleMethod() takes a ticked method off again, so a second add through the same provider
    // must start with none ticked to end with 1 and 2.
    provider.clearMethod();
    provider.toggleMethod(1);
    provider.toggleMethod(2);
    provider.validateForm(texts.code, texts.name, texts.description, texts.discount, !percentage, texts.minimumAmount);
    QVERIFY(provider.isFormValid());
    QVERIFY(QCoro::waitFor(provider.addCoupon(provider.couponFromForm(texts, now))));
}

// The rows sit on both sides of each limit: a percentage may reach 100 and an amount may equal the
// minimum order, while 100.5 % or 51 against a minimum of 50 fails. A blank minimum is not read as
// 0.
void TestCouponAdmin::formValidity_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("isAmount");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("valid");
    QTest::newRow("percentage of 100") << "NEW"
                                       << "100" << false << "0" << false << true;
    QTest::newRow("percentage above 100") << "NEW"
                                          << "100.5" << false << "0" << false << false;
    QTest::newRow("amount at the minimum") << "NEW"
                                           << "50" << true << "50" << false << true;
    QTest::newRow("amount above the minimum") << "NEW"
                                              << "51" << true << "50" << false << false;
    QTest::newRow("discount not a number") << "NEW"
                                           << "1.2.3" << false << "0" << false << false;
    QTest::newRow("minimum blank") << "NEW"
                                   << "5" << false << "  " << false << false;
    // Trimmed and compared without regard to case, this is the seed's WELCOME10.
    QTest::newRow("code taken, other case and blanks") << "  welcome10 "
                                                       << "5" << false << "0" << false << false;
    // Edit mode alone lets the code pass here; no editing coupon is set.
    QTest::newRow("own code while editing") << "WELCOME10"
                                            << "5" << false << "0" << true << true;
}

void TestCouponAdmin::formValidity()
{
    QFETCH(QString, code);
    QFETCH(QString, discount);
    QFETCH(bool, isAmount);
    QFETCH(QString, minimum);
    QFETCH(bool, editing);
    coupon::CouponProvider provider(*m_repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    // The rows about a taken code prove something only when the list really holds that code.
    QVERIFY(codesOf(provider.coupons()).contains(QStringLiteral("WELCOME10")));
    provider.setIsEditMode(editing);
    int told = 0;
    // Connected after the fetch, so only the change made by validateForm() is counted. A form
    // starts as not valid: a valid row signals once, an invalid one not at all.
    connect(&provider, &coupon::CouponProvider::isFormValidChanged, this, [&told] { ++told; });
    provider.validateForm(code, QStringLiteral("Name"), QStringLiteral("Text"), discount, isAmount, minimum);
    QTEST(provider.isFormValid(), "valid");
    QCOMPARE(told, provider.isFormValid() ? 1 : 0);
}

// The text keeps the order of ticking and is not sorted. Ticking 5 twice adds and removes it,
// which leaves "2, 1".
void TestCouponAdmin::methodsInTheOrderTicked()
{
    coupon::CouponProvider provider(*m_repository);
    provider.toggleMethod(2);
    provider.toggleMethod(1);
    QCOMPARE(provider.methodAsString(), QStringLiteral("2, 1"));
    provider.toggleMethod(5);
    provider.toggleMethod(5);
    QCOMPARE(provider.methodAsString(), QStringLiteral("2, 1"));
    provider.clearMethod();
    QCOMPARE(provider.methodAsString(), QString());
}

void TestCouponAdmin::requestBody()
{
    coupon::CouponProvider provider(*m_repository);
    provider.setDiscountType(false);
    provider.setApplicableFor(3);
    provider.toggleMethod(5);
    // The texts go in as name, code, description, minimum amount and discount, so 20 is the
    // minimum and 10 the discount.
    const coupon::CouponModel c =
        provider.couponFromForm({QStringLiteral(" Lunch "), QStringLiteral("LUNCH"), QStringLiteral("d"),
                                 QStringLiteral("20"), QStringLiteral("10")},
                                kNow);
    // The JSON type keeps keys in the order they were added, which is why the order of the body
    // can be compared as well as its content.
    const Json body = c.toJson();
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    QCOMPARE(keys.join(QLatin1Char(',')),
             QStringLiteral("id,shop_id,type,description,applyon,couponcode,expires,discount_in,discount,availability,"
                            "status,min_order_amount,auto_apply,specific,is_online,order_method,items"));
    QCOMPARE(body["type"], Json(" Lunch "));   // as typed
    QCOMPARE(body["shop_id"], Json("1001"));
    QCOMPARE(body["specific"], Json(3));
    // setDiscountType(false), a percentage, is sent as 1; an amount is 0.
    QCOMPARE(body["discount_in"], Json(1));
    // The form has no field for the count of uses; a new coupon gets 1000.
    QCOMPARE(body["availability"], Json(1000));
    QCOMPARE(body["order_method"], Json("5"));
    QVERIFY(body["items"].is_null());
    // 2028 is a leap year: 365 days lead to 20 May 2027 and 366 more to 20 May 2028, so 730 days
    // end on 19 May.
    QCOMPARE(body["expires"], Json("2028-05-19T12:00:00.000"));   // 730 days on, local, no zone
}

void TestCouponAdmin::listTextsUseTheShopCurrency()
{
    // The prefs are set up once for the whole run, so this currency stays set for the tests that
    // follow.
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("€")));
    coupon::CouponModel c;
    c.discount = QStringLiteral("10");
    c.minOrderAmount = QStringLiteral("25");
    c.discountIn = 1;
    // The same 10 reads as a percentage or as money depending on discountIn. The currency follows
    // a discount but stands before a bill amount.
    QCOMPARE(coupon::discountText(c), QStringLiteral("10 %"));
    c.discountIn = 0;
    QCOMPARE(coupon::discountText(c), QStringLiteral("10 €"));
    QCOMPARE(coupon::billAmountText(c), QStringLiteral("€25"));
}

// A coupon of 10 % made in the back office is what the counter offers and
// takes off; one that has expired is not offered.
void TestCouponAdmin::createdCouponIsOfferedAtTheCounter()
{
    coupon::CouponProvider provider(*m_repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    addThroughTheForm(provider, {"Ten off", "TEN10", "Ten percent", "20", "10"}, true, kNow);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!provider.isSubmitLoading());
    QVERIFY(codesOf(provider.coupons()).contains(QStringLiteral("TEN10")));
    // The stand-in keeps it under the back end's keys.
    const Json kept = storedCoupon(*m_stub, QStringLiteral("TEN10"));
    QCOMPARE(kept.value("specific_to", 0), 1);
    QVERIFY(!kept.contains("specific"));

    QList<shop::CouponModel> offered = offeredAtTheCounter(kNow);
    QVERIFY(codesOf(offered).contains(QStringLiteral("TEN10")));
    // The check above guarantees that the code is found; at() must not be given the -1 of a failed
    // search.
    const shop::CouponModel ten = offered.at(codesOf(offered).indexOf(QStringLiteral("TEN10")));
    QVERIFY(ten.suitsOrder(50, 2));
    QVERIFY(!ten.suitsOrder(19.99, 2));   // below the minimum
    QVERIFY(!ten.suitsOrder(50, 5));      // not for home delivery
    // 10 % of 50.
    QCOMPARE(ten.discountFor(50), 5.0);

    // Made a year earlier, it expired a month ago.
    addThroughTheForm(provider, {"Old", "OLD5", "Expired", "0", "5"}, true, kNow.addDays(-760));
    if (QTest::currentTestFailed())
        return;
    // The back office still lists an expired coupon; expiry only keeps it from the counter.
    QVERIFY(codesOf(provider.coupons()).contains(QStringLiteral("OLD5")));
    offered = offeredAtTheCounter(kNow);
    // Made 760 days before kNow and valid for 730, it ran out 30 days before, on 20 April 2026.
    QVERIFY(!codesOf(offered).contains(QStringLiteral("OLD5")));
    QVERIFY(codesOf(offered).contains(QStringLiteral("TEN10")));
    // The online-only coupon of the seed never reaches the counter.
    QVERIFY(!codesOf(offered).contains(QStringLiteral("WEB2")));
}

// An expiry the back end did not give is not made up and sent back.
void TestCouponAdmin::editKeepsAnAbsentExpiry()
{
    Json seed;
    standin::loadSeed(seed);
    if (QTest::currentTestFailed())
        return;
    for (Json &c : seed["coupons"])
        if (c["couponcode"] == "WELCOME10")
            c.erase("expires");
    standin::Options options;
    options.seed = &seed;
    standin::start(m_stub, m_port, options);
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
    m_repository = std::make_unique<coupon::CouponRepository>(*m_client, *m_boxes.local);

    coupon::CouponProvider provider(*m_repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    const int at = codesOf(provider.coupons()).indexOf(QStringLiteral("WELCOME10"));
    QVERIFY(at >= 0);
    const coupon::CouponModel welcome = provider.coupons().at(at);
    QVERIFY(!welcome.expires.isValid());
    provider.setIsEditMode(true);
    // couponFromForm() carries over from this coupon what the form does not show, such as the
    // count of uses and the missing expiry; kNow therefore adds no expiry here.
    provider.setEditingCoupon(welcome);
    provider.setDiscountType(false);
    provider.setStatus(true);
    provider.setApplicableFor(welcome.specificTo);
    provider.clearMethod();
    provider.toggleMethod(1);
    const coupon::CouponModel edited = provider.couponFromForm(
        {welcome.type, welcome.couponCode, QStringLiteral("Now fifteen"), welcome.minOrderAmount, QStringLiteral("15")},
        kNow);
    QVERIFY(QCoro::waitFor(provider.updateCoupon(edited)));
    // A successful update ends the editing and drops the coupon held for it; a failed one keeps
    // edit mode, as failedWritesChangeNothing() checks.
    QVERIFY(!provider.isEditMode());
    QVERIFY(!provider.editingCoupon());
    const Json kept = storedCoupon(*m_stub, QStringLiteral("WELCOME10"));
    // The key was erased from the seed, so its presence shows that the update wrote it, and the
    // null that no date was invented.
    QVERIFY(kept.contains("expires"));
    QVERIFY(kept["expires"].is_null());
    QCOMPARE(kept.value("discount", std::string()), std::string("15"));
    QCOMPARE(kept.value("availability", 0), 1000);   // carried through
    // With no expiry the counter still offers it, with its new value.
    const QList<shop::CouponModel> offered = offeredAtTheCounter(kNow);
    QCOMPARE(offered.at(codesOf(offered).indexOf(QStringLiteral("WELCOME10"))).discount, QStringLiteral("15"));
}

void TestCouponAdmin::switchAndDeleteOnTheBackEnd()
{
    coupon::CouponProvider provider(*m_repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    // 31 is the id of WELCOME10; status 1 switches a coupon off and 0 switches it on.
    QCoro::waitFor(provider.updateCouponStatus(31, 1));
    QCOMPARE(CustomToast::shown().last().message, QStringLiteral("Coupon Status Updated Successfully!"));
    QCOMPARE(storedCoupon(*m_stub, QStringLiteral("WELCOME10")).value("status", -1), 1);
    // The counter reads the local box, so the switch must have reached that copy as well as the
    // back end.
    QVERIFY(!codesOf(offeredAtTheCounter(kNow)).contains(QStringLiteral("WELCOME10")));
    QCoro::waitFor(provider.updateCouponStatus(31, 0));
    QVERIFY(codesOf(offeredAtTheCounter(kNow)).contains(QStringLiteral("WELCOME10")));

    QCoro::waitFor(provider.deleteCouponCode(31));
    QVERIFY(!provider.isDeleting());
    QVERIFY(storedCoupon(*m_stub, QStringLiteral("WELCOME10")).is_null());
    QVERIFY(!codesOf(provider.coupons()).contains(QStringLiteral("WELCOME10")));
    QVERIFY(!codesOf(offeredAtTheCounter(kNow)).contains(QStringLiteral("WELCOME10")));
}

// A write the back end refuses leaves the list and the flags as they were,
// reaches the caller with its status and is told as a failure.
void TestCouponAdmin::failedWritesChangeNothing_data()
{
    // The path picks both the endpoint that fails and the call that is made; the failure is the
    // text of the exception the repository raises.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("toast");   // empty: the form tells it
    QTest::newRow("add") << "/api/tablorixwd/AddCouponWDForPos"
                         << "Failed to add coupon: 500" << QString();
    QTest::newRow("update") << "/api/tablorixwd/updateCouponWDForPos"
                            << "Failed to update coupon: 500" << QString();
    QTest::newRow("status") << "/api/tablorixwd/UpdateCouponStatusWD"
                            << "Failed to update coupon status: 500"
                            << "Something Went Wrong Please Try Again!";
    QTest::newRow("delete") << "/api/tablorixwd/DeleteCouponWD"
                            << "Failed to delete coupon: 500"
                            << "Something went wrong! Please try again.";
}

// Makes each write twice against a server that answers it with 500: first on the repository, which
// throws, then through the provider, which turns the failure into a false result or a toast and
// must keep its state.
void TestCouponAdmin::failedWritesChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, failure);
    QFETCH(QString, toast);
    FakeHttpServer server;
    QVERIFY(server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    coupon::CouponRepository repository(client, *m_boxes.local);
    // The list is itself a JSON text inside the reply, hence the escaped quotes.
    server.reply("GET", QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos"),
                 CannedReply::json(R"({"success":true,"data":"[{\"id\":31,\"couponcode\":\"A\",\"status\":0}]"})"));
    // Of the four paths, the two ending in ForPos are posted; the status switch and the deletion
    // are GET requests.
    server.reply(path.endsWith(QLatin1String("ForPos")) ? "POST" : "GET", path, CannedReply::json("{}", 500));

    coupon::CouponModel c;
    c.id = 31;
    c.couponCode = QStringLiteral("A");
    // A coroutine lambda reads its captures from the closure object, so the closure must outlive
    // the task; as a named local it does.
    const auto call = [&](coupon::CouponRepository &r) -> QCoro::Task<> {
        if (path.endsWith(QLatin1String("AddCouponWDForPos")))
            co_await r.addCoupon(c);
        else if (path.endsWith(QLatin1String("updateCouponWDForPos")))
            co_await r.updateCoupon(c);
        else if (path.endsWith(QLatin1String("UpdateCouponStatusWD")))
            co_await r.updateCouponStatus(31, 1);
        else
            co_await r.deleteCoupon(31);
    };
    QString raised;
    // Catches inside the coroutine and keeps the message for the comparison below. If nothing were
    // thrown, raised would stay empty and the comparison would fail.
    const auto catching = [&]() -> QCoro::Task<> {
        try {
            auto calling = call(repository);
            co_await std::move(calling);
        } catch (const std::exception &error) {
            raised = QString::fromUtf8(error.what());
        }
    };
    QCoro::waitFor(catching());
    QCOMPARE(raised, failure);

    coupon::CouponProvider provider(repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    provider.setIsEditMode(true);
    provider.setEditingCoupon(c);
    // Clears the toasts after the fetch, so that those counted below come from the write alone.
    CustomToast::closeAll();
    // The count is taken before the write and compared after it: a failed write must not fetch the
    // list again.
    const int fetches = server.requestsTo(QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos")).size();
    if (path.endsWith(QLatin1String("AddCouponWDForPos"))) {
        QVERIFY(!QCoro::waitFor(provider.addCoupon(c)));
    } else if (path.endsWith(QLatin1String("updateCouponWDForPos"))) {
        QVERIFY(!QCoro::waitFor(provider.updateCoupon(c)));
    } else if (path.endsWith(QLatin1String("UpdateCouponStatusWD"))) {
        QCoro::waitFor(provider.updateCouponStatus(31, 1));
    } else {
        QCoro::waitFor(provider.deleteCouponCode(31));
    }
    QVERIFY(!provider.isSubmitLoading());
    QVERIFY(!provider.isDeleting());
    QVERIFY(provider.isEditMode());   // a failed update keeps the form editing
    QCOMPARE(codesOf(provider.coupons()), QStringList{"A"});
    QCOMPARE(server.requestsTo(QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos")).size(), fetches);
    if (toast.isEmpty()) {
        QVERIFY(CustomToast::shown().isEmpty());
    } else {
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(CustomToast::shown().first().message, toast);
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    }
}

// Creates the application before the test object, which the QWidget member needs.
QTEST_MAIN(TestCouponAdmin)
#include "tst_coupon_admin.moc"
