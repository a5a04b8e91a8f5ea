/*
 * Keeps what modules provide for one another, one slot per id, with the numbered steps of each
 * phase and the marks for what is not built, and runs steps as coroutines. Registration throws
 * RegistryError on a clash, so an id is either provided or marked, not both. Running a phase
 * copies its sorted steps, starts those with nothing to wait for and lets each finished step start
 * its followers. Errors thrown by a step become failed outcomes, so one failure does not stop the
 * others.
 */
#include "shared/navigation/app_registry.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace nav {

namespace {

// Built from the same entry list as the Id enum, so a name's position equals its id's value and
// both stay matched when an entry is added.
constexpr std::array<const char *, kIdCount> kIdNames = {
#define TABLORIX_NAV_NAME(name, ...) #name,
    TABLORIX_NAV_ENTRIES(TABLORIX_NAV_NAME)
#undef TABLORIX_NAV_NAME
};

// Phase values index m_phases, which has six slots, so a new phase has to be added here, in
// phaseName() and in that array's size.
constexpr std::array<Phase, 6> kPhases = {Phase::RestaurantLogin, Phase::UserLogin,     Phase::DemoLogin,
                                          Phase::DataSync,        Phase::OrderingStart, Phase::LogOut};

QString stepLabel(int number, const QString &name)
{
    return QString::number(number) + QLatin1Char(' ') + name;
}

}   // namespace

QString idName(Id id)
{
    return QString::fromLatin1(kIdNames[static_cast<std::size_t>(id)]);
}

QList<Id> allIds()
{
    QList<Id> ids;
    ids.reserve(kIdCount);
    for (int i = 0; i < kIdCount; ++i)
        ids.append(static_cast<Id>(i));
    return ids;
}

QString phaseName(Phase phase)
{
    switch (phase) {
    case Phase::RestaurantLogin:
        return QStringLiteral("restaurant login");
    case Phase::UserLogin:
        return QStringLiteral("user login");
    case Phase::DemoLogin:
        return QStringLiteral("demo login");
    case Phase::DataSync:
        return QStringLiteral("data sync");
    case Phase::OrderingStart:
        return QStringLiteral("ordering start");
    case Phase::LogOut:
        return QStringLiteral("log-out");
    }
    return QString();
}

QList<Phase> allPhases()
{
    return QList<Phase>(kPhases.begin(), kPhases.end());
}

void Registry::claim(Id id)
{
    if (m_entries[index(id)].has_value())
        throw RegistryError(idName(id).toStdString() + " is provided twice");
    if (!m_notBuiltOwner[index(id)].isEmpty())
        throw RegistryError(idName(id).toStdString() + " is provided and also marked not built");
}

void Registry::addStep(Phase phase, Step step)
{
    if (!step.run)
        throw RegistryError("an empty step " + stepLabel(step.number, step.name).toStdString());
    PhaseSteps &steps = m_phases[static_cast<std::size_t>(phase)];
    // Numbers of steps marked not built count as taken too, so a step cannot be both added and
    // marked.
    const QList<int> taken = stepNumbers(phase);
    if (taken.contains(step.number))
        throw RegistryError(phaseName(phase).toStdString() + " step " + std::to_string(step.number)
                            + " is added twice");
    steps.steps.append(std::move(step));
    std::stable_sort(steps.steps.begin(), steps.steps.end(),
                     [](const Step &a, const Step &b) { return a.number < b.number; });
}

QList<Step> Registry::steps(Phase phase) const
{
    return m_phases[static_cast<std::size_t>(phase)].steps;
}

void Registry::markNotBuilt(Id id, const QString &owner)
{
    if (m_entries[index(id)].has_value())
        throw RegistryError(idName(id).toStdString() + " is provided and also marked not built");
    if (!m_notBuiltOwner[index(id)].isEmpty())
        throw RegistryError(idName(id).toStdString() + " is marked not built twice");
    // An empty owner string means the id is not marked, so a mark given without an owner is stored
    // as "?" to stay visible.
    m_notBuiltOwner[index(id)] = owner.isEmpty() ? QStringLiteral("?") : owner;
}

void Registry::markStepNotBuilt(Phase phase, int number, const QString &name, const QString &owner)
{
    if (stepNumbers(phase).contains(number))
        throw RegistryError(phaseName(phase).toStdString() + " step " + std::to_string(number) + " is added twice");
    m_phases[static_cast<std::size_t>(phase)].notBuilt.append(
        {number, NotBuilt{phaseName(phase) + QLatin1Char(' ') + stepLabel(number, name), owner}});
}

void Registry::markNotBuilt(const QString &what, const QString &owner)
{
    for (const NotBuilt &entry : std::as_const(m_otherNotBuilt)) {
        if (entry.what == what)
            throw RegistryError(what.toStdString() + " is marked not built twice");
    }
    m_otherNotBuilt.append({what, owner.isEmpty() ? QStringLiteral("?") : owner});
}

bool Registry::isNotBuilt(Id id) const
{
    return !m_notBuiltOwner[index(id)].isEmpty();
}

QList<Registry::NotBuilt> Registry::notBuilt() const
{
    QList<NotBuilt> all;
    for (int i = 0; i < kIdCount; ++i) {
        if (!m_notBuiltOwner[i].isEmpty())
            all.append({QString::fromLatin1(kIdNames[i]), m_notBuiltOwner[i]});
    }
    for (const PhaseSteps &phase : m_phases) {
        // Marks are kept in the order they arrived, so a copy is sorted by step number and the
        // stored list stays as it is.
        QList<std::pair<int, NotBuilt>> sorted = phase.notBuilt;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &entry : sorted)
            all.append(entry.second);
    }
    all.append(m_otherNotBuilt);
    return all;
}

QList<int> Registry::stepNumbers(Phase phase) const
{
    const PhaseSteps &steps = m_phases[static_cast<std::size_t>(phase)];
    QList<int> numbers;
    for (const Step &step : steps.steps)
        numbers.append(step.number);
    for (const auto &entry : steps.notBuilt)
        numbers.append(entry.first);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<Id> Registry::unaccounted() const
{
    QList<Id> ids;
    for (int i = 0; i < kIdCount; ++i) {
        if (!m_entries[i].has_value() && m_notBuiltOwner[i].isEmpty())
            ids.append(static_cast<Id>(i));
    }
    return ids;
}

QString Registry::notBuiltSummary() const
{
    // Grouped by owner, so that the line reads as a list of missing modules.
    QStringList owners;
    // QHash has no fixed order, so `owners` keeps the order in which owners first appear. Entries
    // A of x, B of y and C of x give "Not built yet: x (A, C); y (B)".
    QHash<QString, QStringList> byOwner;
    for (const NotBuilt &entry : notBuilt()) {
        if (!byOwner.contains(entry.owner))
            owners.append(entry.owner);
        byOwner[entry.owner].append(entry.what);
    }
    QStringList parts;
    for (const QString &owner : owners)
        parts.append(owner + QStringLiteral(" (") + byOwner.value(owner).join(QStringLiteral(", ")) + QLatin1Char(')'));
    return QStringLiteral("Not built yet: ")
           + (parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral("; ")));
}

void Registry::clear()
{
    for (std::any &entry : m_entries)
        entry.reset();
    for (QString &owner : m_notBuiltOwner)
        owner.clear();
    for (PhaseSteps &phase : m_phases)
        phase = PhaseSteps{};
    m_otherNotBuilt.clear();
}

Registry &registry()
{
    static Registry instance;
    return instance;
}

namespace {

// Shared by all chains of one run. Steps and outcomes have the same order, so one index serves
// both, and neither list may change length while chains run.
struct StepRun {
    QList<Step> steps;
    StepInput input;
    QList<StepOutcome> outcomes;
};

// Both the call of `run` and the wait for its task sit inside the try, so an error thrown before
// the first suspension is treated like one thrown later.
QCoro::Task<StepResult> runOne(const Step &step, StepInput input)
{
    try {
        auto running = step.run(std::move(input));
        co_return co_await std::move(running);
    } catch (const std::exception &error) {
        co_return StepResult::failure(QString::fromUtf8(error.what()));
    } catch (...) {
        co_return StepResult::failure(QStringLiteral("unknown error"));
    }
}

// A step and, once it has ended, the steps that wait for it.
QCoro::Task<> runChain(std::shared_ptr<StepRun> run, qsizetype at)
{
    // The reference stays valid across the awaits because this coroutine holds `run` and its step
    // list is not changed.
    const Step &step = run->steps.at(at);
    auto running = runOne(step, run->input);
    run->outcomes[at].result = co_await std::move(running);
    std::vector<QCoro::Task<>> next;
    for (qsizetype i = 0; i < run->steps.size(); ++i) {
        // The result is not looked at here: followers start after a failed step as well.
        if (i != at && run->steps.at(i).waitsFor == step.number)
            next.push_back(runChain(run, i));
    }
    // QCoro tasks begin running when they are created, so the followers are already under way
    // together; this loop only waits for them to end.
    for (auto &task : next)
        co_await std::move(task);
}

}   // namespace

QCoro::Task<QList<StepOutcome>> runSteps(QList<Step> steps, StepInput input)
{
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.number < b.number; });
    auto run = std::make_shared<StepRun>();
    run->steps = std::move(steps);
    run->input = std::move(input);
    // Each outcome begins as a failure and is overwritten when its step ends. Two steps that wait
    // for each other are started by no chain and keep "not started".
    for (const Step &step : run->steps)
        run->outcomes.append({step.number, step.name, StepResult::failure(QStringLiteral("not started"))});

    QList<int> numbers;
    for (const Step &step : run->steps)
        numbers.append(step.number);
    // A step waiting for one that is not in the list (or for itself) starts at once.
    std::vector<QCoro::Task<>> chains;
    // With step 1, step 2 waiting for 1 and step 3 waiting for an absent 9, chains begin at 1 and
    // 3, and the chain of 1 starts step 2.
    for (qsizetype i = 0; i < run->steps.size(); ++i) {
        const int waitsFor = run->steps.at(i).waitsFor;
        if (waitsFor == 0 || waitsFor == run->steps.at(i).number || !numbers.contains(waitsFor))
            chains.push_back(runChain(run, i));
    }
    for (auto &chain : chains)
        co_await std::move(chain);
    co_return run->outcomes;
}

QCoro::Task<QList<StepOutcome>> runPhase(Phase phase, StepInput input)
{
    // steps() returns a copy, so a registration made while the phase runs does not affect this
    // run.
    auto running = runSteps(registry().steps(phase), std::move(input));
    co_return co_await std::move(running);
}

QStringList failedSteps(const QList<StepOutcome> &outcomes)
{
    QStringList failed;
    for (const StepOutcome &outcome : outcomes) {
        if (!outcome.result.succeeded)
            failed.append(stepLabel(outcome.number, outcome.name));
    }
    return failed;
}

}   // namespace nav
