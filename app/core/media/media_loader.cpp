/*
 * Passes the media functions on to one shared plug-in slot, so that a path given to
 * setPluginFile() reaches the slot plugin() asks.
 */
#include "core/media/media_plugin.h"

#include "core/plugins/plugin_loader.h"

namespace {

plugins::Slot<media::Plugin> &mediaSlot()
{
    // Built on first use, which the language makes safe between threads.
    static plugins::Slot<media::Plugin> slot("media.so", "tablorix_media_plugin", media::kAbiVersion, "media",
                                             "Sound and camera are off:");
    return slot;
}

}   // namespace

namespace media {

LoadResult loadPlugin(const QString &file)
{
    const plugins::Loaded<Plugin> result = mediaSlot().load(file);
    return {result.table, result.error};
}

const Plugin *plugin()
{
    return mediaSlot().get();
}

void setPluginFile(const QString &path)
{
    mediaSlot().setFile(path);
}

}   // namespace media
