// The deal screens against the local stand-in: the list shows the shop's
// deals as a table and, on a narrow window, as cards; a deal made on the
// editor comes back on the list; Save names the first thing missing and
// sends nothing; an opened deal fills the editor; cancelling the delete
// question deletes nothing.
#include "admin_module/item_deal/repository/item_deal_repository.h"
#include "admin_module/item_deal/state/item_deal_provider.h"
#include "admin_module/item_deal/view/add_item_deal_screen.h"
#include "admin_module/item_deal/view/item_deal_screen.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/select_item/select_item_provider.h"
#include "core/select_item/select_item_repository.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace itemdeal;

class TestItemDealScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        // newestToast() must not find a message left by the test before.
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check inside start() leaves that function alone, so init() has to stop itself
        // before it builds a client on an unusable port.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<ItemDealRepository>(*m_client);
        m_deals = std::make_unique<ItemDealProvider>(nullptr, *m_repository);
        m_selectRepository = std::make_unique<SelectItemRepository>(*m_client, QStringLiteral("/api/TablorixRMS"));
        m_menu = std::make_unique<SelectItemProvider>(*m_selectRepository);
        navigatorKey().push(new ItemDealScreen({m_deals.get(), nullptr, m_menu.get(), nullptr}));
        // Both loads must be over before a test begins: the rows are clicked at once, and pickOf()
        // reads the menu without waiting.
        QTRY_VERIFY(list() && list()->rowOf(QStringLiteral("901")));
        QTRY_VERIFY(!m_menu->categories().isEmpty());
    }

    void cleanup()
    {
        // aNarrowWindowShowsCards() leaves the window 400 wide, so the width is put back here,
        // even after a failed test.
        m_host.resize(1280);
        // The screens hold bare pointers to the providers, so they go first. Then each object goes
        // before the one it refers to: providers, repositories, client and last the server.
        m_host.clear();
        m_deals.reset();
        m_menu.reset();
        m_selectRepository.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    void aDealMadeOnTheEditorIsListed()
    {
        QCOMPARE(list()->shownPage(), 2);
        QTest::mouseClick(list()->createButton(), Qt::LeftButton);
        auto *editor = qobject_cast<AddItemDealScreen *>(navigatorKey().current());
        QVERIFY(editor);
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Save Deal"));
        // With the whole form empty, the name is what Save asks for first. The steps below fill
        // one gap at a time, so each Save gets exactly one check further.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter the deal name"));

        QTest::keyClicks(editor->nameField(), QStringLiteral("Salad and Bread"));
        QTest::keyClicks(editor->descriptionField(), QStringLiteral("A salad with garlic bread"));
        // The check after this click expects no order type to be left, which is what brings up the
        // order type message on the next Save.
        QTest::mouseClick(editor->orderTypeChip(QStringLiteral("Dine In")), Qt::LeftButton);
        QVERIFY(m_deals->orderTypes().isEmpty());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please select at least one order type"));
        QTest::mouseClick(editor->orderTypeChip(QStringLiteral("Take Away")), Qt::LeftButton);
        QVERIFY(editor->orderTypeChip(QStringLiteral("Take Away"))->isChecked());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please select at least one item in every item group"));

        // The items as the selection screen hands them back.
        const auto pickOf = [this](int id) {
            for (const selectitem::MenuCategory &category : m_menu->categories())
                for (const selectitem::MenuItem &each : category.itemList)
                    if (each.itemId == id)
                        return selectitem::SelectedItem{each, std::nullopt};
            return selectitem::SelectedItem{};
        };
        // The picks go straight into the provider by group index, without opening the selection
        // screen. Group 0 is there from the start; group 1 exists after the add button is clicked.
        m_deals->setGroupItems(0, {pickOf(801), pickOf(802)});
        QTest::mouseClick(editor->addGroupButton(), Qt::LeftButton);
        QTRY_VERIFY(editor->selectItemsButton(1));
        m_deals->setGroupItems(1, {pickOf(503)});
        // The changed button text shows that the editor has redrawn itself from the provider's
        // groups.
        QTRY_COMPARE(editor->selectItemsButton(0)->text(), QStringLiteral("+  Add / Edit Items"));

        QTest::keyClicks(editor->priceField(), QStringLiteral("7.555"));   // a third decimal is not taken
        QCOMPARE(editor->priceField()->text(), QStringLiteral("7.55"));
        // An MRP of 7 is below the price of 7.55 and is refused. The 9 typed later is appended to
        // the 7, giving 79, which passes.
        QTest::keyClicks(editor->mrpField(), QStringLiteral("7"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("The MRP must be greater than the deal price"));
        QTest::keyClicks(editor->mrpField(), QStringLiteral("9"));   // 79
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // A successful save leads back to the list. The editor pointer is not used again until it
        // is looked up anew below.
        QTRY_VERIFY(qobject_cast<ItemDealScreen *>(navigatorKey().current()));
        QTRY_VERIFY(list()->rowOf(QStringLiteral("903")));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Deal added successfully"));
        // The form's values live in the provider, not in the editor, so they must be cleared after
        // a save or the next new deal would start with this name.
        QVERIFY(m_deals->dealName().isEmpty());

        // Opened again, the editor shows what was made.
        QTest::mouseClick(list()->rowOf(QStringLiteral("903"))->findChild<QAbstractButton *>(QStringLiteral("edit")),
                          Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddItemDealScreen *>(navigatorKey().current()));
        editor = qobject_cast<AddItemDealScreen *>(navigatorKey().current());
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Salad and Bread"));
        QCOMPARE(editor->priceField()->text(), QStringLiteral("7.55"));
        QCOMPARE(editor->mrpField()->text(), QStringLiteral("79"));
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Update Deal"));
        // Both groups came back, the first with both of its items, so the grouping survives saving
        // and loading.
        QCOMPARE(m_deals->itemGroups().size(), 2);
        QCOMPARE(m_deals->itemGroups()[0].items.size(), 2);
        QTest::mouseClick(editor->statusButton(false), Qt::LeftButton);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ItemDealScreen *>(navigatorKey().current()));
        QTRY_VERIFY(list()->rowOf(QStringLiteral("903")));
        // The row is looked up again on each try, because the list may replace its rows when it
        // reloads.
        QTRY_VERIFY(
            !list()->rowOf(QStringLiteral("903"))->findChild<ToggleSwitch *>(QStringLiteral("status"))->isChecked());
    }

    void aNarrowWindowShowsCards()
    {
        m_host.resize(400);
        QTRY_VERIFY(list()->findChild<QWidget *>(QStringLiteral("card_901")));
        QWidget *card = list()->rowOf(QStringLiteral("901"));
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        for (const char *name : {"edit", "delete"}) {
            const QWidget *control = card->findChild<QAbstractButton *>(QString::fromLatin1(name));
            // The button's left edge is taken in window coordinates and must lie with its full
            // width inside 0 to 400. A button 32 wide at x 380 would end at 412 and fail, with its
            // name in the message.
            const QPoint at = control->mapTo(&m_host.window(), QPoint(0, 0));
            QVERIFY2(control->isVisible() && at.x() >= 0 && at.x() + control->width() <= 400, name);
        }
    }

    void cancellingTheDeleteQuestionKeepsTheDeal()
    {
        QTest::mouseClick(list()->rowOf(QStringLiteral("902"))->findChild<QAbstractButton *>(QStringLiteral("delete")),
                          Qt::LeftButton);
        ItemDealDeleteDialog *dialog = nullptr;
        // The lookup is repeated until the dialog exists and is visible; the null test comes
        // first, so a missing dialog is not dereferenced.
        QTRY_VERIFY((dialog = list()->findChild<ItemDealDeleteDialog *>()) && dialog->isVisible());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // A delete sent by mistake gets time to go out before the deals are counted.
        QTest::qWait(50);
        QCOMPARE(m_deals->deals().size(), 2);
        QCoro::waitFor(m_deals->getAllDeals());
        QCOMPARE(m_deals->deals().size(), 2);
    }

private:
    // Null whenever another screen is on top, so after a change of screen callers wait for it
    // before they use the result.
    ItemDealScreen *list() const { return qobject_cast<ItemDealScreen *>(navigatorKey().current()); }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    // Filled in by standin::start() and then used for the client's settings.
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ItemDealRepository> m_repository;
    std::unique_ptr<ItemDealProvider> m_deals;
    std::unique_ptr<SelectItemRepository> m_selectRepository;
    std::unique_ptr<SelectItemProvider> m_menu;
};

TABLORIX_GUARDED_TEST_MAIN(TestItemDealScreens)
#include "tst_item_deal_screens.moc"
