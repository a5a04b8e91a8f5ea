/*
 * Turns the back end's JSON into a campaign, turns a campaign back into the bodies for saving and
 * updating, and answers whether it has run out. Reading goes through the small helpers below: a
 * value of the wrong kind in a strict field throws and ends the read, while the lifetime flag and
 * expiry date are read leniently. Writing starts from one shared body, to which the save and
 * update forms add their own ids. Stored preferences fill the gaps: the currency when a
 * description is derived, the shop and user ids when a body is built.
 */
#include "admin_module/refer_and_earn/models/campaign_model.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <cmath>

namespace referearn {

namespace {

using textform::MapFormError;

const Json &valueAt(const Json &map, const char *key)
{
    return textform::at(map, key);
}

// Any value as text: a text as it is, another value in its JSON form.
QString anyText(const Json &map, const char *key)
{
    const Json &value = valueAt(map, key);
    if (value.is_null())
        return QString();
    if (value.is_string())
        return jsonutil::toQString(value.get<std::string>());
    return textform::textOr(value, jsonutil::dump(value));
}

// Null takes the fallback, but anything else that is not a JSON boolean throws, so 1 or "true"
// here fails the whole campaign. The lifetime flag accepts those forms and therefore has its own
// reader.
bool flagOr(const Json &map, const char *key, bool fallback)
{
    const Json &value = valueAt(map, key);
    if (value.is_null())
        return fallback;
    if (!value.is_boolean())
        throw MapFormError(std::string(key) + " is not a flag");
    return value.get<bool>();
}

// Never throws. Of the numbers only 1 means lifetime, and of the texts only "true" in any letter
// case, so the text "1" gives false.
bool lifetimeOf(const Json &map)
{
    const Json &value = valueAt(map, "isLifetime");
    // With no flag the expiry date decides: no date means lifetime, and any non-null date value
    // means limited, even one that dateOf cannot read.
    if (value.is_null())
        return valueAt(map, "expiryDate").is_null();
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() == 1;
    if (value.is_string())
        return jsonutil::toQString(value.get<std::string>()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return false;
}

// Tries the format with milliseconds, then the plain ISO one, then a bare day. A text that fits
// none gives no date instead of an error, so the rest of the campaign still loads.
std::optional<QDateTime> dateOf(const Json &map)
{
    const Json &value = valueAt(map, "expiryDate");
    if (value.is_null())
        return std::nullopt;
    const QString text = value.is_string() ? jsonutil::toQString(value.get<std::string>()) : jsonutil::dump(value);
    QDateTime read = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!read.isValid())
        read = QDateTime::fromString(text, Qt::ISODate);
    if (!read.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // A bare day becomes its first moment in local time, which keeps the same calendar day
        // when isExpired converts to local time.
        if (day.isValid())
            read = day.startOfDay();
    }
    return read.isValid() ? std::optional<QDateTime>(read) : std::nullopt;
}

// Rounds halves away from zero and writes no decimals or exponent: 12.4 gives "12" and 2.5 gives
// "3".
QString wholeNumber(double value)
{
    return QString::number(std::round(value), 'f', 0);
}

// Matches on part of the lowercased type, so "Money" and "Money Off" get the same sentence.
// Amounts are rounded for display only; the campaign keeps the exact values. An unknown type gives
// an empty text.
QString derivedDescription(const QString &type, double friendReward, double referrerReward, double percentage)
{
    const QString lower = type.toLower();
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    if (lower.contains(QLatin1String("money")))
        return l10n::fillTokens(l10n::tr("refer_and_earn_friend_get_referrer_get"),
                                {{"{currency}", currency},
                                 {"{friend}", wholeNumber(friendReward)},
                                 {"{referrer}", wholeNumber(referrerReward)}});
    if (lower.contains(QLatin1String("free")))
        return l10n::tr("refer_and_earn_you_both_get_free_item");
    if (lower.contains(QLatin1String("percent")))
        return l10n::fillTokens(l10n::tr("refer_and_earn_you_both_get_percent_off"),
                                {{"{percent}", wholeNumber(percentage)}});
    return QString();
}

// A stored id read as a whole number, 0 when it does not read.
int storedNumber(const std::optional<QString> &text)
{
    bool ok = false;
    const int number = text.value_or(QString()).trimmed().toInt(&ok);
    return ok ? number : 0;
}

// 0 stands for no recorded user. The stored user id then takes its place, and the result stays 0
// if that does not read as a number either.
int userOr(int recorded)
{
    return recorded != 0 ? recorded : storedNumber(AppPref::getUserId());
}

// ISO 8601 with milliseconds; a local time without a zone, UTC with "Z".
QString isoText(const QDateTime &when)
{
    if (when.timeSpec() == Qt::UTC)
        return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}   // namespace

// These labels must keep the words "money", "percent" and "free", because getRewardType finds the
// back end's spelling by them: "Money Off" is sent as "Money". They are fixed English texts for
// that reason, unlike the translated titles in RewardTypeData.
QString rewardTypeLabel(RewardType type)
{
    switch (type) {
    case RewardType::moneyOff:
        return QStringLiteral("Money Off");
    case RewardType::percentageOff:
        return QStringLiteral("Percentage Off");
    case RewardType::freeItem:
        return QStringLiteral("Free Item");
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // when a new reward type is not handled above.
    return QString();
}

QList<RewardTypeData> RewardTypeData::all()
{
    return {
        {RewardType::moneyOff, l10n::tr("refer_and_earn_money_off"), l10n::tr("refer_and_earn_money_off_subtitle")},
        {RewardType::percentageOff, l10n::tr("refer_and_earn_percentage_off"),
         l10n::tr("refer_and_earn_percent_off_the_bill_for_both")},
        {RewardType::freeItem, l10n::tr("refer_and_earn_free_item"), l10n::tr("refer_and_earn_free_item_subtitle")},
    };
}

CampaignModel CampaignModel::fromJson(const Json &map)
{
    if (!map.is_object())
        throw MapFormError("a campaign is not an object");
    CampaignModel campaign;
    campaign.campaignId = textform::strictIntegerAt(map, "campaignId");
    campaign.shopId = anyText(map, "shopId");
    campaign.campaignName = textform::strictTextAt(map, "campaignName");
    campaign.rewardType = anyText(map, "rewardType");
    campaign.isActive = flagOr(map, "isActive", true);
    campaign.isLifetime = lifetimeOf(map);
    campaign.friendReward = textform::strictNumberAt(map, "friendReward");
    campaign.referrerReward = textform::strictNumberAt(map, "referrerReward");
    campaign.percentage = textform::strictNumberAt(map, "percentage");
    campaign.freeItemId = textform::strictIntegerAt(map, "freeItemId");
    campaign.freeItemSizeId = textform::strictIntegerAt(map, "freeItemSizeId");
    campaign.welcomeRewardEnabled = flagOr(map, "welcomeRewardEnabled", false);
    campaign.welcomeRewardAmount = textform::strictNumberAt(map, "welcomeRewardAmount");
    campaign.milestoneEnabled = flagOr(map, "milestoneEnabled", false);
    campaign.milestoneReferralCount = textform::strictIntegerAt(map, "milestoneReferralCount");
    campaign.milestoneRewardAmount = textform::strictNumberAt(map, "milestoneRewardAmount");
    campaign.expiryDate = dateOf(map);
    campaign.createdBy = textform::strictIntegerAt(map, "createdBy");
    campaign.modifiedBy = textform::strictIntegerAt(map, "modifiedBy");
    campaign.rewardDescription = anyText(map, "rewardDescription");
    // Comes last because the derived sentence needs the type and amounts read above. A description
    // sent by the back end wins.
    if (campaign.rewardDescription.isEmpty())
        campaign.rewardDescription = derivedDescription(campaign.rewardType, campaign.friendReward,
                                                        campaign.referrerReward, campaign.percentage);
    return campaign;
}

// Ignores letter case and can be applied again to its own result without changing it. The order of
// the tests decides for a text holding more than one of the words: "percent" comes first.
QString CampaignModel::getRewardType(const QString &text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("percent")))
        return QStringLiteral("Percentage");
    if (lower.contains(QLatin1String("money")))
        return QStringLiteral("Money");
    if (lower.contains(QLatin1String("free")))
        return QStringLiteral("FreeItem");
    return text;
}

Json CampaignModel::commonJson() const
{
    bool ownShop = false;
    int shop = shopId.trimmed().toInt(&ownShop);
    // An empty, non-numeric or overflowing shop id falls back to the stored one, as for a new
    // campaign without a shop. A readable "0" is kept, since the test is on the conversion and not
    // on the number.
    if (!ownShop)
        shop = storedNumber(AppPref::getShopId());
    Json body = Json::object();
    body["shopId"] = shop;
    body["campaignName"] = jsonutil::toStd(campaignName);
    body["rewardType"] = jsonutil::toStd(getRewardType(rewardType));
    body["friendReward"] = friendReward;
    body["referrerReward"] = referrerReward;
    body["percentage"] = percentage;
    body["freeItemId"] = freeItemId;
    body["freeItemSizeId"] = freeItemSizeId;
    body["welcomeRewardEnabled"] = welcomeRewardEnabled;
    body["welcomeRewardAmount"] = welcomeRewardAmount;
    body["milestoneEnabled"] = milestoneEnabled;
    body["milestoneReferralCount"] = milestoneReferralCount;
    body["milestoneRewardAmount"] = milestoneRewardAmount;
    // The lifetime flag outranks the date: a lifetime campaign sends null even if it still holds
    // an expiry date.
    body["expiryDate"] = isLifetime || !expiryDate ? Json() : Json(jsonutil::toStd(isoText(*expiryDate)));
    body["isLifetime"] = isLifetime;
    body["isActive"] = isActive;
    return body;
}

Json CampaignModel::toSaveJson() const
{
    Json body = commonJson();
    body["createdBy"] = userOr(createdBy);
    return body;
}

// Adds the campaign's id and the modifying user to the shared fields. The creator is not sent, so
// createdBy appears only in the save body.
Json CampaignModel::toUpdateJson() const
{
    Json body = Json::object();
    body["campaignId"] = campaignId;
    // Held in a named variable because items() refers to the object throughout the loop; a
    // temporary could be destroyed before the first step.
    const Json common = commonJson();
    for (const auto &[key, value] : common.items())
        body[key] = value;
    body["modifiedBy"] = userOr(modifiedBy);
    return body;
}

bool CampaignModel::isExpired() const
{
    if (isLifetime || !expiryDate)
        return false;
    // Compares whole local days, so a campaign still runs on its expiry day. For example, 22:30
    // UTC on 10 May is 11 May in a zone three hours ahead, and the campaign counts as expired
    // there from 12 May.
    return expiryDate->toLocalTime().date() < appclock::today();
}

}   // namespace referearn
