/*
 * Exercises the registry that ties navigation ids to callables and phases to numbered steps, and
 * the runner that executes such steps concurrently. The tests build their own nav::Registry or
 * step list, so they share no state and do not depend on running order. The runner test builds its
 * steps from a coroutine that waits on a timer and then writes its name to a log owned by the
 * test, which makes the finishing order visible. Tasks are driven to their end with
 * QCoro::waitFor, so that log outlives the steps writing to it.
 */
#include "shared/navigation/app_registry.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The name goes into the log even when ok is false, so the log shows finishing order, not success:
// step 2 logs "s2" and then fails with "s2 broke". The log must outlive the task, while name is
// taken by value and lives in the coroutine frame.
QCoro::Task<nav::StepResult> after(std::chrono::milliseconds delay, QStringList *log, QString name, bool ok = true)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    // The timer is active here, so even a 0ms delay suspends the coroutine and resumes it from the
    // event loop.
    co_await timer;
    log->append(name);
    co_return ok ? nav::StepResult::success() : nav::StepResult::failure(name + QStringLiteral(" broke"));
}

// A waitsFor of 0 means the step waits for no other, so numbers begin at 1 here.
nav::Step step(int number, QStringList *log, std::chrono::milliseconds delay, int waitsFor = 0, bool ok = true)
{
    const QString name = QStringLiteral("s%1").arg(number);
    // Captured by value because the step runs after this function has returned; of the log only
    // the pointer is copied.
    return {number, name, [=](nav::StepInput) { return after(delay, log, name, ok); }, waitsFor};
}

}   // namespace

class TestAppRegistry : public QObject {
    Q_OBJECT

private slots:
    void entriesAreTypedAndProvidedOnce()
    {
        nav::Registry registry;
        QVERIFY(!registry.offers(nav::Id::AskQuantity));
        QVERIFY(!registry.get<nav::Id::AskQuantity>());
        // Nothing awaits the result here, so the error has to leave call() itself and not sit
        // inside a returned task.
        QVERIFY_THROWS_EXCEPTION(nav::RegistryError, registry.call<nav::Id::AskQuantity>(nullptr, 1));

        registry.provide<nav::Id::AskQuantity>(
            [](QWidget *, int current) -> QCoro::Task<std::optional<int>> { co_return current + 1; });
        QVERIFY(registry.offers(nav::Id::AskQuantity));
        QCOMPARE(QCoro::waitFor(registry.call<nav::Id::AskQuantity>(nullptr, 2)), std::optional<int>(3));
        // The refused handler would answer nullopt, so the repeated call below can tell which of
        // the two is registered.
        QVERIFY_THROWS_EXCEPTION(
            nav::RegistryError, registry.provide<nav::Id::AskQuantity>(
                                    [](QWidget *, int) -> QCoro::Task<std::optional<int>> { co_return std::nullopt; }));
        QVERIFY_THROWS_EXCEPTION(nav::RegistryError, registry.markNotBuilt(nav::Id::AskQuantity, QStringLiteral("x")));
        // The first entry stays.
        QCOMPARE(QCoro::waitFor(registry.call<nav::Id::AskQuantity>(nullptr, 2)), std::optional<int>(3));
    }

    void everyIdIsAccountedFor()
    {
        nav::Registry registry;
        QCOMPARE(registry.unaccounted().size(), nav::kIdCount);
        registry.provide<nav::Id::ExitApp>([] {});
        registry.markNotBuilt(nav::Id::Reports, QStringLiteral("report screens"));
        registry.markNotBuilt(nav::Id::Expenses, QStringLiteral("expense register"));
        registry.markNotBuilt(nav::Id::EndDay, QStringLiteral("report screens"));
        // One id provided and three marked as not built make four accounted for.
        QCOMPARE(registry.unaccounted().size(), nav::kIdCount - 4);
        QVERIFY(!registry.unaccounted().contains(nav::Id::ExitApp));
        QVERIFY(registry.isNotBuilt(nav::Id::Reports));
        QVERIFY(!registry.offers(nav::Id::Reports));
        // The refusal works in both directions: an id marked as not built cannot be provided
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(nav::RegistryError, registry.provide<nav::Id::Reports>([] { return nullptr; }));
        // Ids with the same owner share one group, although Expenses was marked between Reports
        // and EndDay.
        QCOMPARE(registry.notBuiltSummary(),
                 QStringLiteral("Not built yet: report screens (Reports, EndDay); expense register (Expenses)"));
        QCOMPARE(nav::idName(nav::Id::LandingPage), QStringLiteral("LandingPage"));
    }

    // What no id or step reaches joins the same line, under its owner, once.
    void abilitiesNotBuiltJoinTheSummary()
    {
        nav::Registry registry;
        registry.markNotBuilt(nav::Id::OnlineOrders, QStringLiteral("online-order screens"));
        registry.markNotBuilt(QStringLiteral("accepting online orders at the counter"),
                              QStringLiteral("online-order screens"));
        QVERIFY_THROWS_EXCEPTION(
            nav::RegistryError,
            registry.markNotBuilt(QStringLiteral("accepting online orders at the counter"), QString()));
        QCOMPARE(registry.notBuiltSummary(),
                 QStringLiteral(
                     "Not built yet: online-order screens (OnlineOrders, accepting online orders at the counter)"));
        registry.clear();
        QCOMPARE(registry.notBuiltSummary(), QStringLiteral("Not built yet: nothing"));
    }

    void stepNumbersAreUniquePerPhase()
    {
        nav::Registry registry;
        QStringList log;
        registry.addStep(nav::Phase::DataSync, step(4, &log, 0ms));
        registry.addStep(nav::Phase::DataSync, step(1, &log, 0ms));
        registry.markStepNotBuilt(nav::Phase::DataSync, 3, QStringLiteral("customers"),
                                  QStringLiteral("customer register"));
        // Number 4 is taken in DataSync, but phases count separately.
        registry.addStep(nav::Phase::OrderingStart, step(4, &log, 0ms));
        QVERIFY_THROWS_EXCEPTION(nav::RegistryError, registry.addStep(nav::Phase::DataSync, step(4, &log, 0ms)));
        // Built and unbuilt steps draw on the same numbers: 1 already belongs to a real step.
        QVERIFY_THROWS_EXCEPTION(
            nav::RegistryError, registry.markStepNotBuilt(nav::Phase::DataSync, 1, QStringLiteral("menus"), QString()));
        // Added as 4, 1, 3 and read back sorted by number.
        QCOMPARE(registry.stepNumbers(nav::Phase::DataSync), (QList<int>{1, 3, 4}));
        QCOMPARE(registry.steps(nav::Phase::DataSync).first().number, 1);
        QVERIFY(registry.notBuiltSummary().contains(QStringLiteral("data sync 3 customers")));
    }

    void stepsRunTogetherAndWaitOnlyForTheirStep()
    {
        QStringList log;
        // 5 waits for 4 although 4 is slower than 1 and 2; 2 fails, the rest go on.
        QList<nav::Step> steps{step(1, &log, 10ms), step(2, &log, 20ms, 0, false), step(4, &log, 60ms),
                               step(5, &log, 0ms, 4), step(6, &log, 30ms)};
        const QList<nav::StepOutcome> outcomes = QCoro::waitFor(nav::runSteps(steps, {}));
        // Without its wait, step 5 with its 0ms delay would come first; it starts only after step
        // 4 ends at about 60ms.
        QCOMPARE(log, (QStringList{"s1", "s2", "s6", "s4", "s5"}));
        QCOMPARE(outcomes.size(), 5);
        // Outcomes keep the order of the list passed in: index 3 is step 5, although it finished
        // last.
        QCOMPARE(outcomes.at(3).number, 5);
        QCOMPARE(nav::failedSteps(outcomes), QStringList{QStringLiteral("2 s2")});
        QCOMPARE(outcomes.at(1).result.passedOnFailure, std::optional<QString>(QStringLiteral("s2 broke")));
    }

    void aThrowingStepFailsWithItsText()
    {
        QList<nav::Step> steps{{7, QStringLiteral("throws"), [](nav::StepInput) -> QCoro::Task<nav::StepResult> {
                                    throw std::runtime_error("boom");
                                    // Never reached, but it makes the lambda a coroutine, so the
                                    // exception travels through the awaited task instead of
                                    // leaving the plain call.
                                    co_return nav::StepResult::success();
                                }}};
        const QList<nav::StepOutcome> outcomes = QCoro::waitFor(nav::runSteps(steps, {}));
        QCOMPARE(outcomes.at(0).result.succeeded, false);
        QCOMPARE(outcomes.at(0).result.passedOnFailure, std::optional<QString>(QStringLiteral("boom")));
    }
};

QTEST_GUILESS_MAIN(TestAppRegistry)
#include "tst_app_registry.moc"
