// The coupon download against a fake admin endpoint: the list inside the
// reply's text, its defaults, the local copy the checkout reads, and the
// fallback to that copy when a download fails.

#include "admin_module/coupon_module/coupon_provider.h"
#include "coupon_test_boxes.h"
#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kPath = QStringLiteral("/api/tablorixwd/GetCouponByShopIDWDForPos");

// A reply carrying `list` as the JSON text of its data.
QByteArray replyWith(const QByteArray &list)
{
    return "{\"success\":true,\"data\":" + QByteArray(nlohmann::ordered_json(list.toStdString()).dump().c_str()) + "}";
}

const QByteArray kTwoCoupons = R"([
 {"id":31,"shop_id":1001,"type":"Welcome","description":"d","applyon":4,"couponcode":"WELCOME10",
  "expires":"2030-12-31T23:59:00.000","discount_in":1,"discount":10,"availability":1000,"status":0,
  "min_order_amount":"10","auto_apply":0,"is_online":0,"order_method":"1, 2, 5",
  "category_list":[{"category_id":4,"category_name":"Pizzas","item_list":[{"item_id":9,"item_name":"Margherita"}]}]},
 {"id":32,"shop_id":"1001","type":"Web","description":"d","applyon":4,"couponcode":"WEB2","discount_in":0,
  "discount":"2","availability":1000,"status":0,"min_order_amount":"0","auto_apply":0,"specific_to":2,"is_online":1},
 {"id":33,"shop_id":"1001","type":"Off","description":"d","applyon":4,"couponcode":"OFF","expires":"soon",
  "discount_in":0,"discount":"2","availability":1000,"status":1,"min_order_amount":"0","auto_apply":0,
  "specific_to":1,"is_online":0}
])";

// The failure a fetch ends in; empty when it succeeds.
QCoro::Task<QString> failureOf(QCoro::Task<QList<coupon::CouponModel>> fetching)
{
    try {
        co_await std::move(fetching);
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

}   // namespace

class TestCouponDownload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void downloadFillsTheLocalCopy();
    void countOfUses_data();
    void countOfUses();
    void valueKinds_data();
    void valueKinds();
    void emptyData_data();
    void emptyData();
    void failedDownloadFallsBack_data();
    void failedDownloadFallsBack();

private:
    QList<coupon::CouponModel> fetch();

    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    coupontest::Boxes m_boxes;
    std::unique_ptr<coupon::CouponRepository> m_repository;
    QDateTime m_now = QDateTime(QDate(2026, 5, 20), QTime(12, 0));
    QWidget m_window;
    int m_run = 0;
};

void TestCouponDownload::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QVERIFY(m_server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestCouponDownload::init()
{
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    m_repository.reset();
    m_boxes.openIn(folder);
    if (QTest::currentTestFailed())
        return;
    m_repository = std::make_unique<coupon::CouponRepository>(*m_client, *m_boxes.local);
    m_server.clearRequests();
    CustomToast::closeAll();
}

QList<coupon::CouponModel> TestCouponDownload::fetch()
{
    return QCoro::waitFor(m_repository->fetchAndSync());
}

void TestCouponDownload::downloadFillsTheLocalCopy()
{
    m_server.reply("GET", kPath, CannedReply::json(replyWith(kTwoCoupons)));
    const QList<coupon::CouponModel> coupons = fetch();
    QCOMPARE(coupons.size(), 3);
    QCOMPARE(m_server.requestsTo(kPath).first().query.queryItemValue(QStringLiteral("Shop_Id")),
             QStringLiteral("1001"));
    // Any JSON value of a text field is taken as its text form.
    QCOMPARE(coupons.at(0).shopId, QStringLiteral("1001"));
    QCOMPARE(coupons.at(0).discount, QStringLiteral("10"));
    QCOMPARE(coupons.at(0).specificTo, 3);   // absent: counter and online
    QCOMPARE(coupons.at(0).availability, std::optional<int>(1000));
    QCOMPARE(coupons.at(0).categoryList->first().itemList.first().itemName, QStringLiteral("Margherita"));
    // No expiry, or one that does not read as a date: none is made up, so
    // that an edit sends none back.
    QCOMPARE(coupons.at(0).expires, QDateTime(QDate(2030, 12, 31), QTime(23, 59)));
    QVERIFY(!coupons.at(1).expires.isValid());
    QVERIFY(!coupons.at(2).expires.isValid());   // unreadable
    // The checkout's list: active and meant for the counter.
    QStringList codes;
    for (const shop::CouponModel &stored : m_boxes.local->getAllCoupons())
        codes << stored.couponCode;
    QCOMPARE(codes, QStringList{"WELCOME10"});
    QCOMPARE(m_boxes.box().size(), 3);
    // The offline copy is the record as it was read.
    QCOMPARE(m_boxes.box().values(), coupons);
}

// A reply without a count of uses keeps none, and checkout still offers the
// coupon; only a count of zero takes it off the list.
void TestCouponDownload::countOfUses_data()
{
    QTest::addColumn<QByteArray>("count");   // the JSON member, or nothing
    QTest::addColumn<QVariant>("read");
    QTest::addColumn<bool>("offered");
    QTest::newRow("absent") << QByteArray() << QVariant() << true;
    QTest::newRow("null") << QByteArray(R"(,"availability":null)") << QVariant() << true;
    QTest::newRow("uses left") << QByteArray(R"(,"availability":1000)") << QVariant(1000) << true;
    QTest::newRow("used up") << QByteArray(R"(,"availability":0)") << QVariant(0) << false;
}

void TestCouponDownload::countOfUses()
{
    QFETCH(QByteArray, count);
    QFETCH(QVariant, read);
    const QByteArray json = R"({"id":7,"couponcode":"C7","discount_in":0,"discount":"5","status":0)" + count + "}";
    const coupon::CouponModel c = coupon::CouponModel::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
    QCOMPARE(c.availability, read.isValid() ? std::optional<int>(read.toInt()) : std::nullopt);
    QTEST(c.isOfferable(m_now), "offered");
}

// Whole numbers and the name, description and code must be of their kind;
// the other texts take any value's text form.
void TestCouponDownload::valueKinds_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<bool>("read");
    QTest::newRow("number as the shop") << QByteArray(R"("shop_id":1001)") << true;
    QTest::newRow("number as the amount") << QByteArray(R"("discount":5)") << true;
    QTest::newRow("text as the id") << QByteArray(R"("id":"7")") << false;
    QTest::newRow("number as the code") << QByteArray(R"("couponcode":7)") << false;
    QTest::newRow("text as the count") << QByteArray(R"("availability":"9")") << false;
    QTest::newRow("categories not a list") << QByteArray(R"("category_list":{})") << false;
    QTest::newRow("item name not a text")
        << QByteArray(R"("category_list":[{"category_id":1,"item_list":[{"item_name":3}]}])") << false;
}

void TestCouponDownload::valueKinds()
{
    QFETCH(QByteArray, member);
    QFETCH(bool, read);
    const QByteArray json = R"({"status":0,)" + member + "}";
    bool threw = false;
    try {
        coupon::CouponModel::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
    } catch (const std::exception &) {
        threw = true;
    }
    QCOMPARE(threw, !read);
}

void TestCouponDownload::emptyData_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty text") << QByteArray(R"({"success":true,"data":""})");
    QTest::newRow("null") << QByteArray(R"({"success":true,"data":null})");
    QTest::newRow("text of an empty array") << replyWith("[]");
}

void TestCouponDownload::emptyData()
{
    QFETCH(QByteArray, body);
    m_server.reply("GET", kPath, CannedReply::json(replyWith(kTwoCoupons)));
    QCOMPARE(fetch().size(), 3);
    m_server.reply("GET", kPath, CannedReply::json(body));
    QVERIFY(fetch().isEmpty());
    QCOMPARE(m_boxes.box().size(), 0);
}

void TestCouponDownload::failedDownloadFallsBack_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("server error") << QByteArray("{}") << 500;
    QTest::newRow("a list, not its text") << QByteArray(R"({"data":[]})") << 200;
    QTest::newRow("a code that is not a text") << replyWith(R"([{"id":1,"couponcode":7}])") << 200;
}

void TestCouponDownload::failedDownloadFallsBack()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // Nothing stored yet: the failure reaches the caller, and the holder toasts it.
    m_server.reply("GET", kPath, CannedReply::json(body, status));
    QVERIFY(!QCoro::waitFor(failureOf(m_repository->fetchAndSync())).isEmpty());
    coupon::CouponProvider provider(*m_repository);
    QCoro::waitFor(provider.getCouponsByShopId());
    QVERIFY(!provider.isLoading());
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Something Went Wrong Please Try Again!"));
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);   // never in the success style

    // With a stored copy: its counter coupons, and the copy stays.
    m_server.reply("GET", kPath, CannedReply::json(replyWith(kTwoCoupons)));
    QCoro::waitFor(provider.getCouponsByShopId());
    QCOMPARE(provider.coupons().size(), 3);
    m_server.reply("GET", kPath, CannedReply::json(body, status));
    const QList<coupon::CouponModel> offline = fetch();
    QCOMPARE(offline.size(), 1);
    QCOMPARE(offline.first().couponCode, QStringLiteral("WELCOME10"));
    QCOMPARE(m_boxes.box().size(), 3);
}

QTEST_MAIN(TestCouponDownload)
#include "tst_coupon_download.moc"
