#pragma once

#include "local_database_source/models/order_tax_model.h"

#include <QFrame>
#include <QList>
#include <QStringList>

class CartProvider;
class QLabel;
class QVBoxLayout;

// The figures under the cart list: row count, subtotals, service charge,
// every tax by name and rate, and the total (rounded when the shop rounds).
// It computes no money: every amount is the cart's.
class CartCalculationSummary : public QFrame {
    Q_OBJECT

public:
    explicit CartCalculationSummary(CartProvider &cart, QWidget *parent = nullptr);

    // The visible rows, "label|value", top to bottom (row count box first).
    QStringList rowTexts() const;

private:
    void refresh();
    QWidget *addRow(QVBoxLayout *into, const QString &name, bool emphasised = false);
    void rebuildTaxes(QVBoxLayout *into, const QList<orders::OrderTaxModel> &taxes);

    CartProvider &m_cart;
    QLabel *m_count = nullptr;
    QWidget *m_cartTotal = nullptr;
    QWidget *m_dealsTotal = nullptr;
    QWidget *m_serviceCharge = nullptr;
    QVBoxLayout *m_taxRows = nullptr;
    QVBoxLayout *m_dealTaxRows = nullptr;
    QWidget *m_plainTotal = nullptr;
    QWidget *m_roundedTotal = nullptr;
    QWidget *m_roundOff = nullptr;
    QWidget *m_grandTotal = nullptr;
    QList<orders::OrderTaxModel> m_shownTaxes;
    QList<orders::OrderTaxModel> m_shownDealTaxes;
    bool m_taxesBuilt = false;
};
