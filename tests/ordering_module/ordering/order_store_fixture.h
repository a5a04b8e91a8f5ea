#pragma once

// A local store in a temporary folder with the order, held-order, table, payment-method
// and customer boxes open, and the order data source over it.

#include "core/local_db/local_store.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/ordering/data_source/hold_order_local_data_source.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/controller/order_guard.h"

#include <QTemporaryDir>

#include <memory>

namespace ordertest {

// A permission guard answering from a flag that its test owns.
class FlagGuard final : public ordering::OrderGuard {
public:
    explicit FlagGuard(const bool &allowed) : m_allowed(allowed) {}
    bool allows(settings::OrderPermission) override { return m_allowed; }

private:
    const bool &m_allowed;
};

// An enabled payment method.
inline shop::OfflinePaymentMethodDataModel paymentMethod(int id, const char *name)
{
    shop::OfflinePaymentMethodDataModel m;
    m.id = id;
    m.paymentMethodName = QString::fromLatin1(name);
    m.status = 1;
    m.createdDate = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return m;
}

class OrderStoreFixture {
public:
    OrderStoreFixture()
    {
        m_store.init(m_dir.path());
        orders::registerAdapters(m_store.adapters());
        shop::registerTableAdapters(m_store.adapters());
        shop::registerReferenceAdapters(m_store.adapters());
        shop::registerPeopleAdapters(m_store.adapters());
        openBoxes();
    }

    // Closes the boxes and opens them from their files again, as a restart
    // does; the data sources are made anew over them.
    void reopen()
    {
        m_store.closeAll();
        openBoxes();
    }

    localdb::LocalStore &store() { return m_store; }
    ordering::OrderLocalDataSource &orders() { return *m_orders; }
    ordering::HoldOrderLocalDataSource &holdOrders() { return *m_holdOrders; }
    template<typename T>
    localdb::TypedBox<T> box(const char *name)
    {
        return m_store.box<T>(QString::fromLatin1(name));
    }

    QDateTime now = QDateTime(QDate(2026, 5, 20), QTime(12, 0));

private:
    void openBoxes()
    {
        for (const char *name :
             {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
              ordering::HoldOrderLocalDataSource::kHoldOrderBox, shop::kServiceBox, shop::kPaymentMethodBox,
              shop::kCustomerBox})
            m_store.openBox(QString::fromLatin1(name));
        m_orders = std::make_unique<ordering::OrderLocalDataSource>(m_store, [this] { return now; });
        m_holdOrders = std::make_unique<ordering::HoldOrderLocalDataSource>(m_store);
    }

    QTemporaryDir m_dir;
    localdb::LocalStore m_store;
    std::unique_ptr<ordering::OrderLocalDataSource> m_orders;
    std::unique_ptr<ordering::HoldOrderLocalDataSource> m_holdOrders;
};

}   // namespace ordertest
