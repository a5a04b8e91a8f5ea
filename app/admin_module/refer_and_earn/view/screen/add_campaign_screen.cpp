/*
 * Builds the form for a new or an edited campaign and keeps it in step with
 * ReferAndEarnController. The controller holds the reward type, the switches, the validity and the
 * free item; taps change it, and refresh() copies its state back to the widgets on the changed
 * signal. The texts stay in their fields until launch() collects them. The constructor has to
 * create the widgets before its closing calls, since applyWidth() and refresh() use them
 * unchecked. Picking an item and launching can outlast the screen, so what runs afterwards holds a
 * guarded pointer to it.
 */
#include "admin_module/refer_and_earn/view/screen/add_campaign_screen.h"

#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"
#include "admin_module/refer_and_earn/view/widget/refer_and_earn/refer_and_earn_widgets.h"
#include "core/prefs/app_pref.h"
#include "core/select_item/select_item_provider.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/select_item/select_item_screen.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

#include <cmath>

namespace referearn {

namespace {

// An amount as the field shows it: the nearest whole number, empty for 0.
QString fieldAmount(double value)
{
    // Fixed notation without decimals keeps large amounts readable: 1500000 stays "1500000"
    // instead of turning into an exponent form, and 12.6 shows as "13".
    return value > 0 ? QString::number(std::round(value), 'f', 0) : QString();
}

QString currency()
{
    return AppPref::getShopCurrency().value_or(QString());
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = referLabel(text, 12, false, parent, QColor::fromRgba(theme::kGrey500));
    label->setWordWrap(true);
    return label;
}

}   // namespace

AddCampaignScreen::AddCampaignScreen(ReferAndEarnContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setAutoFillBackground(true);
    // The controller is used here and in the other methods without a null check, so the context
    // must carry one; only the menu may be null.
    ReferAndEarnController &controller = *m_context.campaigns;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    addReferAppBars(outer, this, l10n::tr("refer_and_earn_title"), false);
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    // The mode is read once, and the heading, the button text and the prefilling depend on it. The
    // controller must therefore know the edited campaign before this screen is built.
    const bool editing = controller.editingCampaign().has_value();
    m_heading = referLabel(editing ? l10n::tr("refer_and_earn_edit_campaign") : l10n::tr("refer_and_earn_offer_setup"),
                           20, true, page);
    column->addWidget(m_heading);
    column->addWidget(note(l10n::tr("refer_and_earn_pick_what_referrers_earn"), page));

    // The fields are all made at this point with the page as parent; the layouts and cards further
    // down give them their place.
    const QString money = currency() + QLatin1Char(' ');
    // clang-format off
    m_name = new ReferAndEarnTextField({l10n::tr("refer_and_earn_campaign_name_required"), l10n::tr("refer_and_earn_weekend_referral_hint"), {}, {}, false}, page);
    m_friend = new ReferAndEarnTextField({l10n::tr("refer_and_earn_friend_gets"), {}, money, {}, true}, page);
    m_referrer = new ReferAndEarnTextField({l10n::tr("refer_and_earn_referrer_gets"), {}, money, {}, true}, page);
    m_percentage = new ReferAndEarnTextField({l10n::tr("refer_and_earn_percentage_off"), {}, {}, QStringLiteral("%"), true}, page);
    m_welcome = new ReferAndEarnTextField({l10n::tr("refer_and_earn_welcome_reward_amount"), l10n::tr("refer_and_earn_enter_amount"), money, {}, true}, page);
    m_friendCount = new ReferAndEarnTextField({l10n::tr("refer_and_earn_after_this_many_friends"), l10n::tr("refer_and_earn_eg_5"), {}, {}, true}, page);
    m_bonus = new ReferAndEarnTextField({l10n::tr("refer_and_earn_give_this_bonus"), l10n::tr("refer_and_earn_enter_amount"), money, {}, true}, page);
    // clang-format on
    m_name->setObjectName(QStringLiteral("campaignName"));
    column->addWidget(m_name);

    // The reward-type cards.
    m_rewardRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_rewardRow->setSpacing(12);
    // Cards and dots are appended in the order of RewardTypeData::all(). refresh() compares their
    // index with the number of the chosen type, so that list must follow the order of the
    // enumeration, starting at 0.
    for (const RewardTypeData &data : RewardTypeData::all()) {
        auto *card = new SelectableCard(page);
        card->setObjectName(QStringLiteral("rewardType_") + QString::number(int(data.type)));
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 12);
        auto *top = new QHBoxLayout;
        top->addWidget(referLabel(data.title, 14, true, card), 1);
        auto *dot = new RadioDot(card);
        top->addWidget(dot);
        inner->addLayout(top);
        auto *subtitle = referLabel(data.subtitle, 12, false, card, QColor::fromRgba(theme::kGrey500));
        // An explicit minimum lets the layout make the label narrower than its text asks for, so
        // the cards can share a tight row.
        subtitle->setMinimumWidth(10);
        inner->addWidget(subtitle);
        // The type is copied into the handler, which runs long after the loop and its element are
        // gone.
        connect(card, &SelectableCard::tapped, this,
                [this, type = data.type] { m_context.campaigns->selectRewardType(type); });
        m_rewardRow->addWidget(card, 1);
        m_rewardCards.append(card);
        m_rewardDots.append(dot);
    }
    column->addLayout(m_rewardRow);

    // The fields of the chosen reward type.
    auto *details = new ReferAndEarnSectionCard(page);
    details->column()->addWidget(referLabel(l10n::tr("refer_and_earn_reward_details"), 15, true, details));
    details->column()->addWidget(dialogparts::divider(details));
    auto *fields = new QWidget(details);
    // The pages are added as money, percentage and free item, and refresh() uses the number of the
    // reward type as the page index. Index 1, for example, shows the percentage, so a new type
    // needs its page at the matching place.
    m_rewardFields = new QStackedLayout(fields);
    auto *moneyFields = new QWidget(fields);
    m_moneyRow = new QBoxLayout(QBoxLayout::LeftToRight, moneyFields);
    m_moneyRow->setContentsMargins(0, 0, 0, 0);
    m_moneyRow->addWidget(m_friend, 1);
    m_moneyRow->addWidget(m_referrer, 1);
    m_rewardFields->addWidget(moneyFields);
    auto *percentFields = new QWidget(fields);
    auto *percentColumn = new QVBoxLayout(percentFields);
    percentColumn->setContentsMargins(0, 0, 0, 0);
    percentColumn->addWidget(m_percentage);
    percentColumn->addWidget(note(l10n::tr("refer_and_earn_set_percentage_discount"), percentFields));
    m_rewardFields->addWidget(percentFields);
    auto *freeFields = new QWidget(fields);
    auto *freeColumn = new QVBoxLayout(freeFields);
    freeColumn->setContentsMargins(0, 0, 0, 0);
    // This widget and its column stay for the life of the form; rebuildFreeItem() replaces just
    // what is inside.
    m_freeItem = new QWidget(freeFields);
    m_freeItem->setObjectName(QStringLiteral("freeItem"));
    m_freeItemColumn = new QVBoxLayout(m_freeItem);
    m_freeItemColumn->setContentsMargins(0, 0, 0, 0);
    freeColumn->addWidget(m_freeItem);
    freeColumn->addWidget(note(l10n::tr("refer_and_earn_select_menu_item_both_free"), freeFields));
    m_rewardFields->addWidget(freeFields);
    details->column()->addWidget(fields);
    column->addWidget(details);

    // The welcome reward and the milestone bonus.
    m_welcome->setParent(nullptr);
    // clang-format off
    m_welcomeCard = new ReferAndEarnToggleSectionCard(l10n::tr("refer_and_earn_welcome_reward"), l10n::tr("refer_and_earn_reward_first_time_scanners"), l10n::tr("refer_and_earn_welcome_reward_desc"), m_welcome, [this](bool on) { m_context.campaigns->toggleWelcomeReward(on); }, page);
    // clang-format on
    m_welcomeCard->setObjectName(QStringLiteral("welcomeCard"));
    column->addWidget(m_welcomeCard);
    // The count and the bonus share one widget, because the toggle card takes a single body to go
    // with its switch.
    auto *milestoneBody = new QWidget;
    auto *milestoneRow = new QHBoxLayout(milestoneBody);
    milestoneRow->setContentsMargins(0, 0, 0, 0);
    milestoneRow->addWidget(m_friendCount, 1);
    milestoneRow->addWidget(m_bonus, 1);
    // clang-format off
    m_milestoneCard = new ReferAndEarnToggleSectionCard(l10n::tr("refer_and_earn_milestone_bonus"), l10n::tr("refer_and_earn_reward_heavy_referrers"), l10n::tr("refer_and_earn_milestone_bonus_desc"), milestoneBody, [this](bool on) { m_context.campaigns->toggleMilestoneBonus(on); }, page);
    // clang-format on
    m_milestoneCard->setObjectName(QStringLiteral("milestoneCard"));
    column->addWidget(m_milestoneCard);
    // The welcome amount, the friend count and the bonus reach the controller with each change of
    // the text, and launch() reads them again. The name, the friend and referrer amounts and the
    // percentage are read at launch alone.
    connect(m_welcome, &ReferAndEarnTextField::textChanged, this,
            [this](const QString &text) { m_context.campaigns->setWelcomeRewardAmount(text); });
    connect(m_friendCount, &ReferAndEarnTextField::textChanged, this,
            [this](const QString &text) { m_context.campaigns->setMilestoneFriendCount(text); });
    connect(m_bonus, &ReferAndEarnTextField::textChanged, this,
            [this](const QString &text) { m_context.campaigns->setMilestoneBonusAmount(text); });

    // The validity.
    column->addWidget(referLabel(l10n::tr("refer_and_earn_offer_validity_reward_availability"), 15, true, page));
    column->addWidget(note(l10n::tr("refer_and_earn_choose_when_reward_available"), page));
    m_validityRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_validityRow->setSpacing(12);
    m_lifetimeCard = new SelectableCard(page);
    m_lifetimeCard->setObjectName(QStringLiteral("lifetimeCard"));
    auto *lifetime = new QVBoxLayout(m_lifetimeCard);
    lifetime->setContentsMargins(14, 12, 14, 12);
    auto *lifetimeTop = new QHBoxLayout;
    m_lifetimeDot = new RadioDot(m_lifetimeCard);
    lifetimeTop->addWidget(m_lifetimeDot);
    lifetimeTop->addWidget(referLabel(l10n::tr("refer_and_earn_available_for_lifetime"), 14, true, m_lifetimeCard), 1);
    lifetime->addLayout(lifetimeTop);
    lifetime->addWidget(note(l10n::tr("refer_and_earn_reward_available_no_expiry"), m_lifetimeCard));
    lifetime->addStretch();
    m_expiryCard = new SelectableCard(page);
    m_expiryCard->setObjectName(QStringLiteral("expiryCard"));
    auto *expiry = new QVBoxLayout(m_expiryCard);
    expiry->setContentsMargins(14, 12, 14, 12);
    auto *expiryTop = new QHBoxLayout;
    m_expiryDot = new RadioDot(m_expiryCard);
    expiryTop->addWidget(m_expiryDot);
    expiryTop->addWidget(referLabel(l10n::tr("refer_and_earn_expires_on_specific_date"), 14, true, m_expiryCard), 1);
    expiry->addLayout(expiryTop);
    expiry->addWidget(note(l10n::tr("refer_and_earn_reward_available_until_selected_date"), m_expiryCard));
    m_expiry = new ReferAndEarnDatePickerField(
        l10n::tr("refer_and_earn_offer_expiry_date_required"),
        [this](std::optional<QDateTime> date) {
            // Choosing a date also ends the lifetime choice. Without this the date would stay
            // hidden, as refresh() passes no date to the field for a lifetime offer.
            m_context.campaigns->setIsLifetime(false);
            m_context.campaigns->setExpiryDate(std::move(date));
        },
        m_expiryCard);
    expiry->addWidget(m_expiry);
    expiry->addWidget(note(l10n::tr("refer_and_earn_after_this_date_offer_no_longer_valid"), m_expiryCard));
    connect(m_lifetimeCard, &SelectableCard::tapped, this, [this] { m_context.campaigns->setIsLifetime(true); });
    connect(m_expiryCard, &SelectableCard::tapped, this, [this] { m_context.campaigns->setIsLifetime(false); });
    m_validityRow->addWidget(m_lifetimeCard, 1);
    m_validityRow->addWidget(m_expiryCard, 1);
    column->addLayout(m_validityRow);

    m_launch = referPrimaryButton(editing ? l10n::tr("refer_and_earn_update_campaign")
                                          : l10n::tr("refer_and_earn_launch_campaign"),
                                  QString(), page);
    m_launch->setObjectName(QStringLiteral("launch"));
    connect(m_launch, &QPushButton::clicked, this, &AddCampaignScreen::launch);
    column->addWidget(m_launch);
    column->addStretch();

    if (editing) {
        // Only the text fields are filled here. The reward type, the switches, the validity and
        // the free item come from the controller through refresh() below.
        const CampaignModel &campaign = *controller.editingCampaign();
        m_name->setText(campaign.campaignName);
        m_friend->setText(fieldAmount(campaign.friendReward));
        m_referrer->setText(fieldAmount(campaign.referrerReward));
        m_percentage->setText(fieldAmount(campaign.percentage));
        m_welcome->setText(fieldAmount(campaign.welcomeRewardAmount));
        m_bonus->setText(fieldAmount(campaign.milestoneRewardAmount));
        // A count below 1 leaves the field empty, in line with fieldAmount(), which shows nothing
        // for an amount of 0.
        m_friendCount->setText(campaign.milestoneReferralCount >= 1 ? QString::number(campaign.milestoneReferralCount)
                                                                    : QString());
    } else {
        // After the first frame, as the list may have left an earlier edit's state.
        const QPointer<ReferAndEarnController> campaigns(m_context.campaigns);
        // The reset waits for the event loop, by which time the changed signal is connected.
        // Passing this as context drops the call if the screen is destroyed first, and the guarded
        // pointer covers a controller that is gone.
        QTimer::singleShot(0, this, [campaigns] {
            if (campaigns)
                campaigns->resetSetupState();
        });
    }
    connect(m_context.campaigns, &ReferAndEarnController::changed, this, &AddCampaignScreen::refresh);
    Responsive::followWindow(this, [this] { applyWidth(); });
    // The two direct calls set the first state, since the connections above report later changes
    // only. They must stay at the end, after the last widget has been made.
    applyWidth();
    refresh();
}

void AddCampaignScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void AddCampaignScreen::applyWidth()
{
    const QBoxLayout::Direction direction =
        Responsive::isMobile(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The reward cards, the money fields and the validity cards stand side by side, or one below
    // the other on a mobile width. This runs on each resize, so a row that already has the right
    // direction is left alone.
    for (QBoxLayout *row : {m_rewardRow, m_moneyRow, m_validityRow})
        if (row->direction() != direction)
            row->setDirection(direction);
}

void AddCampaignScreen::refresh()
{
    const ReferAndEarnController &controller = *m_context.campaigns;
    // The number of the reward type serves twice, as index of the selected card and as index of
    // the page with its fields. The loop visits all the cards, so the one chosen before is cleared
    // in the same pass.
    const int chosen = int(controller.selectedRewardType());
    for (int i = 0; i < m_rewardCards.size(); ++i) {
        m_rewardCards[i]->setSelected(i == chosen);
        m_rewardDots[i]->setSelected(i == chosen);
    }
    if (m_rewardFields->currentIndex() != chosen)
        m_rewardFields->setCurrentIndex(chosen);
    m_welcomeCard->setOn(controller.isWelcomeRewardEnabled());
    m_milestoneCard->setOn(controller.isMilestoneBonusEnabled());
    const bool lifetime = controller.isLifetime();
    m_lifetimeCard->setSelected(lifetime);
    m_lifetimeDot->setSelected(lifetime);
    m_expiryCard->setSelected(!lifetime);
    m_expiryDot->setSelected(!lifetime);
    // A lifetime offer shows no date, even if the controller still holds one from an earlier
    // choice.
    m_expiry->setDate(lifetime ? std::nullopt : controller.expiryDate());
    // The button is busy in the same state in which launch() refuses to start again.
    m_launch->setBusy(controller.setupState() == ViewState::loading);
    rebuildFreeItem();
}

void AddCampaignScreen::rebuildFreeItem()
{
    const std::optional<selectitem::SelectedItem> &item = m_context.campaigns->selectedFreeItem();
    // Where a size was chosen its price replaces the item's own; without an item the 0 is not
    // shown.
    const double price = item ? (item->variant ? item->variant->price : item->item.price) : 0;
    // Key, name and price together identify what is on display. refresh() comes here after every
    // controller change, and the comparison keeps the widgets unless one of the three differs. An
    // empty text stands for no item, so m_freeItemShown must start with some other value for the
    // first call to build the button.
    const QString shown =
        item ? item->selectionKey() + QLatin1Char(',') + item->displayName() + QLatin1Char(',') + QString::number(price)
             : QString();
    if (shown == m_freeItemShown)
        return;
    m_freeItemShown = shown;
    // The old content goes before the new is built, as the column shows either the button or the
    // card.
    clearRows(m_freeItemColumn, 0);
    if (!item) {
        auto *choose = new QPushButton(m_freeItem);
        choose->setObjectName(QStringLiteral("selectFreeItem"));
        AppStyle::setLook(choose, "variant", QStringLiteral("itemPickerBox"));
        choose->setMinimumHeight(96);
        auto *inside = new QVBoxLayout(choose);
        inside->setSpacing(2);
        const QColor teal = QColor::fromRgba(theme::kBrandTeal);
        // clang-format off
        for (QLabel *line : {referLabel(QStringLiteral("+"), 22, true, choose, teal), referLabel(l10n::tr("refer_and_earn_select_free_item"), 14, true, choose, teal), referLabel(l10n::tr("refer_and_earn_choose_menu_item_reward"), 12, false, choose, QColor::fromRgba(theme::kGrey500))}) {
            // clang-format on
            line->setAlignment(Qt::AlignCenter);
            // The labels lie on top of the button and would otherwise be what the mouse hits;
            // letting events through makes the whole box clickable.
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(line);
        }
        connect(choose, &QPushButton::clicked, this, &AddCampaignScreen::pickFreeItem);
        m_freeItemColumn->addWidget(choose);
        return;
    }
    auto *card = new ReferAndEarnSectionCard(m_freeItem);
    card->setObjectName(QStringLiteral("freeItemCard"));
    auto *line = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(referLabel(item->item.itemName, 14, true, card));
    auto *details = new QHBoxLayout;
    // The size chip needs a variant with a name; an item without sizes shows just its price in
    // this row.
    if (item->variant && !item->variant->sizeName.isEmpty()) {
        auto *size = referLabel(item->variant->sizeName, 12, true, card, QColor::fromRgba(theme::kBrandTeal));
        AppStyle::setLook(size, "role", QStringLiteral("previewChip"));
        details->addWidget(size);
    }
    details->addWidget(referLabel(currency() + QLatin1Char(' ') + QString::number(price, 'f', 0), 13, false, card));
    details->addStretch();
    texts->addLayout(details);
    line->addLayout(texts, 1);
    auto *edit = new ActionIcon(ActionIcon::Glyph::edit, QColor::fromRgba(theme::kBrandTeal), card);
    edit->setObjectName(QStringLiteral("changeFreeItem"));
    connect(edit, &ActionIcon::clicked, this, &AddCampaignScreen::pickFreeItem);
    line->addWidget(edit);
    auto *remove = new ActionIcon(ActionIcon::Glyph::remove, QColor::fromRgba(kReferDeleteRed), card);
    remove->setObjectName(QStringLiteral("removeFreeItem"));
    // Only the controller is told. The card gives way to the selection button when refresh() next
    // runs and finds no item.
    connect(remove, &ActionIcon::clicked, this, [this] { m_context.campaigns->setSelectedFreeItem(std::nullopt); });
    line->addWidget(remove);
    card->column()->addLayout(line);
    m_freeItemColumn->addWidget(card);
}

void AddCampaignScreen::pickFreeItem()
{
    // The flag keeps a second click from opening another picker while one is open, and without a
    // menu provider there is nothing to pick from.
    if (m_picking || !m_context.menu)
        return;
    m_picking = true;
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine's
    // frame, while captures would live in the closure, which is destroyed when this method returns
    // and the picker is still open.
    const auto picking = [](QPointer<AddCampaignScreen> self, ReferAndEarnContext context,
                            std::optional<QList<selectitem::SelectedItem>> chosen) -> QCoro::Task<> {
        auto opening = SelectItemScreen::open(*context.menu, l10n::tr("refer_and_earn_select_free_item"), chosen, true);
        const std::optional<QList<selectitem::SelectedItem>> result = co_await std::move(opening);
        // The screen may have been closed during the wait. In that case its flag must not be
        // touched, and the choice is dropped.
        if (!self)
            co_return;
        // The flag is cleared before the result is examined, so leaving the picker without a
        // choice also allows the next attempt.
        self->m_picking = false;
        // No result or an empty list keeps the item chosen before; of several items the first is
        // taken.
        if (result && !result->isEmpty())
            context.campaigns->setSelectedFreeItem(result->first());
    };
    const std::optional<selectitem::SelectedItem> &current = m_context.campaigns->selectedFreeItem();
    // The current item is passed as a list of one, so the picker receives the earlier choice;
    // without one it gets no list at all.
    auto running = picking(QPointer<AddCampaignScreen>(this), m_context,
                           current ? std::optional<QList<selectitem::SelectedItem>>({*current}) : std::nullopt);
    // The task is dropped without being awaited. A QCoro coroutine keeps running after its task
    // object is gone, so the picker's result still arrives.
    Q_UNUSED(running);
}

void AddCampaignScreen::launch()
{
    // Checked here as well as shown on the button, so that a launch in progress can't be started a
    // second time and send the campaign twice.
    if (m_context.campaigns->setupState() == ViewState::loading)
        return;
    // The members are filled by position: name, friend, bonus, friend count, percentage, referrer,
    // welcome. They are all texts, so the compiler wouldn't notice two of them swapped, and the
    // amounts would end up in the wrong place.
    CampaignFormTexts texts{m_name->text(),       m_friend->text(),   m_bonus->text(),  m_friendCount->text(),
                            m_percentage->text(), m_referrer->text(), m_welcome->text()};
    const QPointer<AddCampaignScreen> self(this);
    auto running = m_context.campaigns->launchCampaign(std::move(texts), [self] {
        // The screen may be gone when the controller runs this callback, hence the check. Pages
        // above this one are closed first, and pop() then removes the screen itself; it is skipped
        // when popUntil() returns false, so that no other page is closed in its place.
        if (self)
            navigatorKey().popUntil(self) && navigatorKey().pop();
    });
    Q_UNUSED(running);
}

}   // namespace referearn
