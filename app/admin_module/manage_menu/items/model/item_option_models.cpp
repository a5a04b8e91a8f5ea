/*
 * Turns customisation-order entries into request bodies and reads units of measure from two
 * differently keyed unit lists into one record. Entry types go out through
 * customizationTypeWire(), and unit texts are trimmed on the way in.
 */
#include "admin_module/manage_menu/items/model/item_option_models.h"

#include "admin_module/manage_menu/items/model/item_read_rules.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

namespace manageitem {

QString customizationTypeWire(CustomizationType type)
{
    return type == CustomizationType::choice ? QStringLiteral("Extra") : QStringLiteral("Choice");
}

// Numbers go out as decimal text: id 7 of item 42 at sequence 1 gives "7", "42" and "1". The
// entry's name is not sent.
jsonutil::Json CustomizationSequenceModel::toJson(qint64 itemId, int sequenceId) const
{
    jsonutil::Json json = jsonutil::Json::object();
    json["Type"] = jsonutil::str(customizationTypeWire(type));
    json["Id"] = jsonutil::str(QString::number(id));
    json["ItemId"] = jsonutil::str(QString::number(itemId));
    json["SequenceId"] = jsonutil::str(QString::number(sequenceId));
    return json;
}

// unitId stays unset here, so code that needs an id must allow for units from this list.
ItemUnitModel ItemUnitModel::fromJson(const jsonutil::Json &json)
{
    ItemUnitModel unit;
    unit.unitName = read::trimmedText(textform::at(json, "unit_name"));
    unit.unitCode = read::trimmedText(textform::at(json, "unit_symbol"));
    return unit;
}

ItemUnitModel ItemUnitModel::fromInventoryJson(const jsonutil::Json &json)
{
    ItemUnitModel unit;
    unit.unitId = textform::intOf(textform::at(json, "unit_id"));
    unit.unitName = read::trimmedText(textform::at(json, "unit_name"));
    unit.unitCode = read::trimmedText(textform::at(json, "unit_code"));
    return unit;
}

}   // namespace manageitem
