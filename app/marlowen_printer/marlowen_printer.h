#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The maker's raw-bytes printer plug-in, reached over the platform channel
// "marlowen_printer". No native side ships with the program: on this
// platform every call fails or answers nothing.
class MarlowenPrinterPlatform {
public:
    virtual ~MarlowenPrinterPlatform() = default;
    virtual QCoro::Task<bool> connect(QString address) = 0;
    virtual QCoro::Task<bool> printRawBytes(QByteArray bytes) = 0;
    virtual QCoro::Task<std::optional<QString>> resolveAddress(QString address) = 0;
    virtual QCoro::Task<> disconnect() = 0;
};

// The channel client: "connectPrinter", "printRawBytes", "resolveAddress",
// "closeConnection"; a missing or failed reply counts as false or nothing.
class MethodChannelMarlowenPrinter final : public MarlowenPrinterPlatform {
public:
    QCoro::Task<bool> connect(QString address) override;
    QCoro::Task<bool> printRawBytes(QByteArray bytes) override;
    QCoro::Task<std::optional<QString>> resolveAddress(QString address) override;
    QCoro::Task<> disconnect() override;
};

// The client API; calls go to the MarlowenPrinterPlatform of the service
// registry (the print module's setup registers the channel client, tests a
// fake). Without one every call fails or answers nothing, as on a host
// without the plug-in, and says so in the log.
class MarlowenPrinter {
public:
    static QCoro::Task<bool> connect(QString address);
    static QCoro::Task<bool> printRawBytes(QByteArray bytes);
    static QCoro::Task<std::optional<QString>> resolveAddress(QString address);
    static QCoro::Task<> disconnect();
};
