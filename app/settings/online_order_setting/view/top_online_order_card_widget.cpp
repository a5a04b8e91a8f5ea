/*
 * Arranges setting cards in a grid and ties their controls to a shared provider and to this
 * device's stored preferences. A flipped switch or chosen tip type becomes a provider call, and
 * the provider's changed signal leads to refresh(), which sets the controls from the current
 * values. The choice to convert orders and the saving state of the minutes live in the widget
 * itself, so their handlers call refresh() directly. relayout() places the cards separately from
 * that, in one column on a phone and two otherwise. The provider is held by reference and must
 * outlive the widget and its requests.
 */
#include "settings/online_order_setting/view/top_online_order_card_widget.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/view/common_widgets.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace onlineordersetting {

namespace {

QFrame *whiteCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("role", QStringLiteral("settingInlineCard"));
    return card;
}

// A card of one fixed height: the title at the left, the switch at the right.
QFrame *switchCard(const QString &title, BusySwitch *control, QWidget *parent)
{
    QFrame *card = whiteCard(parent);
    card->setFixedHeight(60);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 6, 16, 6);
    auto *label = new QLabel(title, card);
    label->setWordWrap(true);
    // Lets a long title wrap to about two lines and no further, so that it fits the fixed height.
    // With a line spacing of 18 the limit is 18 * 2 + 4 = 40, inside the 48 left of the card's 60
    // after its margins.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 4);
    AppTextStyles::semiBold(14).applyTo(label);
    row->addWidget(label, 1);
    // The switch was created under the page; moving it here makes the card its owner.
    control->setParent(card);
    row->addWidget(control);
    return card;
}

}   // namespace

// The stored choice replaces the member's default of true before the first refresh(). The order in
// which cards are appended to m_cards below is their order in the grid.
TopOnlineOrderCardWidget::TopOnlineOrderCardWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_convertToPOS(AppPref::getIsConvertToPOS())
{
    setObjectName(QStringLiteral("TopOnlineOrderCardWidget"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);

    m_online = new BusySwitch(QStringLiteral("onlineOrdersSwitch"), this);
    // The provider takes this status as a number, hence the change from bool to 1 or 0.
    connect(m_online, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.setOnlineOrderStatusAPI(on ? 1 : 0);
        Q_UNUSED(sending);
    });
    m_cards.append(switchCard(l10n::tr("setting_enable_online_orders"), m_online, this));

    m_convert = new BusySwitch(QStringLiteral("convertToPosSwitch"), this);
    // This device's choice: stored at once, nothing sent.
    connect(m_convert, &BusySwitch::flipped, this, [this](bool on) {
        // The member is set before storing, and refresh() reads the member, so the switch does not
        // have to wait for the store to finish. The explicit refresh() is needed because no
        // provider call is made here that could lead to one.
        m_convertToPOS = on;
        auto storing = AppPref::setIsConvertToPOS(on);
        Q_UNUSED(storing);
        refresh();
    });
    m_cards.append(switchCard(l10n::tr("setting_convert_online_orders_to_pos"), m_convert, this));

    m_dailyEmail = new BusySwitch(QStringLiteral("dailyEmailSwitch"), this);
    connect(m_dailyEmail, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.dailyOrderSummaryEmailUpdate(on);
        Q_UNUSED(sending);
    });
    m_cards.append(switchCard(l10n::tr("setting_daily_order_summary_email"), m_dailyEmail, this));

    m_login = new BusySwitch(QStringLiteral("loginRequiredSwitch"), this);
    connect(m_login, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.setLoginRequiredAPI(on);
        Q_UNUSED(sending);
    });
    m_cards.append(switchCard(l10n::tr("setting_required_online_order_login"), m_login, this));

    // Tip: the switch, then the type while tips are on.
    QFrame *tipCard = whiteCard(this);
    auto *tipColumn = new QVBoxLayout(tipCard);
    tipColumn->setContentsMargins(16, 10, 16, 10);
    auto *tipRow = new QHBoxLayout;
    auto *tipTitle = new QLabel(l10n::tr("setting_enable_tip"), tipCard);
    AppTextStyles::semiBold(14).applyTo(tipTitle);
    tipRow->addWidget(tipTitle, 1);
    m_tip = new BusySwitch(QStringLiteral("tipSwitch"), tipCard);
    // updateTipSetting() takes the switch and the type as two optionals. std::nullopt marks the
    // one that is not being changed: the type here, the switch in the handler of the type buttons.
    connect(m_tip, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.updateTipSetting(on, std::nullopt);
        Q_UNUSED(sending);
    });
    tipRow->addWidget(m_tip);
    tipColumn->addLayout(tipRow);
    // One widget around the title, spinner and options, so that a single setVisible() in refresh()
    // shows or hides them together.
    m_tipTypeBlock = new QWidget(tipCard);
    auto *typeRow = new QHBoxLayout(m_tipTypeBlock);
    typeRow->setContentsMargins(0, 6, 0, 0);
    auto *typeTitle = new QLabel(l10n::tr("setting_tip_type"), m_tipTypeBlock);
    typeRow->addWidget(typeTitle);
    m_tipTypeSpinner = new ProgressSpinner(14, accentColour(), m_tipTypeBlock);
    typeRow->addWidget(m_tipTypeSpinner);
    m_tipTypes = new QButtonGroup(this);
    // The position in this list is the tip type's number and also the button's id in the group, so
    // Percentage is 1. Reordering the names would change which type is sent and which one is
    // marked.
    const char *const names[] = {"Flat", "Percentage", "Both"};
    for (int type = 0; type < 3; ++type) {
        auto *option = new QRadioButton(QString::fromLatin1(names[type]), m_tipTypeBlock);
        option->setObjectName(QStringLiteral("tipType%1").arg(type));
        m_tipTypes->addButton(option, type);
        typeRow->addWidget(option);
    }
    typeRow->addStretch(1);
    // idClicked comes from the user's clicks and not from setChecked(), so refresh() cannot set
    // this handler off again. By now the click has moved the mark already. With type 0 in the
    // provider and a click on 2, refresh() puts the mark back on 0, then 2 is sent. A click while
    // a type is still being sent is dropped.
    connect(m_tipTypes, &QButtonGroup::idClicked, this, [this](int type) {
        refresh();   // the option moves once the server has it
        if (m_provider.tipTypeBusy())
            return;
        auto sending = m_provider.updateTipSetting(std::nullopt, type);
        Q_UNUSED(sending);
    });
    tipColumn->addWidget(m_tipTypeBlock);
    m_cards.append(tipCard);

    // Missed-order minutes.
    QFrame *missedCard = whiteCard(this);
    auto *missedRow = new QHBoxLayout(missedCard);
    missedRow->setContentsMargins(16, 10, 16, 10);
    auto *missedTitle = new QLabel(l10n::tr("setting_missed_order_time"), missedCard);
    missedTitle->setWordWrap(true);
    AppTextStyles::semiBold(14).applyTo(missedTitle);
    missedRow->addWidget(missedTitle);
    m_missedTime = new CommonTextField(QStringLiteral("missedOrderTimeField"), QStringLiteral("e.g. 5"), missedCard);
    // Allows up to three digits, and also an empty field, which is why onSetTapped() checks the
    // text again.
    m_missedTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_missedTime));
    m_missedTime->setMaxLength(3);
    // The text is filled in here and not in refresh(), so a change signalled by the provider does
    // not overwrite what is being typed.
    m_missedTime->setText(QString::number(AppPref::getMissedOrderTime()));
    missedRow->addWidget(m_missedTime, 1);
    missedRow->addWidget(new QLabel(l10n::tr("setting_min"), missedCard));
    m_set = new BusyButton(l10n::tr("setting_set"), QStringLiteral("primary"), missedCard);
    m_set->setObjectName(QStringLiteral("missedOrderTimeSet"));
    m_set->setMinimumHeight(36);
    connect(m_set, &QPushButton::clicked, this, &TopOnlineOrderCardWidget::onSetTapped);
    missedRow->addWidget(m_set);
    m_cards.append(missedCard);

    connect(&m_provider, &OnlineOrdersSettingsProvider::changed, this, &TopOnlineOrderCardWidget::refresh);
    Responsive::followWindow(this, [this] { relayout(); });
    // The cards have no place in the grid until this first call.
    relayout();
    refresh();
}

void TopOnlineOrderCardWidget::relayout()
{
    const bool phone = Responsive::isMobile(this);
    // The count is what lets the first call through on a wide window: m_phone starts as false and
    // already matches, but the grid is still empty. Later calls stop here unless the kind of
    // layout has changed.
    if (phone == m_phone && m_grid->count() == m_cards.size())
        return;
    m_phone = phone;
    // Takes the cards out of the layout without deleting them. Adding them again without this
    // would leave each card in the grid twice, and the count above would no longer match.
    for (QWidget *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // A phone gets one card per row across both columns. Otherwise two share a row: card 4, the
    // tip card, goes to row 4 / 2 = 2 and column 4 % 2 = 0. Top alignment keeps its neighbour from
    // stretching when the tip types make it taller.
    for (int i = 0; i < m_cards.size(); ++i) {
        if (phone)
            m_grid->addWidget(m_cards.at(i), i, 0, 1, 2);
        else
            m_grid->addWidget(m_cards.at(i), i / 2, i % 2, Qt::AlignTop);
    }
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
}

void TopOnlineOrderCardWidget::refresh()
{
    // This value comes from the stored preference while its busy flag comes from the provider. The
    // convert switch below is never busy, as it sends nothing.
    m_online->showValue(AppPref::getIsOnlineOrderEnabled(), m_provider.onlineStatusBusy());
    m_convert->showValue(m_convertToPOS, false);
    m_dailyEmail->showValue(m_provider.dailyEmail(), m_provider.dailyEmailBusy());
    m_login->showValue(m_provider.loginRequired(), m_provider.loginBusy());
    m_tip->showValue(m_provider.tipsEnabled(), m_provider.tipSwitchBusy());
    m_tipTypeBlock->setVisible(m_provider.tipsEnabled());
    m_tipTypeSpinner->setVisible(m_provider.tipTypeBusy());
    // The options are locked while a type is being sent, so a second choice cannot overtake the
    // first. Checking the provider's type also clears the mark on another option, since the group
    // allows one at a time.
    for (QAbstractButton *option : m_tipTypes->buttons()) {
        const int type = m_tipTypes->id(option);
        const bool selected = type == m_provider.tipType();
        option->setChecked(selected);
        option->setEnabled(!m_provider.tipTypeBusy());
        option->setStyleSheet(selected ? QStringLiteral("color: #0AA89E; font-weight: bold;") : QString());
    }
    m_missedTime->setEnabled(!m_isSaving);
    m_set->setBusy(m_isSaving);
}

void TopOnlineOrderCardWidget::onSetTapped()
{
    // toInt() reports failure for an empty field, while 0 and 000 are read but fall below 1; both
    // cases bring back the stored minutes. Leading zeros do no harm: 007 is sent as 7.
    bool read = false;
    const int minutes = m_missedTime->text().trimmed().toInt(&read);
    if (!read || minutes < 1) {
        m_missedTime->setText(QString::number(AppPref::getMissedOrderTime()));
        return;
    }
    // Set before the request starts, so that refresh() locks the field and shows the button busy
    // for as long as it runs.
    m_isSaving = true;
    refresh();
    const QPointer<TopOnlineOrderCardWidget> self(this);
    // The lambda captures nothing and takes what it needs as parameters, because those are kept in
    // the coroutine's frame. The lambda object is gone after this statement, and captures would go
    // with it while the request is still waiting. The provider is passed by reference.
    [](QPointer<TopOnlineOrderCardWidget> page, OnlineOrdersSettingsProvider &provider, int value) -> QCoro::Task<> {
        auto saving = provider.setMissedOrderTimeAPI(value);
        co_await std::move(saving);
        // The page can be destroyed during the wait; the QPointer is then null and no member may
        // be touched. Otherwise the field and button are released whatever the outcome was.
        if (!page)
            co_return;
        page->m_isSaving = false;
        page->refresh();
    }(self, m_provider, minutes);
}

}   // namespace onlineordersetting
