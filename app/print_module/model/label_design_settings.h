#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace print {

// One choice of sticker size; the custom row has no measures of its own.
struct LabelSizeOption {
    QString label;
    QString caption;
    std::optional<double> width;
    std::optional<double> height;
};

const QList<LabelSizeOption> &labelSizeOptions();

// What a sticker can show, in the designer's (and the stored list's) order.
enum class LabelContentField {
    outletName,
    kotOrderId,
    dateTime,
    orderType,
    itemName,
    itemQuantity,
    itemPrice,
    itemSize,
    preferences,
    customizations,
    itemNotes,
};

const QList<LabelContentField> &labelContentFields();
// The display label, which is also the field's key in the stored JSON.
QString labelOf(LabelContentField field);

using LabelFieldSet = QSet<LabelContentField>;

// The sticker design as typed on the designer: measures stay texts and are
// read as numbers, with their bounds, only through the derived measures.
class LabelDesignSettings {
public:
    int sizeIndex = 0;
    int labelsPerRowIndex = 0;
    bool separateLabelPerQty = false;
    QString customWidth = QStringLiteral("40");
    QString customHeight = QStringLiteral("30");
    QString verticalGap = QStringLiteral("2");
    QString horizontalGap = QStringLiteral("2");
    QString outletNameSize = QStringLiteral("14");
    QString itemNameSize = QStringLiteral("12");
    QString detailsExtrasSize = QStringLiteral("9");
    LabelFieldSet enabledFields = defaultFields();

    static LabelFieldSet defaultFields();

    static LabelDesignSettings fromJson(const QString &text);
    static LabelDesignSettings fromMap(const jsonutil::Json &map);
    jsonutil::Json toMap() const;
    QString toJson() const;

    struct Changes {
        std::optional<int> sizeIndex, labelsPerRowIndex;
        std::optional<bool> separateLabelPerQty;
        std::optional<QString> customWidth, customHeight, verticalGap, horizontalGap, outletNameSize, itemNameSize,
            detailsExtrasSize;
        std::optional<LabelFieldSet> enabledFields;
    };
    LabelDesignSettings copyWith(const Changes &changes) const;
    LabelDesignSettings withField(LabelContentField field, bool on) const;
    bool isEnabled(LabelContentField field) const { return enabledFields.contains(field); }

    const LabelSizeOption &sizeOption() const;
    double widthMm() const;
    double heightMm() const;
    int labelsPerRow() const;
    double horizontalGapMm() const;
    double verticalGapMm() const;
    double outletNameFontSize() const;
    double itemNameFontSize() const;
    double detailsFontSize() const;

    friend bool operator==(const LabelDesignSettings &, const LabelDesignSettings &) = default;
};

size_t qHash(const LabelDesignSettings &settings, size_t seed = 0);

}   // namespace print
