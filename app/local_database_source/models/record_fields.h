#pragma once

// One table of fields per record, read by every form of the record: the
// stored field-indexed form (through core/local_db), its JSON form and its
// map form. A record gives its table through an overload of `fieldsOf`
// found by argument-dependent lookup:
//
//   constexpr auto fieldsOf(recordfields::Of<MenuItemTaxModel>)
//   {
//       using R = MenuItemTaxModel;
//       return recordfields::table(localdb::TypeIds::MenuItemTaxModel,
//                                  recordfields::field(0, "taxname",
//                                  &R::taxname),
//                                  ...);
//   }
//
// The table is evaluated at compile time; reading and writing through it
// unfolds to one statement per field.

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_adapter.h"
#include "core/local_db/record_type_ids.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace recordfields {

template<typename R>
struct Of {
};

template<typename T>
struct IsOptional : std::false_type {
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {
};
template<typename T>
inline constexpr bool isOptional = IsOptional<T>::value;

// One field: its stored index (-1: not stored), its key in the JSON and map
// forms (nullptr: not in them) and the member it fills.
template<typename R, typename M>
struct Field {
    using Record = R;
    using Member = M;

    int index;
    const char *key;
    M R::*member;
    // Read in place of `key` (which is still the key written).
    const char *readKey = nullptr;
    // Read when the read key is absent or null; never written.
    const char *fallbackKey = nullptr;
    // Stored form: an absent or null field fails the read instead of
    // leaving the member's default (an optional member reads as none).
    bool isRequired = false;
    // JSON and map forms: a text, number or whole number must be of the
    // member's kind; the lenient text form reading does not apply.
    bool isStrict = false;
    // Stored form, optional member: absent or null reads as the value
    // type's default rather than as none.
    bool isValueWhenAbsent = false;

    constexpr Field required() const
    {
        Field f = *this;
        f.isRequired = true;
        return f;
    }
    constexpr Field strict() const
    {
        Field f = *this;
        f.isStrict = true;
        return f;
    }
    constexpr Field valueWhenAbsent() const
    {
        Field f = *this;
        f.isValueWhenAbsent = true;
        return f;
    }
    constexpr Field orKey(const char *key2) const
    {
        Field f = *this;
        f.fallbackKey = key2;
        return f;
    }

    // Reads `key2` first and `key` when that is absent or null.
    constexpr Field readFirst(const char *key2) const
    {
        Field f = *this;
        f.readKey = key2;
        f.fallbackKey = key;
        return f;
    }
    // Reads `key2` only; `key` is the key written.
    constexpr Field readAs(const char *key2) const
    {
        Field f = *this;
        f.readKey = key2;
        return f;
    }

    constexpr bool stored() const { return index >= 0; }
    constexpr bool keyed() const { return key != nullptr; }
};

template<typename R, typename M>
constexpr Field<R, M> field(int index, const char *key, M R::*member)
{
    return {index, key, member};
}

// A field of the stored form only.
template<typename R, typename M>
constexpr Field<R, M> storedOnly(int index, M R::*member)
{
    return {index, nullptr, member};
}

template<typename R, typename... M>
struct Table {
    int typeId;
    std::tuple<Field<R, M>...> fields;
    // Read from a box file, a record is checked and decoded at its first
    // use (localdb::TypeAdapter::decodesOnFirstUse()).
    bool isDecodedOnFirstUse = false;

    constexpr Table decodedOnFirstUse() const
    {
        Table t = *this;
        t.isDecodedOnFirstUse = true;
        return t;
    }

    // Every field required(), or strict().
    constexpr Table required() const
    {
        Table t = *this;
        std::apply([](auto &...f) { ((f.isRequired = true), ...); }, t.fields);
        return t;
    }
    // The fields stored under `index` required().
    constexpr Table requiredBelow(int index) const
    {
        Table t = *this;
        std::apply([&](auto &...f) { ((f.isRequired = f.isRequired || (f.stored() && f.index < index)), ...); },
                   t.fields);
        return t;
    }
    constexpr Table strict() const
    {
        Table t = *this;
        std::apply([](auto &...f) { ((f.isStrict = true), ...); }, t.fields);
        return t;
    }
};

template<typename R, typename... M>
constexpr Table<R, M...> table(int typeId, Field<R, M>... fields)
{
    return {typeId, std::tuple<Field<R, M>...>(fields...), false};
}

// The table of R.
template<typename R>
inline constexpr auto tableOf = fieldsOf(Of<R>{});

// Calls `f` with each field of R in table order (the order of the JSON
// and map forms; the stored form is written in index order whatever it is).
template<typename R, typename F>
constexpr void forEach(F &&f)
{
    std::apply([&](const auto &...fields) { (f(fields), ...); }, tableOf<R>.fields);
}

namespace detail {

// The positions of R's fields in the table, by ascending stored index: the
// table follows the order of the JSON and map forms, the stored form is
// written in index order.
template<typename R>
constexpr auto storedOrder()
{
    constexpr std::size_t n = std::tuple_size_v<decltype(tableOf<R>.fields)>;
    std::array<int, n> indexes{};
    std::size_t i = 0;
    std::apply([&](const auto &...f) { ((indexes[i++] = f.index), ...); }, tableOf<R>.fields);
    std::array<std::size_t, n> order{};
    for (std::size_t k = 0; k < n; ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return indexes[a] < indexes[b]; });
    return order;
}

// Why `value` would be stored as null (which the reader of a required
// field refuses), or nullptr.
template<typename M>
const char *storedAsNull(const M &value)
{
    if constexpr (std::is_same_v<M, QDateTime>)
        return value.isValid() ? nullptr : "an invalid date";
    else if constexpr (std::is_same_v<M, localdb::Value>)
        return value.isNull() ? "no value" : nullptr;
    else
        return nullptr;
}

[[noreturn]] inline void refuseNull(int typeId, int index, const char *why)
{
    const localdb::RecordTypeInfo *info = localdb::recordTypeInfo(typeId);
    const QString name = info ? QString::fromUtf8(info->name) : QStringLiteral("type id %1").arg(typeId);
    throw localdb::WriteError(
        QStringLiteral("field %1 of %2 is required but holds %3").arg(index).arg(name, QLatin1String(why)));
}

template<typename R, typename F, std::size_t... I>
void forEachStored(F &&f, std::index_sequence<I...>)
{
    constexpr auto order = storedOrder<R>();
    (f(std::get<order[I]>(tableOf<R>.fields)), ...);
}

}   // namespace detail

namespace detail {

// One field of the stored form: an optional member reads absent or null as
// no value, a required one fails, any other keeps the record's default.
template<typename R, typename F>
void readStoredField(localdb::FieldReader &in, R &r, const F &f)
{
    using M = typename F::Member;
    if constexpr (isOptional<M>) {
        using V = typename M::value_type;
        if (f.stored())
            r.*f.member = f.isValueWhenAbsent ? M(in.get(f.index, V())) : in.template opt<V>(f.index);
    } else {
        if (f.stored())
            r.*f.member = f.isRequired ? in.template req<M>(f.index) : in.get(f.index, std::move(r.*f.member));
    }
}

}   // namespace detail

// The stored form, field by field as above. A reader that locates the pairs
// in order gets the fields in ascending index order, as they are written;
// the eager one in table order, as it always has, so that of two faulty
// fields the same one is reported.
template<typename R>
R readStored(localdb::FieldReader &in)
{
    R r;
    const auto readField = [&](const auto &f) { detail::readStoredField(in, r, f); };
    if (in.locatesInOrder())
        detail::forEachStored<R>(readField, std::make_index_sequence<std::tuple_size_v<decltype(tableOf<R>.fields)>>());
    else
        forEach<R>(readField);
    return r;
}

// Reads the stored form as readStored() does in order, keeping nothing.
template<typename R>
void checkStored(localdb::FieldReader &in)
{
    const auto checkField = [&](const auto &f) {
        using M = typename std::remove_cvref_t<decltype(f)>::Member;
        if (!f.stored())
            return;
        if constexpr (isOptional<M>)
            in.template check<typename M::value_type>(f.index, false);
        else
            in.template check<M>(f.index, f.isRequired);
    };
    detail::forEachStored<R>(checkField, std::make_index_sequence<std::tuple_size_v<decltype(tableOf<R>.fields)>>());
}

// The member of a stored record of type R as its decoded record holds it. A
// record not decoded yet stays so: the one field is read from its bytes.
template<typename R, typename M>
M storedMember(const localdb::RecordValue &record, M R::*member)
{
    if (const localdb::StoredRecord *stored = record.undecoded()) {
        try {
            localdb::ValueReader in = stored->reader();
            in.readByte();
            localdb::ValueReader::Nesting nesting(in);
            localdb::FieldReader fields(in, stored->adapter(), localdb::FieldReader::Locate::InOrder);
            R r;
            forEach<R>([&](const auto &f) {
                if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(f)>::Member, M>) {
                    if (f.member == member)
                        detail::readStoredField(fields, r, f);
                }
            });
            return std::move(r.*member);
        } catch (const std::exception &) {
            // Checked when the box was opened, it does not fail; should it
            // all the same, the whole record is read below.
        }
    }
    return record.as<R>()->*member;
}

// A required field that would be stored as null throws WriteError: the
// record would be written and then refused at every read.
template<typename R>
void writeStored(localdb::FieldWriter &out, const R &r)
{
    constexpr std::size_t n = std::tuple_size_v<decltype(tableOf<R>.fields)>;
    detail::forEachStored<R>(
        [&](const auto &f) {
            if (!f.stored())
                return;
            if (f.isRequired) {
                if (const char *why = detail::storedAsNull(r.*f.member))
                    detail::refuseNull(tableOf<R>.typeId, f.index, why);
            }
            out.put(f.index, r.*f.member);
        },
        std::make_index_sequence<n>());
}

template<typename R>
class TableAdapter final : public localdb::RecordAdapter<R> {
public:
    TableAdapter() : localdb::RecordAdapter<R>(tableOf<R>.typeId) {}
    R read(localdb::FieldReader &in) const override { return readStored<R>(in); }
    void write(localdb::FieldWriter &out, const R &r) const override { writeStored(out, r); }
    void checkFields(localdb::FieldReader &in) const override { checkStored<R>(in); }
    bool decodesOnFirstUse() const override { return tableOf<R>.isDecodedOnFirstUse; }
};

// Registers the table adapters of the records Rs.
template<typename... Rs>
void registerAdapters(localdb::AdapterRegistry &adapters)
{
    (adapters.registerAdapter<TableAdapter<Rs>>(), ...);
}

}   // namespace recordfields
