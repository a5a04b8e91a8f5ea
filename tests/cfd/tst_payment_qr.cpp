// The payment QR text the display shows for a method.

#include "cfd/services/customer_display_service.h"

#include "local_database_source/models/shop/customer_display_settings_model.h"

#include <QTest>

using cfd::buildQrData;

class TstPaymentQr : public QObject {
    Q_OBJECT

private slots:
    void qrText_data();
    void qrText();
};

void TstPaymentQr::qrText_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<std::optional<QString>>("upi");
    QTest::addColumn<std::optional<QString>>("paytm");
    QTest::addColumn<double>("amount");
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> none;
    // The columns are typed as optional strings and a streamed value must match its column's type,
    // hence the wrapping.
    const auto some = [](const char *text) { return std::optional<QString>(QString::fromUtf8(text)); };

    QTest::newRow("UPI payee address")
        << "UPI" << some("cafe@okbank") << none << 250.0
        << some("upi://pay?pa=cafe@okbank&pn=Cafe%20One&am=250.00&cu=INR&tn=Order_A1-001");
    // Two decimals turn 99.999 into 100.00, and the word is found inside a longer name.
    QTest::newRow("any case, fraction rounded to two places")
        << "Pay by upi" << some("cafe@okbank") << none << 99.999
        << some("upi://pay?pa=cafe@okbank&pn=Cafe%20One&am=100.00&cu=INR&tn=Order_A1-001");
    // The stored Paytm link is ignored here, and 1.5 is padded to 1.50.
    QTest::newRow("both words: UPI first")
        << "Paytm UPI" << some("cafe@okbank") << some("https://paytm.example/x") << 1.5
        << some("upi://pay?pa=cafe@okbank&pn=Cafe%20One&am=1.50&cu=INR&tn=Order_A1-001");
    QTest::newRow("stored upi link unchanged")
        << "UPI" << some("upi://pay?pa=x@y&am=5") << none << 250.0 << some("upi://pay?pa=x@y&am=5");
    QTest::newRow("stored http link unchanged")
        << "Paytm" << none << some("https://paytm.example/cafe") << 250.0 << some("https://paytm.example/cafe");
    QTest::newRow("paytm payee address")
        << "PAYTM" << none << some("cafe@paytm") << 10.0
        << some("upi://pay?pa=cafe@paytm&pn=Cafe%20One&am=10.00&cu=INR&tn=Order_A1-001");
    // Both links are stored, so it is the method name that rules the text out.
    QTest::newRow("card: none") << "Card" << some("cafe@okbank") << some("cafe@paytm") << 250.0 << none;
    QTest::newRow("UPI without a stored link") << "UPI" << none << none << 250.0 << none;
    QTest::newRow("UPI with an empty link") << "UPI" << some("") << none << 250.0 << none;
}

void TstPaymentQr::qrText()
{
    QFETCH(QString, method);
    QFETCH(std::optional<QString>, upi);
    QFETCH(std::optional<QString>, paytm);
    QFETCH(double, amount);
    QFETCH(std::optional<QString>, expected);
    shop::CustomerDisplaySettingsModel settings;
    settings.restaurantName = QStringLiteral("Cafe One");
    settings.currencyCode = QStringLiteral("INR");
    settings.upiQr = upi;
    settings.paytmQr = paytm;
    // An empty optional and an optional holding an empty string compare as different, so the last
    // row demands no value at all.
    QCOMPARE(buildQrData(settings, method, QStringLiteral("A1-001"), amount), expected);
}

QTEST_APPLESS_MAIN(TstPaymentQr)
#include "tst_payment_qr.moc"
