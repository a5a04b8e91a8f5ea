#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// The picture computations of the image services. They run anywhere (the
// resize also on a worker thread) and report nothing themselves.
namespace imageprocessing {

// The centre cut of a w x h picture to `ratio` (width / height), rounded to
// whole pixels with halves away from zero and kept inside the picture.
QRect centreCutRect(int width, int height, double ratio);

// The centre cut on white, round when `circular`.
QImage cropImageToAspectRatio(const QImage &image, double ratio, bool circular);
// Without transparency: each pixel blended over white.
QImage convertToWhiteBackground(const QImage &image);
// A disc of radius min(w, h) / 2 around the centre, the rest white.
QImage createCircularImage(const QImage &image);

// Decodes any supported picture, turns it upright by its EXIF orientation,
// scales it to exactly width x height (nearest neighbour) and encodes it as
// JPEG at quality 100 without chroma subsampling. Empty when the bytes are no
// picture. Safe on a worker thread.
QByteArray resizeToJpeg(const QByteArray &bytes, int width, int height);

}   // namespace imageprocessing
