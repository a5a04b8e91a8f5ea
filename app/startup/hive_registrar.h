#pragma once

namespace localdb {
class AdapterRegistry;
}

// Every stored record type's adapter, registered once at start.
namespace HiveRegistrar {
void registerAdapters(localdb::AdapterRegistry &registry);
}
