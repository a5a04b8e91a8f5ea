#pragma once

#include "engine/channel_registry.h"

#include <QVariantList>

class PlatformHost;

// Binds every platform service to the engine's channels, in a fixed order,
// before the app's first frame. A kind with no service here has no channel,
// so a call on it fails with "channel-not-registered".
void RegisterPlatformServices(engine::ChannelRegistry &channels, PlatformHost &host);

// The services, one per kind.
void RegisterWindowSizeService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterFileSelectorService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterScreenService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterUrlLauncherService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterWindowManagerService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterSingleInstanceService(engine::ChannelRegistry &channels, PlatformHost &host);
void RegisterCustomerDisplayService(engine::ChannelRegistry &channels, PlatformHost &host);

// Qt name filters of the file dialogs from the accepted types of a call.
QString FileDialogNameFilters(const QVariantList &acceptedTypes);
