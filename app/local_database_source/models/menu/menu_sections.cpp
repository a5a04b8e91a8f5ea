/*
 * Keeps the downloaded kitchen sections as one record under a fixed key, and supplies the adapters
 * that turn the section and offline list records into stored fields. storeSections and
 * storedSections share that key, and registerSectionAdapters makes the adapters known to the
 * store.
 */
#include "local_database_source/models/menu/menu_sections.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"

namespace menu {

localdb::Status storeSections(localdb::TypedBox<MenuSection> box, const QList<jsonutil::Json> &rows)
{
    if (rows.isEmpty())
        return {};
    // A failed clear ends the call before anything is written. After a successful one, the new
    // record is the only entry in the box.
    if (localdb::Status status = box.clear(); !status)
        return status;
    return box.put(localdb::BoxKey(kMenuSectionKey), MenuSection{rows});
}

std::optional<MenuSection> storedSections(const localdb::TypedBox<MenuSection> &box)
{
    return box.get(localdb::BoxKey(kMenuSectionKey));
}

MenuSectionAdapter::MenuSectionAdapter() : RecordAdapter(localdb::TypeIds::MenuSection) {}
MenuSection MenuSectionAdapter::read(localdb::FieldReader &in) const
{
    // The number 0 must match the one used in write, and the element type must stay the same, or
    // stored sections no longer read back.
    return {in.req<QList<jsonutil::Json>>(0)};
}
void MenuSectionAdapter::write(localdb::FieldWriter &out, const MenuSection &r) const
{
    out.put(0, r.rows);
}

OfflineMenuDataModelAdapter::OfflineMenuDataModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineMenuDataModel) {}
OfflineMenuDataModel OfflineMenuDataModelAdapter::read(localdb::FieldReader &in) const
{
    return {in.req<QList<localdb::Value>>(0)};
}
void OfflineMenuDataModelAdapter::write(localdb::FieldWriter &out, const OfflineMenuDataModel &r) const
{
    out.put(0, r.list);
}

OfflineMenuDealDataModelAdapter::OfflineMenuDealDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineMenuDealDataModel)
{
}
OfflineMenuDealDataModel OfflineMenuDealDataModelAdapter::read(localdb::FieldReader &in) const
{
    // Same layout as the offline menu record; the type id given to the constructor tells them
    // apart.
    return {in.req<QList<localdb::Value>>(0)};
}
void OfflineMenuDealDataModelAdapter::write(localdb::FieldWriter &out, const OfflineMenuDealDataModel &r) const
{
    out.put(0, r.list);
}

void registerSectionAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<MenuSectionAdapter>();
    adapters.registerAdapter<OfflineMenuDataModelAdapter>();
    adapters.registerAdapter<OfflineMenuDealDataModelAdapter>();
}

}   // namespace menu
