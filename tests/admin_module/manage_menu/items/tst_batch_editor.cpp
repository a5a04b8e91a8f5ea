// The batch dialog's rows: how the opening stock is first divided, how a
// new batch splits the last one, the row rules and the stock difference
// that stop a save, the batches a save gives, and which edits notify.
#include "admin_module/manage_menu/items/form/batch_editor_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "localization/app_localizations.h"

#include <QSignalSpy>
#include <QTest>

using namespace manageitem;

namespace {

// A fixed day handed to each editor, so the date rules give the same result whenever the tests
// run.
const QDate kToday(2026, 3, 10);
// Stands for "no expiry" in the day offsets of rowRules_data; it must stay outside the offsets
// used there as real dates.
constexpr int kNoExpiry = 9999;

// Dates are set at midnight, the form in which submit hands them back. The default purchase date
// lies in the past, so it does not break the rule on future purchases.
InventoryBatch stored(const char *number, double quantity, QDate purchased = kToday.addDays(-2),
                      std::optional<double> cost = std::nullopt, std::optional<QDate> expires = std::nullopt)
{
    InventoryBatch made;
    made.batchNumber = QString::fromUtf8(number);
    made.quantity = quantity;
    made.purchaseDate = QDateTime(purchased, QTime(0, 0));
    made.purchaseCost = cost;
    if (expires)
        made.expiryDate = QDateTime(*expires, QTime(0, 0));
    return made;
}

// All batches share the number S, which the duplicate rule would reject, so use this only where
// the rows are not checked or submitted.
QList<InventoryBatch> storedQuantities(const QList<double> &quantities)
{
    QList<InventoryBatch> out;
    for (double quantity : quantities)
        out.append(stored("S", quantity));
    return out;
}

// Compares the texts and not the parsed numbers, so rounding shows and a blank row differs from
// one with 0.
QStringList quantityTexts(const BatchEditorController &editor)
{
    QStringList texts;
    for (const BatchDraft &row : editor.rows())
        texts << row.quantity->text();
    return texts;
}

// Any name not matched above the last line reads the expiry error, so a misspelt field in a data
// row would be compared with that.
std::optional<QString> fieldError(const BatchRowErrors &errors, const QString &field)
{
    if (field == QLatin1String("number"))
        return errors.number;
    if (field == QLatin1String("quantity"))
        return errors.quantity;
    if (field == QLatin1String("purchaseDate"))
        return errors.purchaseDate;
    if (field == QLatin1String("cost"))
        return errors.cost;
    return errors.expiryDate;
}

}   // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. A new test has to be declared here to run.
class TestBatchEditor : public QObject {
    Q_OBJECT

private slots:
    void creation_data();
    void creation();
    void addBatch_data();
    void addBatch();
    void newRowFollowsLast();
    void removeAndFill();
    void rowRules_data();
    void rowRules();
    void stockDifference_data();
    void stockDifference();
    void failedSaveShowsErrors();
    void submit();
    void singleRowHoldsAllStock();
};

void TestBatchEditor::creation_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<double>>("batches");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("assigned");
    QTest::addColumn<double>("remaining");
    QTest::newRow("no batches: one row of all") << 10.0 << QList<double>{} << QStringList{"10"} << 10.0 << 0.0;
    QTest::newRow("4 and 3 of 10: a third row of 3")
        << 10.0 << QList<double>{4, 3} << QStringList{"4", "3", "3"} << 10.0 << 0.0;
    // Too much stock is kept as stored: 6 + 6 = 12 gives a remaining of -2, with no third row and
    // no row cut down.
    QTest::newRow("6 and 6 of 10: over by 2") << 10.0 << QList<double>{6, 6} << QStringList{"6", "6"} << 12.0 << -2.0;
    // 0 and -1 are dropped, and the 4 that is left covers the total, so no row is added for a
    // rest.
    QTest::newRow("empty batches left out") << 4.0 << QList<double>{0, -1, 4} << QStringList{"4"} << 4.0 << 0.0;
    QTest::newRow("fractions") << 10.0 << QList<double>{2.5} << QStringList{"2.5", "7.5"} << 10.0 << 0.0;
    // 0.3334 is shown as 0.333 and the rest as 0.667, which together make exactly 1, so rounding
    // leaves nothing over.
    QTest::newRow("three decimals left") << 1.0 << QList<double>{0.3334} << QStringList{"0.333", "0.667"} << 1.0 << 0.0;
}

void TestBatchEditor::creation()
{
    QFETCH(double, total);
    QFETCH(QList<double>, batches);
    QFETCH(QStringList, rows);
    QFETCH(double, assigned);
    QFETCH(double, remaining);
    const BatchEditorController editor(std::nullopt, storedQuantities(batches), false, QStringLiteral("kg"), total,
                                       kToday);
    QCOMPARE(quantityTexts(editor), rows);
    QCOMPARE(editor.assigned(), assigned);
    QCOMPARE(editor.remaining(), remaining);
    QVERIFY(!editor.showErrors());
    // At creation the keys count up from 0 in row order. They match the index only until a row is
    // removed, as removeAndFill shows.
    for (qsizetype i = 0; i < editor.rows().size(); ++i)
        QCOMPARE(editor.rows()[i].key, int(i));
}

void TestBatchEditor::addBatch_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<double>>("batches");
    QTest::addColumn<QStringList>("rows");
    // With nothing left to assign, the last row is split. A whole quantity stays whole and the old
    // row keeps the larger part, so 7 gives 4 and 3.
    QTest::newRow("single 7") << 7.0 << QList<double>{} << QStringList{"4", "3"};
    QTest::newRow("single 5") << 5.0 << QList<double>{} << QStringList{"3", "2"};
    // A whole split of 1 would leave the new row nothing, so the old row keeps its 1 and the new
    // one starts blank.
    QTest::newRow("single 1 cannot split") << 1.0 << QList<double>{} << QStringList{"1", ""};
    // A quantity that is already a fraction is halved exactly, so 2.5 gives 1.25 twice.
    QTest::newRow("single 2.5 halves") << 2.5 << QList<double>{} << QStringList{"1.25", "1.25"};
    // Only the last row gives up stock: the second 6 becomes 3 and 3, the first stays, and the
    // excess of 2 remains.
    QTest::newRow("nothing left: the last splits") << 10.0 << QList<double>{6, 6} << QStringList{"6", "3", "3"};
    QTest::newRow("a last row of 1 cannot split") << 2.0 << QList<double>{1, 1} << QStringList{"1", "1", ""};
}

void TestBatchEditor::addBatch()
{
    QFETCH(double, total);
    QFETCH(QList<double>, batches);
    QFETCH(QStringList, rows);
    BatchEditorController editor(std::nullopt, storedQuantities(batches), false, QStringLiteral("kg"), total, kToday);
    QSignalSpy changed(&editor, &BatchEditorController::changed);
    editor.addBatch();
    QCOMPARE(quantityTexts(editor), rows);
    // Splitting alters one row and adds another, yet listeners are told once.
    QCOMPARE(changed.count(), 1);
}

void TestBatchEditor::newRowFollowsLast()
{
    // Stock left over goes to the new row; it copies the last row's cost
    // and purchase date, not its number or expiry.
    BatchEditorController editor(4.5, {stored("A", 4), stored("B", 6, kToday.addDays(-5), 2.0, kToday.addDays(9))},
                                 true, QStringLiteral("kg"), 10, kToday);
    // The rows now hold 2 + 6 of 10, so 2 are free and the last row need not be split.
    editor.rows()[0].quantity->setText(QStringLiteral("2"));
    QCOMPARE(editor.remaining(), 2.0);
    editor.addBatch();
    QCOMPARE(quantityTexts(editor), (QStringList{"2", "6", "2"}));
    const BatchDraft &added = editor.rows().last();
    QCOMPARE(added.key, 2);
    QCOMPARE(added.number->text(), QString());
    // The cost comes from the last row, not from the default cost of 4.5 given to the editor.
    QCOMPARE(added.cost->text(), QStringLiteral("2"));
    QCOMPARE(added.purchaseDate, kToday.addDays(-5));
    QVERIFY(!added.expiryDate);
    QCOMPARE(editor.assigned(), 10.0);
}

void TestBatchEditor::removeAndFill()
{
    BatchEditorController editor(std::nullopt, storedQuantities({4, 6}), false, QStringLiteral("kg"), 10, kToday);
    // 4 + 3 leaves 3 of the 10 free.
    editor.rows()[1].quantity->setText(QStringLiteral("3"));
    QCOMPARE(editor.remaining(), 3.0);
    // The free stock is added to what the row already holds: 4 + 3 = 7.
    editor.fillRemaining(0);
    QCOMPARE(quantityTexts(editor), (QStringList{"7", "3"}));
    QCOMPARE(editor.remaining(), 0.0);
    // With nothing left to assign, filling a row does not change it.
    editor.fillRemaining(1);
    QCOMPARE(quantityTexts(editor), (QStringList{"7", "3"}));

    // Down to one row: it holds the whole stock again, and stays.
    editor.rows()[1].quantity->setText(QStringLiteral("1"));
    // Created after the edit above, so it counts only what the removals emit.
    QSignalSpy assigned(&editor, &BatchEditorController::assignedChanged);
    editor.removeBatch(0);
    QCOMPARE(editor.rows().size(), 1);
    // The remaining row keeps its key although its index is now 0. Errors are looked up by key, so
    // they stay with their row.
    QCOMPARE(editor.rows()[0].key, 1);
    // The text of this row said 1, but a single row counts as the whole stock of 10. That moves
    // the assigned sum from 8 to 10, hence the one signal below.
    QCOMPARE(editor.quantityOf(0), 10.0);
    QCOMPARE(editor.assigned(), 10.0);
    QCOMPARE(assigned.count(), 1);
    // The last row cannot be removed, and an index past the end is ignored; quantityOf answers 0
    // for such an index.
    editor.removeBatch(0);
    editor.removeBatch(7);
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.quantityOf(3), 0.0);
}

void TestBatchEditor::rowRules_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<int>("purchased");   // days from today
    QTest::addColumn<int>("expires");     // days from today, kNoExpiry for none
    QTest::addColumn<bool>("requireExpiry");
    QTest::addColumn<QString>("field");   // the failing field of the second row, empty when none
    QTest::addColumn<QString>("key");
    // The first row, A-1 with 5, always passes.
    QTest::newRow("valid") << "B-1"
                           << "5"
                           << "" << -1 << 10 << true << ""
                           << "";
    QTest::newRow("blank number") << "  "
                                  << "5"
                                  << "" << -1 << 10 << true << "number"
                                  << "managemenu_enter_batch_number";
    // The leading space and the case are both ignored, so this equals A-1 in the first row.
    QTest::newRow("number used above, other case") << " a-1"
                                                   << "5"
                                                   << "" << -1 << 10 << true << "number"
                                                   << "managemenu_batch_number_already_used";
    QTest::newRow("blank quantity") << "B-1"
                                    << " "
                                    << "" << -1 << 10 << true << "quantity"
                                    << "managemenu_enter_quantity";
    // Text that does not parse gives the same message as a blank; -2 and 0 below do parse and get
    // the message about being above zero.
    QTest::newRow("quantity not a number") << "B-1"
                                           << "five"
                                           << "" << -1 << 10 << true << "quantity"
                                           << "managemenu_enter_quantity";
    QTest::newRow("negative quantity") << "B-1"
                                       << "-2"
                                       << "" << -1 << 10 << true << "quantity"
                                       << "managemenu_quantity_must_be_above_zero";
    QTest::newRow("zero quantity") << "B-1"
                                   << "0"
                                   << "" << -1 << 10 << true << "quantity"
                                   << "managemenu_quantity_must_be_above_zero";
    QTest::newRow("bought tomorrow") << "B-1"
                                     << "5"
                                     << "" << 1 << 10 << true << "purchaseDate"
                                     << "managemenu_purchase_date_in_future";
    QTest::newRow("bought today") << "B-1"
                                  << "5"
                                  << "" << 0 << 10 << true << ""
                                  << "";
    // The expiry lies after the purchase five days ago, so only the comparison with today fails.
    QTest::newRow("expired yesterday") << "B-1"
                                       << "5"
                                       << "" << -5 << -1 << true << "expiryDate"
                                       << "managemenu_expiry_date_passed";
    // An expiry date counts as passed only from the next day on, so today is still accepted.
    QTest::newRow("expiring today, bought earlier") << "B-1"
                                                    << "5"
                                                    << "" << -3 << 0 << true << ""
                                                    << "";
    // The expiry has to be later than the purchase; the same day is refused, even though today by
    // itself is a valid expiry.
    QTest::newRow("expiring on the purchase date") << "B-1"
                                                   << "5"
                                                   << "" << 0 << 0 << true << "expiryDate"
                                                   << "managemenu_expiry_must_be_after_purchase";
    // The purchase date is in the future here as well, but the test compares only the error of the
    // field named in the row.
    QTest::newRow("expiring before the purchase date") << "B-1"
                                                       << "5"
                                                       << "" << 5 << 2 << true << "expiryDate"
                                                       << "managemenu_expiry_must_be_after_purchase";
    QTest::newRow("no expiry") << "B-1"
                               << "5"
                               << "" << -1 << kNoExpiry << true << "expiryDate"
                               << "managemenu_enter_expiry_date";
    // Yesterday would fail as an expiry date, so this shows that the expiry rules are off as a
    // whole when expiry is not required, not just the one against a blank.
    QTest::newRow("expiry not required") << "B-1"
                                         << "5"
                                         << "" << -1 << -1 << false << ""
                                         << "";
    // A cost may be 0, unlike a quantity, and the blank cost in the other rows passes too.
    QTest::newRow("cost 0") << "B-1"
                            << "5"
                            << "0" << -1 << 10 << true << ""
                            << "";
    QTest::newRow("negative cost") << "B-1"
                                   << "5"
                                   << "-1" << -1 << 10 << true << "cost"
                                   << "managemenu_enter_valid_cost";
    QTest::newRow("cost not a number") << "B-1"
                                       << "5"
                                       << "1.2.3" << -1 << 10 << true << "cost"
                                       << "managemenu_enter_valid_cost";
}

void TestBatchEditor::rowRules()
{
    QFETCH(QString, number);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(int, purchased);
    QFETCH(int, expires);
    QFETCH(bool, requireExpiry);
    QFETCH(QString, field);
    QFETCH(QString, key);
    const std::optional<QDate> expiry =
        expires == kNoExpiry ? std::nullopt : std::optional<QDate>(kToday.addDays(expires));
    // The rows start at 5 + 5 of 10, so no stock difference gets in the way when the row under
    // test is valid.
    BatchEditorController editor(std::nullopt,
                                 {stored("A-1", 5, kToday.addDays(-5), std::nullopt, kToday.addDays(30)),
                                  stored("B", 5, kToday.addDays(purchased), std::nullopt, expiry)},
                                 requireExpiry, QStringLiteral("kg"), 10, kToday);
    const BatchDraft &row = editor.rows()[1];
    row.number->setText(number);
    row.quantity->setText(quantity);
    row.cost->setText(cost);

    const BatchCheck check = editor.check();
    // A repeated number is reported on the later row only, so the first row stays free of errors
    // even in the duplicate case.
    QVERIFY(!check.errors.contains(editor.rows()[0].key));
    QCOMPARE(check.errors.contains(row.key), !field.isEmpty());
    if (field.isEmpty()) {
        QCOMPARE(check.message, std::nullopt);
        return;
    }
    QCOMPARE(fieldError(check.errors.value(row.key), field), l10n::tr(key));
    // Row errors come before the stock difference. With a quantity of 0 the rows hold 5 of 10, yet
    // the message asks for the batch details and not for the missing 5.
    QCOMPARE(check.message, l10n::tr("managemenu_complete_batch_details"));
}

void TestBatchEditor::stockDifference_data()
{
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QString>("message");
    const QString remaining = l10n::tr("managemenu_assign_remaining_stock")
                                  .replace(QStringLiteral("{quantity}"), QStringLiteral("1.5"))
                                  .replace(QStringLiteral("{unit}"), QStringLiteral("kg"))
                                  .replace(QStringLiteral("{total}"), QStringLiteral("10"));
    // The excess is shown as a positive 2, although remaining() gives -2 for the same rows.
    const QString exceed = l10n::tr("managemenu_batches_exceed_stock")
                               .replace(QStringLiteral("{quantity}"), QStringLiteral("2"))
                               .replace(QStringLiteral("{unit}"), QStringLiteral("kg"));
    QTest::newRow("adds up") << QStringList{"4", "6"} << "";
    // The sum is judged at three decimals, so 3.3334 and 6.6666 cover the 10.
    QTest::newRow("adds up to 3 decimals") << QStringList{"3.3334", "6.6666"} << "";
    // 4 + 4.5 = 8.5, which is 1.5 short of 10.
    QTest::newRow("short") << QStringList{"4", "4.5"} << remaining;
    QTest::newRow("over") << QStringList{"6", "6"} << exceed;
}

void TestBatchEditor::stockDifference()
{
    QFETCH(QStringList, quantities);
    QFETCH(QString, message);
    // Both rows are valid and expiry is not required, so only the sum of the quantities can
    // produce a message.
    BatchEditorController editor(std::nullopt, {stored("A", 4), stored("B", 6)}, false, QStringLiteral("kg"), 10,
                                 kToday);
    for (qsizetype i = 0; i < quantities.size(); ++i)
        editor.rows()[i].quantity->setText(quantities[i]);
    const BatchCheck check = editor.check();
    // A wrong sum belongs to no single row, so it appears in the message while the row errors stay
    // empty.
    QVERIFY(check.errors.isEmpty());
    // A missing message is compared as an empty string, which is how the data rows write "no
    // message".
    QCOMPARE(check.message.value_or(QString()), message);
}

void TestBatchEditor::failedSaveShowsErrors()
{
    // Stored 6 and 6 against 10: the save is refused with the excess.
    BatchEditorController editor(std::nullopt, {stored("A", 6), stored("B", 6)}, false, QStringLiteral("kg"), 10,
                                 kToday);
    QSignalSpy changed(&editor, &BatchEditorController::changed);
    QSignalSpy assigned(&editor, &BatchEditorController::assignedChanged);
    editor.rows()[0].number->setText(QStringLiteral("A-2"));
    editor.rows()[0].cost->setText(QStringLiteral("3"));
    // Before the first refused save, edits to the number and cost do not emit changed.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.remaining(), -2.0);

    // A refused submit returns no batches, turns the errors on and emits changed once.
    QVERIFY(!editor.submit());
    QVERIFY(editor.showErrors());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.check().message, l10n::tr("managemenu_batches_exceed_stock")
                                         .replace(QStringLiteral("{quantity}"), QStringLiteral("2"))
                                         .replace(QStringLiteral("{unit}"), QStringLiteral("kg")));

    // From now on every field notifies; the quantity also moves `assigned`.
    editor.rows()[0].number->setText(QStringLiteral("A-3"));
    QCOMPARE(changed.count(), 2);
    // 6 + 4 now matches the stock, so the same edit that notifies also clears the message.
    editor.rows()[1].quantity->setText(QStringLiteral("4"));
    QCOMPARE(changed.count(), 3);
    // Of the edits so far only this quantity moved the sum; number and cost edits do not emit
    // assignedChanged.
    QCOMPARE(assigned.count(), 1);
    QCOMPARE(editor.assigned(), 10.0);
    QCOMPARE(editor.check().message, std::nullopt);
    // Dates have no text field, so the setter itself has to notify, and it does so once.
    editor.setExpiryDate(0, kToday);
    QCOMPARE(changed.count(), 4);
}

void TestBatchEditor::submit()
{
    // The default cost fills a blank cost; stored costs that the 3-decimal
    // text hides go back whole unless retyped; dates are calendar days.
    InventoryBatch first = stored(" b-7 ", 4, kToday, 1.23456, kToday.addDays(20));
    // The time of day is there to be dropped: submit gives this date back at midnight.
    first.purchaseDate = QDateTime(kToday, QTime(10, 15));
    // 4 + 3 of 10 leaves 3, so the editor adds a third row with the default cost of 0.0001.
    BatchEditorController editor(0.0001, {first, stored("c-8", 3, kToday.addDays(-1), 2.0)}, true, QStringLiteral("kg"),
                                 10, kToday);
    QCOMPARE(editor.rows().size(), 3);
    QCOMPARE(editor.rows()[0].cost->text(), QStringLiteral("1.235"));
    // 0.0001 shows as 0 at three decimals. The row made for the rest takes the default cost, while
    // one made by addBatch copies the cost of the row before it.
    QCOMPARE(editor.rows()[2].cost->text(), QStringLiteral("0"));
    editor.rows()[0].number->setText(QStringLiteral(" b-7 "));
    editor.rows()[1].cost->setText(QStringLiteral("2.5"));
    editor.rows()[2].number->setText(QStringLiteral("d-9"));
    // Expiry is required and these two rows start without one, so submit would refuse them.
    editor.setExpiryDate(1, kToday.addDays(40));
    editor.setExpiryDate(2, kToday.addDays(50));
    const std::optional<QList<InventoryBatch>> batches = editor.submit();
    QVERIFY(batches);
    QCOMPARE(batches->size(), 3);
    const InventoryBatch &a = batches->at(0);
    // Numbers are trimmed and put in upper case on the way out, so " b-7 " becomes B-7.
    QCOMPARE(a.batchNumber, QStringLiteral("B-7"));
    QCOMPARE(a.quantity, 4.0);
    QCOMPARE(a.purchaseDate, QDateTime(kToday, QTime(0, 0)));
    // The field showed 1.235 but was not edited, so the stored cost comes back with all its
    // decimals.
    QCOMPARE(a.purchaseCost, 1.23456);
    QCOMPARE(a.expiryDate, QDateTime(kToday.addDays(20), QTime(0, 0)));
    QCOMPARE(batches->at(1).batchNumber, QStringLiteral("C-8"));
    // This cost was retyped, so the text replaces the stored 2.0.
    QCOMPARE(batches->at(1).purchaseCost, 2.5);
    QCOMPARE(batches->at(2).quantity, 3.0);
    // The full default cost comes back, not the 0 that the field shows.
    QCOMPARE(batches->at(2).purchaseCost, 0.0001);

    // A blank cost without a purchase price stays none; no expiry unless
    // required.
    BatchEditorController sellOnly(std::nullopt, {stored("E", 5, kToday, std::nullopt, kToday.addDays(3))}, false,
                                   QStringLiteral("pc"), 5, kToday);
    // The single row of 5 splits into 3 and 2, and the new row still needs a number before submit
    // can succeed.
    sellOnly.addBatch();
    sellOnly.rows()[1].number->setText(QStringLiteral("F"));
    const std::optional<QList<InventoryBatch>> plain = sellOnly.submit();
    QVERIFY(plain);
    QCOMPARE(plain->at(0).quantity, 3.0);
    QCOMPARE(plain->at(1).quantity, 2.0);
    QCOMPARE(plain->at(0).purchaseCost, std::nullopt);
    // Batch E was stored with an expiry date; since expiry is not required, submit leaves it out.
    QCOMPARE(plain->at(0).expiryDate, std::nullopt);
}

void TestBatchEditor::singleRowHoldsAllStock()
{
    // Without stored batches the one row starts with today as purchase date, the default cost and
    // a blank number.
    BatchEditorController editor(7.5, {}, false, QStringLiteral("kg"), 10, kToday);
    QCOMPARE(editor.rows().size(), 1);
    const BatchDraft &row = editor.rows()[0];
    QCOMPARE(row.purchaseDate, kToday);
    QCOMPARE(row.cost->text(), QStringLiteral("7.5"));
    // Its hidden quantity text does not count.
    row.quantity->setText(QStringLiteral("3"));
    QCOMPARE(editor.assigned(), 10.0);
    // check reports errors at any time; showErrors does not have to be on first.
    QCOMPARE(editor.check().errors.value(row.key).number, l10n::tr("managemenu_enter_batch_number"));
    row.number->setText(QStringLiteral("lot-1"));
    const std::optional<QList<InventoryBatch>> batches = editor.submit();
    QVERIFY(batches);
    QCOMPARE(batches->size(), 1);
    QCOMPARE(batches->first().batchNumber, QStringLiteral("LOT-1"));
    // The batch gets the whole stock of 10, not the 3 typed above.
    QCOMPARE(batches->first().quantity, 10.0);
    QCOMPARE(batches->first().purchaseCost, 7.5);
    QCOMPARE(batches->first().purchaseDate, QDateTime(kToday, QTime(0, 0)));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBatchEditor)
#include "tst_batch_editor.moc"
