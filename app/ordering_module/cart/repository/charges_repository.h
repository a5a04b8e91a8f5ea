#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class ChargesLocalDataSource;

// The service charge of each order method, as the charge box keeps it.
class ChargesRepository {
public:
    // Without a data source every method has no charge.
    explicit ChargesRepository(const ChargesLocalDataSource *local = nullptr) : m_local(local) {}
    virtual ~ChargesRepository() = default;

    // 0 when the method has no stored charge.
    virtual QCoro::Task<double> getServiceChargePercentage(int methodId);
    // Empty when the method has no stored charge.
    virtual QCoro::Task<QString> getServiceChargeLabel(int methodId);

private:
    const ChargesLocalDataSource *m_local = nullptr;
};
