/*
 * Reads a claimed offer from the server's JSON and works out its label and percentage. Reading is
 * lenient: numbers may arrive as texts, and values that can't be read fall back instead of
 * stopping the search result. The percentage comes from the offer's own discount field or, failing
 * that, from a title that is itself a number, and the label follows a similar order.
 */
#include "ordering_module/checkout/models/customer_offer_model.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString offerText(const jsonutil::Json &map, std::string_view key)
{
    return textform::text(map, key).trimmed();
}

// An integer as it is, another number truncated, a text read in decimal.
qint64 offerInteger(const jsonutil::Json &map, std::string_view key)
{
    const jsonutil::Json &value = textform::at(map, key);
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 12.9 becomes 12. Infinity and NaN are turned into 0 first, since converting them to an
        // integer is undefined.
        return std::isfinite(number) ? qint64(number) : 0;
    }
    const std::optional<double> read = textform::realOf(value);
    return read && std::isfinite(*read) ? qint64(*read) : 0;
}

QString percentText(double value)
{
    // Whole percentages lose their decimals: 10.0 is shown as "10", 12.5 as "12.5".
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

}   // namespace

CustomerOfferStatus customerOfferStatusFromApi(const QString &text)
{
    static const QRegularExpression noise(QStringLiteral("[\\s_-]"));
    // "Not Active-Yet" and "NOT_ACTIVE_YET" both become "notactiveyet", so the comparisons below
    // need only one spelling per status.
    const QString key = text.toLower().remove(noise);
    if (key == QLatin1String("claimed"))
        return CustomerOfferStatus::claimed;
    if (key == QLatin1String("redeemed"))
        return CustomerOfferStatus::redeemed;
    if (key == QLatin1String("expired"))
        return CustomerOfferStatus::expired;
    if (key == QLatin1String("notactiveyet") || key == QLatin1String("notactive") || key == QLatin1String("upcoming"))
        return CustomerOfferStatus::notActiveYet;
    // A status not listed above makes the offer not applicable rather than an error.
    return CustomerOfferStatus::unknown;
}

CustomerOfferModel CustomerOfferModel::fromJson(const jsonutil::Json &map)
{
    CustomerOfferModel offer;
    offer.userOfferId = offerInteger(map, "userOfferId");
    offer.offerId = offerInteger(map, "offerId");
    offer.userId = offerInteger(map, "userId");
    offer.customerName = offerText(map, "customerName");
    offer.mobile = offerText(map, "mobile");
    offer.offerTitle = offerText(map, "offerTitle");
    // A null discount, or a text that can't be read as a number, leaves the field without a value,
    // which is kept apart from a discount of 0.
    const jsonutil::Json &discount = textform::at(map, "offerDiscount");
    if (discount.is_number())
        offer.offerDiscount = discount.get<double>();
    else if (!discount.is_null())
        offer.offerDiscount = textform::realOf(discount);
    // The raw text is kept next to the parsed status, so an unknown status can still be shown as
    // it came.
    offer.statusText = textform::text(map, "status");
    offer.status = customerOfferStatusFromApi(offer.statusText);
    // The keys are tried in order of preference and the first that is not null wins, even if its
    // text is empty.
    for (const char *key : {"statusMessage", "statusNote", "message"}) {
        if (!textform::at(map, key).is_null()) {
            offer.statusMessage = offerText(map, key);
            break;
        }
    }
    return offer;
}

QString CustomerOfferModel::offerLabel() const
{
    // A discount of 0 is not worth showing, so the label then falls through to the title.
    if (offerDiscount && *offerDiscount > 0)
        return percentText(*offerDiscount) + QStringLiteral("% discount");
    if (offerTitle.isEmpty())
        return QStringLiteral("-");
    const std::optional<double> titleValue = textform::decimalOfText(offerTitle);
    if (!titleValue)
        return offerTitle;
    // A title of "15" is shown as "15% OFF"; a title that is no number was already returned
    // unchanged.
    const QString shown = *titleValue == std::floor(*titleValue) ? QString::number(qint64(*titleValue)) : offerTitle;
    return shown + QStringLiteral("% OFF");
}

double CustomerOfferModel::percentage() const
{
    // The offer's own value wins even when it is 0; the title is read only when there is none.
    if (offerDiscount)
        return *offerDiscount;
    return textform::decimalOfText(offerTitle).value_or(0);
}
