/*
 * Passes the given registry on to the order models' adapter registration.
 */
#include "hive_registrar.h"

#include "local_database_source/models/order_adapters.h"

namespace HiveRegistrar {

void registerAdapters(localdb::AdapterRegistry &registry)
{
    orders::registerAdapters(registry);
}

} // namespace HiveRegistrar
