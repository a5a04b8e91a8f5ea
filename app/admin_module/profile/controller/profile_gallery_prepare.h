#pragma once

#include <QString>
#include <QStringList>

namespace profile {

// The pictures of one gallery pick made ready to send: each checked (JPG,
// PNG or GIF, at most 3 MiB as picked), brought to exactly 600 by 400 when
// it has another size (a PNG under the picked file's own name), and written
// into `folder`.
struct GalleryPreparation {
    QStringList prepared;   // the files to send, in the pick's order
    QStringList errors;     // "name: only JPG/PNG/GIF allowed", "name: exceeds 3MB", ...
};

GalleryPreparation prepareGalleryImages(const QStringList &picked, const QString &folder);

}   // namespace profile
