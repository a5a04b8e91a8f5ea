#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The first line of the single-instance rule: a machine-wide mark that one
// copy runs, and the hand-off that raises that copy's window. On Windows the
// mark is the named mutex "Global\tablorix_pos"; elsewhere a lock file in the
// user's runtime folder, and the hand-off announces itself to the running
// copy's activation socket, whose handler raises the window.
class SingleInstanceGuard {
public:
    virtual ~SingleInstanceGuard() = default;

    // True when this process now holds the mark (kept until it ends).
    virtual bool tryAcquireMutex() = 0;
    // Restores and raises the other copy's main window; false when none was reached.
    virtual bool bringExistingWindowToFront() = 0;

    // The platform's guard under `name` ("tablorix_pos" in the program);
    // where the hand-off speaks to the running copy it passes `arguments`.
    static std::unique_ptr<SingleInstanceGuard> create(const QString &name, const QStringList &arguments = {});
};
