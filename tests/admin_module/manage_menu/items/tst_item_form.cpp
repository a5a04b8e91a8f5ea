// The item form's state against a fake repository: the order-limit rules,
// the checks before a save, the request the add flow builds, a second save
// tap while one runs, a refusal and a time-out that keep the form, and the
// edit flow that loads a stored item and saves it back as it was.
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/form/item_order_limits_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/prefs/app_pref.h"
#include "item_form_fakes.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace manageitem;
using itemfakes::CountingMenuSync;
using itemfakes::FakeItemRepository;

// The image change travels through a test data column, so Qt has to know it as a metatype. The
// macro belongs at global scope, which is why it stands ahead of the unnamed namespace.
Q_DECLARE_METATYPE(ItemImageChange)

namespace {

// The price stays text, as a form row holds it, so a test can pass a value such as "0" that the
// form has to refuse.
AssignedVariantModel variant(int sizeId, const char *name, const char *price)
{
    AssignedVariantModel made;
    made.sizeId = sizeId;
    made.sizeName = QString::fromUtf8(name);
    made.price = QString::fromUtf8(price);
    return made;
}

// A stored item that uses most of the form: a category, both prices, a
// weight unit, a maximum per order, an image, choice groups and extras.
StoreItemDetailModel storedDosa()
{
    StoreItemDetailModel stored;
    ItemDetailModel &detail = stored.detail;
    detail.itemId = 31;
    detail.categoryId = 4;
    detail.categoryName = QStringLiteral("Starters");
    detail.itemName = QStringLiteral("Masala Dosa");
    detail.description = QStringLiteral("Crisp");
    detail.imageName = QStringLiteral("dosa.jpg");
    detail.isVeg = false;
    // Upper case on purpose of the edit test: the units the fake offers use the code "kg", so the
    // form finds this unit only when it ignores case.
    detail.unit = QStringLiteral("KG");
    detail.price = 12.5;
    detail.openPrice = true;
    detail.barcode = QStringLiteral("B-31");
    detail.choices = {AssignedChoiceModel{7, QStringLiteral("Spice"), true, 2}};
    detail.extras = {AssignedExtraModel{9, QStringLiteral("Toppings"), {1, 2}, false, true, 0, 2}};
    // The original price is stored as text while the selling price is a number. The edit test
    // expects this "15" to come back as the number 15.
    stored.originalPrice = QStringLiteral("15");
    stored.itemType = ItemType::purchaseAndSell;
    // Just the maximum is set. The missing minimum has to stay missing through a load and a save,
    // not turn into 0.
    stored.orderLimits.maxOrderQty = 10;
    return stored;
}

}   // namespace

// Window and preferences are shared by the whole run, while the fakes are rebuilt for each test
// and each data row. A form is a local of its test, so it is gone before cleanup() runs and before
// the objects it was built on are replaced.
class TestItemForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        menutest::hostToasts(m_window, QSize(400, 300));
        // When this check fails, Qt Test skips the test functions, so none of them runs without
        // its preferences.
        QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
    }

    // The flush is waited for here because m_dir deletes its directory when the fixture is
    // destroyed, and a write still pending then would have nowhere to go.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void init()
    {
        // The window outlives a test, and the tests compare the first toast or the whole list of
        // them. A toast left by the previous row would be taken for a result of this one.
        CustomToast::closeAll();
        m_repository = std::make_unique<FakeItemRepository>();
        m_syncRepository = std::make_unique<CountingMenuSync>();
        // The provider is built on the counting repository, so the sync a form starts after a save
        // shows up in the sent counter the tests read. A fresh pair also starts that counter anew.
        m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_syncRepository);
        m_pixabay = std::make_unique<PixabayRepository>(testsupport::serverClient());
        m_images = std::make_unique<AppImageProvider>(*m_pixabay);
    }

    void cleanup()
    {
        // A test may end with a reply still held, as unansweredSaveTimesOut does. Starting the
        // release timer and giving the event loop a turn lets the waiting call resume while the
        // repository still exists, before the next init() replaces it.
        m_repository->release.start(0);
        QTest::qWait(0);
    }

    void orderLimits_data()
    {
        QTest::addColumn<bool>("hasMax");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("hasMin");
        QTest::addColumn<QString>("min");
        QTest::addColumn<int>("maxError");   // -1 none, else the OrderLimitError
        QTest::addColumn<int>("minError");
        // The columns are plain integers, so -1 stands for an empty optional; orderLimits() maps
        // the controller's answers the same way before it compares.
        const int none = -1;
        const int belowOne = int(OrderLimitError::belowOne);
        const int aboveMax = int(OrderLimitError::minAboveMax);
        QTest::newRow("on but empty reads as no limit") << true << "" << true << "" << none << none;
        QTest::newRow("maximum 0") << true << "0" << false << "" << belowOne << none;
        // The conflict is reported on the minimum alone. With 3 and 5 the maximum is valid by
        // itself, and the minimum carries the error.
        QTest::newRow("minimum 5 over maximum 3") << true << "3" << true << "5" << none << aboveMax;
        // The text 3 stays in the field, but a limit that is switched off takes no part in the
        // comparison, so a minimum of 5 passes.
        QTest::newRow("maximum off keeps its 3 out") << false << "3" << true << "5" << none << none;
        QTest::newRow("maximum on but empty") << true << "" << true << "5" << none << none;
        // A maximum of 0 is already wrong by itself. Comparing it as well would put a second error
        // on the minimum, since 5 is above 0.
        QTest::newRow("maximum 0 is not compared") << true << "0" << true << "5" << belowOne << none;
        // The minimum has to be greater than the maximum to be refused, so 3 against 3 is
        // accepted.
        QTest::newRow("equal limits") << true << "3" << true << "3" << none << none;
        QTest::newRow("minimum 0") << false << "" << true << "0" << none << belowOne;
    }

    void orderLimits()
    {
        QFETCH(bool, hasMax);
        QFETCH(QString, max);
        QFETCH(bool, hasMin);
        QFETCH(QString, min);
        QFETCH(int, maxError);
        QFETCH(int, minError);
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        // This is the form's own controller, taken by reference. What is typed here is therefore
        // what buildInventoryRequest() checks further down.
        ItemOrderLimitsController &limits = form.orderLimits();
        limits.setMaxLimit(hasMax);
        limits.setMinLimit(hasMin);
        limits.maxQuantityText().setText(max);
        limits.minQuantityText().setText(min);
        QCOMPARE(limits.maxError() ? int(*limits.maxError()) : -1, maxError);
        QCOMPARE(limits.minError() ? int(*limits.minError()) : -1, minError);

        // The save is refused exactly when a limit reports an error, and
        // otherwise carries the limits that are on and typed.
        form.nameText().setText(QStringLiteral("Tea"));
        // Name, category and price are all valid, which leaves the order limits as the one
        // possible reason for a refusal.
        form.setCategory(2, QStringLiteral("Drinks"));
        form.priceText().setText(QStringLiteral("10"));
        const std::optional<SaveItemInventoryRequest> request = form.buildInventoryRequest();
        QCOMPARE(request.has_value(), maxError < 0 && minError < 0);
        if (request) {
            // Both sides are optionals. In the row with the maximum off, the typed 3 must not
            // reach the request, so both are empty there.
            QCOMPARE(request->maxOrderQty, limits.maxQuantity());
            QCOMPARE(request->minOrderQty, limits.minQuantity());
        } else {
            QCOMPARE(testsupport::toastTexts().value(0), l10n::tr("managemenu_please_fix_order_limits"));
        }
    }

    void orderLimitsSeedAndSwitchBack()
    {
        ItemOrderLimitsController limits;
        limits.seed(ItemOrderLimits{false, 10, std::nullopt});
        QVERIFY(limits.hasMax());
        QVERIFY(!limits.hasMin());
        QCOMPARE(limits.maxQuantityText().text(), QStringLiteral("10"));
        // Filling in a stored limit leaves the section folded.
        QVERIFY(!limits.isExpanded());
        // Switching a limit off hides its number but keeps the text. The value is empty while the
        // switch is off, and 10 is back once it is on again, without retyping.
        limits.setMaxLimit(false);
        QCOMPARE(limits.maxQuantity(), std::nullopt);
        limits.setMaxLimit(true);
        QCOMPARE(limits.maxQuantity(), std::optional<qint64>(10));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("category");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("byWeight");
        QTest::addColumn<QString>("unitCode");
        QTest::addColumn<bool>("withVariant");
        QTest::addColumn<QString>("refusal");   // the key of the toast; empty: accepted
        // Name and category are both missing here, yet one toast is expected: the name is checked
        // first and the checks stop at the first failure.
        QTest::newRow("blank name before the category")
            << "   " << false << "10" << false << "" << false << "managemenu_please_enter_the_item_name";
        QTest::newRow("no category") << "Tea" << false << "10" << false << "" << false
                                     << "managemenu_please_select_a_category";
        QTest::newRow("empty price") << "Tea" << true << "" << false << "" << false
                                     << "managemenu_please_enter_a_valid_item_price";
        QTest::newRow("price not a number")
            << "Tea" << true << "abc" << false << "" << false << "managemenu_please_enter_a_valid_item_price";
        // Qt converts "inf" to a double without complaint, so testing whether the text is a number
        // is not enough; the price must be finite too.
        QTest::newRow("price endless") << "Tea" << true << "inf" << false << "" << false
                                       << "managemenu_please_enter_a_valid_item_price";
        // With variants the item price comes from them, so an empty price field is no error.
        QTest::newRow("variants need no price") << "Tea" << true << "" << false << "" << true << "";
        QTest::newRow("weight without unit")
            << "Tea" << true << "10" << true << "" << false << "managemenu_please_select_a_unit";
        QTest::newRow("weight with a codeless unit")
            << "Tea" << true << "10" << true << "<none>" << false << "managemenu_please_select_a_unit";
        QTest::newRow("weight with kg") << "Tea" << true << "10" << true << "kg" << false << "";
    }

    void validation()
    {
        QFETCH(QString, name);
        QFETCH(bool, category);
        QFETCH(QString, price);
        QFETCH(bool, byWeight);
        QFETCH(QString, unitCode);
        QFETCH(bool, withVariant);
        QFETCH(QString, refusal);
        m_repository->units = {ItemUnitModel{std::nullopt, QStringLiteral("Kilogram"), QStringLiteral("kg")}};
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        form.nameText().setText(name);
        if (category)
            form.setCategory(2, QStringLiteral("Drinks"));
        form.priceText().setText(price);
        if (byWeight) {
            form.setSoldBy(ItemSoldBy::weight);
            if (!unitCode.isEmpty())
                form.setUnit(ItemUnitModel{std::nullopt, QStringLiteral("Kilogram"),
                                           unitCode == QLatin1String("<none>") ? QString() : unitCode});
        }
        if (withVariant)
            form.variants().replace({variant(3, "Small", "40"), variant(4, "Large", "30")});
        // Building runs the checks and shows the toast but sends nothing, so the rules can be
        // tested without a save.
        const std::optional<SaveItemInventoryRequest> request = form.buildInventoryRequest();
        QCOMPARE(request.has_value(), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            // The whole list is compared, so a second toast for the same attempt would fail the
            // row too.
            QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{l10n::tr(refusal)});
            // The request is empty after a refusal, and the checks below dereference it.
            return;
        }
        // An item that is not sold by weight sends an empty unit code.
        QCOMPARE(request->unit, byWeight ? unitCode : QString());
        if (withVariant) {
            // The variants cost 40 and 30, and the item takes the lower price, 30. The variants
            // keep their own prices, so the first one still says 40.
            QCOMPARE(request->price, 30.0);
            QCOMPARE(request->originalPrice, std::nullopt);
            QCOMPARE(request->variants.size(), 2);
            QCOMPARE(request->variants[0].price, 40.0);
        }
    }

    void badVariantPriceShowsTheRowErrors()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        form.nameText().setText(QStringLiteral("Tea"));
        form.setCategory(2, QStringLiteral("Drinks"));
        form.variants().replace({variant(3, "Small", "0")});
        // Row errors stay hidden until a save is attempted, so a row just added is not marked at
        // once. The refused build below is what turns them on.
        QVERIFY(!form.variants().showErrors());
        QVERIFY(!form.buildInventoryRequest());
        QCOMPARE(testsupport::toastTexts().value(0), l10n::tr("managemenu_fix_variant_details"));
        QVERIFY(form.variants().showErrors());
        // The 3 is the size id given to variant() above, not a row position.
        QVERIFY(form.variants().fieldsOf(3).priceError());
    }

    void addSaveSendsTheForm()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        // The spaces around the name and the description are there to be trimmed; the request is
        // expected without them.
        form.nameText().setText(QStringLiteral("  Masala Dosa "));
        form.setCategory(4, QStringLiteral("Starters"));
        form.priceText().setText(QStringLiteral("120"));
        form.originalPriceText().setText(QStringLiteral("150.5"));
        form.descriptionText().setText(QStringLiteral(" Crisp "));
        form.barcodeText().setText(QStringLiteral("B1"));
        form.setVeg(false);
        form.setAllowPriceChange(true);
        form.setItemType(ItemType::purchaseAndSell);
        form.orderLimits().setSoldOut(true);
        form.orderLimits().setMaxLimit(true);
        form.orderLimits().maxQuantityText().setText(QStringLiteral("5"));
        // The picture lives in the shared image provider and not in the form. The save reads it
        // from there and must empty it on success, or the next item would start with this picture.
        m_images->setSelectedImage(QStringLiteral("/tmp/dosa.jpg"));

        // save() is a coroutine, and waitFor runs the event loop until it ends and hands back its
        // result.
        QVERIFY(QCoro::waitFor(form.save(AddItemIntent::quickAdd)));
        QCOMPARE(m_repository->saved.size(), 1);
        const SaveItemInventoryRequest &sent = m_repository->saved.first();
        // An id of 0 marks an item that is not stored yet; the edit flow sends the real id
        // instead.
        QCOMPARE(sent.itemId, 0);
        QCOMPARE(sent.categoryId, 4);
        QCOMPARE(sent.itemName, QStringLiteral("Masala Dosa"));
        QCOMPARE(sent.price, 120.0);
        QCOMPARE(sent.originalPrice, std::optional<double>(150.5));
        QCOMPARE(sent.description, QStringLiteral("Crisp"));
        QCOMPARE(sent.barcode, QStringLiteral("B1"));
        QVERIFY(!sent.isVeg);
        QVERIFY(sent.openPrice);
        QVERIFY(sent.soldOut);
        QCOMPARE(sent.maxOrderQty, std::optional<qint64>(5));
        QCOMPARE(sent.minOrderQty, std::nullopt);
        QCOMPARE(sent.itemType, ItemType::purchaseAndSell);
        QVERIFY(!sent.trackInventory);
        QCOMPARE(sent.imagePath, std::optional<QString>(QStringLiteral("/tmp/dosa.jpg")));
        // No choice groups were assigned, and the request says so with an unset optional rather
        // than an empty list.
        QCOMPARE(sent.choices, std::nullopt);

        // The test sets no reply, so the id 57 and the toast text "Item added" are what the fake
        // answers by default.
        QCOMPARE(form.savedItemId(), 57);
        QCOMPARE(m_syncRepository->sent, 1);
        QCOMPARE(m_images->selectedImage(), std::nullopt);
        QVERIFY(!form.isSaving());
        QCOMPARE(form.intent(), std::nullopt);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{QStringLiteral("Item added")});
    }

    void secondTapWhileSavingSendsNothing()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        form.nameText().setText(QStringLiteral("Tea"));
        form.setCategory(2, QStringLiteral("Drinks"));
        form.priceText().setText(QStringLiteral("10"));
        m_repository->hold = true;
        // A QCoro task starts running as soon as it is called and goes on until it first has to
        // wait. That is why isSaving() can be checked on the next line, before the event loop has
        // run.
        auto first = form.save(AddItemIntent::addMoreInfo);
        QVERIFY(form.isSaving());
        QCOMPARE(form.intent(), std::optional<AddItemIntent>(AddItemIntent::addMoreInfo));
        // The second call must return false by itself. The reply is still held, so a call that
        // waited for the repository would never finish here. The intent also has to stay that of
        // the first tap.
        QVERIFY(!QCoro::waitFor(form.save(AddItemIntent::quickAdd)));
        QCOMPARE(form.intent(), std::optional<AddItemIntent>(AddItemIntent::addMoreInfo));
        m_repository->release.start(0);
        // A task can be moved but not copied, so it is handed over with std::move. The release
        // timer started above fires inside this wait.
        QVERIFY(QCoro::waitFor(std::move(first)));
        QCOMPARE(m_repository->saved.size(), 1);
        QVERIFY(!form.isSaving());
    }

    void refusedSaveKeepsTheForm()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        form.nameText().setText(QStringLiteral("Tea"));
        form.setCategory(2, QStringLiteral("Drinks"));
        form.priceText().setText(QStringLiteral("10"));
        m_images->setSelectedImage(QStringLiteral("/tmp/tea.jpg"));
        // The reply carries no id, a reason and a failed flag. The reason is shown word for word,
        // as a detailed failure.
        m_repository->saveReply = ItemSaveResult{0, QStringLiteral("An item with this name exists"), false};
        QVERIFY(!QCoro::waitFor(form.save()));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::DetailedFailure),
                 QStringList{QStringLiteral("An item with this name exists")});
        QCOMPARE(form.nameText().text(), QStringLiteral("Tea"));
        QCOMPARE(form.priceText().text(), QStringLiteral("10"));
        QCOMPARE(m_images->selectedImage(), std::optional<QString>(QStringLiteral("/tmp/tea.jpg")));
        // A refused save changed nothing on the server, so no menu sync follows.
        QCOMPARE(m_syncRepository->sent, 0);
        QVERIFY(!form.isSaving());
        QCOMPARE(form.intent(), std::nullopt);
        // The user can try again once the server's reason is dealt with.
        m_repository->saveReply = ItemSaveResult{58, QStringLiteral("Item added"), true};
        QVERIFY(QCoro::waitFor(form.save()));
        // The count covers both attempts, the refused one included, which shows that the form was
        // free to send again.
        QCOMPARE(m_repository->saved.size(), 2);
    }

    void unansweredSaveTimesOut()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        // The limit is cut to 20 milliseconds to keep the test short, and has to be set before
        // save() starts waiting.
        form.setRequestLimit(std::chrono::milliseconds(20));
        form.nameText().setText(QStringLiteral("Tea"));
        form.setCategory(2, QStringLiteral("Drinks"));
        form.priceText().setText(QStringLiteral("10"));
        // The reply is not released inside this test, so the time limit is what ends the save.
        m_repository->hold = true;
        QVERIFY(!QCoro::waitFor(form.save()));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("managemenu_timeout__please_check_your_internet_connection")});
        QVERIFY(!form.isSaving());
        QCOMPARE(form.nameText().text(), QStringLiteral("Tea"));
    }

    void unitLoadsAreShared()
    {
        AddItemFormController form(*m_repository, *m_sync, *m_images);
        m_repository->holdUnits = true;
        // Both loads have to start before the release. The second finds one running and waits for
        // it, so the repository is asked once and both tasks still finish.
        auto first = form.loadUnitsIfNeeded();
        auto second = form.loadUnitsIfNeeded();
        QVERIFY(form.isLoadingUnits());
        m_repository->release.start(0);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(m_repository->unitCalls, 1);
        QVERIFY(!form.isLoadingUnits());
        // The fake had no units to give, and an empty answer is reported to the user.
        QCOMPARE(testsupport::toastTexts().value(0), l10n::tr("managemenu_no_units_available"));
        m_repository->holdUnits = false;
        m_repository->units = {ItemUnitModel{std::nullopt, QStringLiteral("Kilogram"), QStringLiteral("kg")}};
        // An empty answer is not remembered, so this call asks again and the count goes to 2. The
        // list it gets is kept, and the call after it leaves the count at 2.
        QCoro::waitFor(form.loadUnitsIfNeeded());
        QCOMPARE(m_repository->unitCalls, 2);
        QCoro::waitFor(form.loadUnitsIfNeeded());
        QCOMPARE(m_repository->unitCalls, 2);
    }

    void editLoadsAndSavesBackUnchanged()
    {
        m_repository->detail = storedDosa();
        // Gram comes first on purpose of the check: a form that simply took the first unit would
        // end up with "g" instead of "kg".
        m_repository->units = {ItemUnitModel{std::nullopt, QStringLiteral("Gram"), QStringLiteral("g")},
                               ItemUnitModel{std::nullopt, QStringLiteral("Kilogram"), QStringLiteral("kg")}};
        EditItemFormController form(*m_repository, *m_sync, *m_images);
        QCoro::waitFor(form.load(31));
        QVERIFY(!form.isLoading());
        QVERIFY(!form.loadFailed());
        QCOMPARE(form.nameText().text(), QStringLiteral("Masala Dosa"));
        QCOMPARE(form.priceText().text(), QStringLiteral("12.5"));
        QCOMPARE(form.originalPriceText().text(), QStringLiteral("15"));
        QCOMPARE(form.categoryName(), QStringLiteral("Starters"));
        QVERIFY(form.orderLimits().hasMax());
        // The stored file name becomes a full web address for display. The save must still
        // recognise it as the stored picture and send the plain name back.
        QVERIFY(m_images->selectedImage()->startsWith(QLatin1String("http")));
        QVERIFY(m_images->selectedImage()->endsWith(QLatin1String("/FoodItemImages/dosa.jpg")));
        // storedDosa() sets a unit and no separate mark for weight, so the form works this out
        // from the unit.
        QCOMPARE(form.soldBy(), ItemSoldBy::weight);
        // The unit may be filled in after load() has returned, so the check is repeated for a
        // while instead of made once.
        QTRY_VERIFY(form.unit().has_value());
        QCOMPARE(form.unit()->unitCode, QStringLiteral("kg"));

        QVERIFY(QCoro::waitFor(form.save()));
        QCOMPARE(m_repository->edited.size(), 1);
        // An edit is recorded as a pair, the request and what happens to the picture. Both names
        // refer into the stored entry.
        const auto &[sent, image] = m_repository->edited.first();
        QCOMPARE(sent.itemId, 31);
        QCOMPARE(sent.categoryId, 4);
        QCOMPARE(sent.itemName, QStringLiteral("Masala Dosa"));
        QCOMPARE(sent.description, QStringLiteral("Crisp"));
        QCOMPARE(sent.barcode, QStringLiteral("B-31"));
        QCOMPARE(sent.price, 12.5);
        QCOMPARE(sent.originalPrice, std::optional<double>(15));
        QVERIFY(!sent.isVeg);
        QVERIFY(sent.openPrice);
        QVERIFY(sent.soldByWeight);
        // The code sent is the one from the unit list, "kg", not the "KG" the item was stored
        // with.
        QCOMPARE(sent.unit, QStringLiteral("kg"));
        QCOMPARE(sent.itemType, ItemType::purchaseAndSell);
        QCOMPARE(sent.maxOrderQty, std::optional<qint64>(10));
        QCOMPARE(sent.minOrderQty, std::nullopt);
        // The test never touches choices and extras, yet the request has to carry them in full.
        // Losing them on the way would show up here.
        QCOMPARE(sent.choices, std::optional(storedDosa().detail.choices));
        QCOMPARE(sent.extras, std::optional(storedDosa().detail.extras));
        QCOMPARE(image, ItemImageChange(KeepItemImage{QStringLiteral("dosa.jpg")}));
        QCOMPARE(m_syncRepository->sent, 1);
        QCOMPARE(m_images->selectedImage(), std::nullopt);
    }

    void editImageChange_data()
    {
        QTest::addColumn<int>("action");   // 0 untouched, 1 removed, 2 a new picture
        QTest::addColumn<ItemImageChange>("expected");
        // The stored name is expected, not the web address the form shows.
        QTest::newRow("untouched") << 0 << ItemImageChange(KeepItemImage{QStringLiteral("dosa.jpg")});
        QTest::newRow("removed") << 1 << ItemImageChange(RemoveItemImage{});
        QTest::newRow("replaced") << 2 << ItemImageChange(ReplaceItemImage{QStringLiteral("/tmp/new.jpg")});
    }

    void editImageChange()
    {
        QFETCH(int, action);
        QFETCH(ItemImageChange, expected);
        m_repository->detail = storedDosa();
        // The fake is given no units here, so the stored unit is removed as well and the result
        // depends on the picture alone.
        m_repository->detail->detail.unit.clear();
        EditItemFormController form(*m_repository, *m_sync, *m_images);
        QCoro::waitFor(form.load(31));
        if (action == 1)
            m_images->setSelectedImage(std::nullopt);
        if (action == 2)
            m_images->setSelectedImage(QStringLiteral("/tmp/new.jpg"));
        QCOMPARE(form.imageChange(), expected);
    }

    void editPriceText_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // A stored price of 0 means no price, so the field is left empty instead of showing "0".
        QTest::newRow("none") << 0.0 << "";
        // A whole number is shown without decimals, while 12.5 keeps its fraction.
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("fraction") << 12.5 << "12.5";
    }

    void editPriceText()
    {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        m_repository->detail = storedDosa();
        m_repository->detail->detail.price = stored;
        m_repository->detail->detail.unit.clear();
        EditItemFormController form(*m_repository, *m_sync, *m_images);
        QCoro::waitFor(form.load(31));
        QCOMPARE(form.priceText().text(), shown);
    }

    void editLoadWithoutConnectionFails()
    {
        m_repository->detailFails = true;
        m_repository->inventoryUnits = {ItemUnitModel{5, QStringLiteral("Kilogram"), QStringLiteral("kg")}};
        EditItemFormController form(*m_repository, *m_sync, *m_images);
        QCoro::waitFor(form.load(31));
        QVERIFY(form.loadFailed());
        QVERIFY(!form.isLoading());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("managemenu_no_internet_connection")});
        m_repository->detailFails = false;
        m_repository->detail = storedDosa();
        // The same form is loaded again, so a successful load has to clear the failure left by the
        // first one.
        QCoro::waitFor(form.load(31));
        QVERIFY(!form.loadFailed());
        // The id appears twice because the failed attempt reached the repository too.
        QCOMPARE(m_repository->askedDetail, (QList<qint64>{31, 31}));
    }

private:
    // Members are destroyed in reverse order, so the directory declared first outlives the rest.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<FakeItemRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_syncRepository;
    // This has to stay below the repository it is built on, so that it is destroyed first; the
    // same holds for m_images and m_pixabay.
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
};

// The macro creates the application object before the test object, which the QWidget member needs.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestItemForm)
#include "tst_item_form.moc"
