#pragma once

#include "ordering_module/cart/controller/seat_session.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <utility>
#include <vector>

class CartProvider;
class QPushButton;

// Asked before another table opens while the current one still holds items
// that were never placed: stay on it, or drop them.
class DiscardSeatSessionDialog : public QDialog {
    Q_OBJECT

public:
    using Counts = std::vector<std::pair<SeatSession::Key, int>>;
    DiscardSeatSessionDialog(const QString &currentTable, const QString &newTable, const Counts &counts,
                             QWidget *parent = nullptr);

    // True when the user chose to discard; staying or closing gives false.
    static QCoro::Task<bool> confirm(QWidget *context, QString currentTable, QString newTable, Counts counts);
    // The caller's check before `tappedTable` opens: asks only with seat-wise
    // ordering on, another table open and items of it never placed.
    static QCoro::Task<bool> mayOpenTable(QWidget *context, CartProvider &cart, QString tappedTable);

    QString titleText() const { return m_title; }
    QStringList lineTexts() const { return m_lines; }
    QPushButton *stayButton() const { return m_stay; }
    QPushButton *discardButton() const { return m_discard; }

private:
    QString m_title;
    QStringList m_lines;
    QPushButton *m_stay;
    QPushButton *m_discard;
};
