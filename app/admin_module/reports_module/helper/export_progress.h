#pragma once

#include <QObject>

#include <atomic>

namespace reports {

// How far a running export got, and the way its caller stops it. The writer
// reports from its own thread: the signal reaches receivers in their thread,
// the stop request is a flag it reads between rows.
class ExportProgress : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks the writer to stop; nothing is saved once this was called.
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

    // From the writer: `done` of `total` rows are written. Emits only when
    // the whole percentage moved, so a long export sends about a hundred.
    void report(qint64 done, qint64 total);

signals:
    void progressed(qint64 done, qint64 total);

private:
    std::atomic_bool m_cancelled{false};
    std::atomic_int m_percent{-1};
};

}   // namespace reports
