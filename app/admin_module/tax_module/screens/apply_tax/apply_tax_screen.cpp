/*
 * Shows one tax against the item sizes and deals held by a shared provider, and lets the user
 * change them. The provider owns the selected tab, the search filter, the lists and the busy
 * flags. User input is passed to it, and its changed signal comes back to refresh, which picks one
 * page of a stacked layout. Width is handled apart from that: relayout decides between phone and
 * desktop form, stores it in m_narrow and ends in refresh, because the form also decides between
 * cards and tables. The first show queues the load, and typed text reaches the provider through a
 * timer.
 */
#include "admin_module/tax_module/screens/apply_tax/apply_tax_screen.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/apply_tax/alert_dialog_widget.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card_list.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_rules.h"
#include "admin_module/tax_module/widgets/apply_tax/item_tax_table.h"
#include "core/di/service_registry.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/custom_search_field.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_style.h"

#include <QAction>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tax {

namespace {

// The wait used until setSearchDelay sets another.
constexpr std::chrono::milliseconds kSearchDelay{300};
constexpr int kSearchWidth = 360;
constexpr int kSearchMinWidth = 180;
constexpr int kSearchHeight = 42;
constexpr int kTabWidth = 170;
constexpr int kControlHeight = 42;

// The values are used directly as indexes into m_pages, so their order must match the order in
// which the constructor adds the widgets. A page put in the middle of one and not the other would
// show the wrong widget.
enum Page { LoaderPage = 0, EmptyPage, ItemTablePage, DealTablePage, ItemCardsPage, DealCardsPage };

// The white panel with a grey outline that holds the records on wide
// windows; on narrow ones the cards stand on the screen itself.
class RecordsPanel : public QWidget {
public:
    using QWidget::QWidget;

    // Needs the panel's layout to exist, since the margins are set on it. The constructor
    // therefore calls this only after the stacked layout has been made on the panel.
    void setFramed(bool framed)
    {
        m_framed = framed;
        layout()->setContentsMargins(framed ? QMargins(1, 1, 1, 1) : QMargins());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_framed)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(theme::color(theme::kGrey300));
        painter.setBrush(Qt::white);
        // The pen is centred on the path, so the half-pixel inset keeps the whole outline inside
        // the widget. For a panel 200 wide the path runs from 0.5 to 199.5 and the stroke covers
        // the pixel columns 0 and 199.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius,
                                theme::kCornerRadius);
    }

private:
    bool m_framed = true;
};

// Dims the body while one record is changed and keeps every tap and wheel
// turn from what lies under it.
class BusyLayer : public QWidget {
public:
    // The layer stands in no layout of the screen, so nothing sizes it by itself. refresh places
    // it over the body when it is shown, and eventFilter keeps it there when the body moves or
    // changes size.
    explicit BusyLayer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("applyTaxBusyLayer"));
        auto *centre = new QVBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(commonLoader(this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // An alpha of 60 out of 255 darkens the body by roughly a quarter and leaves the records
        // readable.
        painter.fillRect(rect(), QColor(0, 0, 0, 60));
    }
    // Accepting these events and returning true ends their delivery here; a mouse event left
    // ignored would be passed on to the parent widget. Everything else, painting included, must
    // still go to QWidget::event, or paintEvent would not be called.
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

// Being checkable, the button flips its own mark before clicked is sent, so the mark alone does
// not prove which tab is selected; the provider's tab index does. The text is left to the caller
// because the items tab changes its wording with the width.
QPushButton *tabButton(const QString &name, QWidget *parent)
{
    auto *tab = new QPushButton(parent);
    tab->setObjectName(name);
    tab->setProperty("variant", "toggle");
    tab->setCheckable(true);
    tab->setAutoDefault(false);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setMinimumHeight(kControlHeight);
    AppTextStyles::semiBold(14).applyTo(tab);
    return tab;
}

QPixmap emptyPicture(const QString &asset, qreal ratio)
{
    return svgPixmap(asset, QSize(72, 72), std::nullopt, ratio);
}

}   // namespace

ApplyTaxScreen::~ApplyTaxScreen() = default;

// Builds both app bars and all pages once; later changes of width only show, hide and resize them.
// The provider and the menu sync are kept as references and must outlive the screen.
ApplyTaxScreen::ApplyTaxScreen(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, FoodShopTaxModel tax,
                               QWidget *parent)
    : QWidget(parent), m_provider(provider), m_menuSync(menuSync), m_tax(std::move(tax))
{
    setObjectName(QStringLiteral("ApplyTaxScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The width decides the layout, not the other way round: a window made
    // narrow takes the phone layout rather than keeping the desktop's width.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    const QString title = appBarTitle(m_tax);
    ChromeContext chrome;
    // Without a registered context the app bar gets a default-constructed one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    phone.showHelpVideo = true;
    phone.helpVideoKey = l10n::tr("tax_settings");
    m_mobileBar = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(m_mobileBar);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("applyTaxBody"));
    auto *content = new QVBoxLayout(m_body);
    content->setSpacing(12);

    m_tabRow = new QHBoxLayout;
    m_itemsTab = tabButton(QStringLiteral("applyOnItemsTab"), m_body);
    m_dealsTab = tabButton(QStringLiteral("applyOnDealsTab"), m_body);
    m_dealsTab->setText(l10n::tr("tax_apply_on_deals"));
    connect(m_itemsTab, &QPushButton::clicked, this, [this] { selectTab(0); });
    connect(m_dealsTab, &QPushButton::clicked, this, [this] { selectTab(1); });
    m_tabRow->addWidget(m_itemsTab);
    m_tabRow->addWidget(m_dealsTab);
    // Takes the spare width on wide windows so the tabs stay at the left. The row owns the spacer
    // once it is added; the member is kept so that relayout can change its size policy.
    m_tabRest = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_tabRow->addItem(m_tabRest);
    content->addLayout(m_tabRow);

    m_actionRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_actionRow->setSpacing(10);
    m_search = new CustomSearchField(
        l10n::tr("managemenu_search_item_name"), [this](const QString &text) { onSearchChanged(text); }, m_body);
    m_search->setObjectName(QStringLiteral("applyTaxSearch"));
    m_search->setFixedHeight(kSearchHeight);
    m_clearAction = new QAction(QIcon(svgPixmap(QStringLiteral("assets/chrome/close.svg"), QSize(18, 18),
                                                theme::color(theme::kGrey500), devicePixelRatioF())),
                                QString(), m_search);
    m_clearAction->setObjectName(QStringLiteral("clearSearch"));
    connect(m_clearAction, &QAction::triggered, this, &ApplyTaxScreen::clearSearch);
    m_search->addAction(m_clearAction, QLineEdit::TrailingPosition);
    // Hidden once the field holds it: the field shows what it is given.
    m_clearAction->setVisible(false);
    m_actionRow->addWidget(m_search);
    m_actionRest = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_actionRow->addItem(m_actionRest);
    // A row of its own inside m_actionRow, so that Apply and Remove stay side by side when
    // relayout turns the outer row vertical on narrow windows.
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(10);
    m_applyAll = new QPushButton(l10n::tr("apply_to_all"), m_body);
    m_applyAll->setObjectName(QStringLiteral("applyToAll"));
    m_applyAll->setProperty("variant", "primary");
    m_removeAll = new QPushButton(l10n::tr("remove_from_all"), m_body);
    m_removeAll->setObjectName(QStringLiteral("removeFromAll"));
    m_removeAll->setProperty("variant", "outlinedDanger");
    for (QPushButton *button : {m_applyAll, m_removeAll}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(kControlHeight);
        AppTextStyles::semiBold(14).applyTo(button);
        m_buttonRow->addWidget(button);
    }
    connect(m_applyAll, &QPushButton::clicked, this, [this] { handleAction(true); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { handleAction(false); });
    m_actionRow->addLayout(m_buttonRow);
    content->addLayout(m_actionRow);

    auto *panel = new RecordsPanel(m_body);
    // Must be set before buildEmptyState, which uses m_panel as the parent of the empty page.
    m_panel = panel;
    m_pages = new QStackedLayout(panel);
    m_loader = commonLoader(panel);
    m_pages->addWidget(m_loader);
    m_empty = buildEmptyState();
    m_pages->addWidget(m_empty);
    m_itemTable = new ItemTaxTable(m_provider, false, panel);
    m_dealTable = new ItemTaxTable(m_provider, true, panel);
    m_itemCards = new ApplyTaxCardList(m_provider, panel);
    m_dealCards = new ApplyTaxCardList(m_provider, panel);
    m_itemCards->view()->setObjectName(QStringLiteral("itemTaxCards"));
    m_dealCards->view()->setObjectName(QStringLiteral("dealTaxCards"));
    // The callback reads m_tax through this when a deal is acted on, so it is valid only while the
    // screen lives; the table is a descendant of the screen and goes with it.
    m_dealTable->setDealAction([this](const DealTaxModel &deal) { applytax::toggleDeal(m_provider, deal, m_tax); });
    // The loader and the empty page took indexes 0 and 1. This loop adds the item table as 2 and
    // the deal table as 3, and the next one adds the item cards as 4 and the deal cards as 5, as
    // Page expects.
    for (ItemTaxTable *table : {m_itemTable, m_dealTable}) {
        table->setTax(m_tax);
        m_pages->addWidget(table);
    }
    for (ApplyTaxCardList *cards : {m_itemCards, m_dealCards}) {
        cards->setTax(m_tax);
        m_pages->addWidget(cards);
    }
    panel->setFramed(true);
    content->addWidget(panel, 1);
    column->addWidget(m_body, 1);

    // A child of the screen and not of m_body: refresh disables the body during a change, and a
    // child of it would be disabled along with it.
    m_busyLayer = new BusyLayer(this);
    m_busyLayer->hide();
    // Installed only once the layer exists, because eventFilter uses m_busyLayer without checking
    // it.
    m_body->installEventFilter(this);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelay);
    // The text is read when the timer fires, not when it starts, so a burst of typing leads to one
    // search with the final text. With a delay of 300 ms, keys at 0, 100 and 200 ms give a single
    // search at about 500 ms.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { m_provider.searchQuery(m_search->text()); });

    connect(&m_provider, &TaxProvider::changed, this, &ApplyTaxScreen::refresh);
    // Shows what the provider already holds. relayout then works out m_narrow and refreshes again,
    // so the page also fits the width.
    refresh();
    relayout();
}

QString ApplyTaxScreen::appBarTitle(const FoodShopTaxModel &tax)
{
    // The rate as a decimal number reads with at least one decimal: 5.0.
    const QString rate =
        textform::textOf(jsonutil::Json(tax.taxPercentage.value_or(0))).value_or(QStringLiteral("0.0"));
    // A missing tax type compares unequal to 1 and therefore reads as Exclusive, as does every
    // value other than 1.
    const QString type = tax.taxType == 1 ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive");
    return tax.taxName.value_or(QString()) + QLatin1Char(' ') + rate + QStringLiteral("% ") + type;
}

QLineEdit *ApplyTaxScreen::searchField() const
{
    return m_search;
}

// If a search is already waiting, QTimer starts its wait again with the new interval.
void ApplyTaxScreen::setSearchDelay(std::chrono::milliseconds delay)
{
    m_searchTimer.setInterval(delay);
}

// The table and card pages, indexes 2 to 5, all count as records; a caller who needs to know which
// one is shown has to combine this with isNarrow and the selected tab.
ApplyTaxScreen::RecordsPage ApplyTaxScreen::recordsPage() const
{
    switch (m_pages->currentIndex()) {
    case LoaderPage:
        return RecordsPage::loader;
    case EmptyPage:
        return RecordsPage::empty;
    default:
        return RecordsPage::records;
    }
}

// The labels are filled by refreshEmptyState alone, so both texts are blank until the empty page
// has been needed once, and afterwards keep their last wording even while records are shown.
QStringList ApplyTaxScreen::emptyTexts() const
{
    return {m_emptyTitle->text(), m_emptyLine->text()};
}

// Creates the widgets without texts or picture, which refreshEmptyState supplies each time the
// page is chosen. The equal stretches at the top and bottom keep the block in the middle.
QWidget *ApplyTaxScreen::buildEmptyState()
{
    auto *empty = new QWidget(m_panel);
    empty->setObjectName(QStringLiteral("applyTaxEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setSpacing(8);
    column->addStretch(1);
    m_emptyIcon = new QLabel(empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyIcon);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(16).applyTo(m_emptyTitle);
    column->addWidget(m_emptyTitle);
    m_emptyLine = new QLabel(empty);
    m_emptyLine->setObjectName(QStringLiteral("emptyLine"));
    m_emptyLine->setAlignment(Qt::AlignCenter);
    m_emptyLine->setWordWrap(true);
    // This label repeats what the user typed. With automatic format detection, a search for
    // something like <b>tea</b> would be rendered as markup and not shown as typed.
    m_emptyLine->setTextFormat(Qt::PlainText);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_emptyLine);
    column->addWidget(m_emptyLine);
    m_emptyClear = new QPushButton(l10n::tr("customer_management_clear"), empty);
    m_emptyClear->setObjectName(QStringLiteral("emptyClearSearch"));
    m_emptyClear->setProperty("variant", "outlined");
    m_emptyClear->setAutoDefault(false);
    m_emptyClear->setCursor(Qt::PointingHandCursor);
    m_emptyClear->setIcon(QIcon(svgPixmap(QStringLiteral("assets/chrome/close.svg"), QSize(16, 16),
                                          theme::color(theme::kBrandTeal), devicePixelRatioF())));
    connect(m_emptyClear, &QPushButton::clicked, this, &ApplyTaxScreen::clearSearch);
    column->addWidget(m_emptyClear, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

// Called by refresh just before the empty page is shown. Typing " soup " gives the line "soup" in
// quotes and a clear button, while a field holding only spaces counts as blank and gets the
// general wording for items or deals.
void ApplyTaxScreen::refreshEmptyState(bool deals)
{
    // Told by the field as it reads now, not by what was last searched.
    const QString typed = m_search->text().trimmed();
    m_emptyTitle->setText(l10n::tr("no_items_found"));
    m_emptyClear->setVisible(!typed.isEmpty());
    if (!typed.isEmpty()) {
        m_emptyIcon->setPixmap(emptyPicture(QStringLiteral("assets/tax/search_off.svg"), devicePixelRatioF()));
        m_emptyLine->setText(QLatin1Char('"') + typed + QLatin1Char('"'));
    } else {
        m_emptyIcon->setPixmap(emptyPicture(QStringLiteral("assets/tax/empty_box.svg"), devicePixelRatioF()));
        m_emptyLine->setText(deals ? l10n::tr("tax_no_deals_found")
                                   : l10n::tr("no_items_configured_for_this_tax_setting"));
    }
}

// Brings every widget in line with the provider's present state. It keeps no record of what
// changed, so it can be called at any time after construction.
void ApplyTaxScreen::refresh()
{
    const int tab = m_provider.applyTabIndex();
    m_itemsTab->setChecked(tab == 0);
    m_dealsTab->setChecked(tab == 1);

    const QList<ItemTaxModel> &items = m_provider.filteredItemRecords();
    // Tab, width and busy changes also end up here, so the tables and cards are rebuilt only when
    // the records differ from the copy last shown. Both lists are filled together, so switching
    // between table and cards needs no further work.
    if (items != m_shownItems) {
        m_shownItems = items;
        const QList<QList<ItemTaxModel>> groups = applytax::groupItems(items);
        // The count is that of the records, not of the groups: five records in two groups pass 5.
        m_itemTable->setItemGroups(groups, int(items.size()));
        m_itemCards->setItemGroups(groups);
    }
    const QList<DealTaxModel> &deals = m_provider.filteredDealRecords();
    if (deals != m_shownDeals) {
        m_shownDeals = deals;
        m_dealTable->setDeals(deals, int(deals.size()));
        m_dealCards->setDeals(deals);
    }

    // Only the items wait for the load; the deals show what is held.
    const bool onDeals = tab == 1;
    // Traced for the deals tab with three deals on a narrow window: the loading test is skipped,
    // the list is not empty, and the result is DealCardsPage, 5. On the items tab a running load
    // wins even if older items are still held.
    int page = 0;
    if (!onDeals && m_provider.isItemListLoading())
        page = LoaderPage;
    else if (onDeals ? deals.isEmpty() : items.isEmpty())
        page = EmptyPage;
    else if (onDeals)
        page = m_narrow ? DealCardsPage : DealTablePage;
    else
        page = m_narrow ? ItemCardsPage : ItemTablePage;
    if (page == EmptyPage)
        refreshEmptyState(onDeals);
    m_pages->setCurrentIndex(page);

    const bool busy = m_provider.isApplying() || m_provider.isRemoving();
    if (busy != m_busyLayer->isVisible()) {
        // Disabled as well as covered: keys and direct clicks reach nothing.
        m_body->setEnabled(!busy);
        m_busyLayer->setGeometry(m_body->geometry());
        m_busyLayer->setVisible(busy);
        if (busy)
            m_busyLayer->raise();
    }
}

// Applies the phone or desktop form to widgets that already exist. Every property set for one form
// is also set for the other, so crossing the limit back and forth leaves nothing behind; a new
// property needs both values too.
void ApplyTaxScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_narrow = narrow;
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    auto *content = static_cast<QVBoxLayout *>(m_body->layout());
    content->setContentsMargins(narrow ? QMargins(12, 10, 12, 10) : QMargins(20, 16, 20, 20));

    m_itemsTab->setText(narrow ? l10n::tr("tax_apply_on_item") : l10n::tr("tax_apply_on_items"));
    m_tabRow->setSpacing(narrow ? 0 : 10);
    // On narrow windows the tabs share the row evenly. A 360 wide screen less the two 12 margins
    // leaves 336, or 168 for each tab; keeping the 170 minimum would ask for 340 and overflow.
    for (QPushButton *tab : {m_itemsTab, m_dealsTab}) {
        tab->setMinimumWidth(narrow ? 0 : kTabWidth);
        tab->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_tabRow->setStretchFactor(tab, narrow ? 1 : 0);
    }
    m_tabRest->changeSize(0, 0, narrow ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Minimum);

    m_actionRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // 360 wide where there is room; narrower rather than pushing the
    // buttons out on a small desktop window.
    m_search->setMinimumWidth(narrow ? 0 : kSearchMinWidth);
    // QWIDGETSIZE_MAX is Qt's value for no limit and lifts the cap left by the desktop form.
    m_search->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : kSearchWidth);
    m_actionRest->changeSize(0, 0, narrow ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QPushButton *button : {m_applyAll, m_removeAll}) {
        button->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_buttonRow->setStretchFactor(button, narrow ? 1 : 0);
    }
    // A layout does not notice changeSize on a spacer it already holds, so both rows are told to
    // work out their sizes again.
    m_actionRow->invalidate();
    m_tabRow->invalidate();
    // The member is a plain QWidget pointer because RecordsPanel is local to this source; the cast
    // holds as the constructor puts nothing else there.
    static_cast<RecordsPanel *>(m_panel)->setFramed(!narrow);
    refresh();
}

// Only crossing the limit between the two forms needs a relayout; other resizes are left to the
// layouts.
void ApplyTaxScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Responsive::isMobile(this) != m_narrow)
        relayout();
}

// The form is checked on each show, since the width known in the constructor need not be the one
// the screen is finally given. The load is queued for the first show only, so coming back to the
// screen keeps its tab and search.
void ApplyTaxScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, so the screen shows before the download.
    QTimer::singleShot(0, this, [this] { loadData(); });
}

// Follows the body even while the layer is hidden. The event is only observed: the base class
// result is returned, so the body still handles it.
bool ApplyTaxScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_busyLayer->setGeometry(m_body->geometry());
    return QWidget::eventFilter(watched, event);
}

void ApplyTaxScreen::loadData()
{
    // Whatever an earlier visit left in the shared provider: items, no filter.
    m_provider.searchQuery(QString());
    m_provider.setApplyTaxTab(0);
    // A tax without an id or type is asked for with 0 in its place.
    auto loading = m_provider.getItemListForTax(m_tax.foodShopTaxId.value_or(0), m_tax.taxType.value_or(0));
    // The callback is empty because results arrive through the provider's changed signal. Passing
    // this as context ties the callback to the life of the screen.
    QCoro::connect(std::move(loading), this, [] {});
}

// The search field and its timer are left alone, so a search still waiting when the tab changes
// runs afterwards.
void ApplyTaxScreen::selectTab(int index)
{
    m_provider.setApplyTaxTab(index);
    // A tap on the selected tab changes nothing, and the provider says so
    // by not telling: the buttons are put back here.
    m_itemsTab->setChecked(m_provider.applyTabIndex() == 0);
    m_dealsTab->setChecked(m_provider.applyTabIndex() == 1);
}

void ApplyTaxScreen::onSearchChanged(const QString &text)
{
    // Done before the check of m_clearing, so the icon also disappears when clearSearch empties
    // the field.
    m_clearAction->setVisible(!text.isEmpty());
    if (m_clearing)
        return;
    // Starting a running timer restarts it, which is what makes the search wait for a pause in
    // typing.
    m_searchTimer.start();
}

// Shows the full list at once, without the typing delay. The waiting search is stopped first, and
// m_clearing keeps the text change caused by clear from starting the timer again; otherwise a
// second, needless search would follow.
void ApplyTaxScreen::clearSearch()
{
    m_searchTimer.stop();
    m_clearing = true;
    m_search->clear();
    m_clearing = false;
    m_provider.searchQuery(QString());
}

void ApplyTaxScreen::handleAction(bool apply)
{
    // Read once here and handed to the dialog, so the question and the operation concern the tab
    // that was open at the tap.
    const bool deals = m_provider.applyTabIndex() == 1;
    auto *dialog = new AlertDialogWidget(
        m_provider, m_menuSync, m_tax.foodShopTaxId.value_or(0), m_tax.taxType.value_or(0),
        QString::fromLatin1(apply ? AlertDialogWidget::kApplyTax : AlertDialogWidget::kRemoveTax), deals, this);
    // open returns at once and no pointer is kept, so the dialog has to delete itself on closing;
    // otherwise each use would leave one behind until the screen goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}   // namespace tax
