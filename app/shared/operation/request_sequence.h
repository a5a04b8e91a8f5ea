#pragma once

#include <QtGlobal>

// Tells the reply to a holder's latest request of one kind from the replies
// to requests it has since replaced. Each request takes a ticket when it
// starts; when its reply comes, only the holder of the latest ticket applies
// it and clears the busy flag, so a slow older reply never overwrites a newer
// one nor ends the busy state of a request still out.
//
//     const RequestSequence::Ticket ticket = m_loads.next();
//     auto loading = m_repository->fetchRows();
//     const auto rows = co_await std::move(loading);
//     if (!m_loads.isLatest(ticket))
//         co_return;   // a newer load is out, or has already been applied
class RequestSequence {
public:
    using Ticket = quint64;

    // The ticket of a request that starts now; every earlier one is stale.
    Ticket next() { return ++m_latest; }
    bool isLatest(Ticket ticket) const { return ticket == m_latest; }

private:
    Ticket m_latest = 0;
};
