// A coroutine's time-limited wait for a signal: the signal or the limit,
// whichever comes first, resumes it exactly once, also when both come in one
// turn of the event loop, never from inside the emission, and never once the
// sender is gone. The limits that must pass are zero-length timers and the
// others an hour: nothing here waits for time.
#include "core/utils/signal_wait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

class Emitter : public QObject {
    Q_OBJECT

public:
    // Carries on after its emit, as a socket or a reply does.
    void fire()
    {
        m_inside = true;
        emit fired();
        m_inside = false;
    }
    void fireWith(int value) { emit valued(value); }
    bool inside() const { return m_inside; }

signals:
    void fired();
    void valued(int value);

private:
    bool m_inside = false;
};

struct Probe {
    int resumptions = 0;
    std::optional<bool> came;
    bool resumedInsideEmission = false;
};

QCoro::Task<> awaitFired(QPointer<Emitter> emitter, std::chrono::milliseconds limit, Probe *probe,
                         bool deleteOnResume = false)
{
    const bool came = co_await waitForSignal(emitter.data(), &Emitter::fired, limit);
    ++probe->resumptions;
    probe->came = came;
    if (emitter) {
        probe->resumedInsideEmission = emitter->inside();
        if (deleteOnResume)
            delete emitter.data();
    }
}

// A zero-length timer. Such timers fire in the order they were started, all
// in one pass of the event loop, with no posted call run between them
// (QTimer::singleShot(0) posts a call instead, which runs before any timer).
template<typename Fn>
void afterZero(QObject *owner, Fn fn)
{
    auto *timer = new QTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, fn);
    timer->start(0);
}

// Runs every timer that is due and every call posted meanwhile: a zero timer
// started now fires after those due before it, so no round depends on speed.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QObject sentinel;
        bool reached = false;
        afterZero(&sentinel, [&reached] { reached = true; });
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

enum class Order { SignalThenLimit, LimitThenSignal, SignalTwice, SignalAfterLimit };

}   // namespace

Q_DECLARE_METATYPE(Order)

class TestSignalWait : public QObject {
    Q_OBJECT

private slots:
    void signalBeforeTheLimitResumesOnceWithTrue()
    {
        Emitter emitter;
        Probe probe;
        afterZero(&emitter, [&emitter] { emitter.fire(); });
        auto waiting = awaitFired(&emitter, 1h, &probe);
        QCOMPARE(probe.resumptions, 0);
        settle();
        QCOMPARE(probe.resumptions, 1);
        QCOMPARE(probe.came, true);
        // The resumed caller may delete the sender: it is not resumed inside
        // the emission, which carries on after it.
        QVERIFY(!probe.resumedInsideEmission);
    }

    void limitWithoutTheSignalResumesOnceWithFalse()
    {
        Emitter emitter;
        Probe probe;
        auto waiting = awaitFired(&emitter, 0ms, &probe);
        QCOMPARE(probe.resumptions, 0);
        settle();
        QCOMPARE(probe.resumptions, 1);
        QCOMPARE(probe.came, false);
    }

    // The signal and the limit in one turn of the event loop, or a signal
    // repeated, or a signal after the limit: one resumption with the first
    // to come. With a wait that connects queued, the first two rows resume
    // through a freed wait.
    void resumesExactlyOnce_data()
    {
        QTest::addColumn<Order>("order");
        QTest::addColumn<bool>("came");
        QTest::newRow("signal, then the limit, in one turn") << Order::SignalThenLimit << true;
        QTest::newRow("signal twice in one emission turn") << Order::SignalTwice << true;
        QTest::newRow("limit, then the signal, in one turn") << Order::LimitThenSignal << false;
        QTest::newRow("signal after the limit resumed") << Order::SignalAfterLimit << false;
    }

    void resumesExactlyOnce()
    {
        QFETCH(Order, order);
        QFETCH(bool, came);
        Emitter emitter;
        Probe probe;
        std::optional<QCoro::Task<>> waiting;
        switch (order) {
        case Order::SignalThenLimit:
            // Zero timers fire in the order they were started, in one pass.
            afterZero(&emitter, [&emitter] { emitter.fire(); });
            waiting.emplace(awaitFired(&emitter, 0ms, &probe));
            break;
        case Order::SignalTwice:
            afterZero(&emitter, [&emitter] {
                emitter.fire();
                emitter.fire();
            });
            waiting.emplace(awaitFired(&emitter, 1h, &probe));
            break;
        case Order::LimitThenSignal:
            waiting.emplace(awaitFired(&emitter, 0ms, &probe));
            afterZero(&emitter, [&emitter] { emitter.fire(); });
            break;
        case Order::SignalAfterLimit:
            waiting.emplace(awaitFired(&emitter, 0ms, &probe));
            settle();
            QCOMPARE(probe.resumptions, 1);
            emitter.fire();
            break;
        }
        settle();
        QCOMPARE(probe.resumptions, 1);
        QCOMPARE(probe.came, came);
        emitter.fire();
        settle();
        QCOMPARE(probe.resumptions, 1);
    }

    void resumedCallerMayDeleteTheSender()
    {
        auto *emitter = new Emitter;
        QPointer<Emitter> watched(emitter);
        Probe probe;
        afterZero(emitter, [emitter] { emitter->fire(); });
        auto waiting = awaitFired(emitter, 1h, &probe, true);
        settle();
        QCOMPARE(probe.resumptions, 1);
        QCOMPARE(probe.came, true);
        QVERIFY(!watched);
    }

    // A sender destroyed before the wait resumed (its owner torn down) never
    // resumes it, also once the limit has passed or after the signal came.
    void senderDestroyedNeverResumes_data()
    {
        QTest::addColumn<bool>("signalFirst");
        QTest::newRow("while waiting") << false;
        QTest::newRow("after the signal, before the resumption") << true;
    }

    void senderDestroyedNeverResumes()
    {
        QFETCH(bool, signalFirst);
        auto *emitter = new Emitter;
        Probe probe;
        auto waiting = awaitFired(emitter, 0ms, &probe);
        if (signalFirst)
            emitter->fire();
        delete emitter;
        settle();
        QCOMPARE(probe.resumptions, 0);
    }

    // Listening starts when the wait is made: a signal before the await
    // counts. No sender answers false without a turn of the event loop.
    void answersWithoutTheLimit_data()
    {
        QTest::addColumn<bool>("nullSender");
        QTest::addColumn<bool>("came");
        QTest::newRow("no sender") << true << false;
        QTest::newRow("signal between making the wait and awaiting it") << false << true;
    }

    void answersWithoutTheLimit()
    {
        QFETCH(bool, nullSender);
        QFETCH(bool, came);
        Emitter emitter;
        Emitter *sender = nullSender ? nullptr : &emitter;
        std::optional<bool> result;
        auto waitingFor = [](QCoro::Task<bool> wait, std::optional<bool> *into) -> QCoro::Task<> {
            *into = co_await std::move(wait);
        };
        auto wait = waitForSignal(sender, &Emitter::fired, 1h);
        emitter.fire();
        auto running = waitingFor(std::move(wait), &result);
        if (nullSender)
            QCOMPARE(result, false);
        settle();
        QCOMPARE(result, came);
    }

    void signalWithArgumentsIsWaitedFor()
    {
        Emitter emitter;
        std::optional<bool> result;
        auto waitingFor = [](Emitter *e, std::optional<bool> *into) -> QCoro::Task<> {
            *into = co_await waitForSignal(e, &Emitter::valued, 1h);
        };
        afterZero(&emitter, [&emitter] { emitter.fireWith(7); });
        auto running = waitingFor(&emitter, &result);
        settle();
        QCOMPARE(result, true);
    }
};

QTEST_GUILESS_MAIN(TestSignalWait)
#include "tst_signal_wait.moc"
