/*
 * Looks up the charge of one order method, opening the box first if needed; a missing store, a
 * negative id or a failed open gives none.
 */
#include "ordering_module/cart/repository/charges_local_data_source.h"

#include "core/local_db/local_store.h"

std::optional<shop::ChargeModel> ChargesLocalDataSource::getChargeByMethodId(int methodId) const
{
    if (!m_store || methodId < 0)
        return std::nullopt;
    const QString name = QString::fromLatin1(shop::kChargeBox);
    if (!m_store->isBoxOpen(name) && !m_store->openBox(name))
        return std::nullopt;
    return m_store->box<shop::ChargeModel>(name).get(localdb::BoxKey(methodId));
}
