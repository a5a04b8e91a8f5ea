#pragma once

namespace localdb {
class AdapterRegistry;
}

namespace orders {

// Registers the adapters of every order record with the local store.
void registerAdapters(localdb::AdapterRegistry &registry);

}   // namespace orders
