#pragma once

#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>

class ProgressSpinner;

namespace managemenu {
class ManageMenuDeleteButton;
class ManageMenuEditButton;
class ManageMenuStatusSwitch;
}   // namespace managemenu

namespace managecategory {

class ManageCategoryProvider;

// True when the category, or any descendant as last loaded (whatever the
// search shows), holds at least one item.
bool holdsItems(const ManageCategoryProvider &state, const ManageCategoryItemModel &category);

// A category's picture square: the picture from the admin API's category
// folder, a small spinner while it loads, else a placeholder icon.
class CategoryThumbnail : public QWidget {
    Q_OBJECT

public:
    CategoryThumbnail(const std::optional<QString> &imageName, int size, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    bool m_loading = false;
    ProgressSpinner *m_spinner = nullptr;
};

// The status switch (a spinner while its change runs), the edit control and,
// for a category without items, the delete control.
class CategoryActionButtons : public QWidget {
    Q_OBJECT

public:
    CategoryActionButtons(ManageCategoryProvider &state, ManageCategoryItemModel category, bool hasItems, int spacing,
                          QWidget *parent = nullptr);

    // Follows the state's pending switches.
    void refresh();

    managemenu::ManageMenuStatusSwitch *statusSwitch() const { return m_switch; }
    managemenu::ManageMenuEditButton *editButton() const { return m_edit; }
    managemenu::ManageMenuDeleteButton *deleteButton() const { return m_delete; }

private:
    ManageCategoryProvider &m_state;
    ManageCategoryItemModel m_category;
    managemenu::ManageMenuStatusSwitch *m_switch = nullptr;
    managemenu::ManageMenuEditButton *m_edit = nullptr;
    managemenu::ManageMenuDeleteButton *m_delete = nullptr;
};

// Asks before deleting `category`; deletes on yes while `row` is still shown.
// Ends when the delete has ended or the question was declined.
QCoro::Task<> showDeleteCategoryDialog(QWidget *row, ManageCategoryProvider &state, ManageCategoryItemModel category,
                                       bool isDeleting);

}   // namespace managecategory
