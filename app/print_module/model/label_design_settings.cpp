/*
 * Keeps the label design form's choices and turns them into usable sizes. Measurements are stored
 * as the text that was entered, and are converted only when widthMm(), the gap getters or the font
 * size getters are called, each with its own fallback. Reading is lenient: fromJson() and
 * fromMap() replace missing or unusable values with defaults and report no error. toMap() writes
 * the keys that fromMap() reads, so the two have to change together.
 */
#include "print_module/model/label_design_settings.h"

#include "core/utils/text_form.h"

namespace print {

// Saved settings hold a position in this list, so inserting or reordering entries would change the
// size of labels already set up. New sizes would also have to respect that "Custom" is recognised
// by its missing width and height, not by its name.
const QList<LabelSizeOption> &labelSizeOptions()
{
    static const QList<LabelSizeOption> options = {
        {QStringLiteral("40 \u00d7 30"), QStringLiteral("mm"), 40, 30},
        {QStringLiteral("50 \u00d7 30"), QStringLiteral("mm"), 50, 30},
        {QStringLiteral("58 \u00d7 40"), QStringLiteral("mm"), 58, 40},
        {QStringLiteral("60 \u00d7 40"), QStringLiteral("mm"), 60, 40},
        {QStringLiteral("80 \u00d7 50"), QStringLiteral("mm"), 80, 50},
        {QStringLiteral("100 \u00d7 50"), QStringLiteral("mm"), 100, 50},
        {QStringLiteral("Custom"), QStringLiteral("set width / height"), std::nullopt, std::nullopt},
    };
    return options;
}

// Lists every field that can be saved: fromMap() looks names up here and toMap() writes in this
// order. A field missing from the list would be neither stored nor restored.
const QList<LabelContentField> &labelContentFields()
{
    static const QList<LabelContentField> fields = {
        LabelContentField::outletName,     LabelContentField::kotOrderId, LabelContentField::dateTime,
        LabelContentField::orderType,      LabelContentField::itemName,   LabelContentField::itemQuantity,
        LabelContentField::itemPrice,      LabelContentField::itemSize,   LabelContentField::preferences,
        LabelContentField::customizations, LabelContentField::itemNotes,
    };
    return fields;
}

// These texts are also the names under "contentFields" in the saved JSON. Rewording one makes
// fromMap() skip the matching entry of older settings, and that field then keeps its default.
QString labelOf(LabelContentField field)
{
    switch (field) {
    case LabelContentField::outletName:
        return QStringLiteral("Outlet Name");
    case LabelContentField::kotOrderId:
        return QStringLiteral("KOT / Order ID");
    case LabelContentField::dateTime:
        return QStringLiteral("Date & Time");
    case LabelContentField::orderType:
        return QStringLiteral("Order Type");
    case LabelContentField::itemName:
        return QStringLiteral("Item Name");
    case LabelContentField::itemQuantity:
        return QStringLiteral("Item Quantity");
    case LabelContentField::itemPrice:
        return QStringLiteral("Item Price");
    case LabelContentField::itemSize:
        return QStringLiteral("Item Size");
    case LabelContentField::preferences:
        return QStringLiteral("Preferences");
    case LabelContentField::customizations:
        return QStringLiteral("Customizations");
    case LabelContentField::itemNotes:
        return QStringLiteral("Item Notes");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

LabelFieldSet LabelDesignSettings::defaultFields()
{
    return {LabelContentField::outletName,   LabelContentField::kotOrderId, LabelContentField::itemName,
            LabelContentField::itemQuantity, LabelContentField::itemPrice,  LabelContentField::customizations};
}

namespace {

// A missing or blank value gives the fallback. Other text is kept as it is, even if it is no
// number; the getters deal with that later.
QString readLabelText(const jsonutil::Json &map, const char *key, const QString &fallback)
{
    const QString text = textform::textOf(textform::at(map, key)).value_or(QString()).trimmed();
    return text.isEmpty() ? fallback : text;
}

// An integer as it is, anything else through its whole-number text.
int readIndex(const jsonutil::Json &map, const char *key, int bound)
{
    const jsonutil::Json &value = textform::at(map, key);
    std::optional<qint64> n;
    if (value.is_number_integer()) {
        n = textform::integerOf(value);
    } else if (const auto text = textform::textOf(value)) {
        bool ok = false;
        const qint64 parsed = text->toLongLong(&ok);
        if (ok)
            n = parsed;
    }
    // Anything unusable becomes 0, the first choice. With a bound of 7, the text "3" gives 3,
    // while "7", "-1" and "2.5" give 0.
    return n && *n >= 0 && *n < bound ? int(*n) : 0;
}

std::optional<double> parsed(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// For sizes, where zero makes no sense: with a fallback of 40, "58" gives 58, and "0", "-5" or
// "abc" give 40.
double positiveOr(const QString &text, double fallback)
{
    const auto v = parsed(text);
    return v && *v > 0 ? *v : fallback;
}

// For gaps, where zero is a real choice: with a fallback of 2, "0" gives 0 and "-1" gives 2.
double nonNegativeOr(const QString &text, double fallback)
{
    const auto v = parsed(text);
    return v && *v >= 0 ? *v : fallback;
}

// The number of selectable labels-per-row entries. With 1, the only valid index is 0, which stands
// for one label per row.
constexpr int kLabelsPerRowChoices = 1;

}   // namespace

LabelDesignSettings LabelDesignSettings::fromJson(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Text that does not parse, or whose top level is not an object, gives the same defaults as
    // blank text.
    const auto parsedJson = jsonutil::parse(text);
    if (!parsedJson || !parsedJson->is_object())
        return {};
    return fromMap(*parsedJson);
}

LabelDesignSettings LabelDesignSettings::fromMap(const jsonutil::Json &map)
{
    LabelDesignSettings s;
    s.sizeIndex = readIndex(map, "selectedLabelSizeIndex", int(labelSizeOptions().size()));
    s.labelsPerRowIndex = readIndex(map, "selectedLabelsPerRowIndex", kLabelsPerRowChoices);
    const jsonutil::Json &separate = textform::at(map, "printSeparateLabelPerQty");
    // Only a JSON true switches this on; a text "true" or a number 1 counts as off.
    s.separateLabelPerQty = separate.is_boolean() && separate.get<bool>();
    s.customWidth = readLabelText(map, "customWidth", QStringLiteral("40"));
    s.customHeight = readLabelText(map, "customHeight", QStringLiteral("30"));
    // The older form kept one gap for both directions.
    const QString gap = readLabelText(map, "labelGap", QStringLiteral("2"));
    s.verticalGap = readLabelText(map, "labelVerticalGap", gap);
    s.horizontalGap = readLabelText(map, "labelHorizontalGap", gap);
    s.outletNameSize = readLabelText(map, "outletNameSize", QStringLiteral("14"));
    s.itemNameSize = readLabelText(map, "itemNameSize", QStringLiteral("12"));
    s.detailsExtrasSize = readLabelText(map, "detailsExtrasSize", QStringLiteral("9"));
    const jsonutil::Json &fields = textform::at(map, "contentFields");
    if (fields.is_array()) {
        // Each entry changes only the field it names, on top of the defaults in s. Unknown names
        // are ignored, fields without an entry keep their default, and if a name occurs twice the
        // later entry wins.
        for (const jsonutil::Json &element : fields) {
            if (!element.is_object())
                continue;
            const QString name = textform::text(element, "name");
            for (LabelContentField field : labelContentFields()) {
                if (labelOf(field) != name)
                    continue;
                const jsonutil::Json &enabled = textform::at(element, "enabled");
                // An entry without a true or false value leaves the field as it was.
                if (enabled.is_boolean()) {
                    if (enabled.get<bool>())
                        s.enabledFields.insert(field);
                    else
                        s.enabledFields.remove(field);
                }
                break;
            }
        }
    }
    return s;
}

// Values are written as held, without range checks; readIndex() applies those on the way back in.
// The old "labelGap" key is not written, since both directions have their own.
jsonutil::Json LabelDesignSettings::toMap() const
{
    jsonutil::Json j = jsonutil::Json::object();
    j["selectedLabelSizeIndex"] = sizeIndex;
    j["selectedLabelsPerRowIndex"] = labelsPerRowIndex;
    j["printSeparateLabelPerQty"] = separateLabelPerQty;
    j["customWidth"] = jsonutil::str(customWidth);
    j["customHeight"] = jsonutil::str(customHeight);
    j["labelVerticalGap"] = jsonutil::str(verticalGap);
    j["labelHorizontalGap"] = jsonutil::str(horizontalGap);
    j["outletNameSize"] = jsonutil::str(outletNameSize);
    j["itemNameSize"] = jsonutil::str(itemNameSize);
    j["detailsExtrasSize"] = jsonutil::str(detailsExtrasSize);
    jsonutil::Json fields = jsonutil::Json::array();
    // Disabled fields are written too, with "enabled" false. If they were omitted, a field that is
    // on by default would come back on after loading.
    for (LabelContentField field : labelContentFields()) {
        jsonutil::Json element = jsonutil::Json::object();
        element["name"] = jsonutil::str(labelOf(field));
        element["enabled"] = isEnabled(field);
        fields.push_back(std::move(element));
    }
    j["contentFields"] = std::move(fields);
    return j;
}

QString LabelDesignSettings::toJson() const
{
    return jsonutil::dump(toMap());
}

// A value that is set in the changes replaces the current one even when it is empty text or an
// index out of range. Nothing is checked here, which is why the getters below guard against both.
LabelDesignSettings LabelDesignSettings::copyWith(const Changes &c) const
{
    LabelDesignSettings s = *this;
    s.sizeIndex = c.sizeIndex.value_or(sizeIndex);
    s.labelsPerRowIndex = c.labelsPerRowIndex.value_or(labelsPerRowIndex);
    s.separateLabelPerQty = c.separateLabelPerQty.value_or(separateLabelPerQty);
    s.customWidth = c.customWidth.value_or(customWidth);
    s.customHeight = c.customHeight.value_or(customHeight);
    s.verticalGap = c.verticalGap.value_or(verticalGap);
    s.horizontalGap = c.horizontalGap.value_or(horizontalGap);
    s.outletNameSize = c.outletNameSize.value_or(outletNameSize);
    s.itemNameSize = c.itemNameSize.value_or(itemNameSize);
    s.detailsExtrasSize = c.detailsExtrasSize.value_or(detailsExtrasSize);
    s.enabledFields = c.enabledFields.value_or(enabledFields);
    return s;
}

LabelDesignSettings LabelDesignSettings::withField(LabelContentField field, bool on) const
{
    LabelDesignSettings s = *this;
    if (on)
        s.enabledFields.insert(field);
    else
        s.enabledFields.remove(field);
    return s;
}

// An index outside the list falls back to the first size, 40 by 30. The list is static, so the
// reference remains valid after the call.
const LabelSizeOption &LabelDesignSettings::sizeOption() const
{
    const auto &options = labelSizeOptions();
    return sizeIndex >= 0 && sizeIndex < options.size() ? options.at(sizeIndex) : options.first();
}

double LabelDesignSettings::widthMm() const
{
    const LabelSizeOption &o = sizeOption();
    // A preset ignores the custom text: index 2 gives 58 whatever customWidth holds. For "Custom"
    // at index 6, "75" gives 75 and "abc" gives 40.
    return o.width ? *o.width : positiveOr(customWidth, 40);
}

double LabelDesignSettings::heightMm() const
{
    const LabelSizeOption &o = sizeOption();
    return o.height ? *o.height : positiveOr(customHeight, 30);
}

int LabelDesignSettings::labelsPerRow() const
{
    // The index counts from 0 and the labels from 1, so index 0 means one label; an invalid index
    // also gives one.
    return labelsPerRowIndex >= 0 && labelsPerRowIndex < kLabelsPerRowChoices ? labelsPerRowIndex + 1 : 1;
}

double LabelDesignSettings::horizontalGapMm() const
{
    const bool valid = labelsPerRowIndex >= 0 && labelsPerRowIndex < kLabelsPerRowChoices;
    // The gap lies between labels side by side, so with one label per row it is 0 and the entered
    // text does not matter.
    return valid && labelsPerRow() > 1 ? nonNegativeOr(horizontalGap, 2) : 0;
}

double LabelDesignSettings::verticalGapMm() const
{
    // Unlike the horizontal gap, this one applies whatever the number of labels per row.
    return nonNegativeOr(verticalGap, 2);
}
double LabelDesignSettings::outletNameFontSize() const
{
    return positiveOr(outletNameSize, 14);
}
double LabelDesignSettings::itemNameFontSize() const
{
    return positiveOr(itemNameSize, 12);
}
double LabelDesignSettings::detailsFontSize() const
{
    return positiveOr(detailsExtrasSize, 9);
}

size_t qHash(const LabelDesignSettings &s, size_t seed)
{
    size_t fields = 0;
    // Equal sets may be iterated in different orders, and equal settings must hash alike. Adding
    // the terms gives the same sum in any order, whereas chaining them would not.
    for (LabelContentField f : s.enabledFields)
        fields += ::qHash(int(f)) * 0x9e3779b97f4a7c15ULL;   // order-free
    return qHashMulti(seed, s.sizeIndex, s.labelsPerRowIndex, s.separateLabelPerQty, s.customWidth, s.customHeight,
                      s.verticalGap, s.horizontalGap, s.outletNameSize, s.itemNameSize, s.detailsExtrasSize, fields);
}

}   // namespace print
