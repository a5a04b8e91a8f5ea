#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace credit {

// The texts one statement line shows on screen, in the shop's currency and
// decimals; both the table and the cards read them.
struct LedgerRowTexts {
    QString date;         // the shop's date pattern; "-" without a date
    QString orderLabel;   // "Order #<number>", "-" for order number "0"
    bool isPayment = false;
    QString debit;      // a sale on account above 0, else "-"
    QString received;   // a payment above 0, else "-"
    QString amount;     // what the line moved, zero included
    QString balance;
    QString by;   // the cashier, "-" when unnamed
    QString orderType;
    QString type;
};

LedgerRowTexts ledgerRowTexts(const LedgerItemModel &entry);

// The statement PDF: amounts with two decimals and no currency, whatever
// the shop's decimals, and every line of the ledger whatever the screen's
// filter.
QStringList ledgerPdfHeaders();
QStringList ledgerPdfRow(const LedgerItemModel &entry);
// Customer, phone, the credit figures and terms, and "GST" last when known.
QList<std::pair<QString, QString>> ledgerSummaryMetrics(const CustomerLedgerModel &ledger);
// "Ledger_" and the name with every character but A-Z, a-z, 0-9 and "_"
// made "_", so the name cannot leave the documents folder or break a path.
QString ledgerFileName(const QString &customerName);

// The receive-payment form's customer, from the loaded ledger: what is owed
// is the credit used.
ReceivePaymentModel receivePaymentFor(int customerId, const CustomerLedgerModel &ledger);

}   // namespace credit
