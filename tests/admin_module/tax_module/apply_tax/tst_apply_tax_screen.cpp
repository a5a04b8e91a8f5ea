// The apply-tax screen over a tax provider fed by a fake repository: it
// opens on the items with no filter whatever an earlier visit left, the
// search waits for typing to rest and the clear icon does not, the empty
// states, both layouts, the confirmation of the changes to all records with
// the menu-change notice sent after them (also after a failure), and the
// layer that holds every input while one record is changed.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/apply_tax/alert_dialog_widget.h"
#include "admin_module/tax_module/screens/apply_tax/apply_tax_screen.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card_list.h"
#include "admin_module/tax_module/widgets/apply_tax/item_tax_table.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"
#include "tax_fakes.h"

#include <QAction>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tax;
using Page = ApplyTaxScreen::RecordsPage;

namespace {

// Stands in for the repository that tells other devices of a menu change. It only counts the
// calls, so a test can check that the notice is not sent before an operation ends and is sent
// exactly once afterwards.
class CountingMenuSync final : public menusync::MenuSyncRepository {
public:
    explicit CountingMenuSync(ApiClient &client) : MenuSyncRepository(client) {}
    QCoro::Task<QString> socketAPIUpdateMenu() override
    {
        ++sent;
        co_return QString();
    }
    int sent = 0;
};

// Builds the record of one size of an item; records with the same itemId are sizes of the same
// item. With applied set the price carries 5% on top: 199 gives a final amount of 208.95 and one
// tax entry of "9.95". With other set the record is marked as being under a different tax, and its
// taxType becomes 1.
ItemTaxModel size(int itemId, const char *name, int sizeId, const char *sizeName, double price, bool applied,
                  bool other = false)
{
    ItemTaxModel record;
    record.itemId = itemId;
    record.itemName = QString::fromUtf8(name);
    record.itemSizeId = sizeId;
    record.sizeName = QString::fromUtf8(sizeName);
    record.itemPrice = price;
    record.netPrice = price;
    record.isTax = applied;
    record.isDiffrentTax = other;
    record.taxType = other ? 1 : 0;
    if (applied) {
        record.finalAmount = price * 1.05;
        // The amount goes in as text here, while the deals below carry theirs as a number, because
        // the two models declare their tax lists differently.
        record.taxList = QList{ItemTaxEntry{QByteArray("{}"), QString::number(price * 0.05)}};
    } else {
        record.finalAmount = price;
    }
    return record;
}

// The deal counterpart of size(): 249 with the tax applied gives 261.45, with 12.45 as the tax.
// Unlike size(), it leaves taxType at 0 even when other is set.
DealTaxModel deal(int id, const char *name, double price, bool applied, bool other = false)
{
    DealTaxModel made;
    made.dealId = id;
    made.dealName = QString::fromUtf8(name);
    made.dealPrice = price;
    made.netPrice = price;
    made.isTax = applied;
    made.isDiffrentTax = other;
    made.taxType = 0;
    if (applied) {
        made.finalAmount = price * 1.05;
        made.taxList = QList{TaxList{price * 0.05}};
    }
    return made;
}

// Eight records over five items, and the tests depend on the names, the count and the order. Only
// one name contains "Dosa", none contains "combo", and Margherita Pizza and Paneer Tikka are the
// two with several sizes. Adding or moving a record changes the expected row counts and the row
// that the busy-layer test clicks.
QList<ItemTaxModel> menuItems()
{
    return {
        size(101, "Margherita Pizza", 1011, "Small", 199, true),
        size(101, "Margherita Pizza", 1012, "Medium", 299, true),
        size(101, "Margherita Pizza", 1013, "Large", 399, false),
        size(102, "Masala Dosa", 1021, "", 120, false),
        size(103, "Paneer Tikka", 1031, "Half", 180, false),
        size(103, "Paneer Tikka", 1032, "Full", 320, false, true),
        size(104, "Cold Coffee", 1041, "", 90, true),
        size(105, "Garlic Bread", 1051, "", 110, false),
    };
}

// One deal in each state: without the tax, with it, and under a different one. The untaxed deal
// has to stay first, since the phone case of the busy-layer test taps card 0 and expects the tax
// to be added.
QList<DealTaxModel> menuDeals()
{
    return {deal(1, "Family Combo", 899, false), deal(2, "Lunch Special", 249, true),
            deal(3, "Party Pack", 1499, false, true)};
}

// The tax each screen is opened for. Its id comes back as the argument "9" of the changes to all
// records, its percentage matches the 5% used in size() and deal(), and its name, rate and type
// make up the title "VAT 5.0% Exclusive".
FoodShopTaxModel vat()
{
    FoodShopTaxModel tax;
    tax.foodShopTaxId = 9;
    tax.taxName = QStringLiteral("VAT");
    tax.taxPercentage = 5;
    tax.taxType = 0;
    return tax;
}

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, QStringLiteral("apply-tax-") + name);
}

// Sends key events one character at a time instead of calling setText(), so the field reacts as it
// does to a user, including the textEdited signal that setText() does not emit.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

}   // namespace

// Each test, and each data row of a test, gets its own repository, provider and menu counter from
// init(), then opens the screen itself through openScreen(), so that it can first prepare the
// records or the held loads. The preferences and translations are set up once and shared by all.
class TestApplyTaxScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        AppStyle::apply(*qApp);
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        // The store file has to be named before AppPref::init(), so that the preferences are read
        // from and written to the temporary directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs."))));
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
    }

    // Waits for the preferences to be written while the temporary directory still exists; m_dir
    // removes it when the test object is destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void init()
    {
        // A toast left by an earlier row could satisfy a later check on toastTexts(), so each test
        // starts with none.
        CustomToast::closeAll();
        m_repository = std::make_unique<taxfakes::FakeTaxRepository>(m_client);
        m_repository->items = menuItems();
        m_repository->deals = menuDeals();
        m_provider = std::make_unique<TaxProvider>(*m_repository);
        // The rate list has learnt the store's type before it opens the screen.
        QCoro::waitFor(m_provider->getTaxType());
        m_menuRepository = std::make_unique<CountingMenuSync>(m_client);
        m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_menuRepository);
    }

    // Runs after a failed test too, when a dialog may still be open and a repository call still
    // held. The order matters: dialogs go first, then the held calls are let go and the screen is
    // destroyed, and the provider is destroyed last.
    void cleanup()
    {
        // topLevelWidgets() returns a list of its own, so deleting a dialog does not disturb the
        // loop.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<AlertDialogWidget *>(window))
                delete window;
        }
        m_repository->release();
        m_screen.reset();
        // A released call still needs the event loop to finish inside the provider. Destroying the
        // provider before it is idle would leave a suspended operation resuming on a dead object.
        QTRY_VERIFY(!m_provider->isApplying() && !m_provider->isRemoving() && !m_provider->isOnAllBusy());
        m_provider.reset();
    }

    // Whatever tab and search an earlier visit left in the shared provider,
    // the screen opens on the items, unfiltered, after a load (the loader in
    // place of the records meanwhile).
    void openingResetsTabAndSearch()
    {
        // Loads the items before the screen exists, so that the zero checked below comes from the
        // search and not from a list that was never filled.
        QCoro::waitFor(m_provider->getItemListForTax(9, 0));
        m_provider->setApplyTaxTab(1);
        // "combo" matches the deal Family Combo but no item, so an item list that kept this search
        // would be visibly empty.
        m_provider->searchQuery(QStringLiteral("combo"));
        QCOMPARE(m_provider->filteredItemRecords().size(), 0);
        // Forgets the load made above; the count of 1 checked at the end is then the screen's own
        // load alone.
        m_repository->loads = 0;
        // Keeps the screen's load unanswered so that the loader can be observed. openScreen() sees
        // this flag and does not wait for the load to end.
        m_repository->holdLoads = true;
        // A ninth record, added after the first load. It can only appear if the screen loads
        // afresh, and it turns the caption into "Items (9)".
        m_repository->items.append(size(106, "Veg Biryani", 1061, "", 220, false));
        openScreen(1280);
        QTRY_VERIFY(m_provider->isItemListLoading());
        QCOMPARE(m_screen->recordsPage(), Page::loader);
        QCOMPARE(m_provider->applyTabIndex(), 0);
        QVERIFY(m_screen->itemsTab()->isChecked());
        QVERIFY(!m_screen->dealsTab()->isChecked());
        QCOMPARE(m_provider->searchText(), QString());
        QVERIFY(m_screen->searchField()->text().isEmpty());
        m_repository->holdLoads = false;
        m_repository->release();
        QTRY_VERIFY(!m_provider->isItemListLoading());
        QCOMPARE(m_repository->loads, 1);
        QCOMPARE(m_screen->recordsPage(), Page::records);
        QCOMPARE(m_provider->filteredItemRecords().size(), m_repository->items.size());
        QCOMPARE(m_screen->itemTable()->captionText(0), QStringLiteral("Items (9)"));
        QCOMPARE(m_screen->itemTable()->rowAt(m_screen->itemTable()->rowCount() - 1).item.itemName,
                 QStringLiteral("Veg Biryani"));
    }

    // Phone and desktop widths: app bar, tab labels and the records' view
    // follow the width; crossing the breakpoint keeps tab, search and lists.
    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("phone") << 400;
    }

    void layouts()
    {
        QFETCH(int, width);
        // Repeats the screen's breakpoint between phone and desktop; 400 and 1280 lie well to
        // either side of it.
        const bool narrow = width < 600;
        openScreen(width);
        QCOMPARE(m_screen->isNarrow(), narrow);
        QCOMPARE(m_screen->findChild<CustomAdminAppbar *>()->isVisible(), !narrow);
        QCOMPARE(m_screen->findChild<CustomMobileAppBar *>()->isVisible(), narrow);
        QCOMPARE(ApplyTaxScreen::appBarTitle(vat()), QStringLiteral("VAT 5.0% Exclusive"));
        QCOMPARE(m_screen->itemsTab()->text(),
                 narrow ? QStringLiteral("Apply on Item") : QStringLiteral("Apply on Items"));
        QCOMPARE(m_screen->dealsTab()->text(), QStringLiteral("Apply on Deals"));
        QCOMPARE(m_screen->itemCards()->isVisible(), narrow);
        QCOMPARE(m_screen->itemTable()->isVisible(), !narrow);
        if (narrow) {
            QCOMPARE(m_screen->itemsTab()->width(), m_screen->dealsTab()->width());
            QCOMPARE(m_screen->applyAllButton()->width(), m_screen->removeAllButton()->width());
            // The search field spans the phone's width less its margins: at 400 it must be wider
            // than 340.
            QVERIFY(m_screen->searchField()->width() > width - 60);
        } else {
            QCOMPARE(m_screen->searchField()->width(), 360);
            // On the desktop the remove button sits at the right edge: at 1280 its right side must
            // lie beyond 1220.
            QVERIFY(m_screen->removeAllButton()->geometry().right() > width - 60);
        }
        QCOMPARE(m_screen->searchField()->height(), 42);
        shoot(m_screen.get(), QStringLiteral("items-%1").arg(width));

        QTest::mouseClick(m_screen->dealsTab(), Qt::LeftButton);
        QCOMPARE(m_provider->applyTabIndex(), 1);
        QCOMPARE(narrow ? m_screen->dealCards()->isVisible() : m_screen->dealTable()->isVisible(), true);
        shoot(m_screen.get(), QStringLiteral("deals-%1").arg(width));
        // Shortens the wait so that the filter follows almost at once; QTRY_COMPARE then covers
        // the remaining delay.
        m_screen->setSearchDelay(std::chrono::milliseconds(1));
        // Among the deals only Party Pack contains "pa", which gives the single row or card
        // expected after the resize.
        type(m_screen->searchField(), QStringLiteral("pa"));
        QTRY_COMPARE(m_provider->searchText(), QStringLiteral("pa"));

        // Crosses the breakpoint in the other direction from where the row started, so the two
        // rows cover both narrowing and widening. The expectations below are therefore the reverse
        // of those above.
        const int other = narrow ? 1280 : 400;
        m_screen->resize(other, 800);
        QCoreApplication::processEvents();
        QCOMPARE(m_screen->isNarrow(), !narrow);
        QCOMPARE(m_screen->itemsTab()->text(),
                 narrow ? QStringLiteral("Apply on Items") : QStringLiteral("Apply on Item"));
        QCOMPARE(m_provider->applyTabIndex(), 1);
        QVERIFY(m_screen->dealsTab()->isChecked());
        QCOMPARE(m_screen->searchField()->text(), QStringLiteral("pa"));
        QCOMPARE(narrow ? m_screen->dealTable()->isVisible() : m_screen->dealCards()->isVisible(), true);
        QCOMPARE(narrow ? m_screen->dealTable()->rowCount() : m_screen->dealCards()->cardCount(), 1);
    }

    // Typing waits for a pause before the list is filtered; the clear icon
    // cancels the wait and filters at once, exactly once; emptying the field
    // by deleting goes through the wait like any other change.
    void searchWaitsForTypingToRest()
    {
        openScreen(1280);
        QLineEdit *field = m_screen->searchField();
        QVERIFY(!clearIconShown());
        // The usual delay is still in force here, so the provider must not have heard of the text
        // when it is checked right after typing.
        type(field, QStringLiteral("Dosa"));
        QVERIFY(m_screen->isSearchPending());
        QVERIFY(clearIconShown());
        QCOMPARE(m_provider->searchText(), QString());

        // The spy starts after the typing, so it counts only what the clear action causes.
        QSignalSpy told(m_provider.get(), &TaxProvider::changed);
        m_screen->clearSearchAction()->trigger();
        QVERIFY(!m_screen->isSearchPending());
        QVERIFY(field->text().isEmpty());
        QVERIFY(!clearIconShown());
        // The provider's search text was still empty before the clear, so comparing the text alone
        // would prove nothing. The single signal shows that the filter did run, and that emptying
        // the field did not trigger a second run.
        QCOMPARE(told.size(), 1);
        QCOMPARE(m_provider->searchText(), QString());

        m_screen->setSearchDelay(std::chrono::milliseconds(1));
        type(field, QStringLiteral("Dosa"));
        QTRY_COMPARE(m_provider->searchText(), QStringLiteral("Dosa"));
        QCOMPARE(m_screen->itemTable()->rowCount(), 1);
        // Four backspaces for the four letters of "Dosa". The field is then empty while the
        // provider still filters by the old word until the wait is over.
        for (int typed = 0; typed < 4; ++typed)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(m_screen->isSearchPending());
        QCOMPARE(m_provider->searchText(), QStringLiteral("Dosa"));
        QTRY_COMPARE(m_provider->searchText(), QString());
        // The whole list is back: eight records show as ten rows. The two extra rows match the two
        // items that have several sizes.
        QCOMPARE(m_screen->itemTable()->rowCount(), 10);
    }

    // What stands for no records: a search that finds nothing shows the text
    // in quotes and a clear button that brings the list back; no records at
    // all say so per tab.
    void emptyStates_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("noRecords");
        QTest::addColumn<QString>("line");
        // Three letters are needed here, because "zz" would match Margherita Pizza. The deals row
        // adds spaces around its text: the provider keeps them, but the message shows the text
        // trimmed.
        QTest::newRow("items, nothing matches") << 0 << "zzz" << false << "\"zzz\"";
        QTest::newRow("deals, nothing matches") << 1 << " Zz " << false << "\"Zz\"";
        // A line starting with "no_" is a translation key that the test looks up; the other lines
        // are compared as they stand.
        QTest::newRow("no items") << 0 << "" << true << "no_items_configured_for_this_tax_setting";
        QTest::newRow("no deals") << 1 << "" << true << "No deals found";
    }

    void emptyStates()
    {
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(bool, noRecords);
        QFETCH(QString, line);
        // The records have to be emptied before the screen opens, since opening it is what loads
        // them.
        if (noRecords) {
            m_repository->items.clear();
            m_repository->deals.clear();
        }
        openScreen(1280);
        if (tab == 1)
            QTest::mouseClick(m_screen->dealsTab(), Qt::LeftButton);
        if (!search.isEmpty()) {
            m_screen->setSearchDelay(std::chrono::milliseconds(1));
            type(m_screen->searchField(), search);
            QTRY_COMPARE(m_provider->searchText(), search);
        }
        QCOMPARE(m_screen->recordsPage(), Page::empty);
        const QString expected = line.startsWith(QLatin1String("no_")) ? l10n::tr(line.toLatin1().constData()) : line;
        QCOMPARE(m_screen->emptyTexts(), (QStringList{l10n::tr("no_items_found"), expected}));
        // The clear button belongs to a search without matches only; with no records at all there
        // is no search to undo.
        QCOMPARE(m_screen->emptyClearButton()->isVisible(), !search.isEmpty());
        if (search.isEmpty())
            return;
        shoot(m_screen.get(), QStringLiteral("no-match"));
        QTest::mouseClick(m_screen->emptyClearButton(), Qt::LeftButton);
        // Checked without waiting, because the button, like the clear icon, skips the typing
        // delay.
        QCOMPARE(m_provider->searchText(), QString());
        QVERIFY(m_screen->searchField()->text().isEmpty());
        QCOMPARE(m_screen->recordsPage(), Page::records);
    }

    // The question fits the tab and the action; confirming runs the one
    // operation, keeps both buttons off while it runs, then sends the menu
    // notice and closes, also when the server failed. Cancel does nothing.
    void confirmationOfAll_data()
    {
        // The title column serves twice, as the dialog's title and as the text of its confirm
        // button. The call column names the one repository method expected to run; it and the
        // toast stay empty for the cancelled row, which returns before using them.
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("toast");
        QTest::newRow("items, apply") << 0 << true << true << false << "apply_tax"
                                      << "are_you_sure_you_want_to_apply_tax_on_all_items"
                                      << "applyTaxOnAllItems"
                                      << "tax_applied_on_items";
        QTest::newRow("items, remove") << 0 << false << true << false << "remove_tax"
                                       << "are_you_sure_you_want_to_remove_tax_from_applied_items"
                                       << "removeTaxOnAllItems"
                                       << "tax_deleted";
        QTest::newRow("deals, apply") << 1 << true << true << false << "apply_tax"
                                      << "Are you sure you want to apply tax on all deals?"
                                      << "applyTaxOnAllDeals"
                                      << "tax_applied_on_items";
        QTest::newRow("deals, remove") << 1 << false << true << false << "remove_tax"
                                       << "Are you sure you want to remove tax from applied deals?"
                                       << "removeTaxOnAllDeals"
                                       << "tax_deleted";
        // A failure must change only the toast and the reload: the same single call is made, and
        // the dialog closes and the menu notice goes out as after a success.
        QTest::newRow("deals, remove, server fails") << 1 << false << true << true << "remove_tax"
                                                     << "Are you sure you want to remove tax from applied deals?"
                                                     << "removeTaxOnAllDeals"
                                                     << "something_went_wrong_please_try_again";
        QTest::newRow("items, apply, cancelled")
            << 0 << true << false << false << "apply_tax"
            << "are_you_sure_you_want_to_apply_tax_on_all_items" << QString() << QString();
    }

    void confirmationOfAll()
    {
        QFETCH(int, tab);
        QFETCH(bool, apply);
        QFETCH(bool, confirm);
        QFETCH(bool, fails);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, call);
        QFETCH(QString, toast);
        // Translation keys contain no spaces, so text with a space is taken as the literal wording
        // and anything else is looked up.
        const auto translated = [](const QString &text) {
            return text.contains(QLatin1Char(' ')) ? text : l10n::tr(text.toLatin1().constData());
        };
        openScreen(1280);
        if (tab == 1)
            QTest::mouseClick(m_screen->dealsTab(), Qt::LeftButton);
        // The screen has already loaded once or more by now, so the reload is measured against
        // this count: one more after a success, none after a failure.
        const int loads = m_repository->loads;
        QTest::mouseClick(apply ? m_screen->applyAllButton() : m_screen->removeAllButton(), Qt::LeftButton);
        AlertDialogWidget *dialog = testsupport::openDialog<AlertDialogWidget>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleText(), translated(title));
        QCOMPARE(dialog->messageText(), translated(message));
        QCOMPARE(dialog->confirmButton()->text(), translated(title));
        QCOMPARE(dialog->isDeal(), tab == 1);
        if (tab == 1 && !apply)
            shoot(dialog, QStringLiteral("confirm-remove-deals"));
        if (tab == 0 && apply && confirm)
            shoot(dialog, QStringLiteral("confirm-apply-items"));
        // The dialog may be deleted or merely hidden when it closes. The guarded pointer turns
        // null on deletion, so both outcomes can be checked without touching a dead object.
        QPointer<AlertDialogWidget> open(dialog);
        if (!confirm) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!open || !open->isVisible());
            QVERIFY(m_repository->calls.isEmpty());
            QCOMPARE(m_menuRepository->sent, 0);
            return;
        }
        // Leaves the change unanswered, so that the busy state lasts until release() and can be
        // examined in between.
        m_repository->hold = true;
        m_repository->failChanges = fails;
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(m_provider->isOnAllBusy());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(static_cast<BusyButton *>(dialog->confirmButton())->isBusy());
        // Neither a second tap nor Escape gets through while it runs.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // QDialog handles Escape by calling reject(), so calling it directly tests the same path;
        // the dialog has to stay open.
        dialog->reject();
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_menuRepository->sent, 0);
        m_repository->release();
        QTRY_VERIFY(!open || !open->isVisible());
        // The notice follows the operation asynchronously and may arrive after the dialog has
        // closed, hence the wait.
        QTRY_COMPARE(m_menuRepository->sent, 1);
        // The second tap on the confirm button must not have started another operation.
        QCOMPARE(m_repository->calls.size(), 1);
        QCOMPARE(m_repository->calls.first().name, call);
        QCOMPARE(m_repository->calls.first().args, QStringList{"9"});
        QCOMPARE(m_repository->loads, fails ? loads : loads + 1);
        QVERIFY(testsupport::toastTexts().contains(l10n::tr(toast.toLatin1().constData())));
    }

    // While one record is changed, a dimmed layer covers everything under the
    // app bar and nothing there takes input until the change and its reload
    // are done.
    void busyLayerHoldsInput_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop, an item size") << 1280;
        QTest::newRow("phone, a deal") << 400;
    }

    void busyLayerHoldsInput()
    {
        QFETCH(int, width);
        const bool narrow = width < 600;
        openScreen(width);
        // Set only after openScreen() has seen the list load, so it is the change to a single
        // record that stays open.
        m_repository->hold = true;
        if (narrow) {
            QTest::mouseClick(m_screen->dealsTab(), Qt::LeftButton);
            ApplyTaxCardList *cards = m_screen->dealCards();
            // Item views receive the mouse through their viewport, so the click goes there, at a
            // position in the viewport's coordinates.
            QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, cards->partRect(0, 0).center());
        } else {
            ItemTaxTable *table = m_screen->itemTable();
            // Row 3 must be one without the tax, because the click is expected to add it; a change
            // to menuItems() that moves another record there breaks this case.
            QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, table->rowRect(3).center());
        }
        QTRY_VERIFY(m_screen->busyLayer()->isVisible());
        QCOMPARE(m_repository->calls.size(), 1);
        QCOMPARE(m_repository->calls.first().name,
                 narrow ? QStringLiteral("addTaxWithDealID") : QStringLiteral("addTaxWithTaxID"));
        // The layer matches the body exactly, and its top above 0 leaves room for the app bar,
        // which stays uncovered.
        QCOMPARE(m_screen->busyLayer()->geometry(), m_screen->body()->geometry());
        QVERIFY(m_screen->busyLayer()->geometry().top() > 0);
        shoot(m_screen.get(), QStringLiteral("busy-%1").arg(width));

        const int tab = m_provider->applyTabIndex();
        // QTest delivers these events straight to the named widget, so a layer that was merely
        // drawn on top would not stop them. The checks below hold only if the widgets under it
        // refuse input themselves.
        QTest::mouseClick(tab == 0 ? m_screen->dealsTab() : m_screen->itemsTab(), Qt::LeftButton);
        QTest::mouseClick(m_screen->applyAllButton(), Qt::LeftButton);
        QTest::keyClicks(m_screen->searchField(), QStringLiteral("x"));
        QTest::mouseClick(m_screen->busyLayer(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_provider->applyTabIndex(), tab);
        QCOMPARE(testsupport::openDialog<AlertDialogWidget>(), nullptr);
        QVERIFY(m_screen->searchField()->text().isEmpty());
        QVERIFY(!m_screen->isSearchPending());
        QCOMPARE(m_repository->calls.size(), 1);

        m_repository->release();
        // The layer goes only once the change and the reload after it are done; the tab click at
        // the end shows that input works again, with 1 - tab naming the other tab.
        QTRY_VERIFY(!m_screen->busyLayer()->isVisible());
        QVERIFY(m_screen->body()->isEnabled());
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).contains(l10n::tr("tax_added")));
        QTest::mouseClick(tab == 0 ? m_screen->dealsTab() : m_screen->itemsTab(), Qt::LeftButton);
        QCOMPARE(m_provider->applyTabIndex(), 1 - tab);
    }

private:
    // The icon the field draws for the clear action, not only the action.
    bool clearIconShown() const
    {
        // QLineEdit draws an action added to it as a child tool button, so the button whose
        // default action is the clear action tells whether the icon is really visible.
        for (const QToolButton *button : m_screen->searchField()->findChildren<QToolButton *>()) {
            if (button->defaultAction() == m_screen->clearSearchAction())
                return button->isVisible();
        }
        return false;
    }

    // Opens the screen at the given width and, unless loads are held, returns once its first load
    // is over. Anything the load should deliver must be in the repository beforehand.
    void openScreen(int width)
    {
        m_screen = std::make_unique<ApplyTaxScreen>(*m_provider, *m_menuSync, vat());
        m_screen->resize(width, 800);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        // Gives the toasts this screen as their host, so it has to be repeated for each new
        // screen.
        CustomToast::setHost(m_screen.get());
        // A provider that has not begun to load is not loading either, so the load count is needed
        // to tell "finished" from "not started". With held loads this wait would run into its
        // timeout.
        if (!m_repository->holdLoads)
            QTRY_VERIFY(m_repository->loads > 0 && !m_provider->isItemListLoading());
    }

    // Members are destroyed in reverse order, so the screen goes before the providers it was
    // given, and each provider before the repository it works on. Keep this order when adding
    // members.
    QTemporaryDir m_dir;
    ApiClient m_client{ApiSettings()};
    std::unique_ptr<taxfakes::FakeTaxRepository> m_repository;
    std::unique_ptr<TaxProvider> m_provider;
    std::unique_ptr<CountingMenuSync> m_menuRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
    std::unique_ptr<ApplyTaxScreen> m_screen;
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestApplyTaxScreen)
#include "tst_apply_tax_screen.moc"
