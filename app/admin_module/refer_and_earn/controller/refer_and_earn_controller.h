#pragma once

#include "admin_module/refer_and_earn/models/campaign_model.h"
#include "core/select_item/select_item_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace referearn {

class CampaignRepository;

// The texts of the campaign form's fields when it is sent, as typed.
struct CampaignFormTexts {
    QString campaignName;
    QString friendRewardText;
    QString milestoneBonusText;
    QString milestoneFriendCountText;
    QString percentageText;
    QString referrerRewardText;
    QString welcomeRewardText;
};

// The campaign list of one page with its filter, and the form state of the
// campaign being added or edited. Failures are told in toasts by kind and
// logged; nothing is thrown to the screens. Every change emits changed().
class ReferAndEarnController : public QObject {
    Q_OBJECT

public:
    explicit ReferAndEarnController(CampaignRepository &repository, QObject *parent = nullptr);

    ViewState listState() const { return m_listState; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QList<CampaignModel> &campaigns() const { return m_campaigns; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    int totalRecords() const { return m_totalRecords; }
    int pageSize() const { return m_pageSize; }
    const QString &selectedFilter() const { return m_selectedFilter; }
    std::optional<int> deletingCampaignId() const { return m_deletingCampaignId; }
    std::optional<int> editLoadingCampaignId() const { return m_editLoadingCampaignId; }

    ViewState setupState() const { return m_setupState; }
    const std::optional<CampaignModel> &editingCampaign() const { return m_editingCampaign; }
    RewardType selectedRewardType() const { return m_selectedRewardType; }
    bool isWelcomeRewardEnabled() const { return m_isWelcomeRewardEnabled; }
    std::optional<double> welcomeRewardAmount() const { return m_welcomeRewardAmount; }
    bool isMilestoneBonusEnabled() const { return m_isMilestoneBonusEnabled; }
    std::optional<int> milestoneFriendCount() const { return m_milestoneFriendCount; }
    std::optional<double> milestoneBonusAmount() const { return m_milestoneBonusAmount; }
    const std::optional<selectitem::SelectedItem> &selectedFreeItem() const { return m_selectedFreeItem; }
    bool isLifetime() const { return m_isLifetime; }
    const std::optional<QDateTime> &expiryDate() const { return m_expiryDate; }

    // The list.
    QCoro::Task<> loadCampaigns();
    void setPage(int page);
    QList<CampaignModel> filteredCampaigns() const;
    void setSelectedFilter(const QString &filter);
    QCoro::Task<> updateCampaignStatus(int campaignId);
    QCoro::Task<> deleteCampaign(int campaignId);

    // The form.
    void resetSetupState();
    // Fills the form from the stored campaign, or from the list's copy when
    // the fetch fails or brings another campaign. False when a later edit
    // was started meanwhile: that one's form is the one to open.
    QCoro::Task<bool> startEditing(CampaignModel campaign, QList<selectitem::MenuCategory> menuCategories);
    void selectRewardType(RewardType type);
    void toggleWelcomeReward(bool on);
    void setWelcomeRewardAmount(const QString &text);
    void toggleMilestoneBonus(bool on);
    void setMilestoneBonusAmount(const QString &text);
    void setMilestoneFriendCount(const QString &text);
    void setExpiryDate(std::optional<QDateTime> date);
    void setIsLifetime(bool lifetime);
    void setSelectedFreeItem(std::optional<selectitem::SelectedItem> item);

    std::optional<QString> validateRequiredText(const std::optional<QString> &value) const;
    std::optional<QString> validateRequiredAmount(const std::optional<QString> &value) const;
    std::optional<QString> validatePositiveInteger(const std::optional<QString> &value) const;
    bool validateCurrentType(const QString &friendRewardText, const QString &percentageText,
                             const QString &referrerRewardText, RewardType type) const;

    // Checks the form, then saves or updates the campaign; on success
    // `closeForm` is called and the list reloads. True when it was saved.
    QCoro::Task<bool> launchCampaign(CampaignFormTexts texts, std::function<void()> closeForm);

signals:
    void changed();

private:
    CampaignRepository &m_repository;
    ViewState m_listState = ViewState::idle;
    std::optional<QString> m_errorMessage;
    QList<CampaignModel> m_campaigns;
    int m_currentPage = 1;
    int m_totalPages = 1;
    int m_totalRecords = 0;
    int m_pageSize = 10;
    QString m_selectedFilter = QStringLiteral("All");
    std::optional<int> m_deletingCampaignId;
    std::optional<int> m_editLoadingCampaignId;
    quint64 m_editGeneration = 0;

    ViewState m_setupState = ViewState::idle;
    std::optional<CampaignModel> m_editingCampaign;
    RewardType m_selectedRewardType = RewardType::moneyOff;
    bool m_isWelcomeRewardEnabled = false;
    std::optional<double> m_welcomeRewardAmount;
    bool m_isMilestoneBonusEnabled = false;
    std::optional<int> m_milestoneFriendCount;
    std::optional<double> m_milestoneBonusAmount;
    std::optional<selectitem::SelectedItem> m_selectedFreeItem;
    bool m_isLifetime = true;
    std::optional<QDateTime> m_expiryDate;
};

}   // namespace referearn
