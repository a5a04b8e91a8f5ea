#pragma once

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QString>

#include <optional>

namespace ordering {

// The small dialog offering the statuses that may follow a ticket's status.
// It closes with the chosen stored status text, or with none on its close
// button or a tap outside.
class KotStatusDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 300;

    KotStatusDialog(const QStringList &nextStatuses, QWidget *parent = nullptr);
    std::optional<QString> chosenStatus() const { return m_chosen; }

private:
    std::optional<QString> m_chosen;
};

// The chosen status; none, at once and showing nothing, when no status
// follows.
QCoro::Task<std::optional<QString>> showKotStatusDialog(QWidget *parent, QString status, QString deliveryMethod);

}   // namespace ordering
