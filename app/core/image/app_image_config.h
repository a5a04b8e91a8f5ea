#pragma once

#include <QtGlobal>

// The one picture configuration of the pick, search and editor dialogs: a
// 600 x 400 result from files of at most 3 MiB.
struct AppImageConfig {
    int width = 600;
    int height = 400;
    qint64 maxFileBytes = 3 * 1024 * 1024;

    double aspectRatio() const { return double(width) / double(height); }
};
