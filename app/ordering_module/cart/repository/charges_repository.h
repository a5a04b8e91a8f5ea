#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace localdb {
class LocalStore;
}

// The service charge of each order method, as the charge box keeps it.
class ChargesRepository {
public:
    // Without a store every method has no charge.
    explicit ChargesRepository(localdb::LocalStore *store = nullptr) : m_store(store) {}
    virtual ~ChargesRepository() = default;

    // 0 when the method has no stored charge.
    virtual QCoro::Task<double> getServiceChargePercentage(int methodId);
    // Empty when the method has no stored charge.
    virtual QCoro::Task<QString> getServiceChargeLabel(int methodId);

private:
    localdb::LocalStore *m_store = nullptr;
};
