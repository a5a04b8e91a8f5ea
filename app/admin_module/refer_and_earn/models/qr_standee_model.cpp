/*
 * Reads a standee design from the back end's JSON and writes the bodies that save or update it.
 * Numbers and the logo size are read leniently, with a default for what can't be understood, while
 * texts go through a strict helper. The save and update bodies share one set of members from
 * commonJson() and differ in the ids added around it. A colour is hexadecimal text in JSON and a
 * QRgb in memory, and the same two static converters serve reading, writing and copying.
 */
#include "admin_module/refer_and_earn/models/qr_standee_model.h"

#include "core/utils/text_form.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace referearn {

namespace {

using Json = jsonutil::Json;

// A whole number read leniently: a number cut to its whole part, a text
// parsed; anything else 0.
int lenientInteger(const Json &map, const char *key)
{
    // The unsigned test comes before the conversion to qint64, because a value beyond that type's
    // range would turn negative. A parsed 3000000000 therefore gives 0, while -3000000000 is
    // clamped to the smallest int.
    const Json &value = textform::at(map, key);
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<int>::max())
                   ? 0
                   : int(std::clamp<qint64>(value.get<qint64>(), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()));
    if (value.is_number()) {
        const double number = std::trunc(value.get<double>());
        // The limit of 2e9 lies inside the range of int, so the cast is defined. 12.9 gives 12,
        // and 1e300 gives 0.
        return std::isfinite(number) && std::abs(number) < 2e9 ? int(number) : 0;
    }
    if (value.is_string()) {
        bool ok = false;
        // The trimmed text must be a whole decimal number: " 42 " gives 42, while "42.5" fails and
        // gives 0.
        const int number = jsonutil::toQString(value.get<std::string>()).trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString textOr(const Json &map, const char *key, const QString &fallback)
{
    return textform::strictOptionalTextAt(map, key).value_or(fallback);
}

// Linear intensity of one sRGB channel from 0 to 255: scaled to 0..1, then freed of the gamma
// curve, with a straight line near black. 255 gives 1 and 128 gives about 0.216.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}   // namespace

QrStandeeModel QrStandeeModel::fromJson(const Json &json)
{
    const Json *inner = json.is_object() ? textform::nestedMap(json, "data") : nullptr;
    // Without a "data" object the JSON itself is taken as the design, so a wrapped and a bare
    // reply both work.
    const Json &map = inner ? *inner : json;
    if (!map.is_object())
        throw textform::MapFormError("a standee design is not an object");
    QrStandeeModel design;
    design.qrId = lenientInteger(map, "qrId");
    design.campaignId = lenientInteger(map, "campaignId");
    design.shopId = lenientInteger(map, "shopId");
    design.createdBy = lenientInteger(map, "createdBy");
    design.modifiedBy = lenientInteger(map, "modifiedBy");
    design.restaurantName = textOr(map, "restaurantName", QString());
    // The default from the struct is the fallback here, so a reply without this text keeps the
    // standard wording; the restaurant name, offer and logo fall back to an empty text.
    design.subTitle = textOr(map, "subTitle", design.subTitle);
    design.offerText = textOr(map, "offerText", QString());
    design.buttonText = textOr(map, "buttonText", design.buttonText);
    design.footerText = textOr(map, "footerText", design.footerText);
    design.logo = textOr(map, "logo", QString());
    // The link counts only where qrData reads as null; an empty qrData text is still taken as it
    // is.
    design.qrData =
        textform::at(map, "qrData").is_null() ? textOr(map, "qrLink", QString()) : textOr(map, "qrData", QString());
    design.backgroundColorHex = textOr(map, "backgroundColor", QStringLiteral("#FFFFFF"));
    // The text stays as received even when it can't be read as a colour. commonJson() writes from
    // the QRgb, so what is sent is well formed either way.
    design.backgroundColor = colorFromHex(design.backgroundColorHex);
    // A null size leaves both defaults, "10" and 10. A number sets the percentage directly; a text
    // such as "15" is parsed, and one that holds no number gives 10.
    const Json &size = textform::at(map, "logoSize");
    if (!size.is_null()) {
        design.logoSize = size.is_string() ? jsonutil::toQString(size.get<std::string>())
                                           : textform::textOr(size, jsonutil::dump(size));
        if (size.is_number())
            design.logoSizePercent = size.get<double>();
        else
            design.logoSizePercent = textform::decimalOfText(design.logoSize).value_or(10);
    }
    return design;
}

Json QrStandeeModel::commonJson() const
{
    // The members common to saving and updating. The logo, its bytes and qrData go into neither
    // body.
    Json body = Json::object();
    body["campaignId"] = campaignId;
    body["shopId"] = shopId;
    body["restaurantName"] = jsonutil::toStd(restaurantName);
    body["subTitle"] = jsonutil::toStd(subTitle);
    body["offerText"] = jsonutil::toStd(offerText);
    body["buttonText"] = jsonutil::toStd(buttonText);
    body["footerText"] = jsonutil::toStd(footerText);
    // The size is sent as a text holding a whole number: 12.5 becomes "13".
    body["logoSize"] = std::to_string(qint64(std::round(logoSizePercent)));
    body["backgroundColor"] = jsonutil::toStd(colorToHex(backgroundColor));
    return body;
}

Json QrStandeeModel::toSaveJson() const
{
    Json body = commonJson();
    body["createdBy"] = createdBy;
    return body;
}

Json QrStandeeModel::toUpdateJson() const
{
    Json body = Json::object();
    body["qrId"] = qrId;
    // The named copy keeps the object alive during the loop, since items() refers to it and
    // doesn't own it.
    const Json common = commonJson();
    for (const auto &[key, value] : common.items())
        body[key] = value;
    body["modifiedBy"] = modifiedBy;
    return body;
}

QrStandeeModel QrStandeeModel::withBackground(QRgb colour) const
{
    QrStandeeModel copy = *this;
    // Value and text change together, so the copy doesn't carry the hexadecimal text of the old
    // colour.
    copy.backgroundColor = colour;
    copy.backgroundColorHex = colorToHex(colour);
    return copy;
}

bool QrStandeeModel::isDarkBackground() const
{
    // The weights add up to 1, so the result runs from 0 for black to 1 for white. A grey of 128
    // in all three channels has about 0.216 and counts as dark. Alpha plays no part.
    const double luminance = 0.2126 * channel(qRed(backgroundColor)) + 0.7152 * channel(qGreen(backgroundColor))
                             + 0.0722 * channel(qBlue(backgroundColor));
    return luminance < 0.5;
}

QString QrStandeeModel::colorToHex(QRgb colour)
{
    // The mask drops the alpha byte and the zero fill keeps six digits: 0xFF00000A becomes
    // "#00000A".
    return QLatin1Char('#') + QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QRgb QrStandeeModel::colorFromHex(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0xFFFFFFFF;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    // Six digits carry no alpha, so an opaque one is put in front; otherwise 14B8A6 would become a
    // fully transparent colour.
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    bool ok = false;
    // Reading into 64 bits lets nine digits such as 1FF14B8A6 show up as too large, which ends in
    // white below.
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || value > 0xFFFFFFFFull)
        return 0xFFFFFFFF;
    return QRgb(value);
}

}   // namespace referearn
