#pragma once

#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppImageProvider;
class BusyButton;

namespace manageitem {

class AddItemFormController;
class ItemInformationSection;

// The screen that creates a menu item. Quick add saves and closes with true;
// add more info saves and goes on to the item's options (or closes as quick
// add does while that screen is not there). Owns its form.
class AddItemScreen : public ItemFormScreen {
    Q_OBJECT

public:
    // The pickers come from the service registry (item_form_parts.h).
    AddItemScreen(std::unique_ptr<AddItemFormController> form, AppImageProvider &images,
                  std::function<void(bool saved)> closed, QWidget *parent = nullptr);
    ~AddItemScreen() override;

    AddItemFormController &form() const { return *m_form; }
    BusyButton *quickAddButton() const { return m_quickAdd; }
    BusyButton *addMoreInfoButton() const { return m_addMoreInfo; }
    ItemInformationSection *informationSection() const { return m_information; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    void refreshActions();
    void openVariantPicker();
    QCoro::Task<> quickAdd();
    QCoro::Task<> addMoreInfo();
    QCoro::Task<> pickVariants();

    std::unique_ptr<AddItemFormController> m_form;
    AppImageProvider &m_images;
    ItemInformationSection *m_information = nullptr;
    BusyButton *m_quickAdd = nullptr;
    BusyButton *m_addMoreInfo = nullptr;
};

}   // namespace manageitem
