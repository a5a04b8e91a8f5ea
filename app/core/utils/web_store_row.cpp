/*
 * Turns the "combineList" of an order row into option lines and these into category and values
 * pairs or printable texts. combineListOf() finds the value, parseCombineList() decodes it and
 * fromJson() reads each line; combineChoices() then sorts the lines and drops those that name
 * nothing, and formattedCombineLines() builds on its result, so both outputs agree in order and
 * content. Values of an unexpected kind become 0, a JSON text or no lines.
 */
#include "core/utils/web_store_row.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace webstore {

namespace {

// The pointer refers into `row` and must not outlive it.
const Json *presentAt(const Json &row, const char *key)
{
    if (!row.is_object())
        return nullptr;
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

std::optional<QString> optionalText(const Json &row, const char *key)
{
    const Json *value = presentAt(row, key);
    if (!value)
        return std::nullopt;
    return rowText(value);
}

// The option's group and text: the category and its values, else the name
// under the group it was picked from; none when it names nothing.
std::optional<CombineChoice> choiceOf(const CombineItem &line)
{
    if (line.itemCustCategory && !line.itemCustCategory->isEmpty())
        return CombineChoice{*line.itemCustCategory, line.itemCustValues.value_or(QString())};
    if (line.name && !line.name->isEmpty())
        return CombineChoice{line.flistName.value_or(QString()), *line.name};
    return std::nullopt;
}

}   // namespace

int rowInteger(const Json *value)
{
    if (!value)
        return 0;
    if (value->is_number_integer())
        return textform::intOf(*value).value_or(0);
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The test must precede the cast, as converting an out-of-range double to int is
        // undefined. The bound itself is refused: 2147483647.0 gives 0, though the integer
        // 2147483647 is kept. Below it, -3.7 gives -3.
        if (!std::isfinite(number) || std::fabs(number) >= double(std::numeric_limits<int>::max()))
            return 0;
        return int(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        // " 12 " gives 12, but "12.5" gives 0: a text is not cut to its whole part as a real is.
        const int number = QString::fromStdString(value->get<std::string>()).trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString rowText(const Json *value)
{
    if (!value || value->is_null())
        return QString();
    // Texts are taken directly because dump() would add quotes and escapes; the number 5 becomes
    // "5".
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

CombineItem CombineItem::fromJson(const Json &row)
{
    // The second key is asked only when the first is absent or null; an empty text under the first
    // key counts as found.
    const auto either = [&row](const char *first, const char *second) {
        std::optional<QString> value = optionalText(row, first);
        return value ? value : optionalText(row, second);
    };
    CombineItem line;
    line.name = either("Name", "name");
    line.flistName = either("FlistName", "flist_name");
    line.itemCustCategory = either("item_cust_category", "category");
    line.itemCustValues = either("item_cust_values", "item_values");
    // Without a sequence the field stays unset and toJson() leaves it out; one that is present but
    // unreadable is stored as 0.
    if (const Json *sequence = presentAt(row, "sequence_id"))
        line.sequenceId = rowInteger(sequence);
    return line;
}

// Writes the first key of each pair fromJson() accepts, so its output reads back to the same line.
Json CombineItem::toJson() const
{
    Json out = Json::object();
    if (name)
        out["Name"] = name->toStdString();
    if (flistName)
        out["FlistName"] = flistName->toStdString();
    if (sequenceId)
        out["sequence_id"] = *sequenceId;
    if (itemCustCategory)
        out["item_cust_category"] = itemCustCategory->toStdString();
    if (itemCustValues)
        out["item_cust_values"] = itemCustValues->toStdString();
    return out;
}

QList<CombineItem> CombineItem::parseCombineList(const Json *value)
{
    QList<CombineItem> out;
    if (!value || value->is_null())
        return out;
    if (value->is_string()) {
        const std::string &form = value->get_ref<const std::string &>();
        if (form.empty())
            return out;
        const std::optional<Json> decoded = jsonutil::parse(std::string_view(form));
        // A text that decodes to another text is refused, which limits the recursion below to one
        // level.
        if (!decoded || decoded->is_string())
            return out;
        return parseCombineList(&*decoded);
    }
    if (!value->is_array())
        return out;
    for (const Json &line : *value)
        if (line.is_object())
            out.append(fromJson(line));
    return out;
}

QList<CombineItem> combineListOf(const Json &itemRow)
{
    return CombineItem::parseCombineList(presentAt(itemRow, "combineList"));
}

QList<CombineChoice> combineChoices(const QList<CombineItem> &lines)
{
    std::vector<const CombineItem *> sorted;
    sorted.reserve(std::size_t(lines.size()));
    for (const CombineItem &line : lines)
        sorted.push_back(&line);
    // Stable, so lines with equal numbers keep their row order. A missing number sorts as 0: 2,
    // none, 1 becomes none, 1, 2.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CombineItem *a, const CombineItem *b) {
        return a->sequenceId.value_or(0) < b->sequenceId.value_or(0);
    });
    QList<CombineChoice> out;
    for (const CombineItem *line : sorted)
        if (std::optional<CombineChoice> choice = choiceOf(*line))
            out.append(std::move(*choice));
    return out;
}

QStringList formattedCombineLines(const QList<CombineItem> &lines)
{
    QStringList out;
    // An empty category drops the separator too, giving "Large" and not ": Large".
    for (const CombineChoice &choice : combineChoices(lines))
        out.append(choice.category.isEmpty() ? choice.values : choice.category + QStringLiteral(": ") + choice.values);
    return out;
}

}   // namespace webstore
