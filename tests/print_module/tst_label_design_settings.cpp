// The sticker design record: reading its stored form field by field, the
// derived measures and the stored text.
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/label_design_settings.h"

#include <QCoro/QCoroTask>
#include <QTest>

using print::LabelContentField;
using print::LabelDesignSettings;

// Puts the label design record through parsing, measuring and writing back, always comparing
// against values spelled out here. One data table feeds malformed, older and custom-size texts to
// fromJson, where a part that can't be used takes its default instead of failing the whole text.
// The other record cases build or parse a design and check what is derived from it. The last case
// goes through PrinterProvider, whose edits stay in memory until a save writes them to AppPref, so
// initTestCase must have finished starting the store before it runs.
class TestLabelDesignSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoro::waitFor(AppPref::init()); }

    // Each row states the full expected result, so the columns a row isn't about show the
    // defaults: first size, gaps "2", flag off. QTest looks columns up by name at run time and
    // insists on the exact type, which is why widths are written 40.0 and not 40.
    void readsStoredForms_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<QString>("verticalGap");
        QTest::addColumn<QString>("horizontalGap");
        QTest::addColumn<bool>("separate");
        QTest::newRow("empty text") << ""
                                    << "40 \u00d7 30" << 40.0 << "2"
                                    << "2" << false;
        QTest::newRow("not json") << "{oops"
                                  << "40 \u00d7 30" << 40.0 << "2"
                                  << "2" << false;
        // Valid JSON, but the top level is a list and has no keys to look up.
        QTest::newRow("a list") << "[1,2]"
                                << "40 \u00d7 30" << 40.0 << "2"
                                << "2" << false;
        // An index past the end goes back to the first size. Clamping to the last one, index 6,
        // would give "Custom" instead.
        QTest::newRow("index out of bound") << R"({"selectedLabelSizeIndex":9})"
                                            << "40 \u00d7 30" << 40.0 << "2"
                                            << "2" << false;
        QTest::newRow("index as text") << R"({"selectedLabelSizeIndex":"4"})"
                                       << "80 \u00d7 50" << 80.0 << "2"
                                       << "2" << false;
        // Text is accepted for the index only when it reads as a whole number. Going through a
        // double would turn "1.0" into 1 and pick another size.
        QTest::newRow("index 1.0 is no integer") << R"({"selectedLabelSizeIndex":"1.0"})"
                                                 << "40 \u00d7 30" << 40.0 << "2"
                                                 << "2" << false;
        // The older single gap fills both directions, and the number 3 arrives as the text "3".
        QTest::newRow("old single gap") << R"({"labelGap":3})"
                                        << "40 \u00d7 30" << 40.0 << "3"
                                        << "3" << false;
        // A direction's own key wins over labelGap: vertical takes "1", while horizontal has no
        // key of its own and takes "3".
        QTest::newRow("old gap and vertical") << R"({"labelGap":"3","labelVerticalGap":"1"})"
                                              << "40 \u00d7 30" << 40.0 << "1"
                                              << "3" << false;
        QTest::newRow("blank gap text") << R"({"labelVerticalGap":"  "})"
                                        << "40 \u00d7 30" << 40.0 << "2"
                                        << "2" << false;
        // Unlike the index, this flag must be a real JSON boolean; the text "true" leaves it off.
        QTest::newRow("separate as text") << R"({"printSeparateLabelPerQty":"true"})"
                                          << "40 \u00d7 30" << 40.0 << "2"
                                          << "2" << false;
        QTest::newRow("separate flag") << R"({"printSeparateLabelPerQty":true})"
                                       << "40 \u00d7 30" << 40.0 << "2"
                                       << "2" << true;
        // Only the measure falls back to 40.0. The chosen size stays "Custom", so the user's
        // selection isn't lost over a bad number.
        QTest::newRow("custom zero width") << R"({"selectedLabelSizeIndex":6,"customWidth":"0"})"
                                           << "Custom" << 40.0 << "2"
                                           << "2" << false;
        QTest::newRow("custom word width") << R"({"selectedLabelSizeIndex":6,"customWidth":"wide"})"
                                           << "Custom" << 40.0 << "2"
                                           << "2" << false;
        QTest::newRow("custom 62.5") << R"({"selectedLabelSizeIndex":6,"customWidth":" 62.5 "})"
                                     << "Custom" << 62.5 << "2"
                                     << "2" << false;
    }
    void readsStoredForms()
    {
        QFETCH(QString, json);
        const LabelDesignSettings s = LabelDesignSettings::fromJson(json);
        QTEST(s.sizeOption().label, "size");
        QTEST(s.widthMm(), "widthMm");
        QTEST(s.verticalGap, "verticalGap");
        QTEST(s.horizontalGap, "horizontalGap");
        QTEST(s.separateLabelPerQty, "separate");
    }

    void readsContentFields()
    {
        // The fields start from the defaults and each usable entry changes one. "itemNotes" has no
        // effect because names must match the display form "Item Notes", "false" as text leaves
        // Item Price on, and the bare 7 is skipped. Six default fields minus Outlet Name plus Item
        // Size is what remains.
        const LabelDesignSettings s = LabelDesignSettings::fromJson(QStringLiteral(
            R"({"contentFields":[{"name":"Item Size","enabled":true},{"name":"Outlet Name","enabled":false},)"
            R"({"name":"itemNotes","enabled":true},{"name":"Item Price","enabled":"false"},7]})"));
        print::LabelFieldSet expected = LabelDesignSettings::defaultFields();
        expected.remove(LabelContentField::outletName);
        expected.insert(LabelContentField::itemSize);
        QCOMPARE(s.enabledFields, expected);
        QCOMPARE(LabelDesignSettings::fromJson(R"({"contentFields":"all"})").enabledFields,
                 LabelDesignSettings::defaultFields());
    }

    void measuresAndRows()
    {
        LabelDesignSettings s = LabelDesignSettings::fromJson(
            R"({"selectedLabelsPerRowIndex":1,"labelHorizontalGap":"5","labelVerticalGap":"-1","itemNameSize":"0","outletNameSize":"16"})");
        // The stored 1 is read as 0, so there is one sticker per row, and the horizontal measure
        // is 0.0 despite the stored "5".
        QCOMPARE(s.labelsPerRowIndex, 0);
        QCOMPARE(s.labelsPerRow(), 1);
        QCOMPARE(s.horizontalGapMm(), 0.0);
        // A negative gap falls back to 2.0, as the zero font size below falls back to 12.0. A
        // valid "16" is kept, and the absent details size gives 9.0.
        QCOMPARE(s.verticalGapMm(), 2.0);
        QCOMPARE(s.itemNameFontSize(), 12.0);
        QCOMPARE(s.outletNameFontSize(), 16.0);
        QCOMPARE(s.detailsFontSize(), 9.0);
        s.sizeIndex = 42;   // held out of range: measures fall back to the first size
        QCOMPARE(s.heightMm(), 30.0);
    }

    void storedTextRoundTrips()
    {
        const LabelDesignSettings defaults;
        // The comparison is on the whole text, so key order, field order and spacing are all
        // pinned. Fields that are off are written too; otherwise a default field switched off
        // would come back on when read.
        QCOMPARE(defaults.toJson(),
                 QStringLiteral(
                     R"({"selectedLabelSizeIndex":0,"selectedLabelsPerRowIndex":0,"printSeparateLabelPerQty":false,)"
                     R"("customWidth":"40","customHeight":"30","labelVerticalGap":"2","labelHorizontalGap":"2",)"
                     R"("outletNameSize":"14","itemNameSize":"12","detailsExtrasSize":"9","contentFields":[)"
                     R"({"name":"Outlet Name","enabled":true},{"name":"KOT / Order ID","enabled":true},)"
                     R"({"name":"Date & Time","enabled":false},{"name":"Order Type","enabled":false},)"
                     R"({"name":"Item Name","enabled":true},{"name":"Item Quantity","enabled":true},)"
                     R"({"name":"Item Price","enabled":true},{"name":"Item Size","enabled":false},)"
                     R"({"name":"Preferences","enabled":false},{"name":"Customizations","enabled":true},)"
                     R"({"name":"Item Notes","enabled":false}]})"));
        QCOMPARE(LabelDesignSettings::fromJson(defaults.toJson()), defaults);

        // Members of Changes left unset keep the record's value. Index 6 is needed for the custom
        // height to count, which is why heightMm gives 45.5 below.
        LabelDesignSettings::Changes c;
        c.sizeIndex = 6;
        c.customHeight = QStringLiteral("45.5");
        const LabelDesignSettings changed = defaults.copyWith(c).withField(LabelContentField::itemNotes, true);
        QCOMPARE(LabelDesignSettings::fromJson(changed.toJson()), changed);
        QVERIFY(changed != defaults);
        QCOMPARE(changed.heightMm(), 45.5);
        // Equal records hash alike, whatever order their sets were filled in.
        LabelDesignSettings a =
            defaults.withField(LabelContentField::itemSize, true).withField(LabelContentField::dateTime, true);
        LabelDesignSettings b =
            defaults.withField(LabelContentField::dateTime, true).withField(LabelContentField::itemSize, true);
        QCOMPARE(qHash(a), qHash(b));
    }

    void providerEditsInMemoryAndSaves()
    {
        // Must come before the provider is built, since it starts from the stored design.
        QCoro::waitFor(AppPref::setCustomizeLableSetting(QString()));
        PrinterProvider provider;
        int notices = 0;
        connect(&provider, &PrinterProvider::changed, this, [&] { ++notices; });
        provider.setSelectedLabelSizeIndex(3);
        provider.setLabelVerticalGap(QStringLiteral("abc"));
        provider.toggleLabelContentField(LabelContentField::itemNotes, true);
        QCOMPARE(notices, 3);
        // The text is kept as entered, and only the measure replaces it with 2.0. The unusable
        // edit still counts as one of the three notices.
        QCOMPARE(provider.labelDesignSettings().verticalGap, QStringLiteral("abc"));
        QCOMPARE(provider.labelDesignSettings().verticalGapMm(), 2.0);
        // Nothing is stored until saved.
        QCOMPARE(AppPref::getCustomizeLableSetting(), QString());
        // Saving is a coroutine, so it has to finish before the second provider reads the store.
        // Index 3 then comes back as 60 mm wide.
        QCoro::waitFor(provider.saveLabelDesignSettingsToPref());
        PrinterProvider restarted;
        QCOMPARE(restarted.labelDesignSettings(), provider.labelDesignSettings());
        QCOMPARE(restarted.labelDesignSettings().widthMm(), 60.0);
    }
};

QTEST_MAIN(TestLabelDesignSettings)
#include "tst_label_design_settings.moc"
