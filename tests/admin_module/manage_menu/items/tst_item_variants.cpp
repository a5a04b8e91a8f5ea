// The item form's variants: typed texts and per-variant stock that survive a
// new list, the stored-stock guard, sold-out marks, the unit scope handed to
// each stock holder, the checks with their errors-shown flag, the lowest
// price, and a snapshot restored after variants came and went.
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "localization/app_localizations.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace manageitem;

namespace {

// Prices and quantities are texts, as typed in the form. The deduct quantity defaults to a valid
// "1", so tests about prices are not disturbed by an error there.
AssignedVariantModel variant(int sizeId, const char *name, const char *price, const char *deduct = "1")
{
    AssignedVariantModel made;
    made.sizeId = sizeId;
    made.sizeName = QString::fromUtf8(name);
    made.price = QString::fromUtf8(price);
    made.deductQty = QString::fromUtf8(deduct);
    return made;
}

// A pair with a fixed conversion, 1000 grams to the kilogram. The tests use it with other numbers
// typed in, to see when the controller fills in 1000 itself.
const ItemUnitModel kKilogram{1, QStringLiteral("Kilogram"), QStringLiteral("kg")};
const ItemUnitModel kGram{2, QStringLiteral("Gram"), QStringLiteral("g")};

// Settings as loaded for a variant whose stock is already on the server. The stored amount decides
// whether the variant may be removed; the low stock of 2 is what the restore test expects to find
// again as "2".
ItemInventorySettings savedStock(double stored)
{
    ItemInventorySettings settings;
    settings.isTracking = true;
    settings.level = InventoryLevel::variant;
    settings.hasSavedStock = true;
    settings.storedStock = stored;
    settings.lowStock = 2;
    return settings;
}

// Keeps the order of the list, so comparing ids checks the order of the variants as well.
QList<int> sizeIds(const QList<AssignedVariantModel> &list)
{
    QList<int> ids;
    for (const AssignedVariantModel &each : list)
        ids << each.sizeId;
    return ids;
}

}   // namespace

// Each test makes its own controller and works on it directly. Results are compared right after
// each call, with no event loop in between, so the controller has to do its work and send its
// signals at once.
class TestItemVariants : public QObject {
    Q_OBJECT

private slots:
    void replaceKeepsDraftsAndStock();
    void seedSetsUpStoredStock();
    void keepStocked();
    void soldOutKeepsTypedTexts();
    void unitScope();
    void inventoryFor();
    void draftErrors_data();
    void draftErrors();
    void firstInvalid();
    void lowestPrice_data();
    void lowestPrice();
    void restoreAfterRemoveAndAdd();
};

void TestItemVariants::replaceKeepsDraftsAndStock()
{
    ItemVariantsController variants;
    variants.replace({variant(3, "Small", "40"), variant(4, "Large", "60")});
    // The struct is a copy, but its members point to the controller's own texts. It therefore
    // shows later changes, and can be compared with a new call to see whether the text object is
    // still the same.
    const VariantDraftFields small = variants.fieldsOf(3);
    QCOMPARE(small.price->text(), QStringLiteral("40"));
    ItemInventoryController &stock = variants.inventoryFor(3);
    variants.markConfigured(3);
    small.price->setText(QStringLiteral("99"));

    QSignalSpy typed(&variants, &ItemVariantsController::typed);
    QSignalSpy changed(&variants, &ItemVariantsController::changed);
    // The list is turned round and Small comes with "45" while "99" is typed, so its text is
    // overwritten. Large has "60" in both and sends no typed signal.
    variants.replace({variant(4, "Large", "60"), variant(3, "Small", "45")});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(typed.count(), 1);   // only the text that differs
    // Compares the pointers, not the contents: a field bound to this text has to stay bound when
    // the list is replaced.
    QCOMPARE(variants.fieldsOf(3).price, small.price);
    QCOMPARE(small.price->text(), QStringLiteral("45"));
    // The stock holder and the set-up mark go by size id and not by position, so they survive the
    // new order.
    QCOMPARE(variants.inventoryOf(3), &stock);
    QVERIFY(variants.isConfigured(3));
    QCOMPARE(variants.configuredCount(), 1);
    QCOMPARE(sizeIds(variants.variants()), (QList<int>{4, 3}));

    // Dropped: its texts, its stock and its set-up mark go.
    QPointer<FormText> price = small.price;
    // Watches the objects without owning them. The struct's pointer and the reference must not be
    // used after the removal below, while a QPointer turns null when its object is deleted.
    QPointer<ItemInventoryController> dropped = &stock;
    variants.remove(3);
    // Both are gone as soon as remove returns. Nothing has processed events by then, so a deferred
    // deletion would fail here.
    QVERIFY(!price && !dropped);
    QVERIFY(!variants.inventoryOf(3) && !variants.isConfigured(3));
    QVERIFY(!variants.fieldsOf(3).price);
    QVERIFY(!variants.hasStockData());
    // The same size added again starts from the list's text, with nothing left of its earlier
    // stock.
    variants.replace({variant(3, "Small", "40")});
    QCOMPARE(variants.fieldsOf(3).price->text(), QStringLiteral("40"));
    QVERIFY(!variants.inventoryOf(3));
}

// Seeding fills the controller from a stored item: the variants, their server ids by size id, and
// stock settings by size id. The ids and the settings may each cover fewer or other sizes than the
// list.
void TestItemVariants::seedSetsUpStoredStock()
{
    ItemVariantsController variants;
    // Set before seeding, to show that stock holders made by seed take over the scope already in
    // force.
    variants.setUnitScope(false, true);
    QSignalSpy changed(&variants, &ItemVariantsController::changed);
    // Size 3 has both an id and stock, size 4 just an id, and size 9 has stock but is not in the
    // list, so its settings are to be ignored.
    variants.seed({variant(3, "Small", "40"), variant(4, "Large", "60")}, {{3, 103}, {4, 104}},
                  {{3, savedStock(5)}, {9, savedStock(1)}});
    // One signal for the whole load, not one for each variant or stock holder.
    QCOMPARE(changed.count(), 1);
    QVERIFY(variants.isConfigured(3) && !variants.isConfigured(4));
    QVERIFY(!variants.inventoryOf(4));
    QVERIFY(!variants.inventoryOf(9) && !variants.isConfigured(9));   // not a variant of the item
    const ItemInventoryController *stock = variants.inventoryOf(3);
    QVERIFY(stock && stock->hasSavedStock());
    QVERIFY(!stock->purchaseApplies() && stock->sellingApplies());
    QCOMPARE(variants.storedIds().value(4), qint64(104));
    QVERIFY(variants.hasStockData());

    // The server id goes together with the variant; the id of the other variant must stay.
    variants.remove(4);
    QVERIFY(!variants.storedIds().contains(4));
    QCOMPARE(variants.storedIds().value(3), qint64(103));
}

void TestItemVariants::keepStocked()
{
    ItemVariantsController variants;
    // Three kinds of variant: Small with 5 in stock on the server, Medium with stored stock of 0,
    // and Large without any stock settings.
    variants.seed({variant(3, "Small", "40"), variant(4, "Medium", "50"), variant(5, "Large", "60")}, {},
                  {{3, savedStock(5)}, {4, savedStock(0)}});
    variants.fieldsOf(3).price->setText(QStringLiteral(" 42 "));
    // Only the amount of 5 blocks removal. Saved settings with 0 in stock do not.
    QVERIFY(!variants.canRemove(3));
    QVERIFY(variants.canRemove(4));
    QVERIFY(variants.canRemove(5));

    // With nothing proposed, Small is put back and named, so that the caller can tell the user. It
    // returns with the typed text, trimmed to "42", and not with the "40" it was seeded with.
    auto [names, merged] = variants.keepStocked({});
    QCOMPARE(names, QStringList{QStringLiteral("Small")});
    QCOMPARE(sizeIds(merged), QList<int>{3});
    QCOMPARE(merged.first().price, QStringLiteral("42"));

    // The proposed variants keep their order and the one put back goes to the end, giving 6, 4, 3.
    // Medium is not named, because it was in the proposal anyway.
    std::tie(names, merged) = variants.keepStocked({variant(6, "Jumbo", "80"), variant(4, "Medium", "50")});
    QCOMPARE(names, QStringList{QStringLiteral("Small")});
    QCOMPARE(sizeIds(merged), (QList<int>{6, 4, 3}));

    // Small is already proposed, so there is nothing to put back. Medium and Large are left out
    // without a word, as neither holds stock.
    std::tie(names, merged) = variants.keepStocked({variant(3, "Small", "40")});
    QVERIFY(names.isEmpty());
    QCOMPARE(sizeIds(merged), QList<int>{3});
    // The call works out a list and changes nothing; a caller has to pass the merged list to
    // replace for it to take effect.
    QCOMPARE(sizeIds(variants.variants()), (QList<int>{3, 4, 5}));   // nothing applied
}

// Marking one variant as sold out must not throw away what was typed for another.
void TestItemVariants::soldOutKeepsTypedTexts()
{
    ItemVariantsController variants;
    variants.replace({variant(3, "Small", "40"), variant(4, "Large", "60")});
    // Typed with blanks around it. After the mark is set on the other variant the text reads "55",
    // so the typed value is kept but trimmed.
    variants.fieldsOf(4).price->setText(QStringLiteral(" 55 "));
    variants.fieldsOf(4).originalPrice->setText(QStringLiteral("70"));
    variants.setSoldOut(3, true);
    QCOMPARE(variants.variants()[0].soldOutFlag, 1);
    QCOMPARE(variants.variants()[1].soldOutFlag, 0);
    QCOMPARE(variants.fieldsOf(4).price->text(), QStringLiteral("55"));
    QCOMPARE(variants.fieldsOf(4).originalPrice->text(), QStringLiteral("70"));
    QCOMPARE(variants.fieldsOf(3).price->text(), QStringLiteral("40"));
    variants.setSoldOut(3, false);
    // Read from drafts this time, which has to carry the mark as well as the typed texts.
    QCOMPARE(variants.drafts()[0].soldOutFlag, 0);
}

// The scope says which unit sides apply, purchase first and selling second. The test follows it
// into holders that exist already and into one made afterwards.
void TestItemVariants::unitScope()
{
    ItemVariantsController variants;
    variants.replace({variant(3, "Small", "40"), variant(4, "Large", "60"), variant(5, "Jumbo", "80")});
    ItemInventoryController &kept = variants.inventoryFor(3);
    ItemInventoryController &moved = variants.inventoryFor(4);
    // Already has the scope that is handed out below, so it must stay silent then, while the other
    // holder reports one change.
    kept.setUnitScope(false, true);
    moved.setPurchaseUnit(kKilogram);
    moved.setSellingUnit(kGram);
    // Not the fixed figure for kilogram to gram, so it is visible whether the controller leaves
    // the text alone or fills in 1000.
    moved.conversionText().setText(QStringLiteral("5"));

    QSignalSpy keptChanged(&kept, &ItemInventoryController::changed);
    QSignalSpy movedChanged(&moved, &ItemInventoryController::changed);
    QSignalSpy own(&variants, &ItemVariantsController::changed);
    variants.setUnitScope(false, true);
    QCOMPARE(keptChanged.count(), 0);
    QCOMPARE(movedChanged.count(), 1);
    // A change of scope is reported by the stock holders concerned and not by the list of
    // variants.
    QCOMPARE(own.count(), 0);
    // With just one side in force there is no pair to convert, so the typed 5 stays.
    QCOMPARE(moved.conversionText().text(), QStringLiteral("5"));
    // This holder is made here, after the scope was set, and has to start with it.
    QVERIFY(!variants.inventoryFor(5).purchaseApplies());

    // Both sides again: the fixed pair is filled in.
    variants.setUnitScope(true, true);
    // With both sides back the pair is complete again and the known figure replaces the typed 5.
    QCOMPARE(moved.conversionText().text(), QStringLiteral("1000"));
    QVERIFY(kept.purchaseApplies());
}

void TestItemVariants::inventoryFor()
{
    ItemInventoryController item;
    item.setPurchaseUnit(kKilogram);
    item.setSellingUnit(kGram);
    // Differs from the usual 1000, so finding 950 in the variant shows that the text is copied and
    // not worked out anew from the units.
    item.conversionText().setText(QStringLiteral("950"));
    item.openingStockText().setText(QStringLiteral("8"));

    ItemVariantsController variants;
    variants.replace({variant(3, "Small", "40")});
    // Asking with inventoryOf does not create anything; inventoryFor below makes the holder on
    // first use.
    QVERIFY(!variants.inventoryOf(3));
    ItemInventoryController &stock = variants.inventoryFor(3, &item);
    QCOMPARE(stock.purchaseUnit(), kKilogram);
    QCOMPARE(stock.sellingUnit(), kGram);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("950"));
    // Units and conversion are taken over from the item, but the amount of 8 is not: each
    // variant's opening stock has to be entered on its own.
    QCOMPARE(stock.openingStockText().text(), QString());
    // Having a holder is not the same as being set up. The mark comes from markConfigured alone
    // here, so opening a stock form without finishing it does not count.
    QVERIFY(!variants.isConfigured(3));
    QCOMPARE(variants.configuredCount(), 0);

    stock.conversionText().setText(QStringLiteral("900"));
    // For a holder that exists the item is not copied again; otherwise the typed 900 would turn
    // back into 950.
    QCOMPARE(&variants.inventoryFor(3, &item), &stock);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("900"));
    QSignalSpy changed(&variants, &ItemVariantsController::changed);
    variants.markConfigured(3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(variants.configuredCount(), 1);
}

// In each row the first three columns are the typed texts and the last three the message keys
// expected for them. An empty key stands for no error, so a row also checks that the other fields
// stay free of errors.
void TestItemVariants::draftErrors_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("originalPrice");
    QTest::addColumn<QString>("deduct");
    QTest::addColumn<QString>("priceKey");
    QTest::addColumn<QString>("originalKey");
    QTest::addColumn<QString>("deductKey");
    const QString price = QStringLiteral("managemenu_enter_a_price");
    const QString original = QStringLiteral("managemenu_enter_valid_price");
    const QString deduct = QStringLiteral("managemenu_enter_deduct_qty");
    QTest::newRow("valid, blanks around") << " 12.5 "
                                          << ""
                                          << "0.5"
                                          << ""
                                          << ""
                                          << "";
    // Zero is refused as a price but accepted as an original price.
    QTest::newRow("price 0") << "0"
                             << "0"
                             << "1" << price << ""
                             << "";
    // The original price may be left out, and a single blank counts as left out. The price may
    // not.
    QTest::newRow("price blank") << ""
                                 << " "
                                 << "1" << price << ""
                                 << "";
    QTest::newRow("price not a number") << "abc"
                                        << "15"
                                        << "1" << price << ""
                                        << "";
    QTest::newRow("original -1") << "10"
                                 << "-1"
                                 << "1"
                                 << "" << original << "";
    QTest::newRow("original not a number") << "10"
                                           << "abc"
                                           << "1"
                                           << "" << original << "";
    // Unlike the original price, the deduct quantity is required: a blank text gives the same
    // error as 0 in the next row.
    QTest::newRow("deduct blank") << "10"
                                  << ""
                                  << ""
                                  << ""
                                  << "" << deduct;
    QTest::newRow("deduct 0") << "10"
                              << ""
                              << "0"
                              << ""
                              << "" << deduct;
}

void TestItemVariants::draftErrors()
{
    QFETCH(QString, price);
    QFETCH(QString, originalPrice);
    QFETCH(QString, deduct);
    QFETCH(QString, priceKey);
    QFETCH(QString, originalKey);
    QFETCH(QString, deductKey);
    ItemVariantsController variants;
    // The blank price is a placeholder; the three texts of the row are set next and reach the
    // fields through replace.
    AssignedVariantModel made = variant(3, "Small", "");
    made.price = price;
    made.originalPrice = originalPrice;
    made.deductQty = deduct;
    variants.replace({made});
    const VariantDraftFields fields = variants.fieldsOf(3);
    // Turns a key into the text shown for it. An empty key gives an empty string, which matches
    // the value_or below when a field has no error.
    const auto expected = [](const QString &key) { return key.isEmpty() ? QString() : l10n::tr(key); };
    QCOMPARE(fields.priceError().value_or(QString()), expected(priceKey));
    QCOMPARE(fields.originalPriceError().value_or(QString()), expected(originalKey));
    QCOMPARE(fields.deductQtyError().value_or(QString()), expected(deductKey));
}

// Finds the first variant with an error and at the same time turns on the showing of errors. The
// signal count separates these two effects.
void TestItemVariants::firstInvalid()
{
    ItemVariantsController variants;
    QSignalSpy changed(&variants, &ItemVariantsController::changed);
    // Without variants there is nothing to point at, and showErrors stays off as well.
    QCOMPARE(variants.firstInvalid(true), std::nullopt);
    QVERIFY(!variants.showErrors());

    // Small lacks only its deduct quantity and Large has a price of 0. The flag passed in
    // therefore decides the result: 3 when the deduct quantity counts, 4 when it does not.
    variants.replace({variant(3, "Small", "40", ""), variant(4, "Large", "0")});
    // The deduct quantity counts only when asked for.
    QCOMPARE(variants.firstInvalid(true)->sizeId, 3);
    QVERIFY(variants.showErrors());
    // One signal from replace and one from turning the errors on.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(variants.firstInvalid(false)->sizeId, 4);
    // Still 2: the errors are already shown, so asking again sends nothing.
    QCOMPARE(changed.count(), 2);

    variants.fieldsOf(3).deductQty->setText(QStringLiteral("1"));
    variants.fieldsOf(4).price->setText(QStringLiteral("30"));
    QCOMPARE(variants.firstInvalid(true), std::nullopt);
    // Finding no error does not switch the flag off again, so later mistakes show at once.
    QVERIFY(variants.showErrors());
}

void TestItemVariants::lowestPrice_data()
{
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<double>("lowest");
    QTest::newRow("no variants") << QStringList{} << 0.0;
    QTest::newRow("10 and 5") << QStringList{"10", "5"} << 5.0;
    // A blank price is not skipped: of 10, blank and 5 the lowest is 0, not 5.
    QTest::newRow("a blank counts 0") << QStringList{"10", "", "5"} << 0.0;
    QTest::newRow("not a number counts 0") << QStringList{"7.5", "abc"} << 0.0;
    QTest::newRow("blanks around") << QStringList{" 7.5 ", "9"} << 7.5;
}

// Replaces with blank prices first and types the row's texts afterwards, so the result has to come
// from the texts as they stand and not from the list passed in.
void TestItemVariants::lowestPrice()
{
    QFETCH(QStringList, prices);
    QFETCH(double, lowest);
    ItemVariantsController variants;
    QList<AssignedVariantModel> list;
    for (qsizetype i = 0; i < prices.size(); ++i)
        list << variant(int(i) + 1, "Size", "");
    variants.replace(list);
    for (qsizetype i = 0; i < prices.size(); ++i)
        variants.fieldsOf(int(i) + 1).price->setText(prices[i]);
    QCOMPARE(variants.lowestPrice(), lowest);
}

// Changes nearly everything a form can change after a snapshot, then checks that restoring brings
// back the variants, texts, stock, marks and server ids together.
void TestItemVariants::restoreAfterRemoveAndAdd()
{
    ItemVariantsController variants;
    // Stock that was entered but is not saved on the server: no saved stock, and an opening amount
    // of 12. With savedStock(5) on Small, the snapshot holds both kinds.
    ItemInventorySettings medium = savedStock(0);
    medium.hasSavedStock = false;
    medium.openingStock = 12;
    variants.seed({variant(3, "Small", "10"), variant(4, "Medium", "20"), variant(5, "Large", "30")},
                  {{3, 103}, {4, 104}}, {{3, savedStock(5)}, {4, medium}});
    const ItemVariantsController::Snapshot opened = variants.snapshot();

    // What a screen left without saving may have done.
    variants.remove(4);
    // Uses the drafts, which carry the typed texts, as the base for the longer list.
    QList<AssignedVariantModel> more = variants.drafts();
    more << variant(6, "Jumbo", "80");
    variants.replace(more);
    // Jumbo gets stock and a mark, so restoring has to clear away more than its entry in the list.
    variants.inventoryFor(6).openingStockText().setText(QStringLiteral("1"));
    variants.markConfigured(6);
    variants.fieldsOf(3).price->setText(QStringLiteral("11"));
    variants.setSoldOut(5, true);
    variants.inventoryOf(3)->lowStockText().setText(QStringLiteral("9"));
    variants.inventoryFor(5).openingStockText().setText(QStringLiteral("3"));

    QSignalSpy changed(&variants, &ItemVariantsController::changed);
    variants.restore(opened);
    // One signal for the whole restore, so that a view refreshes once and does not see a state in
    // between.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(variants.drafts(), opened.drafts);
    QCOMPARE(sizeIds(variants.variants()), (QList<int>{3, 4, 5}));
    QCOMPARE(variants.variants()[2].soldOutFlag, 0);
    QCOMPARE(variants.fieldsOf(3).price->text(), QStringLiteral("10"));
    QCOMPARE(variants.fieldsOf(4).price->text(), QStringLiteral("20"));
    // Medium's mark was lost when it was removed and has to return. Large was not set up at the
    // time of the snapshot.
    QVERIFY(variants.isConfigured(3) && variants.isConfigured(4) && !variants.isConfigured(5));
    QVERIFY(!variants.inventoryOf(6) && !variants.isConfigured(6));
    // The 2 comes from savedStock and replaces the 9 typed since.
    QCOMPARE(variants.inventoryOf(3)->lowStockText().text(), QStringLiteral("2"));
    QCOMPARE(variants.inventoryOf(4)->openingStockText().text(), QStringLiteral("12"));
    // The inventories are pairs kept in a list, and the entry at 1 is Medium's. Comparing
    // snapshots covers the whole holder and not just the opening stock.
    QCOMPARE(variants.inventoryOf(4)->snapshot(), opened.inventories[1].second);
    // Removing Medium also dropped its server id 104. Without its return, the variant would no
    // longer be linked to its stored entry.
    QCOMPARE(variants.storedIds(), (QHash<int, qint64>{{3, 103}, {4, 104}}));
    QCOMPARE(variants.configuredCount(), 2);
    // Made after the snapshot for a variant that stayed: kept as typed.
    QCOMPARE(variants.inventoryOf(5)->openingStockText().text(), QStringLiteral("3"));
}

// A core application without a GUI is enough, as the controllers and their texts are used here
// without widgets.
QTEST_GUILESS_MAIN(TestItemVariants)
#include "tst_item_variants.moc"
