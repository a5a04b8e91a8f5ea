#pragma once

#include "engine/platform_channels.h"

#include <QVariantMap>

// Reading the map arguments of a platform call.
namespace service_args {

inline QVariantMap map(const engine::MethodCall &call)
{
    return call.arguments.toMap();
}

// An integer argument; `ok` turns false when it is absent or not a number.
inline int integer(const QVariantMap &args, const char *key, bool *ok)
{
    bool converted = false;
    const int value = args.value(QLatin1String(key)).toInt(&converted);
    if (!converted)
        *ok = false;
    return value;
}

inline engine::MethodResult badArguments(const QString &method, const QString &why)
{
    return engine::MethodResult::error(QStringLiteral("bad-arguments"), method + QStringLiteral(": ") + why);
}

}   // namespace service_args
