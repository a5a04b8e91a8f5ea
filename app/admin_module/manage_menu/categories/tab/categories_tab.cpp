/*
 * Draws the categories page from the shared category state and sends what the user does back to
 * it. Search edits go straight to the state and the buttons open dialogs; results come back
 * through changed(), which leads to onStateChanged(). That picks the page to show and then either
 * rebuilds the rows, when the tree generation or the phone layout differs from what was last
 * built, or only refreshes the action buttons in the rows that exist. Wide layouts take their rows
 * from categoryTreeRoot(), phones from filteredCategories(), and just one of the two is filled at
 * a time.
 */
#include "admin_module/manage_menu/categories/tab/categories_tab.h"

#include "admin_module/manage_menu/categories/dialogs/add_category_dialog.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/tab/category_widgets.h"
#include "admin_module/manage_menu/shared/list_load_pages.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_tree.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace managecategory {

namespace {

// Sub-categories win over items: with 3 shown children and 12 items the line counts the 3
// sub-categories, and the item count appears only when no child is shown. The children counted are
// those left by the search, so the number can drop while one is active. A missing item count reads
// as 0.
QString subtitleOf(const ManageCategoryItemModel &category, int shownChildren)
{
    if (shownChildren > 0)
        return QString::number(shownChildren) + QLatin1Char(' ') + l10n::tr("managemenu_sub_categories");
    return QString::number(category.itemCount.value_or(0)) + QLatin1Char(' ') + l10n::tr("managemenu_items");
}

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("hint"));
    return label;
}

// One row of the tree: a white card; a tap outside its buttons folds it.
class TreeRow final : public QWidget {
public:
    // `node.data` must be set, as it is read without a test; addTreeRows() turns away nodes
    // without it. `item` is the tree item this row sits on, and `host` is the widget the add
    // dialog is anchored to.
    TreeRow(ManageCategoryProvider &state, const CategoryTreeNode &node, QTreeWidgetItem *item, QWidget *host,
            QWidget *parent)
        : QWidget(parent), m_item(item)
    {
        const ManageCategoryItemModel &category = *node.data;
        const int children = int(node.children.size());
        setObjectName(QStringLiteral("categoryRow_") + QString::number(category.id.value_or(0)));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 4, 8, 4);
        auto *card = new QFrame(this);
        card->setProperty("role", QStringLiteral("optionTile"));
        card->setCursor(Qt::PointingHandCursor);
        outer->addWidget(card);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        // A leaf gets no arrow, so m_arrow stays null and updateArrow() has to test for it.
        if (children > 0) {
            m_arrow = new QToolButton(card);
            m_arrow->setObjectName(QStringLiteral("foldArrow"));
            m_arrow->setAutoRaise(true);
            m_arrow->setFixedSize(24, 24);
            // The button consumes its own mouse events, so a click on the arrow folds once and
            // does not also reach the row's mouseReleaseEvent().
            connect(m_arrow, &QToolButton::clicked, this, [this] { toggle(); });
            row->addWidget(m_arrow);
        }
        row->addWidget(new CategoryThumbnail(category.cateImage, 48, card));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new ElidedLabel(category.cateName.value_or(l10n::tr("managemenu_category")), card);
        name->setObjectName(QStringLiteral("categoryName"));
        name->setProperty("role", QStringLiteral("strong"));
        // With the width hint ignored, a long name is elided to the space the layout has left
        // instead of widening the row.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        QLabel *subtitle = greyLabel(subtitleOf(category, children), card);
        subtitle->setObjectName(QStringLiteral("categorySubtitle"));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);

        managemenu::ManageMenuButton::Look small;
        small.height = 35;
        small.radius = 6;
        small.fontSize = 12;
        auto *addSub = new managemenu::ManageMenuButton(l10n::tr("managemenu_add_sub_category"), managemenu::plusIcon(),
                                                        small, card);
        addSub->setObjectName(QStringLiteral("addSubCategoryButton"));
        const qint64 id = category.id.value_or(0);
        // The host survives a rebuild, which replaces this row, so it serves as the anchor. The
        // guarded pointer turns null if the host is destroyed.
        const QPointer<QWidget> anchor(host);
        connect(addSub, &QPushButton::clicked, this,
                [&state, id, anchor] { CategoryDialogHelpers::showAddCategoryDialog(anchor.data(), state, true, id); });
        row->addWidget(addSub);
        // Whether the row offers deletion is settled here for as long as the row lives; refresh()
        // later touches only the switch.
        m_actions = new CategoryActionButtons(state, category, holdsItems(state, category), 6, card);
        row->addWidget(m_actions);
        // Sets the first arrow by hand, since an item that starts folded emits no signal that
        // would do it.
        updateArrow();
    }

    CategoryActionButtons *actions() const { return m_actions; }

    // Reads the item instead of keeping a flag of its own. The tab calls this when the tree
    // reports an item expanded or collapsed, so the arrow is right whatever caused the fold.
    void updateArrow()
    {
        if (m_arrow)
            m_arrow->setArrowType(m_item->isExpanded() ? Qt::DownArrow : Qt::RightArrow);
    }

protected:
    // Labels and the card frame leave mouse events unhandled, so a tap on them arrives here. A
    // release outside the row, after dragging off it, does not fold.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            toggle();
        QWidget::mouseReleaseEvent(event);
    }

private:
    // Changes only the item; the arrow follows through the tree's signals and updateArrow(). A
    // leaf ignores the tap.
    void toggle()
    {
        if (m_item->childCount() > 0)
            m_item->setExpanded(!m_item->isExpanded());
    }

    // Owned by the tree, not by the row.
    QTreeWidgetItem *m_item;
    QToolButton *m_arrow = nullptr;
    CategoryActionButtons *m_actions = nullptr;
};

// The cast holds because addTreeRows() puts nothing but a TreeRow into column 0. The result is
// null for an item that has no widget yet, so callers test it.
TreeRow *rowOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    return static_cast<TreeRow *>(tree->itemWidget(item, 0));
}

}   // namespace

// Defined here because the header only forward-declares ListLoadPages, and the unique_ptr needs
// the complete type to delete it.
CategoriesTab::~CategoriesTab() = default;

// Builds the fixed frame once: search, add button and pages. Rows come later from rebuild(). The
// pages and their numbers must exist before changed() is connected, because onStateChanged()
// relies on them.
CategoriesTab::CategoriesTab(ManageCategoryProvider &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("categoriesTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(15);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_search = new managemenu::ManageMenuSearchField(l10n::tr("managemenu_search_category"), {}, this);
    m_search->setObjectName(QStringLiteral("categorySearch"));
    // Runs on each edit of the text. The redraw is not done here but follows from the state's
    // changed() signal.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.filterCategories(text); });
    top->addWidget(m_search, 1);
    managemenu::ManageMenuButton::Look header;
    header.height = 45;
    m_add = new managemenu::ManageMenuButton(l10n::tr("managemenu_add_category"), managemenu::plusIcon(), header, this);
    m_add->setObjectName(QStringLiteral("addCategoryButton"));
    connect(m_add, &QPushButton::clicked, this,
            [this] { CategoryDialogHelpers::openAddCategoryDialog(this, m_state, false, std::nullopt); });
    top->addWidget(m_add);
    column->addLayout(top);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("categoriesBody"));
    // The callback loads the list again. Its continuation is empty because the outcome, good or
    // bad, reaches the tab through changed().
    m_pages = std::make_unique<managemenu::ListLoadPages>(
        m_body, [this] { QCoro::connect(m_state.getCategories(), this, [] {}); });
    m_body->setLayout(m_pages->layout());
    m_pages->guard(m_search);
    m_pages->guard(m_add);

    // The list page: the tree or the cards, each with its no-match note.
    m_list = new QStackedWidget(m_body);
    m_list->setObjectName(QStringLiteral("categoriesList"));
    QStackedWidget *list = m_list;
    m_treePage = new QStackedWidget(list);
    // Square-jointed black lines join each level to its parent.
    m_tree = new managemenu::BranchLineTree(Qt::black, m_treePage);
    // The order of adding matters: index 0 is the content and index 1 the no-match note, and
    // rebuild() selects by these numbers. The cards page below keeps the same order.
    m_treePage->addWidget(m_tree);
    QLabel *noMatch = greyLabel(l10n::tr("managemenu_no_categories_found"), m_treePage);
    noMatch->setObjectName(QStringLiteral("noCategoriesFound"));
    noMatch->setAlignment(Qt::AlignCenter);
    m_treePage->addWidget(noMatch);
    list->addWidget(m_treePage);
    m_cardsPage = new QStackedWidget(list);
    m_cardsScroll = new QScrollArea(m_cardsPage);
    m_cardsScroll->setObjectName(QStringLiteral("categoryCards"));
    m_cardsScroll->setWidgetResizable(true);
    m_cardsScroll->setFrameShape(QFrame::NoFrame);
    m_cardsPage->addWidget(m_cardsScroll);
    QLabel *noCardMatch = greyLabel(l10n::tr("managemenu_no_categories_found"), m_cardsPage);
    noCardMatch->setObjectName(QStringLiteral("noCategoriesFound"));
    noCardMatch->setAlignment(Qt::AlignCenter);
    m_cardsPage->addWidget(noCardMatch);
    list->addWidget(m_cardsPage);
    // The number returned is the one onStateChanged() asks show() for and compares its answer
    // with.
    m_listPage = m_pages->addPage(list);

    auto *empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("categoriesEmpty"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    auto *emptyTitle = new QLabel(l10n::tr("managemenu_no_category_added"), empty);
    emptyTitle->setProperty("role", QStringLiteral("sectionHeading"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addSpacing(12);
    auto *emptyAdd =
        new managemenu::ManageMenuButton(l10n::tr("managemenu_add_category"), managemenu::plusIcon(), header, empty);
    emptyAdd->setObjectName(QStringLiteral("emptyAddButton"));
    connect(emptyAdd, &QPushButton::clicked, this, [this] {
        m_state.setSelectedImagePath();
        CategoryDialogHelpers::openAddCategoryDialog(this, m_state, false, std::nullopt);
    });
    emptyColumn->addWidget(emptyAdd, 0, Qt::AlignCenter);
    emptyColumn->addSpacing(8);
    QLabel *hint = greyLabel(
        l10n::tr("managemenu_add_categories_like_drinks_starters_or_desserts_to_manage_your_menu_easily"), empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch();
    m_emptyPage = m_pages->addPage(empty);
    column->addWidget(m_body, 1);

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (TreeRow *row = rowOf(m_tree, item))
            row->updateArrow();
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (TreeRow *row = rowOf(m_tree, item))
            row->updateArrow();
    });
    connect(&m_state, &ManageCategoryProvider::changed, this, &CategoriesTab::onStateChanged);
    // The shared state may already hold a list from earlier, for which no signal would come, so
    // its present content is shown at once.
    onStateChanged();
}

QString CategoriesTab::failureText() const
{
    return m_pages->failureText();
}

managemenu::ManageMenuButton *CategoriesTab::retryButton() const
{
    return m_pages->retryButton();
}

// Asked afresh each time; m_builtPhone remembers the answer the present rows were built for.
bool CategoriesTab::phone() const
{
    return Responsive::isMobile(this);
}

// Only the first show of this instance starts a load. A tab that is hidden and shown again keeps
// its list and its search text.
void CategoriesTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Waits for the event loop, so the state is not changed, nor rows rebuilt, in the middle of
    // the show event. With the tab as context, the call is dropped if the tab is destroyed first.
    QTimer::singleShot(0, this, &CategoriesTab::start);
}

void CategoriesTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_add->setText(l10n::tr(phone() ? "managemenu_add" : "managemenu_add_category"));
    // Goes through onStateChanged() rather than rebuild(), so no rows are built while a page other
    // than the list is up. Resizing within the same layout leaves the rows alone.
    if (m_builtPhone != phone())
        onStateChanged();
}

void CategoriesTab::start()
{
    // Opening the tab always shows the whole list, freshly loaded.
    {
        // Keeps clear() from sending an empty search through filterCategories(); resetViewState()
        // below clears the state's side without notifying.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    m_state.resetViewState();
    // Dropping the task does not stop the load: a QCoro coroutine starts at once and runs on after
    // its handle is gone.
    auto loading = m_state.getCategories();
    Q_UNUSED(loading);
}

void CategoriesTab::onStateChanged()
{
    // Looks at the unfiltered list. With five categories and a search that matches none, the list
    // page stays up and shows its no-match note; the empty page is for an outlet without
    // categories.
    const int wanted = m_state.categories().isEmpty() ? m_emptyPage : m_listPage;
    // show() may answer with another page than the wanted one, depending on the load. Rows are
    // then left as they are, and the built generation stays old, so the next list shown is still
    // compared correctly.
    if (m_pages->show(m_state.listLoad(), wanted) != m_listPage)
        return;
    // The built generation starts at -1 and the state's at 0, so the first list is always built. A
    // change of busy flags alone leaves the generation as it was and takes the cheaper refresh,
    // which keeps folds and scroll position.
    if (m_builtGeneration != m_state.treeGeneration() || m_builtPhone != phone())
        rebuild();
    else
        refreshActions();
}

void CategoriesTab::rebuild()
{
    m_builtGeneration = m_state.treeGeneration();
    m_builtPhone = phone();
    // An empty result counts as no match only while there is a search text.
    const bool anything = !m_state.filteredCategories().isEmpty() || m_state.searchQuery().isEmpty();
    m_list->setCurrentWidget(m_builtPhone ? m_cardsPage : static_cast<QWidget *>(m_treePage));
    m_treePage->setCurrentIndex(anything ? 0 : 1);
    m_cardsPage->setCurrentIndex(anything ? 0 : 1);
    if (m_builtPhone) {
        // Empties the layout that is going out of use, so rows are not kept for both.
        m_tree->clear();
        rebuildCards();
    } else {
        if (m_cards) {
            // Deferred, because a rebuild can be set off from a handler of a button inside these
            // cards. The pointer is cleared so that rebuildCards() does not touch the old list
            // later.
            m_cards->deleteLater();
            m_cards = nullptr;
        }
        rebuildTree();
    }
}

void CategoriesTab::rebuildTree()
{
    // Every load and search builds the nodes anew, so the tree shows folded.
    m_tree->clear();
    // Starts below the root, which holds no category: addTreeRows() would skip it together with
    // everything under it.
    for (const CategoryTreeNode &node : m_state.categoryTreeRoot().children)
        addTreeRows(nullptr, node);
}

// Adds the node and, depth first, its descendants; a null `parentItem` makes a top-level item.
// Children come before the node's own row, so for Drinks > Wine > Red the items are made from the
// top down but the row widgets in the order Red, Wine, Drinks.
void CategoriesTab::addTreeRows(QTreeWidgetItem *parentItem, const CategoryTreeNode &node)
{
    if (!node.data)
        return;
    auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
    item->setData(0, Qt::UserRole, node.key);
    for (const CategoryTreeNode &child : node.children)
        addTreeRows(item, child);
    auto *row = new TreeRow(m_state, node, item, this, m_tree);
    // The item must already be in the tree for this to work, and the tree takes ownership of the
    // row.
    m_tree->setItemWidget(item, 0, row);
    item->setSizeHint(0, row->sizeHint());
    item->setExpanded(false);
}

void CategoriesTab::rebuildCards()
{
    if (m_cards)
        m_cards->deleteLater();
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("categoryCardList"));
    auto *column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(10);
    for (const ManageCategoryItemModel &category : m_state.filteredCategories())
        column->addWidget(card(category, false, m_cards));
    // Keeps a few cards together at the top; the scroll area stretches the list to its own height,
    // and the cards would otherwise spread out.
    column->addStretch();
    // Done last, as Qt wants the layout in place before setWidget(). The scroll area takes
    // ownership of the list, which had no parent until now.
    m_cardsScroll->setWidget(m_cards);
}

// Builds the card of one category and, by calling itself, those of its sub-categories inside it. A
// category with two sub-categories gives one outer frame holding two nested ones; `nested` only
// selects the smaller look.
QWidget *CategoriesTab::card(const ManageCategoryItemModel &category, bool nested, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("categoryCard_") + QString::number(category.id.value_or(0)));
    frame->setProperty("role", nested ? QStringLiteral("settingInlineCard") : QStringLiteral("optionTile"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(nested ? 12 : 12, 10, nested ? 12 : 12, nested ? 8 : 10);
    column->setSpacing(8);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new CategoryThumbnail(category.cateImage, nested ? 36 : 44, frame));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(category.cateName.value_or(QString()), frame);
    name->setObjectName(QStringLiteral("categoryName"));
    name->setProperty("role", QStringLiteral("strong"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    auto *subtitle = new ElidedLabel(subtitleOf(category, int(category.children.size())), frame);
    subtitle->setObjectName(QStringLiteral("categorySubtitle"));
    subtitle->setProperty("role", QStringLiteral("hint"));
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(4);
    row->addWidget(new CategoryActionButtons(m_state, category, holdsItems(m_state, category), nested ? 4 : 6, frame));
    column->addLayout(row);

    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    outlined.height = 35;
    outlined.radius = 6;
    outlined.fontSize = 12;
    auto *addSub = new managemenu::ManageMenuButton(l10n::tr("managemenu_add_sub_category"), managemenu::plusIcon(),
                                                    outlined, frame);
    addSub->setObjectName(QStringLiteral("addSubCategoryButton"));
    // Copied for the handler, because `category` refers into the state's list, which may have been
    // replaced by the time of the click.
    const qint64 id = category.id.value_or(0);
    connect(addSub, &QPushButton::clicked, this,
            [this, id] { CategoryDialogHelpers::showAddCategoryDialog(this, m_state, true, id); });
    column->addWidget(addSub, 0, Qt::AlignLeft);

    if (!category.children.isEmpty()) {
        auto *fold = new QToolButton(frame);
        fold->setObjectName(QStringLiteral("subCategoriesFold"));
        fold->setCheckable(true);
        fold->setAutoRaise(true);
        fold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        fold->setArrowType(Qt::RightArrow);
        fold->setText(l10n::tr("managemenu_sub_categories") + QStringLiteral(" (")
                      + QString::number(category.children.size()) + QLatin1Char(')'));
        column->addWidget(fold);
        auto *inner = new QWidget(frame);
        inner->setObjectName(QStringLiteral("subCategories"));
        auto *innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(0, 0, 0, 0);
        innerColumn->setSpacing(8);
        // Cards are made even while folded away, so opening the fold builds nothing and
        // refreshActions() reaches them too.
        for (const ManageCategoryItemModel &child : category.children)
            innerColumn->addWidget(card(child, true, inner));
        // Matches the unchecked button and its right arrow; the handler below then changes
        // visibility and arrow together. A rebuild makes new cards, so opened folds close again.
        inner->setVisible(false);
        column->addWidget(inner);
        connect(fold, &QToolButton::toggled, inner, [fold, inner](bool open) {
            inner->setVisible(open);
            fold->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
    }
    return frame;
}

// Finds the buttons by walking the widgets under m_body, which works for tree and cards alike and
// includes rows that are folded away.
void CategoriesTab::refreshActions()
{
    const QList<CategoryActionButtons *> all =
        m_body->findChildren<CategoryActionButtons *>(QString(), Qt::FindChildrenRecursively);
    for (CategoryActionButtons *actions : all)
        actions->refresh();
}

}   // namespace managecategory
