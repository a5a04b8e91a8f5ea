/*
 * Turns loosely typed JSON replies into choice and option records, and copies, compares and hashes
 * them. ManageChoiceModel::fromJson() reads its own fields and then builds each option through
 * ManageChoiceOptionModel::fromJson(); both go through lenientInt() and firstPresent(), so a
 * missing or badly typed field becomes a default instead of an exception. Equality and hashing
 * must keep covering the same fields.
 */
#include "admin_module/manage_menu/choices/model/manage_choice_model.h"

#include "core/utils/text_form.h"

#include <cmath>
#include <limits>

namespace managechoice {

int lenientInt(const Json &value, int fallback)
{
    std::optional<qint64> number;
    if (value.is_null())
        return fallback;
    if (value.is_number_integer() || value.is_number_unsigned()) {
        number = textform::integerOf(value);
    } else if (value.is_number_float()) {
        // Truncation is towards zero: 2.9 gives 2 and -2.9 gives -2. The finite and magnitude
        // tests come before the cast, because converting a double that does not fit the integer
        // type is undefined.
        const double real = std::trunc(value.get<double>());
        if (std::isfinite(real) && std::abs(real) < 1e15)
            number = qint64(real);
    } else if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).toLongLong(&ok, 10);
        if (ok)
            number = parsed;
    }
    // Flags, arrays and objects set no number and end here too. A value outside int gives the
    // fallback rather than wrapping, so 3000000000 reads as `fallback`.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return fallback;
    return int(*number);
}

// Returns a reference into `map`, which must outlive its use; the static null serves when no key
// matches. Only null is passed over: {"option_id": null, "id": 5} gives 5, but {"option_id": 0,
// "id": 5} gives 0.
const Json &firstPresent(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = textform::at(map, key);
        if (!value.is_null())
            return value;
    }
    static const Json none;
    return none;
}

namespace {

// A name as text; a number or flag in its text form, anything else empty.
QString nameOf(const Json &value)
{
    if (value.is_null())
        return QString();
    if (const std::optional<QString> text = textform::textOf(value))
        return *text;
    return QString::fromStdString(value.dump());
}

}   // namespace

ManageChoiceOptionModel ManageChoiceOptionModel::fromJson(const Json &map)
{
    ManageChoiceOptionModel option;
    option.optionId = lenientInt(firstPresent(map, {"preference_option_id", "option_id", "id"}));
    option.optionName = nameOf(textform::at(map, "option_name"));
    // A reply without this field counts as active, while a missing sold-out flag counts as 0.
    option.isActive = lenientInt(textform::at(map, "is_active"), 1);
    option.soldOutFlag = lenientInt(textform::at(map, "sold_out_flag"));
    return option;
}

ManageChoiceOptionModel ManageChoiceOptionModel::copyWith(int newSoldOutFlag) const
{
    ManageChoiceOptionModel copy = *this;
    copy.soldOutFlag = newSoldOutFlag;
    return copy;
}

ManageChoiceModel ManageChoiceModel::fromJson(const Json &map)
{
    ManageChoiceModel choice;
    choice.choiceId = lenientInt(firstPresent(map, {"preference_id", "choice_id", "id"}));
    choice.choiceName = nameOf(firstPresent(map, {"preference_name", "choice_name"}));
    choice.isMandatory = lenientInt(textform::at(map, "is_mandatory"));
    choice.isActive = lenientInt(textform::at(map, "is_active"), 1);
    choice.soldOutFlag = lenientInt(textform::at(map, "sold_out_flag"));
    const Json &options = textform::at(map, "choice_options_list");
    if (options.is_array()) {
        for (const Json &entry : options) {
            if (!entry.is_object())
                continue;
            ManageChoiceOptionModel option = ManageChoiceOptionModel::fromJson(entry);
            if (option.optionName.isEmpty() || option.optionName == QLatin1String("null"))
                continue;
            choice.options.append(std::move(option));
        }
    }
    return choice;
}

// An absent argument keeps the old value, and a given one replaces it even when empty: an empty
// list removes the options, std::nullopt keeps them.
ManageChoiceModel ManageChoiceModel::copyWith(std::optional<QString> newName, std::optional<int> newIsActive,
                                              std::optional<QList<ManageChoiceOptionModel>> newOptions,
                                              std::optional<int> newSoldOutFlag) const
{
    ManageChoiceModel copy = *this;
    if (newName)
        copy.choiceName = *newName;
    if (newIsActive)
        copy.isActive = *newIsActive;
    if (newOptions)
        copy.options = *newOptions;
    if (newSoldOutFlag)
        copy.soldOutFlag = *newSoldOutFlag;
    return copy;
}

bool ManageChoiceModel::operator==(const ManageChoiceModel &other) const
{
    return choiceId == other.choiceId && choiceName == other.choiceName && isActive == other.isActive
           && soldOutFlag == other.soldOutFlag && options == other.options;
}

size_t qHash(const ManageChoiceOptionModel &option, size_t seed)
{
    return qHashMulti(seed, option.optionId, option.optionName, option.isActive, option.soldOutFlag);
}

size_t qHash(const ManageChoiceModel &choice, size_t seed)
{
    // isMandatory is left out as in operator==, since two equal choices must have the same hash.
    // Each option's hash seeds the next, so the order of options counts, as it does when the lists
    // are compared.
    size_t hash = qHashMulti(seed, choice.choiceId, choice.choiceName, choice.isActive, choice.soldOutFlag);
    for (const ManageChoiceOptionModel &option : choice.options)
        hash = qHash(option, hash);
    return hash;
}

}   // namespace managechoice
