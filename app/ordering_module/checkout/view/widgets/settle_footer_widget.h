#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QFrame>

class QVBoxLayout;

// One line of the bill footer.
struct SettleFooterLine {
    QString label;
    double amount = 0;
    bool bold = false;
    friend bool operator==(const SettleFooterLine &, const SettleFooterLine &) = default;
};

// The bill footer of the order being settled: sub-total, taxes, deal taxes,
// discounts, charges, round-off and the grand total.
class SettleFooterWidget : public QFrame {
    Q_OBJECT

public:
    SettleFooterWidget(const QString &serviceChargeLabel, QWidget *parent = nullptr);

    void setOrder(const orders::ActiveOrderModel &order);

    // The deal taxes of every ticket, one line per name and type.
    static QList<orders::OrderTaxModel> calculateDealTaxes(const orders::ActiveOrderModel &order);
    static QList<SettleFooterLine> footerLines(const orders::ActiveOrderModel &order,
                                               const QList<orders::OrderTaxModel> &dealTaxes,
                                               const QString &serviceChargeLabel);

    const QList<SettleFooterLine> &lines() const { return m_lines; }

private:
    QString m_serviceChargeLabel;
    QVBoxLayout *m_column;
    QList<orders::OrderTaxModel> m_dealTaxes;
    QList<SettleFooterLine> m_lines;
};
