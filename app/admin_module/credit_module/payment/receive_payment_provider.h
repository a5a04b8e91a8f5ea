#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace settings {
class PaymentMethodLocalDataSource;
}

namespace credit {

class CreditRepository;

// How a payment submission ended.
enum class PaymentSubmission {
    recorded,      // the server took it
    notRecorded,   // refused, not sent or no connection: nothing changed
    unknown,       // no reply in time: the server may have recorded it
};

// Receiving payments against outstanding credit: the customers who owe money
// with their search and load state, and what the payment form needs (the
// methods offered, the chosen one, the submission and its "recorded" flag).
class ReceivePaymentProvider : public QObject {
    Q_OBJECT

public:
    ReceivePaymentProvider(CreditRepository &repository, const settings::PaymentMethodLocalDataSource &paymentMethods,
                           QObject *parent = nullptr);

    bool paymentRecorded() const { return m_paymentRecorded; }
    const QList<shop::OfflinePaymentMethodDataModel> &paymentMethods() const { return m_paymentMethods; }
    const std::optional<shop::OfflinePaymentMethodDataModel> &selectedPaymentMethod() const
    {
        return m_selectedPaymentMethod;
    }
    LoadState loadState() const { return m_loadState; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QList<ReceivePaymentModel> &payments() const { return m_payments; }
    bool isSubmitting() const { return m_isSubmitting; }
    const QString &searchQuery() const { return m_searchQuery; }

    // A failure ends in the error state with its reason; the rows stay.
    QCoro::Task<> fetchReceivePaymentCustomers();
    // Trimmed and lower-cased; notifies only on a change.
    void search(const QString &text);
    // Rows whose name or stored phone holds the search, in server order.
    QList<ReceivePaymentModel> visiblePayments() const;

    // The stored active methods; the first becomes the choice when there is one.
    void loadPaymentMethods();
    void selectPaymentMethod(const shop::OfflinePaymentMethodDataModel &method);
    void setPaymentRecorded(bool recorded);

    // Recorded once the server took the payment: the customer's row then
    // shows what is left (never below 0) and the form its success view. A
    // refusal or a lost connection shows its toast and leaves rows and flag
    // alone. A reply that does not come in time leaves the outcome unknown:
    // the server may have recorded it, so the rows are downloaded again (the
    // form reads the customer's balance from them) and nothing more is sent
    // for that customer until a download succeeds; while one cannot, a
    // submission downloads instead of sending.
    QCoro::Task<PaymentSubmission> submitPayment(ReceivePaymentModel payment, QString paymentMethodName,
                                                 QString remarks, double amount);
    // The last payment of the customer timed out and no download has shown
    // their balance since.
    bool isOutcomeUnknown(int customerId) const { return m_outcomeUnknown.contains(customerId); }
    // The customer's row as last loaded; none when they owe nothing.
    std::optional<ReceivePaymentModel> owingRow(int customerId) const;

signals:
    void changed();

private:
    // Downloads the rows again after a payment of unknown outcome; false
    // when that fails.
    QCoro::Task<bool> reloadAfterUnknownOutcome(int customerId);
    void takeRows(QList<ReceivePaymentModel> rows);

    CreditRepository &m_repository;
    const settings::PaymentMethodLocalDataSource &m_paymentMethodSource;
    bool m_paymentRecorded = false;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    std::optional<shop::OfflinePaymentMethodDataModel> m_selectedPaymentMethod;
    LoadState m_loadState = LoadState::idle;
    std::optional<QString> m_errorMessage;
    QList<ReceivePaymentModel> m_payments;
    bool m_isSubmitting = false;
    QString m_searchQuery;
    QSet<int> m_outcomeUnknown;
};

}   // namespace credit
