#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPixmap>
#include <QString>

class QPushButton;

namespace reports {

class ReportDataTable;

// The round picture at the head of the refund dialogs: an asset drawn in
// the accent colour on a pale accent disc.
QPixmap circledIcon(const QString &asset, int size, qreal devicePixelRatio);

// Asks whether an online payment is to be refunded: the order id and the
// amount (the shop currency, a blank and the amount with 2 decimals; 0 when
// `amountText` is not a number). "yes" closes it accepted, "cancel"
// rejected; a tap outside does nothing.
class RefundDialog : public QDialog {
    Q_OBJECT

public:
    RefundDialog(QString orderId, QString amountText, QWidget *parent = nullptr);

    // Opens the dialog over `context`'s window; true only for "yes".
    static QCoro::Task<bool> ask(QWidget *context, QString orderId, QString amountText);

    // The amount as the dialog shows it.
    static QString refundAmountText(const QString &amountText);

    // Order id and amount under their captions.
    ReportDataTable *table() const { return m_table; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *yesButton() const { return m_yes; }

private:
    // One of the two answers, filling half the line.
    QPushButton *confirmationButtons(const char *variant, const QString &label, bool accepted);

    ReportDataTable *m_table = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_yes = nullptr;
};

}   // namespace reports
