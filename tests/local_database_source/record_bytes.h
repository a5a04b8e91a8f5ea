#pragma once

// Byte helpers of the stored record tests: hand-written fixtures in hex, and
// one value written or read through the registered adapters.

#include "core/local_db/adapter_registry.h"
#include "core/local_db/codec.h"

#include <QByteArray>

namespace recordbytes {

// "0a 1b" -> the bytes; blanks only separate.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

template<typename T>
QByteArray encode(const localdb::AdapterRegistry &adapters, const T &value)
{
    QByteArray bytes;
    localdb::ValueWriter writer(bytes, adapters);
    localdb::Codec<T>::write(writer, value);
    return bytes;
}

template<typename T>
T decode(const localdb::AdapterRegistry &adapters, const QByteArray &bytes)
{
    localdb::ValueReader reader(bytes, adapters);
    const quint8 tag = reader.readByte();
    return localdb::Codec<T>::read(reader, tag);
}

}   // namespace recordbytes
