#pragma once

class QString;

namespace video {

// The help-video catalogue, the help buttons' action, the player page and
// the tutorial screen in the registry.
void setup();

// The player page for a catalogue link over the current screen; a link
// without a readable id is a failure toast.
void showVideoDialog(const QString &link);

}   // namespace video
