/*
 * Shows the shop's payout accounts as cards and lets the user choose which one is connected. Each
 * changed() from the provider runs a refresh that picks the loader, the empty notice or the cards,
 * rebuilds the cards only if needed, and then updates the buttons' busy state. A click goes to the
 * provider, whose signal brings the new state back, so the screen never edits account data itself.
 * The list is fetched once, on the first show, and crossing the mobile width lays the cards out
 * again.
 */
#include "admin_module/online_order_payout/view/online_order_payout_detail_screen.h"

#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"
#include "admin_module/online_order_payout/view/payout_field_rules.h"
#include "localization/app_localizations.h"
#include "settings/view/scroll_page.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace payout {

namespace {

struct PayoutDetailItem {
    QString label;
    QString value;
};

// The eight items of a card; the account number, PAN and GST masked.
QList<PayoutDetailItem> detailsOf(const RazorpayBankDetailModel &account)
{
    const auto shown = [](const QString &value) { return rules::formatValue(value); };
    // Masking comes first, so formatValue and the label only ever receive the masked text.
    const auto hidden = [](const QString &value) { return rules::formatValue(rules::masked(value)); };
    // rebuild() places these by index, so their order is the layout: the first shares its row with
    // the button on narrow screens and the eighth takes a full row there.
    return {
        {l10n::tr("setting_beneficiary_name"), shown(account.beneficiaryName)},
        {l10n::tr("setting_account_number"), hidden(account.accountNumber)},
        {l10n::tr("setting_ifsc_code"), shown(account.ifscCode)},
        {l10n::tr("setting_pan"), hidden(account.pan)},
        {l10n::tr("setting_gst"), hidden(account.gst)},
        {l10n::tr("setting_business_name"), shown(account.customerFacingBusinessName)},
        {l10n::tr("setting_phone"), shown(account.phone)},
        {l10n::tr("setting_city"), shown(account.city)},
    };
}

QWidget *cell(const PayoutDetailItem &item, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *label = new QLabel(item.label.toUpper(), box);
    AppTextStyles::semiBold(11, theme::color(theme::kGrey500)).applyTo(label);
    column->addWidget(label);
    auto *value = new QLabel(item.value, box);
    // shownValues() finds the value labels by this name, which keeps the caption above out of its
    // result.
    value->setObjectName(QStringLiteral("payoutValue"));
    value->setWordWrap(true);
    value->setMaximumHeight(value->fontMetrics().lineSpacing() * 2 + 4);
    AppTextStyles::semiBold(14).applyTo(value);
    column->addWidget(value);
    return box;
}

}   // namespace

OnlineOrderPayoutDetailScreen::OnlineOrderPayoutDetailScreen(OnlineOrderPayoutProvider &payouts, QWidget *parent)
    : QWidget(parent), m_payouts(payouts)
{
    setObjectName(QStringLiteral("OnlineOrderPayoutDetailScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = std::make_unique<settings::SettingsAppBars>(l10n::tr("setting_payout_account_details"), column, this);
    const settings::ScrollPage page = settings::addScrollPage(column, this, 16);
    m_pages = page.pages;
    m_cardsHost = page.body;
    m_cards = page.content;
    m_empty = new QLabel(l10n::tr("setting_no_account_details_found"), this);
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_empty);
    // Between the loader and the cards.
    m_pages->insertWidget(1, m_empty);
    // refresh() runs once directly as well, because the provider may already hold a list from
    // before this screen existed and would not signal it again.
    connect(&m_payouts, &OnlineOrderPayoutProvider::changed, this, &OnlineOrderPayoutDetailScreen::refresh);
    refresh();
}

// Defined here, where SettingsAppBars is a complete type, as deleting it through the smart pointer
// requires.
OnlineOrderPayoutDetailScreen::~OnlineOrderPayoutDetailScreen() = default;

bool OnlineOrderPayoutDetailScreen::isLoaderShown() const
{
    // Page 0 is the loader, page 1 the empty notice and page 2 the cards; refresh() uses the same
    // numbers.
    return m_pages->currentIndex() == 0;
}

// Walks the layout and not the host's children, so cards already taken out and waiting for
// deletion are not found. The closing stretch has no widget and is skipped, as is a card without a
// button.
QList<BusyButton *> OnlineOrderPayoutDetailScreen::statusButtons() const
{
    QList<BusyButton *> buttons;
    for (int i = 0; i < m_cards->count(); ++i)
        if (QWidget *card = m_cards->itemAt(i)->widget())
            if (auto *button = card->findChild<BusyButton *>(QStringLiteral("statusButton")))
                buttons.append(button);
    return buttons;
}

QStringList OnlineOrderPayoutDetailScreen::shownValues(int position) const
{
    QStringList values;
    QLayoutItem *item = m_cards->itemAt(position);
    // A position outside the layout gives no item, and the stretch after the last card gives an
    // item without a widget; both return an empty list.
    if (!item || !item->widget())
        return values;
    for (QLabel *value : item->widget()->findChildren<QLabel *>(QStringLiteral("payoutValue")))
        values.append(value->text());
    return values;
}

void OnlineOrderPayoutDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_narrow = Responsive::isMobile(this);
    m_bars->showFor(m_narrow);
    // A widget gets a show event each time it is shown again, so the flag keeps the fetch to the
    // first one.
    if (m_opened)
        return;
    m_opened = true;
    // fetchBankList emits changed() as soon as it starts, which would run refresh() inside the
    // show event; the zero timer puts it off to the event loop. With this screen as the timer's
    // context, the fetch is dropped if the screen is destroyed before then.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_payouts.fetchBankList(), &m_payouts, [] {}); });
}

void OnlineOrderPayoutDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = Responsive::isMobile(this);
    m_bars->showFor(narrow);
    if (narrow != m_narrow) {
        m_narrow = narrow;
        // The width is not part of the key, so clearing the key is what makes refresh() build the
        // cards in the other layout. With no accounts the new key is empty too and nothing is
        // rebuilt.
        m_shownKey.clear();
        refresh();
    }
}

void OnlineOrderPayoutDetailScreen::refresh()
{
    const QList<RazorpayBankDetailModel> accounts = m_payouts.bankList().value_or(QList<RazorpayBankDetailModel>());
    if (m_payouts.isBankListLoading())
        m_pages->setCurrentIndex(0);
    else
        m_pages->setCurrentIndex(accounts.isEmpty() ? 1 : 2);
    // The cards are built again only when the accounts or their statuses change.
    QString key;
    // Two accounts give a key such as "7:created;9:disconnected;". changed() also fires for
    // loading flags and form fields, and an equal key spares a rebuild then.
    for (const RazorpayBankDetailModel &account : accounts)
        key += QString::number(account.id) + QLatin1Char(':') + account.accountStatus + QLatin1Char(';');
    if (key != m_shownKey) {
        m_shownKey = key;
        rebuild();
    }
    // Runs even when the cards stay, since the busy state is not in the key, and after a rebuild,
    // since new buttons know nothing of a connection in progress.
    refreshButtons();
}

void OnlineOrderPayoutDetailScreen::rebuild()
{
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        // Taking an item out of the layout and deleting it does not delete its widget, so both are
        // released. deleteLater keeps a card alive until control is back in the event loop, in
        // case the signal of its own button is still being delivered.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<RazorpayBankDetailModel> accounts = m_payouts.bankList().value_or(QList<RazorpayBankDetailModel>());
    // Runs backwards, so the last account of the list is the top card: three accounts appear as 2,
    // 1, 0. The index is signed, so it can reach -1 and an empty list skips the loop.
    for (qsizetype i = accounts.size() - 1; i >= 0; --i) {
        const RazorpayBankDetailModel &account = accounts.at(i);
        auto *card = new QFrame(m_cardsHost);
        card->setObjectName(QStringLiteral("payoutCard"));
        card->setFrameShape(QFrame::StyledPanel);
        AppStyle::setLook(card, "role", QStringLiteral("panel"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 14, 12);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(14);
        grid->setVerticalSpacing(10);
        const QList<PayoutDetailItem> items = detailsOf(account);
        BusyButton *button = nullptr;
        // A single account gets no button, as there is no other one to switch to.
        if (accounts.size() > 1) {
            const bool connected = account.isConnected();
            button = new BusyButton(l10n::tr(connected ? "setting_disconnect" : "setting_connect"),
                                    connected ? QStringLiteral("danger") : QStringLiteral("primary"), card);
            button->setObjectName(QStringLiteral("statusButton"));
            button->setProperty("accountId", account.id);
            button->setFixedSize(m_narrow ? QSize(120, 38) : QSize(160, 45));
            // The click handler outlives this local list, so it captures the id and the connected
            // flag by value. The flag stays right because a status change alters the key and
            // builds new buttons.
            const QString id = QString::number(account.id);
            connect(button, &QPushButton::clicked, this, [this, connected, id] {
                if (m_payouts.isConnecting())
                    return;
                // A connected account is replaced by connecting another one, so this click only
                // explains that and sends nothing.
                if (connected) {
                    CustomToast::showFailedCustomToast(
                        l10n::tr("setting_already_connected_please_select_another_account_to_activate"));
                    return;
                }
                QCoro::connect(m_payouts.razorpayConnectAccount(id), &m_payouts, [] {});
            });
        }
        // Three columns: the first item spans two of them beside the button, the next six go in
        // pairs with the right one spanning two, and the eighth spans all three.
        if (m_narrow) {
            grid->addWidget(cell(items.at(0), card), 0, 0, 1, 2);
            if (button)
                grid->addWidget(button, 0, 2, Qt::AlignRight);
            grid->addWidget(cell(items.at(1), card), 1, 0);
            grid->addWidget(cell(items.at(2), card), 1, 1, 1, 2);
            grid->addWidget(cell(items.at(3), card), 2, 0);
            grid->addWidget(cell(items.at(4), card), 2, 1, 1, 2);
            grid->addWidget(cell(items.at(5), card), 3, 0);
            grid->addWidget(cell(items.at(6), card), 3, 1, 1, 2);
            grid->addWidget(cell(items.at(7), card), 4, 0, 1, 3);
            row->addLayout(grid, 1);
        } else {
            const int stretch[] = {3, 3, 2, 2};
            // Two rows of four: position 5 lands in row 1, column 1. The stretches 3, 3, 2, 2 give
            // the first two columns the larger share of spare width.
            for (int position = 0; position < 8; ++position)
                grid->addWidget(cell(items.at(position), card), position / 4, position % 4);
            for (int columnIndex = 0; columnIndex < 4; ++columnIndex)
                grid->setColumnStretch(columnIndex, stretch[columnIndex]);
            row->addLayout(grid, 1);
            // Outside the grid on wide screens, so the button is centred on the height of the
            // whole card.
            if (button)
                row->addWidget(button, 0, Qt::AlignVCenter);
        }
        m_cards->addWidget(card);
    }
    // Takes up the spare height below, so a few cards stay at the top. The loop at the start of
    // the next rebuild removes it with the cards.
    m_cards->addStretch(1);
}

void OnlineOrderPayoutDetailScreen::refreshButtons()
{
    for (BusyButton *button : statusButtons()) {
        // Matches the provider's id with the one rebuild() stored on the button. While a
        // connection runs every button is disabled but only the matching one shows as busy; an id
        // the provider could not parse leaves none busy.
        const bool mine = m_payouts.connectingAccountId()
                          && *m_payouts.connectingAccountId() == button->property("accountId").toLongLong();
        button->setBusy(m_payouts.isConnecting() && mine);
        button->setEnabled(!m_payouts.isConnecting());
    }
}

}   // namespace payout
