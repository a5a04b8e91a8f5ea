/*
 * Shows the shared category state as a folding tree of cards and hands back the one tapped.
 * pickCategory() creates the dialog and waits; the first show schedules load(), which reloads the
 * state and then marks the initial category. The provider's changed signal drives the view through
 * onStateChanged(), which picks the visible page, rebuilds the rows when the tree generation
 * differs and then refreshes the marks. A tap travels from the card's callback to
 * onSelectCategory(), which writes the state and the shared result before accepting, because
 * pickCategory() reads that result only after acceptance.
 */
#include "admin_module/manage_menu/categories/view/select_category_dialog.h"

#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_tree.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace managecategory {

namespace {

// Shared by the arrow button and by the gap that replaces it, so names on one level line up with
// or without an arrow.
constexpr int kArrowSize = 24;

// One category's card: radio mark, fold arrow (when it has sub-categories),
// name and a chip with the number of sub-categories or items.
class CategoryRow final : public QWidget {
public:
    // `item` is kept as a plain pointer: the tree owns it, and the row only uses it to fold and to
    // read the fold state.
    CategoryRow(ManageCategoryItemModel category, int childCount, QTreeWidgetItem *item, QWidget *parent)
        : QWidget(parent), m_category(std::move(category)), m_item(item)
    {
        setObjectName(QStringLiteral("categoryRow_") + QString::number(m_category.id.value_or(0)));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 4, 0, 4);
        m_card = new QFrame(this);
        m_card->setProperty("role", QStringLiteral("optionTile"));
        m_card->setCursor(Qt::PointingHandCursor);
        outer->addWidget(m_card);
        auto *row = new QHBoxLayout(m_card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(0);

        m_radio = new QRadioButton(m_card);
        // Each radio button sits alone in its own card, so Qt cannot make the rows exclusive;
        // setMarked() decides which one is checked.
        m_radio->setAutoExclusive(false);
        // Qt has already toggled the button when this runs, so the mark is put back first and the
        // tap is reported afterwards. The button consumes its mouse event, so the row's own
        // release handler does not report the same tap again.
        connect(m_radio, &QRadioButton::clicked, this, [this] {
            // The mark follows the state, not the click.
            m_radio->setChecked(m_selected);
            if (m_onTap)
                m_onTap(m_category);
        });
        row->addWidget(m_radio);

        if (childCount > 0) {
            m_arrow = new QToolButton(m_card);
            m_arrow->setObjectName(QStringLiteral("foldArrow"));
            m_arrow->setAutoRaise(true);
            m_arrow->setFixedSize(kArrowSize, kArrowSize);
            // Folding only changes the item; the arrow is redrawn when the tree's expanded or
            // collapsed signal calls updateArrow(). The click stays with the button and does not
            // choose the category.
            connect(m_arrow, &QToolButton::clicked, this, [this] {
                if (m_item)
                    m_item->setExpanded(!m_item->isExpanded());
            });
            row->addWidget(m_arrow);
            updateArrow();
        } else {
            row->addSpacing(kArrowSize);
        }
        row->addSpacing(8);

        auto *name = new ElidedLabel(m_category.cateName.value_or(l10n::tr("managemenu_category")), m_card);
        QFont font = name->font();
        font.setPixelSize(15);
        name->setFont(font);
        // With its width hint ignored, a long name takes what space is left and cannot push the
        // chip out of the card.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);

        QString chip;
        // Sub-categories win over items: 3 children give the sub-category text with 3, whatever
        // the item count is. Without children, 1 item takes the singular text, while 0, 5 or a
        // missing count (read as 0) take the plural one.
        if (childCount > 0) {
            chip = l10n::tr("managemenu_sub_count").replace(QLatin1String("{var1}"), QString::number(childCount));
        } else {
            const qint64 items = m_category.itemCount.value_or(0);
            chip = l10n::tr(items == 1 ? "managemenu_item_count" : "managemenu_items_count")
                       .replace(QLatin1String("{var1}"), QString::number(items));
        }
        auto *chipLabel = new QLabel(chip, m_card);
        chipLabel->setObjectName(QStringLiteral("countChip"));
        chipLabel->setProperty("role", QStringLiteral("countBadge"));
        row->addWidget(chipLabel);
    }

    const ManageCategoryItemModel &category() const { return m_category; }
    bool isMarked() const { return m_selected; }
    bool isBordered() const { return m_card->property("highlight").toBool(); }
    // Must be set before a tap can have an effect; without a callback, taps are ignored.
    void setOnTap(std::function<void(const ManageCategoryItemModel &)> onTap) { m_onTap = std::move(onTap); }

    // `bordered`: the same id as the chosen category; `selected`: the same
    // record.
    void setMarked(bool bordered, bool selected)
    {
        // The two marks can differ: if the chosen record has id 7 and a reload brings id 7 with
        // changed data, that card gets the border but its radio stays unchecked.
        m_selected = selected;
        m_radio->setChecked(selected);
        // The look is only reapplied on a change. An unset property reads as false, so the
        // validity test is what lets the first call with `bordered` false set the look at all.
        if (m_card->property("highlight").toBool() != bordered || !m_card->property("highlight").isValid())
            AppStyle::setLook(m_card, "highlight", bordered);
    }

    void updateArrow()
    {
        if (m_arrow && m_item)
            m_arrow->setArrowType(m_item->isExpanded() ? Qt::DownArrow : Qt::RightArrow);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Receives releases on the parts of the card that do not handle the mouse themselves. The
        // rectangle test drops a press that was dragged off the row before release.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(m_category);
        QWidget::mouseReleaseEvent(event);
    }

private:
    ManageCategoryItemModel m_category;
    QTreeWidgetItem *m_item;
    QFrame *m_card = nullptr;
    QRadioButton *m_radio = nullptr;
    QToolButton *m_arrow = nullptr;
    bool m_selected = false;
    std::function<void(const ManageCategoryItemModel &)> m_onTap;
};

CategoryRow *rowOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The cast holds because addRows() is the only place that sets item widgets, and it sets
    // nothing but CategoryRow. Gives null for an item that has no row yet, so callers test the
    // result.
    return static_cast<CategoryRow *>(tree->itemWidget(item, 0));
}

// Prefers the size of the parent's window; the real screen is used only without a parent, and the
// fixed size only when there is no screen either.
QSize screenSize(QWidget *parent)
{
    if (parent && parent->window())
        return parent->window()->size();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().size();
    return QSize(1024, 768);
}

}   // namespace

SelectCategoryDialog::SelectCategoryDialog(ManageCategoryProvider &state, std::optional<QString> initialCategoryId,
                                           std::shared_ptr<std::optional<CategorySelection>> result, QWidget *parent)
    : QDialog(parent), m_state(state), m_initialCategoryId(std::move(initialCategoryId)), m_result(std::move(result))
{
    setObjectName(QStringLiteral("selectCategoryDialog"));
    setWindowTitle(l10n::tr("managemenu_select_category"));
    const QSize screen = screenSize(parent);
    // Multiplying before dividing keeps the integer maths exact enough: a 1280 x 800 window gives
    // a width of 1088 and a height of 600, whereas 85 / 100 on its own would be 0.
    setFixedWidth(screen.width() * 85 / 100);
    setMaximumHeight(screen.height() * 75 / 100);
    resize(width(), screen.height() * 75 / 100);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("managemenu_select_category"), this);
    title->setProperty("role", QStringLiteral("dialogTitleBold"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    // The order in which pages are added is their index in onStateChanged(): 0 spinner, 1 tree, 2
    // empty note.
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new ProgressSpinner(36, theme::color(theme::kBrandTeal), loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    m_body->addWidget(loading);
    // Lines in the accent colour join each level to its parent.
    m_tree = new managemenu::BranchLineTree(theme::color(theme::kBrandTeal), m_body);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_body->addWidget(m_tree);
    auto *empty = new QLabel(l10n::tr("managemenu_no_category_added"), m_body);
    empty->setObjectName(QStringLiteral("emptyNote"));
    empty->setProperty("role", QStringLiteral("emptyNote"));
    empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (CategoryRow *row = rowOf(m_tree, item))
            row->updateArrow();
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (CategoryRow *row = rowOf(m_tree, item))
            row->updateArrow();
    });
    connect(&m_state, &ManageCategoryProvider::changed, this, &SelectCategoryDialog::onStateChanged);
    // Shows what the state already holds, before any reload. Has to come last, since it uses both
    // the page stack and the tree.
    onStateChanged();
}

void SelectCategoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again does not reload.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, as the tree may only fill once it is shown.
    QTimer::singleShot(0, this, &SelectCategoryDialog::start);
}

void SelectCategoryDialog::start()
{
    // Dropping the task object does not stop the coroutine; load() runs on by itself and checks
    // whether the dialog still exists.
    auto loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> SelectCategoryDialog::load()
{
    // The dialog may be destroyed during the wait, so `self` is tested before any member is
    // touched again. A dialog closed meanwhile must not change the state's selection either.
    const QPointer<SelectCategoryDialog> self(this);
    m_state.filterCategories(QString());
    auto reloading = m_state.getCategories();
    co_await std::move(reloading);
    if (!self || !isVisible() || !m_initialCategoryId)
        co_return;
    bool ok = false;
    // " 12 " is read as 12; an empty text or "12a" ends here and leaves the state's selection as
    // it was.
    const QString text = m_initialCategoryId->trimmed();
    const qint64 id = text.toLongLong(&ok, 10);
    if (text.isEmpty() || !ok)
        co_return;
    if (const std::optional<ManageCategoryItemModel> found = m_state.findCategoryById(id))
        m_state.setSelectedCategoryForDialog(*found);
}

void SelectCategoryDialog::onStateChanged()
{
    // While loading, the old rows stay untouched behind the spinner; the generation check is made
    // on the next change after loading.
    if (m_state.isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    const bool any = !m_state.filteredCategories().isEmpty() || !m_state.categories().isEmpty();
    m_body->setCurrentIndex(any ? 1 : 2);
    // A mere change of selection keeps the generation, so the rows and the levels the user has
    // opened stay as they are. New rows start unmarked, hence the marks are refreshed after the
    // rebuild.
    if (m_builtGeneration != m_state.treeGeneration())
        rebuildTree();
    refreshMarks();
}

void SelectCategoryDialog::rebuildTree()
{
    m_builtGeneration = m_state.treeGeneration();
    m_tree->clear();
    const CategoryTreeNode &root = m_state.categoryTreeRoot();
    // The root itself gets no row; its children become the top level, which the null parent item
    // stands for.
    for (const CategoryTreeNode &node : root.children)
        addRows(nullptr, node);
}

void SelectCategoryDialog::addRows(QTreeWidgetItem *parentItem, const CategoryTreeNode &node)
{
    // A node without a category is skipped together with everything below it.
    if (!node.data)
        return;
    // The item is created inside the tree, as a widget can only be attached to an item that
    // already belongs to it.
    auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
    item->setData(0, Qt::UserRole, node.key);
    for (const CategoryTreeNode &child : node.children)
        addRows(item, child);
    auto *row = new CategoryRow(*node.data, int(node.children.size()), item, m_tree);
    row->setOnTap([this](const ManageCategoryItemModel &category) { onSelectCategory(category); });
    m_tree->setItemWidget(item, 0, row);
    // The tree does not take the row height from an item widget, so the card's own size hint is
    // passed on.
    item->setSizeHint(0, row->sizeHint());
    item->setExpanded(false);
}

void SelectCategoryDialog::refreshMarks()
{
    const std::optional<ManageCategoryItemModel> &selected = m_state.selectedCategoryForDialog();
    // The iterator also visits items inside folded levels, so a mark is already right when its
    // level is opened.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (CategoryRow *row = rowOf(m_tree, *it))
            row->setMarked(selected && row->category().id == selected->id, selected && row->category() == *selected);
    }
}

void SelectCategoryDialog::onSelectCategory(const ManageCategoryItemModel &category)
{
    // The flag is not reset: one dialog gives one choice, and a second tap before it closes is
    // dropped.
    if (m_isSelecting)
        return;
    m_isSelecting = true;
    m_state.setSelectedCategoryForDialog(category);
    const QString name = category.cateName.value_or(QString());
    if (m_result)
        *m_result = CategorySelection{category.id.value_or(0), name, category};
    accept();
}

QCoro::Task<std::optional<CategorySelection>> pickCategory(QWidget *parent, ManageCategoryProvider &state,
                                                           std::optional<QString> initialCategoryId)
{
    // Held by both the dialog and this coroutine, so the choice can still be read if the dialog is
    // gone when the wait ends. `state` is only a reference and has to outlive the wait.
    auto result = std::make_shared<std::optional<CategorySelection>>();
    auto *dialog = new SelectCategoryDialog(state, std::move(initialCategoryId), result, parent);
    // The parent may disappear before the dialog is presented; the guarded pointer then passes
    // null instead of a dangling address.
    QPointer<QWidget> host(parent);
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host.data()); });
    const int outcome = co_await std::move(waiting);
    if (outcome != QDialog::Accepted)
        co_return std::nullopt;
    co_return *result;
}

}   // namespace managecategory
