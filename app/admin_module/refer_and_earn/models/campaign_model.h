#pragma once

#include "core/utils/json_utils.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace referearn {

using Json = jsonutil::Json;

// What the friend and the referrer get.
enum class RewardType { moneyOff, percentageOff, freeItem };

// The label a campaign built from the form carries: "Money Off", ...
QString rewardTypeLabel(RewardType type);

// One reward type as the form's cards show it, translated at each read.
struct RewardTypeData {
    RewardType type;
    QString title;
    QString subtitle;

    static QList<RewardTypeData> all();
};

// The state of a list load or a form submission as the screens follow it.
enum class ViewState { idle, loading, success, error };

// One referral campaign of the shop. The JSON reader throws
// textform::MapFormError for a value of the wrong kind: the reply fails.
struct CampaignModel {
    int campaignId = 0;
    QString shopId;
    QString campaignName;
    QString rewardType;
    QString rewardDescription;
    bool isActive = true;
    bool isLifetime = true;
    double friendReward = 0;
    double referrerReward = 0;
    double percentage = 0;
    int freeItemId = 0;
    int freeItemSizeId = 0;
    bool welcomeRewardEnabled = false;
    double welcomeRewardAmount = 0;
    bool milestoneEnabled = false;
    int milestoneReferralCount = 0;
    double milestoneRewardAmount = 0;
    std::optional<QDateTime> expiryDate;
    int createdBy = 0;
    int modifiedBy = 0;

    static CampaignModel fromJson(const Json &map);
    Json toSaveJson() const;
    Json toUpdateJson() const;

    // The back end's spelling of a reward-type text: "Money", "Percentage",
    // "FreeItem"; an unknown text unchanged.
    static QString getRewardType(const QString &text);

    // Past its expiry day by the program's clock; never for a lifetime one.
    bool isExpired() const;

private:
    Json commonJson() const;
};

}   // namespace referearn
