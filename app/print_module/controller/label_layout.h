#pragma once

#include "print_module/controller/printing_obj.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

// The texts of one sticker; an empty text or list shows nothing.
struct LabelStickerContent {
    QString outletName;
    QString orderRef;   // the ticket id, else the order id
    QString dateTime;
    QString orderType;   // in capitals, "DELIVERY" for home delivery
    QString itemName;
    QString quantity;   // "3x"
    QString price;
    QString size;
    QStringList preferences;
    QStringList customizations;
    QString notes;
    QString barcode;   // Code 128 payload of an item barcode sticker

    // The designer's preview and the test label.
    static LabelStickerContent sample(const QString &currencySymbol, const QString &outletName,
                                      bool separateLabelPerQty);
    // The same with the stored shop name and currency, or their stand-ins.
    static LabelStickerContent sampleOfShop(bool separateLabelPerQty);

    friend bool operator==(const LabelStickerContent &, const LabelStickerContent &) = default;
};

namespace LabelContentMapper {
// One sticker per item line (or per unit when the design asks), then one
// per deal, without price.
QList<LabelStickerContent> fromOrder(const QString &currencySymbol, int decimalPlaces,
                                     const LabelDesignSettings &settings, const PrintingObj &printData,
                                     const QString &outletName);
}   // namespace LabelContentMapper

// The stickers in rows of `perRow` places, the last row filled up with
// empty places.
QList<QList<std::optional<LabelStickerContent>>> layOutLabelRows(const QList<LabelStickerContent> &contents,
                                                                 int perRow);

// One page holding every sticker, as wide as a row and as tall as the rows
// with their gaps. Throws for a barcode Code 128 cannot carry.
QByteArray buildLabelPdf(const LabelDesignSettings &settings, const QList<LabelStickerContent> &contents,
                         const std::optional<printpage::Theme> &theme);

}   // namespace print
