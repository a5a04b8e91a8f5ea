/*
 * Declares the one place from which the delivery-zone pages take their wording, as static
 * functions without any stored state, so no object is needed. Callers get a finished QString by
 * value and can hand it straight to a widget. The texts with a number take it as an argument and
 * return it already filled in.
 */
#pragma once

#include <QString>

namespace deliveryzone {

// The delivery-zone screens' texts in the current language; each getter is
// the translation of the key of its own name, but for the three that join texts.
class DeliveryZoneAppStrings {
public:
    static QString manageDeliveryZone();
    static QString addedZonesSection();
    // "+ " and the translated "addZone".
    static QString btnAddDeliveryZone();
    static QString deliverySetupTitle();
    static QString deliverySetupSubtitle();
    static QString noDeliveryZonesTitle();
    static QString noDeliveryZonesSubtitle();
    static QString zoneOverview();
    // Reads the key "activeZonesCount". The argument is just the number to print;
    // ManageDeliveryZoneView passes the size of its whole zone list.
    static QString activeZones(int count);
    static QString deliveryFee();
    static QString minOrderAmount();
    static QString freeDelivery();
    static QString tableHeaderSrNo();
    static QString tableHeaderZoneName();
    static QString tableHeaderMinOrder();
    static QString tableHeaderFreeDeliveryMin();
    static QString tableHeaderDeliveryFee();
    static QString tableHeaderDeliveryTime();
    static QString tableHeaderAction();
    static QString deleteZoneTitle();
    static QString deleteZoneSubtitle();
    static QString btnYesDelete();
    static QString cancel();
    static QString addZone();
    static QString editZoneHeader();
    static QString step1DrawZone();
    static QString step2SetDetails();
    // "*", the translated key, " → " and what happens there.
    static QString infoInsideZone();
    // The counterpart for places outside a zone, built in the same pattern with translations of
    // its own.
    static QString infoOutsideZone();
    static QString btnSaveZone();
    static QString btnUpdateZone();
    static QString btnSaveAndAddAnother();
    static QString setZoneDetailsTitle();
    static QString editZoneDetailsTitle();
    static QString setZoneDetailsSubtitle();
    static QString basicInfoSection();
    static QString pricingSection();
    static QString freeDeliverySection();
    static QString zoneNameLabel();
    static QString zoneNameHint();
    static QString deliveryTimeLabel();
    static QString enterDeliveryTime();
    static QString minOrderAmountLabel();
    static QString minOrderAmountHint();
    static QString deliveryFeeLabel();
    static QString deliveryFeeHint();
    static QString minOrderAmountFreeDeliveryLabel();
    static QString minOrderAmountFreeDeliveryHint();
    // This text and the next one hold no field name. The field's label has to be joined by the
    // caller.
    static QString isRequired();
    static QString enterValidPositiveNumberFor();
    static QString freeDeliveryAmountIsRequired();
    static QString enterValidAmount();
    static QString shouldBeHigherThanMinimumOrderAmount();
    static QString createDeliveryZone();
    static QString editDeliveryZone();
    // The number replaces {count} in the translation; one wording covers singular and plural.
    static QString showingDeliveryZonesOnMap(int count);
    static QString dragToAdjustRadius();
    static QString tapOnMapToPlacePolygonPoints();
    static QString radius();
    static QString mapTileStandard();
    static QString mapTileSatellite();
    static QString btnAddZoneCircle();
    static QString btnAddZoneShape();
    // Reads the key "pointsCount", with the number filled in as in activeZones().
    static QString points(int count);
    static QString undo();
    static QString cleanShape();
    static QString deletePoint();
    static QString clear();
};

}   // namespace deliveryzone
