// The add and edit item screens on the offscreen platform: the add screen
// filled and saved through its own fields and buttons, the price block that
// becomes the variant summary once variants are added and comes back with
// its texts when they are removed, the edit screen's retry, and pictures of
// both screens at desktop and phone widths for looking at.
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/screens/add_item_screen.h"
#include "admin_module/manage_menu/items/screens/edit_item_screen.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "admin_module/manage_menu/items/screens/item_information_section.h"
#include "admin_module/manage_menu/items/screens/item_sections.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/prefs/app_pref.h"
#include "item_form_fakes.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace manageitem;
using itemfakes::CountingMenuSync;
using itemfakes::FakeItemRepository;

namespace {

// Prices are texts here, as in the form. The barcode is made from the size id, so size 3 has
// "BC-3" and the variants can be told apart.
AssignedVariantModel variant(int sizeId, const char *name, const char *price, int soldOut = 0)
{
    AssignedVariantModel made;
    made.sizeId = sizeId;
    made.sizeName = QString::fromUtf8(name);
    made.price = QString::fromUtf8(price);
    made.soldOutFlag = soldOut;
    made.barcode = QStringLiteral("BC-%1").arg(sizeId);
    return made;
}

// The pickers the item screens find in the registry: each answers at once.
class StartersPicker final : public ItemCategoryPicker {
public:
    // Has no waiting point and ignores both the parent and the category chosen so far. The answer
    // matches what addScreenFillsAndSaves expects: id 4 and the name "Starters".
    QCoro::Task<std::optional<CategoryChoice>> pick(QWidget *, std::optional<int>) override
    {
        co_return CategoryChoice{4, QStringLiteral("Starters")};
    }
};

// Stands in for the variant picker by adding Half (3) and Full (4, sold out) to the variants it
// was handed, as a user would who keeps the earlier choice. The test that removes variants relies
// on these two ids.
class HalfAndFullPicker final : public ItemVariantPicker {
public:
    QCoro::Task<std::optional<QList<AssignedVariantModel>>> pick(QWidget *, VariantPickRequest request) override
    {
        QList<AssignedVariantModel> chosen = request.variants;
        chosen << variant(3, "Half", "80") << variant(4, "Full", "140", 1);
        co_return chosen;
    }
};

// The window takes the size: the layout follows the window's width.
void grabTo(QWidget *screen, const QSize &size, const QString &name)
{
    screen->window()->resize(size);
    QApplication::processEvents();
    // A second pass, for events that were posted while the first was handled, such as layout work
    // after the resize.
    QApplication::processEvents();
    testshot::shoot(screen, QStringLiteral("s62-form-%1").arg(name));
    // And the sections further down.
    if (auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("itemFormScroll"))) {
        // The scroll range depends on the layout, so the maximum is read after the events above
        // have run.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QApplication::processEvents();
        testshot::shoot(screen, QStringLiteral("s62-form-%1-lower").arg(name));
        // Back to the top, because the same screen is grabbed again at another size and its first
        // picture should show the beginning.
        scroll->verticalScrollBar()->setValue(0);
    }
}

}   // namespace

// The host window, the preferences and the pickers are set up once for the run. The repositories
// and the list of close results are made anew for each test, and cleanup takes the screens off the
// navigator before that happens.
class TestItemScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(menutest::loadLooks());
        QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
        menutest::hostScreens(m_host);   // the items list below the form
        // Registered under the picker's interface type and for the whole run, so that the add
        // screen gets an answer without a dialog that a test would have to operate.
        getIt().registerInstance<ItemCategoryPicker>(std::make_unique<StartersPicker>());
        getIt().registerInstance<ItemVariantPicker>(std::make_unique<HalfAndFullPicker>());
    }

    // Waits for preference writes still under way. The preferences were opened in m_dir, which is
    // deleted together with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    // Runs before each test, so settings such as hold or detailFails and the list of saved items
    // start out fresh with a new fake.
    void init()
    {
        CustomToast::closeAll();
        m_repository = std::make_unique<FakeItemRepository>();
        m_syncRepository = std::make_unique<CountingMenuSync>();
        m_pixabay = std::make_unique<PixabayRepository>(testsupport::serverClient());
        m_images = std::make_unique<AppImageProvider>(*m_pixabay);
        m_closed.clear();
    }

    // Also runs after a failed test. It takes off what was pushed until one screen is left, the
    // items list below the form.
    void cleanup()
    {
        while (navigatorKey().depth() > 1)
            navigatorKey().pop();
        // Lets pending events and deferred deletions run now, while the repositories that were
        // handed to the forms still exist; init replaces them next.
        QTest::qWait(0);
    }

    // Goes through the widgets and not the form controller, so the wiring from field to form to
    // request is covered, as well as the closing of the screen.
    void addScreenFillsAndSaves()
    {
        AddItemScreen *screen = addScreen();
        auto *info = screen->informationSection();
        QTest::keyClicks(info->nameField()->lineEdit(), QStringLiteral("Masala Dosa"));
        QTest::mouseClick(info->categoryButton(), Qt::LeftButton);
        // The picked category arrives through a coroutine, so the button's text is waited for and
        // not compared at once.
        QTRY_COMPARE(info->categoryButton()->text(), QStringLiteral("Starters"));
        // Typed key by key so that the field can filter: the comma becomes a point and the x is
        // refused, which leaves "12.5" and a saved price of 12.5.
        QTest::keyClicks(info->priceField()->lineEdit(), QStringLiteral("12,5x"));
        QCOMPARE(info->priceField()->lineEdit()->text(), QStringLiteral("12.5"));
        QTest::mouseClick(screen->quickAddButton(), Qt::LeftButton);
        // The whole list is compared, so the screen has to report its closing exactly once, and as
        // saved.
        QTRY_COMPARE(m_closed, QList<bool>{true});
        QCOMPARE(m_repository->saved.size(), 1);
        const SaveItemInventoryRequest &sent = m_repository->saved.first();
        QCOMPARE(sent.itemName, QStringLiteral("Masala Dosa"));
        QCOMPARE(sent.categoryId, 4);
        QCOMPARE(sent.price, 12.5);
        // Leaving the navigator is waited for on its own, since the callback may come first.
        QTRY_VERIFY(!navigatorKey().contains(screen));
    }

    // Keeps a save open and checks the buttons meanwhile. Name, category and price are set on the
    // form directly because typing is not what is tested.
    void saveButtonsWaitWhileSaving()
    {
        AddItemScreen *screen = addScreen();
        screen->form().nameText().setText(QStringLiteral("Tea"));
        screen->form().setCategory(2, QStringLiteral("Drinks"));
        screen->form().priceText().setText(QStringLiteral("10"));
        // Holds the save in the fake until release is started below; otherwise it could finish
        // before the busy state is looked at.
        m_repository->hold = true;
        QTest::mouseClick(screen->addMoreInfoButton(), Qt::LeftButton);
        QVERIFY(screen->addMoreInfoButton()->isBusy());
        // The pressed button shows that it is busy, while the other one is merely disabled.
        QVERIFY(!screen->quickAddButton()->isBusy());
        QVERIFY(!screen->quickAddButton()->isEnabled());
        // Both clicks come while the save is open and must do nothing. The count of one saved item
        // at the end proves it.
        QTest::mouseClick(screen->quickAddButton(), Qt::LeftButton);
        QTest::mouseClick(screen->addMoreInfoButton(), Qt::LeftButton);
        m_repository->release.start(0);
        // Without the options screen, add more info closes as quick add does.
        QTRY_COMPARE(m_closed, QList<bool>{true});
        QCOMPARE(m_repository->saved.size(), 1);
    }

    void variantsReplaceThePriceBlock()
    {
        AddItemScreen *screen = addScreen();
        auto *info = screen->informationSection();
        // A text to recognise later: it has to be there again once the variants are gone, although
        // its field was hidden in between.
        QTest::keyClicks(info->priceField()->lineEdit(), QStringLiteral("99"));
        QVERIFY(info->priceBlock()->isVisible());
        QTest::mouseClick(info->addVariantButton(), Qt::LeftButton);
        QTRY_VERIFY(info->variantSummary()->isVisible());
        QVERIFY(!info->priceBlock()->isVisible());
        QCOMPARE(info->variantSummary()->rowCount(), 2);
        grabTo(screen, QSize(1280, 800), QStringLiteral("add-variants-1280"));

        // With one of the two removed the summary stays and shrinks to one row. Only removing the
        // last variant brings the price block back.
        screen->form().variants().remove(3);
        QTRY_COMPARE(info->variantSummary()->rowCount(), 1);
        screen->form().variants().remove(4);
        QTRY_VERIFY(info->priceBlock()->isVisible());
        QVERIFY(!info->variantSummary()->isVisible());
        QCOMPARE(info->priceField()->lineEdit()->text(), QStringLiteral("99"));
    }

    // Mainly makes pictures; the checks make sure that the phone layout was reached and that the
    // edit screen finished loading.
    void screenshots()
    {
        AddItemScreen *add = addScreen();
        add->form().nameText().setText(QStringLiteral("Paneer Tikka"));
        grabTo(add, QSize(1280, 800), QStringLiteral("add-1280"));
        grabTo(add, QSize(400, 800), QStringLiteral("add-400"));
        // Has to come before the host is widened again, as the layout follows the window's width.
        QVERIFY(add->isPhoneLayout());
        // The edit screen is opened at desktop width, not in the phone layout left by the last
        // grab.
        m_host.resize(1280, 800);

        // The detail is filled in before the edit screen is opened, because opening it starts the
        // load.
        m_repository->detail = StoreItemDetailModel();
        m_repository->detail->detail.itemId = 31;
        m_repository->detail->detail.itemName = QStringLiteral("Masala Dosa");
        m_repository->detail->detail.categoryId = 4;
        m_repository->detail->detail.categoryName = QStringLiteral("Starters");
        m_repository->detail->detail.price = 120;
        m_repository->detail->orderLimits.maxOrderQty = 10;
        EditItemScreen *edit = editScreen(31);
        // The form's contents are touched only after the update button exists, which marks the end
        // of the load.
        QTRY_VERIFY(edit->updateButton());
        edit->form().orderLimits().toggleExpanded();
        grabTo(edit, QSize(1280, 800), QStringLiteral("edit-1280"));
        grabTo(edit, QSize(400, 800), QStringLiteral("edit-400"));
    }

    // Lets the first load fail, then makes the fake answer and presses retry on the same screen.
    void editRetriesAFailedLoad()
    {
        m_repository->detailFails = true;
        m_repository->inventoryUnits = {ItemUnitModel{5, QStringLiteral("Kilogram"), QStringLiteral("kg")}};
        EditItemScreen *edit = editScreen(31);
        QTRY_VERIFY(edit->retryButton());
        m_repository->detailFails = false;
        m_repository->detail = StoreItemDetailModel();
        m_repository->detail->detail.itemName = QStringLiteral("Tea");
        QTest::mouseClick(edit->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(edit->cancelButton());
        // The same id twice: one load that failed and one from the retry. A third request would
        // fail the test as well.
        QCOMPARE(m_repository->askedDetail, (QList<qint64>{31, 31}));
        QTest::mouseClick(edit->cancelButton(), Qt::LeftButton);
        // Cancelling reports false, and the next check makes sure that nothing was sent as an
        // edit.
        QCOMPARE(m_closed, QList<bool>{false});
        QVERIFY(m_repository->edited.isEmpty());
    }

    // Last: it offers the options screen for the rest of the run.
    void addMoreInfoGoesOnToTheOptions()
    {
        qint64 openedFor = 0;
        // The provider stays registered after this test, but it writes to a local variable here,
        // so it may be called only while this test runs. That is one more reason to keep the test
        // at the end.
        nav::registry().provide<nav::Id::ItemOptions>([&openedFor](qint64 itemId) -> QWidget * {
            openedFor = itemId;
            auto *options = new QWidget;
            options->setObjectName(QStringLiteral("itemOptions"));
            return options;
        });
        AddItemScreen *screen = addScreen();
        screen->form().nameText().setText(QStringLiteral("Tea"));
        screen->form().setCategory(2, QStringLiteral("Drinks"));
        screen->form().priceText().setText(QStringLiteral("10"));
        QTest::mouseClick(screen->addMoreInfoButton(), Qt::LeftButton);
        QTRY_COMPARE(m_closed, QList<bool>{true});
        // The add form is given no item id in this test, so the 57 has to come out of the save.
        QCOMPARE(openedFor, 57);
        QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("itemOptions"));
        // The options screen takes the add screen's place and does not lie on top of it, so going
        // back does not return to a form already saved.
        QVERIFY(!navigatorKey().contains(screen));
    }

private:
    // Builds the add screen on this test's fakes and pushes it. The form controller belongs to the
    // screen; the fakes stay with the test object and have to outlive it.
    AddItemScreen *addScreen()
    {
        auto sync = new menusync::MenuSyncProvider(*m_syncRepository);
        auto form = std::make_unique<AddItemFormController>(*m_repository, *sync, *m_images);
        // The form takes the provider by reference, so it must exist first, and it becomes the
        // form's child afterwards. As a child it is deleted with the form and needs no owner here.
        sync->setParent(form.get());
        auto *screen = new AddItemScreen(std::move(form), *m_images, [this](bool saved) { m_closed.append(saved); });
        navigatorKey().push(screen);
        return screen;
    }

    // Same ownership as in addScreen. The item id goes to the screen and not to the form
    // controller.
    EditItemScreen *editScreen(qint64 itemId)
    {
        auto sync = new menusync::MenuSyncProvider(*m_syncRepository);
        auto form = std::make_unique<EditItemFormController>(*m_repository, *sync, *m_images);
        sync->setParent(form.get());
        auto *screen =
            new EditItemScreen(std::move(form), *m_images, itemId, [this](bool saved) { m_closed.append(saved); });
        navigatorKey().push(screen);
        return screen;
    }

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    std::unique_ptr<FakeItemRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_syncRepository;
    // Declared before m_images, which is built on it, so that it is destroyed after it.
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
    // One entry for each closing of a screen: true after a save, false after a cancel.
    QList<bool> m_closed;
};

// Creates the QApplication before the test object. This order is needed because m_host is a widget
// and a member of the test class.
QTEST_MAIN(TestItemScreens)
#include "tst_item_screens.moc"
