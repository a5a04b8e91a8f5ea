#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

// What the state holders of the menu masters share: the time-out text, the
// reading of a time-out and of a refusal, where a list load stands, and the
// end of a busy mark.
namespace managemenu {

inline constexpr const char *kTimeoutKey = "managemenu_timeout__please_check_your_internet_connection";
inline constexpr const char *kNoConnectionKey = "managemenu_no_internet_connection";

// A time-out of the server client (an OperationFailure), read as the
// holder's own limit.
bool isClientTimeout(const std::exception &error);
// A lost connection of the server client (an OperationFailure).
bool isClientNoConnection(const std::exception &error);

// A reply with status 200 whose JSON object says "success" false, 0 or
// "false"; a reply that is not JSON, or has no such flag, refuses nothing.
bool replySaysRefused(const QByteArray &raw);

// Where the list load of a master stands for its screens: running, done
// (the list held is the server's), or failed with the text the screens show
// in place of the list. A list held from an earlier load stays trusted
// through a failure that keeps it (a time-out): no failure is shown then.
class ListLoad {
public:
    bool isRunning() const { return m_running; }
    // A load succeeded and no failure since dropped its list: what acts on
    // the list may be offered.
    bool hasSucceeded() const { return m_succeeded; }
    // Empty unless the last load failed and no trusted list is held.
    const QString &failure() const { return m_failure; }

    void start() { m_running = true; }
    void succeeded()
    {
        m_running = false;
        m_succeeded = true;
        m_failure.clear();
    }
    // `listKept`: the list held before stays as it was.
    void failed(QString text, bool listKept)
    {
        m_running = false;
        if (!listKept)
            m_succeeded = false;
        if (!m_succeeded)
            m_failure = std::move(text);
    }

private:
    bool m_running = false;
    bool m_succeeded = false;
    QString m_failure;
};

// Runs `done` when the scope ends, unless `owner` is gone by then: the end
// of a request clears its busy mark and notifies, but not on a holder that
// was destroyed while the request ran.
class BusyMark {
public:
    template<typename Owner>
    BusyMark(const QPointer<Owner> &owner, std::function<void()> done) : m_owner(owner.data()), m_done(std::move(done))
    {
    }
    ~BusyMark()
    {
        if (m_owner && m_done)
            m_done();
    }
    Q_DISABLE_COPY_MOVE(BusyMark)

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_done;
};

}   // namespace managemenu
