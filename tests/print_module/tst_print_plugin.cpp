// Qt PDF, the barcode writers and Bluetooth come from the print plug-in,
// loaded on first use. A missing or foreign file must leave the program
// running: a print fails with the reason, a preview shows no page, a code
// cannot be drawn and Bluetooth reports itself off.
#include "print_module/controller/printer_provider.h"
#include "print_module/service/ble_client.h"
#include "print_module/service/pdf_rasterizer.h"
#include "print_module/service/print_plugin.h"
#include "print_module/service/qr_image.h"
#include "print_test_support.h"
#include "support/english_texts.h"
#include "support/plugin_rows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace printpage;

class TestPrintPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        // Before anything asks for the plug-in: the program's own file is
        // only read by the rows below, which load it uncached.
        print::printPlugin().setFile(QStringLiteral("/nonexistent/printing.so"));
        startPrintTests(m_dir, m_window);
    }

    void loading_data()
    {
        testsupport::addPluginLoadingRows(QStringLiteral("printing.so"), QStringLiteral("print"),
                                          QStringLiteral("media.so"), m_dir.path());
    }

    void loading()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const plugins::Loaded<print::PrintPlugin> result = print::printPlugin().load(file);
        if (!error.isEmpty()) {
            QVERIFY(!result.table);
            QVERIFY2(result.error.contains(error), qPrintable(result.error));
            return;
        }
        QVERIFY2(result.table, qPrintable(result.error));
        const print::PrintPlugin &plugin = *result.table;
        QCOMPARE(plugin.pdfPageCount(samplePage()), 1);
        QCOMPARE(plugin.pdfPageCount("not a pdf"), 0);
        QCOMPARE(plugin.renderPdfPage(samplePage(), 0, 384).width(), 384);
        QVERIFY(plugin.renderPdfPage(samplePage(), 1, 384).isNull());
        const print::BarcodeModules bars = plugin.code128(QStringLiteral("ITEM-42"));
        QVERIFY(bars.error.isEmpty());
        QCOMPARE(bars.dark.size(), bars.width);
        // Code 128 starts with a bar and ends with the stop pattern's last bar.
        QCOMPARE(bars.dark.front(), char(1));
        QCOMPARE(bars.dark.back(), char(1));
        QVERIFY(!plugin.code128(QStringLiteral("\u0627\u0644")).error.isEmpty());
        const print::BarcodeModules qr = plugin.qr("https://example.test/", 1);
        QCOMPARE(qr.width, 25);   // version 2 at level M
        QCOMPARE(qr.dark.size(), 25 * 25);
        QVERIFY(!plugin.qr(QByteArray(8000, 'x'), 3).error.isEmpty());
        const std::unique_ptr<print::BleAdapter> adapter(plugin.makeBleAdapter());
        QVERIFY(adapter);
    }

    void withoutThePluginAPrintFailsWithTheReason()
    {
        const QByteArray page = samplePage();
        const QString failure = QCoro::waitFor(failureOf(print::PdfRasterizer::toEscPosBytes(page, false, false)));
        QVERIFY2(failure.contains(QLatin1String("print plug-in did not load")), qPrintable(failure));

        PrinterProvider provider;
        print::PrinterConfig printer;
        printer.lable = QStringLiteral("Kitchen");
        printer.type = QStringLiteral("LAN");
        printer.id = QStringLiteral("127.0.0.1");
        printer.port = QStringLiteral("9");
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(page, printer, {})));
        const QString toast = CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().last().message;
        QVERIFY2(toast.contains(QLatin1String("print plug-in did not load")), qPrintable(toast));
    }

    void withoutThePluginPagesAndCodesAreMissing()
    {
        QCOMPARE(pdfPageCount(samplePage()), 0);
        QVERIFY(renderPdfPage(samplePage(), 0, 384).isNull());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, code128(QStringLiteral("ITEM-42"), 100, 20));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, qrModules(QStringLiteral("https://example.test/"), 1, 2));
        QVERIFY(print::qrCodePng(QStringLiteral("https://example.test/")).isEmpty());
        // Laying out and writing a page does not need the plug-in.
        QVERIFY(samplePage().startsWith("%PDF"));
    }

    void withoutThePluginBluetoothIsOff()
    {
        const std::unique_ptr<print::BleClient> ble = print::makeQtBleClient();
        QVERIFY(!ble->isAdapterOn());
        QVERIFY(!QCoro::waitFor(ble->waitForAdapterOn(std::chrono::milliseconds(0))));
        const QString scan = QCoro::waitFor(failureOf(ble->startScan(std::chrono::seconds(1))));
        QVERIFY2(scan.startsWith(QLatin1String("Bluetooth is not available: the print plug-in did not load")),
                 qPrintable(scan));
        const std::shared_ptr<print::BleDevice> device = ble->device(QStringLiteral("00:11:22:33:44:55"));
        QVERIFY(!device->isConnected());
        QCOMPARE(QCoro::waitFor(failureOf(device->connect(std::chrono::seconds(1)))), scan);
        ble->stopScan();
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

QTEST_MAIN(TestPrintPlugin)
#include "tst_print_plugin.moc"
