/*
 * Wraps work that brings no value into a step that yields success when the work ends.
 */
#include "shared/navigation/phase_steps.h"

namespace nav {

namespace {

QCoro::Task<StepResult> succeedAfter(QCoro::Task<> work)
{
    co_await std::move(work);
    co_return StepResult::success();
}

}   // namespace

Step reportingStep(int number, QString name, std::function<QCoro::Task<>(StepInput)> work, int waitsFor, bool required)
{
    Step step;
    step.number = number;
    step.name = std::move(name);
    step.waitsFor = waitsFor;
    step.required = required;
    // succeedAfter takes the task by value, so its coroutine keeps the task alive after this
    // lambda returns.
    step.run = [work = std::move(work)](StepInput input) { return succeedAfter(work(std::move(input))); };
    return step;
}

}   // namespace nav
