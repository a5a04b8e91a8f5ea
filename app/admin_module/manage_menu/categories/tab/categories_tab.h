#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace managemenu {
class ListLoadPages;
class ManageMenuButton;
}   // namespace managemenu

namespace managecategory {

class ManageCategoryProvider;
struct CategoryTreeNode;
struct ManageCategoryItemModel;

// The categories tab of the manage-menu screen: a search over the names, the
// categories as a folding tree (wide screens) or folding cards (phones) with
// their sub-categories to any depth, and adding, editing, switching and
// deleting them; a failed load shows its failure with Retry in their place. Every opening clears the search and
// reloads. All state lives in the shared category state; the tab keeps only the search text.
class CategoriesTab : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesTab(ManageCategoryProvider &state, QWidget *parent = nullptr);
    ~CategoriesTab() override;

    QLineEdit *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    // The failure shown in place of the list, empty while none is.
    QString failureText() const;
    managemenu::ManageMenuButton *retryButton() const;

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
    QWidget *m_body = nullptr;
    // The loader, the failure, then the list and the empty page.
    std::unique_ptr<managemenu::ListLoadPages> m_pages;
    int m_listPage = 0;
    int m_emptyPage = 0;
    // The tree or the cards.
    QStackedWidget *m_list = nullptr;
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
