/*
 * Formats a customer's ledger for the screen and for the PDF, and prepares the file name and the
 * receive-payment form from it. Screen rows use the currency formatter, PDF rows plain two-decimal
 * numbers, but both apply the same tests for when a debit or a payment is shown. The functions are
 * independent of each other and keep no state; the small helpers at the top supply the shared
 * dash, date and number forms.
 */
#include "admin_module/credit_module/controller/ledger_statement.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"

namespace credit {

namespace {

const QString kDash = QStringLiteral("-");

QString orDash(const QString &text)
{
    return text.isEmpty() ? kDash : text;
}

// Uses neither grouping nor the system's locale: 1234.5 gives "1234.50".
QString twoDecimals(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString dateText(const LedgerItemModel &entry)
{
    return entry.date ? AppUtils::formatDate(*entry.date) : kDash;
}

// Compares code units instead of asking QChar for letters, which would also accept accented and
// non-Latin ones.
bool isFileNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

}   // namespace

LedgerRowTexts ledgerRowTexts(const LedgerItemModel &entry)
{
    LedgerRowTexts texts;
    texts.date = dateText(entry);
    texts.orderLabel = entry.orderNumber == QLatin1String("0") ? kDash : QStringLiteral("Order #") + entry.orderNumber;
    texts.isPayment = entry.isPaymentReceived();
    // Both the line's kind and a positive amount are needed: a payment line shows "-" here even if
    // its debit field is filled, and a sale with a debit of 0 does too.
    texts.debit = entry.isCreditUsed() && entry.debit > 0 ? CurrencyFormatter::toCurrency(entry.debit) : kDash;
    texts.received = entry.isPaymentReceived() && entry.receivePayment > 0
                         ? CurrencyFormatter::toCurrency(entry.receivePayment)
                         : kDash;
    // Amount and balance are formatted without a dash, so zero appears as a currency text.
    texts.amount = CurrencyFormatter::toCurrency(entry.amount());
    texts.balance = CurrencyFormatter::toCurrency(entry.balance);
    texts.by = orDash(entry.cashierName);
    // Passed on as they are: an empty order type or type stays empty here, whereas the PDF row
    // puts a dash.
    texts.orderType = entry.orderType;
    texts.type = entry.type;
    return texts;
}

// The order must match ledgerPdfRow, which fills the same seven columns by position.
QStringList ledgerPdfHeaders()
{
    return {QStringLiteral("Date"),   QStringLiteral("Order Type"),      QStringLiteral("Type"),
            QStringLiteral("Debit"),  QStringLiteral("Receive Payment"), QStringLiteral("Balance"),
            QStringLiteral("Cashier")};
}

// A payment of 500 gives "-" under Debit and "500.00" under Receive Payment. Every cell holds some
// text, as an empty one becomes a dash.
QStringList ledgerPdfRow(const LedgerItemModel &entry)
{
    return {dateText(entry),
            orDash(entry.orderType),
            orDash(entry.type),
            entry.isCreditUsed() && entry.debit > 0 ? twoDecimals(entry.debit) : kDash,
            entry.isPaymentReceived() && entry.receivePayment > 0 ? twoDecimals(entry.receivePayment) : kDash,
            twoDecimals(entry.balance),
            orDash(entry.cashierName)};
}

QList<std::pair<QString, QString>> ledgerSummaryMetrics(const CustomerLedgerModel &ledger)
{
    QList<std::pair<QString, QString>> metrics{
        {QStringLiteral("Customer"), orDash(ledger.customerName)},
        {QStringLiteral("Phone"), orDash(ledger.phoneNumber)},
        {QStringLiteral("Credit Limit"), twoDecimals(ledger.creditLimit)},
        {QStringLiteral("Credit Used"), twoDecimals(ledger.creditUsed)},
        {QStringLiteral("Available"), twoDecimals(ledger.availableCredit)},
        {QStringLiteral("Payment Terms"), QString::number(ledger.paymentTerms) + QStringLiteral(" Days")},
    };
    // The list has six pairs without a tax number and seven with one, so readers should not count
    // on a fixed length.
    if (!ledger.gstNumber.isEmpty())
        metrics.append({QStringLiteral("GST"), ledger.gstNumber});
    return metrics;
}

QString ledgerFileName(const QString &customerName)
{
    QString safe = customerName;
    // Replaces in place on the copy, one for one, so the length stays the same: "Café No. 1"
    // becomes "Caf__No__1". Different names can meet in one result: "A B" and "A-B" both give
    // "Ledger_A_B".
    for (QChar &c : safe) {
        if (!isFileNameCharacter(c))
            c = QLatin1Char('_');
    }
    // No extension is added, and an empty name leaves just the prefix.
    return QStringLiteral("Ledger_") + safe;
}

// The customer id comes from the caller, the other values from the ledger. The amount owed passes
// through roundedOutstanding, while the available credit is copied unrounded.
ReceivePaymentModel receivePaymentFor(int customerId, const CustomerLedgerModel &ledger)
{
    ReceivePaymentModel payment;
    payment.tablorixCustomerId = customerId;
    payment.customerName = ledger.customerName;
    payment.customerType = ledger.customerType;
    payment.phoneNumber = ledger.phoneNumber;
    payment.availableCredit = ledger.availableCredit;
    payment.outstandingAmount = roundedOutstanding(ledger.creditUsed);
    payment.status = ledger.status;
    payment.taxLabel = ledger.taxLabel;
    payment.gstNumber = ledger.gstNumber;
    return payment;
}

}   // namespace credit
