/*
 * Declares the form page that the campaign list pushes onto the navigator for both adding and
 * editing. The constructor takes no campaign, so the form state behind the context has to be ready
 * first: the list calls resetSetupState before an add and awaits startEditing before an edit.
 * Const getters hand out the inner widgets, while layout and refresh work stays private.
 */
#pragma once

#include "admin_module/refer_and_earn/view/screen/refer_and_earn_screen.h"

#include <QList>
#include <QWidget>

class BusyButton;
class QBoxLayout;
class QLabel;
class QStackedLayout;

namespace referearn {

class ReferAndEarnDatePickerField;
class ReferAndEarnTextField;
class ReferAndEarnToggleSectionCard;
class RadioDot;
class SelectableCard;

// The page that adds a referral campaign or edits the one the list chose:
// name, reward type and values, welcome reward, milestone bonus, validity
// and the launch button. The page owns only its fields; the rest is the
// controller's form state.
class AddCampaignScreen : public QWidget {
    Q_OBJECT

public:
    explicit AddCampaignScreen(ReferAndEarnContext context, QWidget *parent = nullptr);

    ReferAndEarnTextField *nameField() const { return m_name; }
    ReferAndEarnTextField *friendField() const { return m_friend; }
    ReferAndEarnTextField *referrerField() const { return m_referrer; }
    ReferAndEarnTextField *percentageField() const { return m_percentage; }
    ReferAndEarnTextField *welcomeField() const { return m_welcome; }
    ReferAndEarnTextField *friendCountField() const { return m_friendCount; }
    ReferAndEarnTextField *bonusField() const { return m_bonus; }
    ReferAndEarnDatePickerField *expiryField() const { return m_expiry; }
    // Returns a reference to the page's own list, so it is valid just as long as the page lives.
    const QList<SelectableCard *> &rewardCards() const { return m_rewardCards; }
    SelectableCard *lifetimeCard() const { return m_lifetimeCard; }
    SelectableCard *expiryCard() const { return m_expiryCard; }
    ReferAndEarnToggleSectionCard *welcomeCard() const { return m_welcomeCard; }
    ReferAndEarnToggleSectionCard *milestoneCard() const { return m_milestoneCard; }
    BusyButton *launchButton() const { return m_launch; }
    QLabel *heading() const { return m_heading; }
    QWidget *freeItemBox() const { return m_freeItem; }

    void launch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildFreeItem();
    void pickFreeItem();
    void applyWidth();

    // Held by value, but its members are pointers: the page shares the list screen's controllers
    // and does not own them.
    ReferAndEarnContext m_context;
    // This pointer and the widget and layout pointers below have no initializer, so the
    // constructor must set them before refresh or applyWidth may read them.
    ReferAndEarnTextField *m_name;
    ReferAndEarnTextField *m_friend;
    ReferAndEarnTextField *m_referrer;
    ReferAndEarnTextField *m_percentage;
    ReferAndEarnTextField *m_welcome;
    ReferAndEarnTextField *m_friendCount;
    ReferAndEarnTextField *m_bonus;
    ReferAndEarnDatePickerField *m_expiry;
    QList<SelectableCard *> m_rewardCards;
    QList<RadioDot *> m_rewardDots;
    QBoxLayout *m_rewardRow;
    QBoxLayout *m_moneyRow;
    QBoxLayout *m_validityRow;
    QStackedLayout *m_rewardFields;
    SelectableCard *m_lifetimeCard;
    SelectableCard *m_expiryCard;
    RadioDot *m_lifetimeDot;
    RadioDot *m_expiryDot;
    ReferAndEarnToggleSectionCard *m_welcomeCard;
    ReferAndEarnToggleSectionCard *m_milestoneCard;
    QWidget *m_freeItem;
    QBoxLayout *m_freeItemColumn;
    BusyButton *m_launch;
    QLabel *m_heading;
    // Starts as "-" and not as an empty string, so the initial value differs from an empty one.
    QString m_freeItemShown = QStringLiteral("-");
    bool m_picking = false;
};

}   // namespace referearn
