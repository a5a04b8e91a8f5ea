#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>

// Keeps one copy of the program running: a later start hands its arguments
// to the running copy, which is told through `onSecondInstance`, and ends.
class SingleInstanceManager {
public:
    // The channel name the platform's activation service listens under.
    static constexpr auto kChannelName = "tablorix_pos";

    // True when this is the only copy. When it is not, the host ends this process.
    static QCoro::Task<bool> initialize(QStringList arguments,
                                        std::function<void(const QStringList &)> onSecondInstance);
};
