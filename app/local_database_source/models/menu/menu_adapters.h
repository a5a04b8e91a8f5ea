#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include "core/local_db/adapter_registry.h"

namespace menu {

// Registers the adapters of every menu record with the store's registry;
// each writes its record's field table (menu_fields.h).
void registerMenuAdapters(localdb::AdapterRegistry &adapters);

}   // namespace menu
