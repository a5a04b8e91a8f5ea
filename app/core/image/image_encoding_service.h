#pragma once

#include <QString>

#include <optional>

// Base64 of picture files for uploads that carry the picture in the body.
class ImageEncodingService {
public:
    // The standard Base64 text (padded) of the file; nothing for an empty
    // path, a file over 3 MiB (size toast, told by its length before any
    // read) or an unreadable file (invalid-file toast).
    static std::optional<QString> filePathToBase64(const QString &path);
};
