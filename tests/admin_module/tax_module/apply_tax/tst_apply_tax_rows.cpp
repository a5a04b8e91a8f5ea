// The record views of the apply-tax screen: which rows and cards the item
// groups give, the amounts each record shows, a tap that switches exactly the
// record tapped (and none that carries a tax of the other type), and a reload
// that keeps the list where it was.
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card_list.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_rules.h"
#include "admin_module/tax_module/widgets/apply_tax/item_tax_table.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "tax_fakes.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace tax;
using applytax::RowKind;

namespace {

// An item record that carries no tax. Prices and tax list stay at the model's defaults, and a size
// that is missing (nullopt) is kept apart from one that is blank ("").
ItemTaxModel sized(int itemId, const QString &name, int sizeId, std::optional<QString> size)
{
    ItemTaxModel record;
    record.itemId = itemId;
    record.itemName = name;
    record.itemSizeId = sizeId;
    record.sizeName = std::move(size);
    record.isTax = false;
    record.isDiffrentTax = false;
    return record;
}

// The tests vary only the amount, given as text; the other member is an empty JSON object.
ItemTaxEntry entry(const QString &amountText)
{
    return {QByteArray("{}"), amountText};
}

// Turns a row's kind into a word, so that a whole row compares as one string such as "size Small"
// and a mismatch prints readably.
QString kindName(RowKind kind)
{
    switch (kind) {
    case RowKind::single:
        return QStringLiteral("single");
    case RowKind::groupHeader:
        return QStringLiteral("heading");
    case RowKind::size:
        return QStringLiteral("size");
    case RowKind::deal:
        return QStringLiteral("deal");
    }
    return {};
}

// The tax chosen in the tap tests. Its id 9 is the last argument expected in each recorded change.
FoodShopTaxModel vat()
{
    FoodShopTaxModel tax;
    tax.foodShopTaxId = 9;
    tax.taxName = QStringLiteral("VAT");
    tax.taxPercentage = 5;
    tax.taxType = 0;
    return tax;
}

}   // namespace

// The window, the preferences and the texts are set up once for the whole run; the repository and
// the provider are new for each data row, so calls and loads start from zero every time.
class TestApplyTaxRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The asset root has to be known before the English texts are loaded from it; the toast
        // check later compares against these texts.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        AppStyle::apply(*qApp);
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        // The store file is set before init(), so preferences are read from and written to the
        // temporary folder and not the user's own.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The currency and the two decimals give the amounts their expected form, such as "Rs.
        // 95.24".
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs."))));
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
        m_window.resize(1280, 800);
        new QVBoxLayout(&m_window);
        m_window.show();
        // Clicks and item rectangles need a window that is really on screen, so the run stops here
        // if it never appears.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        CustomToast::setHost(&m_window);
    }

    // Qt Test runs this before every data row. Toasts of the row before are closed so that the
    // failure texts read later belong to this row alone.
    void init()
    {
        CustomToast::closeAll();
        m_repository = std::make_unique<taxfakes::FakeTaxRepository>(m_client);
        m_provider = std::make_unique<TaxProvider>(*m_repository);
    }

    // Runs after every data row, also after one that failed. Waiting calls are let go first; then
    // the view is deleted, while the provider it refers to still exists. Tests that showed nothing
    // leave m_shown null, and deleting null does nothing.
    void cleanup()
    {
        m_repository->release();
        delete m_shown;
    }

    // Groups follow their first records; an item with a named size gets a
    // heading and a row per size (a blank one as "Standard"), one whose sizes
    // are all blank its first record alone. The caption counts records.
    void rowsFromGroups_data()
    {
        QTest::addColumn<QList<ItemTaxModel>>("records");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named and blank size")
            << QList{sized(1, "Pizza", 11, "Small"), sized(1, "Pizza", 12, "")}
            << QStringList{"heading Pizza", "size Small", "size Standard"} << "Items (2)";
        // The caption is not the row count: both records fall under the single Soup row, yet the
        // caption says 2.
        QTest::newRow("two blank sizes") << QList{sized(2, "Soup", 21, ""), sized(2, "Soup", 22, "  ")}
                                         << QStringList{"single Soup"} << "Items (2)";
        QTest::newRow("no size name at all")
            << QList{sized(3, "Tea", 31, std::nullopt)} << QStringList{"single Tea"} << "Items (1)";
        // Burger comes first, so its group stands first and draws in the record found after Fries:
        // the two sizes end up side by side under one heading.
        QTest::newRow("sizes of one item apart in the list")
            << QList{sized(4, "Burger", 41, "Small"), sized(5, "Fries", 51, std::nullopt),
                     sized(4, "Burger", 42, "Large")}
            << QStringList{"heading Burger", "size Small", "size Large", "single Fries"} << "Items (3)";
        // The id alone does not make a group. Two names under id 6 give two rows, each a single
        // one since its size is blank.
        QTest::newRow("one id, two names") << QList{sized(6, "Cola", 61, ""), sized(6, "Cola Zero", 62, "")}
                                           << QStringList{"single Cola", "single Cola Zero"} << "Items (2)";
    }

    // Runs the same records through the table and the cards and holds both to one expected list,
    // so the two views cannot drift apart in how they group.
    void rowsFromGroups()
    {
        QFETCH(QList<ItemTaxModel>, records);
        QFETCH(QStringList, rows);
        QFETCH(QString, caption);
        ItemTaxTable table(*m_provider, false);
        // The caption's number is handed in separately from the groups, as the count of records
        // before grouping.
        table.setItemGroups(applytax::groupItems(records), int(records.size()));
        QStringList shown;
        QSet<QString> keys;
        for (int row = 0; row < table.rowCount(); ++row) {
            // The first shown text is the row's label: the item name on headings and single rows,
            // the size name on size rows.
            shown << kindName(table.rowAt(row).kind) + QLatin1Char(' ') + table.shownTexts(row).first();
            keys.insert(table.rowAt(row).key);
        }
        QCOMPARE(shown, rows);
        // A set drops duplicates, so equal sizes mean that no two rows share a key.
        QCOMPARE(keys.size(), table.rowCount());
        QCOMPARE(table.captionText(0), caption);

        // The cards group the same way.
        ApplyTaxCardList cards(*m_provider);
        cards.setItemGroups(applytax::groupItems(records));
        QStringList carded;
        for (int card = 0; card < cards.cardCount(); ++card) {
            const ApplyTaxCard &shownCard = cards.card(card);
            // Only a card with several sizes has a heading line; on a single card the part's own
            // label carries the item name. Written this way, the cards spell out the same strings
            // as the table rows.
            if (shownCard.kind() == ApplyTaxCard::Kind::multiSize)
                carded << QStringLiteral("heading ") + shownCard.heading();
            for (const ApplyTaxCard::Part &part : shownCard.parts())
                carded << (shownCard.kind() == ApplyTaxCard::Kind::multiSize ? QStringLiteral("size ")
                                                                             : QStringLiteral("single "))
                              + part.label;
        }
        QCOMPARE(carded, rows);
    }

    // The sum of the entries' amounts as decimal numbers; an entry whose
    // amount is missing or not a number counts nothing.
    void itemTaxAmount_data()
    {
        QTest::addColumn<std::optional<QList<ItemTaxEntry>>>("entries");
        QTest::addColumn<double>("expected");
        QTest::newRow("one amount") << std::optional(QList{entry("4.76")}) << 4.76;
        QTest::newRow("amount sent as text") << std::optional(QList{entry("12.5")}) << 12.5;
        // 5 + 2.5 gives 7.5: all entries count, not just the first.
        QTest::newRow("several") << std::optional(QList{entry("5"), entry("2.5")}) << 7.5;
        // The bad entry adds 0 and the sum goes on: 0 + 3 = 3.
        QTest::newRow("not a number counts 0") << std::optional(QList{entry("abc"), entry("3")}) << 3.0;
        QTest::newRow("missing amount counts 0") << std::optional(QList{entry("")}) << 0.0;
        // No list at all, as opposed to a list with an empty amount; both come to 0.
        QTest::newRow("no list") << std::optional<QList<ItemTaxEntry>>() << 0.0;
    }

    void itemTaxAmount()
    {
        QFETCH(std::optional<QList<ItemTaxEntry>>, entries);
        QFETCH(double, expected);
        ItemTaxModel record = sized(1, "Pizza", 11, std::nullopt);
        record.taxList = entries;
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the sum does
        // not fail the test.
        QCOMPARE(applytax::taxAmount(record), expected);
    }

    // Base is the net price; the net amount depends on the record's own type.
    void itemAmounts_data()
    {
        // Type 1 is inclusive and type 0 exclusive. The shown texts are base, tax and net amount,
        // in that order.
        QTest::addColumn<std::optional<int>>("taxType");
        QTest::addColumn<std::optional<double>>("itemPrice");
        QTest::addColumn<std::optional<double>>("netPrice");
        QTest::addColumn<std::optional<double>>("finalAmount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QStringList>("shown");
        // The tax is already inside the price: 95.24 + 4.76 = 100.00, which is also the net amount
        // shown.
        QTest::newRow("inclusive") << std::optional(1) << std::optional(100.0) << std::optional(95.24)
                                   << std::optional(100.0) << "4.76"
                                   << QStringList{"Rs. 95.24", "Rs. 4.76", "Rs. 100.00"};
        // The tax comes on top: base 100.00 and tax 5.00 give the final amount of 105.00.
        QTest::newRow("exclusive") << std::optional(0) << std::optional(100.0) << std::optional(100.0)
                                   << std::optional(105.0) << "5"
                                   << QStringList{"Rs. 100.00", "Rs. 5.00", "Rs. 105.00"};
        // A final amount of 105 is present but not used, because without a type the record shows
        // its net price of 100.
        QTest::newRow("no type: the net price")
            << std::optional<int>() << std::optional(100.0) << std::optional(100.0) << std::optional(105.0) << "5"
            << QStringList{"Rs. 100.00", "Rs. 5.00", "Rs. 100.00"};
        // An item's missing final amount shows as 0.00 and is not worked out as 80 + 4. Deals
        // differ here: they add price and taxes.
        QTest::newRow("exclusive without final amount")
            << std::optional(0) << std::optional(80.0) << std::optional(80.0) << std::optional<double>() << "4"
            << QStringList{"Rs. 80.00", "Rs. 4.00", "Rs. 0.00"};
        QTest::newRow("inclusive without prices")
            << std::optional(1) << std::optional<double>() << std::optional<double>() << std::optional<double>() << ""
            << QStringList{"Rs. 0.00", "Rs. 0.00", "Rs. 0.00"};
    }

    // Puts one record with a single tax entry into both views and expects the same three texts
    // from each.
    void itemAmounts()
    {
        QFETCH(std::optional<int>, taxType);
        QFETCH(std::optional<double>, itemPrice);
        QFETCH(std::optional<double>, netPrice);
        QFETCH(std::optional<double>, finalAmount);
        QFETCH(QString, tax);
        QFETCH(QStringList, shown);
        ItemTaxModel record = sized(1, "Pizza", 11, std::nullopt);
        record.taxType = taxType;
        record.itemPrice = itemPrice;
        record.netPrice = netPrice;
        record.finalAmount = finalAmount;
        record.taxList = QList{entry(tax)};
        ItemTaxTable table(*m_provider, false);
        table.setItemGroups({{record}}, 1);
        // The first text is the name, so the three amounts start at index 1.
        QCOMPARE(table.shownTexts(0).mid(1, 3), shown);
        ApplyTaxCardList cards(*m_provider);
        cards.setItemGroups({{record}});
        const ApplyTaxCard::Part part = cards.card(0).parts().first();
        QCOMPARE((QStringList{part.base, part.tax, part.net}), shown);
    }

    // Same three texts as for items, but a deal's taxes come as numbers, and missing values fall
    // back on the deal price where an item would show 0.00.
    void dealAmounts_data()
    {
        QTest::addColumn<std::optional<int>>("taxType");
        QTest::addColumn<double>("dealPrice");
        QTest::addColumn<std::optional<double>>("netPrice");
        QTest::addColumn<std::optional<double>>("finalAmount");
        QTest::addColumn<QList<double>>("taxes");
        QTest::addColumn<QStringList>("shown");
        // The taxes add up to 10 + 8 = 18, and with no final amount the net is 200 + 18 = 218.
        QTest::newRow("exclusive without final amount: price and taxes")
            << std::optional(0) << 200.0 << std::optional(200.0) << std::optional<double>() << QList{10.0, 8.0}
            << QStringList{"Rs. 200.00", "Rs. 18.00", "Rs. 218.00"};
        // A final amount that is present is taken as it is: 210.
        QTest::newRow("exclusive with final amount")
            << std::optional(0) << 200.0 << std::optional(200.0) << std::optional(210.0) << QList{10.0}
            << QStringList{"Rs. 200.00", "Rs. 10.00", "Rs. 210.00"};
        // Base and tax split the deal price: 142.86 + 7.14 = 150.00.
        QTest::newRow("inclusive: the deal price")
            << std::optional(1) << 150.0 << std::optional(142.86) << std::optional(150.0) << QList{7.14}
            << QStringList{"Rs. 142.86", "Rs. 7.14", "Rs. 150.00"};
        // With neither type, net price nor taxes, the deal price of 120 serves as both base and
        // net amount, and the tax is 0.00.
        QTest::newRow("no net price: the deal price as base")
            << std::optional<int>() << 120.0 << std::optional<double>() << std::optional<double>() << QList<double>()
            << QStringList{"Rs. 120.00", "Rs. 0.00", "Rs. 120.00"};
    }

    void dealAmounts()
    {
        QFETCH(std::optional<int>, taxType);
        QFETCH(double, dealPrice);
        QFETCH(std::optional<double>, netPrice);
        QFETCH(std::optional<double>, finalAmount);
        QFETCH(QList<double>, taxes);
        QFETCH(QStringList, shown);
        DealTaxModel deal;
        deal.dealId = 3;
        deal.dealName = QStringLiteral("Family Meal");
        deal.dealPrice = dealPrice;
        deal.taxType = taxType;
        deal.netPrice = netPrice;
        deal.finalAmount = finalAmount;
        // Without taxes the deal's list is left as the model makes it, not set to an empty one.
        if (!taxes.isEmpty()) {
            QList<TaxList> list;
            for (const double amount : taxes)
                list.append(TaxList{amount});
            deal.taxList = list;
        }
        // The second argument makes it the deals table, which also changes the caption from
        // "Items" to "Deals".
        ItemTaxTable table(*m_provider, true);
        table.setDeals({deal}, 1);
        QCOMPARE(table.shownTexts(0).mid(1, 3), shown);
        QCOMPARE(table.captionText(0), QStringLiteral("Deals (1)"));
        ApplyTaxCardList cards(*m_provider);
        cards.setDeals({deal});
        const ApplyTaxCard::Part part = cards.card(0).parts().first();
        QCOMPARE((QStringList{part.base, part.tax, part.net}), shown);
    }

    // A tap on a row or its tick box, or on a card's part, applies the tax to
    // that record alone when it is not applied and takes it off when it is; a
    // record with a tax of the other type is refused on the spot, its box
    // never ticked.
    void tapSwitchesThatRecord_data()
    {
        // An empty call name marks the rows where the tap must be refused and nothing may reach
        // the repository.
        QTest::addColumn<bool>("cards");
        QTest::addColumn<bool>("deal");
        QTest::addColumn<bool>("onTickBox");
        QTest::addColumn<std::optional<bool>>("isTax");
        QTest::addColumn<bool>("otherType");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("args");
        // Expected arguments in the order the fake notes them: item 7, size 72, tax 9 for a size,
        // and deal 3, tax 9 for a deal.
        const QStringList size{"7", "72", "9"};
        const QStringList deal{"3", "9"};
        // Each case runs once per view, 14 rows in all; the prefix keeps their names apart.
        for (const bool cards : {false, true}) {
            const QByteArray view = cards ? "cards, " : "table, ";
            QTest::newRow(view + "size not applied")
                << cards << false << false << std::optional(false) << false << "addTaxWithTaxID" << size;
            // An unset is_tax counts as not applied, so the tap adds the tax.
            QTest::newRow(view + "size without is_tax, tick box")
                << cards << false << true << std::optional<bool>() << false << "addTaxWithTaxID" << size;
            QTest::newRow(view + "size applied")
                << cards << false << false << std::optional(true) << false << "deleteTaxDetailsWithSize" << size;
            // isTax is true here, and still the box must be unticked and the tap refused: the
            // other type outweighs it.
            QTest::newRow(view + "size of the other type")
                << cards << false << false << std::optional(true) << true << QString() << QStringList();
            QTest::newRow(view + "deal not applied")
                << cards << true << true << std::optional(false) << false << "addTaxWithDealID" << deal;
            QTest::newRow(view + "deal applied")
                << cards << true << false << std::optional(true) << false << "deleteTaxDetailsWithDeal" << deal;
            QTest::newRow(view + "deal of the other type")
                << cards << true << false << std::optional(false) << true << QString() << QStringList();
        }
    }

    void tapSwitchesThatRecord()
    {
        QFETCH(bool, cards);
        QFETCH(bool, deal);
        QFETCH(bool, onTickBox);
        QFETCH(std::optional<bool>, isTax);
        QFETCH(bool, otherType);
        QFETCH(QString, call);
        QFETCH(QStringList, args);
        // Pizza's second size is the record under test; Small stays as it is.
        ItemTaxModel large = sized(7, "Pizza", 72, "Large");
        large.isTax = isTax;
        large.isDiffrentTax = otherType;
        DealTaxModel meal;
        meal.dealId = 3;
        meal.dealName = QStringLiteral("Family Meal");
        meal.dealPrice = 200;
        // A deal's flag is a plain bool, so the unset case becomes false.
        meal.isTax = isTax.value_or(false);
        meal.isDiffrentTax = otherType;
        // Small comes first and is there to catch a tap that hits the wrong record: a call with
        // size 71 would not match the expected arguments.
        const QList<QList<ItemTaxModel>> groups{{sized(7, "Pizza", 71, "Small"), large}};
        QRect target;
        QWidget *viewport = nullptr;
        bool ticked = false;
        if (cards) {
            m_window.resize(400, 800);
            auto *list = new ApplyTaxCardList(*m_provider, &m_window);
            // Shown before any rectangle is asked for, since the layout gives the view its size
            // only then.
            show(list);
            list->setTax(vat());
            if (deal)
                list->setDeals({meal});
            else
                list->setItemGroups(groups);
            // Parts count from 0 within the card, without the heading: Small is 0 and Large is 1.
            // A deal card has one part.
            const int part = deal ? 0 : 1;
            target = onTickBox ? list->tickRect(0, part) : list->partRect(0, part);
            viewport = list->view()->viewport();
            ticked = list->card(0).parts().at(part).ticked;
        } else {
            m_window.resize(1280, 800);
            auto *table = new ItemTaxTable(*m_provider, deal, &m_window);
            show(table);
            table->setTax(vat());
            if (deal) {
                // The table is given what a tap on a deal does; here that is toggleDeal() with the
                // same tax as set above.
                table->setDealAction(
                    [this](const DealTaxModel &tapped) { applytax::toggleDeal(*m_provider, tapped, vat()); });
                table->setDeals({meal}, 1);
            } else {
                table->setItemGroups(groups, 2);
            }
            // The heading counts as a row here: heading 0, Small 1, Large 2. A deals table has no
            // heading, so the deal is row 0.
            const int row = deal ? 0 : 2;
            target = onTickBox ? table->tickRect(row) : table->rowRect(row);
            viewport = table->view()->viewport();
            ticked = deal ? applytax::isTicked(table->rowAt(row).deal) : applytax::isTicked(table->rowAt(row).item);
        }
        // A click outside the viewport would hit nothing, and the refused cases would then pass
        // their no-call check for the wrong reason.
        QVERIFY(viewport->rect().contains(target));
        // Read before the click: ticked only if the tax is applied and is not of the other type.
        QCOMPARE(ticked, isTax.value_or(false) && !otherType);

        QTest::mouseClick(viewport, Qt::LeftButton, {}, target.center());
        // The change and the reload run as coroutines, so the event loop has to turn until both
        // flags are down again.
        QTRY_VERIFY(!m_provider->isApplying() && !m_provider->isRemoving());
        if (call.isEmpty()) {
            // Refused means both: no change asked for, and exactly one failure toast that says
            // why.
            QVERIFY(m_repository->calls.isEmpty());
            QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{l10n::tr("other_type_of_tax_applied")});
            return;
        }
        // Exactly one change, so neither a double switch nor one for the other size goes
        // unnoticed.
        QCOMPARE(m_repository->calls.size(), 1);
        QCOMPARE(m_repository->calls.first().name, call);
        QCOMPARE(m_repository->calls.first().args, args);
        // The lists were loaded again for the chosen tax.
        QCOMPARE(m_repository->loads, 1);
    }

    // Headings take no taps.
    void headingIsInert()
    {
        // A blank size next to a named one still gives a heading, so row 0 is what the click has
        // to land on; the kind is checked first to make sure of it.
        m_window.resize(1280, 800);
        auto *table = new ItemTaxTable(*m_provider, false, &m_window);
        show(table);
        table->setItemGroups({{sized(7, "Pizza", 71, "Small"), sized(7, "Pizza", 72, "")}}, 2);
        QCOMPARE(table->rowAt(0).kind, RowKind::groupHeader);
        // An empty rectangle stands for no tick box.
        QVERIFY(table->tickRect(0).isEmpty());
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, table->rowRect(0).center());
        // Gives anything the click may have queued a chance to run before the checks that nothing
        // happened.
        QCoreApplication::processEvents();
        QVERIFY(m_repository->calls.isEmpty());
        QVERIFY(!m_provider->isApplying());
    }

    // A reload that changes one record updates its row in place: the list
    // stays scrolled where it was.
    void reloadKeepsThePlace_data()
    {
        QTest::addColumn<bool>("cards");
        QTest::newRow("table") << false;
        QTest::newRow("cards") << true;
    }

    // Loads the list, scrolls down, loads it again with one record changed, and expects the same
    // scroll position and the same number of rows.
    void reloadKeepsThePlace()
    {
        QFETCH(bool, cards);
        QList<ItemTaxModel> records;
        // 40 items with two named sizes each make 80 records, and in the table 120 rows with the
        // headings: enough to scroll far.
        for (int item = 1; item <= 40; ++item)
            records << sized(item, QStringLiteral("Item %1").arg(item), item * 10, "Regular")
                    << sized(item, QStringLiteral("Item %1").arg(item), item * 10 + 1, "Large");
        QTableView *view = nullptr;
        // Lets both views go through the same steps below, although only the table takes a record
        // count.
        std::function<void(const QList<ItemTaxModel> &)> load;
        m_window.resize(cards ? 400 : 1280, 800);
        if (cards) {
            auto *list = new ApplyTaxCardList(*m_provider, &m_window);
            show(list);
            view = list->view();
            load = [list](const QList<ItemTaxModel> &all) { list->setItemGroups(applytax::groupItems(all)); };
        } else {
            auto *table = new ItemTaxTable(*m_provider, false, &m_window);
            show(table);
            view = table->view();
            load = [table](const QList<ItemTaxModel> &all) {
                table->setItemGroups(applytax::groupItems(all), int(all.size()));
            };
        }
        load(records);
        QCoreApplication::processEvents();
        QScrollBar *bar = view->verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so a shorter list would not stop at 1000.
        // Being clear of the end also means that the position is not held there by the clamp.
        QVERIFY(bar->maximum() > 1000);
        bar->setValue(1000);
        const int rows = view->model()->rowCount();
        // Records come in pairs, so index 41 is the second of item 21: its Large size, id 211.
        // Grouping does not depend on isTax, so the rows must stay the same.
        records[41].isTax = true;
        load(records);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 1000);
        QCOMPARE(view->model()->rowCount(), rows);
    }

private:
    // Puts the widget under test into the shared window and lets the layout run, so that its
    // rectangles are valid on return. Meant for one widget per test row: cleanup() deletes only
    // the last one shown.
    void show(QWidget *widget)
    {
        m_shown = widget;
        m_window.layout()->addWidget(widget);
        widget->show();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    // Becomes null by itself when the widget is deleted, so a later cleanup() cannot delete it
    // twice.
    QPointer<QWidget> m_shown;
    // Members are destroyed in reverse order: the provider goes before the repository it refers
    // to, and the repository before this client.
    ApiClient m_client{ApiSettings()};
    std::unique_ptr<taxfakes::FakeTaxRepository> m_repository;
    std::unique_ptr<TaxProvider> m_provider;
};

// Supplies main() with the application object that qApp stands for in initTestCase(). The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestApplyTaxRows)
#include "tst_apply_tax_rows.moc"
