#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/split_payment_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The payment side of the settlement in progress: pay now or later, the
// rounded total due and the split payment rows with the amount text of each
// row's field. The rows exist only while split payment is on, at least two.
class CheckOutPaymentProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static constexpr int kPayNow = 0;
    static constexpr int kPayLater = 1;

    void init(double total);
    // Rounds; the rows keep their amounts. Does not notify.
    void setOrderTotal(double total);
    void setSelectedOption(int option);
    void resetSelectedOption();
    void setIsSplitPayment(bool on);
    void initSplitPayments();
    // Does not notify.
    void clearSplitPayments();
    void addSplitPayment();
    // What the cashier typed into a row, not yet committed.
    void setSplitText(int index, const QString &text);
    // Commits a row's amount and fills the row after it with the rest.
    void updateSplitAmount(int index, const QString &text);
    void updateSplitPaymentMethod(int index, const shop::OfflinePaymentMethodDataModel &method);
    // The first two rows stay.
    void removeSplitPayment(int index);
    // Re-reads every row from its text; the first failure shows its toast.
    bool validateSplitPayments(double total);

    int selectedOption() const { return m_selectedOption; }
    bool isSplitPayment() const { return m_isSplitPayment; }
    double orderTotal() const { return m_orderTotal; }
    const QList<orders::SplitPaymentModel> &splitPayments() const { return m_splitPayments; }
    const QStringList &splitTexts() const { return m_splitTexts; }

signals:
    void changed();
    // The row's field text was rewritten by the holder (the auto-filled rest).
    void splitTextChanged(int index);

private:
    static int defaultOption();

    int m_selectedOption = defaultOption();
    bool m_isSplitPayment = false;
    double m_orderTotal = 0;
    QList<orders::SplitPaymentModel> m_splitPayments;
    QStringList m_splitTexts;
};
