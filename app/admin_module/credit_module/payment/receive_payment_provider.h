#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace settings {
class PaymentMethodLocalDataSource;
}

namespace credit {

class CreditRepository;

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

    // True once the server took the payment: the customer's row then shows
    // what is left (never below 0) and the form its success view. A failure
    // shows its toast and leaves rows and flag alone.
    QCoro::Task<bool> submitPayment(ReceivePaymentModel payment, QString paymentMethodName, QString remarks,
                                    double amount);

signals:
    void changed();

private:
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
};

}   // namespace credit
