#pragma once

#include <QString>

#include <optional>

// Makes a new barcode for an item or a variant: the shop id, "_" and the
// current time in milliseconds, or the milliseconds alone without a shop.
class BarcodeGeneratorService {
public:
    static QString generateUniqueBarcode();
    static QString generateUniqueBarcode(const std::optional<QString> &shopId, qint64 msecsSinceEpoch);
};
