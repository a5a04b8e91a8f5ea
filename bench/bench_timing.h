#pragma once

// The timing loop the bench programs share.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The short round the test command runs (TABLORIX_BENCH_SHORT=1): a few
// rounds on small data, to show that the bench runs and prints its figures.
inline bool isShort()
{
    return qEnvironmentVariableIntValue("TABLORIX_BENCH_SHORT") == 1;
}

// `full` normally, `brief` in the short round.
inline int sized(int full, int brief)
{
    return isShort() ? brief : full;
}

// Posted work done: layouts, and the deletions a change left behind.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Median and worst of `rounds` runs of `change`, in microseconds, with
// `settle` (when given) timed after each change; `undo` puts the state back
// between runs and is not timed.
inline void measure(const char *what, int rounds, const std::function<void()> &change,
                    const std::function<void()> &undo, const std::function<void()> &settle = {})
{
    std::vector<double> times;
    times.reserve(std::size_t(rounds));
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        change();
        if (settle)
            settle();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        undo();
        if (settle)
            settle();
    }
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %9.1f us   worst %9.1f us\n", what, times[times.size() / 2], times.back());
}

}   // namespace bench
