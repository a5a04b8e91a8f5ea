#pragma once

class ConnectivityProvider;
class OnlineOrderProvider;
class ReservationProvider;

namespace onlineorder {

// The shared holders the desk's views read; the screen hands them down so
// that tests can give their own. A missing connectivity holder counts as
// online.
struct DeskServices {
    OnlineOrderProvider *desk = nullptr;
    ConnectivityProvider *connectivity = nullptr;
    ReservationProvider *reservations = nullptr;

    // The process-wide holders.
    static DeskServices fromRegistry();
    bool isOnline() const;
};

}   // namespace onlineorder
