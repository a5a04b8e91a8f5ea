#pragma once

#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppImageProvider;
class BusyButton;
class QPushButton;

namespace manageitem {

class EditItemFormController;
class ItemInformationSection;

// The screen that edits one stored item: a loader while the item loads, a
// retry view when it could not be loaded, else the form with cancel and
// update. Closes with true after a successful update. Owns its form.
class EditItemScreen : public ItemFormScreen {
    Q_OBJECT

public:
    // The pickers and parts come from the service registry (item_form_parts.h).
    EditItemScreen(std::unique_ptr<EditItemFormController> form, AppImageProvider &images, qint64 itemId,
                   std::function<void(bool saved)> closed, QWidget *parent = nullptr);
    ~EditItemScreen() override;

    EditItemFormController &form() const { return *m_form; }
    BusyButton *updateButton() const { return m_update; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *retryButton() const { return m_retry; }
    ItemInformationSection *informationSection() const { return m_information; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;
    QWidget *bodyReplacement() override;

private:
    void onFormChanged();
    QCoro::Task<> save();
    // The variant stock page at variant level, else the variant picker.
    void openVariants();
    QCoro::Task<> openVariantStock();
    QCoro::Task<> pickVariants();

    std::unique_ptr<EditItemFormController> m_form;
    AppImageProvider &m_images;
    qint64 m_itemId;
    ItemInformationSection *m_information = nullptr;
    BusyButton *m_update = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_retry = nullptr;
    // What the body shows: 0 loading, 1 failed, 2 the form.
    int m_shownState = -1;
};

}   // namespace manageitem
