/*
 * Answers percentage and label from the same lookup, made anew on each call, and turns a missing
 * source or record into 0 or an empty text.
 */
#include "ordering_module/cart/repository/charges_repository.h"

#include "ordering_module/cart/repository/charges_local_data_source.h"

QCoro::Task<double> ChargesRepository::getServiceChargePercentage(int methodId)
{
    const std::optional<shop::ChargeModel> charge = m_local ? m_local->getChargeByMethodId(methodId) : std::nullopt;
    co_return charge ? charge->percentage : 0.0;
}

QCoro::Task<QString> ChargesRepository::getServiceChargeLabel(int methodId)
{
    const std::optional<shop::ChargeModel> charge = m_local ? m_local->getChargeByMethodId(methodId) : std::nullopt;
    co_return charge ? charge->name : QString();
}
