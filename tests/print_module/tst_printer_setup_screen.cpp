// The printer setup screen driven as a user would: the add form against the
// printer stand-in (reachable, unreachable with the question, bad entries),
// the phone layout's two pages, the saved cards (summary, copies, the test
// print reaching the stand-in, delete through its confirmation, a Bluetooth
// LE link closed on delete) and the category tree's three-state boxes.
// Every dialog is opened without a loop of its own and answered through the
// dialog object, so nothing here can wait for a click that never comes.
#include "print_test_support.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_module/view/screens/printer_page_thermal.h"
#include "print_module/view/widgets/category_printer_dialog.h"
#include "print_module/view/widgets/configure_printer_dialog.h"
#include "print_module/view/widgets/printer_configure_widget.h"
#include "print_module/view/widgets/printer_details_widget.h"
#include "print_module/view/widgets/printing_mode_card.h"
#include "print_module/view/widgets/select_printer_thermal_dialog.h"
#include "printer_fakes.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/guarded_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using jsonutil::Json;

namespace {

// Collects the keys in the order the map iterates. addNetworkPrinter compares them with a list
// that is not alphabetical, so the check covers the stored key order as well as the names. The
// text must be valid JSON, because the parse result is dereferenced unchecked.
QStringList keysOf(const QString &text)
{
    QStringList keys;
    const Json map = *jsonutil::parse(text);
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

// Builds a menu entry with just an id and a name. The name is read as Latin-1, so keep test names
// within that range.
menu::MenuItemModel item(int id, const char *name)
{
    menu::MenuItemModel m;
    m.itemId = id;
    m.itemName = QString::fromLatin1(name);
    return m;
}

// Sends a real press and release to the widget's centre, so a disabled button stays inert as it
// would for a user. The widget must exist and already have its size, since the point comes from
// its current rect.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Replaces the content by keystrokes instead of setText, so the field also emits textEdited.
// Select-all and Backspace come first because fields can start with a default such as "Counter 1",
// which the typed text would otherwise be added to.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

}   // namespace

// Qt Test runs the private slots as test functions, takes the rows from the slot of the same name
// ending in _data, and calls init() before each function and each row.
class TestPrinterSetupScreen : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The directory and window are members, so they stay alive
    // for the whole run.
    void initTestCase() { startPrintTests(m_dir, m_window); }
    void init()
    {
        // Toasts left from an earlier row would satisfy the toastTexts() checks of the next one,
        // so they are closed first.
        CustomToast::closeAll();
        // The store call is a coroutine; waitFor runs an event loop until it has finished. Each
        // test then starts with an empty stored list, which the exact size checks and names such
        // as "printer_0" depend on.
        QCoro::waitFor(AppPref::setPrinterList({}));
    }

    // The stand-in answering, not answering (the user saves anyway, or
    // not), and entries no printer can have.
    void addNetworkPrinter_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");   // "stub": the stand-in's port
        QTest::addColumn<int>("answer");     // to the question; 0: none expected
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("reachable") << "print"
                                   << "127.0.0.1"
                                   << "stub" << 0 << true << "";
        // The standard button values are non-zero, so 0 is free to mean that no question is
        // expected.
        QTest::newRow("unreachable, save anyway") << "refuse"
                                                  << "127.0.0.1"
                                                  << "stub" << int(QMessageBox::Yes) << true << "";
        QTest::newRow("unreachable, not saved") << "refuse"
                                                << "127.0.0.1"
                                                << "stub" << int(QMessageBox::No) << false << "";
        // 70000 is a number but lies above 65535, while "91x" in the next row is no number at all.
        // Both must end in the same refusal, and neither may lead to the question.
        QTest::newRow("port too large") << "print"
                                        << "127.0.0.1"
                                        << "70000" << 0 << false << "Enter a port from 1 to 65535";
        QTest::newRow("port not a number") << "print"
                                           << "127.0.0.1"
                                           << "91x" << 0 << false << "Enter a port from 1 to 65535";
        // The address is one space, not an empty string: it replaces the placeholder and enables
        // the add button, so the refusal has to come from the click itself.
        QTest::newRow("blank IP") << "print"
                                  << " "
                                  << "stub" << 0 << false << "Enter the printer's IP address";
    }
    void addNetworkPrinter()
    {
        QFETCH(QString, mode);
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(QString, refusal);
        PrinterStub stub(m_dir.filePath(QStringLiteral("add_") + QTest::currentDataTag()));
        // Port 0 lets the system choose a free port, so the real number is known only after
        // start() and is read from stub.port() when the form is filled in.
        QVERIFY(stub.start(QHostAddress::LocalHost, 0,
                           mode == QLatin1String("refuse") ? PrinterStub::Mode::Refuse : PrinterStub::Mode::Print));
        PrinterProvider provider(print::LanTimeouts{std::chrono::seconds(5), std::chrono::seconds(5)});
        PrinterPageThermal page(provider);
        page.resize(1200, 800);
        page.show();
        // Clicks and key presses are sent to the widgets below, so the window has to be on screen
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        auto *type = page.form()->findChild<QComboBox *>(QStringLiteral("type"));
        const int lan = type->findText(QStringLiteral("WIFI/LAN"));
        QVERIFY(lan >= 0);
        // A combo box emits activated only for a choice by the user, not for setCurrentIndex, so
        // the signal is emitted directly. This spares opening the popup; the box's own current
        // index does not change.
        emit type->activated(lan);   // as the user's choice in the list
        QCOMPARE(provider.printerForm().selectedPrinterName, QStringLiteral("Select Network Printer"));
        auto *add = page.form()->findChild<QPushButton *>(QStringLiteral("addPrinter"));
        QVERIFY(!add->isEnabled());   // still a placeholder
        typeInto(page.labelField(), QStringLiteral("Kitchen"));
        typeInto(page.ipField(), ip);
        // Only the word "stub" is replaced by the live port; "70000" and "91x" are typed as they
        // stand.
        const QString portText = port == QLatin1String("stub") ? QString::number(stub.port()) : port;
        typeInto(page.portField(), portText);
        QCOMPARE(provider.printerForm().selectedPrinterName, ip);   // the typed address replaces the placeholder
        QVERIFY(add->isEnabled());

        click(add);
        if (answer != 0) {
            QMessageBox *question = nullptr;
            // The question appears only after the connection attempt has failed, so the lookup is
            // repeated while events run. The box does not block, which lets the test go on and
            // press its button.
            QTRY_VERIFY((question = page.form()->findChild<QMessageBox *>(QStringLiteral("saveAnywayQuestion"))));
            QCOMPARE(question->informativeText(), QStringLiteral("127.0.0.1:") + portText);
            QVERIFY(provider.isAddingPrinter());   // the add waits for the answer
            QVERIFY(!add->isEnabled());
            click(question->button(QMessageBox::StandardButton(answer)));
        }
        // The add finishes asynchronously. The list, the toasts and the fields may be checked only
        // once the provider reports that it is done.
        QTRY_VERIFY(!provider.isAddingPrinter());
        if (answer == 0)   // asked only when the printer did not answer
            QVERIFY(!page.form()->findChild<QMessageBox *>(QStringLiteral("saveAnywayQuestion")));
        if (!refusal.isEmpty())
            QVERIFY(toastTexts().contains(refusal));
        QCOMPARE(provider.printerList().size(), saved ? 1 : 0);
        // A refused or declined add must leave the user's entries in the form for another try. The
        // checks after this block apply to saved rows only.
        if (!saved) {
            QCOMPARE(page.labelField()->text(), QStringLiteral("Kitchen"));   // nothing lost
            QCOMPARE(page.portField()->text(), portText);
            return;
        }
        const QString record = provider.printerList().at(0);
        // The whole key list is compared, so a renamed, missing, extra or moved key fails here.
        // Spellings such as "lable" and "58MM/ 48MM" are part of the stored record and must stay
        // as they are.
        QCOMPARE(keysOf(record), (QStringList{"lable", "id", "type", "port", "product_id", "vendor_id", "noCopies",
                                              "kot", "bill", "label", "endDay", "58MM/ 48MM", "80MM", "multiLanguage",
                                              "categories", "brand", "identifier", "model"}));
        const print::PrinterConfig c = print::PrinterConfig::fromJsonText(record);
        // The form offers "WIFI/LAN", but the record it saves carries "LAN". The port stays text,
        // exactly as typed.
        QCOMPARE(c.type, QStringLiteral("LAN"));
        QCOMPARE(c.id, QStringLiteral("127.0.0.1"));
        QCOMPARE(c.port, portText);
        QCOMPARE(c.lable, QStringLiteral("Kitchen"));
        QCOMPARE(AppPref::getPrinterList(), provider.printerList());   // stored, not only shown
        // A successful add resets the form: label and address are emptied and the type returns to
        // USB, although a LAN printer was just entered.
        QCOMPARE(page.labelField()->text(), QString());
        QCOMPARE(page.ipField()->text(), QString());
        QCOMPARE(provider.printerForm().selectedPrinterType, QStringLiteral("USB"));
        QVERIFY(toastTexts().contains(l10n::tr("printer_setting_printer_added")));
        // Cards are named by their position in the list, so the first saved printer is
        // "printer_0".
        QVERIFY(page.details()->findChild<PrinterDetailsCard *>(QStringLiteral("printer_0")));
    }

    // On a phone one page at a time: the add icon opens the form, the back
    // arrow on the form returns to the list; widening keeps what was typed.
    void phoneShowsOnePageAtATime()
    {
        PrinterProvider provider;
        PrinterPageThermal page(provider);
        // An explicit minimum size overrides the one the layout asks for. Without it the window
        // could refuse to shrink to 400 px and the phone layout would not be reached.
        page.setMinimumSize(1, 1);   // a window as narrow as a phone's
        page.resize(400, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.details()->isVisible());
        // These are the values an untouched form starts with. After a successful add the label is
        // left empty instead, as addNetworkPrinter checks.
        QCOMPARE(page.labelField()->text(), QStringLiteral("Counter 1"));
        QCOMPARE(page.portField()->text(), QStringLiteral("9100"));
        QVERIFY(!page.form()->isVisible());
        auto *addAction = page.findChild<QPushButton *>(QStringLiteral("addAction"));
        click(addAction);
        QVERIFY(page.form()->isVisible());
        QVERIFY(!page.details()->isVisible());
        QVERIFY(!addAction->isVisible());
        typeInto(page.labelField(), QStringLiteral("Bar"));

        click(page.findChild<QPushButton *>(QStringLiteral("back")));
        QVERIFY(page.isVisible());   // the form's back arrow does not close the screen
        QVERIFY(page.details()->isVisible());
        QVERIFY(addAction->isVisible());

        // "Bar" was typed before going back, so the final check covers three steps at once:
        // leaving the form, opening it again and switching to the wide layout must all keep the
        // text.
        click(addAction);
        page.resize(1200, 800);
        QTRY_VERIFY(page.details()->isVisible() && page.form()->isVisible());
        QCOMPARE(page.labelField()->text(), QStringLiteral("Bar"));
    }

    // At phone width the four role buttons wrap onto more rows instead of
    // being squeezed into one or running past the window's edge.
    void roleButtonsWrapAtPhoneWidth()
    {
        PrinterProvider provider;
        PrinterPageThermal page(provider);
        page.setMinimumSize(1, 1);
        page.resize(360, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        click(page.findChild<QPushButton *>(QStringLiteral("addAction")));
        QVERIFY(page.form()->isVisible());
        for (const char *role : {"printer_setting_bill_printing", "printer_setting_kot_printing",
                                 "printer_setting_label_printing", "printer_setting_end_day_printing"}) {
            // The buttons' object names are the same strings as the translation keys, so they can
            // be found whatever text they show.
            auto *button = page.form()->findChild<QPushButton *>(QString::fromLatin1(role));
            QVERIFY2(button && button->isVisible(), role);
            // The button may sit several widgets deep, so its corner is mapped to page coordinates
            // before it is compared with the page's edges.
            const QRect onPage(button->mapTo(&page, QPoint(0, 0)), button->size());
            // Whole (not squeezed to fit one row) and inside the window.
            QVERIFY2(button->width() >= button->sizeHint().width() && button->height() >= button->sizeHint().height(),
                     qPrintable(
                         QStringLiteral("%1 squeezed to %2x%3").arg(role).arg(button->width()).arg(button->height())));
            // QRect::right() is left + width - 1. On a page 360 px wide a button ending flush with
            // the edge has right() 359 and passes, while 360 is already one pixel outside.
            QVERIFY2(onPage.left() >= 0 && onPage.right() < page.width(),
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                    .arg(role)
                                    .arg(onPage.left())
                                    .arg(onPage.right())
                                    .arg(page.width())));
        }
    }

    // The selector opens the discovery dialog without waiting for it; a
    // printer chosen there fills the form, and no search outlives it.
    void discoveryFromTheSelector()
    {
        // The rig's plugin records each search that is started and finds nothing by itself; the
        // test plays the hardware by emitting the plugin's signals.
        fakes::Rig rig;
        PrinterPageThermal page(rig.provider);
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *add = page.form()->findChild<QPushButton *>(QStringLiteral("addPrinter"));
        QVERIFY(!add->isEnabled());
        click(page.form()->findChild<QPushButton *>(QStringLiteral("selector")));
        auto *dialog = page.form()->findChild<SelectPrinterThermalDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        // No type was chosen in the form, so the search has to be for USB, and exactly one may
        // have been started.
        QTRY_COMPARE(rig.plugin->discoveries,
                     QList<print::ThermalPrinterPlugin::Kind>{print::ThermalPrinterPlugin::Kind::Usb});
        QVERIFY(rig.provider.isScanning());
        // The device is reported without an address (nullopt), so its row must show the "no
        // address" text on the second line.
        emit rig.plugin->printerFound(print::FoundPrinter{QStringLiteral("Kitchen USB"), std::nullopt});
        emit rig.plugin->discoveryFinished();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("devices"));
        QTRY_COMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Kitchen USB\n") + l10n::tr("printer_setting_no_address"));
        // List rows are painted inside the viewport and are not widgets, so click() cannot reach
        // them. The centre of the whole list would also miss the single row at the top.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        // Waits until the dialog is destroyed, not merely hidden: findChild would still return a
        // hidden one.
        QTRY_VERIFY(!page.form()->findChild<SelectPrinterThermalDialog *>());
        QCOMPARE(rig.provider.printerForm().selectedPrinterName, QStringLiteral("Kitchen USB"));
        QCOMPARE(page.form()->findChild<QPushButton *>(QStringLiteral("selector"))->text(),
                 QStringLiteral("Kitchen USB"));
        QVERIFY(!rig.provider.isScanning());
        QVERIFY(add->isEnabled());
    }

    void cardsShowCopyTestAndDelete()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("cards")));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        // The spy has to exist before the test print is sent, or the job's signal could be missed.
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        PrinterProvider provider(print::LanTimeouts{std::chrono::seconds(5), std::chrono::seconds(5)});
        // Shaped like an older record: the copy count is text, the type is "WIFI/LAN", and "kot"
        // and the end-of-day key are absent.
        provider.addNewPrinter(
            QStringLiteral(
                R"({"lable":"Kitchen","id":"127.0.0.1","type":"WIFI/LAN","port":"%1","noCopies":"3","bill":true,"80MM":true})")
                .arg(stub.port()));
        provider.addNewPrinter(QStringLiteral(R"({"lable":"Labels","type":"USB","label":true,"bill":true})"));
        PrinterDetailsWidget panel(provider);
        panel.show();
        auto *kitchen = panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_0"));
        auto *labels = panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_1"));
        QVERIFY(kitchen && labels);
        // An old record without "kot" counts it on, as printing does.
        QCOMPARE(kitchen->findChild<QLabel *>(QStringLiteral("summary"))->text(),
                 l10n::tr("printer_setting_bill_printing") + " | " + l10n::tr("printer_setting_kot_printing") + " | "
                     + l10n::tr("printer_setting_end_day_printing") + " | 80MM");
        // The record has both "label" and "bill" set, yet only the label role is shown: a label
        // printer lists no other role, not even those that count as on when missing. With no width
        // stored, the narrow paper is shown.
        QCOMPARE(labels->findChild<QLabel *>(QStringLiteral("summary"))->text(),
                 l10n::tr("printer_setting_label_printing") + " | 58MM/ 48MM");

        QCOMPARE(kitchen->findChild<QLabel *>(QStringLiteral("copies"))->text(),
                 QStringLiteral("3"));   // a text count from an older record
        click(kitchen->findChild<QToolButton *>(QStringLiteral("plus")));
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).noCopies, 4);
        // The count came in as the text "3"; after one step it must be stored as the number 4, not
        // as "4".
        QVERIFY((*jsonutil::parse(provider.printerList().at(0)))["noCopies"].is_number_integer());
        QCOMPARE(kitchen->findChild<QLabel *>(QStringLiteral("copies"))->text(), QStringLiteral("4"));
        // This record has no "noCopies", which counts as 1, the lowest value. Comparing the whole
        // text shows that minus at the limit does not rewrite the record.
        const QString labelsBefore = provider.printerList().at(1);
        click(labels->findChild<QToolButton *>(QStringLiteral("minus")));   // at 1: nothing
        QCOMPARE(provider.printerList().at(1), labelsBefore);

        click(kitchen->findChild<QPushButton *>(QStringLiteral("testPrinter")));
        // The button stays disabled while the print is under way, so a second click cannot send
        // another one. It is enabled again further down, once the job has ended.
        QVERIFY(!kitchen->findChild<QPushButton *>(QStringLiteral("testPrinter"))->isEnabled());
        // The job passes through a real socket, so it gets up to 20 seconds. Once the spy has
        // counted it, jobs().at(0) can be read.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 20000);
        QCOMPARE(stub.jobs().at(0).bytes, print::testPrintBytes(true));
        QTRY_VERIFY(kitchen->findChild<QPushButton *>(QStringLiteral("testPrinter"))->isEnabled());
        QVERIFY(toastTexts().contains(QStringLiteral("Test print sent to Kitchen")));

        // "no" keeps it; "yes" deletes it and the next card moves up.
        click(kitchen->findChild<QPushButton *>(QStringLiteral("delete")));
        auto *confirm = kitchen->findChild<QMessageBox *>(QStringLiteral("deletePrinterDialog"));
        QVERIFY(confirm && confirm->isVisible());
        QVERIFY(confirm->text().endsWith(QStringLiteral(" 127.0.0.1?")));
        click(confirm->findChild<QPushButton *>(QStringLiteral("no")));
        // The first box must be gone before delete is clicked again; otherwise the next lookup
        // could return the old box instead of the new one.
        QTRY_VERIFY(!kitchen->findChild<QMessageBox *>(QStringLiteral("deletePrinterDialog")));
        QCOMPARE(provider.printerList().size(), 2);
        click(kitchen->findChild<QPushButton *>(QStringLiteral("delete")));
        QTRY_VERIFY((confirm = kitchen->findChild<QMessageBox *>(QStringLiteral("deletePrinterDialog"))));
        click(confirm->findChild<QPushButton *>(QStringLiteral("yes")));
        // Removing index 0 moves Labels from "printer_1" to "printer_0", so the missing
        // "printer_1" shows that the cards were rebuilt. Do not use the kitchen and labels
        // pointers from here on.
        QTRY_VERIFY(!panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_1")));   // stored, then shown
        QCOMPARE(provider.printerList().size(), 1);
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).lable, QStringLiteral("Labels"));
        QCOMPARE(AppPref::getPrinterList(), provider.printerList());
    }

    // The add form's check leaves a Bluetooth LE link open; deleting the
    // printer closes it. With no address there is nothing to close.
    void deletingABluetoothPrinterClosesItsLink_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("linkOpen");
        QTest::addColumn<int>("disconnects");
        // For Bluetooth records the device address is kept under "port". The four rows show that a
        // disconnect needs all three: the Bluetooth type, an address and an open link.
        QTest::newRow("open link") << R"({"lable":"BT","type":"Bluetooth","port":"AA:BB:CC:DD:EE:FF"})" << true << 1;
        QTest::newRow("closed link") << R"({"lable":"BT","type":"Bluetooth","port":"AA:BB:CC:DD:EE:FF"})" << false << 0;
        QTest::newRow("no address") << R"({"lable":"BT","type":"Bluetooth","port":""})" << true << 0;
        QTest::newRow("not Bluetooth") << R"({"lable":"LAN","type":"LAN","port":"9100"})" << true << 0;
    }
    void deletingABluetoothPrinterClosesItsLink()
    {
        QFETCH(QString, record);
        QFETCH(bool, linkOpen);
        QFETCH(int, disconnects);
        fakes::Rig rig;
        rig.ble->theDevice->connected = linkOpen;
        rig.provider.addNewPrinter(record);
        PrinterDetailsWidget panel(rig.provider);
        // Created after the printer was added, so that the spy waits for the removal and not for
        // the add.
        QSignalSpy stored(&rig.provider, &PrinterProvider::changed);
        // Called directly, which skips the confirmation box; the panel therefore need not be
        // shown.
        panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_0"))->deletePrinter();
        QTRY_VERIFY(!stored.isEmpty());   // the removal is stored, then announced
        QCOMPARE(rig.provider.printerList().size(), 0);
        QCOMPARE(rig.ble->theDevice->disconnects, disconnects);
    }

    // The card opens the role dialog on the stored record without waiting
    // for it; Save writes the roles back and keeps the other keys. (A
    // deletion rebuilds the cards, and their dialogs go with them.)
    void configureFromTheCard()
    {
        PrinterProvider provider;
        // The end-of-day role is stored here as "end_day", whereas the add form writes "endDay".
        // The dialog must read this spelling too and show the box unchecked.
        provider.addNewPrinter(QStringLiteral(
            R"({"lable":"Old","id":"1.2.3.4","type":"LAN","port":"9101","end_day":false,"noCopies":2})"));
        PrinterDetailsWidget panel(provider);
        panel.show();
        auto *card = panel.findChild<PrinterDetailsCard *>(QStringLiteral("printer_0"));
        click(card->findChild<QPushButton *>(QStringLiteral("configure")));
        auto *dialog = card->findChild<ConfigurePrinterDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *kot = dialog->findChild<QCheckBox *>(QStringLiteral("printer_setting_kot_printing"));
        auto *endDay = dialog->findChild<QCheckBox *>(QStringLiteral("printer_setting_end_day_printing"));
        QVERIFY(kot->isChecked());   // missing "kot" prints tickets
        QVERIFY(!endDay->isChecked());
        endDay->click();
        // The spaces around the name are deliberate: the stored label must come back trimmed, as
        // "Grill".
        typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("label")), QStringLiteral("  Grill  "));
        click(dialog->findChild<QPushButton *>(QStringLiteral("save")));
        QTRY_VERIFY(!card->findChild<ConfigurePrinterDialog *>());
        const Json stored = *jsonutil::parse(provider.printerList().at(0));
        const print::PrinterConfig c = print::PrinterConfig::fromMap(stored);
        QCOMPARE(c.lable, QStringLiteral("Grill"));
        // "kot" was missing and only shown as checked, and end-of-day was switched on in the
        // dialog; after saving, both must read as on. The port and the copy count, which the test
        // did not touch, must survive.
        QVERIFY(c.kot && c.endDay);
        QCOMPARE(c.port, QStringLiteral("9101"));
        QCOMPARE(c.noCopies, 2);
    }

    void modeCardsFollowThePrintingMode()
    {
        PrinterProvider provider;
        // Mode 2 is automatic and mode 1 is manual, as the checks below show. It is set before the
        // panel is built, so the cards must pick up the current mode when they are created.
        provider.setPrintingMode(2);
        PrinterDetailsWidget panel(provider);
        panel.show();
        auto *manual = panel.findChild<PrintingModeCard *>(QStringLiteral("manualMode"));
        auto *automatic = panel.findChild<PrintingModeCard *>(QStringLiteral("autoMode"));
        QVERIFY(automatic->isSelected() && !manual->isSelected());
        click(manual);
        QCOMPARE(provider.printingMode(), 1);
        // The selection switches at once, while the highlight runs to 1.0 or 0.0 over time; that
        // is why only the highlight checks wait.
        QVERIFY(manual->isSelected() && !automatic->isSelected());
        QTRY_COMPARE(manual->highlight(), 1.0);   // fades in rather than jumping
        QTRY_COMPARE(automatic->highlight(), 0.0);
    }

    // At phone width the two cards share 400 px: each description wraps
    // in full to the narrow card instead of being cut.
    void modeDescriptionsWrapOnANarrowCard()
    {
        const QString description = QStringLiteral("Bills and kitchen tickets print by themselves");
        QWidget phone;
        auto *row = new QHBoxLayout(&phone);
        auto *manual = new PrintingModeCard(QStringLiteral("assets/manualprint.svg"), QStringLiteral("Manual Print"),
                                            description, &phone);
        // Both cards get stretch 1, so they compete for the 400 px on equal terms and neither can
        // widen at the other's cost.
        row->addWidget(manual, 1);
        row->addWidget(new PrintingModeCard(QStringLiteral("assets/autoprint.svg"), QStringLiteral("Auto Print"),
                                            description, &phone),
                       1);
        phone.resize(400, 300);
        phone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&phone));
        auto *text = manual->findChild<QLabel *>(QStringLiteral("description"));
        QCOMPARE(text->text(), description);
        // Measures the wrapped text at the label's real width. The height of 10000 is only a
        // generous upper bound, so the result is the full height the text needs.
        const QRect needed =
            text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 10000), Qt::TextWordWrap, description);
        // Guards the test itself: if the text fitted into two lines, the height check below would
        // prove little about wrapping.
        QVERIFY2(needed.height() > 2 * text->fontMetrics().lineSpacing(), "the card is not narrow enough to show it");
        QVERIFY2(
            needed.height() <= text->contentsRect().height(),
            qPrintable(QStringLiteral("needs %1 px, has %2").arg(needed.height()).arg(text->contentsRect().height())));
    }

    void categoryTreeBoxes()
    {
        menu::MenuCategoryModel drinks;
        drinks.categryId = 1;
        drinks.categryName = QStringLiteral("Drinks");
        drinks.categryStatus = 1;
        // Tea has id 11 under both Drinks and Food, so one stored id drives two boxes.
        drinks.itemListWidget = QList<menu::MenuItemModel>{item(11, "Tea"), item(12, "Coffee"), item(13, "Juice")};
        menu::MenuCategoryModel food;
        food.categryId = 2;
        food.categryName = QStringLiteral("Food");
        food.categryStatus = 1;
        food.itemListWidget = QList<menu::MenuItemModel>{item(21, "Rice"), item(11, "Tea")};
        menu::MenuCategoryModel empty;
        empty.categryId = 3;
        empty.categryName = QStringLiteral("No ids");
        empty.categryStatus = 1;
        // The item id is left unset, so there is nothing that could be stored for this entry.
        menu::MenuItemModel noId;
        noId.itemName = QStringLiteral("Loose");
        empty.itemListWidget = QList<menu::MenuItemModel>{noId};

        PrinterProvider provider;
        // Despite its name, "categories" holds item ids as text. 12 is Coffee; 99 matches no item
        // in the menu and must survive the edits.
        provider.addNewPrinter(QStringLiteral(R"({"lable":"Kitchen","type":"LAN","categories":["12","99"]})"));
        CategoryPrinterDialog dialog(*jsonutil::parse(provider.printerList().at(0)), 0, provider,
                                     {drinks, food, empty});
        QTreeWidget *tree = dialog.tree();
        QTreeWidgetItem *drinksRow = tree->topLevelItem(0);
        QTreeWidgetItem *foodRow = tree->topLevelItem(1);
        QTreeWidgetItem *emptyRow = tree->topLevelItem(2);
        QVERIFY(!drinksRow->isExpanded());   // categories start closed
        // The order is Drinks, Tea, Coffee, Juice, Food, Rice, Tea. Each call reads the boxes
        // afresh, so one comparison shows every side effect of a change.
        const auto states = [&] {
            return QList<int>{drinksRow->checkState(0),
                              drinksRow->child(0)->checkState(0),
                              drinksRow->child(1)->checkState(0),
                              drinksRow->child(2)->checkState(0),
                              foodRow->checkState(0),
                              foodRow->child(0)->checkState(0),
                              foodRow->child(1)->checkState(0)};
        };
        using S = QList<int>;
        const int U = Qt::Unchecked, P = Qt::PartiallyChecked, C = Qt::Checked;
        // Only Coffee is stored, so Drinks is partly checked and everything under Food is clear.
        QCOMPARE(states(), (S{P, U, C, U, U, U, U}));

        drinksRow->setCheckState(0, Qt::Checked);       // a mixed box chooses the rest
        QCOMPARE(states(), (S{C, C, C, C, P, U, C}));   // Tea under Food too
        // The new ids are added after the existing ones, and 11 appears once although two Tea
        // boxes were ticked. The record changes with the box, before Save is clicked.
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).categories,
                 (QStringList{"12", "99", "11", "13"}));

        // Removing 11 clears both Tea boxes. Drinks falls back to partly checked, and Food, whose
        // Rice was never chosen, becomes unchecked.
        foodRow->child(1)->setCheckState(0, Qt::Unchecked);   // Tea, listed under both
        QCOMPARE(states(), (S{P, U, C, C, U, U, U}));

        // Drinks is mixed at this point, so the first call fills it and the second empties it,
        // taking 11, 12 and 13 out of the record.
        drinksRow->setCheckState(0, Qt::Checked);
        drinksRow->setCheckState(0, Qt::Unchecked);   // a full category clears
        QCOMPARE(print::PrinterConfig::fromJsonText(provider.printerList().at(0)).categories,
                 QStringList{"99"});   // unknown ids stay

        const QString before = provider.printerList().at(0);
        // The only entry in this category has no id, so the box must fall back to unchecked and
        // the record must stay the same to the letter.
        emptyRow->setCheckState(0, Qt::Checked);   // nothing to choose under it
        QCOMPARE(emptyRow->checkState(0), Qt::Unchecked);
        QCOMPARE(provider.printerList().at(0), before);

        dialog.show();
        // The choices are already in the provider's list by now; what is checked here is that Save
        // closes the dialog as accepted.
        click(dialog.findChild<QPushButton *>(QStringLiteral("save")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestPrinterSetupScreen)

#include "tst_printer_setup_screen.moc"
