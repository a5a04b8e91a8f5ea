/*
 * Fills the adapter registry it is given with the adapters for the stored menu, shop, order and
 * socket records. The process start does not call it directly: it hands the function to
 * HiveDatabaseManager::initialize together with the local store.
 */
#include "startup/hive_registrar.h"

#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/customer_display_settings_model.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"
#include "local_database_source/models/socket/socket_models.h"

namespace HiveRegistrar {

void registerAdapters(localdb::AdapterRegistry &registry)
{
    // Nothing is caught here, so an exception from one group leaves the groups after it
    // unregistered. A new group of stored records needs its own call in this list.
    menu::registerMenuAdapters(registry);
    menu::registerSectionAdapters(registry);
    shop::registerCouponAdapters(registry);
    shop::registerGroupDiscountAdapters(registry);
    shop::registerUserAdapters(registry);
    shop::registerPeopleAdapters(registry);
    shop::registerReferenceAdapters(registry);
    shop::registerTableAdapters(registry);
    shop::registerCustomerDisplayAdapters(registry);
    orders::registerAdapters(registry);
    socketdb::registerSocketAdapters(registry);
}

}   // namespace HiveRegistrar
