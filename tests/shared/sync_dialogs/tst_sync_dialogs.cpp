// The data sync and order sync dialogs with fake operations, and the
// updated-orders dialog.
#include "core/prefs/app_pref.h"
#include "shared/sync_dialogs/sync_dialog.h"
#include "shared/sync_dialogs/sync_order_dialog.h"
#include "shared/sync_dialogs/sync_orders_dialog.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Fake operations that record when they start and end. Each one waits a
// turn of the event loop, so that they interleave as real ones would.
struct Journal {
    // One list shared by all steps of a test. Entries read "start menu" or "end menu", and their
    // position in the list is what proves the order of the steps.
    QStringList events;
};

// The name and the result are taken by value because the coroutine frame must keep them across
// each co_await. The journal is only pointed to, so it has to outlive the dialog's run.
QCoro::Task<nav::StepResult> oneTurn(Journal *journal, QString name, nav::StepResult result, int turns)
{
    journal->events << QStringLiteral("start ") + name;
    // Each pass suspends on a 0 ms timer, which fires only once the event loop gets control again.
    // More turns therefore make a step end later: with 3 turns "menu" is still running when the
    // others start.
    for (int i = 0; i < turns; ++i) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
    journal->events << QStringLiteral("end ") + name;
    co_return result;
}

// Step 1 is the menu refresh.
nav::Step step(Journal *journal, int number, const QString &name, nav::StepResult result = {}, int turns = 1,
               int waitsFor = 0)
{
    nav::Step s;
    s.number = number;
    s.name = name;
    // 0 is the default and stands for no step to wait for; otherwise it is the number of the step
    // that must end first, as 4 for "reload payments".
    s.waitsFor = waitsFor;
    // The captures are copies, so the step can run long after this function has returned. The
    // lambda is not a coroutine itself: it hands its captures to oneTurn(), which keeps its own.
    s.run = [journal, name, result, turns](nav::StepInput) { return oneTurn(journal, name, result, turns); };
    return s;
}

// The test supplies the work and moves the counters through set(). The dialog sees only the
// BulkOrderSync interface.
class FakeBulkSync : public BulkOrderSync {
public:
    int total = 0;
    int handled = 0;
    int runs = 0;
    // Has to be set before the sync starts, since calling an empty std::function throws.
    std::function<QCoro::Task<nav::StepResult>()> work;

    int totalToSync() const override { return total; }
    int handledCount() const override { return handled; }
    QCoro::Task<nav::StepResult> syncAllUnsyncedOrders() override
    {
        ++runs;
        auto running = work();
        co_return co_await std::move(running);
    }
    // Both counters are written before the signal goes out, so a slot never reads a new total with
    // an old handled count.
    void set(int t, int h)
    {
        total = t;
        handled = h;
        emit countersChanged();
    }
};

}   // namespace

class TestSyncDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void stepsStartInOrderAndAllRunDespiteAFailure();
    void menuFlagIsClearedOnlyAfterASuccessfulRefresh_data();
    void menuFlagIsClearedOnlyAfterASuccessfulRefresh();
    void withNoStepsItClosesAtOnce();
    void cannotBeClosedWhileRunning();
    void orderSyncCountsAndClosesOnce();
    void pendingNeverBelowZero_data();
    void pendingNeverBelowZero();
    void updatedOrdersTable();

private:
    // Holds the preferences file of this run and is removed together with the test object.
    QTemporaryDir m_dir;
    QWidget m_window;
};

void TestSyncDialogs::initTestCase()
{
    // The path comes first, so that init() and all later flag changes work on the temporary file.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.resize(1000, 700);
    m_window.show();
}

void TestSyncDialogs::init()
{
    // Each test starts with the flag raised, so finding it cleared afterwards shows that this
    // test's own menu refresh did it.
    QCoro::waitFor(AppPref::setIsUpdateMenu(true));
}

void TestSyncDialogs::stepsStartInOrderAndAllRunDespiteAFailure()
{
    Journal journal;
    // Listed out of order on purpose. The turns make the ends interleave, steps 2 and 3 fail, and
    // step 5 waits for step 4.
    QList<nav::Step> steps{
        step(&journal, 3, QStringLiteral("customers"),
             nav::StepResult::failure(QStringLiteral("Failed to sync customers: 500")), 2),
        step(&journal, 1, QStringLiteral("menu"), {}, 3),
        step(&journal, 5, QStringLiteral("reload payments"), {}, 1, 4),
        step(&journal, 4, QStringLiteral("payments"), {}, 2),
        step(&journal, 2, QStringLiteral("flag"), nav::StepResult::failure()),
    };
    // The dialog is given the steps sorted by number: menu, flag, customers, payments, reload
    // payments. The start order checked below rests on this.
    std::sort(steps.begin(), steps.end(), [](const nav::Step &a, const nav::Step &b) { return a.number < b.number; });
    auto *dialog = new SyncDialog(steps, &m_window);
    // Both spies are attached before open(), because a signal sent before a spy exists is not
    // counted.
    QSignalSpy finished(dialog, &SyncDialog::syncFinished);
    QSignalSpy closed(dialog, &QDialog::finished);
    dialog->open();
    QTRY_COMPARE(closed.count(), 1);
    // Leaves time for a second close to show up; the count must still be 1 afterwards.
    QTest::qWait(20);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    // All start together in order, except the reload, which waits for its download.
    QCOMPARE(journal.events.mid(0, 4),
             QStringList({QStringLiteral("start menu"), QStringLiteral("start flag"), QStringLiteral("start customers"),
                          QStringLiteral("start payments")}));
    // indexOf() gives -1 for a missing entry. A missing reload start fails here; a missing
    // payments end is caught by the loop below.
    QVERIFY(journal.events.indexOf(QStringLiteral("start reload payments"))
            > journal.events.indexOf(QStringLiteral("end payments")));
    for (const QString name : {"menu", "flag", "customers", "payments", "reload payments"})
        QVERIFY2(journal.events.contains(QStringLiteral("end ") + name), qPrintable(name));
    // Step 2 fails without a text, so only the customers' message appears in this list.
    QCOMPARE(dialog->failures(), QStringList({QStringLiteral("Failed to sync customers: 500")}));
    // The result names every step that failed, with or without a text of its own.
    QCOMPARE(dialog->failedSteps(), QStringList({QStringLiteral("2 flag"), QStringLiteral("3 customers")}));
    // Two other steps failed, yet the flag is cleared: what counts is that step 1 succeeded.
    QVERIFY(!AppPref::getIsUpdateMenu());
    delete dialog;
}

void TestSyncDialogs::menuFlagIsClearedOnlyAfterASuccessfulRefresh_data()
{
    QTest::addColumn<bool>("refreshSucceeds");
    QTest::newRow("refresh succeeded") << true;
    QTest::newRow("refresh failed") << false;
}

void TestSyncDialogs::menuFlagIsClearedOnlyAfterASuccessfulRefresh()
{
    QFETCH(bool, refreshSucceeds);
    Journal journal;
    const nav::StepResult outcome = refreshSucceeds ? nav::StepResult::success() : nav::StepResult::failure();
    SyncDialog dialog(
        {step(&journal, 1, QStringLiteral("menu"), outcome, 1), step(&journal, 7, QStringLiteral("coupons"))},
        &m_window);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.open();
    QTRY_COMPARE(closed.count(), 1);
    // A start and an end for each of the two steps, so the coupons run even when the menu refresh
    // has failed.
    QCOMPARE(journal.events.size(), 4);
    // init() raised the flag. A successful refresh turns it to false, and a failed one leaves it
    // true so that the menu is still due.
    QCOMPARE(AppPref::getIsUpdateMenu(), !refreshSucceeds);
}

void TestSyncDialogs::withNoStepsItClosesAtOnce()
{
    SyncDialog dialog(QList<nav::Step>{}, &m_window);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.open();
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(AppPref::getIsUpdateMenu());   // nothing refreshed the menu
}

// Five turns keep the step busy while Escape and a direct reject() are tried. Had either taken
// effect, the final result would be Rejected instead of Accepted.
void TestSyncDialogs::cannotBeClosedWhileRunning()
{
    Journal journal;
    SyncDialog dialog({step(&journal, 1, QStringLiteral("menu"), {}, 5)}, &m_window);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.open();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.reject();
    QVERIFY(dialog.isVisible());
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestSyncDialogs::orderSyncCountsAndClosesOnce()
{
    FakeBulkSync sync;
    // This lambda is a coroutine, so its capture lives in the closure and not in the coroutine
    // frame. Storing it in sync.work keeps the closure alive until the run has ended.
    sync.work = [&sync]() -> QCoro::Task<nav::StepResult> {
        sync.set(3, 0);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
        sync.set(3, 2);
        co_return nav::StepResult::failure(QString::fromLatin1("server down"));
    };
    SyncOrderDialog dialog(sync, &m_window);
    QSignalSpy closed(&dialog, &QDialog::finished);
    QStringList seen;
    // Connected after the dialog is built. Slots run in the order of connection, so the dialog can
    // refresh its label before the text is read here.
    connect(&sync, &BulkOrderSync::countersChanged, this, [&] { seen << dialog.progressLabel()->text(); });
    dialog.open();
    QTRY_COMPARE(closed.count(), 1);
    QTest::qWait(20);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(sync.runs, 1);
    // One entry for each set() call: 3 - 0 leaves 3 pending, then 3 - 2 leaves 1. The failure that
    // follows adds no entry and still closes the dialog once.
    QCOMPARE(seen, QStringList({QStringLiteral("order_detail_synced: 0 | order_detail_pending: 3"),
                                QStringLiteral("order_detail_synced: 2 | order_detail_pending: 1")}));
}

// Pending is the total less the handled, but not below 0: 4 and 6 would give -2 and must show 0.
void TestSyncDialogs::pendingNeverBelowZero_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("handled");
    QTest::addColumn<int>("pending");
    QTest::newRow("none handled") << 4 << 0 << 4;
    QTest::newRow("all handled") << 4 << 4 << 0;
    QTest::newRow("handled passes the total") << 4 << 6 << 0;
    QTest::newRow("nothing to sync") << 0 << 0 << 0;
}

void TestSyncDialogs::pendingNeverBelowZero()
{
    QFETCH(int, total);
    QFETCH(int, handled);
    QFETCH(int, pending);
    QCOMPARE(SyncOrderDialog::pendingCount(total, handled), pending);
    FakeBulkSync sync;
    sync.work = []() -> QCoro::Task<nav::StepResult> { co_return nav::StepResult::success(); };
    // The counters change before the dialog exists, so it cannot learn of them from the signal.
    // Its label must read them when it is built.
    sync.set(total, handled);
    SyncOrderDialog dialog(sync, &m_window);
    QVERIFY(
        dialog.progressLabel()->text().endsWith(QStringLiteral("order_detail_pending: ") + QString::number(pending)));
}

void TestSyncDialogs::updatedOrdersTable()
{
    QList<QVariantMap> orders;
    orders << QVariantMap{{QStringLiteral("order_id"), QStringLiteral("A-1")},
                          {QStringLiteral("customer_name"), QStringLiteral("Ann")}};
    // A number as the id and no customer name: the cells must show "17" and "-".
    orders << QVariantMap{{QStringLiteral("order_id"), 17}};
    // Brings the list to 2 + 28 = 30 orders. In at most 260 pixels that leaves under 9 pixels a
    // row, so the height limit is really put to the test.
    for (int i = 0; i < 28; ++i)
        orders << QVariantMap{{QStringLiteral("order_id"), i}, {QStringLiteral("customer_name"), QStringLiteral("C")}};
    SyncOrdersDialog dialog(orders, &m_window);
    QCOMPARE(dialog.width(), 480);
    QCOMPARE(dialog.table()->rowCount(), 30);
    QCOMPARE(dialog.table()->item(0, 1)->text(), QStringLiteral("Ann"));
    QCOMPARE(dialog.table()->item(1, 0)->text(), QStringLiteral("17"));
    QCOMPARE(dialog.table()->item(1, 1)->text(), QStringLiteral("-"));
    QVERIFY(dialog.table()->height() <= 260);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("updated_orders (30)"));
    dialog.open();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestSyncDialogs)
#include "tst_sync_dialogs.moc"
