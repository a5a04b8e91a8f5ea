// The item stock screens driven as a user would, against the local stand-in
// of the back end: an item tracked at item level with two batches (one
// expiring soon) saved with the body the server reads, then opened again
// with its stock held by the server; an item tracked per variant, each
// variant set up through its stock dialog, saved, opened again and its
// per-variant stock page left with cancel. Pictures of each step are left
// in /tmp/inv-e2e-*.png for looking at.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/cards/item_form_cards.h"
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/add_item_screen.h"
#include "admin_module/manage_menu/items/screens/edit_item_screen.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/variant_stock/variant_stock_setup.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_stub_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/date_text.h"
#include "core/utils/json_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace manageitem;

namespace {

// The names and codes must match entries the unit pickers offer, as units are chosen by their
// text. The ids come back in the expected save bodies: 2 and 3 for the item-level stock, 4 and 5
// for the variants.
const ItemUnitModel kKilogram{2, QStringLiteral("Kilogram"), QStringLiteral("kg")};
const ItemUnitModel kGram{3, QStringLiteral("Gram"), QStringLiteral("g")};
const ItemUnitModel kLitre{4, QStringLiteral("Litre"), QStringLiteral("l")};
const ItemUnitModel kMillilitre{5, QStringLiteral("Millilitre"), QStringLiteral("ml")};

// Gives the text of a picker entry, for example "Kilogram (kg)".
QString unitEntry(const ItemUnitModel &unit)
{
    return unit.unitName + QStringLiteral(" (") + unit.unitCode + u')';
}

// Writes a day the way the date fields show it, for example "05 Mar 2027". The empty time stands
// for midnight and does not appear in the text.
QString dayText(const QDate &date)
{
    return DateText::format(QDateTime(date, QTime()), QStringLiteral("dd MMM yyyy"));
}

// The shown widget of that name under `root` (a rebuilt view shows its new
// parts at once and drops the old ones on a later turn); with a size id,
// that variant's.
template<typename Part = QWidget>
Part *shownPart(const QWidget *root, const char *name, int sizeId = -1)
{
    // A null root gives null at once. Otherwise up to five event turns pass before giving up, so a
    // check that something is absent also lets pending changes settle first.
    for (int turn = 0; root && turn < 5; ++turn) {
        for (Part *part : root->findChildren<Part *>(QString::fromLatin1(name))) {
            // A widget without the sizeId property reads as 0, so it doesn't match a real size id.
            // The default of -1 switches this comparison off.
            if (part->isVisibleTo(root) && (sizeId < 0 || part->property("sizeId").toInt() == sizeId))
                return part;
        }
        QApplication::processEvents();
    }
    return nullptr;
}

// Opens the drop-down and clicks the entry, as a user picks a unit.
void pickEntry(QComboBox *box, const QString &entry)
{
    // A failed check in a helper returns from the helper alone, not from the test. Callers wrap
    // these helpers in STEP_OR_STOP so that the test stops too.
    QVERIFY(box);
    // The entries can arrive after the box is shown, so the click waits until the box is enabled
    // and holds the wanted text.
    QTRY_VERIFY(box->isEnabled() && box->findText(entry) >= 0);
    const int index = box->findText(entry);
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    // The entry's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    const QRect rect = list->visualRect(list->model()->index(index, box->modelColumn()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!list->isVisible());
    QTRY_COMPARE(box->currentText(), entry);
}

void typeInto(QLineEdit *field, const QString &text)
{
    QVERIFY(field);
    // Selecting first makes the typing replace a default value, such as the quantity a batch row
    // starts with.
    field->selectAll();
    QTest::keyClicks(field, text);
    // The field has to show exactly what was typed. A field that rewrites its input, such as the
    // SKU, is therefore typed into directly by the tests.
    QCOMPARE(field->text(), text);
}

// The screen (or dialog) as the window shows it, scrolled so that `part`
// is at the top; parts added meanwhile are shown on a later turn.
void picture(QWidget *screen, QWidget *part, const QString &name)
{
    QApplication::processEvents();
    // Scrolling happens when a part is given and the screen holds the form's scroll area. Dialogs
    // and pages pass null and are pictured as they stand.
    if (auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("itemFormScroll")); scroll && part) {
        QApplication::processEvents();
        // The part's position is taken within the scrolled content, less 8 pixels of margin: a
        // part at 600 gives a scroll value of 592. The scroll bar itself limits values outside its
        // range.
        scroll->verticalScrollBar()->setValue(part->mapTo(scroll->widget(), QPoint()).y() - 8);
    }
    QApplication::processEvents();
    QApplication::processEvents();
    QVERIFY(testshot::shoot(screen, QStringLiteral("inv-e2e-%1").arg(name)));
}

// Joins the messages of the toasts on show. The tests print them when a wait on a save or a load
// fails, so the failure carries the text the user would have seen.
QString toastTexts()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        texts << shown.message;
    return texts.join(QStringLiteral(" | "));
}

// The batch rows of the dialog, top to bottom.
QList<QWidget *> batchCards(const QDialog *dialog)
{
    QList<QWidget *> cards;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->objectName().startsWith(QLatin1String("batchCard_")) && child->isVisibleTo(dialog))
            cards << child;
    }
    // The children come in object tree order, which need not be the order on screen. Positions are
    // mapped to the dialog so that they share one origin; the tests then fill the rows by index.
    std::sort(cards.begin(), cards.end(), [dialog](QWidget *a, QWidget *b) {
        return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
    });
    return cards;
}

// Picks `date` in the row's date field through the calendar dialog.
void pickDate(QLineEdit *field, const QDate &date)
{
    QVERIFY(field);
    QTest::mouseClick(field, Qt::LeftButton);
    QDialog *picker = nullptr;
    // The picker may open on a later turn, so the lookup is repeated until it is found. The extra
    // parentheses mark the assignment inside the condition as intended.
    QTRY_VERIFY((picker = testsupport::openDialog<QDialog>(QStringLiteral("batchDatePicker"))));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    calendar->setSelectedDate(date);
    QCOMPARE(calendar->selectedDate(), date);
    auto *buttons = picker->findChild<QDialogButtonBox *>();
    // Pressing the OK button takes the same path as a user confirming the date.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // The field is filled after the picker has closed, so its text is waited for.
    QTRY_COMPARE(field->text(), dayText(date));
}

// Taps the item type card of that title.
void chooseItemType(QWidget *screen, const char *titleKey)
{
    AddItemOptionCard *chosen = nullptr;
    // Cards are matched by their translated title, so the caller passes a text key and the check
    // holds in whichever language is loaded.
    for (AddItemOptionCard *card : screen->findChildren<AddItemOptionCard *>())
        if (card->accessibleName() == l10n::tr(titleKey))
            chosen = card;
    QVERIFY2(chosen, titleKey);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isSelected());
}

// The category picker answers with the category the test chose last.
class ChosenCategory final : public ItemCategoryPicker {
public:
    explicit ChosenCategory(const CategoryChoice &chosen) : m_chosen(chosen) {}
    // Answers without opening a dialog and ignores both the parent and the current category. The
    // choice is read at the moment of the call.
    QCoro::Task<std::optional<CategoryChoice>> pick(QWidget *, std::optional<int>) override
    {
        const CategoryChoice chosen = m_chosen;
        co_return chosen;
    }

private:
    // A reference to the test's m_category, not a copy. The picker is registered once, before a
    // category is chosen, and later assignments to m_category still reach it; the referred object
    // must outlive the picker.
    const CategoryChoice &m_chosen;
};

}   // namespace

// A part that must be shown, else the test fails here.
#define SHOWN_PART(Type, var, root, name)                                                                              \
    Type *var = shownPart<Type>(root, name);                                                                           \
    QVERIFY2(var, "not shown: " name)
// A helper that checks, and the test stops at its failure.
#define STEP_OR_STOP(call)                                                                                             \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class TestInventoryAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void itemLevelStockWithBatches();
    void storedItemStockIsHeldByTheServer();
    void variantLevelStock();

private:
    AddItemScreen *addScreen();
    EditItemScreen *editScreen(qint64 itemId);
    // What the stand-in keeps of the item, as the next detail read gives it.
    nlohmann::ordered_json storedItem(qint64 itemId);
    // Adds "Paneer Block" with item-level stock and two batches through the
    // add screen, as the owner does; its id in m_itemLevelId.
    void addItemLevelStockItem();

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    std::unique_ptr<BackendStub> m_stub;
    // The repositories below are built on this client and the image provider on the Pixabay one.
    // Members are destroyed in reverse order, so each user goes before what it uses; keep the
    // declarations in this order.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageItemRepository> m_repository;
    std::unique_ptr<menusync::MenuSyncRepository> m_notices;
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
    // The category the next pick will answer with; set it before the category button is clicked.
    CategoryChoice m_category;
    // Gets one entry per call of a screen's closing callback, true after a save. Comparing with
    // exactly one true therefore also catches a form that closes twice.
    QList<bool> m_closed;
    // The id the add form reports as it closes, or 0 when the form is already gone.
    qint64 m_lastSaved = 0;
    qint64 m_itemLevelId = 0;
};

void TestInventoryAgainstStub::initTestCase()
{
    QVERIFY(menutest::startStub(m_stub, m_client));
    QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
    QVERIFY(menutest::loadLooks());
    m_repository = std::make_unique<ManageItemRepository>(*m_client);
    m_notices = std::make_unique<menusync::MenuSyncRepository>(*m_client);
    m_pixabay = std::make_unique<PixabayRepository>(*m_client);
    m_images = std::make_unique<AppImageProvider>(*m_pixabay);

    // The edit form's per-variant stock page comes from its own setup.
    setupVariantStock();
    // Without this registration the edit form would have no stock page to open, so a missing setup
    // fails here and not in the middle of the variant test.
    QVERIFY(getIt().isRegistered<VariantStockPage>());
    getIt().registerInstance<ItemCategoryPicker>(std::make_unique<ChosenCategory>(m_category));

    menutest::hostScreens(m_host);   // the items list below the forms
}

void TestInventoryAgainstStub::cleanupTestCase()
{
    // Pops down to the bottom page, the items list set up by hostScreens.
    while (navigatorKey().depth() > 1)
        navigatorKey().pop();
    // Popped pages may be waiting for deferred deletion. Sending those events now destroys them
    // while the services they refer to are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoro::waitFor(AppPref::flush());
}

void TestInventoryAgainstStub::cleanup()
{
    // The date picker opens on top of the batch dialog, so it comes first in the list and the
    // innermost dialog is closed first. The inner loop repeats in case several dialogs of one name
    // are open.
    for (const char *name : {"batchDatePicker", "batchExpiryDialog", "variantStockDialog", "levelConfirmDialog"}) {
        while (QDialog *dialog = testsupport::openDialog<QDialog>(QLatin1String(name)))
            dialog->reject();
    }
    while (navigatorKey().depth() > 1)
        navigatorKey().pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next test compares this list with a single true, so entries left over from here would
    // make it fail.
    m_closed.clear();
}

AddItemScreen *TestInventoryAgainstStub::addScreen()
{
    // The form takes the sync provider by reference, so the provider has to live as long as the
    // form. Making it the form's child ties the two together, and nothing else deletes it.
    auto sync = new menusync::MenuSyncProvider(*m_notices);
    auto form = std::make_unique<AddItemFormController>(*m_repository, *sync, *m_images);
    sync->setParent(form.get());
    // The form is moved into the screen on the next line, so the callback keeps a guarded pointer.
    // It turns null if the form has been destroyed by the time the callback runs.
    const QPointer<AddItemFormController> held(form.get());
    auto *screen = new AddItemScreen(std::move(form), *m_images, [this, held](bool saved) {
        m_closed.append(saved);
        m_lastSaved = held ? held->savedItemId() : 0;
    });
    navigatorKey().push(screen);
    return screen;
}

EditItemScreen *TestInventoryAgainstStub::editScreen(qint64 itemId)
{
    // Wired as in addScreen(), except that the caller already knows the item's id, so the callback
    // records just the outcome.
    auto sync = new menusync::MenuSyncProvider(*m_notices);
    auto form = std::make_unique<EditItemFormController>(*m_repository, *sync, *m_images);
    sync->setParent(form.get());
    auto *screen =
        new EditItemScreen(std::move(form), *m_images, itemId, [this](bool saved) { m_closed.append(saved); });
    navigatorKey().push(screen);
    return screen;
}

nlohmann::ordered_json TestInventoryAgainstStub::storedItem(qint64 itemId)
{
    // Reads the item back through the same client the app uses, so the checks see what a later
    // opening of the form would load.
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/ItemInventory/GetStoreItemWithInventoryDetails"));
    request.query.addQueryItem(QStringLiteral("shop_id"), QStringLiteral("1001"));
    request.query.addQueryItem(QStringLiteral("item_id"), QString::number(itemId));
    const ApiResult result = QCoro::waitFor(m_client->send(std::move(request)));
    if (!result)
        return nullptr;
    return result.value().body.value("data", nlohmann::ordered_json());
}

void TestInventoryAgainstStub::addItemLevelStockItem()
{
    // Cleared first, so that a run which stops half way doesn't leave the id of an earlier item
    // behind.
    m_itemLevelId = 0;
    // Must be set before the category button is clicked, because the picker reads it then.
    m_category = {10, QStringLiteral("Deli Counter")};
    AddItemScreen *screen = addScreen();
    SHOWN_PART(QLineEdit, name, screen, "itemName");
    QTest::keyClicks(name, QStringLiteral("Paneer Block"));
    SHOWN_PART(QPushButton, category, screen, "itemCategory");
    QTest::mouseClick(category, Qt::LeftButton);
    // The pick answers through a coroutine, so the category can reach the form a turn after the
    // click.
    QTRY_COMPARE(screen->form().categoryId(), std::optional<int>(10));
    SHOWN_PART(QLineEdit, price, screen, "itemPrice");
    QTest::keyClicks(price, QStringLiteral("12.5"));
    STEP_OR_STOP(chooseItemType(screen, "managemenu_purchase_and_sell"));

    SHOWN_PART(QWidget, section, screen, "trackInventorySection");
    // The level cards are missing until tracking is switched on. The same lookup after the click
    // shows that the switch brings them in.
    QVERIFY(!shownPart(section, "itemLevelCard"));
    SHOWN_PART(QWidget, tracking, section, "trackInventorySwitch");
    QTest::mouseClick(tracking, Qt::LeftButton);
    SHOWN_PART(AddItemOptionCard, itemLevel, section, "itemLevelCard");
    QVERIFY(shownPart(section, "variantLevelCard"));
    QTest::mouseClick(itemLevel, Qt::LeftButton);
    QVERIFY(itemLevel->isSelected());
    QVERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("levelConfirmDialog")));   // it stays at item level

    STEP_OR_STOP(pickEntry(shownPart<QComboBox>(section, "purchaseUnitPicker"), unitEntry(kKilogram)));
    STEP_OR_STOP(pickEntry(shownPart<QComboBox>(section, "sellingUnitPicker"), unitEntry(kGram)));
    SHOWN_PART(QLineEdit, conversion, section, "conversionField");
    // One kilogram is 1000 grams. The form fills the factor in by itself and locks the field, so
    // it is checked here and not typed.
    QCOMPARE(conversion->text(), QStringLiteral("1000"));
    QVERIFY(conversion->isReadOnly());
    STEP_OR_STOP(typeInto(shownPart<QLineEdit>(section, "purchasePriceField"), QStringLiteral("500")));
    STEP_OR_STOP(typeInto(shownPart<QLineEdit>(section, "openingStockField"), QStringLiteral("10")));
    STEP_OR_STOP(typeInto(shownPart<QLineEdit>(section, "lowStockField"), QStringLiteral("2000")));
    SHOWN_PART(QLineEdit, sku, section, "skuField");
    // Typed without typeInto(), since the field turns "paneer 01" into "PANEER-01" and the
    // helper's exact comparison would fail.
    QTest::keyClicks(sku, QStringLiteral("paneer 01"));
    QCOMPARE(sku->text(), QStringLiteral("PANEER-01"));
    QVERIFY(shownPart(section, "inventoryConversionSummary"));
    STEP_OR_STOP(picture(screen, section, QStringLiteral("1-item-level-stock")));
    STEP_OR_STOP(picture(section, nullptr, QStringLiteral("1-item-level-card")));

    // Batches with expiry dates.
    QVERIFY(!shownPart(section, "batchStockTile"));
    SHOWN_PART(QWidget, batchSwitch, section, "batchTrackingSwitch");
    QTest::mouseClick(batchSwitch, Qt::LeftButton);
    SHOWN_PART(QWidget, expiry, section, "expiryOption");
    QTest::mouseClick(expiry, Qt::LeftButton);
    QVERIFY(screen->form().inventory().isExpiryTracking());
    SHOWN_PART(QPushButton, manage, section, "manageBatchesButton");
    // Batches are entered against the opening stock, so the units, price and stock were filled in
    // before this step.
    QVERIFY(manage->isEnabled());
    QTest::mouseClick(manage, Qt::LeftButton);
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"))));
    QCOMPARE(batchCards(dialog).size(), 1);
    SHOWN_PART(QPushButton, addBatch, dialog, "addBatchButton");
    QTest::mouseClick(addBatch, Qt::LeftButton);
    const QList<QWidget *> cards = batchCards(dialog);
    QCOMPARE(cards.size(), 2);
    const QDate today = appclock::today();
    const QDate soon = today.addDays(10);
    const QDate later = today.addYears(1);
    // The quantities 6 and 4 use up the opening stock of 10 exactly, so the dialog accepts the
    // save. The expiry dates differ so that the tile has an earliest one to name.
    const struct {
        const char *number;
        const char *quantity;
        QDate expiry;
    } rows[] = {{"B-1", "6", soon}, {"B-2", "4", later}};
    for (int index = 0; index < 2; ++index) {
        QWidget *card = cards.at(index);
        // Both cards use the same object names, so the lookups start from the card and not from
        // the dialog.
        STEP_OR_STOP(typeInto(shownPart<QLineEdit>(card, "batchNumberField"), QString::fromLatin1(rows[index].number)));
        // The quantities are replaced one at a time, so their sum can differ from the stock
        // between the two rows. The figure left is therefore checked after the loop.
        STEP_OR_STOP(
            typeInto(shownPart<QLineEdit>(card, "batchQuantityField"), QString::fromLatin1(rows[index].quantity)));
        SHOWN_PART(QLineEdit, cost, card, "batchCostField");
        // The cost comes from the item's purchase price, and the purchase date below defaults to
        // today. Neither is typed, yet both are expected in the saved batches.
        QCOMPARE(cost->text(), QStringLiteral("500"));
        SHOWN_PART(QLineEdit, purchased, card, "batchPurchaseDate");
        QCOMPARE(purchased->text(), dayText(today));
        STEP_OR_STOP(pickDate(shownPart<QLineEdit>(card, "batchExpiryDate"), rows[index].expiry));
    }
    SHOWN_PART(QLabel, left, dialog, "batchLeftFigure");
    // The stock of 10 less 6 and 4 leaves nothing, and no error banner may be showing at this
    // point.
    QCOMPARE(left->text(), QStringLiteral("0 kg"));
    QVERIFY(!shownPart(dialog, "batchErrorBanner"));
    STEP_OR_STOP(picture(dialog, nullptr, QStringLiteral("2-batch-dialog")));
    SHOWN_PART(QPushButton, saveBatches, dialog, "saveBatchesButton");
    QTest::mouseClick(saveBatches, Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog")));
    // The dialog closing and the batches reaching the form are waited for separately, because the
    // second may follow on a later turn.
    QTRY_COMPARE(screen->form().inventory().batches().size(), 2);

    // Every kilogram is in a batch: the tile is green and names the first expiry.
    SHOWN_PART(QLabel, status, section, "batchTileStatus");
    QTRY_COMPARE(status->palette().color(QPalette::WindowText), batchToneColor(BatchTileStatus::Tone::green));
    QVERIFY2(status->text().contains(dayText(soon)), qPrintable(status->text()));
    STEP_OR_STOP(picture(screen, shownPart(section, "batchExpiryCard"), QStringLiteral("3-green-tile")));

    const int notices = m_stub->menuChangeNotices();
    QTest::mouseClick(screen->quickAddButton(), Qt::LeftButton);
    QTRY_VERIFY2(m_closed == QList<bool>{true}, qPrintable(toastTexts()));
    QVERIFY(m_lastSaved > 0);
    // Set after the save has been confirmed. The two item-level tests use this id to read the item
    // back or open it again.
    m_itemLevelId = m_lastSaved;
    // The change notice can arrive after the form has closed, so it is waited for.
    QTRY_COMPARE(m_stub->menuChangeNotices(), notices + 1);
}

void TestInventoryAgainstStub::itemLevelStockWithBatches()
{
    STEP_OR_STOP(addItemLevelStockItem());
    // These dates must stay the same as those addItemLevelStockItem() enters: ten days and one
    // year from today.
    const QDate today = appclock::today();
    const QDate soon = today.addDays(10);
    const QDate later = today.addYears(1);

    // What the server got: the golden save body's parts, in their order.
    const nlohmann::ordered_json stored = storedItem(m_itemLevelId);
    QVERIFY(stored.is_object());
    // The fallback values differ from the expected ones, so a missing key fails just as a wrong
    // value does.
    QCOMPARE(stored.value("item_type", 0), 3);
    QCOMPARE(stored.value("track_inventory", -1), 1);
    // Level 1 is stock held by the item; the variant test below expects 2.
    QCOMPARE(stored.value("inventory_level", -1), 1);
    QCOMPARE(stored.value("is_batch_expiry_enabled", -1), 1);
    QCOMPARE(stored.value("track_expiry_date", -1), 1);
    QCOMPARE(stored.value("is_size_available", -1), 0);
    // A key that is present with null is not the same as a missing key, so both are checked.
    QVERIFY(stored.contains("variants") && stored["variants"].is_null());
    // The stand-in numbers a new stock record; the body sent 0.
    const long long stockId = stored["item_inventory"].value("id", 0LL);
    QVERIFY(stockId > 0);
    QCOMPARE(jsonutil::dump(stored["item_inventory"]),
             QStringLiteral(R"({"id":%1,"item_id":0,"purchase_unit_id":2,"purchase_unit_name":"Kilogram",)"
                            R"("selling_unit_id":3,"selling_unit_name":"Gram","conversion_qty":1000.0,)"
                            R"("purchase_unit_price":500.0,"opening_stock":10.0,"low_stock_alert":2000.0,)"
                            R"("sku":"PANEER-01","is_batch_expiry_enabled":1,"track_expiry_date":1})")
                 .arg(stockId));
    // Dates travel as year-month-day, unlike the day-first text the fields show.
    const auto wire = [](const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); };
    // The placeholder for today appears twice, as both batches were bought today. Batches at item
    // level carry a size id of 0.
    QCOMPARE(jsonutil::dump(stored["item_batches"]),
             QStringLiteral(R"([{"id":0,"item_id":0,"item_size_id":0,"batch_number":"B-1","purchase_date":"%1",)"
                            R"("purchase_cost":500.0,"expiry_date":"%2","batch_stock_qty":6.0},)"
                            R"({"id":0,"item_id":0,"item_size_id":0,"batch_number":"B-2","purchase_date":"%1",)"
                            R"("purchase_cost":500.0,"expiry_date":"%3","batch_stock_qty":4.0}])")
                 .arg(wire(today), wire(soon), wire(later)));
}

void TestInventoryAgainstStub::storedItemStockIsHeldByTheServer()
{
    STEP_OR_STOP(addItemLevelStockItem());
    // Called by hand to close the add form and clear m_closed, so that the single true expected
    // further down comes from the update alone.
    cleanup();
    EditItemScreen *screen = editScreen(m_itemLevelId);
    // The update button is absent until the item has loaded, so waiting for it stands for waiting
    // for the load.
    QTRY_VERIFY2(screen->updateButton(), qPrintable(toastTexts()));
    QCOMPARE(screen->form().nameText().text(), QStringLiteral("Paneer Block"));
    SHOWN_PART(QWidget, section, screen, "trackInventorySection");
    SHOWN_PART(managemenu::ManageMenuStatusSwitch, tracking, section, "trackInventorySwitch");
    QVERIFY(tracking->value());
    // Only the stored level is offered, and without batch cards.
    SHOWN_PART(AddItemOptionCard, itemLevel, section, "itemLevelCard");
    QVERIFY(itemLevel->isSelected());
    QVERIFY(!shownPart(section, "variantLevelCard"));
    // The opening stock and batch parts are gone once the server holds the stock, and a note is
    // shown in their place.
    QVERIFY(!shownPart(section, "openingStockField"));
    QVERIFY(!shownPart(section, "batchStockTile"));
    QVERIFY(!shownPart(section, "batchExpiryCard"));
    QVERIFY(shownPart(section, "savedStockNote"));
    SHOWN_PART(QComboBox, purchase, section, "purchaseUnitPicker");
    // The unit entries can arrive after the form is shown, so the first picker is waited for.
    QTRY_COMPARE(purchase->currentText(), unitEntry(kKilogram));
    SHOWN_PART(QComboBox, selling, section, "sellingUnitPicker");
    QCOMPARE(selling->currentText(), unitEntry(kGram));
    SHOWN_PART(QLineEdit, conversion, section, "conversionField");
    QCOMPARE(conversion->text(), QStringLiteral("1000"));
    QVERIFY(conversion->isReadOnly());
    SHOWN_PART(QLineEdit, price, section, "purchasePriceField");
    QCOMPARE(price->text(), QStringLiteral("500"));
    SHOWN_PART(QLineEdit, alert, section, "lowStockField");
    QCOMPARE(alert->text(), QStringLiteral("2000"));
    SHOWN_PART(QLineEdit, sku, section, "skuField");
    QCOMPARE(sku->text(), QStringLiteral("PANEER-01"));
    STEP_OR_STOP(picture(screen, section, QStringLiteral("4-edit-saved-stock")));

    // An update keeps the stored record and the stock the server holds.
    const nlohmann::ordered_json before = storedItem(m_itemLevelId);
    // Nothing has been edited, so a difference between the two reads would come from the update
    // itself.
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    QTRY_VERIFY2(m_closed == QList<bool>{true}, qPrintable(toastTexts()));
    const nlohmann::ordered_json after = storedItem(m_itemLevelId);
    // The two fallbacks differ on purpose: if the id were missing on both sides, 0 against -1
    // would still fail.
    QCOMPARE(after["item_inventory"].value("id", 0LL), before["item_inventory"].value("id", -1LL));
    QCOMPARE(after["item_inventory"].value("opening_stock", 0.0), 10.0);
    // The form showed neither batches nor opening stock, yet the update must not wipe them: the 10
    // and both batches are still there.
    QCOMPARE(after["item_batches"].size(), std::size_t(2));
}

void TestInventoryAgainstStub::variantLevelStock()
{
    m_category = {2, QStringLiteral("Drinks")};
    AddItemScreen *screen = addScreen();
    SHOWN_PART(QLineEdit, name, screen, "itemName");
    QTest::keyClicks(name, QStringLiteral("Cold Brew"));
    SHOWN_PART(QPushButton, category, screen, "itemCategory");
    QTest::mouseClick(category, Qt::LeftButton);
    QTRY_COMPARE(screen->form().categoryId(), std::optional<int>(2));
    STEP_OR_STOP(chooseItemType(screen, "managemenu_purchase_and_sell"));
    // The variant assignment is lent by a later module: its choice directly.
    const struct {
        int sizeId;
        const char *name;
        const char *price;
        const char *bought;
        const char *opening;
        const char *alert;
    } sizes[] = {{1031, "Small", "4", "6", "20", "2000"},
                 {1032, "Medium", "5.5", "6.5", "15", "1500"},
                 {1033, "Large", "7", "7", "10", "1000"}};
    QList<AssignedVariantModel> chosen;
    for (const auto &size : sizes) {
        AssignedVariantModel variant;
        variant.sizeId = size.sizeId;
        variant.sizeName = QString::fromLatin1(size.name);
        variant.price = QString::fromLatin1(size.price);
        chosen << variant;
    }
    // Replaces the form's variants in one go. Their order here is the order the panel, the saved
    // body and the edit form are checked in.
    screen->form().variants().replace(chosen);

    SHOWN_PART(QWidget, section, screen, "trackInventorySection");
    SHOWN_PART(QWidget, tracking, section, "trackInventorySwitch");
    QTest::mouseClick(tracking, Qt::LeftButton);
    // A purchase unit at item level is stock data: moving away asks first.
    STEP_OR_STOP(pickEntry(shownPart<QComboBox>(section, "purchaseUnitPicker"), unitEntry(kLitre)));
    SHOWN_PART(AddItemOptionCard, variantLevel, section, "variantLevelCard");
    QTest::mouseClick(variantLevel, Qt::LeftButton);
    QDialog *question = nullptr;
    QTRY_VERIFY((question = testsupport::openDialog<QDialog>(QStringLiteral("levelConfirmDialog"))));
    // While the question is open the level must still be the old one; the switch happens after the
    // confirm button.
    QCOMPARE(screen->form().inventory().level(), InventoryLevel::item);
    SHOWN_PART(QPushButton, switchLevel, question, "switchLevelButton");
    QTest::mouseClick(switchLevel, Qt::LeftButton);
    QTRY_COMPARE(screen->form().inventory().level(), InventoryLevel::variant);
    QVERIFY(variantLevel->isSelected());

    const l10n::ManageMenuKeys keys;
    // The index doubles as the number of variants already set up: the count reads 0 of 3 on the
    // first pass and 2 of 3 on the last.
    for (int index = 0; index < 3; ++index) {
        const auto &size = sizes[index];
        // The panel is looked up again on each pass, because saving a variant may rebuild it and
        // leave an earlier pointer stale.
        SHOWN_PART(QWidget, panel, section, "variantStockPanel");
        SHOWN_PART(QLabel, count, panel, "variantSetUpCount");
        QCOMPARE(count->text(), keys.variantsSetUpCount(QString::number(index), QStringLiteral("3")));
        QWidget *row = shownPart(panel, "variantStockRow", size.sizeId);
        QVERIFY(row);
        QVERIFY(shownPart(row, "variantStockMissing"));
        SHOWN_PART(QPushButton, setUp, row, "variantStockButton");
        QTest::mouseClick(setUp, Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = testsupport::openDialog<QDialog>(QStringLiteral("variantStockDialog"))));
        // It starts from the item's units.
        SHOWN_PART(QComboBox, purchase, dialog, "purchaseUnitPicker");
        // The litre was picked at item level before the switch and is offered here as the starting
        // unit. The selling unit wasn't picked there, so it is chosen in the dialog.
        QTRY_COMPARE(purchase->currentText(), unitEntry(kLitre));
        STEP_OR_STOP(pickEntry(shownPart<QComboBox>(dialog, "sellingUnitPicker"), unitEntry(kMillilitre)));
        SHOWN_PART(QLineEdit, conversion, dialog, "conversionField");
        // One litre is 1000 millilitres; as with kilogram and gram, the factor is filled in by the
        // form.
        QCOMPARE(conversion->text(), QStringLiteral("1000"));
        STEP_OR_STOP(typeInto(shownPart<QLineEdit>(dialog, "purchasePriceField"), QString::fromLatin1(size.bought)));
        STEP_OR_STOP(typeInto(shownPart<QLineEdit>(dialog, "openingStockField"), QString::fromLatin1(size.opening)));
        STEP_OR_STOP(typeInto(shownPart<QLineEdit>(dialog, "lowStockField"), QString::fromLatin1(size.alert)));
        // One picture is enough, as the dialog looks alike for the three sizes.
        if (index == 0)
            STEP_OR_STOP(picture(dialog, nullptr, QStringLiteral("5a-variant-stock-dialog")));
        SHOWN_PART(QPushButton, save, dialog, "variantStockSave");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY2(!testsupport::openDialog<QDialog>(QStringLiteral("variantStockDialog")), qPrintable(toastTexts()));
        // The next pass expects a higher count, so it must not start before this variant counts as
        // set up.
        QTRY_VERIFY(screen->form().variants().isConfigured(size.sizeId));
    }
    SHOWN_PART(QWidget, panel, section, "variantStockPanel");
    SHOWN_PART(QLabel, count, panel, "variantSetUpCount");
    QCOMPARE(count->text(), keys.variantsSetUpCount(QStringLiteral("3"), QStringLiteral("3")));
    // With three of three set up, no row may still carry the mark for missing stock.
    QVERIFY(!shownPart(panel, "variantStockMissing"));
    STEP_OR_STOP(picture(screen, panel, QStringLiteral("5-variant-panel-3-of-3")));

    QTest::mouseClick(screen->quickAddButton(), Qt::LeftButton);
    QTRY_VERIFY2(m_closed == QList<bool>{true}, qPrintable(toastTexts()));
    const qint64 itemId = m_lastSaved;
    QVERIFY(itemId > 0);
    const nlohmann::ordered_json stored = storedItem(itemId);
    QVERIFY(stored.is_object());
    QCOMPARE(stored.value("track_inventory", -1), 1);
    // Level 2 means the stock sits with the variants, so the item's own stock record and batches
    // below are present but null.
    QCOMPARE(stored.value("inventory_level", -1), 2);
    QCOMPARE(stored.value("is_batch_expiry_enabled", -1), 0);
    QVERIFY(stored.contains("item_inventory") && stored["item_inventory"].is_null());
    QVERIFY(stored.contains("item_batches") && stored["item_batches"].is_null());
    QCOMPARE(stored.value("is_size_available", -1), 1);
    QCOMPARE(stored.value("price", 0.0), 4.0);   // the lowest variant price
    const nlohmann::ordered_json variants = stored.value("variants", nlohmann::ordered_json());
    QCOMPARE(variants.size(), std::size_t(3));
    for (std::size_t index = 0; index < 3; ++index) {
        // Matches by position, which holds because the stored variants keep the order they were
        // assigned in.
        const auto &size = sizes[index];
        const nlohmann::ordered_json &entry = variants[index];
        // The stand-in numbers the new variant and its stock record.
        const long long entryId = entry.value("id", 0LL);
        const long long stockId = entry["variant_inventory"].value("id", 0LL);
        QVERIFY(entryId > 0 && stockId > 0);
        // Writes the typed text as the body would: "4" becomes 4.0 and "5.5" stays 5.5. The same
        // dump function is used on both sides, so the number form can't differ by accident.
        const auto real = [](const char *typed) {
            return jsonutil::dump(nlohmann::ordered_json(QByteArray(typed).toDouble()));
        };
        // The size id is expected in two places, on the variant and in its stock record, and both
        // are filled from one placeholder. The values go in with a single arg() call, so inserted
        // text isn't searched for placeholders again.
        QCOMPARE(jsonutil::dump(entry),
                 QStringLiteral(R"({"id":%1,"item_id":0,"size_id":%2,"size_name":"%3","price":%4,)"
                                R"("original_price":null,"barcode":"","unit":"","deduct_qty":null,"sold_out_flag":0,)"
                                R"("variant_inventory":{"id":%5,"item_id":0,"purchase_unit_id":4,)"
                                R"("purchase_unit_name":"Litre","selling_unit_id":5,"selling_unit_name":"Millilitre",)"
                                R"("conversion_qty":1000.0,"purchase_unit_price":%6,"opening_stock":%7,)"
                                R"("low_stock_alert":%8,"sku":"","is_batch_expiry_enabled":0,"track_expiry_date":0,)"
                                R"("item_size_id":%2,"is_configured":true},"batches":null})")
                     .arg(QString::number(entryId), QString::number(size.sizeId), QString::fromLatin1(size.name),
                          real(size.price), QString::number(stockId), real(size.bought), real(size.opening),
                          real(size.alert)));
    }

    // Opened again: the stored level only, and the per-variant stock page
    // left with cancel puts back what was changed there.
    m_closed.clear();
    EditItemScreen *edit = editScreen(itemId);
    QTRY_VERIFY2(edit->updateButton(), qPrintable(toastTexts()));
    SHOWN_PART(QWidget, stockCard, edit, "trackInventorySection");
    SHOWN_PART(AddItemOptionCard, storedLevel, stockCard, "variantLevelCard");
    QVERIFY(storedLevel->isSelected());
    QVERIFY(!shownPart(stockCard, "itemLevelCard"));
    // Refers to the controller inside the edit form, which stays alive below the stock page, so
    // the same object can be read before, during and after the page is shown.
    ItemVariantsController &held = edit->form().variants();
    QCOMPARE(held.variants().size(), 3);
    QCOMPARE(held.configuredCount(), 3);
    // Copies of the drafts and stock settings are taken before the page opens, as the state that
    // cancel has to restore.
    const QList<AssignedVariantModel> draftsBefore = held.drafts();
    QList<ItemInventorySettings> stockBefore;
    for (const auto &size : sizes) {
        // The lookup gives a pointer, so it is checked before it is used on the next lines.
        QVERIFY(held.inventoryOf(size.sizeId));
        QVERIFY(held.inventoryOf(size.sizeId)->hasSavedStock());
        stockBefore << held.inventoryOf(size.sizeId)->snapshot();
    }
    STEP_OR_STOP(picture(edit, stockCard, QStringLiteral("6a-edit-variant-level")));
    SHOWN_PART(QPushButton, manageVariants, stockCard, "variantManage");
    QTest::mouseClick(manageVariants, Qt::LeftButton);
    QWidget *page = nullptr;
    // The page may be pushed on a later turn. The condition fetches the current page again on each
    // try and tests its name, which leaves the pointer set for the lines that follow.
    QTRY_VERIFY((page = navigatorKey().current()) && page->objectName() == QLatin1String("variantStockScreen"));
    QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("variantStockCard")).size(), 3);
    SHOWN_PART(QLabel, pageCount, page, "variantSetUpCount");
    QCOMPARE(pageCount->text(), keys.variantsSetUpCount(QStringLiteral("3"), QStringLiteral("3")));
    STEP_OR_STOP(picture(page, nullptr, QStringLiteral("6-variant-stock-page")));
    // A change on the page, then cancel.
    QWidget *medium = shownPart(page, "variantStockCard", 1032);
    QVERIFY(medium);
    SHOWN_PART(QWidget, available, medium, "variantAvailable");
    QTest::mouseClick(available, Qt::LeftButton);
    // The change goes straight into the edit form's controller while the page is still open; index
    // 1 is Medium. Cancel therefore has something to undo, and the comparisons below would fail if
    // it merely closed the page.
    QCOMPARE(held.drafts().at(1).soldOutFlag, 1);
    SHOWN_PART(QPushButton, cancel, page, "variantStockPageCancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The cast gives both sides of the comparison the same pointer type, which the macro needs.
    QTRY_COMPARE(navigatorKey().current(), static_cast<QWidget *>(edit));
    QVERIFY(held.drafts() == draftsBefore);
    QCOMPARE(held.configuredCount(), 3);
    // Stock settings are compared variant by variant, in the order they were collected in
    // stockBefore.
    for (int index = 0; index < 3; ++index)
        QVERIFY(held.inventoryOf(sizes[index].sizeId)->snapshot() == stockBefore.at(index));
    QVERIFY(m_closed.isEmpty());   // the edit form stays open
}

#undef SHOWN_PART
#undef STEP_OR_STOP

// As the Q_OBJECT class is defined in this source file, its moc output is included at the end,
// after the class is complete.
QTEST_MAIN(TestInventoryAgainstStub)
#include "tst_inventory_against_stub.moc"
