#include "ordering_module/ordering/controller/payment_methods_provider.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <algorithm>

namespace ordering {

PaymentMethodsProvider::PaymentMethodsProvider(OrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

void PaymentMethodsProvider::setSelectedPaymentMethod(std::optional<shop::OfflinePaymentMethodDataModel> method)
{
    m_selectedPaymentMethod = std::move(method);
    emit changed();
}

QCoro::Task<> PaymentMethodsProvider::getPaymentMethods()
{
    // The box is in memory: reading it cannot fail, a closed box reads empty.
    m_paymentMethods = m_repository->getPaymentMethods();
    // A chosen method the shop has since switched off or removed is not
    // kept: the order would be settled with it. The credit account is no
    // stored method and stays chosen.
    if (m_selectedPaymentMethod && m_selectedPaymentMethod->id >= 0) {
        const auto stored = std::find_if(m_paymentMethods.cbegin(), m_paymentMethods.cend(),
                                         [&](const auto &m) { return m.id == m_selectedPaymentMethod->id; });
        if (stored == m_paymentMethods.cend() || stored->status != 1)
            m_selectedPaymentMethod.reset();
        else
            m_selectedPaymentMethod = *stored;
    }
    if (!m_selectedPaymentMethod) {
        const auto active = std::find_if(m_paymentMethods.cbegin(), m_paymentMethods.cend(),
                                         [](const auto &m) { return m.status == 1; });
        if (active != m_paymentMethods.cend())
            m_selectedPaymentMethod = *active;
    }
    emit changed();
    co_return;
}

QList<shop::OfflinePaymentMethodDataModel> PaymentMethodsProvider::settlePaymentMethods() const
{
    bool isNumber = false;
    const int shopId = AppPref::getShopId().value_or(QString()).toInt(&isNumber);
    return shop::settlementMethods(m_paymentMethods, AppPref::getIsCreditEnabled(), isNumber ? shopId : 0);
}

}   // namespace ordering
