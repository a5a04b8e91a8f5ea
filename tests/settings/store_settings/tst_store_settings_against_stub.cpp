// The store settings against the back end's stand-in: what one holder
// changes, the next download shows, as on the real back end.
#include "store_settings_test_support.h"

#include "backend_stub.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "settings/provider/setting_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using settings::SettingProvider;
using testsupport::toastTexts;

namespace {

// A GET as another client of the back end sends it, the query as written.
int rawGet(quint16 port, const QString &pathAndQuery, QByteArray *body = nullptr)
{
    QNetworkAccessManager manager;
    // The port goes in first and the path last, so a percent sign in the path is not taken for a
    // place marker. fromEncoded takes the text as already encoded, which lets a query such as
    // "1001&&mod=0" go out with both separators.
    QNetworkReply *reply = manager.get(QNetworkRequest(
        QUrl::fromEncoded(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery).toLatin1())));
    // get() only starts the request, and finished arrives through the event loop, so the nested
    // loop turns it into a blocking call.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (body)
        *body = reply->readAll();
    // Without an HTTP answer the attribute is invalid and toInt gives 0, so a failed connection
    // cannot pass for the 200 or 400 a test expects.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

// Keeps the order of the list, so comparing the names also checks the order of the methods.
QStringList namesOf(const QList<shop::OfflinePaymentMethodDataModel> &methods)
{
    QStringList names;
    for (const shop::OfflinePaymentMethodDataModel &m : methods)
        names << m.paymentMethodName;
    return names;
}

}   // namespace

// The tests share one pattern: a provider or a direct request makes a change, then a second reader
// such as a new provider, a raw GET or the local store shows whether it arrived.
class TestStoreSettingsAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }

    // Runs before each test. The order matters: start() supplies the port that the client's
    // settings are built from.
    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check inside a helper returns only from that helper, so the failure has to be
        // asked for here before going on.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_boxes = std::make_unique<storesettingstest::Boxes>();
    }

    void shopModeDateFormatAndDecimalPlaces()
    {
        SettingProvider first(*m_client, m_boxes->store);
        QCoro::waitFor(first.getPosMode());
        // Mode 2 is the starting value, so the 1 sent next is a real change.
        QCOMPARE(first.mods(), qint64(2));
        QCoro::waitFor(first.updatePosMode(1));
        QVERIFY(QCoro::waitFor(first.updateDateFormat(QStringLiteral("MMM DD, YYYY"))));
        QVERIFY(!QCoro::waitFor(first.updateDateFormat(QStringLiteral("dd/mm/yyyy"))));
        QCOMPARE(first.dateFormat(), QStringLiteral("MMM DD, YYYY"));
        // updateDecimalPoint takes no argument: the 3 put in the preferences here is the value the
        // back end reports further down.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("3"))));
        QCOMPARE(QCoro::waitFor(first.updateDecimalPoint()), 1);

        // The preferences are set to values other than those just sent. When the second provider
        // then shows mode 1 and "MMM DD, YYYY", they must come from its download and not from what
        // the first one left behind.
        QVERIFY(QCoro::waitFor(AppPref::setPosMode(2)));
        QVERIFY(QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY"))));
        SettingProvider next(*m_client, m_boxes->store);
        QCoro::waitFor(next.getPosMode());
        QCoro::waitFor(next.getDateFormat());
        QCOMPARE(next.mods(), qint64(1));
        QCOMPARE(next.dateFormat(), QStringLiteral("MMM DD, YYYY"));
        QByteArray places;
        QCOMPARE(rawGet(m_port, QStringLiteral("/api/DashboardMaster/GetDecimalPoint?shop_id=1001"), &places), 200);
        QVERIFY2(places.contains("\"decimal_point\":3"), places.constData());

        // The change of mode arrives with a doubled "&"; a mode it does not know is refused.
        QCOMPARE(rawGet(m_port, QStringLiteral("/api/FoodUserMaster/UpdateShopModSetting?shop_id=1001&&mod=0")), 200);
        QCOMPARE(rawGet(m_port, QStringLiteral("/api/FoodUserMaster/UpdateShopModSetting?shop_id=1001&&mod=7")), 400);
        // Mode 0 shows that the first request was understood in spite of the empty query part, and
        // that the refused 7 did not replace it.
        QCoro::waitFor(next.getPosMode());
        QCOMPARE(next.mods(), qint64(0));
    }

    void serviceCharges()
    {
        SettingProvider provider(*m_client, m_boxes->store);
        QCOMPARE(QCoro::waitFor(provider.getServiceCharges()).size(), 1);
        QVERIFY(provider.isDineInChargeAdded() && !provider.isTakeAwayChargeAdded());
        // Asks the store again on every call, so the checks see the saved charges and not the
        // provider's own list.
        const auto box = [this] {
            return m_boxes->store.box<shop::ChargeModel>(QString::fromLatin1(shop::kChargeBox));
        };
        QCOMPARE(shop::chargeFor(box(), 2), (shop::ChargeModel{QStringLiteral("Service Charge"), 10, "Dine In"}));

        QVERIFY(QCoro::waitFor(provider.addCharges(QStringLiteral("Packing"), 1, QStringLiteral("5"))));
        QVERIFY(provider.isTakeAwayChargeAdded());
        // The name differs from the existing one only in case and the order method is another, so
        // the name alone causes the refusal.
        QVERIFY(!QCoro::waitFor(provider.addCharges(QStringLiteral("service charge"), 5, QStringLiteral("3"))));
        QCOMPARE(toastTexts(CustomToast::Kind::DetailedFailure),
                 QStringList{"Service Charge Name Already Exist, Please Change The Service Charge Name"});
        // The id is needed for the update and delete calls. This is a copy, so it stays usable
        // after the charge itself is gone.
        const std::optional<settings::ServiceCharge> packing = provider.chargeOf(1);
        QVERIFY(packing);
        QVERIFY(QCoro::waitFor(provider.updateCharges(packing->id, QStringLiteral("Packing"), 1, QStringLiteral("7"))));
        QCOMPARE(shop::chargeFor(box(), 1).percentage, 7.0);
        // A fraction is kept as sent; more than the whole bill the back end refuses.
        QVERIFY(
            QCoro::waitFor(provider.updateCharges(packing->id, QStringLiteral("Packing"), 1, QStringLiteral("12.5"))));
        QCOMPARE(shop::chargeFor(box(), 1).percentage, 12.5);
        // Sent directly through the client, past the provider, so that the answer to 125 percent
        // is the back end's own.
        ApiRequest tooMuch = ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/updateServiceCharge"),
                                              {{"name", "Packing"},
                                               {"order_method_id", 1},
                                               {"shop_id", "1001"},
                                               {"charge_type", 1},
                                               {"percentage", "125"},
                                               {"charge_id", packing->id}});
        tooMuch.successRule = SuccessRule::AnyJson;
        const ApiResult refused = QCoro::waitFor(m_client->send(std::move(tooMuch)));
        QVERIFY(refused.refusal());
        QCOMPARE(refused.error().body.value("response_code", ""), std::string("0"));
        // The direct request did not pass through the provider, so the charges are downloaded
        // again before the box is read. 12.5 shows that the refused 125 was not kept.
        QCoro::waitFor(provider.getServiceCharges());
        QCOMPARE(shop::chargeFor(box(), 1).percentage, 12.5);
        QVERIFY(QCoro::waitFor(provider.deleteCharges(packing->id)));
        QVERIFY(!provider.isTakeAwayChargeAdded());
        QCOMPARE(box().size(), 1);
        // The same id a second time has nothing left to delete and must report failure.
        QVERIFY(!QCoro::waitFor(provider.deleteCharges(packing->id)));
    }

    void paymentMethods()
    {
        SettingProvider provider(*m_client, m_boxes->store);
        QCoro::waitFor(provider.fetchPaymentMethods());
        // Reads the same store the provider fills. Built once and asked again after the changes,
        // it must show the new state without being rebuilt.
        const settings::PaymentMethodLocalDataSource offered(m_boxes->store);
        QCOMPARE(namesOf(provider.paymentMethods()), (QStringList{"Cash", "Card", "UPI", "Gift Voucher"}));
        QCOMPARE(namesOf(offered.getPaymentMethods()), (QStringList{"Cash", "Card", "UPI"}));

        QVERIFY(QCoro::waitFor(
            provider.addPaymentMethod({{"shop_id", "1001"}, {"payment_method_name", "Wallet"}, {"status", "1"}})));
        // Index 3 is "Gift Voucher" in the order checked above; "Wallet" was added behind it and
        // does not move it.
        const shop::OfflinePaymentMethodDataModel voucher = provider.paymentMethods().at(3);
        QVERIFY(QCoro::waitFor(provider.updatePaymentMethod(
            SettingProvider::paymentMethodUpdateBody(voucher, QStringLiteral("Voucher"), 1))));
        // The voucher was missing from the offered methods before. The update with status 1 brings
        // it in under its new name and in its old place, ahead of "Wallet".
        QCOMPARE(namesOf(offered.getPaymentMethods()), (QStringList{"Cash", "Card", "UPI", "Voucher", "Wallet"}));
        // A blank name is refused and changes nothing.
        QVERIFY(!QCoro::waitFor(
            provider.addPaymentMethod({{"shop_id", "1001"}, {"payment_method_name", " "}, {"status", "1"}})));
        QCOMPARE(provider.paymentMethods().size(), 5);
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), QStringList{"something_went_wrong_please_try_again"});
    }

private:
    // Members are destroyed in reverse order, so the boxes and the client go before the stub they
    // talk to.
    storesettingstest::Backend m_backend;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<storesettingstest::Boxes> m_boxes;
};

QTEST_MAIN(TestStoreSettingsAgainstStub)
#include "tst_store_settings_against_stub.moc"
