/*
 * Sends a one-time code by email and runs the countdown that follows it, publishing each step as a
 * new state. Every change goes through setState(), which replaces the state and emits changed().
 * initialize() awaits the sending and then starts the timer, whose ticks lower the countdown to
 * zero.
 */
#include "delete_account/delete_account_provider.h"

#include "core/prefs/app_pref.h"
#include "delete_account/delete_account_repository.h"

#include <QPointer>
#include <QRandomGenerator>

namespace deleteaccount {

// An empty optional keeps the present value, so a tick can pass the countdown alone. An error
// can't be removed by passing no message; that takes `clearError`, which also wins over a message
// given with it.
DeleteAccountState DeleteAccountState::copyWith(std::optional<bool> sending, std::optional<std::chrono::seconds> left,
                                                std::optional<QString> message, bool clearError) const
{
    DeleteAccountState copy;
    copy.isSendingOtp = sending.value_or(isSendingOtp);
    copy.countdown = left.value_or(countdown);
    copy.errorMessage = clearError ? std::nullopt : (message ? message : errorMessage);
    return copy;
}

DeleteAccountProvider::DeleteAccountProvider(DeleteAccountRepository &repository, DeleteAccountState initial,
                                             IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_state(std::move(initial)), m_timers(std::move(timers))
{
    // An empty factory falls back to the standard timer, so startTimer() can call it unchecked.
    if (!m_timers)
        m_timers = &makeIntervalTimer;
}

DeleteAccountProvider::~DeleteAccountProvider()
{
    dispose();
}

void DeleteAccountProvider::setState(DeleteAccountState state)
{
    m_state = std::move(state);
    emit changed();
}

// The upper bound is exclusive: the range is 100000 to 999999, always six digits with no leading
// zero.
QString DeleteAccountProvider::drawCode()
{
    return QString::number(QRandomGenerator::system()->bounded(100000u, 1000000u));
}

QString DeleteAccountProvider::generateOtp()
{
    const QString text = drawCode();
    auto keeping = AppPref::setEmailOTP(text);
    Q_UNUSED(keeping);
    return text;
}

QCoro::Task<> DeleteAccountProvider::initialize()
{
    const QPointer<DeleteAccountProvider> self(this);
    auto sending = sendOtp();
    co_await std::move(sending);
    // The provider may be deleted during the wait, so members are touched only if the guard still
    // holds. A failed sending starts the countdown too.
    if (self)
        startTimer();
}

QCoro::Task<> DeleteAccountProvider::sendOtp()
{
    const QPointer<DeleteAccountProvider> self(this);
    // Marks the sending and clears the last error before the wait, so listeners don't see an old
    // failure beside a new attempt.
    setState(m_state.copyWith(true, std::nullopt, std::nullopt, true));
    const QString code = generateOtp();
    auto sending = m_repository.sendEmailOtp(AppPref::getShopEmail().value_or(QString()), code,
                                             AppPref::getShopName().value_or(QString()));
    const DeleteAccountRepository::Sent sent = co_await std::move(sending);
    if (!self)
        co_return;
    switch (sent) {
    case DeleteAccountRepository::Sent::Sent:
        setState(m_state.copyWith(false, std::nullopt, std::nullopt, true));
        break;
    case DeleteAccountRepository::Sent::Refused:
        setState(m_state.copyWith(false, std::nullopt, QStringLiteral("Failed to send OTP. Try again.")));
        break;
    case DeleteAccountRepository::Sent::Unreachable:
        setState(m_state.copyWith(false, std::nullopt, QStringLiteral("Network error. Check connection.")));
        break;
    }
}

void DeleteAccountProvider::startTimer()
{
    // The timer is made and connected once and reused later; connecting again on a restart would
    // make each interval count twice.
    if (m_timer)
        m_timer->stop();
    else {
        m_timer = m_timers();
        connect(m_timer.get(), &IntervalTimer::fired, this, &DeleteAccountProvider::tick);
    }
    setState(m_state.copyWith(std::nullopt, kCountdown));
    m_timer->start(std::chrono::seconds(1), true);
}

bool DeleteAccountProvider::isCounting() const
{
    return m_timer && m_timer->isActive();
}

void DeleteAccountProvider::tick()
{
    const std::chrono::seconds left = m_state.countdown;
    // With 2 seconds left this publishes 1; with 1 left it falls through, stops the timer and
    // publishes 0. Stopping first means listeners of that last state find isCounting() false.
    if (left > std::chrono::seconds(1)) {
        setState(m_state.copyWith(std::nullopt, left - std::chrono::seconds(1)));
        return;
    }
    m_timer->stop();
    setState(m_state.copyWith(std::nullopt, std::chrono::seconds(0)));
}

// Can be called before any timer exists and more than once; the destructor calls it as well.
void DeleteAccountProvider::dispose()
{
    if (m_timer)
        m_timer->stop();
}

}   // namespace deleteaccount
