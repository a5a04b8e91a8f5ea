// The per-variant stock views on the offscreen platform: the stock and alert
// texts, the stock dialog that rolls its variant back when it is left and
// refuses a save with the first error, the add form's panel whose set-up
// count follows the dialog, and the edit form's page that puts every change
// back unless it is saved, refuses bad prices and keeps variants whose stock
// the server holds. Pictures of the three at desktop and phone widths are
// left in /tmp for looking at.
#include "../items/item_form_fakes.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_dialog.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"
#include "admin_module/manage_menu/items/variant_stock/variant_stock_screen.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/pixabay_repository.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/elided_label.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace manageitem;
using itemfakes::CountingMenuSync;
using itemfakes::FakeItemRepository;

namespace {

// Drives the variant stock dialog, the two panels and the full page with simulated clicks and
// typing, and then reads the form controllers behind them. Each test builds an add or edit form on
// fake repositories, opens a view on it, changes something and leaves or saves. The views edit the
// form's live fields, so what matters is whether those fields hold the old or the new values
// afterwards. The helpers look up parts by object name and visibility and let the event loop turn
// a few times, since views are rebuilt and dialogs close on later turns.
const ItemUnitModel kKilogram{5, QStringLiteral("Kilogram"), QStringLiteral("kg")};
const ItemUnitModel kGram{6, QStringLiteral("Gram"), QStringLiteral("g")};

// Fields not named here keep their defaults. Tests compare whole lists of these drafts, so two
// calls with the same arguments must give equal values.
AssignedVariantModel variant(int sizeId, const char *name, const char *price, int soldOut = 0)
{
    AssignedVariantModel made;
    made.sizeId = sizeId;
    made.sizeName = QString::fromUtf8(name);
    made.price = QString::fromUtf8(price);
    made.soldOutFlag = soldOut;
    return made;
}

// Stock that passes every check: bought by the kg at 40, 10 kg, alert at 2 g.
void fillStock(ItemInventoryController &stock, const char *opening = "10")
{
    // The conversion is not typed: dialogCancelRollsBack() shows 1000 for this pair of units.
    stock.setPurchaseUnit(kKilogram);
    stock.setSellingUnit(kGram);
    stock.purchasePriceText().setText(QStringLiteral("40"));
    // An empty `opening` leaves out just this one figure, which the "blank opening stock" row uses
    // to get its refusal.
    stock.openingStockText().setText(QString::fromUtf8(opening));
    stock.lowStockText().setText(QStringLiteral("2"));
}

// The shown part of that name (a rebuilt view shows its new parts on the
// next turn and drops the old ones later); with a size id, that variant's.
template<typename Part = QWidget>
Part *shownPart(QWidget *root, const char *name, int sizeId = -1)
{
    // Looks at most five times and lets the event loop run between looks, then gives null, so a
    // missing part ends in a failed check and not in an endless wait.
    for (int turn = 0; turn < 5; ++turn) {
        const QList<Part *> parts = root->findChildren<Part *>(QString::fromLatin1(name));
        for (Part *part : parts) {
            // A part without the property reads as 0, so it cannot be mistaken for one of the
            // variants, whose ids start at 1 here. With the default of -1 the property is not
            // looked at.
            if (part->isVisibleTo(root) && (sizeId < 0 || part->property("sizeId").toInt() == sizeId))
                return part;
        }
        QApplication::processEvents();
    }
    return nullptr;
}

QWidget *partOf(QWidget *root, const char *name, int sizeId)
{
    // The size id is required here, so a caller cannot get another variant's row or card by
    // leaving it out.
    return shownPart(root, name, sizeId);
}

QString textOf(QWidget *root, const char *name)
{
    // A missing root or label gives an empty text, so callers can poll with QTRY_COMPARE while a
    // card is being rebuilt.
    auto *label = root ? shownPart<QLabel>(root, name) : nullptr;
    return label ? label->text() : QString();
}

QAbstractButton *buttonIn(QWidget *part, const char *name)
{
    // Takes the first match without asking whether it is visible, and passes a missing part on as
    // null.
    return part ? part->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
}

}   // namespace

class TestVariantStock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(menutest::loadLooks());
        QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
        menutest::hostScreens(m_host);   // the item form below the page
    }

    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void init()
    {
        // Some tests check the newest toast or that there is none, so those of the test before
        // must be gone.
        CustomToast::closeAll();
        // The screenshots leave other sizes behind when they stop early; layouts should start from
        // the desktop width.
        m_host.resize(1280, 800);
        // The forms keep references to these objects, so they are made before a test asks for a
        // form, and cleanup() drops the forms before the next round replaces them.
        m_repository = std::make_unique<FakeItemRepository>();
        m_repository->inventoryUnits = {kKilogram, kGram};
        m_syncRepository = std::make_unique<CountingMenuSync>();
        m_pixabay = std::make_unique<PixabayRepository>(testsupport::serverClient());
        m_images = std::make_unique<AppImageProvider>(*m_pixabay);
        m_closed.clear();
    }

    void cleanup()
    {
        // Closes what a failed test left open. Only visible dialogs are found, so the loop ends
        // when the last one is hidden.
        while (QDialog *dialog = shownDialog())
            dialog->reject();
        // Leaves the bottom screen, which initTestCase() put there once for all tests.
        while (navigatorKey().depth() > 1)
            navigatorKey().pop();
        // Objects handed to deleteLater() wait for the event loop. They are deleted now, while the
        // forms they may still refer to exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The panels are children of this host and hold on to a form, so they go before the forms
        // are reset.
        delete m_panelHost;
        m_panelHost = nullptr;
        m_edit.reset();
        m_add.reset();
    }

    void stockTexts_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::addColumn<bool>("withUnits");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<QString>("alertText");
        // Stock is counted in the purchase unit, the alert in the selling unit.
        QTest::newRow("kg bought, g sold") << true << true << "2.5"
                                           << "500"
                                           << "2.5 kg"
                                           << "500 g";
        // 0.1234 is cut to 0.123, and 1.50 loses its last zero.
        QTest::newRow("three decimals at most") << true << true << "0.1234"
                                                << "1.50"
                                                << "0.123 kg"
                                                << "1.5 g";
        QTest::newRow("blank and unreadable count 0") << true << true << ""
                                                      << "abc"
                                                      << "0 kg"
                                                      << "0 g";
        // Both units are still set in this row, but with buying out of scope the kg is passed over
        // and 12 reads as 12 g.
        QTest::newRow("sold only: both in the selling unit") << false << true << "12"
                                                             << "3"
                                                             << "12 g"
                                                             << "3 g";
        QTest::newRow("no unit: the number alone") << true << false << "7"
                                                   << "1"
                                                   << "7"
                                                   << "1";
    }

    void stockTexts()
    {
        QFETCH(bool, bought);
        QFETCH(bool, withUnits);
        QFETCH(QString, opening);
        QFETCH(QString, alert);
        ItemInventoryController stock;
        // The first flag says whether the item is bought; selling stays on in all rows.
        stock.setUnitScope(bought, true);
        if (withUnits) {
            stock.setPurchaseUnit(kKilogram);
            stock.setSellingUnit(kGram);
        }
        stock.openingStockText().setText(opening);
        stock.lowStockText().setText(alert);
        // QTEST compares with the column of that name in the current row.
        QTEST(variantStockText(stock), "stockText");
        QTEST(variantAlertText(stock), "alertText");
    }

    void dialogCancelRollsBack_data()
    {
        QTest::addColumn<QString>("leaveBy");
        // Both ways out have to end in the same state, so the rows differ only in the button that
        // is clicked.
        QTest::newRow("cancel") << "variantStockCancel";
        QTest::newRow("close button") << "variantStockClose";
    }

    // A variant never set up keeps the item's units after a cancel, but
    // nothing typed in the dialog, and its prices come back.
    void dialogCancelRollsBack()
    {
        QFETCH(QString, leaveBy);
        AddItemFormController &form = addForm();
        // The units are set on the item before the dialog opens. The checks below find them in the
        // variant's own stock, which was never given any directly.
        form.inventory().setPurchaseUnit(kKilogram);
        form.inventory().setSellingUnit(kGram);
        form.variants().replace({variant(1, "Small", "100"), variant(2, "Large", "150")});
        // The call runs until its first wait, so the dialog is already up when it returns. The
        // task is kept to see later that it has finished.
        auto opening = showVariantStockDialog(&m_host, &form, variant(1, "Small", "100"), true);
        QDialog *dialog = shownDialog();
        QVERIFY(dialog);
        auto *price = dialog->findChild<InventoryTextField *>(QStringLiteral("variantPriceField"));
        QVERIFY(price);
        // The field already shows 100; without the selection the new digits would be added to it.
        price->lineEdit()->selectAll();
        QTest::keyClicks(price->lineEdit(), QStringLiteral("250"));
        // Typing reaches the form at once, before any save. That is why leaving has to put values
        // back and cannot simply discard the dialog.
        QCOMPARE(form.variants().fieldsOf(1).price->text(), QStringLiteral("250"));
        form.variants().fieldsOf(1).originalPrice->setText(QStringLiteral("300"));
        ItemInventoryController *stock = form.variants().inventoryOf(1);
        QVERIFY(stock);
        // 1 kg is 1000 g.
        QCOMPARE(stock->conversionText().text(), QStringLiteral("1000"));
        stock->openingStockText().setText(QStringLiteral("8"));
        // Changes a unit as well, so that the rollback has more to restore than typed numbers.
        stock->setSellingUnit(kKilogram);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(leaveBy), Qt::LeftButton);
        // The task ends on a later turn of the event loop, after the click has been handled.
        QTRY_VERIFY(opening.isReady());

        QVERIFY(!form.variants().isConfigured(1));
        // The same object as before: the stock is rolled back in place, so pointers to it stay
        // good.
        QCOMPARE(form.variants().inventoryOf(1), stock);
        QCOMPARE(stock->purchaseUnit(), std::optional<ItemUnitModel>(kKilogram));
        QCOMPARE(stock->sellingUnit(), std::optional<ItemUnitModel>(kGram));
        QCOMPARE(stock->conversionText().text(), QStringLiteral("1000"));
        // The 8 was typed in the dialog and goes, while the units that came from the item stay.
        QVERIFY(stock->openingStockText().text().isEmpty());
        QCOMPARE(form.variants().fieldsOf(1).price->text(), QStringLiteral("100"));
        QVERIFY(form.variants().fieldsOf(1).originalPrice->text().isEmpty());
    }

    void dialogSaveChecks_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("originalPrice");
        QTest::addColumn<QString>("opening");
        // The key of the expected refusal; an empty one means that the save must go through.
        QTest::addColumn<QString>("failure");
        // The price is good here, so the refusal can only come from the missing stock.
        QTest::newRow("blank opening stock") << "100"
                                             << ""
                                             << ""
                                             << "managemenu_please_enter_opening_stock";
        // Zero is refused although it is a number: a variant needs a price above it.
        QTest::newRow("price 0") << "0"
                                 << ""
                                 << "10"
                                 << "managemenu_enter_a_price";
        QTest::newRow("negative original price") << "100"
                                                 << "-1"
                                                 << "10"
                                                 << "managemenu_enter_valid_price";
        // A blank original price is allowed.
        QTest::newRow("all fine") << "100"
                                  << ""
                                  << "10"
                                  << "";
    }

    void dialogSaveChecks()
    {
        QFETCH(QString, price);
        QFETCH(QString, originalPrice);
        QFETCH(QString, opening);
        QFETCH(QString, failure);
        AddItemFormController &form = addForm();
        form.variants().replace({variant(1, "Small", "100")});
        auto opening_ = showVariantStockDialog(&m_host, &form, variant(1, "Small", "100"), true);
        QDialog *dialog = shownDialog();
        QVERIFY(dialog);
        ItemInventoryController &stock = *form.variants().inventoryOf(1);
        // Everything else is filled with valid values, so each failing row has exactly one error
        // to report.
        fillStock(stock, opening.toUtf8().constData());
        // The price is set on the form's field, the one the dialog was seen to edit in the test
        // before.
        form.variants().fieldsOf(1).price->setText(price);
        form.variants().fieldsOf(1).originalPrice->setText(originalPrice);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("variantStockSave")), Qt::LeftButton);
        if (failure.isEmpty()) {
            QTRY_VERIFY(opening_.isReady());
            QVERIFY(form.variants().isConfigured(1));
            // A save that goes through says nothing.
            QVERIFY(CustomToast::shown().isEmpty());
            return;
        }
        // No waiting here: the refusal has to be there as soon as the click returns.
        QCOMPARE(testsupport::newestToast(), l10n::tr(failure.toUtf8().constData()));
        QVERIFY(dialog->isVisible());
        // The dialog's task is still running, so the typed values can be corrected and saved
        // again.
        QVERIFY(!opening_.isReady());
        QVERIFY(!form.variants().isConfigured(1));
    }

    // The count turns green once the last variant is set up through its
    // row; a row's stock line follows typing without a rebuild.
    void panelCountFollowsSetUp()
    {
        AddItemFormController &form = addForm();
        form.nameText().setText(QStringLiteral("Cold Coffee"));
        form.variants().replace({variant(1, "Small", "100"), variant(2, "Medium", "120"), variant(3, "Large", "150")});
        for (int sizeId : {1, 2}) {
            // No dialog has opened these variants yet, so their stock is asked for with
            // inventoryFor(), which gives a reference; the pointer from inventoryOf() is used once
            // the stock exists.
            fillStock(form.variants().inventoryFor(sizeId));
            // Sets the same mark that a saved dialog leaves, without going through two dialogs.
            // The third variant is left for the click below.
            form.variants().markConfigured(sizeId);
        }
        auto *panel = new VariantStockPanel(form, {}, panelHost());
        panelHost()->layout()->addWidget(panel);
        QCOMPARE(textOf(panel, "variantSetUpCount"), QStringLiteral("2 of 3 variants set up"));
        auto *count = panel->findChild<QLabel *>(QStringLiteral("variantSetUpCount"));
        QCOMPARE(count->palette().color(QPalette::WindowText), QColor::fromRgba(variantlook::kSetUpAmber));

        // The row is remembered to compare with later: finding the same widget again shows that
        // typing did not rebuild it.
        QWidget *small = partOf(panel, "variantStockRow", 1);
        auto *line = small->findChild<VariantStockLine *>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Stock: 10 kg · Alert at: 2 g"));
        // The text is changed on the controller, not in a view, and the line follows at once.
        form.variants().inventoryOf(1)->openingStockText().setText(QStringLiteral("12.5"));
        QCOMPARE(line->text(), QStringLiteral("Stock: 12.5 kg · Alert at: 2 g"));
        QCOMPARE(partOf(panel, "variantStockRow", 1), small);

        // With batches for the item, a variant not set up asks for its stock first.
        form.inventory().setBatchTracking(true);
        // Looked up after the switch, since turning on batches changes what the rows contain.
        QWidget *large = partOf(panel, "variantStockRow", 3);
        QVERIFY(large->findChild<QLabel *>(QStringLiteral("variantStockMissing")));
        auto *tile = shownPart<BatchStockTile>(large, "batchStockTile");
        QVERIFY(tile);
        QCOMPARE(tile->statusLabel()->text(), l10n::tr("managemenu_set_stock_first_for_batches"));
        QVERIFY(!tile->manageButton()->isEnabled());
        // Small was set up above, so its batches can be managed while those of Large cannot.
        QVERIFY(shownPart<BatchStockTile>(small, "batchStockTile")->manageButton()->isEnabled());
        grabPanel(panel, "panel");
        // grabPanel() ends at the phone width, so the host is widened again before the click.
        m_panelHost->resize(1280, 800);
        QTest::mouseClick(buttonIn(large, "variantStockButton"), Qt::LeftButton);
        QDialog *dialog = shownDialog();
        QVERIFY(dialog);
        // The dialog edits this very controller, so filling it counts as typing in the dialog.
        fillStock(*form.variants().inventoryOf(3));
        // Without its own price fields and batch switches.
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("variantPriceField")));
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("batchExpiryCard")));
        grabDialog(dialog, "dialog-add");
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("variantStockSave")), Qt::LeftButton);
        QTRY_COMPARE(textOf(panel, "variantSetUpCount"), QStringLiteral("3 of 3 variants set up"));
        // The label is looked up again because the one found earlier may have been replaced when
        // the count changed.
        count = shownPart<QLabel>(panel, "variantSetUpCount");
        QVERIFY(count);
        QCOMPARE(count->palette().color(QPalette::WindowText), QColor::fromRgba(variantlook::kSetUpGreen));
    }

    // The edit form's summary shows names; without variants only the empty
    // state, whose button runs the manage action.
    void editPanelFollowsOptions()
    {
        EditItemFormController &form = editForm();
        // Both buttons must run the same action, so one counter serves the two: 1 after the empty
        // state's button, 2 after the summary's.
        int managed = 0;
        auto *panel = new VariantInventoryPanel(
            &form.options(), [&managed] { ++managed; }, panelHost());
        panelHost()->layout()->addWidget(panel);
        auto *add = panel->findChild<QAbstractButton *>(QStringLiteral("variantEmptyAdd"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(managed, 1);
        grabPanel(panel, "empty");
        // The panel is not told of the change; it has to notice it through the options it was
        // given.
        form.options().replaceVariants({variant(1, "Small", "100"), variant(2, "Large", "150")});
        // shownPart() gives the panel a few turns to swap the empty state for the summary.
        QWidget *summary = shownPart(panel, "variantSummary");
        QVERIFY(summary);
        QCOMPARE(summary->findChildren<QWidget *>(QStringLiteral("variantChip")).size(), 2);
        QTest::mouseClick(shownPart<QAbstractButton>(panel, "variantManage"), Qt::LeftButton);
        QCOMPARE(managed, 2);
        grabPanel(panel, "summary");
    }

    void pageLeavesOrKeeps_data()
    {
        QTest::addColumn<bool>("saves");
        QTest::newRow("cancel puts all back") << false;
        QTest::newRow("save keeps all") << true;
    }

    // Set up one more variant, change a set-up one's stock, add a third and
    // mark one sold out; then leave or save.
    void pageLeavesOrKeeps()
    {
        // The same edits run in both rows, so the two endings are compared from the same starting
        // point.
        QFETCH(bool, saves);
        EditItemFormController &form = storedForm();
        VariantStockScreen *page = openPage(form);
        // Stands in for the real chooser. It keeps the variants it is offered and adds Large, so
        // the change is an addition and nothing is removed.
        page->setVariantChooser(
            [](AssignVariantOptions options) -> QCoro::Task<std::optional<QList<AssignedVariantModel>>> {
                QList<AssignedVariantModel> chosen = options.initialVariants;
                chosen << variant(3, "Large", "150");
                co_return chosen;
            });

        // Small comes from storedForm() with 5 and goes to 9, a change to a variant that was
        // already set up.
        setUpThroughCard(page, 1,
                         [](ItemInventoryController &stock) { stock.openingStockText().setText(QStringLiteral("9")); });
        // Medium had no stock of its own, so here cancel must also take back the set-up mark.
        setUpThroughCard(page, 2, [](ItemInventoryController &stock) { fillStock(stock, "4"); });
        // Both variants are now set up. Large joins afterwards and never gets stock.
        QCOMPARE(form.variants().configuredCount(), 2);
        QTest::mouseClick(shownPart<QAbstractButton>(page, "variantAddOrRemove"), Qt::LeftButton);
        // The chooser is a coroutine, so its list arrives on a later turn.
        QTRY_COMPARE(form.variants().variants().size(), 3);
        QTest::mouseClick(buttonIn(partOf(page, "variantStockCard", 2), "variantAvailable"), Qt::LeftButton);
        // Index 1 is Medium, which starts with flag 0.
        QTRY_COMPARE(form.variants().variants().at(1).soldOutFlag, 1);
        // The card is looked up anew on every try, since the page may have replaced it.
        QTRY_COMPARE(textOf(partOf(page, "variantStockCard", 2), "variantAvailability"),
                     l10n::tr("managemenu_sold_out"));

        QTest::mouseClick(page->findChild<QAbstractButton *>(saves ? QStringLiteral("variantStockPageSave")
                                                                   : QStringLiteral("variantStockPageCancel")),
                          Qt::LeftButton);
        // The whole list is compared, so the callback has to come exactly once and with the right
        // flag.
        QCOMPARE(m_closed, QList<bool>{saves});
        // The page leaves the navigator only after the callback, so this part needs a wait.
        QTRY_VERIFY(!navigatorKey().contains(page));
        ItemVariantsController &variants = form.variants();
        if (saves) {
            QCOMPARE(variants.variants().size(), 3);
            QCOMPARE(variants.variants().at(1).soldOutFlag, 1);
            // Save keeps each variant's own state: the two that were filled stay set up, and Large
            // joins without stock.
            QVERIFY(variants.isConfigured(1) && variants.isConfigured(2) && !variants.isConfigured(3));
            QCOMPARE(variants.inventoryOf(1)->openingStockText().text(), QStringLiteral("9"));
            // Saving carries the drafts over to the form's options, which the edit form's summary
            // reads.
            QCOMPARE(form.options().variants(), variants.drafts());
            return;
        }
        // Comparing whole drafts covers the removal of Large and the sold-out flag of Medium,
        // which is back at 0.
        QCOMPARE(variants.drafts(),
                 (QList<AssignedVariantModel>{variant(1, "Small", "100"), variant(2, "Medium", "120")}));
        QVERIFY(variants.isConfigured(1));
        // Medium got its stock on the page only, so the mark goes with it.
        QVERIFY(!variants.isConfigured(2));
        // The 5 of storedForm(), not the 9 typed on the page.
        QCOMPARE(variants.inventoryOf(1)->openingStockText().text(), QStringLiteral("5"));
        QCOMPARE(form.options().variants().size(), 2);
    }

    // A back action of the navigator is a leave without Save as well.
    void pagePoppedPutsBack()
    {
        EditItemFormController &form = storedForm();
        VariantStockScreen *page = openPage(form);
        // Removing a variant is the hardest change to undo, since its price field has to come back
        // too.
        QTest::mouseClick(buttonIn(partOf(page, "variantStockCard", 2), "variantRemove"), Qt::LeftButton);
        QTRY_COMPARE(form.variants().variants().size(), 1);
        navigatorKey().pop();
        // No button was pressed, yet the page reports a close without saving, and only once.
        QCOMPARE(m_closed, QList<bool>{false});
        QCOMPARE(form.variants().variants().size(), 2);
        // The variant returns with its price and not as an empty entry.
        QCOMPARE(form.variants().fieldsOf(2).price->text(), QStringLiteral("120"));
    }

    void pageRefusesZeroPrice()
    {
        EditItemFormController &form = storedForm();
        VariantStockScreen *page = openPage(form);
        // Set behind the page's back: the page has to read the live field when it saves.
        form.variants().fieldsOf(2).price->setText(QStringLiteral("0"));
        // The card's title follows the typed price.
        auto *title =
            partOf(page, "variantStockCard", 2)->findChild<ElidedLabel *>(QStringLiteral("variantStockTitle"));
        QCOMPARE(title->text(), variantPriceLine(QStringLiteral("Medium"), QStringLiteral("0")));
        QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("variantStockPageSave")), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), l10n::tr("managemenu_fix_variant_details"));
        QVERIFY(navigatorKey().contains(page));
        QVERIFY(m_closed.isEmpty());
        // The options keep the old price, so a refused save has not written part of its changes.
        QCOMPARE(form.options().variants().at(1).price, QStringLiteral("120"));
    }

    // Stock held by the server keeps its variant, from the card and through
    // add or remove, and the toast names it.
    void stockedVariantStays()
    {
        EditItemFormController &form = storedForm();
        ItemInventorySettings held;
        held.purchaseUnit = kKilogram;
        held.sellingUnit = kGram;
        held.conversion = 1000;
        held.purchasePrice = 40;
        held.lowStock = 2;
        // Marks the stock as held by the server; the tests below expect this to forbid removal.
        held.hasSavedStock = true;
        held.storedStock = 7;
        // Seeds the same drafts again with other settings: now Medium has stock on the server, and
        // Small is no longer given any.
        form.variants().seed(form.variants().drafts(), {{2, 902}}, {{2, held}});
        VariantStockScreen *page = openPage(form);
        // Answers with Large alone, which amounts to removing both Small and Medium.
        page->setVariantChooser([](AssignVariantOptions) -> QCoro::Task<std::optional<QList<AssignedVariantModel>>> {
            co_return QList<AssignedVariantModel>{variant(3, "Large", "150")};
        });
        QWidget *medium = partOf(page, "variantStockCard", 2);
        // For stock held by the server the line leaves out the opening figure and shows the alert
        // only.
        QCOMPARE(medium->findChild<VariantStockLine *>()->text(), QStringLiteral("Alert at: 2 g"));
        QVERIFY(!medium->findChild<QWidget *>(QStringLiteral("variantBatchTile")));
        QTest::mouseClick(buttonIn(medium, "variantRemove"), Qt::LeftButton);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Cannot remove variants that have stock: Medium"));
        QCOMPARE(form.variants().variants().size(), 2);

        // The next refusal has the same wording, so the old toast must go or the last check would
        // pass on it.
        CustomToast::closeAll();
        QTest::mouseClick(shownPart<QAbstractButton>(page, "variantAddOrRemove"), Qt::LeftButton);
        QTRY_COMPARE(form.variants().variants().size(), 2);
        // The chosen variant comes first and the one that had to stay is put behind it. Small had
        // no stock and is gone.
        QCOMPARE(form.variants().variants().at(0).sizeId, 3);
        QCOMPARE(form.variants().variants().at(1).sizeId, 2);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Cannot remove variants that have stock: Medium"));
    }

    void screenshots()
    {
        // Makes pictures to look at; the checks only make sure that a dialog opened. The form
        // mixes the states a card can have: set up, sold out and without stock.
        EditItemFormController &form = storedForm();
        form.variants().replace(
            {variant(1, "Small", "100"), variant(2, "Medium", "120", 1), variant(3, "Large", "150")});
        fillStock(form.variants().inventoryFor(2));
        form.variants().markConfigured(2);
        VariantStockScreen *page = openPage(form);
        for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
            m_host.resize(size);
            // A resize can post further layout requests, so the loop turns twice before the
            // picture is taken.
            QApplication::processEvents();
            QApplication::processEvents();
            testshot::shoot(page, QStringLiteral("vs-page-%1").arg(size.width()));
        }
        // The host is still 400 wide from the last round, so this dialog is the phone one.
        QTest::mouseClick(buttonIn(partOf(page, "variantStockCard", 1), "variantStockButton"), Qt::LeftButton);
        QDialog *dialog = shownDialog();
        QVERIFY(dialog);
        grabDialog(dialog, "dialog-page-400");
        // Closed before the host is widened, so that the next click opens a new dialog at the
        // desktop width.
        dialog->reject();
        m_host.resize(1280, 800);
        QApplication::processEvents();
        // The card is looked up again, since the pointer from before the resize may be out of
        // date.
        QTest::mouseClick(buttonIn(partOf(page, "variantStockCard", 1), "variantStockButton"), Qt::LeftButton);
        dialog = shownDialog();
        QVERIFY(dialog);
        grabDialog(dialog, "dialog-page-1280");
        dialog->reject();
    }

private:
    // Makes a new add form and drops the one before, so references from an earlier call in the
    // same test are no longer good.
    AddItemFormController &addForm()
    {
        // The form's constructor needs the sync, so the sync is made first and given its parent
        // afterwards. As a child it is deleted in the QObject part of the form's destructor, after
        // the form's own members are gone.
        auto sync = new menusync::MenuSyncProvider(*m_syncRepository);
        m_add = std::make_unique<AddItemFormController>(*m_repository, *sync, *m_images);
        sync->setParent(m_add.get());
        // Bought and sold: both units and the conversion apply.
        m_add->setItemType(ItemType::purchaseAndSell);
        return *m_add;
    }

    EditItemFormController &editForm()
    {
        auto sync = new menusync::MenuSyncProvider(*m_syncRepository);
        m_edit = std::make_unique<EditItemFormController>(*m_repository, *sync, *m_images);
        sync->setParent(m_edit.get());
        // The same type as in addForm(), so that both units and the conversion apply here as well.
        m_edit->setItemType(ItemType::purchaseAndSell);
        return *m_edit;
    }

    // An edit form at variant level with two variants; Small is set up with
    // 5 kg.
    EditItemFormController &storedForm()
    {
        // The starting point that the page tests come back to. Tracking is on and kept per
        // variant.
        EditItemFormController &form = editForm();
        form.nameText().setText(QStringLiteral("Masala Dosa"));
        form.inventory().setTracking(true);
        form.inventory().setLevel(InventoryLevel::variant);
        form.inventory().setPurchaseUnit(kKilogram);
        form.inventory().setSellingUnit(kGram);
        const QList<AssignedVariantModel> list{variant(1, "Small", "100"), variant(2, "Medium", "120")};
        // The same figures as fillStock() apart from the stock, which is 5 here and 10 there, so a
        // test can tell where a value came from.
        ItemInventorySettings small;
        small.purchaseUnit = kKilogram;
        small.sellingUnit = kGram;
        small.conversion = 1000;
        small.purchasePrice = 40;
        small.openingStock = 5;
        small.lowStock = 2;
        // Only Small is given settings, and that is what makes it set up; Medium is listed with a
        // price alone.
        form.variants().seed(list, {{1, 901}, {2, 902}}, {{1, small}});
        // The options get the same list as the variants, so a test can see whether leaving or
        // saving the page changed them.
        form.options().seed({}, {}, list);
        return form;
    }

    VariantStockScreen *openPage(EditItemFormController &form)
    {
        // The callback notes how the page was closed, true for saved. The navigator gets the page,
        // and cleanup() pops it if the test did not.
        auto *page = new VariantStockScreen(form, [this](bool saved) { m_closed.append(saved); });
        navigatorKey().push(page);
        QApplication::processEvents();
        return page;
    }

    // Opens the card's stock dialog, lets `fill` type and saves.
    template<typename Fill>
    void setUpThroughCard(VariantStockScreen *page, int sizeId, Fill fill)
    {
        QAbstractButton *button = buttonIn(partOf(page, "variantStockCard", sizeId), "variantStockButton");
        // A failed check returns from this helper only; the calling test goes on and fails at its
        // next check.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The dialog deletes itself once saved.
        QPointer<QDialog> dialog = shownDialog();
        QVERIFY(dialog);
        // The page's dialog edits the prices as well.
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("variantPriceField")));
        // Goes through m_edit and not through the page, so the helper works only after editForm()
        // or storedForm().
        fill(*m_edit->variants().inventoryOf(sizeId));
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("variantStockSave")), Qt::LeftButton);
        QTRY_VERIFY(m_edit->variants().isConfigured(sizeId));
        // Either the dialog is deleted already or it is hidden and waits for deletion; both count
        // as closed.
        QVERIFY(!dialog || !dialog->isVisible());
    }

    // Goes through the top-level windows because the dialog is found by name and not by parent. A
    // hidden dialog that still waits for deletion is passed over. When none is open, the five
    // turns are spent before null comes back, so calling this also lets pending events run.
    static QDialog *shownDialog()
    {
        for (int turn = 0; turn < 5; ++turn) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(window);
                if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("variantStockDialog"))
                    return dialog;
            }
            QApplication::processEvents();
        }
        return nullptr;
    }

    // Makes the host on first use, so tests without a panel have none. Later calls in the same
    // test return the same one, and cleanup() deletes it.
    QWidget *panelHost()
    {
        if (!m_panelHost) {
            m_panelHost = new QWidget;
            m_panelHost->setAutoFillBackground(true);
            auto *column = new QVBoxLayout(m_panelHost);
            // The 16 on each side make up the 32 that grabPanel() adds and takes off.
            column->setContentsMargins(16, 16, 16, 16);
            m_panelHost->resize(900, 500);
            m_panelHost->show();
        }
        return m_panelHost;
    }

    void grabPanel(QWidget *panel, const char *name)
    {
        for (const int width : {1280, 400}) {
            // The panel gets the host's width less both margins, so 400 leaves 368. Wrapped text
            // needs a height for that width; a panel that gives none is measured by its size hint
            // instead. The 32 is then added for the margins above and below.
            m_panelHost->resize(width, panel->heightForWidth(width - 32) > 0 ? panel->heightForWidth(width - 32) + 32
                                                                             : panel->sizeHint().height() + 32);
            QApplication::processEvents();
            testshot::shoot(m_panelHost, QStringLiteral("vs-%1-%2").arg(QLatin1String(name)).arg(width));
        }
    }

    void grabDialog(QDialog *dialog, const char *name)
    {
        // It fits itself to what its fields show after their layout.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        // The name goes into the picture's file name after "vs-", so two calls in one run need
        // different names.
        testshot::shoot(dialog, QStringLiteral("vs-%1").arg(QLatin1String(name)));
    }

    // Declared so that reverse destruction takes the forms before the images, the sync repository
    // and the item repository they were built on.
    QTemporaryDir m_dir;
    QStackedWidget m_host;
    std::unique_ptr<FakeItemRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_syncRepository;
    std::unique_ptr<PixabayRepository> m_pixabay;
    std::unique_ptr<AppImageProvider> m_images;
    std::unique_ptr<AddItemFormController> m_add;
    std::unique_ptr<EditItemFormController> m_edit;
    // A bare pointer because the host has no parent; cleanup() deletes it and sets it back to
    // null, so the next test gets a new one.
    QWidget *m_panelHost = nullptr;
    // One entry for each close the page reports, in order; init() clears it.
    QList<bool> m_closed;
};

// Widgets need a full QApplication, which this main function creates.
QTEST_MAIN(TestVariantStock)
#include "tst_variant_stock.moc"
