/*
 * Builds the widgets that pick a menu and a category and walk through sub-categories. The category
 * cards, the category list and the menu chooser hold a reference to the menu store, which must
 * outlive them: a click only writes to the store, and its changed signal makes them read the state
 * again and redraw. The sub-category card and the breadcrumb bar know nothing of the store; they
 * are built from plain values and report clicks through callbacks. Signals arrive for many kinds
 * of change, so the card and the list first compare with what they last showed.
 */
#include "ordering_module/menu/view/widgets/category_widgets.h"
#include "ordering_module/menu/view/widgets/menu_picture.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/icons.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace menu {

namespace {

}   // namespace

// Compares buffer addresses, so two lists with equal contents but separate storage count as
// different and cost a rebuild, while two empty lists always match. The caller must keep its own
// copy of the older list: that share keeps the buffer alive, so a new list cannot turn up at the
// same address, and it makes an in-place edit of the other copy detach.
bool isSameCategoryList(const QList<MenuCategoryModel> &a, const QList<MenuCategoryModel> &b)
{
    // The store hands out its cached list until the menu changes, so sharing
    // the data is enough; no deep compare of whole menus per notification.
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
}

// A category without an id gets 0. The click handler leaves the look alone; refresh changes it
// once the store reports the new selection.
CategorySelectionCard::CategorySelectionCard(Qt::Orientation axis, const MenuCategoryModel &category, bool inPair,
                                             MenuProvider &menu, QWidget *parent)
    : QPushButton(parent), m_menu(menu), m_id(category.categryId.value_or(0))
{
    Q_UNUSED(inPair);
    setObjectName(QStringLiteral("categoryCard"));
    setMinimumHeight(50);
    if (axis == Qt::Horizontal)
        setMinimumWidth(110);
    setSizePolicy(QSizePolicy::Expanding, axis == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // A button reads "&" as a shortcut mark; a name shows as it is.
    setText(category.categryName.value_or(QString()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setToolTip(text());
    connect(this, &QPushButton::clicked, this, [this] { m_menu.setSelectedCategoryId(m_id); });
    connect(&m_menu, &MenuProvider::changed, this, &CategorySelectionCard::refresh);
    m_selected = !(m_menu.selectedCategoryId() == m_id);   // forces the first refresh
    refresh();
}

void CategorySelectionCard::refresh()
{
    const bool selected = m_menu.selectedCategoryId() == m_id;
    // Each card hears every store change, so this stops needless restyling: when the selection
    // moves from 3 to 5, only the cards with those ids go on.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Only the size, the owner's choice in the preferences: the style sheet
    // gives the weight, and a whole font set here would override it.
    QFont size;
    // Qt accepts only pixel sizes above zero, hence the lower bound: 13.6 becomes 14, and 0.3
    // rounds to 0 and is raised to 1.
    size.setPixelSize(qMax(1, qRound(AppPref::getCategoryNameFontSize())));
    setFont(size);
    AppStyle::setLook(this, "selected", selected);
}

// Two columns apply only to the vertical axis; a horizontal strip ignores the request. The loader
// and the empty label stay in the stack for the life of the view, and only the list page is
// replaced. The stack must be filled before the first rebuild, which picks the page.
CategoryListView::CategoryListView(Qt::Orientation axis, bool twoColumns, MenuProvider &menu, QWidget *parent)
    : QWidget(parent), m_menu(menu), m_axis(axis), m_twoColumns(twoColumns && axis == Qt::Vertical)
{
    setObjectName(QStringLiteral("categoryList"));
    m_stack = new QStackedLayout(this);
    m_loader = commonLoader(this);
    auto *emptyLabel = new QLabel(l10n::tr("order_detail_no_categories_found"), this);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setWordWrap(true);
    m_empty = emptyLabel;
    m_stack->addWidget(m_loader);
    m_stack->addWidget(m_empty);
    if (axis == Qt::Horizontal)
        setFixedHeight(60);
    connect(&m_menu, &MenuProvider::changed, this, &CategoryListView::rebuild);
    rebuild();
}

void CategoryListView::rebuild()
{
    const bool loading = m_menu.isLoading();
    const QList<MenuCategoryModel> &categories = m_menu.visibleTopLevelCategories();
    // Without m_built, a store that starts idle and empty would match the initial field values,
    // and the stack would stay on the loader, its first page.
    if (m_built && loading == m_lastLoading && isSameCategoryList(categories, m_lastCategories))
        return;
    m_built = true;
    m_lastLoading = loading;
    // This copy shares the store's data, which is what the next comparison relies on.
    m_lastCategories = categories;
    if (m_list) {
        m_stack->removeWidget(m_list);
        // A rebuild may be running inside the click of a card on this very page, so the deletion
        // waits for the event loop.
        m_list->deleteLater();
        m_list = nullptr;
    }
    // Cleared before the early returns below, so cards() gives an empty list while loading or with
    // no categories, not pointers to cards about to be deleted.
    m_cards.clear();
    if (loading) {
        m_stack->setCurrentWidget(m_loader);
        return;
    }
    if (categories.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const bool vertical = m_axis == Qt::Vertical;
    scroll->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // Already styled by the policies' layout: set through the look helper.
    AppStyle::setLook(scroll->verticalScrollBar(), "variant", QStringLiteral("thinAccent"));
    AppStyle::setLook(scroll->horizontalScrollBar(), "variant", QStringLiteral("thinAccent"));
    auto *content = new QWidget(scroll);
    if (m_twoColumns) {
        auto *grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 6, 0);
        grid->setSpacing(6);
        for (int i = 0; i < categories.size(); ++i) {
            auto *card = new CategorySelectionCard(m_axis, categories[i], true, m_menu, content);
            // Fills row by row: the card at index 3 lands in row 1, column 1.
            grid->addWidget(card, i / 2, i % 2);
            m_cards.append(card);
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // The first row after the cards takes the spare height, so the cards stay at the top. Five
        // cards fill rows 0 to 2 and (5 + 1) / 2 gives row 3.
        grid->setRowStretch(int((categories.size() + 1) / 2), 1);
    } else {
        auto *box = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
        // The gap of 6 lies on the side of the scroll bar: right for a column, bottom for a strip.
        box->setContentsMargins(0, 0, vertical ? 6 : 0, vertical ? 0 : 6);
        box->setSpacing(6);
        for (const MenuCategoryModel &category : categories) {
            auto *card = new CategorySelectionCard(m_axis, category, false, m_menu, content);
            box->addWidget(card);
            m_cards.append(card);
        }
        box->addStretch(1);
    }
    scroll->setWidget(content);
    m_list = scroll;
    m_stack->addWidget(m_list);
    m_stack->setCurrentWidget(m_list);
}

SubCategoryCard::SubCategoryCard(const QString &name, const QString &imageFileName, std::function<void()> onTap,
                                 QWidget *parent)
    : QPushButton(parent), m_name(name)
{
    setObjectName(QStringLiteral("subCategoryCard"));
    setToolTip(name);
    setMinimumSize(120, 136);
    setMaximumWidth(170);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    // Any name that fails to load (even "null") shows the fast-food icon.
    column->addWidget(new MenuPicture(imageFileName, PictureFolder::categories, MenuPicture::Fallback::fastFood, this),
                      1);
    auto *title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("subCategoryName"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // Room for two lines of a wrapped name: a line spacing of 16 gives a limit of 34 pixels.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        // Calling an empty std::function throws, so a card built without a callback just ignores
        // the click.
        if (onTap)
            onTap();
    });
}

// The path is fixed at construction, so a changed path needs a new bar. With no crumbs only the
// back arrow shows.
BreadcrumbNavigationBar::BreadcrumbNavigationBar(const QStringList &crumbs, std::function<void()> onBack,
                                                 std::function<void(int)> onCrumb, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("breadcrumbBar"));
    setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto *back = new QPushButton(this);
    showBackArrow(back);
    back->setObjectName(QStringLiteral("breadcrumbBack"));
    back->setFlat(true);
    back->setProperty("variant", "symbol");
    back->setFixedWidth(32);
    connect(back, &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    row->addWidget(back);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed and a long path scrolls sideways instead of widening the bar.
    scroll->setFixedHeight(36);
    auto *content = new QWidget(scroll);
    auto *crumbRow = new QHBoxLayout(content);
    crumbRow->setContentsMargins(0, 0, 0, 0);
    crumbRow->setSpacing(0);
    for (int i = 0; i < crumbs.size(); ++i) {
        const bool last = i == crumbs.size() - 1;
        QString crumbText = crumbs[i];
        crumbText.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *crumb = new QPushButton(last ? crumbText : crumbText + QStringLiteral(" / "), content);
        crumb->setObjectName(QStringLiteral("breadcrumb"));
        crumb->setFlat(true);
        crumb->setProperty("variant", "breadcrumb");
        crumb->setProperty("current", last);
        // The last crumb is the current level and gets no handler. For Drinks, Hot, Tea, a click
        // on Hot calls onCrumb(1) and a click on Tea does nothing.
        if (!last) {
            // The callback is copied for each crumb, as moving it would leave the later ones with
            // an empty function.
            connect(crumb, &QPushButton::clicked, this, [onCrumb, i] {
                if (onCrumb)
                    onCrumb(i);
            });
        }
        crumbRow->addWidget(crumb);
    }
    crumbRow->addStretch(1);
    scroll->setWidget(content);
    row->addWidget(scroll, 1);
}

AdditionalMenuDropdown::AdditionalMenuDropdown(MenuProvider &menu, bool horizontal, QWidget *parent)
    : QFrame(parent), m_menu(menu)
{
    Q_UNUSED(horizontal);
    setObjectName(QStringLiteral("additionalMenuDropdown"));
    setMinimumHeight(45);
    m_stack = new QStackedLayout(this);
    // The spinner must be added first: refresh selects the pages by number, 0 for the spinner and
    // 1 for the combo box.
    m_stack->addWidget(new ProgressSpinner(20, Qt::white, this));
    m_combo = new QComboBox(this);
    // The list takes its own colours from the look, not the chooser's white
    // text (which the menu-style drawing would use on a white list).
    m_combo->setItemDelegate(new QStyledItemDelegate(m_combo));
    m_stack->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        // The row is checked against the list as it is now, since the combo box keeps its old rows
        // while a menu loads.
        if (m_updating || index < 0 || index >= m_menu.storedMenus().size())
            return;
        // Taken as a copy, so the argument stays valid even if the switch alters the stored list.
        const MenuModel chosen = m_menu.storedMenus().at(index);
        m_menu.switchMenu(chosen);
    });
    connect(&m_menu, &MenuProvider::changed, this, &AdditionalMenuDropdown::refresh);
    refresh();
}

void AdditionalMenuDropdown::refresh()
{
    if (m_menu.isLoading() || m_menu.isAdditionalMenuLoading()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    // Keeps the handler above from taking the refill for a choice by the user.
    m_updating = true;
    m_combo->clear();
    int chosen = -1;
    const QList<MenuModel> &menus = m_menu.storedMenus();
    for (int i = 0; i < menus.size(); ++i) {
        const QString name = menus[i].menuName.value_or(QString());
        m_combo->addItem(name);
        if (chosen < 0 && name == m_menu.selectedMenuName())
            chosen = i;
    }
    // The first menu with the selected name wins: for Lunch, Dinner, Dinner with Dinner selected,
    // row 1 is shown. If no name matches, row 0 is shown without switching the menu, and an empty
    // list shows no row.
    m_combo->setCurrentIndex(menus.isEmpty() ? -1 : (chosen < 0 ? 0 : chosen));
    m_updating = false;
}

}   // namespace menu
