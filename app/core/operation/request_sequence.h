#pragma once

// Numbers the requests of one kind that a state holder may have in flight
// at once (a tab's page loads, a report period), so that only the reply to
// the latest one is applied and only that reply clears the busy flag:
//
//     const int number = m_seq.start();
//     auto result = co_await std::move(loading);
//     if (!m_seq.isCurrent(number))
//         co_return;   // a newer request owns the state now
class RequestSequence {
public:
    // A new request; every number given before stops being current.
    int start() { return ++m_latest; }
    // Makes every request under way stale (the state they would fill was reset).
    void dropAll() { ++m_latest; }
    bool isCurrent(int number) const { return number == m_latest; }
    int latest() const { return m_latest; }

private:
    int m_latest = 0;
};
