#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QComboBox;
class QStackedLayout;
class QBoxLayout;

namespace menu {

class MenuProvider;

// Whether two category lists are the same list of the store (shared data).
bool isSameCategoryList(const QList<MenuCategoryModel> &a, const QList<MenuCategoryModel> &b);

// One category of the category list; teal while it is the selected one.
class CategorySelectionCard : public QPushButton {
    Q_OBJECT

public:
    CategorySelectionCard(Qt::Orientation axis, const MenuCategoryModel &category, bool inPair, MenuProvider &menu,
                          QWidget *parent = nullptr);

    int categoryId() const { return m_id; }
    bool isSelectedCategory() const { return m_selected; }

private:
    void refresh();

    MenuProvider &m_menu;
    int m_id;
    bool m_selected = false;
};

// The top-level categories, in a column (one or two cards a row) or a strip.
class CategoryListView : public QWidget {
    Q_OBJECT

public:
    CategoryListView(Qt::Orientation axis, bool twoColumns, MenuProvider &menu, QWidget *parent = nullptr);

    QList<CategorySelectionCard *> cards() const { return m_cards; }

private:
    void rebuild();

    MenuProvider &m_menu;
    Qt::Orientation m_axis;
    bool m_twoColumns;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QList<CategorySelectionCard *> m_cards;
    bool m_lastLoading = false;
    QList<MenuCategoryModel> m_lastCategories;
    bool m_built = false;
};

// A picture card of a sub-category or of the category grid.
class SubCategoryCard : public QPushButton {
    Q_OBJECT

public:
    SubCategoryCard(const QString &name, const QString &imageFileName, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// The path of opened sub-categories with a back arrow; every crumb but the
// last walks back to its level.
class BreadcrumbNavigationBar : public QFrame {
    Q_OBJECT

public:
    BreadcrumbNavigationBar(const QStringList &crumbs, std::function<void()> onBack, std::function<void(int)> onCrumb,
                            QWidget *parent = nullptr);
};

// The chooser of the cached menus; a small loader while a menu loads.
class AdditionalMenuDropdown : public QFrame {
    Q_OBJECT

public:
    explicit AdditionalMenuDropdown(MenuProvider &menu, bool horizontal = false, QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_combo; }

private:
    void refresh();

    MenuProvider &m_menu;
    QStackedLayout *m_stack = nullptr;
    QComboBox *m_combo = nullptr;
    bool m_updating = false;
};

}   // namespace menu
