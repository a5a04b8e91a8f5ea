#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace managemenu {
class ListLoadPages;
class ManageMenuButton;
class ManageMenuSearchField;
}   // namespace managemenu

namespace manageextra {

class ExtraCategoryFormPanel;
class ExtraCategoryGroupList;
class ManageExtraController;

// The extras tab: the search box and the outlet's extra categories as
// cards with their extras, with the category form beside them on wide
// windows and an add button on phones; a failed load shows its failure
// with Retry in their place. It owns the holder of this visit
// and disposes it when it goes; every dialog it opens works on that holder.
class ManageExtraScreen : public QWidget {
    Q_OBJECT

public:
    ManageExtraScreen(std::unique_ptr<ManageExtraController> controller, QWidget *parent = nullptr);
    ~ManageExtraScreen() override;

    ManageExtraController &controller() const { return *m_controller; }
    managemenu::ManageMenuSearchField *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    ExtraCategoryFormPanel *panel() const { return m_panel; }
    ExtraCategoryGroupList *list() const { return m_list; }
    bool isLoaderShown() const;
    // The failure shown in place of the list, empty while none is.
    QString failureText() const;
    managemenu::ManageMenuButton *retryButton() const;
    bool isNarrow() const { return m_narrow; }
    const std::optional<ManageExtraCategoryModel> &editingCategory() const { return m_editing; }

    // The tab's actions, as the cards run them.
    void addCategory();
    void editCategory(const ManageExtraCategoryModel &category);
    void openItemForm(const ManageExtraCategoryModel &category, const std::optional<ManageExtraItemModel> &item);
    void deleteCategory(const ManageExtraCategoryModel &category);
    void deleteItem(const ManageExtraCategoryModel &category, const ManageExtraItemModel &item);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void load();
    void relayout();
    void setEditing(std::optional<ManageExtraCategoryModel> category);
    static QCoro::Task<> confirmDeleteCategory(QPointer<ManageExtraScreen> screen, ManageExtraCategoryModel category);
    static QCoro::Task<> confirmDeleteItem(QPointer<ManageExtraScreen> screen, ManageExtraCategoryModel category,
                                           ManageExtraItemModel item);

    std::unique_ptr<ManageExtraController> m_controller;
    managemenu::ManageMenuSearchField *m_search = nullptr;
    managemenu::ManageMenuButton *m_add = nullptr;
    ExtraCategoryGroupList *m_list = nullptr;
    ExtraCategoryFormPanel *m_panel = nullptr;
    QWidget *m_panelScroll = nullptr;
    // The loader, the failure, then the body.
    std::unique_ptr<managemenu::ListLoadPages> m_pages;
    int m_bodyPage = 0;
    std::optional<ManageExtraCategoryModel> m_editing;
    bool m_narrow = false;
    bool m_compact = false;
    bool m_opened = false;
};

}   // namespace manageextra
