/*
 * Lays the tab out once in the constructor and from then on only feeds it: the controller's
 * changed signal leads to refresh(), which picks the page to show and hands the filtered
 * categories to the list. Loading waits for the show event instead of running in the constructor.
 * Resizing goes through relayout(), which swaps the side panel for the add button and records the
 * width flags that later clicks and refreshes read. Deletions ask first and run as coroutines, so
 * they work on copies of the models and hold the screen through a QPointer.
 */
#include "admin_module/manage_menu/extras/view/manage_extra_screen.h"

#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/extras/view/extra_cards.h"
#include "admin_module/manage_menu/extras/view/extra_forms.h"
#include "admin_module/manage_menu/shared/list_load_pages.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace manageextra {

namespace {

constexpr int kSearchWidth = 360;
constexpr int kPanelWidth = 360;

}   // namespace

// The controller must not be null: the list and the panel are given a reference to it here.
ManageExtraScreen::ManageExtraScreen(std::unique_ptr<ManageExtraController> controller, QWidget *parent)
    : QWidget(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ManageExtraScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(15);

    const managemenu::SearchAndAdd top = managemenu::searchAndAddRow(
        l10n::tr("managemenu_search_extra"), l10n::tr("managemenu_add"), managemenu::plusIcon(), this);
    m_search = top.search;
    m_add = top.add;
    m_add->setObjectName(QStringLiteral("manageExtraAdd"));
    connect(m_add, &QPushButton::clicked, this, &ManageExtraScreen::addCategory);
    column->addLayout(top.row);

    ExtraListActions actions;
    // The cards get no access to the screen itself; these four callbacks are their way back to its
    // actions.
    actions.editCategory = [this](const ManageExtraCategoryModel &category) { editCategory(category); };
    actions.deleteCategory = [this](const ManageExtraCategoryModel &category) { deleteCategory(category); };
    actions.openItemForm = [this](const ManageExtraCategoryModel &category,
                                  const std::optional<ManageExtraItemModel> &item) { openItemForm(category, item); };
    actions.deleteItem = [this](const ManageExtraCategoryModel &category, const ManageExtraItemModel &item) {
        deleteItem(category, item);
    };

    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The stretch gives the list all the width that the fixed panel column leaves, and the whole
    // row once the panel is hidden.
    m_list = new ExtraCategoryGroupList(*m_controller, std::move(actions), body);
    row->addWidget(m_list, 1);
    auto *panelScroll = new QScrollArea(body);
    panelScroll->setObjectName(QStringLiteral("extraPanelScroll"));
    // The form follows the width of the scroll area, so only its height can need scrolling.
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setFixedWidth(kPanelWidth);
    auto *panelHolder = new QWidget(panelScroll);
    auto *panelColumn = new QVBoxLayout(panelHolder);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    // When the form calls back, the screen drops its edited category too, so the panel and
    // m_editing stay in step.
    m_panel = new ExtraCategoryFormPanel(
        *m_controller, [this] { setEditing(std::nullopt); }, panelHolder);
    panelColumn->addWidget(m_panel);
    // Takes up the spare height, which keeps a short form at the top of the column.
    panelColumn->addStretch(1);
    panelScroll->setWidget(panelHolder);
    m_panelScroll = panelScroll;
    row->addWidget(panelScroll);

    // Must exist before the first refresh(), which shows a page through m_pages and m_bodyPage.
    m_pages = std::make_unique<managemenu::ListLoadPages>(this, [this] { load(); });
    m_bodyPage = m_pages->addPage(body);
    m_pages->guard(m_search);
    m_pages->guard(m_add);
    column->addLayout(m_pages->layout(), 1);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->filterCategories(text); });
    connect(m_controller.get(), &ManageExtraController::changed, this, &ManageExtraScreen::refresh);
    // The order counts: relayout() sets the flags that refresh() passes on. The explicit refresh()
    // is needed because relayout() calls it only when m_compact flips, and on a large screen it
    // keeps its initial false.
    relayout();
    refresh();
}

ManageExtraScreen::~ManageExtraScreen()
{
    // Requests still running end quietly; the holder goes after them.
    m_controller->dispose();
    // Left to the unique_ptr, the holder would be deleted before ~QWidget deletes the child
    // widgets that were given a reference to it. Releasing it and deleting it from the event loop
    // keeps it alive past them.
    ManageExtraController *holder = m_controller.release();
    // Without a parent, no other object can delete the holder ahead of the deferred delete.
    holder->setParent(nullptr);
    holder->deleteLater();
}

bool ManageExtraScreen::isLoaderShown() const
{
    return m_pages->isLoaderShown();
}

QString ManageExtraScreen::failureText() const
{
    return m_pages->failureText();
}

managemenu::ManageMenuButton *ManageExtraScreen::retryButton() const
{
    return m_pages->retryButton();
}

void ManageExtraScreen::load()
{
    // Nothing happens on completion here; refresh() reads the state of the load from the
    // controller's listLoad() whenever changed arrives.
    QCoro::connect(m_controller->getExtras(), this, [] {});
}

// The list is filled whichever page is on top, and takes the m_compact of the last relayout().
void ManageExtraScreen::refresh()
{
    m_pages->show(m_controller->listLoad(), m_bodyPage);
    m_list->showCategories(m_controller->filteredCategories(), m_compact);
}

void ManageExtraScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ManageExtraScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor may have run before the widget had its place in a window, so the width is
    // judged again.
    relayout();
    // Right after it is built: an empty search and a fresh list.
    managemenu::openOnFirstShow(m_opened, this, m_search, [this] {
        m_controller->resetViewState();
        load();
    });
}

// Two separate limits are in play: narrow chooses between panel and add button, while compact only
// changes how the list shows its categories.
void ManageExtraScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    const bool compact = !Responsive::isLargeScreen(this);
    m_add->setVisible(narrow);
    // setFixedWidth() sets the minimum and the maximum together, so going narrow has to lift both;
    // otherwise the field would stay 360 wide on a phone.
    if (narrow)
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        m_search->setFixedWidth(kSearchWidth);
    m_search->setMinimumWidth(narrow ? 0 : kSearchWidth);
    m_panelScroll->setVisible(!narrow);
    m_narrow = narrow;
    // Resize events come in quick succession, so the list is filled again only when the flag
    // flips. The member is set first because refresh() reads it.
    if (compact != m_compact) {
        m_compact = compact;
        refresh();
    }
}

// The one place that changes m_editing, so that the panel always receives the same value. No value
// ends the editing.
void ManageExtraScreen::setEditing(std::optional<ManageExtraCategoryModel> category)
{
    m_editing = std::move(category);
    m_panel->setCategory(m_editing);
}

// Opens the dialog at any width, with no category to start from; the panel and m_editing stay as
// they are.
void ManageExtraScreen::addCategory()
{
    auto *dialog = new ExtraCategoryFormDialog(*m_controller, std::nullopt, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::editCategory(const ManageExtraCategoryModel &category)
{
    // relayout() hides the panel on narrow windows, so an edit sent there would not be seen; the
    // dialog takes over.
    if (!m_narrow) {
        setEditing(category);
        return;
    }
    auto *dialog = new ExtraCategoryFormDialog(*m_controller, category, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::openItemForm(const ManageExtraCategoryModel &category,
                                     const std::optional<ManageExtraItemModel> &item)
{
    // The form gets only the id and name of the category; the item is passed on as it came, with
    // or without a value.
    auto *dialog = new ExtraItemFormDialog(*m_controller, category.customCatId, category.customCatName, item, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::deleteCategory(const ManageExtraCategoryModel &category)
{
    QCoro::connect(confirmDeleteCategory(this, category), this, [] {});
}

void ManageExtraScreen::deleteItem(const ManageExtraCategoryModel &category, const ManageExtraItemModel &item)
{
    QCoro::connect(confirmDeleteItem(this, category, item), this, [] {});
}

// The parameters are taken by value because they must outlast the suspension: a reference to a
// card's model could dangle by the time the question is answered.
QCoro::Task<> ManageExtraScreen::confirmDeleteCategory(QPointer<ManageExtraScreen> screen,
                                                       ManageExtraCategoryModel category)
{
    auto asking = managemenu::confirmDeleteOf(screen.data(), managemenu::deleteTitle("managemenu_extra_category"),
                                              category.customCatName, l10n::tr("managemenu_delete"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    // Kept aside because the category is moved into the deletion. Afterwards it decides whether
    // the panel is cleared: deleting category 7 ends an edit of 7, but leaves an edit of 9 alone.
    const qint64 id = category.customCatId;
    QPointer<ManageExtraController> controller = screen->m_controller.get();
    auto deleting = controller->deleteCategory(std::move(category));
    const bool deleted = co_await std::move(deleting);
    // The panel leaves the rename of a category that is gone.
    if (deleted && screen && screen->isVisible() && screen->m_editing && screen->m_editing->customCatId == id)
        screen->setEditing(std::nullopt);
}

// Follows the same steps as confirmDeleteCategory(), but has nothing to tidy afterwards, since the
// panel edits categories and not items.
QCoro::Task<> ManageExtraScreen::confirmDeleteItem(QPointer<ManageExtraScreen> screen,
                                                   ManageExtraCategoryModel category, ManageExtraItemModel item)
{
    auto asking = managemenu::confirmDeleteOf(screen.data(), managemenu::deleteTitle("managemenu_extra"),
                                              item.ingredientName, l10n::tr("managemenu_delete"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    QPointer<ManageExtraController> controller = screen->m_controller.get();
    auto deleting = controller->deleteItem(std::move(category), std::move(item));
    co_await std::move(deleting);
}

}   // namespace manageextra
