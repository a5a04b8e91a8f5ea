/*
 * Turns referral replies from JSON into models and derives what the pages show from them: labels,
 * colours, dates and claimable plans. The fromJson functions read through small helpers that give
 * empty or default values for nulls, while a number or flag of the wrong type throws. A status is
 * parsed from text once, and its label and colours are then looked up by the enum. The
 * availability checks and claimPlanId share two predicates, so the services offered and the plan
 * claimed follow the same matching rules.
 */
#include "admin_module/restaurant_refer/model/referral_model.h"

#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "core/utils/object_list.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <algorithm>

namespace restaurantrefer {

namespace {

// The value under `key`, else under `otherKey` when the first is missing or null.
const Json &valueAt(const Json &json, const char *key, const char *otherKey = nullptr)
{
    // The returned reference may point into json, so the caller must keep that object alive while
    // using it.
    const Json &first = textform::at(json, key);
    if (!first.is_null() || !otherKey)
        return first;
    return textform::at(json, otherKey);
}

// Any value but null in its text form; a list or map as its JSON text.
QString textAt(const Json &json, const char *key, const char *otherKey = nullptr)
{
    const Json &value = valueAt(json, key, otherKey);
    if (value.is_null())
        return {};
    if (const std::optional<QString> text = textform::textOf(value))
        return *text;
    return QString::fromStdString(value.dump());
}

// A JSON integer or null; anything else fails the reply.
std::optional<int> integerAt(const Json &json, const char *key, const char *otherKey = nullptr)
{
    const Json &value = valueAt(json, key, otherKey);
    if (value.is_null())
        return std::nullopt;
    // Both 3.0 and "3" are refused here. The message names the first key even when the value came
    // from the other one.
    if (!value.is_number_integer())
        throw textform::MapFormError(std::string("\"") + key + "\" is not an integer");
    return int(value.get<qint64>());
}

// Tries ISO with milliseconds, then without, then a bare date, which stands for local midnight.
// Callers answer nullopt by showing the original text.
std::optional<QDateTime> isoDateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        // A date without a time.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0));
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

// Only the text is lowered, so the word must be given in lower case.
bool contains(const QString &text, const char *word)
{
    return text.toLower().contains(QLatin1String(word));
}

// Either the type or the name is enough, and a part of it will do: "POS Premium" matches.
bool countsForPos(const ReferralActivePlanModel &plan)
{
    return contains(plan.planType, "pos") || contains(plan.planName, "pos");
}

// "order" counts in the type only.
bool countsForOnlineOrder(const ReferralActivePlanModel &plan)
{
    return contains(plan.planType, "online") || contains(plan.planName, "online") || contains(plan.planType, "order");
}

}   // namespace

// Case and spaces don't matter: "Free Month Added" becomes "free_month_added". Empty or unknown
// text falls through to invitePending, so a new server status doesn't fail the reply.
ReferralStatus parseReferralStatus(const QString &text)
{
    const QString form = text.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    if (form == QLatin1String("in_progress_monthly"))
        return ReferralStatus::inProgressMonthly;
    if (form == QLatin1String("free_month_added"))
        return ReferralStatus::freeMonthAdded;
    if (form == QLatin1String("eligible_for_claim") || form == QLatin1String("eligibleforclaim")
        || form == QLatin1String("eligible_claim"))
        return ReferralStatus::eligibleForClaim;
    if (form == QLatin1String("claimed"))
        return ReferralStatus::claimed;
    return ReferralStatus::invitePending;
}

QString statusLabelKey(ReferralStatus status)
{
    switch (status) {
    case ReferralStatus::freeMonthAdded:
        return QStringLiteral("restaurant_refer_free_month_added");
    case ReferralStatus::eligibleForClaim:
        return QStringLiteral("restaurant_refer_eligible_for_claim");
    case ReferralStatus::claimed:
        return QStringLiteral("restaurant_refer_claimed");
    // Both of these leave the switch for the shared "in progress" label, though their colours
    // differ below.
    case ReferralStatus::inProgressMonthly:
    case ReferralStatus::invitePending:
        break;
    }
    return QStringLiteral("restaurant_refer_in_progress");
}

QString statusLabel(ReferralStatus status)
{
    return l10n::tr(statusLabelKey(status));
}

// The values are 0xAARRGGBB. An alpha of 0x1A is 26 of 255, a tint of about a tenth over whatever
// lies behind. QColor's constructor from a QRgb ignores alpha, so QColor::fromRgba is needed to
// keep the tint.
QRgb statusBackground(ReferralStatus status)
{
    switch (status) {
    case ReferralStatus::inProgressMonthly:
        return 0xFFE8ECF4;
    case ReferralStatus::freeMonthAdded:
    case ReferralStatus::claimed:
        return 0x1A4CAF50;
    case ReferralStatus::invitePending:
        return 0x1A2196F3;
    case ReferralStatus::eligibleForClaim:
        break;
    }
    return 0x1A0AA89E;
}

// These colours are opaque. A free month added and a claimed referral share a background and
// differ only in this text colour.
QRgb statusTextColor(ReferralStatus status)
{
    switch (status) {
    case ReferralStatus::inProgressMonthly:
        return 0xFF808895;
    case ReferralStatus::freeMonthAdded:
        return 0xFF638C6D;
    case ReferralStatus::invitePending:
        return 0xFF2196F3;
    case ReferralStatus::claimed:
        return 0xFF4CAF50;
    case ReferralStatus::eligibleForClaim:
        break;
    }
    return 0xFF0AA89E;
}

// Text that can't be read as a date comes back unchanged, so the user still sees what the server
// sent.
QString displayDate(const QString &text, const QString &pattern)
{
    if (text.isEmpty())
        return text;
    const std::optional<QDateTime> parsed = isoDateTime(text);
    return parsed ? DateText::format(*parsed, pattern) : text;
}

ReferralTimelineStep ReferralTimelineStep::fromJson(const Json &json)
{
    ReferralTimelineStep step;
    step.title = textAt(json, "title");
    const Json &done = textform::at(json, "done");
    // A null flag means not done; any other type that is not a boolean fails the step.
    if (!done.is_null() && !done.is_boolean())
        throw textform::MapFormError("\"done\" is not a flag");
    step.done = done.is_boolean() && done.get<bool>();
    const QString date = displayDate(textAt(json, "date"), QStringLiteral("d MMM, h:mm a"));
    const QString subtitle = textAt(json, "subtitle");
    // The condition covers both tests: the date is put in front only when there is one and the
    // step is done. A done step might read "5 May, 3:30 PM · Joined", while an open one shows
    // "Joined" alone.
    step.subtitle = !date.isEmpty() && step.done ? date + QStringLiteral(" \u00B7 ") + subtitle : subtitle;
    return step;
}

ReferralModel ReferralModel::fromJson(const Json &json)
{
    ReferralModel referral;
    referral.id = textAt(json, "id");
    referral.restaurantName = textAt(json, "restaurantName", "restaurant_name");
    referral.planProgress = textAt(json, "planProgress", "plan_progress");
    referral.invitedOn = displayDate(textAt(json, "invitedon", "invited_on"), QStringLiteral("d MMM yy / hh:mm a"));
    referral.status = parseReferralStatus(textAt(json, "status"));
    referral.ordersDone = integerAt(json, "ordersDone", "orders_done").value_or(0);
    // Without numbers from the server the progress reads 0 of 3.
    referral.ordersTarget = integerAt(json, "ordersTarget", "orders_target").value_or(3);
    referral.timeline = objectlist::recordsAt<ReferralTimelineStep>(json, "timeline");
    referral.whatsappNumber = textAt(json, "whatsappNumber", "whatsapp_number");
    referral.email = textAt(json, "email");
    return referral;
}

ReferralActivePlanModel ReferralActivePlanModel::fromJson(const Json &json)
{
    ReferralActivePlanModel plan;
    // A null id stays unset here; claimPlanId turns it into 0.
    plan.planId = integerAt(json, "planId");
    plan.planName = textAt(json, "planName");
    plan.planType = textAt(json, "planType");
    plan.expiryDate = textAt(json, "expiryDate");
    integerAt(json, "remainingDays");   // not kept, but must be an integer
    return plan;
}

// "N/A" stands for no date at all, while an unreadable date is shown as it came.
QString ReferralActivePlanModel::formattedExpiryDate() const
{
    if (expiryDate.isEmpty())
        return QStringLiteral("N/A");
    const std::optional<QDateTime> parsed = isoDateTime(expiryDate);
    return parsed ? AppUtils::formatDate(*parsed) : expiryDate;
}

// POS is tested first, so a plan named "Online POS" is labelled POS. The tests match those of
// countsForPos and countsForOnlineOrder and should change together with them. A plan that fits
// neither shows its name, or its type when the name is empty.
QString ReferralActivePlanModel::displayLabel() const
{
    if (contains(planName, "pos") || contains(planType, "pos"))
        return QStringLiteral("POS");
    if (contains(planName, "online") || contains(planType, "online") || contains(planType, "order"))
        return QStringLiteral("Ordering");
    return planName.isEmpty() ? planType : planName;
}

ReferralOverviewModel ReferralOverviewModel::fromJson(const Json &json)
{
    ReferralOverviewModel overview;
    overview.freeMonthsEarned = integerAt(json, "free_months_earned").value_or(0);
    overview.referralsInProgress = integerAt(json, "referrals_in_progress").value_or(0);
    const QString renewal = textAt(json, "renewal_date");
    // A renewal date wins over the message, whose type is checked only when there is no date. With
    // neither, the text is empty.
    if (!renewal.isEmpty()) {
        overview.renewalText = displayDate(renewal, QStringLiteral("d MMM yyyy"));
    } else {
        const Json &message = textform::at(json, "message");
        if (!message.is_null() && !message.is_string())
            throw textform::MapFormError("\"message\" is not a text");
        overview.renewalText = message.is_string() ? QString::fromStdString(message.get<std::string>()) : QString();
    }
    overview.activePlans = objectlist::recordsAt<ReferralActivePlanModel>(json, "active_plans");
    return overview;
}

ReferralListDataModel ReferralListDataModel::fromJson(const Json &json)
{
    // The braces fill the members in their declared order, so the two lists must stay in step with
    // the struct.
    return {objectlist::recordsAt<ReferralModel>(json, "list"),
            objectlist::recordsAt<ReferralActivePlanModel>(json, "active_plans")};
}

// An empty list counts as available, which any_of alone would deny, so both services are offered
// while no plans are known.
bool posAvailable(const QList<ReferralActivePlanModel> &plans)
{
    return plans.isEmpty() || std::any_of(plans.cbegin(), plans.cend(), countsForPos);
}

bool onlineOrderAvailable(const QList<ReferralActivePlanModel> &plans)
{
    return plans.isEmpty() || std::any_of(plans.cbegin(), plans.cend(), countsForOnlineOrder);
}

// POS comes before online ordering, and an empty plan list therefore gives POS. The result is
// empty only when there are plans and none fits either service.
QString firstClaimChoice(const QList<ReferralActivePlanModel> &plans)
{
    if (posAvailable(plans))
        return kPosService;
    if (onlineOrderAvailable(plans))
        return kOnlineOrderService;
    return {};
}

// Any choice other than kPosService is matched as online ordering. With plan 7 "online" and plan 9
// "pos", choosing POS gives 9; with plan 7 alone it falls back to the first plan and gives 7. No
// plans, or a picked plan without an id, give 0.
int claimPlanId(const QList<ReferralActivePlanModel> &plans, const QString &choice)
{
    const auto matches = choice == kPosService ? countsForPos : countsForOnlineOrder;
    const auto found = std::find_if(plans.cbegin(), plans.cend(), matches);
    if (found != plans.cend())
        return found->planId.value_or(0);
    return plans.isEmpty() ? 0 : plans.first().planId.value_or(0);
}

}   // namespace restaurantrefer
