/*
 * Holds the choices of a support form and sends them as a ticket. Each change builds a new state
 * and passes through setState, which stores it and emits changed, so listeners follow the form and
 * its sending flag from one signal. submitTicket checks the connection, then the priority, and
 * only then raises the flag and hands the ticket to the repository.
 */
#include "support/support_provider.h"

#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "support/support_repository.h"

#include <QPointer>

namespace support {

SupportTicketState SupportTicketState::copyWith(std::optional<QString> category, std::optional<QString> priority,
                                                std::optional<bool> sending) const
{
    // An empty optional means "keep", so it can't clear a choice; that takes a fresh
    // SupportTicketState, as in reset.
    SupportTicketState copy = *this;
    if (category)
        copy.selectedCategory = std::move(category);
    if (priority)
        copy.selectedPriority = std::move(priority);
    if (sending)
        copy.isSending = *sending;
    return copy;
}

const QStringList &supportCategories()
{
    static const QStringList categories = {
        QStringLiteral("Technical Issue"), QStringLiteral("Billing & Payment"), QStringLiteral("Feature Request"),
        QStringLiteral("General Inquiry"), QStringLiteral("Bug Report"),        QStringLiteral("Account Management"),
        QStringLiteral("Other"),
    };
    return categories;
}

const QStringList &supportPriorities()
{
    static const QStringList priorities = {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
                                           QStringLiteral("Critical")};
    return priorities;
}

SupportProvider::SupportProvider(SupportRepository &repository, SupportTicketState initial,
                                 std::function<QCoro::Task<bool>()> online, QObject *parent)
    : QObject(parent), m_repository(repository), m_state(std::move(initial)), m_online(std::move(online))
{
    // Tests the member, since the parameter has already been moved from.
    if (!m_online)
        m_online = [] { return NetworkService::isInternetAvailable(); };
}

void SupportProvider::setState(SupportTicketState state)
{
    // Stored before the signal, so a directly connected slot that calls state() sees the new
    // values. The signal goes out even when nothing differs.
    m_state = std::move(state);
    emit changed();
}

void SupportProvider::setCategory(const QString &category)
{
    setState(m_state.copyWith(category, std::nullopt, std::nullopt));
}

void SupportProvider::setPriority(const QString &priority)
{
    setState(m_state.copyWith(std::nullopt, priority, std::nullopt));
}

void SupportProvider::reset()
{
    setState(SupportTicketState{});
}

QCoro::Task<SupportSubmitStatus> SupportProvider::submitTicket(QString message, std::optional<QString> phno,
                                                               QString subject)
{
    // The provider may be destroyed while the coroutine is suspended, so self is checked after
    // each co_await before any member is touched.
    const QPointer<SupportProvider> self(this);
    auto checking = m_online();
    const bool online = co_await std::move(checking);
    if (!self)
        co_return SupportSubmitStatus::failed;
    if (!online)
        co_return SupportSubmitStatus::offline;
    // Read after the connection check, so a priority picked during that wait still counts.
    if (!m_state.selectedPriority)
        co_return SupportSubmitStatus::noPriority;
    setState(m_state.copyWith(std::nullopt, std::nullopt, true));
    SupportRepository::Ticket ticket;
    // Unlike the priority, the category is optional: with none chosen, an empty string is sent.
    ticket.category = m_state.selectedCategory.value_or(QString());
    ticket.message = message.trimmed();
    ticket.phno = std::move(phno);
    ticket.priority = *m_state.selectedPriority;
    ticket.shopId = AppPref::getShopId().value_or(QString());
    ticket.subject = subject.trimmed();
    auto sending = m_repository.submitTicket(std::move(ticket));
    const bool sent = co_await std::move(sending);
    // With the provider gone there is no state to update, but the caller still learns the real
    // outcome.
    if (!self)
        co_return sent ? SupportSubmitStatus::success : SupportSubmitStatus::failed;
    if (sent) {
        // The fresh state also has isSending false, so the flag needs no separate step here.
        reset();
        co_return SupportSubmitStatus::success;
    }
    // Lowers only the flag; category and priority stay chosen for another try.
    setState(m_state.copyWith(std::nullopt, std::nullopt, false));
    co_return SupportSubmitStatus::failed;
}

}   // namespace support
