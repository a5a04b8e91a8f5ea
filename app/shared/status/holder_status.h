#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QStringList>

#include <functional>

class QObject;

// What the screen headers and the side drawer read of the cart, printing
// and online-order holders. The holders implement these; the chrome knows
// nothing else of them. Each `on...Changed` connects the slot to the
// holder's change notice with `receiver` as the context object, so the
// connection ends with the receiver.

class CartStatus {
public:
    // The item lines of the active bucket (deals not counted).
    virtual int cartLineCount() const = 0;
    // Lines, deals or a placed order.
    virtual bool hasAnyCartContent() const = 0;
    virtual void clearCart() = 0;
    virtual QMetaObject::Connection onCartChanged(QObject *receiver, std::function<void()> slot) = 0;

protected:
    ~CartStatus() = default;
};

class PrinterStatus {
public:
    virtual bool hasSavedPrinters() const = 0;
    virtual bool cashDrawerSetting() const = 0;
    virtual void toggleCashDrawer(bool on) = 0;
    // Kicks the cash drawer when the setting is on.
    virtual QCoro::Task<> drawerOpen() = 0;
    virtual QMetaObject::Connection onPrintersChanged(QObject *receiver, std::function<void()> slot) = 0;

protected:
    ~PrinterStatus() = default;
};

class OnlineOrderStatus {
public:
    // A pushed order not seen yet: the new-order icon blinks and the sound plays.
    virtual bool newOrderAlert() const = 0;
    virtual void setNewOrderAlert(bool on) = 0;
    // The push channel that announces online orders failed and is not back.
    virtual bool pushChannelOff() const = 0;
    virtual QMetaObject::Connection onOnlineOrdersChanged(QObject *receiver, std::function<void()> slot) = 0;

protected:
    ~OnlineOrderStatus() = default;
};

class SyncStatus {
public:
    // This device's settled sales the back end has not got yet.
    virtual int unsentSales() const = 0;
    virtual double unsentAmount() const = 0;
    // A terminal whose link to its main device is down: what it makes does
    // not reach the other devices.
    virtual bool mainDeviceUnreachable() const = 0;
    // On the main device: the terminals whose link was lost.
    virtual QStringList lostTerminals() const = 0;
    virtual QMetaObject::Connection onSyncChanged(QObject *receiver, std::function<void()> slot) = 0;

protected:
    ~SyncStatus() = default;
};
