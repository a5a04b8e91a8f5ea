#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

class QPushButton;
class QTableWidget;

// Shows which orders a payment-status sync has just updated; entries are maps
// with "order_id" and "customer_name".
class SyncOrdersDialog : public QDialog {
    Q_OBJECT

public:
    explicit SyncOrdersDialog(QList<QVariantMap> orders, QWidget *parent = nullptr);

    // The text of a cell: the value as text, "-" when missing.
    static QString cellText(const QVariantMap &entry, const QString &key);

    QTableWidget *table() const { return m_table; }
    QPushButton *okButton() const { return m_ok; }

private:
    QTableWidget *m_table;
    QPushButton *m_ok;
};
