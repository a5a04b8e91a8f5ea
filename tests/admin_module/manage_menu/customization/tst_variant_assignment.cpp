// The variant assignment: its state over repositories whose replies the test
// sets (the choice returned in table order, the value rules, the assignment
// on the server with partial refusals, the sold-out marks, the inline add
// and the failed loads), and on the offscreen platform the add-item screen's
// variant button opening it and the price block turning into the variant
// summary after the pick, with pictures at desktop and phone widths.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
#include "admin_module/manage_menu/customization/variants/variant_assignment_setup.h"
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/add_item_screen.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/screens/item_information_section.h"
#include "admin_module/manage_menu/items/screens/item_sections.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_stock_button.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/operation/run_operation.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"
#include "support/screenshot.h"
#include "support/api_at.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>

using namespace manageitem;
using managevariant::ManageVariantModel;
using managevariant::VariantWriteResult;

using menutest::CountingNotices;
using menutest::lastToastMessage;

namespace {

// Only the id and the name are filled in; every other field keeps the model's default.
ManageVariantModel master(int id, const char *name)
{
    ManageVariantModel model;
    model.sizeId = id;
    model.sizeName = QString::fromUtf8(name);
    return model;
}

// Builds both the variants a test seeds and the ones it expects back. Barcode, original price and
// deduct quantity stay at their defaults, so a test that cares about them sets them afterwards.
AssignedVariantModel assigned(int id, const char *name, const char *price, int soldOut = 0)
{
    AssignedVariantModel model;
    model.sizeId = id;
    model.sizeName = QString::fromUtf8(name);
    model.price = QString::fromUtf8(price);
    model.soldOutFlag = soldOut;
    return model;
}

// The failure is built from an ApiError rather than from a text, and the controller tells the two
// apart: failedLoads() expects the shown list to survive this one and to be emptied by a plain
// message.
OperationFailure connectionLost()
{
    ApiError error;
    error.kind = ApiErrorKind::NoConnection;
    return OperationFailure(error);
}

// Serves the master list and the inline add from memory. Each call is logged before it can hang,
// throw or be refused, so `calls` shows what was attempted and not what succeeded.
class FakeVariants final : public managevariant::ManageVariantRepository {
public:
    FakeVariants() : ManageVariantRepository(testsupport::serverClient()) {}

    QList<ManageVariantModel> list;
    // While set, it is thrown by every load until a test resets it; init() clears it between
    // tests.
    std::optional<OperationFailure> listFailure;
    bool listHangs = false;   // answers never: the time limit decides
    // The message comes first, then whether the server accepted. On a refusal this message is
    // expected in the toast word for word.
    VariantWriteResult addResult{QStringLiteral("Variant added"), true};
    QStringList calls;

    QCoro::Task<QList<ManageVariantModel>> getVariants(QString shopId) override
    {
        calls << QStringLiteral("list %1").arg(shopId);
        // Nothing in this class completes the token, so the load stays suspended until the caller
        // gives up on it. A copy is kept in m_never for as long as the fake lives.
        if (listHangs) {
            asyncutil::CompletionToken never;
            m_never.append(never);
            co_await never;
        }
        if (listFailure)
            throw *listFailure;
        QList<ManageVariantModel> copy = list;   // GCC 12 moves a member named in co_return
        co_return copy;
    }
    // The name is logged as received, which shows whether the caller trimmed it. An accepted add
    // also grows `list`, so the next load returns the new master: with the three seeded ones its
    // id is 100 + 3 = 103. A refusal leaves the list as it was.
    QCoro::Task<VariantWriteResult> addVariant(QString shopId, QString name) override
    {
        calls << QStringLiteral("add %1 %2").arg(shopId, name);
        // The server stores the new master under the next id.
        if (addResult.success)
            list.append(master(100 + int(list.size()), name.toUtf8().constData()));
        VariantWriteResult copy = addResult;
        co_return copy;
    }

private:
    QList<asyncutil::CompletionToken> m_never;
};

// Answers the two item writes of the assignment. Every assignment is accepted unless its size id
// is in refusedIds (answered with a false flag) or equals failingId (thrown).
class FakeItems final : public ManageItemRepository {
public:
    FakeItems() : ManageItemRepository(testsupport::serverClient()) {}

    QSet<int> refusedIds;
    std::optional<int> failingId;   // that call throws a lost connection
    bool soldOutAccepted = true;
    QStringList calls;

    QCoro::Task<ItemWriteResult> assignVariantToItem(QString barcode, qint64 itemId, QString price, int sizeId) override
    {
        // The logged order is item, size, price, barcode, which differs from the parameter order.
        // Price and barcode go in through one two-argument arg(), so a percent sign inside the
        // price cannot be taken for a placeholder.
        calls << QStringLiteral("assign %1 %2 %3 %4").arg(itemId).arg(sizeId).arg(price, barcode);
        // An empty optional equals no int, so with failingId unset nothing is thrown. The call is
        // already logged at this point, which is why a run broken off at its second variant counts
        // two calls.
        if (failingId == sizeId)
            throw connectionLost();
        co_return ItemWriteResult{QStringLiteral("ok"), !refusedIds.contains(sizeId)};
    }
    QCoro::Task<bool> updateVariantSoldOut(int flag, qint64 itemId, int sizeId) override
    {
        calls << QStringLiteral("soldout %1 %2 %3").arg(flag).arg(itemId).arg(sizeId);
        const bool accepted = soldOutAccepted;
        co_return accepted;
    }
};

// Comparing the ids as a list checks which variants came back and in what order at once.
QStringList idsOf(const QList<AssignedVariantModel> &list)
{
    QStringList out;
    for (const AssignedVariantModel &entry : list)
        out << QString::number(entry.sizeId);
    return out;
}

// A translation key, not the text itself, so it has to go through l10n::tr() before it is compared
// with a toast.
const QString kTimeout = QStringLiteral("managemenu_timeout__please_check_your_internet_connection");

}   // namespace

// The fakes, the notice counter and the sync provider are made once in initTestCase() and shared
// by all tests; init() resets the fakes and the counter before each test and each data row. The
// raw pointers come from the test support and are not deleted here.
class TestVariantAssignment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the preference writes while m_dir, the directory given to openPrefs(), still
    // exists; the members go only after this slot.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void chosenSizesComeBackInTableOrder();
    void valueRules_data();
    void valueRules();
    void savingOnTheServerKeepsTheAccepted();
    void soldOutMarkCallsTheServerOnlyForStoredVariants();
    void inlineAddChoosesTheNewMaster();
    void failedLoads();
    void addScreenOpensTheAssignmentAndShowsTheSummary();
    void picturesOfEveryColumn();
    void newVariantDialogChecksTheName();

private:
    std::unique_ptr<AssignVariantController> holder(AssignVariantOptions options);
    AddItemScreen *addScreen();

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    FakeVariants *m_variants = nullptr;
    FakeItems *m_items = nullptr;
    CountingNotices *m_notices = nullptr;
    menusync::MenuSyncProvider *m_sync = nullptr;
    // Time that moves only when a test advances it. The controllers made by holder() get these
    // timers, the screens opened through the navigator are not given them.
    testsupport::ManualTimers m_timers;
    // Must stay declared before m_images, which is built on a reference to it: members are
    // destroyed in reverse order, so the provider goes first.
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
};

void TestVariantAssignment::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(menutest::loadLooks());
    // 77 is the shop id that turns up later in the logged calls, as in "list 77", and at the start
    // of the generated barcode.
    QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("77")));
    menutest::hostScreens(m_host);   // what lies below the screens

    // The registry the picker draws on, with repositories the test sets.
    di::ServiceRegistry &services = getIt();
    m_variants = menutest::provide<managevariant::ManageVariantRepository, FakeVariants>();
    m_items = menutest::provide<ManageItemRepository, FakeItems>();
    menutest::provideCountingSync(m_notices, m_sync);
    setupVariantAssignment();
    m_pixabay = std::make_unique<PixabayRepository>(testsupport::serverClient());
    m_images = std::make_unique<AppImageProvider>(*m_pixabay);
}

void TestVariantAssignment::init()
{
    CustomToast::closeAll();
    // The reply comes as 5, 9, 7 while the tests expect the table as 9, 7, 5, so a controller that
    // merely passed the reply through would fail.
    m_variants->list = {master(5, "Small"), master(9, "Large"), master(7, "Medium")};
    m_variants->listFailure.reset();
    m_variants->listHangs = false;
    m_variants->addResult = {QStringLiteral("Variant added"), true};
    m_variants->calls.clear();
    m_items->refusedIds.clear();
    m_items->failingId.reset();
    m_items->soldOutAccepted = true;
    m_items->calls.clear();
    m_notices->sent = 0;
}

void TestVariantAssignment::cleanup()
{
    // Screens left open, also by a test that failed halfway, are popped down to the bottom page so
    // that the next test starts from the same stack.
    while (navigatorKey().depth() > 1)
        navigatorKey().pop();
    // qWait() also delivers deferred deletes, which a plain processEvents() call does not do here,
    // so screens released with deleteLater() are gone before the next test.
    QTest::qWait(0);
    CustomToast::closeAll();
}

// Returns a controller whose first load has finished, with the variant log cleared, so `calls`
// holds only what the test causes. Set listHangs only after this returns: the manual timers do not
// move by themselves, and waitFor() would never come back.
std::unique_ptr<AssignVariantController> TestVariantAssignment::holder(AssignVariantOptions options)
{
    auto made = std::make_unique<AssignVariantController>(std::move(options), *m_variants, *m_items, *m_sync,
                                                          m_timers.factory());
    QCoro::waitFor(made->loadVariants());
    m_variants->calls.clear();
    return made;
}

void TestVariantAssignment::chosenSizesComeBackInTableOrder()
{
    // Neither an item id nor saveOnAssign is set, so save() is expected to hand the list back
    // without a server call or a notice.
    AssignVariantOptions options;
    options.showOriginalPrice = true;
    auto state = holder(options);
    QCOMPARE(state->variantMasters().size(), 3);
    QCOMPARE(state->variantMasters().first().sizeName, QStringLiteral("Large"));
    // Chosen out of table order; Small is dropped and chosen again after
    // its texts were typed, and keeps them.
    for (int id : {5, 7, 9})
        state->toggleSelection(id);
    // The blanks around the price and the barcode are deliberate: the expected model holds "80"
    // and "S-1", so save() has to trim both.
    state->priceControllerFor(5).setText(QStringLiteral(" 80 "));
    state->barcodeControllerFor(5).setText(QStringLiteral(" S-1 "));
    state->toggleSelection(5);
    QVERIFY(!state->isSelected(5));
    state->toggleSelection(5);
    state->priceControllerFor(7).setText(QStringLiteral("120.5"));
    state->barcodeControllerFor(7).setText(QStringLiteral("M-1"));
    state->originalPriceControllerFor(7).setText(QStringLiteral("140"));
    state->priceControllerFor(9).setText(QStringLiteral("150"));
    QCoro::waitFor(state->toggleSoldOut(9));
    // Not on the item yet: the mark only travels with the result.
    QVERIFY(m_items->calls.isEmpty());

    const std::optional<QList<AssignedVariantModel>> chosen = QCoro::waitFor(state->save());
    // This checks that the optional is set, not that the list has entries. An unset optional
    // stands for a refused or failed save, while an empty list is a valid answer, as the second
    // half of this test shows.
    QVERIFY(chosen);
    QCOMPARE(idsOf(*chosen), (QStringList{QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("5")}));
    AssignedVariantModel large = assigned(9, "Large", "150", 1);
    AssignedVariantModel medium = assigned(7, "Medium", "120.5");
    medium.barcode = QStringLiteral("M-1");
    medium.originalPrice = QStringLiteral("140");
    AssignedVariantModel small = assigned(5, "Small", "80");
    small.barcode = QStringLiteral("S-1");
    QCOMPARE(*chosen, (QList<AssignedVariantModel>{large, medium, small}));
    QVERIFY(m_items->calls.isEmpty());
    QCOMPARE(m_notices->sent, 0);

    // A chosen variant whose master is gone is not returned; nothing chosen
    // is an empty answer when the form stores the choice.
    AssignVariantOptions seeded;
    seeded.initialVariants = {assigned(42, "Gone", "10")};
    auto second = holder(seeded);
    // The seeded id 42 counts as selected although no master carries it, so selectedCount() can
    // exceed what save() returns: here one against none.
    QCOMPARE(second->selectedCount(), 1);
    const std::optional<QList<AssignedVariantModel>> none = QCoro::waitFor(second->save());
    QVERIFY(none);
    QVERIFY(none->isEmpty());
}

// Each row holds the texts as typed and the exact toast expected. The price must be a number above
// zero; the original price may be blank or zero but not negative or unreadable; the deduct
// quantity is checked only when it is required. The texts name Large because the test fills the
// row of id 9.
void TestVariantAssignment::valueRules_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("originalPrice");
    QTest::addColumn<QString>("deduct");
    QTest::addColumn<bool>("requireDeduct");
    QTest::addColumn<QString>("refusal");   // empty: accepted

    const QString price = QStringLiteral("Please enter a valid price for Large");
    const QString original = QStringLiteral("Enter a valid original price for Large");
    const QString deduct = QStringLiteral("Enter the quantity to deduct for Large");
    QTest::newRow("empty price") << ""
                                 << ""
                                 << "" << false << price;
    QTest::newRow("zero price") << "0"
                                << ""
                                << "" << false << price;
    QTest::newRow("negative price") << "-3"
                                    << ""
                                    << "" << false << price;
    QTest::newRow("price not a number") << "12abc"
                                        << ""
                                        << "" << false << price;
    QTest::newRow("price accepted") << "12.5"
                                    << ""
                                    << "" << false << "";
    // Zero passes here although the same value is refused as a price.
    QTest::newRow("original price zero") << "12"
                                         << "0"
                                         << "" << false << "";
    QTest::newRow("original price not a number") << "12"
                                                 << "abc"
                                                 << "" << false << original;
    QTest::newRow("original price negative") << "12"
                                             << "-1"
                                             << "" << false << original;
    QTest::newRow("deduct required, empty") << "12"
                                            << ""
                                            << "" << true << deduct;
    QTest::newRow("deduct required, zero") << "12"
                                           << ""
                                           << "0" << true << deduct;
    QTest::newRow("deduct required, given") << "12"
                                            << ""
                                            << "0.25" << true << "";
    // Without the requirement even a text that is no number is accepted, and it has to come back
    // unchanged.
    QTest::newRow("deduct not required, kept") << "12"
                                               << ""
                                               << "abc" << false << "";
}

void TestVariantAssignment::valueRules()
{
    QFETCH(QString, price);
    QFETCH(QString, originalPrice);
    QFETCH(QString, deduct);
    QFETCH(bool, requireDeduct);
    QFETCH(QString, refusal);
    // Each row runs through both ways of saving, the choice handed back (item 0) and the write to
    // item 40, so a rule applied on one path only is noticed.
    for (const bool onServer : {false, true}) {
        // Both passes expect the same text, so a toast left from the first one would let the
        // second pass without showing any.
        CustomToast::closeAll();
        m_items->calls.clear();
        AssignVariantOptions options;
        options.itemId = onServer ? 40 : 0;
        options.saveOnAssign = onServer;
        options.showOriginalPrice = true;
        options.requireDeductQty = requireDeduct;
        auto state = holder(options);
        state->toggleSelection(9);
        state->priceControllerFor(9).setText(price);
        state->originalPriceControllerFor(9).setText(originalPrice);
        state->deductQtyControllerFor(9).setText(deduct);
        const std::optional<QList<AssignedVariantModel>> chosen = QCoro::waitFor(state->save());
        if (refusal.isEmpty()) {
            QVERIFY(chosen);
            QCOMPARE(chosen->size(), 1);
            // The price is returned as the typed text, not reformatted through a number: "12.5"
            // stays "12.5".
            QCOMPARE(chosen->first().price, price.trimmed());
            QCOMPARE(chosen->first().deductQty, deduct);
        } else {
            QVERIFY(!chosen);
            QCOMPARE(lastToastMessage(), refusal);
            // The check has to come before the first write; on the server pass a call here would
            // mean that a refused choice had already reached the item.
            QVERIFY(m_items->calls.isEmpty());
        }
    }
}

void TestVariantAssignment::savingOnTheServerKeepsTheAccepted()
{
    // One controller goes through five saves in turn. Selection and typed values stay in place
    // after the second, so the later steps change only how the fake answers, and the notice count
    // carries on from step to step: 1, 1, 2.
    AssignVariantOptions options;
    options.itemId = 40;
    options.saveOnAssign = true;
    auto state = holder(options);
    // When the choice is saved on assignment the sold-out mark is not offered;
    // assignVariantToItem() has no parameter that could carry it.
    QVERIFY(!state->canMarkSoldOut());

    // Nothing chosen: refused before any call.
    QVERIFY(!QCoro::waitFor(state->save()));
    QCOMPARE(lastToastMessage(), QStringLiteral("Please select at least one variant"));

    // Prices and barcodes follow from the id (9 gives 90 and B9), so values swapped between rows
    // would show in the logged calls.
    for (int id : {9, 7, 5}) {
        state->toggleSelection(id);
        state->priceControllerFor(id).setText(QString::number(id * 10));
        state->barcodeControllerFor(id).setText(QStringLiteral("B%1").arg(id));
    }
    m_items->refusedIds = {7};
    const std::optional<QList<AssignedVariantModel>> kept = QCoro::waitFor(state->save());
    QVERIFY(kept);
    QCOMPARE(idsOf(*kept), (QStringList{QStringLiteral("9"), QStringLiteral("5")}));
    // A refusal does not end the run: 5 is still sent after 7 was turned down, unlike after the
    // thrown failure further below.
    QCOMPARE(m_items->calls, (QStringList{QStringLiteral("assign 40 9 90 B9"), QStringLiteral("assign 40 7 70 B7"),
                                          QStringLiteral("assign 40 5 50 B5")}));
    // One notice for the whole run, although two variants were accepted.
    QCOMPARE(m_notices->sent, 1);
    QCOMPARE(lastToastMessage(), QStringLiteral("Could not assign: Medium"));
    QVERIFY(!state->isSaving());

    // Every one refused: nothing returned, no notice.
    m_items->calls.clear();
    m_items->refusedIds = {9, 7, 5};
    // With no variant accepted the answer is an unset optional, not an empty list, so the caller
    // cannot take it for a finished assignment.
    QVERIFY(!QCoro::waitFor(state->save()));
    QCOMPARE(lastToastMessage(), QStringLiteral("Failed to assign variants"));
    QCOMPARE(m_notices->sent, 1);

    // A lost connection stops the run; the variant assigned before it is on
    // the server, so the terminals still hear of the change.
    m_items->calls.clear();
    m_items->refusedIds.clear();
    m_items->failingId = 7;
    QVERIFY(!QCoro::waitFor(state->save()));
    // 9 is accepted, 7 throws and 5 is not tried any more, which makes two calls.
    QCOMPARE(m_items->calls.size(), 2);
    QCOMPARE(lastToastMessage(), l10n::tr("managemenu_no_internet_connection"));
    QCOMPARE(m_notices->sent, 2);
    // The saving state has to end on the throwing path too; the next step saves again with the
    // same controller.
    QVERIFY(!state->isSaving());

    // All accepted.
    m_items->failingId.reset();
    const std::optional<QList<AssignedVariantModel>> all = QCoro::waitFor(state->save());
    QVERIFY(all);
    QCOMPARE(all->size(), 3);
    QCOMPARE(lastToastMessage(), QStringLiteral("Variant assigned successfully"));
}

void TestVariantAssignment::soldOutMarkCallsTheServerOnlyForStoredVariants()
{
    AssignVariantOptions options;
    options.itemId = 40;
    options.initialVariants = {assigned(9, "Large", "150")};
    auto state = holder(options);
    // Large came in through initialVariants together with an item id, which makes it stored; a
    // variant ticked later in the same controller is not, as 7 shows below.
    QVERIFY(state->isStored(9));
    QCOMPARE(state->priceControllerFor(9).text(), QStringLiteral("150"));

    QCoro::waitFor(state->toggleSoldOut(9));
    QVERIFY(state->isSoldOut(9));
    QCOMPARE(m_items->calls, QStringList{QStringLiteral("soldout 1 40 9")});

    // Refused: the mark goes back.
    m_items->soldOutAccepted = false;
    // The mark is set, so this toggle asks the server for flag 0. After the refusal the state has
    // to read sold out again and the busy mark of the variant has to be cleared.
    QCoro::waitFor(state->toggleSoldOut(9));
    QVERIFY(state->isSoldOut(9));
    QCOMPARE(m_items->calls.last(), QStringLiteral("soldout 0 40 9"));
    QCOMPARE(lastToastMessage(), QStringLiteral("Failed to update stock status"));
    QVERIFY(!state->isUpdatingSoldOut(9));

    // Newly chosen in this screen: no call, the mark is returned.
    m_items->calls.clear();
    state->toggleSelection(7);
    QCoro::waitFor(state->toggleSoldOut(7));
    QVERIFY(state->isSoldOut(7));
    QVERIFY(m_items->calls.isEmpty());
    // Even the accepted change of Large is expected to send no menu-change notice.
    QCOMPARE(m_notices->sent, 0);
}

void TestVariantAssignment::inlineAddChoosesTheNewMaster()
{
    auto state = holder({});
    // Names are compared without regard to case or outer blanks, so "  large " collides with
    // Large.
    QVERIFY(state->isDuplicateVariantName(QStringLiteral("  large ")));
    QVERIFY(!QCoro::waitFor(state->addVariant(QStringLiteral(" large "))));
    QCOMPARE(lastToastMessage(), QStringLiteral("Variant name already exists"));
    QVERIFY(!QCoro::waitFor(state->addVariant(QStringLiteral("   "))));
    // The duplicate and the blank name are both turned down before the repository is asked;
    // holder() had cleared the log, so it must still be empty.
    QVERIFY(m_variants->calls.isEmpty());

    m_variants->addResult = {QStringLiteral("Refused by the server"), false};
    QVERIFY(!QCoro::waitFor(state->addVariant(QStringLiteral("Family"))));
    QCOMPARE(lastToastMessage(), QStringLiteral("Refused by the server"));
    QCOMPARE(m_notices->sent, 0);

    m_variants->addResult = {QStringLiteral("Variant added"), true};
    QVERIFY(QCoro::waitFor(state->addVariant(QStringLiteral(" Family "))));
    // The last call is a reload. The write result carries no id, so the new master can be found
    // and ticked only once the list has been fetched again.
    QCOMPARE(m_variants->calls.last(), QStringLiteral("list 77"));
    QVERIFY(m_variants->calls.contains(QStringLiteral("add 77 Family")));
    QCOMPARE(state->variantMasters().first().sizeName, QStringLiteral("Family"));
    // The fake gave Family the id 103; the test reads it from the first row instead of relying on
    // that number.
    QVERIFY(state->isSelected(state->variantMasters().first().sizeId));
    QCOMPARE(state->selectedCount(), 1);
    QCOMPARE(m_notices->sent, 1);
    QVERIFY(!state->isAdding());
}

void TestVariantAssignment::failedLoads()
{
    auto state = holder({});
    // A time-out keeps what was shown.
    m_variants->listHangs = true;
    // A QCoro task runs at once up to its first suspension, so the loading state can be checked
    // before anything is awaited.
    auto loading = state->loadVariants();
    QVERIFY(state->isLoading());
    // The reply never arrives, so awaiting the task without this step would block for ever.
    // Advancing by the controller's own limit triggers the time-out without real waiting.
    m_timers.advance(AssignVariantController::kRequestLimit);
    QCoro::waitFor(std::move(loading));
    QCOMPARE(lastToastMessage(), l10n::tr(kTimeout));
    QCOMPARE(state->variantMasters().size(), 3);
    QVERIFY(!state->isLoading());
    // So does a lost connection; another failure empties the list.
    m_variants->listHangs = false;
    m_variants->listFailure = connectionLost();
    QCoro::waitFor(state->loadVariants());
    QCOMPARE(lastToastMessage(), l10n::tr("managemenu_no_internet_connection"));
    QCOMPARE(state->variantMasters().size(), 3);
    // Built from a text, so it is not taken for a connection problem; the toast shows the general
    // message and not "bad reply".
    m_variants->listFailure = OperationFailure(QStringLiteral("bad reply"));
    QCoro::waitFor(state->loadVariants());
    QCOMPARE(lastToastMessage(), l10n::tr("managemenu_failed_to_get_variants"));
    QVERIFY(state->variantMasters().isEmpty());
}

void TestVariantAssignment::addScreenOpensTheAssignmentAndShowsTheSummary()
{
    AddItemScreen *add = addScreen();
    ItemInformationSection *info = add->informationSection();
    QTest::keyClicks(info->nameField()->lineEdit(), QStringLiteral("Masala Dosa"));
    QVERIFY(info->addVariantButton()->isEnabled());
    QTest::mouseClick(info->addVariantButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AssignVariantScreen *>(navigatorKey().current()));
    auto *screen = qobject_cast<AssignVariantScreen *>(navigatorKey().current());
    // The rows appear once the list has loaded, so the check polls the event loop instead of
    // reading them straight after the push.
    QTRY_COMPARE(screen->shownRowIds(), (QList<int>{9, 7, 5}));
    QVERIFY(screen->rowOf(9)->originalPriceField());
    // A row that is not ticked keeps its fields locked; the loop below ticks first and types
    // afterwards.
    QVERIFY(!screen->rowOf(9)->fields()->isEnabled());

    // Choose Large and Small with their prices; Small sold out.
    for (int id : {9, 5}) {
        VariantSelectionRow *row = screen->rowOf(id);
        QTest::mouseClick(row->checkbox(), Qt::LeftButton);
        QVERIFY(row->fields()->isEnabled());
        QTest::keyClicks(row->priceField()->lineEdit(), id == 9 ? QStringLiteral("150") : QStringLiteral("8,5"));
    }
    // "8,5" was typed with a comma, and the controller has to hold it with a point.
    QCOMPARE(screen->controller().priceControllerFor(5).text(), QStringLiteral("8.5"));
    QTest::mouseClick(screen->rowOf(5)->generateBarcodeButton(), Qt::LeftButton);
    QVERIFY(screen->controller().barcodeControllerFor(5).text().startsWith(QStringLiteral("77_")));
    // Only ticked rows show the stock button: Small has been chosen, Medium has not.
    QVERIFY(screen->rowOf(5)->stockButton()->isVisible());
    QVERIFY(!screen->rowOf(7)->stockButton()->isVisible());
    QTest::mouseClick(screen->rowOf(5)->stockButton(), Qt::LeftButton);
    // The button starts as available, so one click marks Small as sold out; that arrives as
    // soldOutFlag 1 in the drafts below.
    QVERIFY(!screen->rowOf(5)->stockButton()->isAvailable());
    QCOMPARE(screen->countLabel()->text(), QStringLiteral("(2 of 3 selected)"));

    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(navigatorKey().current(), add);
    QTRY_VERIFY(info->variantSummary()->isVisible());
    QCOMPARE(info->variantSummary()->rowCount(), 2);
    const QList<AssignedVariantModel> drafts = add->form().variants().drafts();
    QCOMPARE(idsOf(drafts), (QStringList{QStringLiteral("9"), QStringLiteral("5")}));
    QCOMPARE(drafts.at(1).price, QStringLiteral("8.5"));
    QCOMPARE(drafts.at(1).soldOutFlag, 1);
    // The pick lives in the form's drafts only; choosing, marking and saving here must not write
    // to any item.
    QVERIFY(m_items->calls.isEmpty());

    // Opened again, the choice is seeded; Cancel leaves it as it was.
    QTest::mouseClick(info->addVariantButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AssignVariantScreen *>(navigatorKey().current()));
    // The first assignment screen was popped on saving, so its pointer must not be used again and
    // the current screen is fetched anew.
    screen = qobject_cast<AssignVariantScreen *>(navigatorKey().current());
    QTRY_COMPARE(screen->shownRowIds().size(), 3);
    QVERIFY(screen->rowOf(5)->fields()->isEnabled());
    QCOMPARE(screen->rowOf(5)->priceField()->lineEdit()->text(), QStringLiteral("8.5"));
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(navigatorKey().current(), add);
    QCOMPARE(add->form().variants().drafts().size(), 2);
}

// Every column shown, for looking at; Cancel answers none.
void TestVariantAssignment::picturesOfEveryColumn()
{
    AssignVariantOptions options;
    options.itemId = 40;
    options.itemName = QStringLiteral("Masala Dosa");
    options.initialVariants = {assigned(9, "Large", "150", 1), assigned(5, "Small", "80")};
    options.initialVariants[1].barcode = QStringLiteral("77_1700000000000");
    options.showOriginalPrice = true;
    options.requireDeductQty = true;
    options.deductUnit = QStringLiteral("kg");
    // The task is kept and not awaited here, because it finishes only when the screen closes;
    // waiting now would block before Cancel can be clicked. The screen is read right after the
    // call, so it has to be pushed before the first suspension.
    auto opening = openVariantAssignment(options);
    auto *screen = qobject_cast<AssignVariantScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTRY_COMPARE(screen->shownRowIds().size(), 3);
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        // The wide layout holds the window above the phone width until the
        // screen has turned to the phone layout, so that takes two steps.
        screen->window()->resize(size);
        // 600 pixels divides the layouts: the 400 wide window must turn to the phone layout, the
        // 1280 wide one must not.
        QTRY_COMPARE(screen->isPhoneLayout(), size.width() < 600);
        QTest::qWait(0);
        screen->window()->resize(size);
        QApplication::processEvents();
        QTRY_COMPARE(screen->shownRowIds().size(), 3);
        QTRY_COMPARE(screen->window()->width(), size.width());
        testshot::shoot(screen, QStringLiteral("assignvariant-%1").arg(size.width()));
    }
    // Back to the desktop size before closing, so that the phone width is not left behind for the
    // next test.
    screen->window()->resize(1280, 800);
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    QVERIFY(!QCoro::waitFor(std::move(opening)));
    QVERIFY(m_items->calls.isEmpty());
}

void TestVariantAssignment::newVariantDialogChecksTheName()
{
    auto opening = openVariantAssignment({});
    auto *screen = qobject_cast<AssignVariantScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTRY_COMPARE(screen->shownRowIds().size(), 3);
    QTest::mouseClick(screen->newVariantButton(), Qt::LeftButton);
    QDialog *dialog = nullptr;
    // The assignment inside the condition is repeated on each poll, so the pointer is filled as
    // soon as the child exists, and isVisible() is reached only when it is not null.
    QTRY_VERIFY((dialog = screen->findChild<QDialog *>(QStringLiteral("addVariantDialog"))) && dialog->isVisible());
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("variantNameEdit"));
    auto *submit = dialog->findChild<QPushButton *>(QStringLiteral("addVariantSubmit"));
    QTest::keyClicks(name, QStringLiteral(" large "));
    QTest::mouseClick(submit, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    // The log cannot be empty here, since opening the screen loaded the list; only entries
    // containing "add" would show that the duplicate name was sent.
    QVERIFY(m_variants->calls.filter(QStringLiteral("add")).isEmpty());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Family"));
    // The dialog deletes itself once closed.
    const QPointer<QDialog> guard(dialog);
    QTest::mouseClick(submit, Qt::LeftButton);
    // Hidden or already destroyed both count as closed, because QPointer turns null on deletion.
    // The raw `dialog` pointer must not be used from here on.
    QTRY_VERIFY(!guard || !guard->isVisible());
    // The accepted add brings the fourth row through the reload; it has to come first and be
    // ticked already.
    QTRY_COMPARE(screen->shownRowIds().size(), 4);
    const int added = screen->shownRowIds().first();
    QCOMPARE(screen->rowOf(added)->nameLabel()->text(), QStringLiteral("Family"));
    QVERIFY(screen->rowOf(added)->checkbox()->isOn());
    QCOMPARE(screen->countLabel()->text(), QStringLiteral("(1 of 4 selected)"));
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    // Cancel drops the choice, so the answer is an unset optional; the new master stays, as it was
    // stored when the dialog was submitted.
    QVERIFY(!QCoro::waitFor(std::move(opening)));
}

// Pushes a fresh add-item screen over the shared fakes, with a sync provider of its own that
// reports to the shared counter. cleanup() pops the screen if a test leaves it open.
AddItemScreen *TestVariantAssignment::addScreen()
{
    auto sync = new menusync::MenuSyncProvider(*m_notices);
    auto form = std::make_unique<AddItemFormController>(*m_items, *sync, *m_images);
    // The form needs the provider in its constructor, so the parent can be set only afterwards. As
    // a QObject child the provider is deleted after the form's own members, which keeps the form's
    // reference valid until then.
    sync->setParent(form.get());
    auto *screen = new AddItemScreen(std::move(form), *m_images, [](bool) {});
    navigatorKey().push(screen);
    return screen;
}

// The test class is declared in a .cpp with Q_OBJECT, so the moc file has to be included below or
// its meta-object code would be missing at link time.
QTEST_MAIN(TestVariantAssignment)
#include "tst_variant_assignment.moc"
