#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
}

namespace managecategory {

class ManageCategoryProvider;
struct CategoryTreeNode;
struct ManageCategoryItemModel;

// The categories tab of the manage-menu screen: a search over the names, the
// categories as a folding tree (wide screens) or folding cards (phones) with
// their sub-categories to any depth, and adding, editing, switching and
// deleting them. Every opening clears the search and reloads. All state
// lives in the shared category state; the tab keeps only the search text.
class CategoriesTab : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesTab(ManageCategoryProvider &state, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void onStateChanged();
    void rebuild();
    void rebuildTree();
    void addTreeRows(QTreeWidgetItem *parentItem, const CategoryTreeNode &node);
    void rebuildCards();
    QWidget *card(const ManageCategoryItemModel &category, bool nested, QWidget *parent);
    void refreshActions();
    bool phone() const;

    ManageCategoryProvider &m_state;
    QLineEdit *m_search = nullptr;
    managemenu::ManageMenuButton *m_add = nullptr;
    QStackedWidget *m_body = nullptr;
    QStackedWidget *m_treePage = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_cardsPage = nullptr;
    QScrollArea *m_cardsScroll = nullptr;
    QWidget *m_cards = nullptr;
    int m_builtGeneration = -1;
    bool m_builtPhone = false;
    bool m_started = false;
};

}   // namespace managecategory
