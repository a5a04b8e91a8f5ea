#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace manageitem {

class EditItemFormController;
struct AssignVariantOptions;

// The edit form's page of the item's variants and their stock. Nothing goes
// to the server: Save keeps the changes in the form, leaving otherwise
// puts the variants back as they were when the page opened.
class VariantStockScreen : public ItemFormScreen {
    Q_OBJECT

public:
    VariantStockScreen(EditItemFormController &form, std::function<void(bool saved)> closed, QWidget *parent = nullptr);
    ~VariantStockScreen() override;

    // Opens the variant assignment and gives its choice, none when it was
    // left without one; tests choose without it.
    using VariantChooser =
        std::function<QCoro::Task<std::optional<QList<AssignedVariantModel>>>(AssignVariantOptions options)>;
    void setVariantChooser(VariantChooser chooser) { m_chooser = std::move(chooser); }

    // Keeps the page's changes in the form and closes it; a variant with a
    // bad price keeps it open with a failure toast.
    void save();

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    QCoro::Task<> addOrRemove();
    QWidget *buildCard(const AssignedVariantModel &variant, bool phone, QWidget *parent);

    QPointer<EditItemFormController> m_form;
    VariantChooser m_chooser;
};

}   // namespace manageitem
