/*
 * Shows the deals as table rows on wide windows and as cards on phones, with a loader or an empty
 * page when there is nothing to list. The first show starts the loads; after that the provider's
 * change signal leads to a refresh, which picks the page and rebuilds the rows when their content
 * differs. Presses on a row go to the provider and not to the row, so what is drawn follows the
 * provider's list. Creating and editing prepare the shared state holder first and then push the
 * editor, which reads its mode from that state. Deleting passes through a dialog that merely
 * reports the answer.
 */
#include "admin_module/item_deal/view/item_deal_screen.h"

#include "admin_module/item_deal/view/add_item_deal_screen.h"
#include "admin_module/item_deal/view/deal_view_parts.h"
#include "admin_module/item_deal/state/item_deal_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/network/api_client.h"
#include "core/select_item/select_item_provider.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace itemdeal {

namespace {

// Height of a table row; the 48 pixel thumbnail leaves 10 pixels above and below it. Cards use the
// thumbnail size but take their height from their content.
constexpr int kRowHeight = 68;
constexpr int kThumbnail = 48;

using viewparts::boldLabel;

// The price is stored as text, so it may give no number. The table then shows zero as currency,
// while the card leaves the price line out.
std::optional<double> priceOf(const ItemDealModel &deal)
{
    return textform::decimalOfText(deal.dealPrice);
}

// The boxed edit and bin pictures as buttons of their own.
QToolButton *iconButton(const QString &asset, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(svgPixmap(asset, QSize(36, 36))));
    button->setIconSize(QSize(36, 36));
    button->setFixedSize(38, 38);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A small spinner where a control stands while its request runs.
QWidget *busyMark(QWidget *parent)
{
    return new ProgressSpinner(20, QColor(theme::kBrandTeal), parent);
}

// While busy a spinner is returned and `changed` is dropped, so a second press cannot start
// another request. Otherwise the callback belongs to the switch and goes away with it.
QWidget *statusSwitch(bool on, bool busy, std::function<void()> changed, QWidget *parent)
{
    if (busy)
        return busyMark(parent);
    auto *toggle = new ToggleSwitch(parent);
    toggle->setChecked(on);
    QObject::connect(toggle, &ToggleSwitch::clicked, toggle, [changed = std::move(changed)] { changed(); });
    return toggle;
}

// Takes the context by value because the coroutine outlives the call that starts it. A QCoro task
// begins running when it is created, so the awaits below just wait for loads already under way.
QCoro::Task<> startLoads(DealScreensContext context)
{
    // Started together: the taxes and the menu fill the editor when a stored deal opens.
    auto deals = context.deals->getAllDeals();
    // Optional, as the tax and menu providers may be null; a missing one is skipped and the deals
    // still load.
    std::optional<QCoro::Task<>> taxes;
    std::optional<QCoro::Task<>> menu;
    if (context.taxes)
        taxes = context.taxes->getAllStoreTax();
    if (context.menu)
        menu = context.menu->fetchMenu();
    co_await std::move(deals);
    if (taxes)
        co_await std::move(*taxes);
    if (menu)
        co_await std::move(*menu);
}

}   // namespace

// The list thumbnails and the picture handed to the editor both come from here, so they point to
// the same address for the same name.
QUrl dealImageUrl(const QString &picture)
{
    return adminPictureUrl(QStringLiteral("DealImage"), picture);
}

// Shows the placeholder at once and replaces it when the picture arrives. Without an address,
// without a registered cache or with an image that fails to load, the placeholder stays.
DealItemThumbnail::DealItemThumbnail(const QString &picture, int size, QWidget *parent)
    : QLabel(parent), m_url(dealImageUrl(picture))
{
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
    AppStyle::setLook(this, "role", QStringLiteral("optionTile"));
    // The placeholder is 16 pixels smaller than the tile: a tile of 48 gets a drawing of 32.
    setPixmap(svgPixmap(QStringLiteral("assets/noItemImage.svg"), QSize(size - 16, size - 16)));
    if (m_url.isEmpty())
        return;
    NetworkImageCache *cache = getIt().find<NetworkImageCache>();
    if (!cache)
        return;
    // The load may answer after a rebuild has deleted this thumbnail, so the callback goes through
    // a guarded pointer.
    const QPointer<DealItemThumbnail> self(this);
    cache->load(m_url, this, [self, size](const QImage &image) {
        if (!self || image.isNull())
            return;
        // Expanding fills the square without distortion: a 200 by 100 picture in a tile of 48
        // becomes 96 by 48, and the surplus width falls outside the label.
        self->setPixmap(
            QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
        self->m_showsPicture = true;
    });
}

// Builds both app bars and the three pages once; later changes of width or data only switch
// visibility, page and rows. The provider in `context.deals` must not be null, as it is connected
// and read here without a check.
ItemDealScreen::ItemDealScreen(DealScreensContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Default values serve when no chrome context has been registered.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *wide = new CustomAdminAppbar(1, l10n::tr("item_deal_title"), chrome, this);
    MobileAppBarOptions phone;
    phone.title = l10n::tr("item_deal_title");
    auto *narrow = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(wide);
    column->addWidget(narrow);

    auto *body = new QWidget(this);
    // The order in which pages are added is their index: loader 0, empty page 1, list 2. `refresh`
    // selects them by these numbers, so a new page must not be put in between.
    m_pages = new QStackedLayout(body);
    m_pages->addWidget(commonLoader(body));

    auto *empty = new QWidget(body);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    auto *picture = new QLabel(empty);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/empty_deal.svg"), QSize(140, 140)));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *emptyTitle = boldLabel(l10n::tr("item_deal_empty_title"), 18, empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto *emptyText = new QLabel(l10n::tr("item_deal_empty_desc"), empty);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setMaximumWidth(400);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    auto *emptyCreate = new QPushButton(QStringLiteral("+  ") + l10n::tr("item_deal_create_deal"), empty);
    AppStyle::setLook(emptyCreate, "variant", QStringLiteral("addFloor"));
    emptyCreate->setMinimumHeight(44);
    connect(emptyCreate, &QPushButton::clicked, this, &ItemDealScreen::createDeal);
    emptyColumn->addWidget(emptyCreate, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_pages->addWidget(empty);

    auto *list = new QWidget(body);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout;
    top->addWidget(boldLabel(l10n::tr("item_deal_all_deals"), 18, list));
    top->addStretch();
    m_create = new QPushButton(QStringLiteral("+  ") + l10n::tr("item_deal_create_deal"), list);
    AppStyle::setLook(m_create, "variant", QStringLiteral("addFloor"));
    m_create->setMinimumHeight(40);
    connect(m_create, &QPushButton::clicked, this, &ItemDealScreen::createDeal);
    top->addWidget(m_create);
    listColumn->addLayout(top);
    m_header = new QWidget(list);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    // The second number is the column's share of the width. Shares and side margins must match
    // those in `makeTableRow`, 2 for the name and 1 for each other column, or the headings drift
    // away from their cells.
    const std::pair<const char *, int> heads[] = {{"item_deal_deals_name", 2}, {"item_deal_photo", 1},
                                                  {"item_deal_deal_price", 1}, {"item_deal_edit", 1},
                                                  {"item_deal_delete", 1},     {"item_deal_active_deactive", 1}};
    for (const auto &[key, share] : heads) {
        auto *cell = boldLabel(l10n::tr(QString::fromLatin1(key)), 14, m_header);
        cell->setAlignment(share == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        headerRow->addWidget(cell, share);
    }
    m_header->setMinimumHeight(50);
    AppStyle::setLook(m_header, "role", QStringLiteral("serviceBand"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    listColumn->addWidget(m_header);
    auto *rows = new QWidget(list);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch keeps a short list at the top. It must remain the last item, because
    // `rebuildRows` spares exactly one item at the end and inserts the rows before it.
    m_rows->addStretch();
    auto *scroll = new QScrollArea(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows);
    listColumn->addWidget(scroll, 1);
    m_pages->addWidget(list);
    column->addWidget(body, 1);

    connect(context.deals, &ItemDealProvider::changed, this, &ItemDealScreen::refresh);
    // Crossing the phone width swaps the bars and refreshes, since rows and cards are different
    // widgets.
    Responsive::followWindow(this, [this, wide, narrow] {
        const bool phone = Responsive::isMobile(this);
        wide->setVisible(!phone);
        narrow->setVisible(phone);
        refresh();
    });
    refresh();
}

// A widget gets a show event each time it appears again, for instance when uncovered, so the flag
// keeps the loads to the first time. It is set before the timer fires, so that a second show in
// between cannot start them twice.
void ItemDealScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // After the first frame, as the screen asks for its data.
    const QPointer<ItemDealScreen> self(this);
    QTimer::singleShot(0, this, [self, context = m_context] {
        if (!self)
            return;
        // The loads keep running after this local task goes out of scope; their results reach the
        // screen through the provider's signal.
        auto loading = startLoads(context);
        Q_UNUSED(loading);
    });
}

int ItemDealScreen::shownPage() const
{
    return m_pages->currentIndex();
}

// Finds the table row or the inner card, as both carry this name; the holder around a card has
// another. Gives null when no built row belongs to the deal.
QWidget *ItemDealScreen::rowOf(const QString &dealId) const
{
    return findChild<QWidget *>(QStringLiteral("deal_") + dealId);
}

// Loading is checked before emptiness, so a list not yet fetched shows the loader and not the
// empty page. Both early returns leave the rows and their signature alone: if the same list comes
// back, the old rows are shown again without a rebuild.
void ItemDealScreen::refresh()
{
    const ItemDealProvider &deals = *m_context.deals;
    if (deals.isListLoading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (deals.deals().isEmpty()) {
        m_pages->setCurrentIndex(1);
        return;
    }
    m_pages->setCurrentIndex(2);
    // Rebuilt only when what the rows show changed: an editor typing above
    // this screen notifies on every key.
    const bool phone = Responsive::isMobile(this);
    // The signature starts with the layout, then adds the drawn fields and three busy flags per
    // deal. On a wide window, deal 7 named Lunch at 9.50, active, with picture a.png and nothing
    // running gives "w|7,Lunch,9.50,1,a.png,000"; a running delete turns the end into 001.
    // Anything new that a row draws must be added here, or its change will not show.
    QString signature = phone ? QStringLiteral("n") : QStringLiteral("w");
    for (const ItemDealModel &deal : deals.deals())
        signature += QLatin1Char('|') + deal.dealId + QLatin1Char(',') + deal.dealName + QLatin1Char(',')
                     + deal.dealPrice + QLatin1Char(',') + deal.status + QLatin1Char(',') + deal.dealImage
                     + QLatin1Char(',') + QString::number(deals.isUpdatingStatus(deal.dealId))
                     + QString::number(deals.isFetchingDeal(deal.dealId))
                     + QString::number(deals.isDeletingDeal(deal.dealId));
    if (signature == m_shownSignature)
        return;
    m_shownSignature = signature;
    // The heading belongs to the table columns; cards have none.
    m_header->setVisible(!phone);
    rebuildRows();
}

// Old rows are retired before new ones are made, so that a lookup by deal name cannot meet two of
// them. The new rows have no parent until the layout takes them, and they keep the provider's
// order.
void ItemDealScreen::rebuildRows()
{
    viewparts::retireRows(m_rows, 1);
    const bool phone = Responsive::isMobile(this);
    int at = 0;
    for (const ItemDealModel &deal : m_context.deals->deals())
        m_rows->insertWidget(at++, phone ? makeCard(deal) : makeTableRow(deal));
}

// Builds one fixed-height row whose cells use the same shares as the heading. The row is a
// snapshot: a change in busy state or data is shown by building it anew.
QWidget *ItemDealScreen::makeTableRow(const ItemDealModel &deal)
{
    const ItemDealProvider &deals = *m_context.deals;
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("deal_") + deal.dealId);
    row->setFixedHeight(kRowHeight);
    AppStyle::setLook(row, "role", QStringLiteral("floorRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    auto *name = new QLabel(deal.dealName, row);
    name->setWordWrap(true);
    // A long name wraps, but stays within 60 of the row's 68 pixels.
    name->setMaximumHeight(kRowHeight - 8);
    line->addWidget(name, 2);
    auto *photo = new QWidget(row);
    auto *photoLine = new QHBoxLayout(photo);
    photoLine->setContentsMargins(0, 0, 0, 0);
    photoLine->addWidget(new DealItemThumbnail(deal.dealImage, kThumbnail, photo), 0, Qt::AlignCenter);
    line->addWidget(photo, 1);
    auto *price = new QLabel(CurrencyFormatter::toCurrency(priceOf(deal).value_or(0)), row);
    price->setAlignment(Qt::AlignCenter);
    line->addWidget(price, 1);

    const QString id = deal.dealId;
    // Wraps a control in a holder with share 1, so the column keeps its width whether it has a
    // button, a switch or a small spinner. The layout moves the control from the row into the
    // holder.
    const auto cell = [row, line](QWidget *inner) {
        auto *holder = new QWidget(row);
        auto *centre = new QHBoxLayout(holder);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(inner, 0, Qt::AlignCenter);
        line->addWidget(holder, 1);
    };
    // The spinner takes the button's place, so the deal cannot be opened again from this row while
    // its fetch runs. No child is named "edit" during that time.
    if (deals.isFetchingDeal(id)) {
        cell(busyMark(row));
    } else {
        auto *edit = iconButton(QStringLiteral("assets/VectorEdit.svg"), row);
        edit->setObjectName(QStringLiteral("edit"));
        connect(edit, &QToolButton::clicked, this, [this, id] { editDeal(id); });
        cell(edit);
    }
    if (deals.isDeletingDeal(id)) {
        cell(busyMark(row));
    } else {
        auto *remove = iconButton(QStringLiteral("assets/deleteAdditionalMenu.svg"), row);
        remove->setObjectName(QStringLiteral("delete"));
        // The deal is captured by value, because the provider's list may be replaced between
        // building the row and the press.
        connect(remove, &QToolButton::clicked, this, [this, deal] { confirmDelete(deal); });
        cell(remove);
    }
    QWidget *toggle = statusSwitch(
        deal.isActive(), deals.isUpdatingStatus(id), [this, deal] { switchDeal(deal); }, row);
    // Switch and spinner share this name, so the status cell is found in either state.
    toggle->setObjectName(QStringLiteral("status"));
    cell(toggle);
    return row;
}

// The phone form of a row. It returns a holder that adds a 10 pixel gap below the card, while the
// card inside bears the name `rowOf` looks for.
QWidget *ItemDealScreen::makeCard(const ItemDealModel &deal)
{
    const ItemDealProvider &deals = *m_context.deals;
    const QString id = deal.dealId;
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("deal_") + id);
    AppStyle::setLook(card, "role", QStringLiteral("serviceCard"));
    auto *outer = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    top->addWidget(new DealItemThumbnail(deal.dealImage, kThumbnail, card));
    auto *texts = new QVBoxLayout;
    auto *name = boldLabel(deal.dealName, 15, card);
    name->setWordWrap(true);
    texts->addWidget(name);
    if (const std::optional<double> price = priceOf(deal))
        texts->addWidget(new QLabel(CurrencyFormatter::toCurrency(*price), card));
    top->addLayout(texts, 1);
    QWidget *toggle = statusSwitch(
        deal.isActive(), deals.isUpdatingStatus(id), [this, deal] { switchDeal(deal); }, card);
    toggle->setObjectName(QStringLiteral("status"));
    top->addWidget(toggle);
    outer->addLayout(top);
    outer->addWidget(dialogparts::divider(card));
    auto *buttons = new QHBoxLayout;
    // Unlike in the table, the buttons stay in place while a request runs: they show an ellipsis
    // and are disabled, so the two halves of the line keep their widths.
    auto *edit = new QPushButton(deals.isFetchingDeal(id) ? QStringLiteral("…") : l10n::tr("item_deal_edit"), card);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setIcon(QIcon(svgPixmap(QStringLiteral("assets/VectorEdit.svg"), QSize(20, 20))));
    edit->setEnabled(!deals.isFetchingDeal(id));
    AppStyle::setLook(edit, "variant", QStringLiteral("floorChip"));
    connect(edit, &QPushButton::clicked, this, [this, id] { editDeal(id); });
    auto *remove = new QPushButton(deals.isDeletingDeal(id) ? QStringLiteral("…") : l10n::tr("item_deal_delete"), card);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setIcon(QIcon(svgPixmap(QStringLiteral("assets/deleteAdditionalMenu.svg"), QSize(20, 20))));
    remove->setEnabled(!deals.isDeletingDeal(id));
    AppStyle::setLook(remove, "variant", QStringLiteral("guestKey"));
    AppStyle::setLook(remove, "danger", true);
    connect(remove, &QPushButton::clicked, this, [this, deal] { confirmDelete(deal); });
    for (QPushButton *button : {edit, remove}) {
        button->setMinimumHeight(38);
        buttons->addWidget(button, 1);
    }
    outer->addLayout(buttons);
    auto *holder = new QWidget;
    auto *gap = new QVBoxLayout(holder);
    gap->setContentsMargins(0, 0, 0, 10);
    gap->addWidget(card);
    holder->setObjectName(QStringLiteral("card_") + id);
    return holder;
}

// Sends the opposite of the listed status: an active deal sends "0", an inactive one "1". The
// switch has already flipped itself on the click, so reading it would give the wrong starting
// point.
void ItemDealScreen::switchDeal(const ItemDealModel &deal)
{
    // The new status follows the listed one, not the switch.
    auto switching =
        m_context.deals->updateDealStatus(deal.dealId, deal.isActive() ? QStringLiteral("0") : QStringLiteral("1"));
    Q_UNUSED(switching);
    // The switch shows the listed status until the reload says otherwise.
    m_shownSignature.clear();
    QTimer::singleShot(0, this, &ItemDealScreen::refresh);
}

// Picture and state are cleared before the editor is made, since it is in edit mode when the state
// holds a loaded deal and would otherwise open with the last one.
void ItemDealScreen::createDeal()
{
    if (m_context.images)
        m_context.images->setSelectedImage(std::nullopt);
    m_context.deals->reset();
    navigatorKey().push(new AddItemDealScreen(m_context));
}

// Clears the old state, fetches the deal, fills the state holder and then opens the editor, so the
// editor finds its fields ready.
void ItemDealScreen::editDeal(const QString &dealId)
{
    // The lambda captures nothing on purpose. Captures live in the lambda, which is gone once
    // `editDeal` returns, while parameters are kept in the coroutine's own frame until it ends.
    const auto editing = [](QPointer<ItemDealScreen> self, DealScreensContext context, QString id) -> QCoro::Task<> {
        if (context.images)
            context.images->setSelectedImage(std::nullopt);
        context.deals->reset();
        auto loading = context.deals->getDealByDealId(id);
        co_await std::move(loading);
        // After the wait the screen may have been closed or the fetch may have brought no deal; in
        // both cases no editor opens.
        if (!self || !context.deals->currentDetail())
            co_return;
        // Copied, so that filling the state holder does not read from a detail it may be changing.
        const DealDetailsModel detail = *context.deals->currentDetail();
        // A missing menu or tax provider gives an empty list. Otherwise the lists are passed as
        // they stand now, and no wait for the loads of `startLoads` happens here.
        context.deals->populateFromDealDetails(
            detail, context.menu ? context.menu->categories() : QList<selectitem::MenuCategory>(),
            context.taxes ? context.taxes->storeTaxes() : QList<tax::FoodShopTaxModel>());
        // A deal without information or without a picture name ends as an empty text, which
        // selects no image; otherwise the full address is selected.
        const QString picture = detail.dealInfo ? detail.dealInfo->dealImage.value_or(QString()) : QString();
        if (context.images)
            context.images->setSelectedImage(
                picture.isEmpty() ? std::nullopt : std::optional<QString>(dealImageUrl(picture).toString()));
        navigatorKey().push(new AddItemDealScreen(context));
    };
    auto running = editing(QPointer<ItemDealScreen>(this), m_context, dealId);
    Q_UNUSED(running);
}

// Opens the dialog without blocking and acts on its result later. The row may be rebuilt
// meanwhile, so the handler keeps the deal's id and not the row.
void ItemDealScreen::confirmDelete(const ItemDealModel &deal)
{
    auto *dialog = new ItemDealDeleteDialog(deal.dealName, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ItemDealScreen> self(this);
    connect(dialog, &QDialog::finished, this, [self, deals = m_context.deals, id = deal.dealId](int result) {
        // Cancel and Escape both end as rejected, so nothing is sent for them.
        if (result != QDialog::Accepted)
            return;
        // Provider and id are parameters for the same reason as in `editDeal`: they must outlast
        // the lambda. The toast appears only when the delete reports success, and no row is
        // removed here, as the list follows the provider.
        const auto deleting = [](ItemDealProvider *deals, QString id) -> QCoro::Task<> {
            auto sending = deals->deleteDeal(id);
            if (co_await std::move(sending))
                CustomToast::showCustomToast(l10n::tr("item_deal_deleted_successfully"));
        };
        auto running = deleting(deals, id);
        Q_UNUSED(running);
    });
    dialog->open();
}

// Asks for confirmation and deletes nothing itself; the caller reads the answer from the dialog's
// result.
ItemDealDeleteDialog::ItemDealDeleteDialog(const QString &dealName, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setMaximumWidth(600);
    setWindowTitle(l10n::tr("item_deal_delete_deal_title"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    auto *icon = new QLabel(this);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/deleteAdditionalMenu.svg"), QSize(48, 48)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *title = boldLabel(l10n::tr("item_deal_delete_deal_title"), 18, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The name stands in quotes on a line of its own: for Lunch the second line reads "Lunch"?
    auto *text = new QLabel(
        l10n::tr("item_deal_delete_deal_confirm") + QStringLiteral("\n\"") + dealName + QStringLiteral("\"?"), this);
    // A label would otherwise guess the format, and a name containing tags could be drawn as rich
    // text and not as typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    AppStyle::setLook(m_cancel, "variant", QStringLiteral("confirmKeep"));
    m_delete = new QPushButton(l10n::tr("item_deal_delete"), this);
    AppStyle::setLook(m_delete, "variant", QStringLiteral("confirmDelete"));
    for (QPushButton *button : {m_cancel, m_delete}) {
        button->setMinimumHeight(42);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
}

}   // namespace itemdeal
