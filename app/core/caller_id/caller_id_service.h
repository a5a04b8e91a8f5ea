#pragma once

#include "core/utils/json_utils.h"
#include "local_database_source/models/shop/people_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class CallerCustomerSource;
class CallerOrderSink;

// One telephone call as the online-order push channel announces it.
struct CallerIdCall {
    QString shopId;
    QString number;   // as announced, blanks and plus sign included

    // The number with everything but 0-9 removed.
    QString digits() const;

    // The longest announced number taken: a full international number with
    // its blanks, brackets and extension fits well inside it.
    static constexpr qsizetype kMaxNumberChars = 32;

    // A call from a payload that is a list of at least two entries (shop id,
    // number), each a text or a number; no value for anything else, nor for a
    // number longer than kMaxNumberChars (logged).
    static std::optional<CallerIdCall> parse(const jsonutil::Json &data);
};

// Turns an announced call into the caller-id popup over the open screen:
// rings, shows the saved customer with that number (or an unknown caller) and
// offers to take the order for them.
class CallerIdService {
public:
    // The program's service is a service registry entry (core::setup). It
    // finds the saved customers (CallerCustomerSource) and the order taker
    // (CallerOrderSink) in the service registry at each call, so either may
    // be registered later.
    CallerIdService() = default;

    // The push channel's "callerId" handler hands every payload here without
    // waiting. Payloads of another shop, or malformed ones, are dropped;
    // the same number again while its popup is open is dropped too.
    QCoro::Task<> handleIncomingCall(jsonutil::Json data);

    // The first customer, in stored order, whose phone digits (alone, or
    // after its dial code) end the call's digits and are either seven or more
    // digits long or the whole call.
    static std::optional<shop::OfflineCustomerDataModel>
    matchCustomer(const QString &callDigits, const QList<shop::OfflineCustomerDataModel> &customers);

    // Digits of the call whose popup is being handled; none when idle.
    const std::optional<QString> &currentNumber() const { return m_currentNumber; }

private:
    std::optional<QString> m_currentNumber;
};
