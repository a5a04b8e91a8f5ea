/*
 * Shows the shop's menu items with search, adding, editing, deleting and scanning, and keeps the
 * view in step with the controller. Taps and typing go to the controller; its changed signal leads
 * to refresh(), which replaces the rows and picks the page: the list, the no-match text or the
 * setup page. relayout() does the same for the window's width, and m_narrow, which it sets, is
 * read by the view and the delegate through callbacks. Pages opened from here report back or are
 * watched, so that the list can be loaded again after them.
 */
#include "admin_module/manage_menu/items/view/manage_item_screen.h"

#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/items/view/item_thumbnail.h"
#include "admin_module/manage_menu/items/view/menu_setup_widget.h"
#include "admin_module/manage_menu/shared/list_load_pages.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace manageitem {

namespace {

// Runs `left` once `page` is off the navigator's stack (popped, replaced
// or deleted), for as long as `context` lives.
void afterPageLeaves(QWidget *page, QObject *context, std::function<void()> left)
{
    // A child of `context`, so the connections end with it and `left` is not called on a screen
    // that is gone.
    auto *watch = new QObject(context);
    const QPointer<QWidget> watched(page);
    const auto check = [watch, watched, left = std::move(left)] {
        // Runs on every change of the stack, and does nothing while the page is still on it. A
        // deleted page has cleared the QPointer and so counts as gone. The property stops a second
        // run, since deleteLater() leaves the watch alive until the event loop gets to it.
        if (watch->property("done").toBool() || (watched && navigatorKey().contains(watched)))
            return;
        watch->setProperty("done", true);
        watch->deleteLater();
        left();
    };
    // Two signals are needed: a page may be deleted without a change of the stack, or leave the
    // stack and live on.
    QObject::connect(&navigatorKey(), &Navigator::changed, watch, check);
    QObject::connect(page, &QObject::destroyed, watch, check);
}

}   // namespace

ManageItemScreen::~ManageItemScreen() = default;

ManageItemScreen::ManageItemScreen(ManageItemController &controller, AppImageProvider *images, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_images(images)
{
    setObjectName(QStringLiteral("ManageItemScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    // Its clear control empties the box, which filters again through the watch.
    m_search = new managemenu::ManageMenuSearchField(l10n::tr("managemenu_search_items"), {}, this);
    top->addWidget(m_search, 1);
    managemenu::ManageMenuButton::Look look;
    look.height = theme::kSearchFieldHeight;
    managemenu::ManageMenuButton::Look secondary = look;
    secondary.outlined = true;
    m_scan = new managemenu::ManageMenuButton(
        l10n::tr("managemenu_ai_scan_menu"),
        QIcon(svgPixmap(QStringLiteral("assets/manage_menu/ai_upload_icon.svg"), QSize(18, 18), std::nullopt, 2.0)),
        secondary, this);
    m_scan->setObjectName(QStringLiteral("manageItemScan"));
    m_scan->hide();
    // Passes true because the button is shown only while the shop has items; the setup page, shown
    // when it has none, passes false.
    connect(m_scan, &QPushButton::clicked, this, [this] { openScan(true); });
    top->addWidget(m_scan);
    m_add = new managemenu::ManageMenuButton(l10n::tr("managemenu_add_item"), managemenu::plusIcon(), look, this);
    m_add->setObjectName(QStringLiteral("manageItemAdd"));
    m_add->setEnabled(nav::registry().offers(nav::Id::AddMenuItem));
    connect(m_add, &QPushButton::clicked, this, &ManageItemScreen::addItem);
    top->addWidget(m_add);
    column->addLayout(top);

    m_thumbnails = new ItemThumbnail(this);
    m_spin = new QTimer(this);
    // Repaints about 20 times a second; refresh() runs the timer only while a shown row is busy.
    m_spin->setInterval(50);
    m_model = newItemTableModel(this);

    // The table sits in a framed box: the captions over the rows.
    m_tableFrame = new QFrame(this);
    m_tableFrame->setObjectName(QStringLiteral("manageItemTable"));
    m_tableFrame->setProperty("role", "panel");
    auto *framed = new QVBoxLayout(m_tableFrame);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    // In the order of ItemColumn, as each caption takes its width from kItemColumnParts at the
    // same index.
    const char *keys[] = {"managemenu_item_name_1",      "managemenu_price_1", "managemenu_category_1",
                          "managemenu_stock_adjustment", "managemenu_status",  nullptr,
                          "managemenu_action_1"};
    QList<paintedrows::Caption> captions;
    for (int index = 0; index < int(kItemColumnParts.size()); ++index) {
        // The print column's caption is the same on every language.
        const QString text = keys[index] ? l10n::tr(keys[index]) : QStringLiteral("Print Barcode");
        captions.append({text, kItemColumnParts[index], index == ItemNameColumn ? Qt::AlignLeft : Qt::AlignHCenter});
    }
    m_header = paintedrows::captionBand(captions, m_tableFrame);
    m_header->setObjectName(QStringLiteral("manageItemHeader"));
    framed->addWidget(m_header);
    // The view gets a callback rather than a value, so it follows m_narrow when the window is
    // resized.
    m_view = paintedrows::listView(
        m_model, kItemColumnParts, [this] { return m_narrow; }, m_tableFrame);
    m_view->setObjectName(QStringLiteral("manageItemList"));
    // These callbacks are asked at each paint, so a row shows the controller's present state
    // without a change to the model.
    ItemRowState state;
    state.narrow = [this] { return m_narrow; };
    state.updatingStock = [this](qint64 id) { return m_controller.isUpdatingStock(id); };
    state.updatingStatus = [this](qint64 id) { return m_controller.isUpdatingStatus(id); };
    state.canEdit = [] { return nav::registry().offers(nav::Id::EditMenuItem); };
    m_view->setItemDelegate(new ItemRowsDelegate(
        std::move(state), *m_thumbnails, [this](int row, int control) { pressed(row, control); }, m_view));
    framed->addWidget(m_view, 1);
    // Both signals repaint the viewport, the part of the view that the rows are drawn on: one when
    // a picture has arrived or failed, the other to turn the spinners.
    connect(m_thumbnails, &ItemThumbnail::changed, m_view->viewport(), qOverload<>(&QWidget::update));
    connect(m_spin, &QTimer::timeout, m_view->viewport(), qOverload<>(&QWidget::update));

    m_empty = managemenu::emptyListLabel({}, 16, true, this);
    m_empty->setObjectName(QStringLiteral("manageItemEmpty"));

    MenuSetupWidget::Ways ways;
    // A way that the registry does not offer stays an empty function.
    if (nav::registry().offers(nav::Id::AiMenuUpload))
        ways.scan = [this] { openScan(false); };
    if (nav::registry().offers(nav::Id::AddMenuItem))
        ways.addManually = [this] { addItem(); };
    m_setup = new MenuSetupWidget(std::move(ways), this);

    m_pages = std::make_unique<managemenu::ListLoadPages>(this, [this] { reload(); });
    m_emptyPage = m_pages->addPage(m_empty);
    m_listPage = m_pages->addPage(m_tableFrame);
    m_setupPage = m_pages->addPage(m_setup);
    m_pages->guard(m_search);
    m_pages->guard(m_add, [] { return nav::registry().offers(nav::Id::AddMenuItem); });
    column->addLayout(m_pages->layout(), 1);

    // Every change of the box filters at once.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller.filterItems(text); });
    connect(&m_controller, &ManageItemController::changed, this, &ManageItemScreen::refresh);
    // Comes after everything is built, because refresh() uses the model, the pages, the timer and
    // the view.
    refresh();
    relayout();
}

const QList<ManageItemModel> &ManageItemScreen::shownItems() const
{
    return m_model->records();
}

bool ManageItemScreen::showsMenuSetup() const
{
    return m_pages->currentPage() == m_setupPage;
}

bool ManageItemScreen::offersScan() const
{
    // Looks at the full list and not at the filtered one, so a search without matches does not
    // withdraw the scan.
    return !m_controller.items().isEmpty() && nav::registry().offers(nav::Id::AiMenuUpload);
}

bool ManageItemScreen::isLoaderShown() const
{
    return m_pages->isLoaderShown();
}

QString ManageItemScreen::emptyText() const
{
    return m_pages->currentPage() == m_emptyPage ? m_empty->text() : QString();
}

QString ManageItemScreen::failureText() const
{
    return m_pages->failureText();
}

managemenu::ManageMenuButton *ManageItemScreen::retryButton() const
{
    return m_pages->retryButton();
}

// Finds a control by the same geometry as the delegate, in the coordinates of the view's viewport.
// A row outside the model gives an empty rectangle.
QRect ManageItemScreen::controlRect(int row, ItemControl control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // On narrow windows the first column holds the whole card, so it serves for each control.
    int column = ItemNameColumn;
    if (!m_narrow) {
        switch (control) {
        case StockControl:
            column = StockColumn;
            break;
        case StatusControl:
            column = StatusColumn;
            break;
        case PrintControl:
            column = BarcodeColumn;
            break;
        default:
            column = ActionColumn;
            break;
        }
    }
    return itemControlsIn(m_view->visualRect(m_model->index(row, column)), column, m_narrow)[control];
}

// Brings rows, page, spinner timer and scan button in line with the controller. Runs once at the
// end of construction and then on each change the controller signals.
void ManageItemScreen::refresh()
{
    const QList<ManageItemModel> &items = m_controller.filteredItems();
    // Rows equal by value may still differ in what they print or where they file.
    m_model->replaceRecords(items, [](const ManageItemModel &shown, const ManageItemModel &given) {
        return shown == given && shown.variants == given.variants && shown.categoryId == given.categoryId;
    });
    int page = m_listPage;
    // The setup page needs both lists empty; an empty filtered list alone means that the search
    // matched nothing.
    if (items.isEmpty() && m_controller.items().isEmpty()) {
        page = m_setupPage;
    } else if (items.isEmpty()) {
        // The shop has items, but none matches the search.
        m_empty->setText(l10n::tr("menu_screen_no_item_found"));
        page = m_emptyPage;
    }
    m_pages->show(m_controller.listLoad(), page);
    // The busy rows' spinners turn while their requests run.
    const bool busy = std::any_of(items.cbegin(), items.cend(), [this](const ManageItemModel &item) {
        return m_controller.isUpdatingStock(item.itemId) || m_controller.isUpdatingStatus(item.itemId);
    });
    // Touches the timer only when the state differs: start() on a running timer begins its
    // interval anew, so frequent refreshes could hold back the repaint.
    if (busy != m_spin->isActive())
        busy ? m_spin->start() : m_spin->stop();
    // Laid out now rather than at the next turn of the event loop, so a
    // change of rows is painted once, in its place, not twice.
    m_view->doItemsLayout();
    followScanOffer();
}

// The button depends on the offer and on the width, the signal on the offer alone. On a narrow
// window the button is therefore hidden while scanOfferChanged still reports the offer.
void ManageItemScreen::followScanOffer()
{
    const bool offered = offersScan();
    m_scan->setVisible(offered && !m_narrow);
    if (offered == m_scanOffered)
        return;
    m_scanOffered = offered;
    emit scanOfferChanged(offered);
}

void ManageItemScreen::openScan(bool hasExistingMenu)
{
    const auto upload = nav::registry().get<nav::Id::AiMenuUpload>();
    // No page is opened when the registry has no such entry or the entry returns null.
    QWidget *page = upload ? upload(false, hasExistingMenu) : nullptr;
    if (!page)
        return;
    // Pushed before it is watched, because the watch takes a page that is not on the stack for one
    // that has left.
    navigatorKey().push(page);
    // Whatever happened there, the list is loaded again.
    afterPageLeaves(page, this, [this] { reload(); });
}

// Receives the row and the ItemControl number from the delegate and starts the matching action.
// The row is checked against the model before it is used.
void ManageItemScreen::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, not a reference: the actions below can lead to a refresh that replaces the model's
    // records.
    const ManageItemModel item = m_model->record(row);
    switch (control) {
    case StockControl:
        // A tap while the item's request runs sends nothing: the controller
        // keeps the running ids.
        QCoro::connect(m_controller.toggleAvailable(item), this, [] {});
        break;
    case StatusControl:
        QCoro::connect(m_controller.toggleActive(item), this, [] {});
        break;
    case PrintControl:
        if (item.hasPrintableBarcode())
            QCoro::connect(PrintBarcodeDialog::present(this, item, m_print), this, [] {});
        break;
    case EditControl:
        editItem(item.itemId);
        break;
    case DeleteControl:
        QCoro::connect(confirmDelete(this, item), this, [] {});
        break;
    default:
        break;
    }
}

// Takes the item by value and the screen as a QPointer, because both are used after a wait during
// which the list may change and the screen may be deleted.
QCoro::Task<> ManageItemScreen::confirmDelete(QPointer<ManageItemScreen> screen, ManageItemModel item)
{
    auto asking = managemenu::confirmDeleteOf(screen.data(), l10n::tr("managemenu_delete_item"), item.itemName,
                                              l10n::tr("managemenu_delete_1"));
    const bool confirmed = co_await std::move(asking);
    // Left meanwhile: nothing is sent.
    if (!confirmed || !screen || !screen->isVisible())
        co_return;
    auto deleting = screen->m_controller.deleteItem(std::move(item));
    co_await std::move(deleting);
}

void ManageItemScreen::clearSelectedImage()
{
    if (m_images)
        m_images->setSelectedImage(std::nullopt);
}

void ManageItemScreen::reload()
{
    QCoro::connect(m_controller.getItems(), this, [] {});
}

// Opens the add page and reloads when it calls back, whether or not something was saved. The
// picked picture is cleared before and after, so that one form does not start with the picture of
// another.
void ManageItemScreen::addItem()
{
    if (!nav::registry().offers(nav::Id::AddMenuItem))
        return;
    clearSelectedImage();
    // The page may call back after this screen is deleted; the pointer is then null and the
    // callback does nothing.
    QPointer<ManageItemScreen> self = this;
    // Whatever the page gives back, the list is loaded again.
    QWidget *page = nav::registry().get<nav::Id::AddMenuItem>()([self](bool) {
        if (!self)
            return;
        self->clearSelectedImage();
        self->reload();
    });
    if (page)
        navigatorKey().push(page);
}

// Works like addItem(), but reloads only when the page reports a save, as the list is otherwise
// unchanged by it.
void ManageItemScreen::editItem(qint64 itemId)
{
    if (!nav::registry().offers(nav::Id::EditMenuItem))
        return;
    clearSelectedImage();
    QPointer<ManageItemScreen> self = this;
    QWidget *page = nav::registry().get<nav::Id::EditMenuItem>()(itemId, [self](bool saved) {
        if (!self)
            return;
        self->clearSelectedImage();
        if (saved)
            self->reload();
    });
    if (page)
        navigatorKey().push(page);
}

void ManageItemScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ManageItemScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width is settled before the first load starts.
    relayout();
    // Right after it is built: an empty search and a fresh list.
    managemenu::openOnFirstShow(m_opened, this, m_search, [this] {
        // The view state is reset before the reload, so the fresh list does not meet an old
        // search.
        m_controller.resetViewState();
        reload();
    });
}

// Switches between table and cards by the window's width. Called at the end of construction, on
// each resize and on each show.
void ManageItemScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_add->setText(l10n::tr(narrow ? "managemenu_add" : "managemenu_add_item"));
    m_add->updateGeometry();
    m_header->setVisible(!narrow);
    m_header->setFixedHeight(40);
    // An invalid QVariant removes the dynamic property, so the frame loses its panel role around
    // the cards.
    m_tableFrame->setProperty("role", narrow ? QVariant() : QVariant(QStringLiteral("panel")));
    // Set before showNarrow() and followScanOffer(): the view's callbacks and the scan button read
    // it.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kItemColumnParts, narrow, kItemCardHeight, kItemRowHeight);
    followScanOffer();
}

}   // namespace manageitem
