/*
 * Converts between JSON and QVariant by switching on the value's type and recursing into lists and
 * maps. Text crosses as UTF-8 through the helpers of json_utils. The recursion takes one call per
 * nesting level, so the depth of the value decides how much stack is used.
 */
#include "core/utils/json_variant.h"

#include "core/utils/json_utils.h"

#include <QVariantList>
#include <QVariantMap>

namespace jsonutil {

QVariant toVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    // The JSON parser reads a non-negative integer as unsigned, so a parsed 3 lands here and -3 in
    // the case above.
    case Json::value_t::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return toQString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const Json &element : value)
            list.append(toVariant(element));
        return list;
    }
    case Json::value_t::object: {
        // QVariantMap sorts by key, so insertion order is lost: members b, a come out as a, b.
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(toQString(it.key()), toVariant(it.value()));
        return map;
    }
    // Null and binary values become an invalid QVariant, which fromVariant() turns into null.
    default:
        return {};
    }
}

Json fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return str(value.toString());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // Made an array from the start, so that an empty list gives [] and not null.
        Json list = Json::array();
        for (const QVariant &element : value.toList())
            list.push_back(fromVariant(element));
        return list;
    }
    case QMetaType::QVariantMap: {
        Json map = Json::object();
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map[toStd(it.key())] = fromVariant(it.value());
        return map;
    }
    // A hash iterates in no fixed order, so the order of the JSON keys may differ between runs.
    case QMetaType::QVariantHash: {
        Json map = Json::object();
        const QVariantHash source = value.toHash();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map[toStd(it.key())] = fromVariant(it.value());
        return map;
    }
    default:
        return nullptr;
    }
}

}   // namespace jsonutil
