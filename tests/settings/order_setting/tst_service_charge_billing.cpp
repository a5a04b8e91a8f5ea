// A service charge typed on the order-settings screen, saved on the back
// end's stand-in and downloaded into the charge box, is what the cart adds
// and the printed bill shows: 12.5 % of a dine-in cart of 9.50 is 1.19 at the
// shop's two decimals, not 125 %.
#include "support/stand_in.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "localization/asset_loader.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/charges_local_data_source.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/cart/view/widgets/cart_calculation_summary.h"
#include "print_module/controller/bill_layout.h"
#include "print_module/controller/printing_obj.h"
#include "print_module/helper/printing_method_helper.h"
#include "print_module/labels/print_labels.h"
#include "print_module/pdf_words.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/order_setting_screen.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using settings::OrderSettingScreen;
using settings::SettingProvider;

namespace {

// Upper limit in milliseconds for the waits on the screen. A wait ends as soon as its condition
// holds, so only a failing run uses up the 20 seconds.
constexpr int kWait = 20000;

// Its price of 9.5 is the base of every expected amount in the data rows; changing it means
// working those amounts out again.
menu::MenuItemModel margherita()
{
    menu::MenuItemModel item;
    item.itemId = 101;
    item.itemName = QStringLiteral("Margherita");
    item.price = 9.5;
    return item;
}

}   // namespace

class TestServiceChargeBilling : public QObject {
    Q_OBJECT

private slots:
    // The preferences file is moved into a temporary directory before init runs, and each
    // coroutine is waited for so that its value is in place before the first row. The "2" decimals
    // and the "Rs" currency are what the expected texts rest on.
    void initTestCase()
    {
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    // 12.5 % of 9.50 is 1.1875, shown as 1.19, and 9.50 + 1.19 gives 10.69. For 10 % it is 0.95
    // and 10.45. The comma row must end in the same amounts as the point row.
    void typedChargeIsBilled_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("total");
        QTest::newRow("12.5 %") << "12.5"
                                << "1.19"
                                << "10.69";
        QTest::newRow("12,5 % typed with a comma") << "12,5"
                                                   << "1.19"
                                                   << "10.69";
        QTest::newRow("whole 10 %") << "10"
                                    << "0.95"
                                    << "10.45";
    }

    void typedChargeIsBilled()
    {
        QFETCH(QString, typed);
        QFETCH(QString, charge);
        QFETCH(QString, total);
        // Declared before the client that takes its settings, so it is destroyed after it.
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        QTemporaryDir boxes;
        localdb::LocalStore store;
        store.init(boxes.path());
        shop::registerCouponAdapters(store.adapters());

        // The owner changes the seeded dine-in charge on the screen.
        SettingProvider settingsState(client, store);
        {
            // The inner block destroys the screen before the cart is built, so the cart has to get
            // the charge from the store.
            OrderSettingScreen screen(settingsState, &m_window);
            screen.resize(1280, 800);
            screen.show();
            QTRY_VERIFY_WITH_TIMEOUT(screen.isListeningToFields(), kWait);
            screen.selectOrderType(1);
            screen.findChild<QPushButton *>(QStringLiteral("dineInEdit"))->click();
            auto *percentage = screen.findChild<QLineEdit *>(QStringLiteral("dineInPercentage"));
            // keyClicks adds to the text already there, so the seeded percentage has to go first.
            // Typing key by key also passes through the field's own input handling, which setText
            // would partly skip.
            percentage->clear();
            QTest::keyClicks(percentage, typed);
            screen.findChild<QPushButton *>(QStringLiteral("dineInUpdate"))->click();
            // Both flags must drop before the box is read: the edit has to be closed and the
            // charge no longer loading.
            QTRY_VERIFY_WITH_TIMEOUT(!settingsState.isDineInChargeEdit() && !settingsState.isServiceChargeLoading(),
                                     kWait);
        }

        // The counter's cart reads the downloaded charge from the box.
        ChargesLocalDataSource chargesLocal(&store);
        ChargesRepository charges(&chargesLocal);
        CartProvider cart(nullptr, &charges);
        // Waited for before the item is added, so the cart is already a dine-in cart when it is
        // totalled.
        QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
        cart.addToCart(margherita());
        CartCalculationSummary summary(cart);
        // Finds the row by its object name first and the value label inside that row second, so
        // the one label name serves both rows.
        const auto shown = [&summary](const char *row) {
            return summary.findChild<QWidget *>(QLatin1String(row))
                ->findChild<QLabel *>(QStringLiteral("summaryValue"))
                ->text();
        };
        QCOMPARE(shown("serviceChargeRow"), QStringLiteral("Rs ") + charge);
        QCOMPARE(shown("plainTotalRow"), QStringLiteral("Rs ") + total);

        // The bill printed for that order.
        const PrintingObj data = PrintingObj::fromActiveOrder(DraftOrderFactory::fromCart(cart));
        print::BillInputs bill;
        bill.items = data.items;
        bill.taxes = data.taxes;
        bill.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
        bill.order = OrderInfo::of(data, QStringLiteral("1"), false);
        bill.netTotal = PrintingMethodHelper::getRoundOffValue(bill.order.total);
        bill.settings = print::PrintSettings::fromPrefs(QStringLiteral("80MM"));
        const QStringList lines = PdfWords(print::buildBillPdf(bill)).lines();
        // Picks the first printed line that starts with the caption; the amount is then expected
        // at the end of that same line.
        const auto row = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
            return line.startsWith(QLatin1String("Service Charge"));
        });
        // On failure the message holds all printed lines joined by bars.
        QVERIFY2(row != lines.cend(), qPrintable(lines.join(u'|')));
        // The blank before the amount makes it match as a whole word: a line ending in 11.19 does
        // not pass for 1.19.
        QVERIFY2(row->endsWith(QLatin1Char(' ') + charge), qPrintable(*row));
    }

private:
    QTemporaryDir m_prefs;
    // A widget member needs the application object to exist; QTEST_MAIN creates that before the
    // test object.
    QWidget m_window;
};

QTEST_MAIN(TestServiceChargeBilling)
#include "tst_service_charge_billing.moc"
