// The printer setup screen driven as a user would: the add form against the
// printer stand-in (reachable, unreachable with the question, a bad port),
// the saved cards (summary, copies, test print through the queue, delete)
// and the category tree's three-state boxes.
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_module/view/screens/printer_page_thermal.h"
#include "print_module/view/widgets/category_printer_dialog.h"
#include "print_module/view/widgets/printer_configure_widget.h"
#include "print_module/view/widgets/printer_details_widget.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using jsonutil::Json;

namespace {

QStringList keysOf(const QString &text)
{
    QStringList keys;
    const Json map = *jsonutil::parse(text);
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

menu::MenuItemModel item(int id, const char *name)
{
    menu::MenuItemModel m;
    m.itemId = id;
    m.itemName = QString::fromLatin1(name);
    return m;
}

} // namespace

class TestPrinterSetupScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoro::waitFor(AppPref::init());
        PrintLogger::setFolderForTesting(m_dir.filePath(QStringLiteral("logs")));
        CustomToast::setHost(&m_window);
    }
    void init()
    {
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setPrinterList({}));
    }

    // The stand-in answering, not answering (the user saves anyway, or not),
    // and a port no printer can have.
    void addNetworkPrinter_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("port"); // "stub": the stand-in's port
        QTest::addColumn<bool>("saveAnyway");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("reachable") << "print" << "stub" << false << false << true;
        QTest::newRow("unreachable, save anyway") << "refuse" << "stub" << true << true << true;
        QTest::newRow("unreachable, not saved") << "refuse" << "stub" << false << true << false;
        QTest::newRow("bad port") << "print" << "70000" << true << false << false;
    }
    void addNetworkPrinter()
    {
        QFETCH(QString, mode);
        QFETCH(QString, port);
        QFETCH(bool, saveAnyway);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        PrinterStub stub(m_dir.filePath(QStringLiteral("add_") + QTest::currentDataTag()));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0, mode == QLatin1String("refuse") ? PrinterStub::Mode::Refuse : PrinterStub::Mode::Print));
        PrinterProvider provider;
        PrinterPageThermal page(provider);
        page.resize(1200, 800);
        QStringList questions;
        page.form()->setSaveAnywayQuestion([&](const QString &address) {
            questions.append(address);
            return saveAnyway;
        });
        provider.setSelectedPrinterType(QStringLiteral("WIFI/LAN"));
        page.labelField()->setText(QStringLiteral("Kitchen"));
        page.ipField()->setText(QStringLiteral("127.0.0.1"));
        provider.setSelectedPrinterName(QStringLiteral("127.0.0.1"));
        const QString portText = port == QLatin1String("stub") ? QString::number(stub.port()) : port;
        page.portField()->setText(portText);
        QVERIFY(page.form()->canAdd());
        QCoro::waitFor(page.form()->onAddPrinterPressed());

        QCOMPARE(questions.isEmpty(), !asked);
        if (asked)
            QCOMPARE(questions.value(0), QStringLiteral("127.0.0.1:") + portText);
        QCOMPARE(provider.printerList().size(), saved ? 1 : 0);
        QVERIFY(!provider.isAddingPrinter());
        if (!saved) {
            QCOMPARE(page.labelField()->text(), QStringLiteral("Kitchen")); // nothing lost
            return;
        }
        const QString record = provider.printerList().at(0);
        QCOMPARE(keysOf(record), (QStringList{"lable", "id", "type", "port", "product_id", "vendor_id", "noCopies", "kot", "bill",
                                              "label", "endDay", "58MM/ 48MM", "80MM", "multiLanguage", "categories", "brand",
                                              "identifier", "model"}));
        const print::PrinterConfig c = print::PrinterConfig::fromJsonText(record);
        QCOMPARE(c.type, QStringLiteral("LAN"));
        QCOMPARE(c.id, QStringLiteral("127.0.0.1"));
        QCOMPARE(c.port, portText);
        QCOMPARE(page.labelField()->text(), QString());
        QCOMPARE(CustomToast::shown().last().message, l10n::tr("printer_setting_printer_added"));
    }

    void cardsShowCopyTestAndDelete()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("cards")));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        PrinterProvider provider;
        provider.addNewPrinter(QStringLiteral(R"({"lable":"Kitchen","id":"127.0.0.1","type":"WIFI/LAN","port":"%1","noCopies":"3","bill":true,"80MM":true})")
                                   .arg(stub.port()));
        provider.addNewPrinter(QStringLiteral(R"({"lable":"Labels","type":"USB","label":true,"bill":true})"));
        PrinterDetailsWidget panel(provider);
        auto *kitchen = panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_0"));
        auto *labels = panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_1"));
        QVERIFY(kitchen && labels);
        QCOMPARE(kitchen->findChild<QLabel *>(QStringLiteral("summary"))->text(),
                 l10n::tr("printer_setting_bill_printing") + " | " + l10n::tr("printer_setting_kot_printing") + " | "
                     + l10n::tr("printer_setting_end_day_printing") + " | 80MM");
        QCOMPARE(labels->findChild<QLabel *>(QStringLiteral("summary"))->text(), l10n::tr("printer_setting_label_printing") + " | 58MM/ 48MM");

        QCOMPARE(kitchen->copies(), 3); // a text count from an older record
        kitchen->changeCopies(1);
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).noCopies, 4);
        QVERIFY((*jsonutil::parse(provider.printerList().at(0)))["noCopies"].is_number_integer());
        labels->changeCopies(-1);
        QCOMPARE(labels->copies(), 1);

        kitchen->onTestPrinter();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);
        QCOMPARE(stub.jobs().at(0).bytes, print::testPrintBytes(true));
        QTRY_VERIFY(kitchen->findChild<QPushButton *>(QStringLiteral("testPrinter"))->isEnabled());

        kitchen->deletePrinter();
        QTRY_COMPARE(provider.printerList().size(), 1);
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).lable, QStringLiteral("Labels"));
    }

    void categoryTreeBoxes()
    {
        menu::MenuCategoryModel drinks;
        drinks.categryId = 1;
        drinks.categryName = QStringLiteral("Drinks");
        drinks.categryStatus = 1;
        drinks.itemListWidget = QList<menu::MenuItemModel>{item(11, "Tea"), item(12, "Coffee"), item(13, "Juice")};
        menu::MenuCategoryModel food;
        food.categryId = 2;
        food.categryName = QStringLiteral("Food");
        food.categryStatus = 1;
        food.itemListWidget = QList<menu::MenuItemModel>{item(21, "Rice"), item(11, "Tea")};

        PrinterProvider provider;
        provider.addNewPrinter(QStringLiteral(R"({"lable":"Kitchen","type":"LAN","categories":["12","99"]})"));
        CategoryPrinterDialog dialog(*jsonutil::parse(provider.printerList().at(0)), 0, provider, {drinks, food});
        QTreeWidget *tree = dialog.tree();
        QTreeWidgetItem *drinksRow = tree->topLevelItem(0);
        QTreeWidgetItem *foodRow = tree->topLevelItem(1);
        const auto states = [&] {
            return QList<int>{drinksRow->checkState(0), drinksRow->child(0)->checkState(0), drinksRow->child(1)->checkState(0),
                              drinksRow->child(2)->checkState(0), foodRow->checkState(0)};
        };
        QCOMPARE(states(), (QList<int>{Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked}));

        drinksRow->setCheckState(0, Qt::Checked); // the box chooses all of them
        QCOMPARE(states(), (QList<int>{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::PartiallyChecked}));
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).categories, (QStringList{"12", "99", "11", "13"}));

        foodRow->child(1)->setCheckState(0, Qt::Unchecked); // Tea, listed under both
        QCOMPARE(states(), (QList<int>{Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Unchecked}));

        drinksRow->setCheckState(0, Qt::Checked);
        drinksRow->setCheckState(0, Qt::Unchecked); // a full category clears
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).categories, QStringList{"99"});

        dialog.onSave();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

QTEST_MAIN(TestPrinterSetupScreen)
#include "tst_printer_setup_screen.moc"
