/*
 * Builds the local store for login tests: it makes the directory, initialises the store in it,
 * registers the shop and menu adapters and hands the caller sole ownership.
 */
#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"

#include <QDir>
#include <QString>

#include <memory>

// A local store under `dir`/boxes that knows every record a login and its
// downloads write.
inline std::unique_ptr<localdb::LocalStore> openLoginStore(const QString &dir)
{
    // mkpath also succeeds when the directory already exists, so a second store can be opened over
    // the same `dir`.
    QDir(dir).mkpath(QStringLiteral("boxes"));
    auto store = std::make_unique<localdb::LocalStore>();
    store->init(QDir(dir).filePath(QStringLiteral("boxes")));
    // All adapters are registered before the store is returned, so no caller can use it without
    // them.
    shop::registerUserAdapters(store->adapters());
    shop::registerTableAdapters(store->adapters());
    shop::registerReferenceAdapters(store->adapters());
    shop::registerCouponAdapters(store->adapters());
    menu::registerMenuAdapters(store->adapters());
    menu::registerSectionAdapters(store->adapters());
    return store;
}
