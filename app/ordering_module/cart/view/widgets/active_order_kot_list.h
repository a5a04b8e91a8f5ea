#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// "Label: value" split at the first colon; a text without one is all label.
std::pair<QString, QString> splitDetailRow(const QString &text);

// What the active seat's placed order already sent to the kitchen, ticket
// by ticket, read-only. Rebuilt from the order given; empty without tickets.
class ActiveOrderKotList : public QWidget {
    Q_OBJECT

public:
    explicit ActiveOrderKotList(QWidget *parent = nullptr);
    void setOrder(const std::optional<orders::ActiveOrderModel> &order);

    QString captionText() const { return m_caption; }
    // One text per shown line: "#KOT: id", "item|qty|amount", details as
    // "label" + "value", and deals as "deal|qty|amount".
    QStringList shownTexts() const { return m_texts; }

private:
    QVBoxLayout *m_column;
    QString m_caption;
    QStringList m_texts;
};
