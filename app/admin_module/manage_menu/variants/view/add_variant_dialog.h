#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

namespace managemenu {
class ManageMenuButton;
class ManageMenuTextField;
}   // namespace managemenu

namespace managevariant {

class ManageVariantProvider;

// An item's variant assignment adding a master from its own list: its
// duplicate test, its add, and whether that add runs. The owner calls
// AddVariantDialog::refreshBusy() when the last one changes.
struct VariantAssignment {
    std::function<bool(const QString &name)> isDuplicate;
    std::function<QCoro::Task<bool>(QString name)> add;
    std::function<bool()> isAdding;
};

// Adds a variant master, or renames one, on phones (and for the variant
// assignment of an item). Closes itself once the save succeeded; a failed
// save leaves it open with the name, so it can be corrected.
class AddVariantDialog : public QDialog {
    Q_OBJECT

public:
    // An assignment, when given, takes the place of `provider`; with neither
    // the submit does nothing.
    AddVariantDialog(ManageVariantProvider *provider, std::optional<ManageVariantModel> variant,
                     std::optional<VariantAssignment> assignment = std::nullopt, QWidget *parent = nullptr);

    // Opens the dialog over `host`'s window; it deletes itself when closed.
    static AddVariantDialog *present(QWidget *host, ManageVariantProvider *provider,
                                     std::optional<ManageVariantModel> variant,
                                     std::optional<VariantAssignment> assignment = std::nullopt);

    void refreshBusy();
    bool isEdit() const { return m_variant.has_value(); }
    managemenu::ManageMenuTextField *nameField() const { return m_name; }
    managemenu::ManageMenuButton *submitButton() const { return m_submit; }

private:
    static QCoro::Task<> submit(QPointer<AddVariantDialog> dialog);

    QPointer<ManageVariantProvider> m_provider;
    std::optional<ManageVariantModel> m_variant;
    std::optional<VariantAssignment> m_assignment;
    managemenu::ManageMenuTextField *m_name = nullptr;
    managemenu::ManageMenuButton *m_submit = nullptr;
};

}   // namespace managevariant
