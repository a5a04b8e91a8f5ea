#pragma once

#include <QList>
#include <QRgb>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The records of the restaurant referral programme, read from the back end's
// replies. Every fromJson throws textform::MapFormError where the reply
// breaks a reading rule (an integer field holding a text), which fails the
// whole reply.
namespace restaurantrefer {

using Json = nlohmann::ordered_json;

// Declared in the order the status colours are listed.
enum class ReferralStatus { inProgressMonthly, freeMonthAdded, invitePending, eligibleForClaim, claimed };

// The back end's status text: lower-cased, blanks made "_", then compared
// exactly; anything unknown is a pending invite.
ReferralStatus parseReferralStatus(const QString &text);
// The translated chip label, and the chip's colours in the list.
QString statusLabel(ReferralStatus status);
QString statusLabelKey(ReferralStatus status);
QRgb statusBackground(ReferralStatus status);
QRgb statusTextColor(ReferralStatus status);

// A date text in `pattern`: empty stays empty, a text that is no ISO 8601
// date-time comes back unchanged; the time is shown as written, not moved to
// the local zone.
QString displayDate(const QString &text, const QString &pattern);

struct ReferralTimelineStep {
    QString title;
    QString subtitle;   // "<date> · <subtitle>" once the step is done
    bool done = false;

    bool operator==(const ReferralTimelineStep &) const = default;
    static ReferralTimelineStep fromJson(const Json &json);
};

struct ReferralModel {
    QString id;
    QString restaurantName;
    QString planProgress;
    QString invitedOn;   // already in its display form
    ReferralStatus status = ReferralStatus::invitePending;
    int ordersDone = 0;
    int ordersTarget = 3;
    QList<ReferralTimelineStep> timeline;
    QString whatsappNumber;
    QString email;

    bool operator==(const ReferralModel &) const = default;
    static ReferralModel fromJson(const Json &json);
};

// One running paid plan of the shop: what a claimed month extends.
struct ReferralActivePlanModel {
    std::optional<int> planId;
    QString planName;
    QString planType;
    QString expiryDate;

    bool operator==(const ReferralActivePlanModel &) const = default;
    static ReferralActivePlanModel fromJson(const Json &json);
    // "N/A" without a date; the shop's date form, or the text as received
    // when it is no ISO date.
    QString formattedExpiryDate() const;
    // "POS", "Ordering", else the plan's own name or type.
    QString displayLabel() const;
};

struct ReferralOverviewModel {
    int freeMonthsEarned = 0;
    int referralsInProgress = 0;
    QString renewalText;
    QList<ReferralActivePlanModel> activePlans;

    static ReferralOverviewModel fromJson(const Json &json);
};

struct ReferralListDataModel {
    QList<ReferralModel> referrals;
    QList<ReferralActivePlanModel> activePlans;

    static ReferralListDataModel fromJson(const Json &json);
};

enum class PromoCardStyle { teal, deep, dark };

// The services a free month may go to, as the claim offers them.
inline const QString kPosService = QStringLiteral("POS");
inline const QString kOnlineOrderService = QStringLiteral("Online Order");

// Which services the shop's plans allow a month for; with no plans at all
// both are offered and the back end decides.
bool posAvailable(const QList<ReferralActivePlanModel> &plans);
bool onlineOrderAvailable(const QList<ReferralActivePlanModel> &plans);
// "POS" when offered, else "Online Order" when offered, else empty.
QString firstClaimChoice(const QList<ReferralActivePlanModel> &plans);
// The plan id a claim for `choice` sends: the first matching plan, else the
// first plan, else 0 (also for a plan without an id).
int claimPlanId(const QList<ReferralActivePlanModel> &plans, const QString &choice);

}   // namespace restaurantrefer
