// The shop's POS payment methods: the stored copy the download writes, the
// active ones the payment forms offer, and the add and rename that change
// nothing here until the server has them.
#include "store_settings_test_support.h"

#include "core/local_db/local_store.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/shop/reference_models.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "settings/provider/setting_provider.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QTest>

using settings::SettingProvider;
using shop::OfflinePaymentMethodDataModel;
using testsupport::CannedReply;
using testsupport::toastTexts;

namespace {

// Checks that the stored payment methods change as a whole list or not at all. Rows reach the box
// directly through storePaymentMethodsInHive or from the fake server through a download, which an
// accepted add or rename also triggers. They are then read back twice from the same store: through
// the provider, which lists all of them, and through PaymentMethodLocalDataSource, which leaves
// out those with status 0. The back end is shared by the class, while the boxes are replaced
// before each data row.
const QString kDownload = QStringLiteral("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration");
const QString kInsert = QStringLiteral("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration");
const QString kUpdate = QStringLiteral("/api/PaymentConfiguration/UpdatePosPaymentMethodConfiguration");
// No texts are loaded in this class, so the failure toasts are compared with these keys and not
// with a sentence.
const QString kGeneric = QStringLiteral("something_went_wrong_please_try_again");
const QString kOffline = QStringLiteral("please_check_your_internet_connection");

QByteArray method(int id, const char *name, int status)
{
    // The name goes into the JSON unescaped and before the status, so a quote in it would break
    // the row and a place marker in it would be filled by the status.
    return QStringLiteral(R"({"id":%1,"shop_id":1001,"payment_method_name":"%2","status":%3,)"
                          R"("created_date":{"value":"2026-01-01T09:00:00"}})")
        .arg(id)
        .arg(QString::fromLatin1(name))
        .arg(status)
        .toUtf8();
}

QByteArray download(const QList<QByteArray> &methods)
{
    QByteArray joined;
    // The comma goes in front of a row once something is joined: two rows give a,b and no rows
    // give an empty "data" array.
    for (const QByteArray &m : methods)
        joined += (joined.isEmpty() ? "" : ",") + m;
    return R"({"success":true,"data":[)" + joined + "]}";
}

QStringList namesOf(const QList<OfflinePaymentMethodDataModel> &methods)
{
    QStringList names;
    // A line is id, name and status, such as "4 Gift Voucher 0". The list's order is kept, so
    // comparing lines checks the order too.
    for (const OfflinePaymentMethodDataModel &m : methods)
        names << QStringLiteral("%1 %2 %3").arg(m.id).arg(m.paymentMethodName).arg(m.status);
    return names;
}

}   // namespace

class TestPaymentMethodSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }

    void init()
    {
        // Toasts and recorded requests outlive a test function; without this, texts and request
        // counts of one row would show up in the next.
        CustomToast::closeAll();
        m_backend.server.clearRequests();
        // The new boxes are built before the old ones are destroyed, which works because each has
        // its own temporary folder. Providers are locals, so none still refers to the old store.
        m_boxes = std::make_unique<storesettingstest::Boxes>();
    }

    void refill_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("offered");
        // Rows come in as 4, 1, 3 and are read back as 1, 3, 4. Id 4 has status 0, so it is listed
        // but not offered.
        QTest::newRow("every status kept, key order")
            << QByteArray("[" + method(4, "Gift Voucher", 0) + "," + method(1, "Cash", 1) + "," + method(3, "UPI", 1)
                          + "]")
            << QStringList{"1 Cash 1", "3 UPI 1", "4 Gift Voucher 0"} << QStringList{"1 Cash 1", "3 UPI 1"};
        QTest::newRow("only inactive ones")
            << QByteArray("[" + method(2, "Card", 0) + "]") << QStringList{"2 Card 0"} << QStringList();
        QTest::newRow("an empty list empties it") << QByteArray("[]") << QStringList() << QStringList();
    }

    void refill()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, offered);
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        // Id 9 is in none of the data rows, so a store that merged instead of replacing would
        // leave "9 Old 1" behind.
        provider.storePaymentMethodsInHive(jsonutil::Json::parse(("[" + method(9, "Old", 1) + "]").toStdString()));
        provider.storePaymentMethodsInHive(jsonutil::Json::parse(rows.toStdString()));
        QCOMPARE(namesOf(provider.paymentMethods()), listed);
        QCOMPARE(namesOf(settings::PaymentMethodLocalDataSource(m_boxes->store).getPaymentMethods()), offered);
    }

    void aRowThatDoesNotReadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("rows");
        // The readable Cash row comes first here and in "not a map", so storing row by row until
        // the bad one is met would be noticed.
        QTest::newRow("no name") << QByteArray("[" + method(1, "Cash", 1) + R"(,{"id":2,"shop_id":1001,"status":1}])");
        QTest::newRow("id a word") << QByteArray(
            R"([{"id":"two","shop_id":1001,"payment_method_name":"Card","status":1}])");
        QTest::newRow("not a map") << QByteArray("[" + method(1, "Cash", 1) + ",7]");
        QTest::newRow("not a list") << QByteArray(method(1, "Cash", 1));
    }

    void aRowThatDoesNotReadChangesNothing()
    {
        QFETCH(QByteArray, rows);
        SettingProvider provider(m_backend.client(true), m_boxes->store);
        provider.storePaymentMethodsInHive(jsonutil::Json::parse(("[" + method(9, "Old", 1) + "]").toStdString()));
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError,
                                 provider.storePaymentMethodsInHive(jsonutil::Json::parse(rows.toStdString())));
        QCOMPARE(namesOf(provider.paymentMethods()), QStringList{"9 Old 1"});
        QCOMPARE(namesOf(settings::PaymentMethodLocalDataSource(m_boxes->store).getPaymentMethods()),
                 QStringList{"9 Old 1"});

        // The download of such a reply keeps them too, and ends.
        m_backend.server.reply("GET", kDownload, CannedReply::json(R"({"data":)" + rows + "}"));
        // Rows that throw when stored directly must not throw out of the download, as waitFor
        // would pass the exception on to the test. The loading flag has to come down here as well.
        QCoro::waitFor(provider.fetchPaymentMethods());
        QVERIFY(!provider.isPaymentMethodsLoading());
        QCOMPARE(namesOf(provider.paymentMethods()), QStringList{"9 Old 1"});
    }

    void writes_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("failure");
        for (bool adding : {true, false}) {
            const char *what = adding ? "add" : "rename";
            QTest::addRow("%s accepted", what)
                << adding << 200 << QByteArray(R"({"success":true})") << true << QString();
            // A reply without a "success" flag counts as accepted. A false flag, a body that is
            // not JSON or a status of 500 does not.
            QTest::addRow("%s, any JSON reply", what) << adding << 200 << QByteArray("[]") << true << QString();
            QTest::addRow("%s, a reply that is not JSON", what)
                << adding << 200 << QByteArray("Saved") << true << kGeneric;
            QTest::addRow("%s refused in the body", what)
                << adding << 200 << QByteArray(R"({"success":false})") << true << kGeneric;
            QTest::addRow("%s server error", what) << adding << 500 << QByteArray("{}") << true << kGeneric;
            QTest::addRow("%s without a connection", what) << adding << 200 << QByteArray("{}") << false << kOffline;
        }
    }

    void writes()
    {
        QFETCH(bool, adding);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(QString, failure);
        const QString path = adding ? kInsert : kUpdate;
        m_backend.server.reply("POST", path, CannedReply{status, body, "application/json"});
        // Both writes get the same list, and it holds more than was sent: after adding UPI, id 2
        // also reads Wallet. The stored copy must therefore come from the download and not from
        // the request.
        m_backend.server.reply(
            "GET", kDownload,
            CannedReply::json(download({method(1, "Cash", 1), method(2, "Wallet", 1), method(5, "UPI", 1)})));
        SettingProvider provider(m_backend.client(reachable), m_boxes->store);
        provider.storePaymentMethodsInHive(
            jsonutil::Json::parse(("[" + method(1, "Cash", 1) + "," + method(2, "Card", 1) + "]").toStdString()));
        const QStringList before{"1 Cash 1", "2 Card 1"};

        jsonutil::Json sent;
        bool saved = false;
        if (adding) {
            sent = {{"shop_id", "1001"}, {"payment_method_name", "UPI"}, {"status", "1"}};
            saved = QCoro::waitFor(provider.addPaymentMethod(sent));
            QVERIFY(!provider.isAddingPaymentMethod());
        } else {
            // Index 1 is Card, as the list comes in key order. The body carries id and status as
            // text, so id 2 becomes "2", and key order counts in the comparison.
            sent =
                SettingProvider::paymentMethodUpdateBody(provider.paymentMethods().at(1), QStringLiteral("Wallet"), 1);
            QCOMPARE(QString::fromStdString(sent.dump()),
                     QStringLiteral(
                         R"({"payment_method_id":"2","shop_id":"1001","payment_method_name":"Wallet","status":"1"})"));
            saved = QCoro::waitFor(provider.updatePaymentMethod(sent));
            QVERIFY(!provider.isUpdatingPaymentMethod());
        }
        QCOMPARE(saved, failure.isEmpty());
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), failure.isEmpty() ? QStringList() : QStringList{failure});
        QCOMPARE(toastTexts(CustomToast::Kind::Success), QStringList());
        // What the server now holds, or what there was.
        const QStringList after = saved ? QStringList{"1 Cash 1", "2 Wallet 1", "5 UPI 1"} : before;
        QCOMPARE(namesOf(provider.paymentMethods()), after);
        QCOMPARE(namesOf(settings::PaymentMethodLocalDataSource(m_boxes->store).getPaymentMethods()), after);
        QCOMPARE(m_backend.server.requestsTo(kDownload).size(), saved ? 1 : 0);
        if (reachable) {
            // value(0) gives a default request if none arrived, so a missing call fails the
            // comparison instead of reading past the list.
            const testsupport::RecordedRequest request = m_backend.server.requestsTo(path).value(0);
            QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
            QCOMPARE(request.body, QByteArray::fromStdString(sent.dump()));
        }
    }

private:
    storesettingstest::Backend m_backend;
    std::unique_ptr<storesettingstest::Boxes> m_boxes;
};

// The macro creates the application object before the test object, and the window inside m_backend
// cannot be built without it.
QTEST_MAIN(TestPaymentMethodSettings)
#include "tst_payment_method_settings.moc"
