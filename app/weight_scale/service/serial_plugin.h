#pragma once

#include "core/plugins/plugin_loader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Qt Serial Port lives in a plug-in of its own (scale.so beside app.so),
// loaded when the scale's ports are first listed or opened: it costs the
// start its loading and most terminals have no scale. Both sides see only
// these plain interfaces.
namespace weightscale {

// A plug-in built against another form of this header is refused.
inline constexpr int kSerialPluginAbiVersion = 1;

struct SerialPortInfo {
    QString portName;
    QString description;
};

// One open serial line.
class SerialLine {
public:
    enum class Failure { Gone, Other };   // Gone: the device went away

    virtual QByteArray readAll() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    virtual void clearError() = 0;
    // Closes the line and frees it once the event loop runs again: safe
    // inside its own callbacks. The line is not used afterwards.
    virtual void dispose() = 0;

    // Set by the owner; called on the GUI thread.
    std::function<void()> onReadyRead;
    std::function<void(Failure)> onFailure;

protected:
    virtual ~SerialLine() = default;
};

struct SerialPlugin {
    int abiVersion;
    QList<SerialPortInfo> (*availablePorts)();
    // `name` opened for reading at 9600 baud, 8N1, no flow control; nullptr
    // with `error` set when it does not open.
    SerialLine *(*openLine)(const QString &name, QString *error);
};

// scale.so in the plug-in folder, loaded by the first get(); nullptr and
// error() when it is missing or does not match (logged once).
plugins::Slot<SerialPlugin> &serialPlugin();

}   // namespace weightscale
