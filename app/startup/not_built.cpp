// Everything the registry knows of that no built module provides yet, with
// the module that will. A module that starts providing an entry removes it
// here; the start-up test fails while both are true.
#include "startup/composition_root.h"

#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"

#include <QStringList>

#include <array>

#include <utility>

namespace {

using nav::Id;
using nav::Phase;

struct Missing {
    Id id;
    const char *owner;
};

// Every screen of the registry is built on this platform.
constexpr std::array<Missing, 0> kMissingEntries{};

struct MissingStep {
    Phase phase;
    int number;
    const char *name;
    const char *owner;
};

const MissingStep kMissingSteps[] = {
    // Battery optimisation exists on phones only.
    {Phase::OrderingStart, nav::steps::start::BatteryPrompt, "battery prompt", "mobile platform"},
};

}   // namespace

void markNotBuilt(nav::Registry &registry)
{
    // Every mark is tried, so that one stale line leaves the others marked.
    QStringList errors;
    const auto mark = [&errors](auto &&marking) {
        try {
            marking();
        } catch (const nav::RegistryError &error) {
            errors.append(QString::fromUtf8(error.what()));
        }
    };
    for (const Missing &entry : kMissingEntries)
        mark([&] { registry.markNotBuilt(entry.id, QString::fromLatin1(entry.owner)); });
    for (const MissingStep &step : kMissingSteps)
        mark([&] {
            registry.markStepNotBuilt(step.phase, step.number, QString::fromLatin1(step.name),
                                      QString::fromLatin1(step.owner));
        });
    if (!errors.isEmpty())
        throw nav::RegistryError(errors.join(QStringLiteral("; ")).toStdString());
}
