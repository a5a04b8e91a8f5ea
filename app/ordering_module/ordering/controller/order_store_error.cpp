/*
 * Turns a failed store status into a thrown exception that carries the status's error text.
 */
#include "ordering_module/ordering/controller/order_store_error.h"

namespace ordering {

void OrderStoreError::check(const localdb::Status &status)
{
    if (!status)
        throw OrderStoreError(status.error().toStdString());
}

}   // namespace ordering
