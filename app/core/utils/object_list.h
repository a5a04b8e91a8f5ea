#pragma once

#include "core/utils/text_form.h"

#include <QList>

// The records of a list field read leniently: each element that is a map is
// read by T::fromJson, in order; other elements are passed over, and a value
// that is no list (absent, null, a text) gives no records. For replies whose
// lists may hold stray entries; textform::list() is the strict reading.
namespace objectlist {

template<typename T>
QList<T> recordsAt(const textform::Json &map, std::string_view key)
{
    QList<T> out;
    const textform::Json &value = textform::at(map, key);
    if (!value.is_array())
        return out;
    for (const textform::Json &element : value)
        if (element.is_object())
            out.append(T::fromJson(element));
    return out;
}

}   // namespace objectlist
