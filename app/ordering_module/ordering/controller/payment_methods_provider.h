#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>

#include <optional>

namespace ordering {

class OrderRepository;

// The stored payment methods and the one chosen for the next settlement.
class PaymentMethodsProvider : public QObject {
    Q_OBJECT

public:
    explicit PaymentMethodsProvider(OrderRepository *repository, QObject *parent = nullptr);

    QList<shop::OfflinePaymentMethodDataModel> paymentMethods() const { return m_paymentMethods; }
    std::optional<shop::OfflinePaymentMethodDataModel> selectedPaymentMethod() const { return m_selectedPaymentMethod; }
    // Always notifies.
    void setSelectedPaymentMethod(std::optional<shop::OfflinePaymentMethodDataModel> method);
    // Reloads the stored methods; selects the first when none is selected.
    // Notifies in every case.
    QCoro::Task<> getPaymentMethods();
    // The stored methods, with "Credit Account" added when credit sales are on
    // and no method carries that name.
    QList<shop::OfflinePaymentMethodDataModel> settlePaymentMethods() const;

signals:
    void changed();

private:
    OrderRepository *m_repository = nullptr;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    std::optional<shop::OfflinePaymentMethodDataModel> m_selectedPaymentMethod;
};

}   // namespace ordering
