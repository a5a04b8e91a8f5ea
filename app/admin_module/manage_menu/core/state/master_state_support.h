#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

// What the state holders of the menu masters share: the time-out text, the
// reading of a time-out and of a refusal, and the end of a busy mark.
namespace managemenu {

inline constexpr const char *kTimeoutKey = "managemenu_timeout__please_check_your_internet_connection";

// A time-out of the server client (an OperationFailure), read as the
// holder's own limit.
bool isClientTimeout(const std::exception &error);

// A reply with status 200 whose JSON object says "success" false, 0 or
// "false"; a reply that is not JSON, or has no such flag, refuses nothing.
bool replySaysRefused(const QByteArray &raw);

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
