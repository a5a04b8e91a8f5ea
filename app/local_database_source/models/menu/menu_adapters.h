#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include "core/local_db/record_adapter.h"
#include "core/local_db/record_type_ids.h"

namespace menu {

class MenuItemTaxModelAdapter final : public localdb::RecordAdapter<MenuItemTaxModel> {
public:
    MenuItemTaxModelAdapter() : RecordAdapter(localdb::TypeIds::MenuItemTaxModel) {}
    MenuItemTaxModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuItemTaxModel &r) const override;
};

class MenuItemSizeModelAdapter final : public localdb::RecordAdapter<MenuItemSizeModel> {
public:
    MenuItemSizeModelAdapter() : RecordAdapter(localdb::TypeIds::MenuItemSizeModel) {}
    MenuItemSizeModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuItemSizeModel &r) const override;
};

class MenuIngredientSubTypeModelAdapter final : public localdb::RecordAdapter<MenuIngredientSubTypeModel> {
public:
    MenuIngredientSubTypeModelAdapter() : RecordAdapter(localdb::TypeIds::MenuIngredientSubTypeModel) {}
    MenuIngredientSubTypeModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuIngredientSubTypeModel &r) const override;
};

class MenuIngredientModelAdapter final : public localdb::RecordAdapter<MenuIngredientModel> {
public:
    MenuIngredientModelAdapter() : RecordAdapter(localdb::TypeIds::MenuIngredientModel) {}
    MenuIngredientModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuIngredientModel &r) const override;
};

class MenuCustomizationModelAdapter final : public localdb::RecordAdapter<MenuCustomizationModel> {
public:
    MenuCustomizationModelAdapter() : RecordAdapter(localdb::TypeIds::MenuCustomizationModel) {}
    MenuCustomizationModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuCustomizationModel &r) const override;
};

class MenuPreferenceOptionModelAdapter final : public localdb::RecordAdapter<MenuPreferenceOptionModel> {
public:
    MenuPreferenceOptionModelAdapter() : RecordAdapter(localdb::TypeIds::MenuPreferenceOptionModel) {}
    MenuPreferenceOptionModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuPreferenceOptionModel &r) const override;
};

class MenuPreferenceModelAdapter final : public localdb::RecordAdapter<MenuPreferenceModel> {
public:
    MenuPreferenceModelAdapter() : RecordAdapter(localdb::TypeIds::MenuPreferenceModel) {}
    MenuPreferenceModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuPreferenceModel &r) const override;
};

class MenuItemModelAdapter final : public localdb::RecordAdapter<MenuItemModel> {
public:
    MenuItemModelAdapter() : RecordAdapter(localdb::TypeIds::MenuItemModel) {}
    MenuItemModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuItemModel &r) const override;
};

class MenuCategoryModelAdapter final : public localdb::RecordAdapter<MenuCategoryModel> {
public:
    MenuCategoryModelAdapter() : RecordAdapter(localdb::TypeIds::MenuCategoryModel) {}
    MenuCategoryModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuCategoryModel &r) const override;
};

class MenuDealTaxModelAdapter final : public localdb::RecordAdapter<MenuDealTaxModel> {
public:
    MenuDealTaxModelAdapter() : RecordAdapter(localdb::TypeIds::MenuDealTaxModel) {}
    MenuDealTaxModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuDealTaxModel &r) const override;
};

class MenuDealGroupModelAdapter final : public localdb::RecordAdapter<MenuDealGroupModel> {
public:
    MenuDealGroupModelAdapter() : RecordAdapter(localdb::TypeIds::MenuDealGroupModel) {}
    MenuDealGroupModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuDealGroupModel &r) const override;
};

class MenuDealModelAdapter final : public localdb::RecordAdapter<MenuDealModel> {
public:
    MenuDealModelAdapter() : RecordAdapter(localdb::TypeIds::MenuDealModel) {}
    MenuDealModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuDealModel &r) const override;
};

class MenuDealCategoryModelAdapter final : public localdb::RecordAdapter<MenuDealCategoryModel> {
public:
    MenuDealCategoryModelAdapter() : RecordAdapter(localdb::TypeIds::MenuDealCategoryModel) {}
    MenuDealCategoryModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuDealCategoryModel &r) const override;
};

class MenuModelAdapter final : public localdb::RecordAdapter<MenuModel> {
public:
    MenuModelAdapter() : RecordAdapter(localdb::TypeIds::MenuModel) {}
    MenuModel read(localdb::FieldReader &in) const override;
    void write(localdb::FieldWriter &out, const MenuModel &r) const override;
};

// Registers the adapters of every menu record with the store's registry.
void registerMenuAdapters(localdb::AdapterRegistry &adapters);

} // namespace menu
