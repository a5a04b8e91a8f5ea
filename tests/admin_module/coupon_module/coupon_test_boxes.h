// A fresh local store with the coupon box open, and the data source over it.
#pragma once

#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"
#include "core/local_db/local_store.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace coupontest {

struct Boxes {
    std::unique_ptr<localdb::LocalStore> store;
    std::unique_ptr<coupon::CouponLocalDataSource> local;

    // In `folder`, made when missing; a failure fails the test.
    void openIn(const QString &folder)
    {
        local.reset();
        QVERIFY(QDir().mkpath(folder));
        store = std::make_unique<localdb::LocalStore>();
        store->init(folder);
        shop::registerCouponAdapters(store->adapters());
        QVERIFY(store->openBox(QString::fromLatin1(shop::kCouponBox)).ok());
        local = std::make_unique<coupon::CouponLocalDataSource>(box());
    }
    localdb::TypedBox<shop::CouponModel> box() const
    {
        return store->box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox));
    }
};

}   // namespace coupontest
