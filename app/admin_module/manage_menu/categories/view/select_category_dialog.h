#pragma once

#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace managecategory {

class ManageCategoryProvider;
struct CategoryTreeNode;

// What the owner picked: the category (also left in the state's
// selectedCategoryForDialog), its id and its name.
struct CategorySelection {
    qint64 id = 0;
    QString name;
    ManageCategoryItemModel category;
};

// The category picker of the item form: reloads the categories, shows them
// as a folding tree with each one's number of sub-categories or items, marks
// the item's current category and closes as soon as one is chosen, at any
// depth.
class SelectCategoryDialog : public QDialog {
    Q_OBJECT

public:
    // `initialCategoryId`: the item's current category in decimal, if any.
    // `result` receives the choice before the dialog is accepted.
    SelectCategoryDialog(ManageCategoryProvider &state, std::optional<QString> initialCategoryId,
                         std::shared_ptr<std::optional<CategorySelection>> result, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    QCoro::Task<> load();
    void onStateChanged();
    void rebuildTree();
    void addRows(QTreeWidgetItem *parentItem, const CategoryTreeNode &node);
    void refreshMarks();
    void onSelectCategory(const ManageCategoryItemModel &category);

    ManageCategoryProvider &m_state;
    std::optional<QString> m_initialCategoryId;
    std::shared_ptr<std::optional<CategorySelection>> m_result;
    QStackedWidget *m_body = nullptr;
    QTreeWidget *m_tree = nullptr;
    int m_builtGeneration = -1;
    bool m_started = false;
    bool m_isSelecting = false;
};

// Opens the dialog over `parent`'s window (a tap outside closes it) and
// gives the choice, or none when it was closed without one.
QCoro::Task<std::optional<CategorySelection>> pickCategory(QWidget *parent, ManageCategoryProvider &state,
                                                           std::optional<QString> initialCategoryId = std::nullopt);

}   // namespace managecategory
