#pragma once

#include <QFrame>

class CheckOutProvider;
class QLabel;

// The credit customer the gate accepted, with this bill's credit figures.
class CreditAccountSummaryCard : public QFrame {
    Q_OBJECT

public:
    explicit CreditAccountSummaryCard(CheckOutProvider &checkout, QWidget *parent = nullptr);

    // The value shown beside a row's label, for the tests.
    QString rowValue(const QString &label) const;

private:
    void refresh();

    CheckOutProvider &m_checkout;
    QLabel *m_name = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_contact = nullptr;
    QLabel *m_available = nullptr;
    QList<std::pair<QLabel *, QLabel *>> m_rows;
};
