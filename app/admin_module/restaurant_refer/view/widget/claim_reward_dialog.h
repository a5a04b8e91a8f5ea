#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QAbstractButton>
#include <QDialog>

class QPushButton;
class ProgressSpinner;

namespace restaurantrefer {

class RestaurantReferProvider;

// One service a free month can go to; dimmed with "not active" when the
// shop runs no plan of it.
class DeviceOptionCard : public QAbstractButton {
    Q_OBJECT

public:
    DeviceOptionCard(bool pointOfSale, const QString &label, QWidget *parent = nullptr);
    void setState(bool enabled, bool selected);
    bool isChosen() const { return m_selected; }
    QSize sizeHint() const override { return {160, 104}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pointOfSale;
    bool m_selected = false;
};

// Chooses which of the shop's services gets the month a referral earned and
// claims it; closes itself when the claim went through.
class ClaimRewardDialog : public QDialog {
    Q_OBJECT

public:
    ClaimRewardDialog(RestaurantReferProvider &provider, ReferralModel referral, QWidget *parent = nullptr);

    const QString &choice() const { return m_choice; }
    DeviceOptionCard *posTile() const { return m_pos; }
    DeviceOptionCard *onlineTile() const { return m_online; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void plansChanged();
    void refresh();
    bool choiceValid() const;
    void claim();

    RestaurantReferProvider &m_provider;
    ReferralModel m_referral;
    QList<ReferralActivePlanModel> m_plans;
    bool m_posAvailable = true;
    bool m_onlineAvailable = true;
    QString m_choice;
    DeviceOptionCard *m_pos;
    DeviceOptionCard *m_online;
    QPushButton *m_confirm;
    ProgressSpinner *m_spinner;
};

// A referral's intro sent again to the contact stored with it.
class ResendInviteDialog : public QDialog {
    Q_OBJECT

public:
    ResendInviteDialog(RestaurantReferProvider &provider, const ReferralModel &referral, QWidget *parent = nullptr);
};

// Each opens its dialog over `host` without waiting; a tap outside closes it.
ClaimRewardDialog *showClaimRewardDialog(QWidget *host, RestaurantReferProvider &provider,
                                         const ReferralModel &referral);
ResendInviteDialog *showResendInviteDialog(QWidget *host, RestaurantReferProvider &provider,
                                           const ReferralModel &referral);

}   // namespace restaurantrefer
