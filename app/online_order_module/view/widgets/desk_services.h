#pragma once

class ConnectivityProvider;
class OnlineOrderProvider;
class ReservationProvider;

namespace settings {
class NotificationDeviceSource;
}

namespace onlineorder {

// The shared holders the desk's views read; the screen hands them down so
// that tests can give their own. A missing connectivity holder counts as
// online.
struct DeskServices {
    OnlineOrderProvider *desk = nullptr;
    ConnectivityProvider *connectivity = nullptr;
    ReservationProvider *reservations = nullptr;
    // The shop's notification devices, loaded after the desk's first page.
    settings::NotificationDeviceSource *notifications = nullptr;

    // The process-wide holders.
    static DeskServices fromRegistry();
    bool isOnline() const;
};

}   // namespace onlineorder
