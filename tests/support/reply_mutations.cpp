/*
 * Turns one good JSON reply into a list of named, damaged bodies. The reply is parsed once and
 * walked for pointers to its values, and a string that itself holds an object or array is parsed
 * and walked in the same way. Each place found gives three bodies, each edited on its own copy of
 * the parsed tree, so no damage carries over from one entry to the next. The cut body and the
 * deeply nested ones come last and are finished on bytes instead of on the tree.
 */
#include "support/reply_mutations.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace testsupport {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kDeep = 100000;
// Stands for the deep list in a dumped text; replaced textually afterwards,
// as a value that deep cannot be built or dumped without deep recursion.
constexpr char kDeepPlaceholder[] = "__deep_placeholder__";

QByteArray deepText()
{
    return QByteArray(kDeep, '[') + QByteArray(kDeep, ']');
}

// For a top-level value the quotes go too, so `"a":"__deep_placeholder__"` becomes `"a":[[...]]`,
// a real list. In an embedded text only the escaped inner quotes go; the outer pair stays, so the
// field is still a string whose content is the list. Brackets need no escaping there.
QByteArray withDeepValue(const std::string &dumped)
{
    QByteArray text = QByteArray::fromStdString(dumped);
    const QByteArray quoted = QByteArray("\"") + kDeepPlaceholder + "\"";
    // Inside an embedded text the placeholder is itself quoted and escaped.
    const QByteArray escaped = QByteArray("\\\"") + kDeepPlaceholder + "\\\"";
    if (text.contains(escaped)) {
        QByteArray inner = deepText();
        return text.replace(escaped, inner);
    }
    return text.replace(quoted, deepText());
}

// The result always differs in JSON type from `value`: a string becomes a number, an object or
// array becomes a string, and numbers, booleans and null become a one-element list.
Json otherType(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return 1e308;
    case Json::value_t::object:
    case Json::value_t::array:
        return kLeakMarker;
    default:
        return Json::array({kLeakMarker});
    }
}

// Parsing without exceptions marks bad text as discarded. A string such as "12" is valid JSON too,
// but is refused here because it has no values inside to walk. `*parsed` is written only on
// success.
bool parsesAsContainer(const Json &value, Json *parsed)
{
    if (!value.is_string())
        return false;
    Json inner = Json::parse(value.get_ref<const std::string &>(), nullptr, false);
    if (inner.is_discarded() || !(inner.is_object() || inner.is_array()))
        return false;
    *parsed = std::move(inner);
    return true;
}

// A place in the reply: a pointer in the body, or a pointer inside the JSON
// text held by the string at `outer`.
struct Place {
    Json::json_pointer outer;
    std::optional<Json::json_pointer> inner;

    QString name() const
    {
        QString text = QString::fromStdString(outer.to_string());
        if (inner)
            text += QStringLiteral(" (text) ") + QString::fromStdString(inner->to_string());
        return text.isEmpty() ? QStringLiteral("/") : text;
    }
};

// Records the value itself before its children, so the first pointer is always the empty one for
// the root. For {"data":[{"name":"x"},{"name":"y"}]} the result is the root, /data, /data/0 and
// /data/0/name.
void collect(const Json &value, const Json::json_pointer &at, std::vector<Json::json_pointer> &out)
{
    out.push_back(at);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            collect(it.value(), at / it.key(), out);
    } else if (value.is_array() && !value.empty()) {
        collect(value.front(), at / 0, out);
    }
}

// Applies `edit` at `place` of `root` and gives the body's text; `edit`
// gets the parent and the key (or index) of the value.
std::optional<std::string> edited(Json root, const Place &place,
                                  const std::function<void(Json &, const Json::json_pointer &)> &edit)
{
    if (!place.inner) {
        edit(root, place.outer);
        return root.dump();
    }
    // The embedded text is parsed, edited and dumped back into its string, so the outer dump
    // escapes it again and the body stays valid JSON. `place.outer` must name a string that
    // parses, which `mutationsOf` has checked.
    Json &holder = root[place.outer];
    Json inner = Json::parse(holder.get<std::string>());
    edit(inner, *place.inner);
    holder = inner.dump();
    return root.dump();
}

void setAt(Json &root, const Json::json_pointer &at, Json value)
{
    root[at] = std::move(value);
}

// `at` must not be the root, which has no parent or key. Erasing from a list moves later elements
// up: [a,b] without index 0 is [b].
void removeAt(Json &root, const Json::json_pointer &at)
{
    Json &parent = root[at.parent_pointer()];
    const std::string &key = at.back();
    if (parent.is_object())
        parent.erase(key);
    else if (parent.is_array())
        parent.erase(std::size_t(std::stoul(key)));
}

}   // namespace

QList<ReplyMutation> mutationsOf(const QByteArray &reply)
{
    QList<ReplyMutation> out;
    const Json root = Json::parse(reply.constData(), reply.constData() + reply.size(), nullptr, false);
    if (root.is_discarded())
        return out;

    std::vector<Place> places;
    std::vector<Json::json_pointer> outer;
    collect(root, Json::json_pointer(), outer);
    std::vector<Json::json_pointer> textHolders;
    for (const auto &pointer : outer) {
        // The root gets no edits of its own, as `removeAt` needs a parent.
        if (!pointer.empty())
            places.push_back(Place{pointer, std::nullopt});
        Json inner;
        if (parsesAsContainer(root[pointer], &inner)) {
            textHolders.push_back(pointer);
            std::vector<Json::json_pointer> nested;
            collect(inner, Json::json_pointer(), nested);
            for (const auto &innerPointer : nested)
                if (!innerPointer.empty())
                    places.push_back(Place{pointer, innerPointer});
        }
    }

    for (const Place &place : places) {
        const QString where = place.name();
        out.append(
            {where + QStringLiteral(" -> null"),
             QByteArray::fromStdString(*edited(root, place, [](Json &r, const auto &at) { setAt(r, at, nullptr); }))});
        out.append({where + QStringLiteral(" -> other type"),
                    QByteArray::fromStdString(
                        *edited(root, place, [](Json &r, const auto &at) { setAt(r, at, otherType(r[at])); }))});
        out.append({where + QStringLiteral(" -> removed"),
                    QByteArray::fromStdString(*edited(root, place, [](Json &r, const auto &at) { removeAt(r, at); }))});
    }

    // With {"a":1} as the reply, the list holds three edits of /a, then these 7 bytes cut to the
    // first 3, then /a nested deep: five entries.
    out.append({QStringLiteral("body cut in half"), reply.left(reply.size() / 2), true});
    if (root.is_object()) {
        for (auto it = root.begin(); it != root.end(); ++it) {
            Json copy = root;
            copy[it.key()] = kDeepPlaceholder;
            out.append({QStringLiteral("/%1 -> nested %2 deep").arg(QString::fromStdString(it.key())).arg(kDeep),
                        withDeepValue(copy.dump()), true});
        }
    } else {
        out.append({QStringLiteral("/ -> nested %1 deep").arg(kDeep), deepText(), true});
    }
    for (const auto &holder : textHolders) {
        Json copy = root;
        // The embedded text becomes the deep list itself.
        copy[holder] = std::string("\"") + kDeepPlaceholder + "\"";
        // Not marked as wholly broken, since the outer body still parses and only this one field's
        // text is too deep.
        out.append({QString::fromStdString(holder.to_string()) + QStringLiteral(" (text) -> nested %1 deep").arg(kDeep),
                    withDeepValue(copy.dump()), false});
    }
    return out;
}

}   // namespace testsupport
