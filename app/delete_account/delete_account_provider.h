#pragma once

#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace deleteaccount {

class DeleteAccountRepository;

struct DeleteAccountState {
    bool isSendingOtp = false;
    // For the steps after the code (its check and the deletion), which this
    // program does not have yet; every copy resets them.
    bool isVerifyingOtp = false;
    bool isOtpVerified = false;
    bool isDeleting = false;
    std::chrono::seconds countdown{120};
    std::optional<QString> errorMessage;

    // An absent argument keeps its value; `clearError` drops the message
    // (and wins over a message given with it).
    DeleteAccountState copyWith(std::optional<bool> isSendingOtp = std::nullopt,
                                std::optional<std::chrono::seconds> countdown = std::nullopt,
                                std::optional<QString> errorMessage = std::nullopt, bool clearError = false) const;
    bool operator==(const DeleteAccountState &) const = default;
};

// The confirmation code of an account deletion: mailed to the restaurant,
// kept only as a salted digest, with a 120-second countdown before another
// may be asked for. One instance for the process.
class DeleteAccountProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kCountdown{120};

    DeleteAccountProvider(DeleteAccountRepository &repository, DeleteAccountState initial = {},
                          IntervalTimerFactory timers = {}, QObject *parent = nullptr);
    ~DeleteAccountProvider() override;

    const DeleteAccountState &state() const { return m_state; }

    // Mails a code, then starts the countdown.
    QCoro::Task<> initialize();
    // Mails a new code; the message says what failed. Never throws.
    QCoro::Task<> sendOtp();
    void startTimer();
    bool isCounting() const;
    // Stops the countdown.
    void dispose();

    // Six digits, 100000 to 999999, from the system's secure source.
    static QString drawCode();
    // A new code whose digest is kept for the check; the code itself goes
    // nowhere else.
    static QString generateOtp();

signals:
    void changed();

private:
    void setState(DeleteAccountState state);
    void tick();

    DeleteAccountRepository &m_repository;
    DeleteAccountState m_state;
    IntervalTimerFactory m_timers;
    std::unique_ptr<IntervalTimer> m_timer;
};

}   // namespace deleteaccount
