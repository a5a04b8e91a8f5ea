/*
 * Exports an unmangled function that hands the host one static table: the ABI version, the
 * factories and the decoder.
 */
#include "core/media/plugin/media_backend.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const media::Plugin *tablorix_media_plugin()
{
    static const media::Plugin plugin{media::kAbiVersion, &media_backend::makeAudioOutput, &media_backend::makeCamera,
                                      &media_backend::decode, &media_backend::makeVideoPlayer};
    return &plugin;
}
