/*
 * Calls the registration function of each filled slot in kServices, from top to bottom, so the
 * table alone decides which services are bound and in what order.
 */
#include "register_platform_services.h"

namespace {

using Registration = void (*)(engine::ChannelRegistry &, PlatformHost &);

// The kinds in binding order; an empty slot is a kind that no service of
// this program provides yet.
struct Slot {
    // A label for readers; the loop below does not look at it.
    const char *kind;
    Registration registration;
};

// Giving a kind its service means filling the pointer of its slot, not appending a line, as the
// position sets the binding order.
constexpr Slot kServices[] = {
    {"audio playback", nullptr},
    {"network connectivity state", nullptr},
    {"files dropped onto the window", nullptr},
    {"desktop window size limits", RegisterWindowSizeService},
    {"video thumbnails", nullptr},
    {"file open and save dialogs", RegisterFileSelectorService},
    {"Bluetooth Low Energy", nullptr},
    {"embedded web view", nullptr},
    {"encrypted key-value storage", nullptr},
    {"geolocation", nullptr},
    {"PDF page rendering", nullptr},
    {"runtime permissions", nullptr},
    {"printing and PDF preview", nullptr},
    {"screen and display information", RegisterScreenService},
    {"sharing", nullptr},
    {"thermal receipt printers", nullptr},
    {"launching links and files", RegisterUrlLauncherService},
    {"video playback", nullptr},
    {"window management", RegisterWindowManagerService},
    {"single-instance activation", RegisterSingleInstanceService},
    {"customer display", RegisterCustomerDisplayService},
};

}   // namespace

void RegisterPlatformServices(engine::ChannelRegistry &channels, PlatformHost &host)
{
    for (const Slot &slot : kServices) {
        // An empty slot is passed over and leaves its kind unbound.
        if (slot.registration)
            slot.registration(channels, host);
    }
}
