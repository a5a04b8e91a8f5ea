// The batch dialog driven through its own fields and buttons: the whole
// opening stock saved as one batch, cancel that keeps the stored batches,
// the error banner after a failed save that follows typing, the date picker
// held to its range, and pictures of the dialog at desktop and phone widths.
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_dialog.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace manageitem;

namespace {

// Searches the whole subtree under the root, hidden parts included, and gives null when nothing
// carries the name. Parts in a batch card share their names with the other cards, so with several
// cards open this yields a single match, not a chosen card.
template<typename T = QWidget>
T *named(const QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Cards are known by the prefix batchCard_, whose underscore keeps batchCardStrip out. Visibility
// is asked relative to the dialog, so a card hidden inside it is skipped even though it still
// exists as a child.
QList<QWidget *> cardsOf(const QDialog *dialog)
{
    QList<QWidget *> cards;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->objectName().startsWith(QLatin1String("batchCard_")) && child->isVisibleTo(dialog))
            cards << child;
    }
    return cards;
}

}   // namespace

class TestBatchDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(menutest::loadLooks());
        // The store path has to be set before init(), so that the preferences live in the
        // temporary folder and the currency set below goes there too.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
        m_host.resize(1280, 800);
        m_host.show();
    }

    // The flush is awaited while m_dir still exists; the folder is removed when the test object is
    // destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    // Runs before each test. A new controller means batches saved by one test don't reach the
    // next, and the figures set here carry the later sums: 10 kg of stock bought at 500.
    void init()
    {
        m_stock = std::make_unique<ItemInventoryController>();
        m_stock->setPurchaseUnit(ItemUnitModel{1, QStringLiteral("Kilogram"), QStringLiteral("kg")});
        m_stock->setSellingUnit(ItemUnitModel{2, QStringLiteral("Gram"), QStringLiteral("g")});
        m_stock->openingStockText().setText(QStringLiteral("10"));
        m_stock->purchasePriceText().setText(QStringLiteral("500"));
    }

    void cleanup()
    {
        // A failed check returns from its test at once and leaves the dialog open, holding a raw
        // pointer to m_stock. It is closed here, before init() replaces that controller.
        if (QDialog *left = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog")))
            left->reject();
        QTest::qWait(0);
        // pictures() leaves the host at phone size, so the desktop size is put back for whichever
        // test follows.
        m_host.resize(1280, 800);
    }

    void savesTheWholeStockAsOneBatch()
    {
        // The task runs up to its first wait, by which time the dialog is open, so the next line
        // can look it up. Waiting on the task here instead would block, since it ends when the
        // dialog closes.
        auto showing = showBatchExpiryDialog(&m_host, false, m_stock.get(), QStringLiteral("Paneer"));
        QDialog *dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QCOMPARE(cardsOf(dialog).size(), 1);
        // A lone card takes the entire stock, so its quantity field and remove button exist but
        // stay hidden; the lookup finds them all the same.
        QVERIFY(!named(dialog, "batchQuantityField")->isVisibleTo(dialog));
        QVERIFY(!named(dialog, "removeBatchButton")->isVisibleTo(dialog));
        const l10n::ManageMenuKeys keys;
        QCOMPARE(named<QLabel>(dialog, "batchCardStrip")->text(), keys.batchNumbered(QStringLiteral("1"))
                                                                      + QStringLiteral("  ·  ")
                                                                      + keys.allStockInBatch(QStringLiteral("10 kg")));
        QCOMPARE(named<QLabel>(dialog, "batchLeftFigure")->text(), QStringLiteral("0 kg"));
        // The cost starts from the purchase price of 500 set in init().
        QCOMPARE(named<QLineEdit>(dialog, "batchCostField")->text(), QStringLiteral("500"));

        // The field rewrites what is typed: "b 1" becomes "B-1", upper case with a dash for the
        // space. The strip then swaps its running number for that text.
        QTest::keyClicks(named<QLineEdit>(dialog, "batchNumberField"), QStringLiteral("b 1"));
        QCOMPARE(named<QLabel>(dialog, "batchCardStrip")->text(),
                 QStringLiteral("B-1  ·  ") + keys.allStockInBatch(QStringLiteral("10 kg")));
        QVERIFY(m_stock->batches().isEmpty());   // nothing before the save
        QTest::mouseClick(named(dialog, "saveBatchesButton"), Qt::LeftButton);
        // Runs the event loop until the dialog's task has finished; the batches are read after
        // that.
        QCoro::waitFor(std::move(showing));
        QCOMPARE(m_stock->batches().size(), 1);
        const InventoryBatch &saved = m_stock->batches().first();
        QCOMPARE(saved.batchNumber, QStringLiteral("B-1"));
        // No quantity was typed: the 10 comes from the opening stock. The cost and today's
        // purchase date are defaults too.
        QCOMPARE(saved.quantity, 10.0);
        QCOMPARE(saved.purchaseDate.date(), appclock::today());
        QCOMPARE(saved.purchaseCost, std::optional<double>(500));
        QCOMPARE(saved.expiryDate, std::nullopt);
        QTest::qWait(0);
        QVERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog")));
    }

    void cancelKeepsTheStoredBatches()
    {
        // The two quantities, 6 and 4, make up the stock of 10. The second batch has no cost, so
        // the comparison at the end also shows that an absent cost stays absent.
        const QList<InventoryBatch> stored{
            {QStringLiteral("A-1"), 6, QDateTime(QDate(2025, 1, 2), QTime()), 450.0, std::nullopt},
            {QStringLiteral("A-2"), 4, QDateTime(QDate(2025, 1, 3), QTime()), std::nullopt, std::nullopt},
        };
        m_stock->setBatches(stored);
        auto showing = showBatchExpiryDialog(&m_host, false, m_stock.get(), QStringLiteral("Paneer"));
        QDialog *dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"));
        QVERIFY(dialog);
        QCOMPARE(cardsOf(dialog).size(), 2);
        QTest::mouseClick(named(dialog, "addBatchButton"), Qt::LeftButton);
        QCOMPARE(cardsOf(dialog).size(), 3);
        // The test now holds two unsaved changes, an added card and an edited number, and cancel
        // must drop both.
        QTest::keyClicks(named<QLineEdit>(dialog, "batchNumberField"), QStringLiteral("9"));
        QTest::mouseClick(named(dialog, "cancelBatchesButton"), Qt::LeftButton);
        QCoro::waitFor(std::move(showing));
        QCOMPARE(m_stock->batches(), stored);
    }

    void bannerFollowsTypingAfterAFailedSave()
    {
        auto showing = showBatchExpiryDialog(&m_host, false, m_stock.get(), QStringLiteral("Paneer"));
        QDialog *dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"));
        QVERIFY(dialog);
        auto *banner = named(dialog, "batchErrorBanner");
        QVERIFY(!banner->isVisibleTo(dialog));
        // The batch number is still empty, so the save is refused: the dialog stays open, the
        // banner appears and the field is marked invalid.
        QTest::mouseClick(named(dialog, "saveBatchesButton"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(banner->isVisibleTo(dialog));
        QCOMPARE(named<QLabel>(dialog, "batchErrorMessage")->text(), l10n::tr("managemenu_complete_batch_details"));
        auto *number = named<QLineEdit>(dialog, "batchNumberField");
        QVERIFY(number->property("invalid").toBool());

        // Typing alone clears the mark and the banner, with no second press of save.
        QTest::keyClicks(number, QStringLiteral("B1"));
        QVERIFY(!number->property("invalid").toBool());
        QVERIFY(!banner->isVisibleTo(dialog));

        // Two rows that add up to more than the stock.
        QTest::mouseClick(named(dialog, "addBatchButton"), Qt::LeftButton);
        QCOMPARE(cardsOf(dialog).size(), 2);
        QList<QLineEdit *> quantities;
        // The visibility check matters because a quantity field exists even while its card hides
        // it. Adding the second card shows both fields and splits the 10 kg into 5 and 5.
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>(QStringLiteral("batchQuantityField")))
            if (field->isVisibleTo(dialog))
                quantities << field;
        QCOMPARE(quantities.size(), 2);
        QCOMPARE(quantities.at(0)->text(), QStringLiteral("5"));
        QCOMPARE(quantities.at(1)->text(), QStringLiteral("5"));
        QList<QLineEdit *> numbers = dialog->findChildren<QLineEdit *>(QStringLiteral("batchNumberField"));
        // The new card is recognised by its blank number, which avoids relying on the order in
        // which the fields are found.
        for (QLineEdit *field : numbers)
            if (field->text().isEmpty())
                QTest::keyClicks(field, QStringLiteral("B2"));
        QVERIFY(!banner->isVisibleTo(dialog));
        // The key is added behind the 5 already there, so the rows hold 5 and 52. Their sum of 57
        // is 47 above the stock of 10, which gives the 47 in the banner and the negative figure
        // below.
        QTest::keyClicks(quantities.at(1), QStringLiteral("2"));   // 52
        QVERIFY(banner->isVisibleTo(dialog));
        QCOMPARE(named<QLabel>(dialog, "batchErrorMessage")->text(),
                 l10n::ManageMenuKeys().batchesExceedStock(QStringLiteral("47"), QStringLiteral("kg")));
        QCOMPARE(named<QLabel>(dialog, "batchLeftFigure")->text(), QStringLiteral("\u221247 kg"));
        QTest::mouseClick(named(dialog, "saveBatchesButton"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(m_stock->batches().isEmpty());
        // The refused save left the dialog open, so it has to be closed before the wait below can
        // end.
        dialog->reject();
        QCoro::waitFor(std::move(showing));
        QVERIFY(m_stock->batches().isEmpty());
    }

    void expiryPickerKeepsItsRange()
    {
        auto showing = showBatchExpiryDialog(&m_host, true, m_stock.get(), QStringLiteral("Paneer"));
        QDialog *dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"));
        QVERIFY(dialog);
        auto *expiry = named<QLineEdit>(dialog, "batchExpiryDate");
        QVERIFY(expiry);
        QVERIFY(expiry->text().isEmpty());
        QTest::mouseClick(expiry, Qt::LeftButton);
        QDialog *picker = testsupport::openDialog<QDialog>(QStringLiteral("batchDatePicker"));
        QVERIFY(picker);
        auto *calendar = picker->findChild<QCalendarWidget *>();
        const QDate today = appclock::today();
        QCOMPARE(calendar->minimumDate(), today);
        // The upper end is the first of January thirty years on, not the same day: for any day in
        // 2025 it is 1 January 2055.
        QCOMPARE(calendar->maximumDate(), QDate(today.year() + 30, 1, 1));
        QCOMPARE(calendar->selectedDate(), today);
        const QDate chosen = today.addDays(40);
        calendar->setSelectedDate(chosen);
        picker->accept();
        QTest::qWait(0);
        // The expected text is put together from English month names, whatever the system locale,
        // for example "05 Mar 2027".
        QCOMPARE(expiry->text(), chosen.toString(QStringLiteral("dd")) + u' '
                                     + QLocale(QLocale::English).monthName(chosen.month(), QLocale::ShortFormat) + u' '
                                     + QString::number(chosen.year()));
        // Dismissing the picker keeps the date.
        QTest::mouseClick(expiry, Qt::LeftButton);
        picker = testsupport::openDialog<QDialog>(QStringLiteral("batchDatePicker"));
        QVERIFY(picker);
        QCOMPARE(picker->findChild<QCalendarWidget *>()->selectedDate(), chosen);
        // Another date is selected before the picker is dismissed, so a picker that wrote its
        // selection regardless would show up in the saved expiry date below.
        picker->findChild<QCalendarWidget *>()->setSelectedDate(today);
        picker->reject();
        QTest::qWait(0);

        QTest::keyClicks(named<QLineEdit>(dialog, "batchNumberField"), QStringLiteral("E1"));
        QTest::mouseClick(named(dialog, "saveBatchesButton"), Qt::LeftButton);
        QCoro::waitFor(std::move(showing));
        QCOMPARE(m_stock->batches().size(), 1);
        QCOMPARE(m_stock->batches().first().expiryDate->date(), chosen);
    }

    void pictures()
    {
        // The stored batch covers 6 of the 10 kg. The dialog opens with a second row holding the
        // other 4, which is why two quantity fields are expected from one batch.
        m_stock->setBatches({{QStringLiteral("A-1"), 6, QDateTime(QDate(2025, 1, 2), QTime()), 450.0,
                              QDateTime(QDate(2027, 3, 1), QTime())}});
        for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
            m_host.resize(size);
            QTest::qWait(0);
            auto showing = showBatchExpiryDialog(&m_host, true, m_stock.get(), QStringLiteral("Paneer Tikka"));
            QDialog *dialog = testsupport::openDialog<QDialog>(QStringLiteral("batchExpiryDialog"));
            QVERIFY(dialog);
            QVERIFY(dialog->width() <= 820);
            // At 390 wide this is the tighter limit; at 1280 the cap of 820 above is.
            QVERIFY(dialog->width() <= size.width());
            QList<QLineEdit *> quantities = dialog->findChildren<QLineEdit *>(QStringLiteral("batchQuantityField"));
            QCOMPARE(quantities.size(), 2);
            QCOMPARE(quantities.at(1)->text(), QStringLiteral("4"));
            // Selecting first makes the 1 replace the 4. The rows then hold 6 and 1, so 3 kg are
            // left for the fill button to offer.
            quantities.at(1)->selectAll();
            QTest::keyClicks(quantities.at(1), QStringLiteral("1"));
            QTest::mouseClick(named(dialog, "saveBatchesButton"), Qt::LeftButton);   // shows the errors
            QTest::qWait(0);
            const QList<QPushButton *> fills =
                dialog->findChildren<QPushButton *>(QStringLiteral("fillRemainingButton"));
            QCOMPARE(fills.size(), 2);
            QVERIFY(fills.at(1)->isVisibleTo(dialog));
            QCOMPARE(fills.at(1)->text(), l10n::ManageMenuKeys().addRemaining(QStringLiteral("3 kg")));
            testshot::shoot(dialog, QStringLiteral("batch-dialog-%1").arg(size.width()));
            // Filling adds the remaining 3 to the 1 in that row. With 4 there again nothing is
            // left over, and the button hides.
            QTest::mouseClick(fills.at(1), Qt::LeftButton);
            QCOMPARE(quantities.at(1)->text(), QStringLiteral("4"));
            QVERIFY(!fills.at(1)->isVisibleTo(dialog));
            // Leaving without a save keeps the single stored batch, so the next size starts from
            // the same state.
            dialog->reject();
            QCoro::waitFor(std::move(showing));
        }
    }

private:
    QTemporaryDir m_dir;
    QWidget m_host;
    std::unique_ptr<ItemInventoryController> m_stock;
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestBatchDialog)
#include "tst_batch_dialog.moc"
