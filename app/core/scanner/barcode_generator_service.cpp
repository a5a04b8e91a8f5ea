/*
 * The overload without arguments reads the stored shop id and the clock, so the other depends on
 * its inputs alone: "S1" and 5 give "S1_5".
 */
#include "core/scanner/barcode_generator_service.h"

#include "core/prefs/app_pref.h"

#include <QDateTime>

QString BarcodeGeneratorService::generateUniqueBarcode()
{
    return generateUniqueBarcode(AppPref::getShopId(), QDateTime::currentMSecsSinceEpoch());
}

QString BarcodeGeneratorService::generateUniqueBarcode(const std::optional<QString> &shopId, qint64 msecsSinceEpoch)
{
    const QString millis = QString::number(msecsSinceEpoch);
    if (shopId && !shopId->isEmpty())
        return *shopId + u'_' + millis;
    return millis;
}
