// The table model of record lists: each change reaches the views as the
// change of its own rows, a new list in one pass of grouped signals that a
// view replays into the same list, the columns read records as declared, and
// the sort role orders by value rather than by text.

#include "shared/table/record_table_model.h"

#include "localization/app_localizations.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTest>

namespace {

// The id is the key under which the model finds a row. By default == decides whether a row kept by
// replaceRecords counts as changed, so a new note alone goes unnoticed.
struct Dish {
    QString id;
    QString name;
    double price = 0;
    // Not shown, and left out of ==.
    QString note = {};
    friend bool operator==(const Dish &a, const Dish &b)
    {
        return a.id == b.id && a.name == b.name && a.price == b.price;
    }
};

using DishModel = RecordTableModel<Dish>;

// The three columns cover the ways a column can be declared: text alone, text with a sort value,
// an alignment and a function for further roles, and a column with neither title nor text. The
// records are set before the model is handed out, so that reset comes ahead of any connection the
// tests make.
std::unique_ptr<DishModel> dishModel(QList<Dish> dishes)
{
    QList<DishModel::Column> columns{
        {QStringLiteral("menu_screen_items"), [](const Dish &d) { return d.name; }},
        {QStringLiteral("menu_screen_amount"), [](const Dish &d) { return QString::number(d.price, 'f', 2); },
         [](const Dish &d) { return QVariant(d.price); }, Qt::AlignRight | Qt::AlignVCenter,
         [](const Dish &d, int role) { return role == Qt::ToolTipRole ? QVariant(d.id) : QVariant(); }},
        {QString(), [](const Dish &) { return QString(); }},
    };
    auto model = std::make_unique<DishModel>(std::move(columns), [](const Dish &d) { return d.id; });
    model->setRecords(std::move(dishes));
    return model;
}

QStringList keysOf(const DishModel &model)
{
    QStringList keys;
    for (const Dish &d : model.records())
        keys << d.id;
    return keys;
}

// What the model tells its views, one text per signal.
void recordSignals(DishModel &model, QObject *context, QStringList &sent)
{
    // The texts go into the caller's list by reference, so that list must live as long as the
    // model sends signals. Row numbers are those at the time of the signal, not those of the first
    // list.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, context,
                     [&sent](const QModelIndex &, int first, int last) {
                         sent << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, context,
                     [&sent](const QModelIndex &, int first, int last) {
                         sent << QStringLiteral("removed %1-%2").arg(first).arg(last);
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, context,
                     [&sent](const QModelIndex &from, const QModelIndex &to) {
                         sent << QStringLiteral("changed %1,%2-%3,%4")
                                     .arg(from.row())
                                     .arg(from.column())
                                     .arg(to.row())
                                     .arg(to.column());
                     });
    // No expected list has these three texts. They are recorded so that a reset, a move or a new
    // layout in place of single row changes makes the comparison fail.
    QObject::connect(&model, &QAbstractItemModel::modelReset, context, [&sent] { sent << QStringLiteral("reset"); });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, context, [&sent] { sent << QStringLiteral("moved"); });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, context,
                     [&sent] { sent << QStringLiteral("layout"); });
}

// A row as a view reads it: key, name and price text.
QString shownRow(const DishModel &model, int row)
{
    // The key is read from the tooltip of the price column, so the text comes through data()
    // alone: dish a of price 1 reads "a Dish a 1.00". The three values go into one arg call, which
    // does not look for place markers in the inserted texts.
    return QStringLiteral("%1 %2 %3")
        .arg(model.data(model.index(row, 1), Qt::ToolTipRole).toString(), model.data(model.index(row, 0)).toString(),
             model.data(model.index(row, 1)).toString());
}

QStringList shownRows(const DishModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << shownRow(model, row);
    return rows;
}

// The rows a view keeps from the model's signals alone: read once, then
// changed only as each signal says. At every signal it also checks that
// records() and rowOf agree with the rows the model shows then.
class Mirror : public QObject {
public:
    // The rows are read through the parameter because m_model is declared after rows and not yet
    // bound at that point.
    explicit Mirror(DishModel &model) : rows(shownRows(model)), m_model(model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                rows.insert(row, shownRow(m_model, row));
            checkMidway();
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            rows.remove(first, last - first + 1);
            checkMidway();
        });
        connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
            // Just the rows named are read again, so a change the model fails to announce stays
            // stale here and is caught when the mirror is compared with the model.
            for (int row = from.row(); row <= to.row(); ++row)
                rows[row] = shownRow(m_model, row);
            checkMidway();
        });
    }

    QStringList rows;
    // What records() or rowOf said wrong midway, if anything.
    QStringList midwayFaults;

private:
    // Called from within each signal, when replaceRecords may have made only some of its changes.
    // Faults are collected rather than compared here, because a QCOMPARE failing in a helper
    // returns from the helper but not from the test.
    void checkMidway()
    {
        const QList<Dish> &records = m_model.records();
        if (records.size() != m_model.rowCount())
            midwayFaults << QStringLiteral("records() has %1 rows of %2").arg(records.size()).arg(m_model.rowCount());
        // The smaller size bounds the loop, so lists of different length give a message instead of
        // a read past the end.
        for (int row = 0; row < std::min(int(records.size()), m_model.rowCount()); ++row) {
            if (!(records.at(row) == m_model.record(row)))
                midwayFaults << QStringLiteral("records() differs at row %1").arg(row);
            // rowOf gives an empty optional for an unknown key, which differs from every row
            // number, so a missing key is also put down as a fault.
            if (m_model.rowOf(records.at(row).id) != row)
                midwayFaults << QStringLiteral("rowOf(%1) is not %2").arg(records.at(row).id).arg(row);
        }
    }

    DishModel &m_model;
};

QList<Dish> dishesOf(const QString &keys)
{
    // "a,b,c" gives prices 1, 2 and 3, and an empty text gives no dishes because empty parts are
    // skipped.
    QList<Dish> dishes;
    for (const QString &key : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        dishes.append({key, QStringLiteral("Dish %1").arg(key), double(dishes.size() + 1)});
    return dishes;
}

}   // namespace

class TestRecordTableModel : public QObject {
    Q_OBJECT

private slots:
    void oneChangeOneRow_data();
    void oneChangeOneRow();
    void columnsReadTheRecord();
    void sortsByValue();
    void setRecordsResets();
    void replaceRecordsInOnePass_data();
    void replaceRecordsInOnePass();
    void replaceRecordsTakesWhatSameTellsApart();
};

void TestRecordTableModel::oneChangeOneRow_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("signalsSent");

    const QStringList abc{"a", "b", "c"};
    // Row -1 appends: with three rows the new one becomes row 3. A number past the end, such as 99
    // below, does the same.
    QTest::newRow("append") << "insert"
                            << "d" << -1 << true << QStringList{"a", "b", "c", "d"} << QStringList{"inserted 3-3"};
    QTest::newRow("insert at the top") << "insert"
                                       << "d" << 0 << true << QStringList{"d", "a", "b", "c"}
                                       << QStringList{"inserted 0-0"};
    QTest::newRow("insert past the end appends")
        << "insert"
        << "d" << 99 << true << QStringList{"a", "b", "c", "d"} << QStringList{"inserted 3-3"};
    // The row asked for is ignored when the key is listed: b stays at row 1, and the signal covers
    // its columns 0 to 2.
    QTest::newRow("insert of a listed key updates it") << "insert"
                                                       << "b" << 0 << true << abc << QStringList{"changed 1,0-1,2"};
    QTest::newRow("update") << "update"
                            << "c" << -1 << true << abc << QStringList{"changed 2,0-2,2"};
    QTest::newRow("update of an unknown key") << "update"
                                              << "x" << -1 << false << abc << QStringList{};
    QTest::newRow("remove") << "remove"
                            << "b" << -1 << true << QStringList{"a", "c"} << QStringList{"removed 1-1"};
    QTest::newRow("remove the last one") << "remove"
                                         << "c" << -1 << true << QStringList{"a", "b"} << QStringList{"removed 2-2"};
    QTest::newRow("remove of an unknown key") << "remove"
                                              << "x" << -1 << false << abc << QStringList{};
}

void TestRecordTableModel::oneChangeOneRow()
{
    QFETCH(QString, operation);
    QFETCH(QString, key);
    QFETCH(int, row);

    auto model = dishModel({{"a", "Tea", 2}, {"b", "Cake", 4}, {"c", "Soup", 6}});
    // The tester watches the model's signals and counts for as long as it lives and reports a
    // broken rule of the model interface as a test failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList sent;
    recordSignals(*model, this, sent);

    const Dish changed{key, QStringLiteral("New dish"), 9};
    bool done = true;
    if (operation == QLatin1String("insert"))
        model->insertRecord(changed, row);
    else if (operation == QLatin1String("update"))
        done = model->updateRecord(changed);
    else
        done = model->removeRecord(key);

    QTEST(done, "done");
    QTEST(keysOf(*model), "keys");
    QTEST(sent, "signalsSent");
    // The key index follows rows moved by an insertion or a removal above them.
    const QStringList keys = keysOf(*model);
    for (int at = 0; at < keys.size(); ++at)
        QCOMPARE(model->rowOf(keys.at(at)), std::optional<int>(at));
    // The removed key must leave the index as well, or a later insert would be taken for an update
    // of it.
    if (operation == QLatin1String("remove"))
        QVERIFY(!model->rowOf(key));
    if (done && operation != QLatin1String("remove"))
        QCOMPARE(model->data(model->index(model->rowOf(key).value(), 0)).toString(), QStringLiteral("New dish"));
}

void TestRecordTableModel::columnsReadTheRecord()
{
    auto model = dishModel({{"a", "Tea", 2.5}});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("Tea"));
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("2.50"));
    QCOMPARE(model->data(model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(model->data(model->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("a"));
    QVERIFY(!model->data(model->index(0, 0), Qt::ToolTipRole).isValid());
    // Without a sort value a column sorts by its text.
    QCOMPARE(model->data(model->index(0, 0), RecordTableModelBase::SortRole).toString(), QStringLiteral("Tea"));
    QCOMPARE(model->data(model->index(0, 1), RecordTableModelBase::SortRole).toDouble(), 2.5);
    // Row 1 is past the only row, and asking for it gives an invalid value.
    QVERIFY(!model->data(model->index(1, 0)).isValid());

    // The declared title is a translation key and the header gives its translation; an empty one
    // gives an empty title.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), l10n::tr("menu_screen_items"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString());
}

void TestRecordTableModel::sortsByValue()
{
    auto model = dishModel({{"a", "Tea", 9}, {"b", "Cake", 100}, {"c", "Soup", 10}});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setSortRole(RecordTableModelBase::SortRole);
    proxy.sort(1);
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown << proxy.index(row, 1).data().toString();
    // By text "10.00" < "100.00" < "9.00"; by value the cheapest comes first.
    QCOMPARE(shown, (QStringList{"9.00", "10.00", "100.00"}));

    // A changed price moves its row in the sorted view.
    model->updateRecord({"a", "Tea", 1000});
    // The proxy sorts again on dataChanged, since dynamic sorting is on by default. At 1000 Tea
    // goes from first to last, row 2.
    QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("Tea"));
}

void TestRecordTableModel::setRecordsResets()
{
    auto model = dishModel({{"a", "Tea", 2}});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    int resets = 0;
    connect(model.get(), &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
    model->setRecords({{"x", "Pie", 3}, {"y", "Jam", 1}});
    QCOMPARE(resets, 1);
    QCOMPARE(keysOf(*model), (QStringList{"x", "y"}));
    model->setRecords({});
    QCOMPARE(model->rowCount(), 0);
}

void TestRecordTableModel::replaceRecordsInOnePass_data()
{
    // The lists as keys; a "*" marks a record whose name changed. `moved`
    // are the rows that change place: they leave and come back, and so lose
    // what a view placed on them. Every other row that stays keeps it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("signalsSent");
    QTest::addColumn<QString>("moved");

    const QString abc = QStringLiteral("a,b,c");
    QTest::newRow("nothing changed") << abc << "a,b,c" << QStringList{} << "";
    QTest::newRow("one gone") << abc << "a,c" << QStringList{"removed 1-1"} << "";
    QTest::newRow("one new in the middle") << abc << "a,d,b,c" << QStringList{"inserted 1-1"} << "";
    QTest::newRow("one changed") << abc << "a,b*,c" << QStringList{"changed 1,0-1,2"} << "";
    // A move is sent as a removal and an insertion, not as rowsMoved. If the moved record changed
    // as well, the insertion brings the new contents and no further signal follows.
    QTest::newRow("moved to the top") << abc << "c,a,b" << QStringList{"removed 2-2", "inserted 0-0"} << "c";
    QTest::newRow("moved to the top and changed")
        << abc << "c*,a,b" << QStringList{"removed 2-2", "inserted 0-0"} << "c";
    QTest::newRow("all new") << abc << "x,y" << QStringList{"removed 0-2", "inserted 0-1"} << "";
    QTest::newRow("emptied") << abc << "" << QStringList{"removed 0-2"} << "";

    const QString five = QStringLiteral("a,b,c,d,e");
    QTest::newRow("gone at the top") << five << "c,d,e" << QStringList{"removed 0-1"} << "";
    QTest::newRow("gone at the end") << five << "a,b,c" << QStringList{"removed 3-4"} << "";
    // b goes first, from row 1. That leaves a,c,d,e, so d has moved from row 3 to row 2 by the
    // time it is removed.
    QTest::newRow("gone in two places") << five << "a,c,e" << QStringList{"removed 1-1", "removed 2-2"} << "";
    QTest::newRow("a run gone in the middle") << five << "a,e" << QStringList{"removed 1-3"} << "";
    QTest::newRow("new at both ends and in the middle")
        << five << "x,a,b,y,c,d,e,z" << QStringList{"inserted 0-0", "inserted 3-3", "inserted 7-7"} << "";
    QTest::newRow("a run of new ones") << five << "a,b,x,y,c,d,e" << QStringList{"inserted 2-3"} << "";
    // Removals come first: without b and d the list is a,c,e. Then x goes in at 1, giving a,x,c,e,
    // and y at 4.
    QTest::newRow("narrowed and widened at once")
        << five << "a,x,c,e,y" << QStringList{"removed 1-1", "removed 2-2", "inserted 1-1", "inserted 4-4"} << "";
    // Neighbouring changed rows share one signal, b and c as rows 1 to 2; d is unchanged and ends
    // the run, so e gets its own.
    QTest::newRow("runs of changed rows")
        << five << "a,b*,c*,d,e*" << QStringList{"changed 1,0-2,2", "changed 4,0-4,2"} << "";
    // After the removals a and c are neighbours, but x comes between them. So a is reported first,
    // x inserted at 1, and c reported at its final row 2.
    QTest::newRow("changed beside gone and new")
        << five << "a*,x,c*,e"
        << QStringList{"removed 1-1", "removed 2-2", "changed 0,0-0,2", "inserted 1-1", "changed 2,0-2,2"} << "";
    QTest::newRow("moved to the end") << five << "b,c,d,e,a" << QStringList{"removed 0-0", "inserted 4-4"} << "a";
    // Only one of the two has to move: a leaves and comes back while b, c, d and e keep their
    // order and their indexes.
    QTest::newRow("two swapped") << five << "b,a,c,d,e" << QStringList{"removed 0-0", "inserted 1-1"} << "a";
    // No two rows keep their order, so just one can stay. That is e: the four ahead of it are
    // removed and put back after it.
    QTest::newRow("reversed") << five << "e,d,c,b,a" << QStringList{"removed 0-3", "inserted 1-4"} << "a,b,c,d";
    QTest::newRow("all replaced") << five << "x,y,z" << QStringList{"removed 0-4", "inserted 0-2"} << "";
    // Only b is gone. The second a is passed over, so d goes in at row 2 right after c.
    QTest::newRow("a key given twice shows once")
        << abc << "a,c,a,d" << QStringList{"removed 1-1", "inserted 2-2"} << "";
    QTest::newRow("from an empty list") << ""
                                        << "a,b" << QStringList{"inserted 0-1"} << "";
    QTest::newRow("empty to empty") << ""
                                    << "" << QStringList{} << "";
}

void TestRecordTableModel::replaceRecordsInOnePass()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, moved);
    auto model = dishModel(dishesOf(before));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // What a view places on rows: a persistent index on each.
    QHash<QString, QPersistentModelIndex> placed;
    // Qt moves a persistent index along with its row and makes it invalid when the row is removed,
    // so these indexes show later which rows were really kept.
    for (int row = 0; row < model->rowCount(); ++row)
        placed.insert(model->record(row).id, QPersistentModelIndex(model->index(row, 0)));
    Mirror mirror(*model);
    QStringList sent;
    recordSignals(*model, this, sent);

    QList<Dish> records;
    QList<Dish> shown;
    QStringList keys;
    for (const QString &part : after.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = QString(part).remove(QLatin1Char('*'));
        // A listed key takes over its present name and price, so without a star the record equals
        // the one shown and must bring no changed signal.
        const Dish old = model->rowOf(key) ? model->record(*model->rowOf(key)) : Dish{key, QStringLiteral("New"), 1};
        records.append({key, part.endsWith(QLatin1Char('*')) ? QStringLiteral("Changed") : old.name, old.price});
        // A key given again is shown at its first place only.
        if (!keys.contains(key)) {
            keys << key;
            shown << records.last();
        }
    }
    model->replaceRecords(records);

    QTEST(sent, "signalsSent");
    QCOMPARE(keysOf(*model), keys);
    QCOMPARE(model->records(), shown);
    // The mirror was built from the signals alone; if it equals the model, the signals told the
    // whole change in a playable order.
    QCOMPARE(mirror.rows, shownRows(*model));
    QCOMPARE(mirror.midwayFaults, QStringList());
    for (int row = 0; row < keys.size(); ++row)
        QCOMPARE(model->rowOf(keys.at(row)), std::optional<int>(row));
    const QStringList movedKeys = moved.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        const std::optional<int> row = model->rowOf(it.key());
        // A key no longer listed must have lost its index. A row that stayed must have a valid one
        // at its new place; keys in `moved` are left out, as their rows left and came back.
        if (!row) {
            QVERIFY2(!it->isValid(), qPrintable(it.key()));
        } else if (!movedKeys.contains(it.key())) {
            QVERIFY2(it->isValid(), qPrintable(it.key()));
            QCOMPARE(it->row(), *row);
        }
    }
}

void TestRecordTableModel::replaceRecordsTakesWhatSameTellsApart()
{
    auto model = dishModel({{"a", "Tea", 2, "hot"}, {"b", "Cake", 4, "sweet"}});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList sent;
    recordSignals(*model, this, sent);
    const QList<Dish> iced{{"a", "Tea", 2, "iced"}, {"b", "Cake", 4, "sweet"}};

    // Equal by ==: the row keeps the record it has.
    model->replaceRecords(iced);
    QCOMPARE(sent, QStringList());
    QCOMPARE(model->record(0).note, QStringLiteral("hot"));

    // Told apart by the note too, it takes the new one.
    model->replaceRecords(
        iced, [](const Dish &shown, const Dish &given) { return shown == given && shown.note == given.note; });
    // Only a is told apart, by its note; b is equal in both and sends nothing. The signal covers
    // the whole row.
    QCOMPARE(sent, QStringList{"changed 0,0-0,2"});
    QCOMPARE(model->record(0).note, QStringLiteral("iced"));
}

QTEST_MAIN(TestRecordTableModel)
#include "tst_record_table_model.moc"
