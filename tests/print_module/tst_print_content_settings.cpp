// The print content settings screen: each tile against its preference and
// the bill it shapes, the tiles each audience sees, the column rule, the
// size and text inputs, and the payment QR link kept when the screen closes.
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/print_settings.h"
#include "print_module/view/printer_customization/print_content_tiles.h"
#include "print_module/view/printer_customization/printer_customization_settings.h"
#include "shared/toast/custom_toast.h"
#include "support/guarded_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QKeySequence>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using Member = bool print::PrintSettings::*;
// Lets QTest::addColumn and QFETCH carry a pointer to a bool member of PrintSettings. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Member)

namespace {

// Finds a tile by its object name, which is the same text as its settings key. A missing tile
// aborts the whole run, so callers can use the result without a null check.
QWidget *tile(QWidget &screen, const QString &key)
{
    auto *found = screen.findChild<QWidget *>(key);
    if (!found)
        qFatal("no tile %s", qPrintable(key));
    return found;
}

// Takes the first entry of the toasts on show, or an empty string when there is none.
QString lastToast()
{
    const auto shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
}

// False also when no toast shows, so a test that expects success has to check the message as well.
bool lastToastFailed()
{
    const auto shown = CustomToast::shown();
    return !shown.isEmpty() && shown.first().kind == CustomToast::Kind::Failure;
}

}   // namespace

class TestPrintContentSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoro::waitFor(AppPref::init());
        CustomToast::setHost(&m_window);
        m_printers = std::make_unique<PrinterProvider>();
    }
    // Runs after each test and each data row, so lastToast() cannot pick up a message left by an
    // earlier row.
    void cleanup() { CustomToast::closeAll(); }

    // Pairs each tile with the one PrintSettings member its switch must change. A switch wired to
    // another preference fails in its own row.
    void switchTileShapesTheBill_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Member>("member");
        QTest::newRow("logo") << "printer_setting_shop_logo" << &print::PrintSettings::showShopLogo;
        QTest::newRow("name") << "printer_setting_restaurant_name" << &print::PrintSettings::showShopName;
        QTest::newRow("address") << "printer_setting_restaurant_address" << &print::PrintSettings::showShopAddress;
        QTest::newRow("phone") << "printer_setting_restaurant_mobile_no" << &print::PrintSettings::showShopPhone;
        QTest::newRow("website") << "printer_setting_website_name" << &print::PrintSettings::showWebsite;
        QTest::newRow("tax") << "printer_setting_tax" << &print::PrintSettings::showTaxDetails;
        QTest::newRow("order id") << "printer_setting_order_id" << &print::PrintSettings::showOrderId;
        QTest::newRow("captain") << "printer_setting_captain_name" << &print::PrintSettings::showCaptainName;
        QTest::newRow("time") << "printer_setting_ordered_time" << &print::PrintSettings::showOrderTime;
        QTest::newRow("customer") << "printer_setting_customer_name" << &print::PrintSettings::showCustomerName;
        QTest::newRow("order type") << "printer_setting_order_type" << &print::PrintSettings::showOrderType;
        QTest::newRow("payment type") << "printer_setting_payment_type" << &print::PrintSettings::showPaymentType;
        QTest::newRow("sub total") << "printer_setting_sub_total" << &print::PrintSettings::showSubTotal;
        QTest::newRow("paid") << "printer_setting_payment_paid_unpaid" << &print::PrintSettings::showPayment;
        QTest::newRow("powered") << "printer_setting_powered_by_tablorix" << &print::PrintSettings::showPoweredBy;
        QTest::newRow("qty left") << "customization_settings_print_qty_left_side_bill"
                                  << &print::PrintSettings::qtyOnLeft;
        QTest::newRow("full name") << "printer_setting_full_item_name_on_bill" << &print::PrintSettings::fullItemName;
        QTest::newRow("footer") << "printer_setting_custom_footer" << &print::PrintSettings::showCustomFooter;
        QTest::newRow("invoice title") << "printer_setting_invoice_title" << &print::PrintSettings::showInvoiceTitle;
        QTest::newRow("fssai") << "printer_setting_fssai_number_on_bill" << &print::PrintSettings::showFssaiNumber;
    }
    // Clicks the switch twice and follows the value through PrintSettings::fromPrefs, the settings
    // a bill is shaped by, instead of reading the preference itself. It works from whatever value
    // it finds, so the table needs no defaults.
    void switchTileShapesTheBill()
    {
        QFETCH(QString, key);
        QFETCH(Member, member);
        PrinterCustomizationSettings screen(*m_printers);
        auto *box = tile(screen, key)->findChild<QCheckBox *>(QStringLiteral("switch"));
        QVERIFY(box);
        const bool before = print::PrintSettings::fromPrefs(QStringLiteral("80MM")).*member;
        QCOMPARE(box->isChecked(), before);
        box->click();
        // The setting is polled, so a preference stored a little after the click returns is still
        // seen.
        QTRY_COMPARE(print::PrintSettings::fromPrefs(QStringLiteral("80MM")).*member, !before);
        QCOMPARE(box->isChecked(), !before);
        // The second click checks the way back and also restores the old value, so one row does
        // not change the start of the next.
        box->click();
        QTRY_COMPARE(print::PrintSettings::fromPrefs(QStringLiteral("80MM")).*member, before);
    }

    void kitchenAndOtherSwitchesStoreTheirKey_data()
    {
        QTest::addColumn<QString>("key");
        // The getters travel through the table as void *, a type Qt's meta-type system already
        // knows, and are cast back before the call.
        QTest::addColumn<void *>("getter");
        // The key serves as row name and as tile name. The typed parameter lets only functions of
        // the form bool() into the table, which is what the cast back in the test relies on.
        auto row = [](const char *key, bool (*getter)()) {
            QTest::newRow(key) << QString::fromLatin1(key) << reinterpret_cast<void *>(getter);
        };
        row("customization_settings_section_wise_print", &AppPref::getSectionPrinter);
        row("printer_setting_kot_id_on_bill", &AppPref::getKotIdInBill);
        row("printer_setting_separate_kot_each", &AppPref::getIsSeparateKotForEachItem);
        row("printer_setting_strike_cancelled_items_on_kot", &AppPref::getIsStrikeReducedQtyOnKot);
        row("printer_setting_print_ready_time_on_kot", &AppPref::getIsReadyTimeOnKot);
        row("printer_setting_print_extra_category_name", &AppPref::getIsPrintExtraCategoryName);
        row("printer_setting_printer_beep_sound", &AppPref::getIsBeepSound);
        row("customization_settings_include_qr_on_bill", &AppPref::getIsQRCodeInBill);
        row("printer_setting_extra_choice_indicator_kot", &AppPref::getIsExtraIndicator);
    }
    void kitchenAndOtherSwitchesStoreTheirKey()
    {
        QFETCH(QString, key);
        QFETCH(void *, getter);
        // The cast must name exactly the type the getter had in the table, since calling through
        // any other function type is undefined.
        auto read = reinterpret_cast<bool (*)()>(getter);
        PrinterCustomizationSettings screen(*m_printers);
        auto *box = tile(screen, key)->findChild<QCheckBox *>(QStringLiteral("switch"));
        const bool before = read();
        QCOMPARE(box->isChecked(), before);
        box->click();
        QTRY_COMPARE(read(), !before);
        box->click();
        QTRY_COMPARE(read(), before);
    }

    // The footer row of switchTileShapesTheBill runs earlier on the same preferences. Its second
    // click puts the starting value back, and this test depends on that.
    void freshInstallShowsFooterAndExpensesOff()
    {
        PrinterCustomizationSettings screen(*m_printers);
        for (const char *key : {"printer_setting_custom_footer", "printer_setting_auto_print_expenses"})
            QVERIFY(
                !tile(screen, QString::fromLatin1(key))->findChild<QCheckBox *>(QStringLiteral("switch"))->isChecked());
    }

    // In these rows adminKot follows the admin column, and the end-of-day tiles show for shop
    // modes 0 and 2 but not for 1. The e-invoice tile shows in the first row alone: "malaysia" in
    // lower case and "Malaysia " with a trailing blank both come without it.
    void audienceDecidesConditionalTiles_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<qint64>("shopMode");
        QTest::addColumn<bool>("eInvoice");
        QTest::addColumn<bool>("endDay");
        QTest::addColumn<bool>("adminKot");
        QTest::newRow("malaysia admin both") << "Malaysia" << true << qint64(2) << true << true << true;
        QTest::newRow("lower case") << "malaysia" << false << qint64(0) << false << true << false;
        QTest::newRow("trailing blank") << "Malaysia " << false << qint64(2) << false << true << false;
        QTest::newRow("online only") << "India" << true << qint64(1) << false << false << true;
    }
    void audienceDecidesConditionalTiles()
    {
        QFETCH(QString, country);
        QFETCH(bool, admin);
        QFETCH(qint64, shopMode);
        // The three preferences are stored before the screen is built, because the tiles are
        // checked straight after construction.
        QCoro::waitFor(AppPref::setCountryName(country));
        QCoro::waitFor(AppPref::setIsAdminLogin(admin));
        QCoro::waitFor(AppPref::setPosMode(shopMode));
        PrinterCustomizationSettings screen(*m_printers);
        screen.resize(1000, 800);
        // isHidden() tells whether the tile itself was hidden. The screen is never shown here, so
        // isVisible() would be false for every tile.
        auto shown = [&](const char *key) { return !tile(screen, QString::fromLatin1(key))->isHidden(); };
        QTEST(shown("customization_settings_print_qr_code_for_e_invoice"), "eInvoice");
        QTEST(shown("customization_settings_auto_print_end_day_summary"), "endDay");
        QTEST(shown("customization_settings_print_end_day_extra_details"), "endDay");
        QTEST(shown("customization_settings_auto_print_kot_new_local_order"), "adminKot");
        // A tile that depends on no audience must show in every row, which guards against a screen
        // that hides everything.
        QVERIFY(shown("printer_setting_shop_logo"));
    }

    // The columns change at exactly 600 and 900. The expected widths follow from the space left
    // over: width - 16 for one column, (width - 106) / 2 for two and (width - 112) / 3 for three.
    // So 600 gives 494 / 2 = 247 and 1000 gives 888 / 3 = 296.
    void columnRule_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("599") << 599.0 << 1 << 583.0;
        QTest::newRow("600") << 600.0 << 2 << 247.0;
        QTest::newRow("899") << 899.0 << 2 << 396.5;
        // 788.0 keeps this a floating-point division; with whole numbers the third would be cut to
        // 262.
        QTest::newRow("900") << 900.0 << 3 << 788.0 / 3;
        QTest::newRow("1000") << 1000.0 << 3 << 296.0;
    }
    void columnRule()
    {
        QFETCH(double, width);
        QFETCH(int, perRow);
        QFETCH(double, tileWidth);
        QCOMPARE(printcontent::itemsPerRow(width), perRow);
        // QCOMPARE allows doubles a tiny relative difference, so the thirds need not match to the
        // last bit.
        QCOMPARE(printcontent::itemWidth(width, perRow), tileWidth);
    }

    void sizeInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        // The expected toasts are text keys, not sentences, because no translation is loaded while
        // this test runs.
        QTest::addColumn<QString>("toast");
        QTest::newRow("number") << "150" << true << "saved_successfully";
        // A leading blank before a number is accepted.
        QTest::newRow("decimal") << " 72.5" << true << "saved_successfully";
        QTest::newRow("not a number") << "abc" << false << "printer_setting_enter_valid_size";
        // A lone blank counts as a wrong size, while an empty field asks for a value: only text of
        // length zero gets the second message.
        QTest::newRow("blank") << " " << false << "printer_setting_enter_valid_size";
        QTest::newRow("zero") << "0" << false << "printer_setting_enter_valid_size";
        QTest::newRow("negative") << "-5" << false << "printer_setting_enter_valid_size";
        QTest::newRow("empty") << "" << false << "printer_setting_please_enter_value";
    }
    void sizeInput()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(QString, toast);
        // Each row starts from 90, so a refused input has a known value that must still be there
        // afterwards.
        QCoro::waitFor(AppPref::setRestaurantLogoSize(90));
        PrinterCustomizationSettings screen(*m_printers);
        QWidget *card = tile(screen, QStringLiteral("printer_setting_restaurant_logo_size_on_bill"));
        auto *field = card->findChild<QLineEdit *>(QStringLiteral("input"));
        // A whole number is shown with one decimal, so 90 appears as "90.0".
        QCOMPARE(field->text(), QStringLiteral("90.0"));
        field->setText(typed);
        card->findChild<QPushButton *>(QStringLiteral("save"))->click();
        // Toast and preference are read right after the click without waiting, so saving has to be
        // finished when the click returns.
        QCOMPARE(lastToast(), toast);
        QCOMPARE(lastToastFailed(), !stored);
        QCOMPARE(AppPref::getRestaurantLogoSize(), stored ? typed.toDouble() : 90.0);
    }

    void textInputStoresAsTypedAndKeepsTextAcrossSwitch()
    {
        // The title is switched on first, so the first click below hides the input and the second
        // brings it back.
        QCoro::waitFor(AppPref::setIsInvoiceTitle(true));
        PrinterCustomizationSettings screen(*m_printers);
        QWidget *card = tile(screen, QStringLiteral("printer_setting_invoice_title"));
        auto *field = card->findChild<QLineEdit *>(QStringLiteral("input"));
        auto *box = card->findChild<QCheckBox *>(QStringLiteral("switch"));
        // The blanks at both ends show whether any step trims the text.
        field->setText(QStringLiteral(" Tax Invoice "));
        box->click();
        QTRY_VERIFY(field->parentWidget()->isHidden());
        box->click();
        QTRY_VERIFY(!field->parentWidget()->isHidden());
        // The text has not been saved yet, so it can only have survived in the field itself. A
        // field that is emptied or refilled from the preference on switching would fail here.
        QCOMPARE(field->text(), QStringLiteral(" Tax Invoice "));
        card->findChild<QPushButton *>(QStringLiteral("save"))->click();
        QCOMPARE(AppPref::getInvoiceTitle(), QStringLiteral(" Tax Invoice "));
        QCOMPARE(print::PrintSettings::fromPrefs(QString()).invoiceTitle, QStringLiteral(" Tax Invoice "));
    }

    void qrLinkTypedJustBeforeClosingIsKept()
    {
        QCoro::waitFor(AppPref::setIsQRCodeInBill(true));
        QCoro::waitFor(AppPref::setQrCodeLink(QStringLiteral("old@upi")));
        {
            PrinterCustomizationSettings screen(*m_printers);
            auto *link = tile(screen, QStringLiteral("customization_settings_include_qr_on_bill"))
                             ->findChild<QLineEdit *>(QStringLiteral("qrLink"));
            QCOMPARE(link->text(), QStringLiteral("old@upi"));
            link->selectAll();
            // Real key strokes are sent because setText() would not emit textEdited, the signal
            // for changes made by the user. With everything selected, the typing replaces the old
            // link.
            QTest::keyClicks(link, QStringLiteral("shop@upi"));
            // Typing alone stores nothing yet. The new link is written when the screen is
            // destroyed at the end of this scope.
            QCOMPARE(AppPref::getQrCodeLink(), QStringLiteral("old@upi"));
        }
        // Read with no event loop in between, so the link must be stored by the time the
        // destructor returns; a write left for later would be missed.
        QCOMPARE(AppPref::getQrCodeLink(), QStringLiteral("shop@upi"));
    }

    // A title with "&" shows it, not a shortcut letter.
    void ampersandInATitleShows()
    {
        // The asset root has to be set before the texts are loaded, and the real English title is
        // needed because it holds the "&".
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
        // Goes back to bare keys even when a check below leaves the function early. Other tests
        // here compare toasts with keys and would fail if English stayed loaded.
        const auto reset = qScopeGuard([] { l10n::AppLocalizations::resetCurrent(); });
        PrinterCustomizationSettings screen(*m_printers);
        // This tile is itself the button, so it is cast instead of searched for a child.
        auto *button = qobject_cast<QPushButton *>(
            tile(screen, QStringLiteral("printer_setting_receipt_label_printing_language")));
        QVERIFY(button);
        // Qt draws "&&" as one ampersand, while a single "&" marks the next character as a
        // shortcut. An empty mnemonic confirms that no such mark is left.
        QVERIFY2(button->text().contains(QLatin1String("Receipt && Label")), qPrintable(button->text()));
        QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
    }

    void extraMarkerChips()
    {
        // Despite its name this call sets the preference; getIsExtraIndicator() is the one that
        // reads it.
        QCoro::waitFor(AppPref::isExtraIndicator(true));
        PrinterCustomizationSettings screen(*m_printers);
        QWidget *card = tile(screen, QStringLiteral("printer_setting_extra_choice_indicator_kot"));
        card->findChild<QPushButton *>(QStringLiteral("chip*"))->click();
        // A click on a chip stores the marker at once, with no save button in between.
        QCOMPARE(AppPref::getExtraIndicator(), QStringLiteral("*"));
        QVERIFY(card->findChild<QPushButton *>(QStringLiteral("chip*"))->isChecked());
        // The chips exclude each other: choosing "*" must leave "#" unchecked.
        QVERIFY(!card->findChild<QPushButton *>(QStringLiteral("chip#"))->isChecked());
    }

private:
    // The host of the toasts is a member, so it outlives the screen of each test.
    QWidget m_window;
    std::unique_ptr<PrinterProvider> m_printers;
};

TABLORIX_GUARDED_TEST_MAIN(TestPrintContentSettings)
#include "tst_print_content_settings.moc"
