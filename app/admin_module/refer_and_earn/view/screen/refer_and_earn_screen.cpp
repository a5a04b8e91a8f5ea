/*
 * Shows the campaign list and starts what can be done with a campaign: add, edit, switch, delete
 * and view its QR standee. The first show event starts the loads; from then on the controllers'
 * changed signals call refresh, which picks one of four stacked pages and rebuilds the rows if
 * their signature differs. Rows are tables lines on wide windows and cards on phones, with shared
 * action and QR buttons. Slow actions run as coroutines that check, before pushing a page, that
 * this screen still exists and is the current one.
 */
#include "admin_module/refer_and_earn/view/screen/refer_and_earn_screen.h"

#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"
#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"
#include "admin_module/refer_and_earn/view/screen/add_campaign_screen.h"
#include "admin_module/refer_and_earn/view/screen/qr_standee_screen.h"
#include "admin_module/refer_and_earn/view/widget/refer_and_earn/refer_and_earn_widgets.h"
#include "core/select_item/select_item_provider.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_pagination.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace referearn {

namespace {

// A campaign's stored reward type, as the owner reads it.
QString rewardTypeText(const QString &stored)
{
    if (stored == QLatin1String("Money Off"))
        return l10n::tr("refer_and_earn_money_off");
    if (stored == QLatin1String("Percentage Off"))
        return l10n::tr("refer_and_earn_percentage_off");
    if (stored == QLatin1String("Free Item"))
        return l10n::tr("refer_and_earn_free_item");
    // An unknown type is shown as stored, so a new kind of reward still gets a readable cell.
    return stored;
}

// The context is taken by value because a coroutine outlives the call that started it; the copy
// lives in its frame, and a reference could dangle after the first suspension.
QCoro::Task<> openingLoads(ReferAndEarnContext context)
{
    // Started together: the menu fills a free item when a campaign is edited.
    auto campaigns = context.campaigns->loadCampaigns();
    // Optional because the menu provider may be null, in which case there is no second task to
    // wait for.
    std::optional<QCoro::Task<>> menu;
    if (context.menu)
        menu = context.menu->fetchMenu();
    // Both tasks are already running, so waiting for the campaigns first does not delay the menu.
    co_await std::move(campaigns);
    if (menu)
        co_await std::move(*menu);
}

QPushButton *tealButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("+  ") + text, parent);
    AppStyle::setLook(button, "variant", QStringLiteral("primary"));
    button->setMinimumHeight(42);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The fixed box keeps the place of an action icon while its work runs. The sizes fit exactly: 32
// less two margins of 6 leaves 20, the spinner's size.
QWidget *spinnerBox(QColor colour, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(32, 32);
    auto *centre = new QHBoxLayout(box);
    centre->setContentsMargins(6, 6, 6, 6);
    centre->addWidget(new ProgressSpinner(20, colour, box));
    return box;
}

QLabel *cell(const QString &text, bool header, QWidget *parent)
{
    // Body cells use black at alpha 204 of 255, which is 80 percent, so the fully black headings
    // stand out.
    auto *label = referLabel(text, 13, true, parent, header ? QColor(Qt::black) : QColor(0, 0, 0, 204));
    label->setWordWrap(true);
    return label;
}

}   // namespace

// Builds the four pages once and connects them. Rows are not made here: the closing refresh call
// chooses the page and fills the list from whatever the controller already holds.
ReferAndEarnScreen::ReferAndEarnScreen(ReferAndEarnContext context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addReferAppBars(column, this, l10n::tr("refer_and_earn_title"), true);

    auto *body = new QWidget(this);
    m_pages = new QStackedLayout(body);
    // Pages are chosen by casting the Page enum to an index, so the order of these additions
    // (loader, blank, empty, list) has to agree with the enum's values.
    m_pages->addWidget(commonLoader(body));
    m_pages->addWidget(new QWidget(body));

    auto *empty = new QWidget(body);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    auto *picture = new QLabel(empty);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/empty_campaign.svg"), QSize(160, 140)));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *emptyTitle = referLabel(l10n::tr("refer_and_earn_no_campaign_added"), 18, true, empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto *emptyText =
        referLabel(l10n::tr("refer_and_earn_create_your_first_campaign"), 14, false, empty, QColor(Qt::gray));
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setFixedWidth(300);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    auto *emptyAdd = tealButton(l10n::tr("refer_and_earn_add_campaign"), empty);
    emptyAdd->setObjectName(QStringLiteral("emptyAdd"));
    connect(emptyAdd, &QPushButton::clicked, this, &ReferAndEarnScreen::addCampaign);
    emptyColumn->addWidget(emptyAdd, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_pages->addWidget(empty);

    auto *list = new QWidget(body);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(16, 16, 16, 16);
    listColumn->setSpacing(16);
    auto *top = new QHBoxLayout;
    m_filter = new QComboBox(list);
    m_filter->setObjectName(QStringLiteral("rewardFilter"));
    AppStyle::setLook(m_filter, "variant", QStringLiteral("dropdownBox"));
    m_filter->setMinimumHeight(45);
    m_filter->setMinimumWidth(180);
    // clang-format off
    m_filter->addItem(l10n::tr("refer_and_earn_all"), QStringLiteral("All"));
    // The visible text is translated, while the item data keeps the untranslated stored value. The
    // filter handler and findData in refresh work with the data, so filtering does not depend on
    // the language.
    m_filter->addItem(l10n::tr("refer_and_earn_money_off"), QStringLiteral("Money Off"));
    m_filter->addItem(l10n::tr("refer_and_earn_percentage_off"), QStringLiteral("Percentage Off"));
    m_filter->addItem(l10n::tr("refer_and_earn_free_item"), QStringLiteral("Free Item"));
    // clang-format on
    connect(m_filter, &QComboBox::activated, this,
            [this](int index) { m_context.campaigns->setSelectedFilter(m_filter->itemData(index).toString()); });
    top->addWidget(m_filter);
    top->addStretch();
    m_add = tealButton(l10n::tr("refer_and_earn_add_campaign"), list);
    m_add->setObjectName(QStringLiteral("addCampaign"));
    connect(m_add, &QPushButton::clicked, this, &ReferAndEarnScreen::addCampaign);
    top->addWidget(m_add);
    listColumn->addLayout(top);

    auto *table = new QFrame(list);
    AppStyle::setLook(table, "role", QStringLiteral("serviceCard"));
    table->setAttribute(Qt::WA_StyledBackground);
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    m_header = new QWidget(table);
    AppStyle::setLook(m_header, "role", QStringLiteral("serviceBand"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setMinimumHeight(46);
    // The column stretches 2, 1, 2, 1, 2 and the side margins of 12 are repeated in makeRow.
    // Change both together, or headings and cells no longer line up. Of 800 pixels, spacing aside,
    // the columns get 200, 100, 200, 100 and 200.
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    // clang-format off
    headerRow->addWidget(cell(l10n::tr("refer_and_earn_campaign_name"), true, m_header), 2);
    headerRow->addWidget(cell(l10n::tr("refer_and_earn_reward_type"), true, m_header), 1);
    headerRow->addWidget(cell(l10n::tr("refer_and_earn_description"), true, m_header), 2);
    headerRow->addWidget(cell(l10n::tr("refer_and_earn_qr"), true, m_header), 1);
    headerRow->addWidget(cell(l10n::tr("action"), true, m_header), 2);
    // clang-format on
    tableColumn->addWidget(m_header);
    auto *rows = new QWidget(table);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // Takes up the spare height so that a short list stays at the top. rebuildRows inserts its
    // widgets from index 0, ahead of this stretch.
    m_rows->addStretch();
    auto *scroll = new QScrollArea(table);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows);
    tableColumn->addWidget(scroll, 1);
    listColumn->addWidget(table, 1);
    // These first numbers hold just until refresh passes the controller's page, page count and
    // record count. Choosing a page goes to the controller, and the pager follows from its state.
    m_pager = new CustomPagination(
        1, 1, 0, 10, [this](int page) { m_context.campaigns->setPage(page); }, list);
    listColumn->addWidget(m_pager);
    m_pages->addWidget(list);
    column->addWidget(body, 1);

    connect(m_context.campaigns, &ReferAndEarnController::changed, this, &ReferAndEarnScreen::refresh);
    // The standee controller is optional. Its changes matter to the list because the campaign
    // being prepared shows a loading state on its QR button.
    if (m_context.standee)
        connect(m_context.standee, &QrStandeeController::changed, this, &ReferAndEarnScreen::refresh);
    // A resize can cross the phone limit, and the layout letter in the signature then makes
    // refresh swap rows for cards.
    Responsive::followWindow(this, [this] { refresh(); });
    refresh();
}

// A show event comes again when the screen reappears, so m_opened limits the loading to once for
// each screen object.
void ReferAndEarnScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, as the screen asks for its data at each opening.
    const QPointer<ReferAndEarnScreen> self(this);
    // The lambda holds its own copy of the context, so the loads do not read the screen's members
    // once they have started.
    QTimer::singleShot(0, this, [self, context = m_context] {
        if (!self)
            return;
        // Dropping the task handle does not stop the coroutine. It runs on even if the screen
        // closes, so the controllers in the context have to outlive it.
        auto loading = openingLoads(context);
        Q_UNUSED(loading);
    });
}

ReferAndEarnScreen::Page ReferAndEarnScreen::shownPage() const
{
    return Page(m_pages->currentIndex());
}

// Searches the children by the object name that makeRow and makeCard set, and returns null if the
// campaign is not shown. Look the row up again after a refresh, since a rebuild replaces the
// widgets.
QWidget *ReferAndEarnScreen::rowOf(int campaignId) const
{
    return findChild<QWidget *>(QStringLiteral("campaign_") + QString::number(campaignId));
}

// Brings the whole screen in line with the controllers, and can be called at any time. Loading and
// error return early and leave the rows and their signature untouched, so going back to an
// unchanged list needs no rebuild.
void ReferAndEarnScreen::refresh()
{
    const ReferAndEarnController &campaigns = *m_context.campaigns;
    switch (campaigns.listState()) {
    case ViewState::loading:
        m_pages->setCurrentIndex(int(Page::loader));
        return;
    case ViewState::error:
        m_pages->setCurrentIndex(int(Page::nothing));
        return;
    case ViewState::idle:
    case ViewState::success:
        break;
    }
    // Both tests are needed. A page without rows but with a total of 12 keeps the list and its
    // pager, so the user can move to another page; likewise, a filter that matches nothing keeps
    // the filter box in reach.
    if (campaigns.campaigns().isEmpty() && campaigns.totalRecords() == 0) {
        m_pages->setCurrentIndex(int(Page::empty));
        return;
    }
    m_pages->setCurrentIndex(int(Page::list));
    // findData gives -1 for a filter that is not in the box, and the maximum turns that into index
    // 0, the "All" item. Setting the index from code does not emit activated, so this does not
    // call the filter handler again.
    m_filter->setCurrentIndex(std::max(0, m_filter->findData(campaigns.selectedFilter())));
    m_pager->setPage(campaigns.currentPage(), campaigns.totalPages(), campaigns.totalRecords());
    m_pager->setVisible(campaigns.totalRecords() > 0);
    // Rebuilt only when what the rows show changed: the form notifies on every choice.
    const bool phone = Responsive::isMobile(this);
    // The letter records the layout, so a change between cards and rows counts as a difference
    // even when the campaigns are the same. It also means the signature is not empty, so clearing
    // the stored one forces a rebuild.
    QString signature = phone ? QStringLiteral("n") : QStringLiteral("w");
    // Three ids follow: being deleted, being opened for edit, having its QR prepared, with -1 for
    // none. On a wide window with campaign 7 opening for edit, the text so far is "w-1,7,-1".
    signature += QString::number(campaigns.deletingCampaignId().value_or(-1)) + QLatin1Char(',')
                 + QString::number(campaigns.editLoadingCampaignId().value_or(-1)) + QLatin1Char(',')
                 + QString::number(m_context.standee ? m_context.standee->loadingCampaignId().value_or(-1) : -1);
    // An active campaign 7 adds, for example, "|7,Summer,Free Item,Free tea,1". Whatever a row
    // displays has to be part of this text: a newly shown field that is left out would keep its
    // old value on screen after a change.
    for (const CampaignModel &campaign : campaigns.filteredCampaigns())
        signature += QLatin1Char('|') + QString::number(campaign.campaignId) + QLatin1Char(',') + campaign.campaignName
                     + QLatin1Char(',') + campaign.rewardType + QLatin1Char(',') + campaign.rewardDescription
                     + QLatin1Char(',') + QString::number(campaign.isActive);
    if (signature == m_shownSignature)
        return;
    m_shownSignature = signature;
    // Cards carry their own captions, so the column headings are for the wide layout alone.
    m_header->setVisible(!phone);
    rebuildRows();
}

// Replaces the rows with new widgets and does no comparison of its own; refresh decides when that
// is worth it.
void ReferAndEarnScreen::rebuildRows()
{
    clearRows(m_rows, 1);
    const bool phone = Responsive::isMobile(this);
    m_rows->setSpacing(phone ? 12 : 0);
    int at = 0;
    // Counting up from 0 keeps the controller's order. The new widgets have no parent until
    // insertWidget gives them to the rows' container.
    for (const CampaignModel &campaign : m_context.campaigns->filteredCampaigns())
        m_rows->insertWidget(at++, phone ? makeCard(campaign) : makeRow(campaign));
}

// Makes one table line. The object name carries the campaign id for rowOf, and the stretch factors
// repeat those of the header.
QWidget *ReferAndEarnScreen::makeRow(const CampaignModel &campaign)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("campaign_") + QString::number(campaign.campaignId));
    AppStyle::setLook(row, "role", QStringLiteral("floorRow"));
    row->setMinimumHeight(60);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->addWidget(cell(campaign.campaignName, false, row), 2);
    line->addWidget(cell(rewardTypeText(campaign.rewardType), false, row), 1);
    line->addWidget(cell(campaign.rewardDescription, false, row), 2);
    // The wrapper takes the column's whole width, while the stretch inside it lets the button keep
    // its natural size at the left.
    auto *qr = new QWidget(row);
    auto *qrLine = new QHBoxLayout(qr);
    qrLine->setContentsMargins(0, 0, 0, 0);
    qrLine->addWidget(qrButtonOf(campaign, qr));
    qrLine->addStretch();
    line->addWidget(qr, 1);
    line->addWidget(actionsOf(campaign, row), 2);
    return row;
}

// Phone form of makeRow, with the same object name, so rowOf works in either layout. It leaves out
// the description and adds a status badge.
QWidget *ReferAndEarnScreen::makeCard(const CampaignModel &campaign)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("campaign_") + QString::number(campaign.campaignId));
    AppStyle::setLook(card, "role", QStringLiteral("serviceCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    auto *top = new QHBoxLayout;
    auto *name = referLabel(campaign.campaignName, 15, true, card);
    name->setWordWrap(true);
    top->addWidget(name, 1);
    top->addWidget(actionsOf(campaign, card));
    column->addLayout(top);
    column->addWidget(dialogparts::divider(card));
    auto *type = new QHBoxLayout;
    type->addWidget(referLabel(l10n::tr("refer_and_earn_reward_type_colon"), 13, true, card));
    type->addWidget(referLabel(campaign.rewardType, 13, false, card), 1);
    column->addLayout(type);
    auto *status = new QHBoxLayout;
    status->addWidget(referLabel(l10n::tr("refer_and_earn_status_colon"), 13, true, card));
    status->addWidget(new ReferAndEarnStatusBadge(campaign.isActive, card));
    status->addStretch();
    column->addLayout(status);
    auto *qr = new QHBoxLayout;
    qr->addWidget(qrButtonOf(campaign, card));
    qr->addStretch();
    column->addLayout(qr);
    return card;
}

// Builds the edit, status and delete controls for a row or a card. A spinner replaces the icon
// whose action is under way, so that action cannot be started again from here; the rebuild that
// swaps them is triggered by the ids in the signature.
QWidget *ReferAndEarnScreen::actionsOf(const CampaignModel &campaign, QWidget *parent)
{
    const ReferAndEarnController &campaigns = *m_context.campaigns;
    auto *actions = new QWidget(parent);
    auto *line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The id is optional, and an empty optional equals no number, so the icon stays while no edit
    // is loading.
    if (campaigns.editLoadingCampaignId() == campaign.campaignId) {
        line->addWidget(spinnerBox(QColor::fromRgba(theme::kBrandTeal), actions));
    } else {
        auto *edit = new ActionIcon(ActionIcon::Glyph::edit, QColor::fromRgba(theme::kBrandTeal), actions);
        edit->setObjectName(QStringLiteral("edit"));
        // The handler captures a copy of the campaign, because the reference passed in need not
        // last until the click.
        connect(edit, &ActionIcon::clicked, this, [this, campaign] { editCampaign(campaign); });
        line->addWidget(edit);
    }
    auto *toggle = new ToggleSwitch(actions);
    toggle->setObjectName(QStringLiteral("status"));
    toggle->setChecked(campaign.isActive);
    connect(toggle, &ToggleSwitch::clicked, this, [this, campaign] { switchCampaign(campaign); });
    line->addWidget(toggle);
    if (campaigns.deletingCampaignId() == campaign.campaignId) {
        line->addWidget(spinnerBox(QColor::fromRgba(kReferDeleteRed), actions));
    } else {
        auto *remove = new ActionIcon(ActionIcon::Glyph::remove, QColor::fromRgba(kReferDeleteRed), actions);
        remove->setObjectName(QStringLiteral("delete"));
        connect(remove, &ActionIcon::clicked, this, [this, campaign] { confirmDelete(campaign); });
        line->addWidget(remove);
    }
    line->addStretch();
    return actions;
}

// The button is disabled while this campaign's design is being prepared, and also when there is no
// standee controller to open.
QWidget *ReferAndEarnScreen::qrButtonOf(const CampaignModel &campaign, QWidget *parent)
{
    const bool preparing = m_context.standee && m_context.standee->loadingCampaignId() == campaign.campaignId;
    auto *button =
        new QPushButton(preparing ? l10n::tr("refer_and_earn_loading") : l10n::tr("refer_and_earn_view_qr"), parent);
    button->setObjectName(QStringLiteral("viewQr"));
    AppStyle::setLook(button, "variant", QStringLiteral("primary"));
    button->setMinimumHeight(34);
    button->setEnabled(!preparing && m_context.standee);
    if (preparing) {
        // A white ring before the text while the design is fetched.
        button->setText(QStringLiteral("      ") + button->text());
        // The ring is placed by hand, not by a layout. At x 12 with a width of 14 it ends at 26,
        // in the space the leading blanks open up; at the minimum height of 34, y 10 centres it,
        // since (34 - 14) / 2 is 10.
        auto *ring = new ProgressSpinner(14, Qt::white, button);
        ring->move(12, 10);
    } else {
        button->setIcon(QIcon(svgPixmap(QStringLiteral("assets/admin_dashboard/download_qr_code.svg"), QSize(16, 16),
                                        QColor(Qt::white))));
    }
    connect(button, &QPushButton::clicked, this, [this, campaign] { openStandee(campaign); });
    return button;
}

// The reset comes first because the form reads the controller's state: an earlier edit would
// otherwise show up in the new campaign's form.
void ReferAndEarnScreen::addCampaign()
{
    m_context.campaigns->resetSetupState();
    navigatorKey().push(new AddCampaignScreen(m_context));
}

void ReferAndEarnScreen::editCampaign(const CampaignModel &campaign)
{
    // The lambda captures nothing and takes its data as value parameters. Parameters are copied
    // into the coroutine's frame, whereas captures would vanish with the lambda object when
    // editCampaign returns. The QPointer turns null if the screen is destroyed during the wait.
    const auto editing = [](QPointer<ReferAndEarnScreen> self, ReferAndEarnContext context,
                            CampaignModel campaign) -> QCoro::Task<> {
        // Without a menu provider the edit starts with an empty menu and is not refused.
        const QList<selectitem::MenuCategory> menu =
            context.menu ? context.menu->categories() : QList<selectitem::MenuCategory>();
        auto starting = context.campaigns->startEditing(std::move(campaign), menu);
        // A later edit started meanwhile opens its own form; a list left meanwhile opens none.
        if (co_await std::move(starting) && self && navigatorKey().current() == self)
            navigatorKey().push(new AddCampaignScreen(context));
    };
    auto running = editing(QPointer<ReferAndEarnScreen>(this), m_context, campaign);
    Q_UNUSED(running);
}

void ReferAndEarnScreen::switchCampaign(const CampaignModel &campaign)
{
    // The switch shows the listed state until the back end says otherwise.
    m_shownSignature.clear();
    // The refresh is put off to the next turn of the event loop, because a rebuild replaces the
    // very switch whose clicked signal is being handled. With the stored signature cleared, the
    // new switch takes its position from the campaign data.
    QTimer::singleShot(0, this, &ReferAndEarnScreen::refresh);
    // An expired campaign gets a message and no request. The refresh queued above still runs and
    // puts the switch back to the listed state.
    if (campaign.isExpired()) {
        CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_campaign_is_expired"));
        return;
    }
    auto switching = m_context.campaigns->updateCampaignStatus(campaign.campaignId);
    Q_UNUSED(switching);
}

// open returns at once, so the answer arrives later through finished. The handler therefore
// captures the controller and the id by value, not the campaign reference.
void ReferAndEarnScreen::confirmDelete(const CampaignModel &campaign)
{
    auto *dialog = new DeleteCampaignDialog(campaign.campaignName, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [campaigns = m_context.campaigns, id = campaign.campaignId](int result) {
        // Cancelling or pressing Escape ends with Rejected, so deletion needs the explicit delete
        // button.
        if (result != QDialog::Accepted)
            return;
        auto deleting = campaigns->deleteCampaign(id);
        Q_UNUSED(deleting);
    });
    dialog->open();
}

void ReferAndEarnScreen::openStandee(const CampaignModel &campaign)
{
    if (!m_context.standee)
        return;
    // Built like the coroutine in editCampaign, with value parameters that stay valid across the
    // wait.
    const auto opening = [](QPointer<ReferAndEarnScreen> self, ReferAndEarnContext context,
                            CampaignModel campaign) -> QCoro::Task<> {
        // The design has to be ready before the page is made, because QrStandeeScreen copies the
        // model's texts into its fields just once, in its constructor.
        auto preparing = context.standee->init(std::move(campaign));
        co_await std::move(preparing);
        // If the user has moved on during the wait, no page is pushed. The same test stops a
        // second preparation that ends after the first has already opened its page.
        if (self && navigatorKey().current() == self)
            navigatorKey().push(new QrStandeeScreen(*context.standee));
    };
    auto running = opening(QPointer<ReferAndEarnScreen>(this), m_context, campaign);
    Q_UNUSED(running);
}

// Only asks the question; deleting is left to the finished handler in confirmDelete. The
// campaign's name is set between a translated prefix and suffix, so these must bring their own
// spaces and punctuation.
DeleteCampaignDialog::DeleteCampaignDialog(const QString &campaignName, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setObjectName(QStringLiteral("deleteCampaignDialog"));
    setWindowTitle(l10n::tr("refer_and_earn_delete_campaign_question"));
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(referLabel(l10n::tr("refer_and_earn_delete_campaign_question"), 18, true, this));
    auto *text = referLabel(l10n::tr("refer_and_earn_delete_campaign_confirm_prefix") + campaignName
                                + l10n::tr("refer_and_earn_delete_campaign_confirm_suffix"),
                            14, false, this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    AppStyle::setLook(m_cancel, "variant", QStringLiteral("link"));
    m_delete = new QPushButton(l10n::tr("delete"), this);
    AppStyle::setLook(m_delete, "variant", QStringLiteral("linkDanger"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);
    // The two buttons map onto the dialog's standard results, which is what confirmDelete compares
    // with Accepted.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
}

}   // namespace referearn
