#pragma once

#include "core/media/media_plugin.h"

// The plug-in's side of the media interfaces, over Qt Multimedia and ZXing.
namespace media_backend {

// The first media element the machine lacks; empty when none is missing.
QString missingMediaElement();

media::AudioOutput *makeAudioOutput();
media::VideoPlayer *makeVideoPlayer();
media::Camera *makeCamera();
media::DecodedTexts decode(const QImage &image);
media::VideoPlayer *makeVideoPlayer();
// The first GStreamer element a player needs that is not installed; empty when none is missing.
QString missingMediaElement();

}   // namespace media_backend
