#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QPushButton;

namespace managetable {

// A table with more than one open order (tickets a cut-off device kept
// apart): every order with its number and money, and the one the cashier
// opens.
class TableOrderChoiceDialog : public QDialog {
public:
    TableOrderChoiceDialog(const QString &tableNo, const QList<orders::ActiveOrderModel> &orders,
                           QWidget *parent = nullptr);
    // The chosen order's id, or none when closed.
    static QCoro::Task<std::optional<QString>> choose(QWidget *context, QString tableNo,
                                                      QList<orders::ActiveOrderModel> orders);

    QList<QPushButton *> orderButtons() const { return m_buttons; }
    std::optional<QString> answer() const { return m_answer; }

private:
    QList<QPushButton *> m_buttons;
    std::optional<QString> m_answer;
};

}   // namespace managetable
