/*
 * Keeps the chosen driver and a flag for a manual delivery charge as plain state, and notifies on
 * each change without comparing old and new values.
 */
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"

void CheckOutDeliveryProvider::init(int driverId, std::optional<QString> driverName)
{
    m_driverId = driverId;
    m_driverName = std::move(driverName);
    m_isDeliveryChargeApplied = false;
    emit changed();
}

void CheckOutDeliveryProvider::setSelectedDriver(int driverId, const QString &driverName)
{
    m_driverId = driverId;
    m_driverName = driverName;
    emit changed();
}

// The amount is not kept here; CheckOutProvider writes it into the order header before calling
// this.
void CheckOutDeliveryProvider::onDeliveryChargeApplied(double)
{
    m_isDeliveryChargeApplied = true;
    emit changed();
}

void CheckOutDeliveryProvider::onDeliveryChargeCleared()
{
    m_isDeliveryChargeApplied = false;
    emit changed();
}

// "[20, 30]" gives "20" and "30"; blank pieces are dropped, so "[]" gives an empty list.
QStringList manualDeliveryChargeChoices(const QString &stored)
{
    QString text = stored;
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    QStringList out;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}
