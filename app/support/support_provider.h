#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace support {

class SupportRepository;

struct SupportTicketState {
    std::optional<QString> selectedCategory;
    std::optional<QString> selectedPriority;
    bool isSending = false;

    // Only what is given changes: a selection is cleared by a reset alone.
    SupportTicketState copyWith(std::optional<QString> category, std::optional<QString> priority,
                                std::optional<bool> sending) const;
    bool operator==(const SupportTicketState &) const = default;
};

enum class SupportSubmitStatus { success, offline, noPriority, failed };

// The categories and priorities as shown and sent.
const QStringList &supportCategories();
const QStringList &supportPriorities();

// The support form's choices and its submission. One instance for the
// process.
class SupportProvider : public QObject {
    Q_OBJECT

public:
    // `online` answers whether the internet is reachable now; by default
    // the network service's check.
    explicit SupportProvider(SupportRepository &repository, SupportTicketState initial = {},
                             std::function<QCoro::Task<bool>()> online = {}, QObject *parent = nullptr);

    const SupportTicketState &state() const { return m_state; }

    void setCategory(const QString &category);
    void setPriority(const QString &priority);
    void reset();

    // Without a connection nothing changes; without a priority nothing is
    // sent. An accepted ticket resets the choices. Never throws.
    QCoro::Task<SupportSubmitStatus> submitTicket(QString message, std::optional<QString> phno, QString subject);

signals:
    void changed();

private:
    void setState(SupportTicketState state);

    SupportRepository &m_repository;
    SupportTicketState m_state;
    std::function<QCoro::Task<bool>()> m_online;
};

}   // namespace support
