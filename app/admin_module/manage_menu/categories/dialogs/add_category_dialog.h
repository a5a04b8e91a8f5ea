#pragma once

#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class AppImageProvider;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace managemenu {
class ManageMenuButton;
}

namespace managecategory {

class ManageCategoryProvider;

// The one form for categories: adds a top-level category or a sub-category
// of `parentId`, or renames an existing one and changes its picture. The
// picture being chosen is the shared picture state's selected image. Saving
// adds or updates, then sends the picture and lets go of it, reloads the
// list and closes, whatever the outcome: the state's toasts tell it.
class AddCategoryDialog : public QDialog {
    Q_OBJECT

public:
    AddCategoryDialog(ManageCategoryProvider &state, AppImageProvider &images, bool isSubCategory,
                      std::optional<qint64> parentId, std::optional<ManageCategoryItemModel> category,
                      QWidget *parent = nullptr);

    bool isEdit() const { return m_category.has_value(); }
    QString title() const;
    QString nameLabel() const;

    QLineEdit *nameField() const { return m_name; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }
    QStackedWidget *imageArea() const { return m_imageArea; }

    // The name the form would send, or none when it must refuse it.
    static std::optional<QString> acceptedName(const QString &typed);

    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void pickImage();
    void refreshImage();
    void refreshSaveButton();

    ManageCategoryProvider &m_state;
    AppImageProvider &m_images;
    bool m_isSubCategory;
    std::optional<qint64> m_parentId;
    std::optional<ManageCategoryItemModel> m_category;
    QLineEdit *m_name = nullptr;
    QStackedWidget *m_imageArea = nullptr;
    QLabel *m_preview = nullptr;
    managemenu::ManageMenuButton *m_save = nullptr;
    std::optional<QString> m_shownImage;
    bool m_started = false;
    bool m_saving = false;
};

namespace CategoryDialogHelpers {

// Clears the selected picture, then opens the dialog over `parent`'s window
// (a tap outside closes it); does not wait for it.
AddCategoryDialog *showAddCategoryDialog(QWidget *parent, ManageCategoryProvider &state, bool isSubCategory,
                                         std::optional<qint64> parentId,
                                         std::optional<ManageCategoryItemModel> category = std::nullopt);
// The same without clearing the selected picture first (the tab's own add
// buttons: the dialog sets it after its first frame).
AddCategoryDialog *openAddCategoryDialog(QWidget *parent, ManageCategoryProvider &state, bool isSubCategory,
                                         std::optional<qint64> parentId,
                                         std::optional<ManageCategoryItemModel> category = std::nullopt);

}   // namespace CategoryDialogHelpers

}   // namespace managecategory
