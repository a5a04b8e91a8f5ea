#pragma once

#include <QDialog>
#include <QWidget>

class CustomPagination;
class QComboBox;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class SelectItemProvider;

namespace referearn {

class QrStandeeController;
class ReferAndEarnController;
struct CampaignModel;

// What the campaign screens work with.
struct ReferAndEarnContext {
    ReferAndEarnController *campaigns = nullptr;
    QrStandeeController *standee = nullptr;
    SelectItemProvider *menu = nullptr;
};

// The shop's referral campaigns, a page at a time: a table on wide windows,
// cards on narrow ones, with the reward-type filter, the add button, and per
// campaign its standee, edit, on/off switch and delete.
class ReferAndEarnScreen : public QWidget {
    Q_OBJECT

public:
    explicit ReferAndEarnScreen(ReferAndEarnContext context, QWidget *parent = nullptr);

    enum class Page { loader, nothing, empty, list };
    Page shownPage() const;
    QComboBox *filter() const { return m_filter; }
    QPushButton *addButton() const { return m_add; }
    CustomPagination *pager() const { return m_pager; }
    // The row or card of a listed campaign, for tests; null when not listed.
    QWidget *rowOf(int campaignId) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildRows();
    QWidget *makeRow(const CampaignModel &campaign);
    QWidget *makeCard(const CampaignModel &campaign);
    QWidget *actionsOf(const CampaignModel &campaign, QWidget *parent);
    QWidget *qrButtonOf(const CampaignModel &campaign, QWidget *parent);
    void addCampaign();
    void editCampaign(const CampaignModel &campaign);
    void switchCampaign(const CampaignModel &campaign);
    void confirmDelete(const CampaignModel &campaign);
    void openStandee(const CampaignModel &campaign);

    ReferAndEarnContext m_context;
    QStackedLayout *m_pages = nullptr;
    QComboBox *m_filter = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_rows = nullptr;
    CustomPagination *m_pager = nullptr;
    QString m_shownSignature;
    bool m_opened = false;
};

// "Delete campaign?": accepted on Delete, rejected on Cancel.
class DeleteCampaignDialog : public QDialog {
    Q_OBJECT

public:
    DeleteCampaignDialog(const QString &campaignName, QWidget *parent = nullptr);
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

}   // namespace referearn
