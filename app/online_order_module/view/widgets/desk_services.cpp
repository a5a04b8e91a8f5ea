/*
 * Gathers the shared holders from the process-wide registry into a struct of plain pointers, which
 * it does not own, and answers from them whether the desk is online.
 */
#include "online_order_module/view/widgets/desk_services.h"

#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "settings/online_order_notification/notification_device_source.h"

namespace onlineorder {

DeskServices DeskServices::fromRegistry()
{
    di::ServiceRegistry &services = getIt();
    DeskServices found;
    // The desk is fetched by reference, so a set built here has one; the connectivity pointer may
    // be null, which isOnline() allows for.
    found.desk = &services.get<OnlineOrderProvider>();
    found.connectivity = services.find<ConnectivityProvider>();
    found.reservations = services.find<ReservationProvider>();
    found.notifications = services.find<settings::NotificationDeviceSource>();
    return found;
}

bool DeskServices::isOnline() const
{
    return !connectivity || connectivity->isOnline();
}

}   // namespace onlineorder
