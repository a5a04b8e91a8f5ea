#pragma once

#include "core/media/media_plugin.h"

// The plug-in's side of the media interfaces, over Qt Multimedia and ZXing.
namespace media_backend {

media::AudioOutput *makeAudioOutput();
media::Camera *makeCamera();
media::DecodedTexts decode(const QImage &image);
media::VideoPlayer *makeVideoPlayer();
// The first GStreamer element a player needs that is not installed; empty when none is missing.
QString missingMediaElement();

}   // namespace media_backend
