/*
 * Reads the stored payment methods and hands out the active ones, in the order the box gives them,
 * leaving the box as it is.
 */
#include "settings/payment_method/payment_method_local_data_source.h"

#include "core/local_db/local_store.h"

namespace settings {

QList<shop::OfflinePaymentMethodDataModel> PaymentMethodLocalDataSource::getPaymentMethods() const
{
    QList<shop::OfflinePaymentMethodDataModel> active;
    const auto box = m_store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox));
    for (shop::OfflinePaymentMethodDataModel &method : box.values()) {
        // Any other status, not just 0, is left out.
        if (method.status == 1)
            active.append(std::move(method));
    }
    return active;
}

}   // namespace settings
