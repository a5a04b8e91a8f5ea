// An item's options: the order offered for the current assignment, the
// merge of what a storing assignment screen returns, the order editor's
// moves, and against the local stand-in of the back end the options page's
// load of a stored item and a stored order that the next detail read gives.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/options/customization_sequence_controller.h"
#include "admin_module/manage_menu/customization/options/customization_sequence_editor.h"
#include "admin_module/manage_menu/customization/options/item_options_operations.h"
#include "admin_module/manage_menu/customization/options/item_options_state.h"
#include "admin_module/manage_menu/customization/options/item_options_view.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/menu_stub_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

using namespace manageitem;

using Order = QList<CustomizationSequenceModel>;

namespace {

CustomizationSequenceModel choice(int id, const QString &name = {})
{
    return {CustomizationType::choice, id, name.isEmpty() ? QStringLiteral("C%1").arg(id) : name};
}

CustomizationSequenceModel extra(int id, const QString &name = {})
{
    return {CustomizationType::extra, id, name.isEmpty() ? QStringLiteral("E%1").arg(id) : name};
}

// Turns the entries into groups that are not required and allow one selection. The entry's type is
// not looked at, so the caller must pass choices only; an extra would silently become a choice.
QList<AssignedChoiceModel> choicesOf(const Order &entries)
{
    QList<AssignedChoiceModel> out;
    for (const auto &entry : entries)
        out.append({entry.id, entry.name, false, 1});
    return out;
}

QList<AssignedExtraModel> extrasOf(const Order &entries)
{
    QList<AssignedExtraModel> out;
    for (const auto &entry : entries)
        out.append({entry.id, entry.name, {1}, false, false, 0, 0});
    return out;
}

// Writes an order as text such as "extra_7=E7 choice_12=C12". One comparison then covers position,
// type, id and name, and a failing test prints both orders in readable form.
QString keys(const Order &order)
{
    QStringList out;
    for (const auto &entry : order)
        out << sequenceKey(entry) + QLatin1Char('=') + entry.name;
    return out.join(QLatin1Char(' '));
}

// The repository's order save, answered from memory.
class FakeItems : public ManageItemRepository {
public:
    using ManageItemRepository::ManageItemRepository;
    // Accepts or refuses by succeed, but answers with the text "stored" both times; the refusal
    // test looks for that text in the toast.
    QCoro::Task<ItemWriteResult> updateCustomizationSequence(qint64 itemId, Order order) override
    {
        ++calls;
        sentItem = itemId;
        sent = order;
        co_return ItemWriteResult{QStringLiteral("stored"), succeed};
    }
    int calls = 0;
    qint64 sentItem = 0;
    Order sent;
    bool succeed = true;
};

}   // namespace

class TestItemOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void derivedOrder_data();
    void derivedOrder();
    void mergeKeepsTheRestInPlace();
    void reorder_data();
    void reorder();
    void saveSendsPositionsOnceAndAppliesNothingOnRefusal();
    void rowsShowSixChipsAndCountAll();
    void storedItemLoadsAndItsNewOrderIsReadBack();
    void storedOrderIsTheCountersOrder();
    void pagesAsShown();

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    // The order of these members matters: the client talks to the stub, both repositories are
    // built on the client, and the provider on m_notices. Destruction runs in reverse, so none of
    // them outlives what it was built on.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageItemRepository> m_repository;
    std::unique_ptr<menusync::MenuSyncRepository> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
};

// The stub comes first, as the repositories are built on the client that startStub() fills in. The
// asset root is set before the English texts are loaded, and later tests compare chip texts such
// as "Required" with them.
void TestItemOptions::initTestCase()
{
    QVERIFY(menutest::startStub(m_stub, m_client));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    m_repository = std::make_unique<ManageItemRepository>(*m_client);
    m_notices = std::make_unique<menusync::MenuSyncRepository>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    menutest::hostToasts(m_window, QSize(800, 600));
}

// Each row gives a stored order and the current assignment. In the first, E7 and C12 are stored
// and still assigned, so they lead in that order; C15 and E9 are new and follow, the choice before
// the extra.
void TestItemOptions::derivedOrder_data()
{
    QTest::addColumn<Order>("stored");
    QTest::addColumn<Order>("choices");
    QTest::addColumn<Order>("extras");
    QTest::addColumn<Order>("expected");

    QTest::newRow("stored first, new ones after, choices before extras")
        << Order{extra(7), choice(12)} << Order{choice(12), choice(15)} << Order{extra(7), extra(9)}
        << Order{extra(7), choice(12), choice(15), extra(9)};
    QTest::newRow("no stored order keeps the assignment's order")
        << Order{} << Order{choice(2), choice(1)} << Order{extra(5)} << Order{choice(2), choice(1), extra(5)};
    QTest::newRow("unassigned stored entries drop out")
        << Order{choice(3), extra(8), choice(4)} << Order{choice(4)} << Order{} << Order{choice(4)};
    QTest::newRow("names come from the assignment")
        << Order{choice(12, QStringLiteral("Old"))} << Order{choice(12, QStringLiteral("Crust"))} << Order{}
        << Order{choice(12, QStringLiteral("Crust"))};
    // Both entries carry the number 5, so an entry is identified by type and id together; matching
    // on the id alone would mix them up.
    QTest::newRow("a choice and an extra with one id are different entries")
        << Order{extra(5), choice(5)} << Order{choice(5)} << Order{extra(5)} << Order{extra(5), choice(5)};
    // Place and name come from different mentions: C1 keeps the first position from its first one
    // and takes "Again" from its last.
    QTest::newRow("a repeated group stands once, in its first place, with its later name")
        << Order{} << Order{choice(1), choice(2), choice(1, QStringLiteral("Again"))} << Order{}
        << Order{choice(1, QStringLiteral("Again")), choice(2)};
    QTest::newRow("a repeated stored entry is taken once")
        << Order{choice(2), choice(2), choice(1)} << Order{choice(1), choice(2)} << Order{}
        << Order{choice(2), choice(1)};
}

void TestItemOptions::derivedOrder()
{
    QFETCH(Order, stored);
    QFETCH(Order, choices);
    QFETCH(Order, extras);
    QFETCH(Order, expected);
    QCOMPARE(keys(deriveCustomizationOrder(choicesOf(choices), extrasOf(extras), stored)), keys(expected));

    // The same through the options holder, and a stored order applied there
    // is what the next derivation starts from.
    ItemOptionsController options;
    options.seed(choicesOf(choices), extrasOf(extras), {}, stored);
    QCOMPARE(keys(customizationSequence(options)), keys(expected));
    // Every expected entry is assigned, so none drops out when the reversed list is applied. E7
    // C12 C15 E9 must come back as E9 C15 C12 E7, which also shows that a stored order overrides
    // choices before extras.
    Order reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    applySequence(options, reversed);
    QCOMPARE(keys(customizationSequence(options)), keys(reversed));
}

void TestItemOptions::mergeKeepsTheRestInPlace()
{
    ItemOptionsController options;
    options.seed(choicesOf({choice(1), choice(2)}), extrasOf({extra(4)}),
                 {{10, QStringLiteral("Small"), QStringLiteral("5"), 0, {}, {}, {}},
                  {11, QStringLiteral("Large"), QStringLiteral("8"), 0, {}, {}, {}}});
    QSignalSpy changed(&options, &ItemOptionsController::changed);

    // An empty list means there is nothing to merge, so it neither clears the options nor signals
    // a change. Clearing takes replaceChoices(), as at the end of this test.
    mergeChoices(options, {});
    mergeExtras(options, {});
    mergeVariants(options, {});
    QCOMPARE(changed.count(), 0);

    // C1 is known, so it keeps its place and takes the name Crust; C2 is not mentioned and stays;
    // C3 is new, comes twice, and is appended once with its later name Dip. The whole merge
    // signals once.
    mergeChoices(options, choicesOf({choice(3), choice(1, QStringLiteral("Crust")), choice(3, QStringLiteral("Dip"))}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(keys(deriveCustomizationOrder(options.choices(), {}, {})),
             QStringLiteral("choice_1=Crust choice_2=C2 choice_3=Dip"));

    // Variants are matched by size id: size 10 takes the new price 6 in place, and size 11 stays
    // behind it.
    mergeVariants(options, {{10, QStringLiteral("Small"), QStringLiteral("6"), 1, {}, {}, {}}});
    QCOMPARE(options.variants().size(), 2);
    QCOMPARE(options.variants().at(0).price, QStringLiteral("6"));
    QCOMPARE(options.variants().at(1).sizeId, 11);

    replaceChoices(options, {});
    // One signal each came from the choice merge, the variant merge and the replacement.
    QCOMPARE(changed.count(), 3);
    QVERIFY(options.choices().isEmpty());
    QCOMPARE(options.extras().size(), 1);
}

// The target is the index the entry has after the move, not a gap between rows. In a list of
// three, moving 0 to 2 therefore means last, while 3 is outside and leaves the order alone.
void TestItemOptions::reorder_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("notifies");
    QTest::newRow("third to the top") << 2 << 0 << "extra_7=E7 choice_1=C1 choice_2=C2" << true;
    QTest::newRow("top to the end") << 0 << 2 << "choice_2=C2 extra_7=E7 choice_1=C1" << true;
    QTest::newRow("dropped where it was") << 1 << 1 << "choice_1=C1 choice_2=C2 extra_7=E7" << false;
    QTest::newRow("outside the list") << 0 << 3 << "choice_1=C1 choice_2=C2 extra_7=E7" << false;
}

void TestItemOptions::reorder()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QFETCH(bool, notifies);
    FakeItems items(*m_client);
    CustomizationSequenceController controller(40, {choice(1), choice(2), extra(7)}, items, *m_sync);
    QSignalSpy changed(&controller, &CustomizationSequenceController::changed);
    controller.reorder(from, to);
    QCOMPARE(keys(controller.entries()), expected);
    QCOMPARE(changed.count() > 0, notifies);
    // Moves stay inside the controller; the repository hears of them only through save().
    QCOMPARE(items.calls, 0);
}

void TestItemOptions::saveSendsPositionsOnceAndAppliesNothingOnRefusal()
{
    FakeItems items(*m_client);
    CustomizationSequenceController controller(40, {choice(1), choice(2), extra(7)}, items, *m_sync);
    controller.reorder(2, 0);
    // A QCoro task starts when it is created, so the first save has begun before the second is
    // asked for. The second gives no value and the call count stays at 1, so pressing Save twice
    // does not store twice.
    auto first = controller.save();
    auto second = controller.save();   // while the first runs
    const std::optional<Order> stored = QCoro::waitFor(std::move(first));
    QVERIFY(!QCoro::waitFor(std::move(second)));
    QCOMPARE(items.calls, 1);
    QCOMPARE(items.sentItem, qint64(40));
    QVERIFY(stored);
    QCOMPARE(keys(*stored), QStringLiteral("extra_7=E7 choice_1=C1 choice_2=C2"));
    QVERIFY(!controller.isSaving());

    // The repository's message reaches the user as a toast, and isSaving() must fall back to
    // false, or a refusal would block the next attempt.
    items.succeed = false;
    QVERIFY(!QCoro::waitFor(controller.save()));
    QCOMPARE(CustomToast::shown().last().message, QStringLiteral("stored"));
    QVERIFY(!controller.isSaving());

    // An empty order makes no request: save() returns no value without a call, and the body offers
    // neither a list nor an enabled Save button.
    FakeItems none(*m_client);
    CustomizationSequenceController empty(40, {}, none, *m_sync);
    QVERIFY(empty.isEmpty());
    QVERIFY(!QCoro::waitFor(empty.save()));
    QCOMPARE(none.calls, 0);
    CustomizationSequenceBody body(empty, false, {});
    QVERIFY(!body.saveButton()->isEnabled());
    QVERIFY(!body.list());
}

void TestItemOptions::rowsShowSixChipsAndCountAll()
{
    QList<AssignedVariantModel> variants;
    for (int i = 1; i <= 7; ++i)
        variants.append({i, QStringLiteral("Size %1").arg(i), QStringLiteral("%1").arg(i), 0, {}, {}, {}});
    variants[1].soldOutFlag = 1;
    variants[2].price = QStringLiteral("ask");
    ItemOptionsController options;
    options.seed({{12, QStringLiteral("Crust"), true, 3}}, {}, variants);
    ItemOptionsHooks hooks;
    ItemOptionsTable table(options, hooks, {false, 40, QStringLiteral("Pizza"), true, {}});
    // Seven plain chips would give the same size, so the object name of the last one is what
    // proves the limit of six. The badge still counts all seven variants.
    QCOMPARE(table.variantRow()->chipWidgets().size(), 7);   // six and the more chip
    QCOMPARE(table.variantRow()->chipWidgets().last()->objectName(), QStringLiteral("moreChip"));
    QCOMPARE(table.variantRow()->countBadge()->text(), QStringLiteral("7"));
    // The table is never shown here, so visibility is asked relative to it; plain isVisible()
    // would be false for its children in any case.
    QVERIFY(!table.extraRow()->countBadge()->isVisibleTo(&table));
    QVERIFY(!table.choiceRow()->actionButton()->isEnabled());   // no choice screen lent

    const QList<ItemOptionChip> chips = variantChips(variants);
    QVERIFY(chips.at(1).isSoldOut);
    QCOMPARE(chips.at(2).detail, QStringLiteral("ask"));
    QCOMPARE(choiceChips(options.choices()).first().detail, QStringLiteral("Required · Up to 3"));
    QCOMPARE(choiceChips({{1, QStringLiteral("Dip"), false, 1}}).first().detail, QString());
    // The detail joins the number of extras, the range and the mandatory mark. The optional choice
    // above, with a limit of 1, has nothing to tell, so its detail is empty.
    QCOMPARE(extraChips({{5, QStringLiteral("Toppings"), {1, 2, 3, 4, 5}, true, true, 1, 3}}).first().detail,
             QStringLiteral("5 selected · 1-3 · Required"));

    // With six variants left the more chip goes away, and the existing table follows the
    // controller's change by itself.
    variants.removeLast();
    options.replaceVariants(variants);
    QCOMPARE(table.variantRow()->chipWidgets().size(), 6);
}

void TestItemOptions::storedItemLoadsAndItsNewOrderIsReadBack()
{
    ItemOptionsState state(103, *m_repository, *m_sync);
    QCoro::waitFor(state.load());
    QVERIFY(!state.loadFailed());
    QCOMPARE(state.itemName(), QStringLiteral("Pepperoni"));
    QVERIFY(!state.options().variants().isEmpty());
    QVERIFY(!state.options().extras().isEmpty());

    const Order current = customizationSequence(state.options());
    // With a single entry the move below would change nothing, and reading the order back would
    // prove nothing.
    QVERIFY2(current.size() >= 2, qPrintable(keys(current)));
    CustomizationSequenceController controller(103, current, *m_repository, *m_sync);
    controller.reorder(int(current.size()) - 1, 0);
    const Order wanted = controller.entries();
    const int notices = m_stub->menuChangeNotices();
    const std::optional<Order> stored = QCoro::waitFor(controller.save());
    QVERIFY(stored);
    QCOMPARE(m_stub->menuChangeNotices(), notices + 1);
    // The next comparison covers only the local options. The second load then fetches the item
    // again, and there customizationOrder() is read instead of the derived order, so the
    // derivation cannot cover up an order that was not stored.
    applySequence(state.options(), *stored);
    QCOMPARE(keys(customizationSequence(state.options())), keys(wanted));

    QCoro::waitFor(state.load());
    QCOMPARE(keys(state.options().customizationOrder()), keys(wanted));
}

// The counter's menu offers an item's choice groups in the stored order.
void TestItemOptions::storedOrderIsTheCountersOrder()
{
    const qint64 item = 104;
    // Assigns group 301 and then 302, whose names are expected at the end of the item's groups as
    // Spice Level and Bread.
    for (int group : {301, 302}) {
        const ItemWriteResult assigned = QCoro::waitFor(m_repository->assignChoiceToItem(group, true, item, 1));
        QVERIFY2(assigned.success, qPrintable(assigned.message));
    }
    // Fetches the counter's menu on each call and joins the item's group names with commas.
    // Subcategories can hold items too, so walk calls itself, which is why it is a named
    // std::function. A missing key yields an empty array and ends the descent.
    const auto counterGroups = [this, item] {
        QStringList names;
        std::function<void(const nlohmann::ordered_json &)> walk = [&](const nlohmann::ordered_json &categories) {
            for (const auto &category : categories) {
                for (const auto &entry : category.value("ItemListWidget", nlohmann::ordered_json::array())) {
                    if (entry.value("ItemId", 0) != item)
                        continue;
                    for (const auto &group :
                         entry.value("FooditemprefrencewidgetList", nlohmann::ordered_json::array()))
                        names << QString::fromStdString(group.value("Name", std::string()));
                }
                walk(category.value("SubCategory", nlohmann::ordered_json::array()));
            }
        };
        walk(m_stub->counterMenu().value("CategoryList", nlohmann::ordered_json::array()));
        return names.join(QLatin1Char(','));
    };
    QVERIFY2(counterGroups().endsWith(QStringLiteral("Spice Level,Bread")), qPrintable(counterGroups()));

    ItemOptionsState state(item, *m_repository, *m_sync);
    QCoro::waitFor(state.load());
    QVERIFY(!state.loadFailed());
    const Order order = customizationSequence(state.options());
    // The type is checked along with the id, since an extra category could carry the number 302 as
    // well.
    const auto bread = std::find_if(order.cbegin(), order.cend(), [](const CustomizationSequenceModel &entry) {
        return entry.type == CustomizationType::choice && entry.id == 302;
    });
    QVERIFY(bread != order.cend());
    const int breadAt = int(bread - order.cbegin());
    CustomizationSequenceController controller(item, order, *m_repository, *m_sync);
    controller.reorder(breadAt, 0);
    QVERIFY(QCoro::waitFor(controller.save()));
    QVERIFY2(counterGroups().startsWith(QStringLiteral("Bread,")), qPrintable(counterGroups()));
    // If Spice Level had vanished, its index would be -1 and this check would fail, so it also
    // proves that the other group is still there.
    QVERIFY2(counterGroups().indexOf(QStringLiteral("Bread")) < counterGroups().indexOf(QStringLiteral("Spice Level")),
             qPrintable(counterGroups()));
}

// Writes the pictures when TABLORIX_SCREENSHOT_PREFIX is set.
void TestItemOptions::pagesAsShown()
{
    ItemOptionsHooks hooks;
    ItemOptionsScreen screen(std::make_unique<ItemOptionsState>(103, *m_repository, *m_sync), hooks, {});
    screen.resize(1280, 800);
    screen.show();
    // The table is tested for null because it has to wait for the load, which goes to the stub and
    // is given up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(screen.table() && !screen.state().isLoading(), 20000);
    QVERIFY(!screen.state().loadFailed());
    QVERIFY(!screen.table()->variantRow()->chipWidgets().isEmpty());
    testshot::shoot(&screen, QStringLiteral("options-wide"));
    screen.resize(400, 800);
    QTRY_VERIFY(screen.isPhoneLayout() && screen.table() && screen.table()->isMobile());
    QTest::qWait(50);   // the wide body goes on the next turn of the loop
    testshot::shoot(&screen, QStringLiteral("options-phone"));

    // This fake is declared before the dialog, so it is still there when the dialog and the
    // controller it owns are destroyed. The dialog is a local child of m_window and goes before
    // its parent.
    FakeItems items(*m_client);
    CustomizationSequenceDialog dialog(
        std::make_unique<CustomizationSequenceController>(
            40, Order{choice(1, QStringLiteral("Crust")), extra(7, QStringLiteral("Toppings")), choice(2)}, items,
            *m_sync),
        QStringLiteral("Pepperoni"), &m_window);
    // Unlike exec(), show() returns at once, so the checks can run while the dialog is open.
    dialog.show();
    QVERIFY(dialog.body()->list());
    QCOMPARE(dialog.body()->list()->model()->rowCount(), 3);
    testshot::shoot(&dialog, QStringLiteral("sequence-dialog"));
    dialog.reject();
}

QTEST_MAIN(TestItemOptions)
#include "tst_item_options.moc"
