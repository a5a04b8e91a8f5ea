/*
 * Reads section rows of the back end into records and turns page colours into and out of their
 * comma-separated hexadecimal text. A row either fills a complete record or throws, so a half-read
 * section never reaches a caller. parseColorList and colorWireForm mirror each other: parsing adds
 * the opaque alpha byte and writing drops it again. Records are changed by copying.
 */
#include "admin_module/bio_link/model/bio_link_section_model.h"

#include "admin_module/bio_link/model/bio_link_json.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace biolink {

using Json = nlohmann::ordered_json;
using wire::requiredInteger;
using wire::requiredText;

BioLinkSectionModel BioLinkSectionModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("a section is not a map");
    BioLinkSectionModel section;
    section.id = requiredInteger(json, "id");
    // The one lenient key: a shop id without a usable value becomes "" here, while the keys read
    // below throw.
    section.shopId = textform::anyTextAt(json, "shop_id").value_or(QString());
    section.label = requiredText(json, "label");
    section.iconClass = requiredText(json, "icon_class");
    section.iconPath = requiredText(json, "icon_path");
    section.linkUrl = requiredText(json, "link_url");
    section.displayPosition = requiredInteger(json, "display_position");
    section.status = requiredInteger(json, "status");
    section.defaultSection = requiredInteger(json, "default_section");
    return section;
}

QString BioLinkSectionModel::iconAddress() const
{
    const QString icon = iconClass.trimmed();
    if (icon.startsWith(QLatin1String("http")))
        return icon;
    // The two parts are joined as they stand, so iconPath must bring its own closing slash:
    // "/icons/" and "a.png" give "/icons/a.png".
    return iconPath.trimmed() + icon;
}

BioLinkSectionModel BioLinkSectionModel::copyWith(std::optional<int> position, std::optional<int> newStatus) const
{
    BioLinkSectionModel copy = *this;
    if (position)
        copy.displayPosition = *position;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

QList<quint32> parseColorList(const QString &wire)
{
    QList<quint32> colors;
    if (wire.isEmpty())
        return colors;
    // Empty pieces are kept by the split, so "4774FF," fails on its empty second piece.
    for (const QString &piece : wire.split(QLatin1Char(','))) {
        bool ok = false;
        const uint value = piece.toUInt(&ok, 16);
        // toUInt with base 16 also takes a "0x" prefix or a sign, so the characters are checked as
        // well: "0xFF" parses but is refused for its "x".
        const bool digitsOnly =
            !piece.isEmpty() && piece.size() <= 6 && std::all_of(piece.begin(), piece.end(), [](QChar c) {
                return c.unicode() < 128 && std::isxdigit(c.unicode()) != 0;
            });
        if (!ok || !digitsOnly)
            throw std::runtime_error("a page colour is not hexadecimal: " + piece.toStdString());
        // Short pieces fill from the right: "FF" becomes 0xFF0000FF, which is blue.
        colors.append(0xFF000000u | value);
    }
    return colors;
}

QString colorWireForm(const QList<quint32> &colors)
{
    QStringList pieces;
    // The mask removes the alpha byte before padding to six digits: 0xFF0000FF is written
    // "0000FF".
    for (quint32 color : colors)
        pieces.append(QStringLiteral("%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
    return pieces.join(QLatin1Char(','));
}

QList<quint32> defaultGradientColors()
{
    return {0xFF4774FFu, 0xFF5084CEu, 0xFFEE4444u};
}

}   // namespace biolink
