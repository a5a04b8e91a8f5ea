#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The driver chosen for a delivery and whether a manual delivery charge is on.
class CheckOutDeliveryProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void init(int driverId, std::optional<QString> driverName);
    void setSelectedDriver(int driverId, const QString &driverName);
    void onDeliveryChargeApplied(double amount);
    void onDeliveryChargeCleared();

    std::optional<int> driverId() const { return m_driverId; }
    std::optional<QString> driverName() const { return m_driverName; }
    bool isDeliveryChargeApplied() const { return m_isDeliveryChargeApplied; }

signals:
    void changed();

private:
    std::optional<int> m_driverId;
    std::optional<QString> m_driverName;
    bool m_isDeliveryChargeApplied = false;
};

// The preset charges of the delivery-charge dialog, as written ("[20, 30]").
QStringList manualDeliveryChargeChoices(const QString &stored);
