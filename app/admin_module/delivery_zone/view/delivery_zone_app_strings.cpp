/*
 * Supplies the texts of the delivery-zone pages by looking up a translation key through l10n::tr
 * at the moment of each call. A plain getter hands back the translation as it is, while others
 * fill a number into it or join it with fixed marks. Nothing is stored here, so a widget that was
 * given a text keeps it until someone sets it again. The keys are plain string literals which the
 * compiler can't check, so renaming one means changing it here and in the translations together.
 */
#include "admin_module/delivery_zone/view/delivery_zone_app_strings.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"

namespace deliveryzone {

using l10n::tr;

// The bare tr in these bodies is found through the using-declaration above, because the class has
// no tr member. If the class were derived from QObject, QObject::tr would be found first and the
// lookup would go elsewhere.
QString DeliveryZoneAppStrings::manageDeliveryZone()
{
    return tr("manageDeliveryZone");
}

QString DeliveryZoneAppStrings::addedZonesSection()
{
    return tr("addedZonesSection");
}

// Shares the key "addZone" with addZone(), so a new wording changes both. The plus sign is added
// here and must stay out of the translation, or it would show twice.
QString DeliveryZoneAppStrings::btnAddDeliveryZone()
{
    return QStringLiteral("+ ") + tr("addZone");
}

QString DeliveryZoneAppStrings::deliverySetupTitle()
{
    return tr("deliverySetupTitle");
}

QString DeliveryZoneAppStrings::deliverySetupSubtitle()
{
    return tr("deliverySetupSubtitle");
}

QString DeliveryZoneAppStrings::noDeliveryZonesTitle()
{
    return tr("noDeliveryZonesTitle");
}

QString DeliveryZoneAppStrings::noDeliveryZonesSubtitle()
{
    return tr("noDeliveryZonesSubtitle");
}

QString DeliveryZoneAppStrings::zoneOverview()
{
    return tr("zoneOverview");
}

// The key is "activeZonesCount", not the getter's name. The translation has to contain the literal
// token {count}: with count 3 the token gives way to "3", and without the token the number has
// nowhere to go.
QString DeliveryZoneAppStrings::activeZones(int count)
{
    return l10n::fillTokens(tr("activeZonesCount"), {{"{count}", QString::number(count)}});
}

// The caption on the narrow zone card. The table heading and the form label for the same fee have
// keys of their own, so a change of wording has to be made in three translations.
QString DeliveryZoneAppStrings::deliveryFee()
{
    return tr("deliveryFee");
}

QString DeliveryZoneAppStrings::minOrderAmount()
{
    return tr("minOrderAmount");
}

// On the zone card this caption stands above freeDeliveryMinOrderAmount, so the figure below it is
// an order minimum and not a fee.
QString DeliveryZoneAppStrings::freeDelivery()
{
    return tr("freeDelivery");
}

QString DeliveryZoneAppStrings::tableHeaderSrNo()
{
    return tr("tableHeaderSrNo");
}

QString DeliveryZoneAppStrings::tableHeaderZoneName()
{
    return tr("tableHeaderZoneName");
}

QString DeliveryZoneAppStrings::tableHeaderMinOrder()
{
    return tr("tableHeaderMinOrder");
}

QString DeliveryZoneAppStrings::tableHeaderFreeDeliveryMin()
{
    return tr("tableHeaderFreeDeliveryMin");
}

QString DeliveryZoneAppStrings::tableHeaderDeliveryFee()
{
    return tr("tableHeaderDeliveryFee");
}

QString DeliveryZoneAppStrings::tableHeaderDeliveryTime()
{
    return tr("tableHeaderDeliveryTime");
}

QString DeliveryZoneAppStrings::tableHeaderAction()
{
    return tr("tableHeaderAction");
}

QString DeliveryZoneAppStrings::deleteZoneTitle()
{
    return tr("deleteZoneTitle");
}

QString DeliveryZoneAppStrings::deleteZoneSubtitle()
{
    return tr("deleteZoneSubtitle");
}

QString DeliveryZoneAppStrings::btnYesDelete()
{
    return tr("btnYesDelete");
}

QString DeliveryZoneAppStrings::cancel()
{
    return tr("cancel");
}

QString DeliveryZoneAppStrings::addZone()
{
    return tr("addZone");
}

QString DeliveryZoneAppStrings::editZoneHeader()
{
    return tr("editZoneHeader");
}

QString DeliveryZoneAppStrings::step1DrawZone()
{
    return tr("step1DrawZone");
}

QString DeliveryZoneAppStrings::step2SetDetails()
{
    return tr("step2SetDetails");
}

// Two translations make one line, in the fixed order place, arrow, consequence; a language can't
// reorder the halves. The arrow is not ASCII, so the source file's encoding must be the one the
// compiler expects.
QString DeliveryZoneAppStrings::infoInsideZone()
{
    return QStringLiteral("*") + tr("infoInsideZone") + QStringLiteral(" → ") + tr("restaurantWillDeliver");
}

// Built like infoInsideZone(), so a change to the star or the arrow belongs in both for the two
// lines to match.
QString DeliveryZoneAppStrings::infoOutsideZone()
{
    return QStringLiteral("*") + tr("infoOutsideZone") + QStringLiteral(" → ") + tr("customerManaged");
}

QString DeliveryZoneAppStrings::btnSaveZone()
{
    return tr("btnSaveZone");
}

QString DeliveryZoneAppStrings::btnUpdateZone()
{
    return tr("btnUpdateZone");
}

QString DeliveryZoneAppStrings::btnSaveAndAddAnother()
{
    return tr("btnSaveAndAddAnother");
}

QString DeliveryZoneAppStrings::setZoneDetailsTitle()
{
    return tr("setZoneDetailsTitle");
}

QString DeliveryZoneAppStrings::editZoneDetailsTitle()
{
    return tr("editZoneDetailsTitle");
}

QString DeliveryZoneAppStrings::setZoneDetailsSubtitle()
{
    return tr("setZoneDetailsSubtitle");
}

QString DeliveryZoneAppStrings::basicInfoSection()
{
    return tr("basicInfoSection");
}

QString DeliveryZoneAppStrings::pricingSection()
{
    return tr("pricingSection");
}

QString DeliveryZoneAppStrings::freeDeliverySection()
{
    return tr("freeDeliverySection");
}

QString DeliveryZoneAppStrings::zoneNameLabel()
{
    return tr("zoneNameLabel");
}

QString DeliveryZoneAppStrings::zoneNameHint()
{
    return tr("zoneNameHint");
}

QString DeliveryZoneAppStrings::deliveryTimeLabel()
{
    return tr("deliveryTimeLabel");
}

QString DeliveryZoneAppStrings::enterDeliveryTime()
{
    return tr("enterDeliveryTime");
}

QString DeliveryZoneAppStrings::minOrderAmountLabel()
{
    return tr("minOrderAmountLabel");
}

QString DeliveryZoneAppStrings::minOrderAmountHint()
{
    return tr("minOrderAmountHint");
}

QString DeliveryZoneAppStrings::deliveryFeeLabel()
{
    return tr("deliveryFeeLabel");
}

QString DeliveryZoneAppStrings::deliveryFeeHint()
{
    return tr("deliveryFeeHint");
}

QString DeliveryZoneAppStrings::minOrderAmountFreeDeliveryLabel()
{
    return tr("minOrderAmountFreeDeliveryLabel");
}

QString DeliveryZoneAppStrings::minOrderAmountFreeDeliveryHint()
{
    return tr("minOrderAmountFreeDeliveryHint");
}

// Carries no field name and fills no token; a caller that wants the field named has to join the
// label itself.
QString DeliveryZoneAppStrings::isRequired()
{
    return tr("isRequired");
}

// Like isRequired(), this is a bare translation that takes no label.
QString DeliveryZoneAppStrings::enterValidPositiveNumberFor()
{
    return tr("enterValidPositiveNumberFor");
}

QString DeliveryZoneAppStrings::freeDeliveryAmountIsRequired()
{
    return tr("freeDeliveryAmountIsRequired");
}

QString DeliveryZoneAppStrings::enterValidAmount()
{
    return tr("enterValidAmount");
}

QString DeliveryZoneAppStrings::shouldBeHigherThanMinimumOrderAmount()
{
    return tr("shouldBeHigherThanMinimumOrderAmount");
}

QString DeliveryZoneAppStrings::createDeliveryZone()
{
    return tr("createDeliveryZone");
}

QString DeliveryZoneAppStrings::editDeliveryZone()
{
    return tr("editDeliveryZone");
}

// The same key serves 0, 1 and many, so the wording has to read well with any number.
// QString::number writes plain digits without group separators: 1200 becomes "1200".
QString DeliveryZoneAppStrings::showingDeliveryZonesOnMap(int count)
{
    return l10n::fillTokens(tr("showingDeliveryZonesOnMap"), {{"{count}", QString::number(count)}});
}

QString DeliveryZoneAppStrings::dragToAdjustRadius()
{
    return tr("dragToAdjustRadius");
}

QString DeliveryZoneAppStrings::tapOnMapToPlacePolygonPoints()
{
    return tr("tapOnMapToPlacePolygonPoints");
}

QString DeliveryZoneAppStrings::radius()
{
    return tr("radius");
}

QString DeliveryZoneAppStrings::mapTileStandard()
{
    return tr("mapTileStandard");
}

QString DeliveryZoneAppStrings::mapTileSatellite()
{
    return tr("mapTileSatellite");
}

QString DeliveryZoneAppStrings::btnAddZoneCircle()
{
    return tr("btnAddZoneCircle");
}

QString DeliveryZoneAppStrings::btnAddZoneShape()
{
    return tr("btnAddZoneShape");
}

// Looks up "pointsCount", again a key that differs from the getter's name, and needs the {count}
// token in the translation.
QString DeliveryZoneAppStrings::points(int count)
{
    return l10n::fillTokens(tr("pointsCount"), {{"{count}", QString::number(count)}});
}

QString DeliveryZoneAppStrings::undo()
{
    return tr("undo");
}

QString DeliveryZoneAppStrings::cleanShape()
{
    return tr("cleanShape");
}

QString DeliveryZoneAppStrings::deletePoint()
{
    return tr("deletePoint");
}

QString DeliveryZoneAppStrings::clear()
{
    return tr("clear");
}

}   // namespace deliveryzone
