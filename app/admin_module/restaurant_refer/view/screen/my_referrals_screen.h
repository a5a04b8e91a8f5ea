#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace restaurantrefer {

class RestaurantReferProvider;

// The shop's referrals: a table on wide windows, cards on phones, each with
// the actions its status allows; an empty list invites the first referral.
class MyReferralsScreen : public QWidget {
    Q_OBJECT

public:
    explicit MyReferralsScreen(RestaurantReferProvider &provider, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh(bool force = false);
    QWidget *actions(const ReferralModel &referral, bool card, QWidget *parent);
    QWidget *tableRow(const ReferralModel &referral, QWidget *parent);
    QWidget *card(const ReferralModel &referral, QWidget *parent);

    RestaurantReferProvider &m_provider;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_content;
    QList<ReferralModel> m_shown;
    bool m_shownNarrow = false;
    bool m_built = false;
};

// One referral: the two ways a free month unlocks with the monthly path's
// progress, and the referral's timeline with the action its status allows.
class ReferralDetailsScreen : public QWidget {
    Q_OBJECT

public:
    ReferralDetailsScreen(RestaurantReferProvider &provider, ReferralModel referral, QWidget *parent = nullptr);
};

// The segmented bar of the monthly path: `target` segments, the first
// `done` of them filled.
class ReferralProgressBar : public QWidget {
    Q_OBJECT

public:
    ReferralProgressBar(int done, int target, QWidget *parent = nullptr);
    int filledSegments() const { return std::clamp(m_done, 0, std::max(0, m_target)); }
    int segments() const { return std::max(0, m_target); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_done;
    int m_target;
};

}   // namespace restaurantrefer
