/*
 * Reads the server's JSON into offer, report, booking and customer records, and builds the bodies
 * that save or update an offer. The readers in the unnamed namespace decide how much variety is
 * accepted: text fields take a value of whatever JSON type, while an offer's "id" must be an
 * integer or null. An offer's dates are held twice, as display text and as the server's day, and
 * both body builders take the server's day when there is one. The booking formatters work on the
 * raw text kept in the record and put "-" where it is blank.
 */
#include "admin_module/real_time_offer/model/real_time_offer_model.h"

#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"
#include "core/utils/text_form.h"

#include <cmath>

namespace realtimeoffer {

namespace {

using textform::at;

// Only a null gives no value. Booleans are spelled out first, textOf() is tried next, and whatever
// it declines is returned as its JSON dump, so a value that is not null always ends as some text.
std::optional<QString> asText(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (std::optional<QString> text = textform::textOf(value))
        return text;
    return jsonutil::toQString(value.dump());
}

QString textAt(const Json &map, std::string_view key)
{
    return asText(map, key).value_or(QString());
}

// A JSON integer as it is; anything else through its text form.
std::optional<qint64> integerAt(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_number_integer())
        return value.get<qint64>();
    // A null becomes an empty string here, which toLongLong() rejects just as it rejects "12.5",
    // so both give nullopt; "12" gives 12. Callers can thus tell an unreadable number from a real
    // 0.
    bool ok = false;
    const qint64 read = asText(map, key).value_or(QString()).toLongLong(&ok);
    return ok ? std::optional<qint64>(read) : std::nullopt;
}

// A real read from the text form; anything unreadable gives 0.
double realTextAt(const Json &map, std::string_view key)
{
    bool ok = false;
    const double read = asText(map, key).value_or(QStringLiteral("null")).trimmed().toDouble(&ok);
    return ok && std::isfinite(read) ? read : 0;
}

qint64 countAt(const Json &map, const char *key)
{
    // The cast drops any fraction, as a count is held as a whole number.
    return qint64(textform::number(map, key, 0));
}

// The date under `key`, or the "value" of an object there, as its text.
std::optional<QString> nestedDate(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_object()) {
        // An object {"value": d} gives the same text as a plain d. Its "value" being null counts
        // as no date, so the caller leaves both forms of the date empty.
        const Json &inner = at(value, "value");
        if (inner.is_null())
            return std::nullopt;
        return textform::textOf(inner).value_or(jsonutil::toQString(inner.dump()));
    }
    return asText(map, key);
}

// Keeps a missing number as JSON null instead of 0, so an offer without an id is not sent as offer
// 0.
Json optionalInteger(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

QString withTime(const QString &date, const QString &time)
{
    // Both parts go through the API formatters, so display forms and API forms may come in alike.
    // When no time results, the day stands alone without a trailing space.
    const QString day = dates::formatApiDate(date);
    const QString at = dates::formatApiTime(time);
    return at.isEmpty() ? day : day + QLatin1Char(' ') + at;
}

}   // namespace

RealTimeOfferModel RealTimeOfferModel::fromJson(const Json &map)
{
    RealTimeOfferModel offer;
    const Json &id = at(map, "id");
    // The id is stricter than the other numbers: the text "7" throws here, while a "discount" of
    // "7" is read as 7.
    if (!id.is_null() && !id.is_number_integer())
        throw textform::MapFormError("\"id\" is not an integer");
    if (id.is_number_integer())
        offer.id = id.get<qint64>();
    offer.shopId = asText(map, "shop_id");
    offer.discount = integerAt(map, "discount");
    const std::optional<QString> start = nestedDate(map, "start_date");
    const std::optional<QString> end = nestedDate(map, "end_date");
    // Both forms come from the same raw text and belong together. startDateValue() prefers the
    // server's day, so changing only startDate on a record read here does not change the date that
    // is sent; the same holds for endDate.
    offer.startDate = start ? dates::formatDisplayDate(*start, QString()) : QString();
    offer.endDate = end ? dates::formatDisplayDate(*end, QString()) : QString();
    offer.serverStartDate = start ? dates::formatApiDate(*start) : QString();
    offer.serverEndDate = end ? dates::formatApiDate(*end) : QString();
    offer.total = integerAt(map, "total");
    offer.claimed = integerAt(map, "claimed");
    offer.redeemed = integerAt(map, "redeemed");
    offer.available = integerAt(map, "available");
    offer.status = integerAt(map, "status");
    // Times have no second server form. The body builders turn this display text back with
    // formatApiTime(), so the two formatters must stay able to read each other's output.
    offer.startTime = dates::formatDisplayTime(textAt(map, "start_time"), QString());
    offer.endTime = dates::formatDisplayTime(textAt(map, "end_time"), QString());
    offer.offerOrderMethod = textAt(map, "offer_order_method");
    offer.termCondition = asText(map, "term_condition").value_or(QString());
    offer.days = textAt(map, "days");
    offer.netSales = realTextAt(map, "net_sales");
    offer.totalDiscount = realTextAt(map, "total_discount");
    return offer;
}

// The outer optional says whether to change the id, the inner one what to set: std::nullopt keeps
// it, while std::optional<qint64>() clears it. fromJson() does not set isRunning, so a record read
// from the server has it false until a copy is made here.
RealTimeOfferModel RealTimeOfferModel::copyWith(std::optional<std::optional<qint64>> newId,
                                                std::optional<bool> newIsRunning) const
{
    RealTimeOfferModel copy = *this;
    if (newId)
        copy.id = *newId;
    if (newIsRunning)
        copy.isRunning = *newIsRunning;
    return copy;
}

Json RealTimeOfferModel::toSaveJson(const QString &offerImage) const
{
    // The body describes a fresh offer: claimed and redeemed go out as 0 and available equals
    // total, whatever the record holds. With a total of 50 and 10 claimed, it still sends 50
    // available and 0 claimed.
    return Json{{"shop_id", jsonutil::toStd(shopId.value_or(QString()))},
                {"discount", discount.value_or(0)},
                {"title", ""},
                {"description", ""},
                {"type", 1},
                {"start_date", jsonutil::toStd(withTime(startDateValue(), startTime))},
                {"end_date", jsonutil::toStd(withTime(endDateValue(), endTime))},
                {"total", total.value_or(0)},
                {"claimed", 0},
                {"redeemed", 0},
                {"available", total.value_or(0)},
                {"status", dates::isOfferActiveToday(*this) ? 1 : 0},
                {"offer_image", jsonutil::toStd(offerImage)},
                {"last_offer_image", ""},
                {"start_date_str", jsonutil::toStd(dates::formatApiDate(startDateValue()))},
                {"start_time", jsonutil::toStd(dates::formatApiTime(startTime))},
                {"end_date_str", jsonutil::toStd(dates::formatApiDate(endDateValue()))},
                {"end_time", jsonutil::toStd(dates::formatApiTime(endTime))},
                {"offer_order_method", jsonutil::toStd(offerOrderMethod)},
                {"term_condition", jsonutil::toStd(termCondition.value_or(QString()))},
                {"days", jsonutil::toStd(days)}};
}

Json RealTimeOfferModel::toUpdateJson(const QString &offerImage) const
{
    // Carries no claimed, redeemed, available or status, so an edit sends no counts that may have
    // moved on since the offer was read. The discount goes out twice, as the number 20 and as the
    // title "20".
    Json body{{"id", optionalInteger(id)},
              {"shop_id", jsonutil::toStd(shopId.value_or(QString()))},
              {"discount", discount.value_or(0)},
              {"title", discount ? std::to_string(*discount) : std::string("0")},
              {"description", ""},
              {"type", 1},
              {"start_date", jsonutil::toStd(withTime(startDateValue(), startTime))},
              {"end_date", jsonutil::toStd(withTime(endDateValue(), endTime))},
              {"total", total.value_or(0)},
              {"start_date_str", jsonutil::toStd(dates::formatApiDate(startDateValue()))},
              {"end_date_str", jsonutil::toStd(dates::formatApiDate(endDateValue()))},
              {"start_time", jsonutil::toStd(dates::formatApiTime(startTime))},
              {"end_time", jsonutil::toStd(dates::formatApiTime(endTime))},
              {"offer_order_method", jsonutil::toStd(offerOrderMethod)},
              {"term_condition", jsonutil::toStd(termCondition.value_or(QString()))},
              {"days", jsonutil::toStd(days)}};
    // base64Image() gives empty text when a picture cannot be read, so in that case the field is
    // left out instead of being sent blank.
    if (!offerImage.isEmpty())
        body["offer_image"] = jsonutil::toStd(offerImage);
    return body;
}

HappyHourDashboardModel HappyHourDashboardModel::fromJson(const Json &map)
{
    // The values fill the fields by position, here and in the other braced returns below.
    // Reordering fields of the same type in the struct would swap figures without a compile error.
    return {countAt(map, "activeOffers"), countAt(map, "totalCustomers"), countAt(map, "offersRedeemed"),
            textform::number(map, "salesGenerated"), textform::number(map, "discountGiven")};
}

HappyHourPerformanceModel HappyHourPerformanceModel::fromJson(const Json &map)
{
    return {countAt(map, "claims"), countAt(map, "totalAllowed"),           countAt(map, "redeemed"),
            countAt(map, "orders"), textform::number(map, "totalDiscount"), textform::number(map, "netSales")};
}

HappyHourRevenueModel HappyHourRevenueModel::fromJson(const Json &map)
{
    return {textform::number(map, "grossSales"), textform::number(map, "discountGiven"),
            textform::number(map, "netSales"), textform::number(map, "averageOrderValue")};
}

HappyHourClaimItemModel HappyHourClaimItemModel::fromJson(const Json &map)
{
    // The order id is read as text, so a number and a string are both accepted.
    return {textAt(map, "claimedAt"),         textAt(map, "mobile"),  textAt(map, "customerName"),
            textAt(map, "redeemedAt"),        textAt(map, "orderId"), textform::number(map, "orderValue"),
            textform::number(map, "discount")};
}

HappyHourDetailsReportModel HappyHourDetailsReportModel::fromJson(const Json &map)
{
    HappyHourDetailsReportModel report;
    // The sections are independent: one that is missing or of another JSON type keeps its
    // defaults, zeros or an empty list, and the rest is still read.
    if (const Json &performance = at(map, "performance"); performance.is_object())
        report.performance = HappyHourPerformanceModel::fromJson(performance);
    if (const Json &revenue = at(map, "revenue"); revenue.is_object())
        report.revenue = HappyHourRevenueModel::fromJson(revenue);
    if (const Json &claims = at(map, "claimsTable"); claims.is_array())
        report.claimsTable =
            textform::listOf<HappyHourClaimItemModel>(claims, "claimsTable", &HappyHourClaimItemModel::fromJson);
    return report;
}

OfferBookingModel OfferBookingModel::fromJson(const Json &map)
{
    // Only the status stays optional, which keeps a null apart from an empty text.
    return {textAt(map, "name"),       textAt(map, "last_name"),      textAt(map, "mobile_no"),
            textAt(map, "discount"),   textAt(map, "claim_date_str"), textAt(map, "arrival_time"),
            textAt(map, "party_size"), textAt(map, "redeem_date"),    asText(map, "status")};
}

QString OfferBookingModel::fullName() const
{
    const QString first = name.trimmed();
    const QString last = lastName.trimmed();
    // The blank cases come first so that no stray space is joined on: "Ann" with a blank last name
    // gives "Ann", not "Ann ".
    if (first.isEmpty() && last.isEmpty())
        return QStringLiteral("-");
    if (first.isEmpty() || last.isEmpty())
        return first.isEmpty() ? last : first;
    return first + QLatin1Char(' ') + last;
}

QString OfferBookingModel::formattedArrivalTime() const
{
    // Blank text is caught before the formatter is called; the two date methods below do the same.
    return arrivalTime.trimmed().isEmpty() ? QStringLiteral("-") : dates::formatDisplayTime(arrivalTime);
}

QString OfferBookingModel::formattedRedeemDate() const
{
    return redeemDate.trimmed().isEmpty() ? QStringLiteral("-") : dates::formatDisplayDateTime(redeemDate);
}

QString OfferBookingModel::formattedClaimDate() const
{
    return claimDateStr.trimmed().isEmpty() ? QStringLiteral("-") : dates::formatDisplayDateTime(claimDateStr);
}

QString OfferBookingModel::formattedDiscount() const
{
    return discount.isEmpty() ? QStringLiteral("-") : discount + QStringLiteral("% OFF");
}

QString OfferBookingModel::formattedPartySize() const
{
    return partySize.isEmpty() ? QStringLiteral("-") : partySize;
}

CustomerDetailsModel CustomerDetailsModel::fromJson(const Json &map)
{
    CustomerDetailsModel customer;
    // The choice depends on null, not on blank: "user_name" is read only when "name" is null, and
    // a name that is blank after trimming becomes "Guest".
    const std::optional<QString> name = at(map, "name").is_null() ? asText(map, "user_name") : asText(map, "name");
    customer.name = name.value_or(QString()).trimmed();
    if (customer.name.isEmpty())
        customer.name = QStringLiteral("Guest");
    // The WhatsApp number wins unless blank; then comes "phone_number", and "mobile_number" only
    // if that is null. Name and phone are trimmed because key() is built from them, and stray
    // spaces would give one customer two keys.
    QString phone = textAt(map, "whatsapp_number").trimmed();
    if (phone.isEmpty())
        phone = (at(map, "phone_number").is_null() ? textAt(map, "mobile_number") : textAt(map, "phone_number"));
    customer.phone = phone.trimmed();
    customer.countryCode = textAt(map, "country_code");
    customer.whatsappCountryCode = textAt(map, "whatsapp_country_code");
    return customer;
}

}   // namespace realtimeoffer
