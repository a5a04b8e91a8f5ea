// A fresh local store with the customer and address-field boxes open, and
// the register's data source over it.
#pragma once

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/local_db/local_store.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace customertest {

struct Boxes {
    std::unique_ptr<localdb::LocalStore> store;
    std::unique_ptr<CustomerLocalDataSource> local;

    // In `folder`, made when missing; a failure fails the test.
    void openIn(const QString &folder)
    {
        local.reset();
        QVERIFY(QDir().mkpath(folder));
        store = std::make_unique<localdb::LocalStore>();
        store->init(folder);
        shop::registerPeopleAdapters(store->adapters());
        shop::registerReferenceAdapters(store->adapters());
        QVERIFY(store->openBox(QString::fromLatin1(shop::kCustomerBox)).ok());
        QVERIFY(store->openBox(QString::fromLatin1(shop::kAddressCustomizationBox)).ok());
        local = std::make_unique<CustomerLocalDataSource>(box());
    }
    localdb::TypedBox<shop::OfflineCustomerDataModel> box() const
    {
        return store->box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox));
    }
};

inline shop::OfflineCustomerDataModel customer(const QString &name, const QString &phone)
{
    shop::OfflineCustomerDataModel record;
    record.shopId = QStringLiteral("1001");
    record.name = name;
    record.phoneNumber = phone;
    record.countryCode = QStringLiteral("+91");
    return record;
}

}   // namespace customertest
