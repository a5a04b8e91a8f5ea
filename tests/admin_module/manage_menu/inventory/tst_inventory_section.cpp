// The item form's track-inventory card on the offscreen platform: the helper
// texts worked out from the stock, the SKU rules, the conversion summary,
// the field grid's columns, the card's flow (tracking, levels, the level
// question, the unit pickers), the batch tile's status, and pictures of the
// card at item and variant level.
#include "../items/item_form_fakes.h"
#include "admin_module/manage_menu/items/cards/item_form_cards.h"
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/items/inventory/track_inventory_section.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/api_at.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace manageitem;
using itemfakes::CountingMenuSync;
using itemfakes::FakeItemRepository;

// QTest keeps the cells of its data tables as meta-typed values, and tileStatus_data() has a
// column of batch lists. The macro specialises a Qt template, so it has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(QList<manageitem::InventoryBatch>)

namespace {

// Looks a unit up by its code in a table built on the first call. A code missing from the table
// doesn't fail: the lookup gives a default pair, so the model comes back with id 0, an empty name
// and the code as passed. A new code used in a test therefore needs its row here first.
ItemUnitModel unitOf(const QString &code)
{
    static const QHash<QString, std::pair<int, QString>> known{
        {QStringLiteral("kg"), {1, QStringLiteral("Kilogram")}},
        {QStringLiteral("g"), {2, QStringLiteral("Gram")}},
        {QStringLiteral("ml"), {3, QStringLiteral("Millilitre")}},
        {QStringLiteral("pcs"), {4, QStringLiteral("Pieces")}},
        {QStringLiteral("box"), {5, QStringLiteral("Box")}},
    };
    const auto [id, name] = known.value(code);
    return ItemUnitModel{id, name, code};
}

// An empty cell in a data row means that no unit is chosen. Passing it to unitOf() instead would
// give a unit with id 0 and empty texts, which still counts as a chosen one.
std::optional<ItemUnitModel> maybeUnit(const QString &code)
{
    return code.isEmpty() ? std::nullopt : std::optional<ItemUnitModel>(unitOf(code));
}

// "both", "sell" (sell-only) or "buy" (purchase-only).
void applyScope(ItemInventoryController &stock, const QString &scope)
{
    // The first flag turns the purchase side on, the second the selling side. "sell" gives false
    // and true, "buy" gives true and false, and a text that is neither leaves both on, so a
    // misspelt scope in a data row silently tests the "both" case.
    stock.setUnitScope(scope != QLatin1String("sell"), scope != QLatin1String("buy"));
}

// A valid date with an invalid time is taken by QDateTime as the start of that day, so these
// values differ by date alone.
QDateTime day(int year, int month, int date)
{
    return QDateTime(QDate(year, month, date), QTime());
}

// The number is made from the quantity, so batchOf(6) is "B-6" and two batches of equal quantity
// share a number. Date and price are the same in each; the rows that use this vary the quantity
// and the expiry.
InventoryBatch batchOf(double quantity, std::optional<QDateTime> expiry = std::nullopt)
{
    return InventoryBatch{QStringLiteral("B-%1").arg(quantity), quantity, day(2025, 1, 2), 10.0, expiry};
}

// Searches the whole tree below root, and both the type and the object name must match. A miss
// gives null, which the tests use to prove that a widget is absent; calls that dereference the
// result at once rely on the widget being there.
template<typename T>
T *named(const QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

}   // namespace

// QTest runs the private slots as tests, with init() and cleanup() around each one and, for a test
// with a _data slot, around each of its rows. The host window and the preferences last for the
// whole run, while the fakes, the form controller and the section are made anew, so no typed value
// carries over from one row to the next.
class TestInventorySection : public QObject {
    Q_OBJECT

private slots:
    // Sets up what the whole run shares. The preferences have to be open before currency and
    // decimals are written, and a failed check here keeps the tests from running at all.
    void initTestCase()
    {
        QVERIFY(menutest::loadLooks());
        QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
        // The summary's money texts depend on these two settings: "Rs" is the prefix and "2" the
        // number of decimals in expected values such as "Rs 0.50" and "Rs 1250.00". Changing
        // either one breaks conversionSummary() and the picker test.
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
        m_host.resize(1280, 800);
        m_host.show();
        // The host is a member of the test object, so it outlives each section and form that may
        // raise a toast during the run.
        CustomToast::setHost(&m_host);
    }

    // Waits for the flush to end while the temporary directory still exists; m_dir removes it when
    // the test object is destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    // Builds the form controller from the bottom up. The sync provider, the image provider and the
    // controller each take the objects made before them by reference, so the order of these lines
    // matters, and the controller comes last because it uses three of them.
    void init()
    {
        CustomToast::closeAll();
        m_repository = std::make_unique<FakeItemRepository>();
        // The order of the codes shows in the unit pickers: the picker test activates index 0 for
        // kg and index 1 for g, and it expects five units in all. Add new units at the end and
        // adjust that count.
        for (const char *code : {"kg", "g", "ml", "pcs", "box"})
            m_repository->inventoryUnits << unitOf(QString::fromLatin1(code));
        m_syncRepository = std::make_unique<CountingMenuSync>();
        m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_syncRepository);
        m_pixabay = std::make_unique<PixabayRepository>(testsupport::serverClient());
        m_images = std::make_unique<AppImageProvider>(*m_pixabay);
        m_form = std::make_unique<AddItemFormController>(*m_repository, *m_sync, *m_images);
        // Turns both sides on, so the section starts with a purchase and a selling unit picker.
        m_form->applyUnitScope(true, true);
        // Tests that click a level card count the questions asked and rely on the answer being yes
        // unless they change it, so both are put back here.
        m_asked.clear();
        m_answer = true;
    }

    // The section works on the form controller by reference, so it has to go first. m_section is
    // null when a test made no section, and deleting null does nothing. Its destruction posts a
    // deferred delete for the scroll area around it, and the short wait lets that run before the
    // next test fills the same host.
    void cleanup()
    {
        delete m_section;
        m_form.reset();
        QTest::qWait(0);
    }

    // Each row gives the inputs first and then the three texts expected from them. The empty cells
    // matter as much as the filled ones: they check that a helper falls back to its plain "Counted
    // in ..." wording when a number or unit it needs is absent.
    void stockTexts_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("conversion");   // typed after the units; none leaves it
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("openingHelper");
        QTest::addColumn<QString>("alertHelper");

        // The conversion is left empty because kg and g have a standard one, 1000. From it come
        // 2.5 x 1000 = 2500 g for the opening stock and 500 / 1000 = 0.5 kg for the alert.
        QTest::newRow("kg bought, g sold") << "both"
                                           << "kg"
                                           << "g"
                                           << ""
                                           << "2.5"
                                           << "500"
                                           << "Standard conversion, filled in for you"
                                           << "Counted in kg: that is 2500 g in all"
                                           << "Counted in g: the alert comes at 0.5 kg";
        // With one unit on both sides there is nothing to convert, so the alert helper names the
        // typed 5 directly. The blank opening stock gives the plain helper.
        QTest::newRow("same unit") << "both"
                                   << "box"
                                   << "box"
                                   << ""
                                   << ""
                                   << "5"
                                   << "Same unit on both sides"
                                   << "Counted in the purchase unit"
                                   << "Low stock alert at 5 box";
        // Box and pcs have no standard conversion, so the note asks for one and the typed 12 is
        // used: 3 x 12 = 36 pcs. The blank alert keeps its plain helper although a conversion is
        // known.
        QTest::newRow("custom pair") << "both"
                                     << "box"
                                     << "pcs"
                                     << "12"
                                     << "3"
                                     << ""
                                     << "1 box = how many pcs?"
                                     << "Counted in box: that is 36 pcs in all"
                                     << "Counted in the selling unit";
        // A mass and a volume have no factor between them and none is typed here. Without one
        // neither helper can work out an amount, so both stay plain despite the 4 and the 2.
        QTest::newRow("mass and volume") << "both"
                                         << "kg"
                                         << "ml"
                                         << ""
                                         << "4"
                                         << "2"
                                         << "kilogram and millilitre measure different things; enter a custom "
                                            "conversion"
                                         << "Counted in the purchase unit"
                                         << "Counted in the selling unit";
        // Stock numbers without units must not produce half a sentence: the note is empty and both
        // helpers stay plain.
        QTest::newRow("no units") << "both"
                                  << ""
                                  << ""
                                  << ""
                                  << "1"
                                  << "1"
                                  << ""
                                  << "Counted in the purchase unit"
                                  << "Counted in the selling unit";
        // Without a purchase side the opening stock is counted in the selling unit too, and there
        // is no conversion to write a note about.
        QTest::newRow("sell-only") << "sell"
                                   << ""
                                   << "g"
                                   << ""
                                   << "4"
                                   << "2"
                                   << ""
                                   << "Counted in the selling unit"
                                   << "Low stock alert at 2 g";
        // Without a selling side the alert falls back to the purchase unit. This row checks the
        // wording for a blank alert, the next one for a typed alert of 3.
        QTest::newRow("purchase-only, no alert") << "buy"
                                                 << "kg"
                                                 << ""
                                                 << ""
                                                 << "4"
                                                 << ""
                                                 << ""
                                                 << "Counted in the purchase unit"
                                                 << "Counted in the purchase unit";
        QTest::newRow("purchase-only, alert") << "buy"
                                              << "kg"
                                              << ""
                                              << ""
                                              << "4"
                                              << "3"
                                              << ""
                                              << "Counted in the purchase unit"
                                              << "Low stock alert at 3 kg";
    }

    // Drives the inventory controller on its own, with no form or widget around it. The scope is
    // set first and the conversion after both units, since choosing the units can fill the
    // conversion in. Each QTEST compares with the column it names.
    void stockTexts()
    {
        QFETCH(QString, scope);
        QFETCH(QString, purchase);
        QFETCH(QString, selling);
        QFETCH(QString, conversion);
        QFETCH(QString, opening);
        QFETCH(QString, alert);
        ItemInventoryController stock;
        applyScope(stock, scope);
        stock.setPurchaseUnit(maybeUnit(purchase));
        stock.setSellingUnit(maybeUnit(selling));
        if (!conversion.isEmpty())
            stock.conversionText().setText(conversion);
        stock.openingStockText().setText(opening);
        stock.lowStockText().setText(alert);
        QTEST(inventorytext::conversionNote(stock), "note");
        QTEST(inventorytext::openingStockHelper(stock), "openingHelper");
        QTEST(inventorytext::lowStockHelper(stock), "alertHelper");
    }

    // The hint keeps letters and digits, in upper case, up to eight characters: "Chicken Tikka 65"
    // loses its spaces and is cut to CHICKENT, while "Tea 2" fits whole as TEA2. When nothing
    // usable is left, as with "#@! -", it is ITEM.
    void skuRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("long name") << "Chicken Tikka 65"
                                   << "CHICKENT";
        QTest::newRow("short name") << "Tea 2"
                                    << "TEA2";
        QTest::newRow("empty") << ""
                               << "ITEM";
        QTest::newRow("only symbols") << "#@! -"
                                      << "ITEM";
    }

    void skuRules()
    {
        QFETCH(QString, name);
        QTEST(inventorytext::skuPlaceholder(name), "hint");
    }

    // A field of the code kind rewrites text as it is typed: letters go to upper case, a space
    // becomes a hyphen, hyphen and underscore stay, and the exclamation mark is dropped. The model
    // and the visible field must end up with the same cleaned text, or the user would see
    // something other than what is stored.
    void skuFieldCleansTyping()
    {
        FormText text;
        InventoryTextField field(text, QStringLiteral("SKU"), InventoryTextField::Kind::code);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("ab c-d_e!"));
        QCOMPARE(text.text(), QStringLiteral("AB-C-D_E"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("AB-C-D_E"));
        // Set by code, the field follows without echoing back.
        text.setText(QStringLiteral("X-1"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("X-1"));
    }

    // Goes from no units, where the summary has no rows at all, to a pair with a standard
    // conversion. That conversion is filled in and locked, which the test checks before it relies
    // on the 1000 in the rows below.
    void conversionSummary()
    {
        ItemInventoryController stock;
        QVERIFY(inventorytext::conversionSummary(stock).isEmpty());
        stock.setPurchaseUnit(unitOf(QStringLiteral("kg")));
        stock.setSellingUnit(unitOf(QStringLiteral("g")));
        QVERIFY(stock.isConversionLocked());
        QCOMPARE(stock.conversionText().text(), QStringLiteral("1000"));
        stock.openingStockText().setText(QStringLiteral("2.5"));
        stock.purchasePriceText().setText(QStringLiteral("500"));
        // Stock is counted and priced in kg here. 2.5 x 1000 gives 2500 g, 500 / 1000 gives 0.50
        // for one gram, and 2.5 x 500 gives the value of 1250. The rows are compared in order, so
        // moving one fails the test.
        const QList<std::pair<QString, QString>> expected{
            {QStringLiteral("Unit"), QStringLiteral("1 Kilogram = 1000 g")},
            {QStringLiteral("Opening stock"), QStringLiteral("2.5 kg = 2500 g")},
            {QStringLiteral("Cost per g"), QStringLiteral("Rs 0.50")},
            {QStringLiteral("Stock value"), QStringLiteral("Rs 1250.00")},
        };
        QCOMPARE(inventorytext::conversionSummary(stock), expected);
    }

    // Columns are at least 200 wide with 16 between them, and at most four. Four need 4 x 200 + 3
    // x 16 = 848, so 900 takes four, each (900 - 48) / 4 = 213 wide. Two need 416, so 432 takes
    // two of (432 - 16) / 2 = 208, while 400 falls short and gives its whole width to one.
    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("itemWidth");
        QTest::newRow("900") << 900 << 4 << 213;
        QTest::newRow("432") << 432 << 2 << 208;
        QTest::newRow("400") << 400 << 1 << 400;
    }

    // Checks the column sums first and then a real layout against them, so a grid that computes
    // well but places its children badly still fails.
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, itemWidth);
        QCOMPARE(InventoryResponsiveGrid::columnsFor(width, 4, 200), columns);
        QCOMPARE(InventoryResponsiveGrid::itemWidthFor(width, columns), itemWidth);
        // Laid out: five children of 40 high, a hidden one taking no place.
        InventoryResponsiveGrid grid(4, 200);
        QList<QWidget *> children;
        // The children belong to the grid, which lives on the stack and deletes them at the end of
        // the row.
        for (int index = 0; index < 6; ++index) {
            auto *child = new QWidget(&grid);
            child->setFixedHeight(40);
            grid.addWidget(child);
            children << child;
        }
        children.at(1)->hide();
        // The grid is never shown, so it gets its size by hand and its layout is activated
        // directly before the positions are read.
        grid.resize(width, grid.heightForWidth(width));
        grid.layout()->activate();
        const QWidget *last = children.at(5);   // the fifth shown
        QCOMPARE(last->width(), itemWidth);
        // The fifth shown child sits in slot 4, counted from 0 along the rows, with 16 between
        // columns and 14 between rows. At four columns that is column 0 of row 1, so y is 54 and
        // the grid is 2 x 54 - 14 = 94 high. At one column it is row 4, so y is 216 and the height
        // 256. Had the hidden child kept its place, the slot would be 5.
        QCOMPARE(last->x(), (4 % columns) * (itemWidth + 16));
        QCOMPARE(last->y(), (4 / columns) * (40 + 14));
        QCOMPARE(grid.height(), (4 / columns + 1) * 54 - 14);
    }

    // The body exists only while tracking is on, so its fields are destroyed and built again as
    // the switch moves. What was typed survives because it is held by the inventory controller,
    // and the new fields fill themselves from there.
    void trackingShowsTheBodyAndKeepsTypedValues()
    {
        TrackInventorySection *section = makeSection({});
        QVERIFY(!section->body());
        QCOMPARE(section->subtitleLabel()->text(), l10n::tr("managemenu_track_inventory_off"));

        QTest::mouseClick(section->trackingSwitch(), Qt::LeftButton);
        QVERIFY(m_form->inventory().isTracking());
        QVERIFY(section->body());
        QCOMPARE(section->subtitleLabel()->text(), l10n::tr("managemenu_track_inventory_item_on"));
        QVERIFY(named<AddItemOptionCard>(section, "itemLevelCard"));
        QVERIFY(named<AddItemOptionCard>(section, "variantLevelCard"));
        QVERIFY(named<AddItemOptionCard>(section, "itemLevelCard")->isSelected());
        QVERIFY(named<BatchExpiryCard>(section, "batchExpiryCard"));
        QVERIFY(named<InventoryConversionSummary>(section, "inventoryConversionSummary"));
        // Both inputs are cleaned on the way in: the decimal comma becomes a point and "pa 1"
        // becomes "PA-1". The values read back at the end are the cleaned ones.
        QTest::keyClicks(named<QLineEdit>(section, "openingStockField"), QStringLiteral("7,5"));
        QTest::keyClicks(named<QLineEdit>(section, "skuField"), QStringLiteral("pa 1"));
        QCOMPARE(m_form->inventory().openingStockText().text(), QStringLiteral("7.5"));

        QTest::mouseClick(section->trackingSwitch(), Qt::LeftButton);
        // A widget waiting for its deferred deletion can still be found by name. The wait runs
        // such deletions, so that the lookup for the old field below really comes back empty.
        QTest::qWait(0);
        QVERIFY(!section->body());
        QVERIFY(!named<QLineEdit>(section, "openingStockField"));
        QTest::mouseClick(section->trackingSwitch(), Qt::LeftButton);
        QCOMPARE(named<QLineEdit>(section, "openingStockField")->text(), QStringLiteral("7.5"));
        QCOMPARE(named<QLineEdit>(section, "skuField")->text(), QStringLiteral("PA-1"));
    }

    // Batch tracking is turned on in the controller on purpose: a locked level must hide the batch
    // card and the tile even when the state asks for them, and still show the stock fields.
    void lockedLevelOffersOneCardAndNoBatches()
    {
        TrackInventorySection::Inputs inputs;
        inputs.lockedLevel = InventoryLevel::item;
        TrackInventorySection *section = makeSection(std::move(inputs));
        m_form->inventory().setTracking(true);
        m_form->inventory().setBatchTracking(true);
        QCOMPARE(section->findChildren<AddItemOptionCard *>().size(), 1);
        QVERIFY(named<AddItemOptionCard>(section, "itemLevelCard"));
        QVERIFY(!named<BatchExpiryCard>(section, "batchExpiryCard"));
        QVERIFY(!named<BatchStockTile>(section, "batchStockTile"));
        QVERIFY(named<InventoryStockFields>(section, "inventoryStockFields"));
    }

    // Seeds the controller as for an item whose stock is already saved. Opening stock can't be
    // entered then, so a note takes the field's place and the tile that divides it into batches
    // goes too. The low stock alert and the batch switch stay.
    void savedStockHidesOpeningStockAndTile()
    {
        TrackInventorySection *section = makeSection({});
        ItemInventorySettings settings;
        settings.isTracking = true;
        settings.isBatchTracking = true;
        settings.hasSavedStock = true;
        settings.storedStock = 12;
        m_form->inventory().seed(settings);
        QTest::qWait(0);
        QVERIFY(named<QLineEdit>(section, "lowStockField"));
        QVERIFY(!named<QLineEdit>(section, "openingStockField"));
        QVERIFY(named<QLabel>(section, "savedStockNote"));
        QVERIFY(named<BatchExpiryCard>(section, "batchExpiryCard"));
        QVERIFY(!named<BatchStockTile>(section, "batchStockTile"));
    }

    // Clicking the other level card asks first through the callback from makeSection(), which
    // notes the level in m_asked and returns m_answer. A refusal must leave the level as it was,
    // so the test says no before it says yes.
    void levelQuestionDecides()
    {
        TrackInventorySection *section = makeSection({});
        ItemInventoryController &stock = m_form->inventory();
        stock.setTracking(true);
        m_answer = false;
        QTest::mouseClick(named<QWidget>(section, "variantLevelCard"), Qt::LeftButton);
        QCOMPARE(m_asked, QList<InventoryLevel>{InventoryLevel::variant});
        QCOMPARE(stock.level(), InventoryLevel::item);
        // The level already chosen asks nothing.
        QTest::mouseClick(named<QWidget>(section, "itemLevelCard"), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);

        m_answer = true;
        QTest::mouseClick(named<QWidget>(section, "variantLevelCard"), Qt::LeftButton);
        // The callback answers without suspending, so the new level can be read directly after the
        // click. The widgets that follow from it are looked up after a turn of the event loop.
        QCOMPARE(stock.level(), InventoryLevel::variant);
        QTest::qWait(0);
        QCOMPARE(section->subtitleLabel()->text(), l10n::tr("managemenu_track_inventory_variant_on"));
        // At variant level the panel supplied through the inputs stands where the item's own stock
        // fields were, while the batch card is kept.
        QVERIFY(named<QWidget>(section, "variantLevelStock"));
        QVERIFY(named<QLabel>(section, "testVariantPanel"));
        QVERIFY(named<BatchExpiryCard>(section, "batchExpiryCard"));
        QVERIFY(!named<InventoryStockFields>(section, "inventoryStockFields"));
        QVERIFY(named<AddItemOptionCard>(section, "variantLevelCard")->isSelected());
        grabCard(section, QStringLiteral("variant-level"));
    }

    // Walks the whole item-level path as a user would: units, conversion, typed stock, summary and
    // then batches. The steps build on one another, and the expected texts come from the kg and g
    // pair with 2.5 in stock at a price of 500.
    void sellingPickerWaitsForThePurchaseUnit()
    {
        TrackInventorySection *section = makeSection({});
        ItemInventoryController &stock = m_form->inventory();
        stock.setTracking(true);
        // The units reach the form asynchronously, so the test polls for them. Reading the pickers
        // earlier could find them empty.
        QTRY_COMPARE(m_form->inventoryUnits().size(), 5);
        auto *purchase = named<QComboBox>(section, "purchaseUnitPicker");
        auto *selling = named<QComboBox>(section, "sellingUnitPicker");
        QVERIFY(purchase->isEnabled());
        QVERIFY(!selling->isEnabled());
        QCOMPARE(selling->placeholderText(), l10n::tr("managemenu_select_purchase_unit_first"));
        QCOMPARE(purchase->currentIndex(), -1);

        // QComboBox sends activated() when the user picks an entry, not when code changes the
        // index. The test therefore emits the signal itself to reach the section's handler.
        emit purchase->activated(0);   // Kilogram (kg)
        QCOMPARE(stock.purchaseUnit(), std::optional<ItemUnitModel>(unitOf(QStringLiteral("kg"))));
        QVERIFY(selling->isEnabled());
        QCOMPARE(selling->placeholderText(), l10n::tr("managemenu_select_unit"));
        QCOMPARE(selling->itemText(0), QStringLiteral("Kilogram (kg)"));
        emit selling->activated(1);   // Gram (g), behind the purchase unit
        QCOMPARE(stock.sellingUnit(), std::optional<ItemUnitModel>(unitOf(QStringLiteral("g"))));

        // For a standard pair the field shows the factor but can't be edited, and its helper says
        // why.
        auto *conversion = named<QLineEdit>(section, "conversionField");
        QVERIFY(conversion->isReadOnly());
        QCOMPARE(conversion->text(), QStringLiteral("1000"));
        QCOMPARE(named<QLabel>(section, "conversionFieldHelper")->text(), l10n::tr("managemenu_conversion_standard"));
        QTest::keyClicks(named<QLineEdit>(section, "openingStockField"), QStringLiteral("2.5"));
        QTest::keyClicks(named<QLineEdit>(section, "purchasePriceField"), QStringLiteral("500"));
        QTest::keyClicks(named<QLineEdit>(section, "lowStockField"), QStringLiteral("500"));
        QCOMPARE(named<QLabel>(section, "openingStockFieldHelper")->text(),
                 QStringLiteral("Counted in kg: that is 2500 g in all"));
        QStringList values;
        // The summary's labels are collected after a turn of the event loop, so that a refresh
        // caused by the typing has run by then. They share one object name, and findChildren
        // returns them in the order of the tree, which the comparison below relies on.
        QTest::qWait(0);
        for (const QLabel *value : section->findChildren<QLabel *>(QStringLiteral("conversionValue")))
            values << value->text();
        QCOMPARE(values, (QStringList{"1 Kilogram = 1000 g", "2.5 kg = 2500 g", "Rs 0.50", "Rs 1250.00"}));

        // With batches the tile follows the stock.
        QTest::mouseClick(named<QWidget>(section, "batchTrackingSwitch"), Qt::LeftButton);
        QVERIFY(stock.isBatchTracking());
        auto *tile = named<BatchStockTile>(section, "batchStockTile");
        QVERIFY(tile);
        QVERIFY(tile->manageButton()->isEnabled());
        // No batch has been entered yet, so the tile names the whole 2.5 kg as still to be
        // divided, and its button is open because there is stock to divide.
        QCOMPARE(tile->statusLabel()->text(), l10n::ManageMenuKeys().noBatchesYet(QStringLiteral("2.5 kg")));
        QTest::mouseClick(named<QWidget>(section, "expiryOption"), Qt::LeftButton);
        QVERIFY(stock.isExpiryTracking());
        m_form->nameText().setText(QStringLiteral("Paneer Tikka"));
        grabCard(section, QStringLiteral("item-level-kg-g"));
    }

    // The level travels as an int and is cast back in the test. Closing the dialog with the escape
    // key has to count as a no, just like the cancel button, so that a level never changes without
    // a clear yes.
    void levelQuestionAnswers_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("button");   // empty: closed with the escape key
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("answer");
        QTest::newRow("to variant, switched") << int(InventoryLevel::variant) << "switchLevelButton"
                                              << "Switch to variant level?" << true;
        QTest::newRow("to item, cancelled") << int(InventoryLevel::item) << "cancelButton"
                                            << "Switch to item level?" << false;
        QTest::newRow("closed otherwise") << int(InventoryLevel::variant) << ""
                                          << "Switch to variant level?" << false;
    }

    void levelQuestionAnswers()
    {
        QFETCH(int, level);
        QFETCH(QString, button);
        QFETCH(QString, title);
        // The coroutine runs up to its first suspension when called, so the dialog is already open
        // when this returns. The task is kept and waited for at the very end: waiting here would
        // block, as nothing would have pressed a button yet.
        auto asking = confirmInventoryLevelChange(&m_host, InventoryLevel(level));
        QDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // The dialog is reached through the application's top-level widgets, since the call
            // returns a task and not the dialog. The visibility check passes over one that an
            // earlier row closed but that has not been deleted yet.
            if (widget->isVisible() && widget->objectName() == QLatin1String("levelConfirmDialog"))
                dialog = qobject_cast<QDialog *>(widget);
        }
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->width() <= 440);
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("levelConfirmNote")));
        bool titled = false;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            titled = titled || label->text() == title;
        QVERIFY(titled);
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QWidget *>(button), Qt::LeftButton);
        QTEST(QCoro::waitFor(std::move(asking)), "answer");
    }

    // The rows go through the states of the tile: no usable stock, stock without batches, batches
    // that add up, and batches that don't. The button is open whenever there is opening stock to
    // divide, including the red case, because that is where the user has to go to put it right.
    void tileStatus_data()
    {
        QTest::addColumn<bool>("withStock");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QList<InventoryBatch>>("batches");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("manageable");

        const l10n::ManageMenuKeys keys;
        const int amber = int(BatchTileStatus::Tone::amber);
        const int green = int(BatchTileStatus::Tone::green);
        const int red = int(BatchTileStatus::Tone::red);
        const QString setFirst = l10n::tr("managemenu_set_stock_first_for_batches");
        QTest::newRow("no stock record") << false << "" << QList<InventoryBatch>{} << false << setFirst << amber
                                         << false;
        QTest::newRow("blank opening") << true << "" << QList<InventoryBatch>{} << false << setFirst << amber << false;
        // A typed zero is told apart from a blank field: both keep the button shut, but the text
        // says that the stock is zero instead of asking for it to be set.
        QTest::newRow("zero opening") << true << "0" << QList<InventoryBatch>{} << false
                                      << l10n::tr("managemenu_opening_stock_zero_for_batches") << amber << false;
        QTest::newRow("no batches") << true << "10" << QList<InventoryBatch>{} << false
                                    << keys.noBatchesYet(QStringLiteral("10 kg")) << amber << true;
        QTest::newRow("one batch") << true << "10" << QList<InventoryBatch>{batchOf(10)} << false
                                   << keys.batchesAllAssigned(l10n::tr("managemenu_one_batch"), QStringLiteral("10 kg"))
                                   << green << true;
        // 6 + 4 + 0 matches the stock of 10, so the tone is green. The empty batch still counts
        // towards the three, but it has no expiry and so takes no part in the date. 5 March comes
        // before 1 May although it is listed second, so the order of the list must not matter.
        QTest::newRow("earliest expiry")
            << true << "10"
            << QList<InventoryBatch>{batchOf(6, day(2026, 5, 1)), batchOf(4, day(2026, 3, 5)), batchOf(0)} << false
            << keys.batchesAllAssigned(keys.batchCount(QStringLiteral("3")), QStringLiteral("10 kg"))
                   + QStringLiteral(" · ") + keys.earliestExpiry(QStringLiteral("05 Mar 2026"))
            << green << true;
        // 4 + 3 = 7 against a stock of 10, so the text names both amounts.
        QTest::newRow("mismatch") << true << "10" << QList<InventoryBatch>{batchOf(4), batchOf(3)} << false
                                  << keys.batchesNeedUpdate(QStringLiteral("7 kg"), QStringLiteral("10 kg")) << red
                                  << true;
        // The saved flag outweighs the typed 10: the tile reads as if no stock had been set.
        QTest::newRow("saved stock") << true << "10" << QList<InventoryBatch>{} << true << setFirst << amber << false;
    }

    // Builds the tile alone, on a seeded controller or on none at all, since the tile accepts a
    // null stock. The tone is taken from batchTileStatus() with the same stock, and the callback
    // counts how often the button opens the batches.
    void tileStatus()
    {
        QFETCH(bool, withStock);
        QFETCH(QString, opening);
        QFETCH(QList<InventoryBatch>, batches);
        QFETCH(bool, saved);
        QFETCH(bool, manageable);
        ItemInventoryController stock;
        ItemInventorySettings settings;
        settings.purchaseUnit = unitOf(QStringLiteral("kg"));
        settings.sellingUnit = unitOf(QStringLiteral("g"));
        settings.conversion = 1000;
        settings.batches = batches;
        settings.hasSavedStock = saved;
        stock.seed(settings);
        stock.openingStockText().setText(opening);
        int opened = 0;
        BatchStockTile tile(withStock ? &stock : nullptr, QStringLiteral("Opening Stock Batches"), true,
                            [&opened] { ++opened; });
        QTEST(tile.statusLabel()->text(), "text");
        QTEST(int(batchTileStatus(withStock ? &stock : nullptr, true).tone), "tone");
        QCOMPARE(tile.manageButton()->isEnabled(), manageable);
        // The rest needs a button that can be clicked, so rows with a closed one end here.
        if (!manageable)
            return;
        QTest::mouseClick(tile.manageButton(), Qt::LeftButton);
        QCOMPARE(opened, 1);
        // The tile follows typing.
        stock.openingStockText().setText(QStringLiteral("0"));
        QCOMPARE(tile.statusLabel()->text(), l10n::tr("managemenu_opening_stock_zero_for_batches"));
        QVERIFY(!tile.manageButton()->isEnabled());
    }

private:
    // Puts a section on the current form inside a scroll area that fills the host. It sets the
    // level question and the variant panel itself, so a test's own values for those two are
    // overwritten and the other inputs pass through. Call it once per test, since m_section
    // remembers a single section for cleanup() to delete.
    TrackInventorySection *makeSection(TrackInventorySection::Inputs inputs)
    {
        inputs.onLevelChange = [this](InventoryLevel level) -> QCoro::Task<bool> {
            m_asked << level;
            const bool answer = m_answer;
            co_return answer;
        };
        inputs.variantPanel = [](QWidget *parent) -> QWidget * {
            auto *panel = new QLabel(QStringLiteral("Variants"), parent);
            panel->setObjectName(QStringLiteral("testVariantPanel"));
            return panel;
        };
        auto *scroll = new QScrollArea(&m_host);
        scroll->setWidgetResizable(true);
        scroll->setGeometry(m_host.rect());
        m_section = new TrackInventorySection(*m_form, std::move(inputs));
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(m_section);
        column->addStretch(1);
        scroll->setWidget(page);
        scroll->show();
        m_scroll = scroll;
        // The host owns the scroll area and would keep it until the end of the run. Tying it to
        // the section means that deleting the section clears the whole page from the host.
        connect(m_section, &QObject::destroyed, scroll, &QObject::deleteLater);
        QTest::qWait(0);
        return m_section;
    }

    // The card as shown, then a phone card over the same stock.
    void grabCard(TrackInventorySection *section, const QString &name)
    {
        QTest::qWait(0);
        // The name becomes part of the picture's file name, for example
        // "inventory-card-variant-level-1280", so two calls with the same name would aim at the
        // same picture.
        testshot::shoot(section, QStringLiteral("inventory-card-%1-1280").arg(name));
        // On a phone the form scrolls, as the item screens do.
        QScrollArea phone;
        phone.setWidgetResizable(true);
        phone.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        phone.resize(390, 844);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        // This second section has no level question, which is fine as long as nothing clicks its
        // level cards. It reads the same form controller as the first, so it shows the same units,
        // numbers and level without any typing.
        TrackInventorySection::Inputs inputs;
        inputs.isMobile = true;
        inputs.variantPanel = [](QWidget *parent) -> QWidget * {
            return new QLabel(QStringLiteral("Variants"), parent);
        };
        column->addWidget(new TrackInventorySection(*m_form, std::move(inputs)));
        column->addStretch(1);
        phone.setWidget(page);
        phone.show();
        QTest::qWait(0);
        // A second turn handles whatever the first one posted, so the layout has more chance to
        // settle before the picture is taken.
        QTest::qWait(0);
        // The page is captured and not the scroll area, so the picture isn't cut at the 844 high
        // window.
        testshot::shoot(page, QStringLiteral("inventory-card-%1-390").arg(name));
    }

    // Members are destroyed in reverse order, so the form controller further down goes before the
    // providers and repositories it refers to. Keep each member below the ones it depends on.
    QTemporaryDir m_dir;
    QWidget m_host;
    std::unique_ptr<FakeItemRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_syncRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
    std::unique_ptr<AddItemFormController> m_form;
    // A QPointer turns null when the section is destroyed by other means, so the delete in
    // cleanup() can't hit it twice.
    QPointer<TrackInventorySection> m_section;
    QScrollArea *m_scroll = nullptr;
    // The levels asked about, in order, and below it the answer the section gets back. Tests set
    // the answer before they click.
    QList<InventoryLevel> m_asked;
    bool m_answer = true;
};

// The macro creates the application before the test object, which is necessary because m_host is a
// widget held by value. The class with Q_OBJECT is defined in a source file, so its moc output has
// to be included after it.
QTEST_MAIN(TestInventorySection)
#include "tst_inventory_section.moc"
