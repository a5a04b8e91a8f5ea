#pragma once

// The kitchen sections as last downloaded, and two list holders whose boxes
// are opened at start but never filled.

#include "core/local_db/managed_object.h"
#include "core/local_db/record_adapter.h"
#include "core/local_db/value.h"
#include "core/utils/json_utils.h"

#include <QList>

namespace localdb {
class AdapterRegistry;
}

namespace menu {

inline constexpr char kMenuSectionBox[] = "menuSection";
inline constexpr char kMenuSectionKey[] = "section";
inline constexpr char kOfflineMenuBox[] = "offlineHiveDatabase";
inline constexpr char kOfflineMenuDealBox[] = "offlineMenuDealHiveDatabase";

// One row per menu category ("section_id", "section_name", "cate_id",
// "cate_name", "shop_id" and whatever else the server sent), kept whole.
struct MenuSection {
    QList<jsonutil::Json> rows;
    friend bool operator==(const MenuSection &, const MenuSection &) = default;
};

struct OfflineMenuDataModel {
    QList<localdb::Value> list;
    friend bool operator==(const OfflineMenuDataModel &, const OfflineMenuDataModel &) = default;
};

struct OfflineMenuDealDataModel {
    QList<localdb::Value> list;
    friend bool operator==(const OfflineMenuDealDataModel &, const OfflineMenuDealDataModel &) = default;
};

// Replaces the stored sections when a download yielded some; an empty
// download leaves the stored record as it was.
localdb::Status storeSections(localdb::TypedBox<MenuSection> box, const QList<jsonutil::Json> &rows);
// No value before the first download.
std::optional<MenuSection> storedSections(const localdb::TypedBox<MenuSection> &box);

class MenuSectionAdapter final : public localdb::RecordAdapter<MenuSection> {
public:
    MenuSectionAdapter();
    MenuSection read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuSection &r) const override;
};

class OfflineMenuDataModelAdapter final : public localdb::RecordAdapter<OfflineMenuDataModel> {
public:
    OfflineMenuDataModelAdapter();
    OfflineMenuDataModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const OfflineMenuDataModel &r) const override;
};

class OfflineMenuDealDataModelAdapter final : public localdb::RecordAdapter<OfflineMenuDealDataModel> {
public:
    OfflineMenuDealDataModelAdapter();
    OfflineMenuDealDataModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const OfflineMenuDealDataModel &r) const override;
};

void registerSectionAdapters(localdb::AdapterRegistry &adapters);

}   // namespace menu
