/*
 * Gives menu tests a ready menu and a local store to work with. fixtureMenu() turns JSON text into
 * a MenuModel, while openMenuTestStore() prepares preferences and a store inside the caller's
 * temporary directory. The two do not depend on each other: nothing here writes the fixture into
 * the store, so a test that wants it there saves it itself.
 */
#pragma once

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>

#include <nlohmann/json.hpp>

// A small menu as the server sends it: category 10 (own items, sub-category
// 11 with items, hidden sub-category 12), category 20 (position 1, items),
// hidden category 30 with an item, a category listed at the top with
// ParentId 7, and two deals (one inactive).
inline const char *kFixtureMenuJson = R"({
  "menuId": "0", "menuName": "Main Menu",
  "CategoryList": [
    {"CategryId": 10, "CategryName": "Pizza", "CategryStatus": 1, "CategryPosition": 2, "ParentId": 0,
     "ItemListWidget": [
       {"ItemId": 1, "ItemName": "Margherita", "item_code": "P01", "barcode": "abc1", "Price": 8.5, "IsVeg": 1},
       {"ItemId": 2, "ItemName": "Pepperoni", "item_code": "P02", "barcode": "DUP", "Price": 9.0,
        "IsSizeAvailable": 1, "SizeListWidget": [
          {"SizeId": "s1", "SizeName": "Small", "Price": 9.0, "barcode": "SZ1"},
          {"SizeId": "s2", "SizeName": "Large", "Price": 12.0, "barcode": "SZ2"}]}],
     "SubCategory": [
       {"CategryId": 11, "CategryName": "Calzone", "CategryStatus": 1, "ParentId": 10,
        "ItemListWidget": [{"ItemId": 3, "ItemName": "Calzone Ham", "item_code": "C01", "barcode": "dup", "Price": 10.0}]},
       {"CategryId": 12, "CategryName": "Hidden", "CategryStatus": 0, "ParentId": 10,
        "ItemListWidget": [{"ItemId": 4, "ItemName": "Secret", "item_code": "X", "Price": 1.0}]}]},
    {"CategryId": 20, "CategryName": "Drinks", "CategryStatus": 1, "CategryPosition": 1,
     "ItemListWidget": [
       {"ItemId": 5, "ItemName": "cola", "item_code": "D01", "Price": 2.0, "barcode": "SZ9",
        "IsSizeAvailable": 0, "SizeListWidget": [{"SizeId": "z", "SizeName": "One", "barcode": "NOPE"}]},
       {"ItemId": 6, "ItemName": "Apple Juice", "item_code": "D02", "Price": 3.0},
       {"ItemId": 7, "item_code": "D03", "Price": 1.0}]},
    {"CategryId": 30, "CategryName": "Off", "CategryStatus": 0, "CategryPosition": 0,
     "ItemListWidget": [{"ItemId": 8, "ItemName": "Old", "Price": 1.0}]},
    {"CategryId": 40, "CategryName": "Nested", "CategryStatus": 1, "ParentId": 7,
     "ItemListWidget": [{"ItemId": 9, "ItemName": "Orphan", "Price": 1.0}]}
  ],
  "DealList": [
    {"DealId": 100, "DealName": "Combo", "DealStatus": 1, "DealPrice": 15.0},
    {"DealId": 101, "DealName": "Old Combo", "DealStatus": 0}
  ]
})";

// The default text carries edge cases that tests can lean on, so edit it with care: barcodes "DUP"
// and "dup" differ only in case, item 5 has a size list although IsSizeAvailable is 0, item 7 has
// no name, and Drinks comes after Pizza in the list but has the lower position.
inline menu::MenuModel fixtureMenu(const char *json = kFixtureMenuJson)
{
    // Malformed text makes parse() throw, so a mistyped menu does not turn into an empty one.
    return menu::MenuModel::fromJson(nlohmann::ordered_json::parse(json));
}

// Fresh preferences of shop 1001 and a local store with the menu records,
// both in `dir`.
inline std::unique_ptr<localdb::LocalStore> openMenuTestStore(const QTemporaryDir &dir)
{
    // The file path comes first, then init(), then the shop id, so the id is written to the
    // preferences in `dir` and not to another file.
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // The caller owns the store, but its files live in `dir`, which deletes its folder when
    // destroyed. Declare the directory before the store so that it outlives it.
    auto store = std::make_unique<localdb::LocalStore>();
    store->init(dir.path());
    menu::registerMenuAdapters(store->adapters());
    return store;
}
