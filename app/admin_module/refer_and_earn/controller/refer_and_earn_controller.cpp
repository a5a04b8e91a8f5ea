/*
 * Drives the campaign list and the form that creates or edits a campaign. List actions call the
 * repository, then reload the current page instead of patching rows, so the list follows the back
 * end. The form's choices live in members, which are filled from a campaign or reset before use,
 * while its texts arrive at launch, where they are validated and turned into the model to send.
 * Repository calls run inside a logged operation, and after each one the code checks that the
 * controller still exists. A generation counter keeps the reply for an abandoned edit out of the
 * form.
 */
#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"

#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

#include <cmath>

namespace referearn {

namespace {

// The name only labels the log: "deleteCampaign" gives "ReferAndEarnController.deleteCampaign
// failed: ".
Operation campaignOperation(QObject *owner, const char *name)
{
    Operation operation = loggedOperation(
        owner, QStringLiteral("ReferAndEarnController.") + QLatin1String(name) + QStringLiteral(" failed: "),
        l10n::tr("something_went_wrong_please_try_again"));
    return operation;
}

std::optional<double> realOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Accepts whole numbers within int only: "12" gives 12, "12.5" and "99999999999" give nothing.
std::optional<int> wholeOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Matches by part of the word and ignores case, so "Percentage Off" and "percent" both give
// percentageOff. Text that fits neither test, empty text included, counts as moneyOff.
RewardType typeOf(const QString &rewardType)
{
    const QString lower = rewardType.toLower();
    if (lower.contains(QLatin1String("percent")))
        return RewardType::percentageOff;
    if (lower.contains(QLatin1String("free")))
        return RewardType::freeItem;
    return RewardType::moneyOff;
}

// Rebuilds the form's item selection from the ids a campaign stores. Gives nothing unless the
// reward is a free item with an id of at least 1.
std::optional<selectitem::SelectedItem> freeItemOf(const CampaignModel &campaign,
                                                   const QList<selectitem::MenuCategory> &categories)
{
    if (typeOf(campaign.rewardType) != RewardType::freeItem || campaign.freeItemId < 1)
        return std::nullopt;
    std::optional<selectitem::MenuItem> found;
    std::optional<selectitem::ItemVariant> size;
    // The inner break leaves only the item loop, so the outer loop tests again and stops at the
    // first match.
    for (const selectitem::MenuCategory &category : categories) {
        for (const selectitem::MenuItem &item : category.itemList)
            if (item.itemId == campaign.freeItemId) {
                found = item;
                break;
            }
        if (found)
            break;
    }
    // A size is looked up only within the item found, since it has to be one of that item's own
    // sizes.
    if (found && campaign.freeItemSizeId >= 1)
        for (const selectitem::ItemVariant &variant : found->sizeList)
            if (variant.sizeId == campaign.freeItemSizeId) {
                size = variant;
                break;
            }
    if (!found) {
        // Gone from the menu: kept under its id, priced 0, so that it must be chosen again.
        selectitem::MenuItem placeholder;
        placeholder.itemId = campaign.freeItemId;
        placeholder.itemName = campaign.rewardDescription.isEmpty()
                                   ? QStringLiteral("Item #") + QString::number(campaign.freeItemId)
                                   : campaign.rewardDescription;
        found = placeholder;
    }
    // A size id that no longer matches is kept with price 0. The size's price takes precedence
    // over the item's, so validation refuses the selection until a new one is made.
    if (!size && campaign.freeItemSizeId >= 1)
        size = selectitem::ItemVariant{campaign.freeItemSizeId, QString(), 0};
    return selectitem::SelectedItem{*found, size};
}

}   // namespace

ReferAndEarnController::ReferAndEarnController(CampaignRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

// Loads the page in m_currentPage. Besides the page buttons, the status switch, the deletion and
// the launch call it to refresh the list.
QCoro::Task<> ReferAndEarnController::loadCampaigns()
{
    m_listState = ViewState::loading;
    emit changed();
    const QPointer<ReferAndEarnController> self(this);
    // Copied before the request, so the page asked for is the one current when the load began.
    const int page = m_currentPage;
    Operation operation = campaignOperation(this, "loadCampaigns");
    auto running = runOperationFor<CampaignPage>(std::move(operation), [this, page]() -> QCoro::Task<CampaignPage> {
        auto asking = m_repository.getCampaignsPaginated(page);
        CampaignPage read = co_await std::move(asking);
        co_return read;
    });
    OperationResult<CampaignPage> result = co_await std::move(running);
    if (!self)
        co_return;
    // The page number is taken back from the reply along with the totals, so the back end has the
    // last word on it. A failure changes only the state: the campaigns and page counts of the last
    // good load stay.
    if (result.value) {
        m_campaigns = result.value->items;
        m_currentPage = result.value->currentPage;
        m_totalPages = result.value->totalPages;
        m_totalRecords = result.value->totalRecords;
        m_listState = ViewState::success;
    } else {
        m_listState = ViewState::error;
    }
    emit changed();
}

// Page 1 is accepted even while m_totalPages is still 0, so a first load can go through here.
// Other pages must lie within the known range: with 4 pages, 0 and 5 are ignored.
void ReferAndEarnController::setPage(int page)
{
    if (page != 1 && (page < 1 || page > m_totalPages))
        return;
    m_currentPage = page;
    // The load is started, not awaited: a QCoro task runs at once and goes on after its handle is
    // dropped. Listeners learn the outcome through changed().
    auto loading = loadCampaigns();
    Q_UNUSED(loading);
}

// Filters only the page that is loaded, so a page can show fewer rows than the back end sent.
QList<CampaignModel> ReferAndEarnController::filteredCampaigns() const
{
    if (m_selectedFilter == QLatin1String("All"))
        return m_campaigns;
    const QString filter = m_selectedFilter.toLower();
    // The filter label is reduced to a key word, so wording and case need not match the campaign's
    // type: "Percentage Off" keeps each campaign whose type contains "percent". A label without a
    // key word has to equal the type exactly.
    const char *word = filter.contains(QLatin1String("money"))     ? "money"
                       : filter.contains(QLatin1String("percent")) ? "percent"
                       : filter.contains(QLatin1String("free"))    ? "free"
                                                                   : nullptr;
    QList<CampaignModel> kept;
    for (const CampaignModel &campaign : m_campaigns)
        if (word ? campaign.rewardType.toLower().contains(QLatin1String(word))
                 : campaign.rewardType == m_selectedFilter)
            kept.append(campaign);
    return kept;
}

void ReferAndEarnController::setSelectedFilter(const QString &filter)
{
    if (filter == m_selectedFilter)
        return;
    m_selectedFilter = filter;
    emit changed();
}

QCoro::Task<> ReferAndEarnController::updateCampaignStatus(int campaignId)
{
    const QPointer<ReferAndEarnController> self(this);
    Operation operation = campaignOperation(this, "updateCampaignStatus");
    auto running = runOperationFor<bool>(std::move(operation), [this, campaignId]() -> QCoro::Task<bool> {
        auto asking = m_repository.updateCampaignStatus(campaignId);
        const bool switched = co_await std::move(asking);
        co_return switched;
    });
    const OperationResult<bool> result = co_await std::move(running);
    // The lifetime test comes first. A refusal and a failed operation both end here, without a
    // reload or a success message.
    if (!self || !result.valueOr(false))
        co_return;
    // The reload brings the new status into the list before the message appears. After it no
    // member is used, so no further lifetime check is needed.
    co_await loadCampaigns();
    CustomToast::showCustomToast(l10n::tr("refer_and_earn_campaign_status_updated_successfully"));
}

QCoro::Task<> ReferAndEarnController::deleteCampaign(int campaignId)
{
    // Marks the campaign as being deleted until the reload is over, so its row can show progress
    // the whole time.
    m_deletingCampaignId = campaignId;
    emit changed();
    const QPointer<ReferAndEarnController> self(this);
    Operation operation = campaignOperation(this, "deleteCampaign");
    auto running = runOperationFor<bool>(std::move(operation), [this, campaignId]() -> QCoro::Task<bool> {
        auto asking = m_repository.deleteCampaign(campaignId);
        const bool deleted = co_await std::move(asking);
        co_return deleted;
    });
    const OperationResult<bool> result = co_await std::move(running);
    if (!self)
        co_return;
    if (result.valueOr(false)) {
        // Deleting the last row of a page would leave that page empty, so the one before it is
        // loaded: one row on page 3 leads to page 2. Page 1 has none before it and is reloaded.
        if (m_campaigns.size() == 1 && m_currentPage > 1)
            --m_currentPage;
        co_await loadCampaigns();
        // The reload suspended again, so the earlier check no longer holds.
        if (!self)
            co_return;
        CustomToast::showCustomToast(l10n::tr("refer_and_earn_campaign_deleted_successfully"));
    }
    // Reached after a refusal or failure too, so the row does not stay marked.
    m_deletingCampaignId.reset();
    emit changed();
}

// Brings the form back to a new, lifetime, money-off campaign. Clearing m_editingCampaign is what
// makes the next launch create a campaign instead of updating one.
void ReferAndEarnController::resetSetupState()
{
    m_setupState = ViewState::idle;
    m_selectedRewardType = RewardType::moneyOff;
    m_isWelcomeRewardEnabled = false;
    m_isMilestoneBonusEnabled = false;
    m_welcomeRewardAmount.reset();
    m_milestoneFriendCount.reset();
    m_milestoneBonusAmount.reset();
    m_selectedFreeItem.reset();
    m_editingCampaign.reset();
    m_expiryDate.reset();
    m_isLifetime = true;
    // A fetch still running for an earlier edit no longer fills the form.
    ++m_editGeneration;
    emit changed();
}

// Fetches the full campaign and fills the form from it. The result is true when the form was
// filled, even from the list's copy, and false when a newer edit or a reset overtook this one or
// the controller is gone.
QCoro::Task<bool> ReferAndEarnController::startEditing(CampaignModel campaign,
                                                       QList<selectitem::MenuCategory> menuCategories)
{
    // Each edit takes its own number. If this one gets 5 and a reset moves the counter to 6, the
    // reply finds 5 != 6 and leaves the form alone.
    const quint64 generation = ++m_editGeneration;
    m_editLoadingCampaignId = campaign.campaignId;
    emit changed();
    const QPointer<ReferAndEarnController> self(this);
    Operation operation = campaignOperation(this, "startEditing");
    const int id = campaign.campaignId;
    auto running = runOperationFor<std::optional<CampaignModel>>(
        std::move(operation), [this, id]() -> QCoro::Task<std::optional<CampaignModel>> {
            auto asking = m_repository.getCampaignById(id);
            std::optional<CampaignModel> read = co_await std::move(asking);
            co_return read;
        });
    const OperationResult<std::optional<CampaignModel>> result = co_await std::move(running);
    if (!self)
        co_return false;
    const bool current = generation == m_editGeneration;
    if (current) {
        // The list's copy stands in for a failed fetch, and for a reply about
        // another campaign: the form never holds a campaign other than the one chosen.
        const std::optional<CampaignModel> fetched = result.value ? *result.value : std::nullopt;
        const CampaignModel chosen = fetched && fetched->campaignId == campaign.campaignId ? *fetched : campaign;
        m_editingCampaign = chosen;
        m_selectedRewardType = typeOf(chosen.rewardType);
        m_isWelcomeRewardEnabled = chosen.welcomeRewardEnabled;
        // Amounts of 0 or less, and a friend count below 1 further down, are held as "not
        // entered", so launching cannot fall back on them.
        m_welcomeRewardAmount =
            chosen.welcomeRewardAmount > 0 ? std::optional<double>(chosen.welcomeRewardAmount) : std::nullopt;
        m_isMilestoneBonusEnabled = chosen.milestoneEnabled;
        m_milestoneFriendCount =
            chosen.milestoneReferralCount >= 1 ? std::optional<int>(chosen.milestoneReferralCount) : std::nullopt;
        m_milestoneBonusAmount =
            chosen.milestoneRewardAmount > 0 ? std::optional<double>(chosen.milestoneRewardAmount) : std::nullopt;
        m_isLifetime = chosen.isLifetime;
        m_expiryDate = chosen.expiryDate;
        m_selectedFreeItem = freeItemOf(chosen, menuCategories);
        m_setupState = ViewState::idle;
    }
    // Clears only its own mark: if another campaign's edit began meanwhile, the id now belongs to
    // that one and must stay.
    if (m_editLoadingCampaignId == campaign.campaignId)
        m_editLoadingCampaignId.reset();
    emit changed();
    co_return current;
}

void ReferAndEarnController::selectRewardType(RewardType type)
{
    if (type == m_selectedRewardType)
        return;
    m_selectedRewardType = type;
    emit changed();
}

void ReferAndEarnController::toggleWelcomeReward(bool on)
{
    // Switching the reward off also drops its amount, so switching it on again does not bring back
    // the old one.
    m_isWelcomeRewardEnabled = on;
    if (!on)
        m_welcomeRewardAmount.reset();
    emit changed();
}

void ReferAndEarnController::setWelcomeRewardAmount(const QString &text)
{
    // Text that is no number clears the amount. No signal is sent, unlike with the switches, so
    // typing does not set off a refresh of the listeners.
    m_welcomeRewardAmount = realOf(text);
}

void ReferAndEarnController::toggleMilestoneBonus(bool on)
{
    m_isMilestoneBonusEnabled = on;
    // The count and the bonus belong together and are dropped together.
    if (!on) {
        m_milestoneFriendCount.reset();
        m_milestoneBonusAmount.reset();
    }
    emit changed();
}

void ReferAndEarnController::setMilestoneBonusAmount(const QString &text)
{
    m_milestoneBonusAmount = realOf(text);
}

void ReferAndEarnController::setMilestoneFriendCount(const QString &text)
{
    // Whole numbers only: "3" is stored, "3.5" clears the count.
    m_milestoneFriendCount = wholeOf(text);
}

void ReferAndEarnController::setExpiryDate(std::optional<QDateTime> date)
{
    // Kept even while the campaign is set to lifetime; the launch then leaves the date out of what
    // it sends.
    m_expiryDate = std::move(date);
    emit changed();
}

void ReferAndEarnController::setIsLifetime(bool lifetime)
{
    if (lifetime == m_isLifetime)
        return;
    m_isLifetime = lifetime;
    emit changed();
}

void ReferAndEarnController::setSelectedFreeItem(std::optional<selectitem::SelectedItem> item)
{
    m_selectedFreeItem = std::move(item);
    emit changed();
}

// As in the other validators, the result is the message to show, and none means the text is valid.
// Callers therefore test for its absence.
std::optional<QString> ReferAndEarnController::validateRequiredText(const std::optional<QString> &value) const
{
    if (!value || value->trimmed().isEmpty())
        return l10n::tr("refer_and_earn_required_field");
    return std::nullopt;
}

std::optional<QString> ReferAndEarnController::validateRequiredAmount(const std::optional<QString> &value) const
{
    if (!value || value->trimmed().isEmpty())
        return l10n::tr("refer_and_earn_required_field");
    // The checks run from missing to malformed to out of range, so the message names the first
    // problem: "abc" asks for a valid number, "0" for more than zero.
    const std::optional<double> amount = realOf(*value);
    if (!amount)
        return l10n::tr("refer_and_earn_enter_a_valid_number");
    if (*amount <= 0)
        return l10n::tr("refer_and_earn_must_be_greater_than_zero");
    return std::nullopt;
}

std::optional<QString> ReferAndEarnController::validatePositiveInteger(const std::optional<QString> &value) const
{
    if (!value || value->trimmed().isEmpty())
        return l10n::tr("refer_and_earn_required_field");
    // A fraction such as "2.5" fails here and gets the valid-number message, since a count has to
    // be whole.
    const std::optional<int> count = wholeOf(*value);
    if (!count)
        return l10n::tr("refer_and_earn_enter_a_valid_number");
    if (*count <= 0)
        return l10n::tr("refer_and_earn_must_be_greater_than_zero");
    return std::nullopt;
}

// Checks only the fields the given type uses, so text left over in the fields of another type does
// not block the launch.
bool ReferAndEarnController::validateCurrentType(const QString &friendRewardText, const QString &percentageText,
                                                 const QString &referrerRewardText, RewardType type) const
{
    switch (type) {
    case RewardType::moneyOff:
        return !validateRequiredAmount(friendRewardText) && !validateRequiredAmount(referrerRewardText);
    case RewardType::percentageOff:
        // 100 passes and 100.5 does not. The lower limit, above 0, comes from
        // validateRequiredAmount.
        return !validateRequiredAmount(percentageText) && realOf(percentageText).value_or(0) <= 100;
    case RewardType::freeItem: {
        if (!m_selectedFreeItem)
            return false;
        // A chosen size has its own price, which replaces the item's.
        const double price =
            m_selectedFreeItem->variant ? m_selectedFreeItem->variant->price : m_selectedFreeItem->item.price;
        // The price is tested as text with two decimals, so one that rounds to "0.00", such as
        // 0.004, is refused like 0. This is also what stops a placeholder for an item gone from
        // the menu.
        return !validateRequiredText(m_selectedFreeItem->displayName())
               && !validateRequiredAmount(QString::number(price, 'f', 2));
    }
    }
    return false;
}

// Checks everything first, then sends, so a refused form makes no request and leaves the setup
// state as it was. The texts and the callback are taken by value because they have to outlive the
// caller's copies while the coroutine is suspended.
QCoro::Task<bool> ReferAndEarnController::launchCampaign(CampaignFormTexts texts, std::function<void()> closeForm)
{
    const auto refuse = [](const char *key) {
        CustomToast::showFailedCustomToast(l10n::tr(QString::fromLatin1(key)));
        return false;
    };
    const QString name = texts.campaignName.trimmed();
    if (name.isEmpty())
        co_return refuse("refer_and_earn_campaign_name_is_required");
    if (!validateCurrentType(texts.friendRewardText, texts.percentageText, texts.referrerRewardText,
                             m_selectedRewardType))
        co_return refuse("refer_and_earn_please_fill_all_required_fields_correctly");
    double welcome = 0;
    if (m_isWelcomeRewardEnabled) {
        // The form's text wins when it is a number, otherwise the amount held in the member is
        // used. With 5 in the member, empty text gives 5, but "0" gives 0 and is refused.
        const std::optional<double> amount =
            realOf(texts.welcomeRewardText) ? realOf(texts.welcomeRewardText) : m_welcomeRewardAmount;
        if (!amount || *amount <= 0)
            co_return refuse("refer_and_earn_please_enter_valid_welcome_reward_amount");
        welcome = *amount;
    }
    int friends = 0;
    double bonus = 0;
    // Count and bonus are both required once the milestone is on. When it is off, both stay 0 in
    // the model, whatever the texts hold.
    if (m_isMilestoneBonusEnabled) {
        const std::optional<int> count =
            wholeOf(texts.milestoneFriendCountText) ? wholeOf(texts.milestoneFriendCountText) : m_milestoneFriendCount;
        if (!count || *count < 1)
            co_return refuse("refer_and_earn_please_enter_milestone_friend_count");
        const std::optional<double> amount =
            realOf(texts.milestoneBonusText) ? realOf(texts.milestoneBonusText) : m_milestoneBonusAmount;
        if (!amount || *amount <= 0)
            co_return refuse("refer_and_earn_please_enter_valid_milestone_bonus_amount");
        friends = *count;
        bonus = *amount;
    }
    if (!m_isLifetime) {
        if (!m_expiryDate)
            co_return refuse("refer_and_earn_expiry_date_is_required");
        // Compares calendar days in local time, so a campaign that expires today is still accepted
        // and one from yesterday is refused.
        if (m_expiryDate->toLocalTime().date() < appclock::today())
            co_return refuse("refer_and_earn_campaign_is_expired");
    }

    m_setupState = ViewState::loading;
    emit changed();
    const QPointer<ReferAndEarnController> self(this);
    // Decided once, before the request, so the call, the messages and the paging below agree even
    // if the form is reset meanwhile.
    const bool adding = !m_editingCampaign;
    CampaignModel campaign;
    campaign.campaignId = adding ? 0 : m_editingCampaign->campaignId;
    campaign.campaignName = name;
    campaign.rewardType = rewardTypeLabel(m_selectedRewardType);
    // An edit keeps the active state, so saving a paused campaign does not switch it on; a new one
    // starts active.
    campaign.isActive = adding ? true : m_editingCampaign->isActive;
    campaign.isLifetime = m_isLifetime;
    // Only the chosen type's values are copied, so amounts typed for another type are not sent.
    // The value_or(0) fallbacks are not reached, since validation has already parsed these texts.
    if (m_selectedRewardType == RewardType::moneyOff) {
        campaign.friendReward = realOf(texts.friendRewardText).value_or(0);
        campaign.referrerReward = realOf(texts.referrerRewardText).value_or(0);
    } else if (m_selectedRewardType == RewardType::percentageOff) {
        campaign.percentage = realOf(texts.percentageText).value_or(0);
    } else if (m_selectedFreeItem) {
        campaign.freeItemId = m_selectedFreeItem->item.itemId;
        campaign.freeItemSizeId = m_selectedFreeItem->variant ? m_selectedFreeItem->variant->sizeId : 0;
    }
    campaign.welcomeRewardEnabled = m_isWelcomeRewardEnabled;
    campaign.welcomeRewardAmount = welcome;
    campaign.milestoneEnabled = m_isMilestoneBonusEnabled;
    campaign.milestoneReferralCount = friends;
    campaign.milestoneRewardAmount = bonus;
    campaign.expiryDate = m_isLifetime ? std::nullopt : m_expiryDate;

    Operation operation = campaignOperation(this, adding ? "saveCampaign" : "updateCampaign");
    auto running = runOperationFor<bool>(std::move(operation), [this, adding, campaign]() -> QCoro::Task<bool> {
        auto sending = adding ? m_repository.saveCampaign(campaign.toSaveJson())
                              : m_repository.updateCampaign(campaign.toUpdateJson());
        const bool saved = co_await std::move(sending);
        co_return saved;
    });
    const OperationResult<bool> result = co_await std::move(running);
    if (!self)
        co_return false;
    const bool saved = result.valueOr(false);
    // A failed operation is not a refusal: it sets the error state and returns without touching
    // m_errorMessage. A refusal by the back end goes on and sets its own message.
    if (!result.succeeded()) {
        m_setupState = ViewState::error;
        emit changed();
        co_return false;
    }
    m_setupState = saved ? ViewState::success : ViewState::error;
    m_errorMessage = saved ? std::nullopt
                           : std::optional<QString>(l10n::tr(adding ? "refer_and_earn_failed_to_launch_campaign"
                                                                    : "refer_and_earn_failed_to_update_campaign"));
    if (saved) {
        CustomToast::showCustomToast(l10n::tr(adding ? "refer_and_earn_campaign_launched_successfully"
                                                     : "refer_and_earn_campaign_updated_successfully"));
        // The form closes before the reload, so the user does not wait for the list.
        if (closeForm)
            closeForm();
        // A new campaign takes the list to page 1; an edit reloads the page the user was on.
        if (adding)
            m_currentPage = 1;
        co_await loadCampaigns();
        // Still true, because the campaign was saved even though the controller went away during
        // the reload.
        if (!self)
            co_return true;
    } else {
        CustomToast::showFailedCustomToast(*m_errorMessage);
    }
    emit changed();
    co_return saved;
}

}   // namespace referearn
