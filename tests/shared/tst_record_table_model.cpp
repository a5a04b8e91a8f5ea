// The table model of record lists: each change reaches the views as the
// change of its one row, the columns read records as declared, and the sort
// role orders by value rather than by text.

#include "shared/table/record_table_model.h"

#include "localization/app_localizations.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTest>

namespace {

struct Dish {
    QString id;
    QString name;
    double price = 0;
    friend bool operator==(const Dish &, const Dish &) = default;
};

using DishModel = RecordTableModel<Dish>;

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
    QObject::connect(&model, &QAbstractItemModel::modelReset, context, [&sent] { sent << QStringLiteral("reset"); });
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
    void replaceRecordsRowByRow_data();
    void replaceRecordsRowByRow();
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
    QTest::newRow("append") << "insert"
                            << "d" << -1 << true << QStringList{"a", "b", "c", "d"} << QStringList{"inserted 3-3"};
    QTest::newRow("insert at the top") << "insert"
                                       << "d" << 0 << true << QStringList{"d", "a", "b", "c"}
                                       << QStringList{"inserted 0-0"};
    QTest::newRow("insert past the end appends")
        << "insert"
        << "d" << 99 << true << QStringList{"a", "b", "c", "d"} << QStringList{"inserted 3-3"};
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
    QVERIFY(!model->data(model->index(1, 0)).isValid());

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

void TestRecordTableModel::replaceRecordsRowByRow_data()
{
    // The new list as keys; a "*" marks a record whose name changed.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("signalsSent");
    QTest::newRow("nothing changed") << "a,b,c" << QStringList{};
    QTest::newRow("one gone") << "a,c" << QStringList{"removed 1-1"};
    QTest::newRow("one new in the middle") << "a,d,b,c" << QStringList{"inserted 1-1"};
    QTest::newRow("one changed") << "a,b*,c" << QStringList{"changed 1,0-1,2"};
    QTest::newRow("moved to the top") << "c,a,b" << QStringList{"removed 2-2", "inserted 0-0"};
    QTest::newRow("all new") << "x,y"
                             << QStringList{"removed 2-2", "removed 1-1", "removed 0-0", "inserted 0-0",
                                            "inserted 1-1"};
    QTest::newRow("emptied") << "" << QStringList{"removed 2-2", "removed 1-1", "removed 0-0"};
}

void TestRecordTableModel::replaceRecordsRowByRow()
{
    QFETCH(QString, after);
    auto model = dishModel({{"a", "Tea", 2}, {"b", "Cake", 4}, {"c", "Soup", 6}});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList sent;
    recordSignals(*model, this, sent);
    QList<Dish> records;
    QStringList keys;
    for (const QString &part : after.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = QString(part).remove(QLatin1Char('*'));
        const Dish before = model->rowOf(key) ? model->record(*model->rowOf(key)) : Dish{key, QStringLiteral("New"), 1};
        records.append({key, part.endsWith(QLatin1Char('*')) ? QStringLiteral("Changed") : before.name, before.price});
        keys << key;
    }
    model->replaceRecords(records);
    QTEST(sent, "signalsSent");
    QCOMPARE(keysOf(*model), keys);
    QCOMPARE(model->records(), records);
}

QTEST_MAIN(TestRecordTableModel)
#include "tst_record_table_model.moc"
