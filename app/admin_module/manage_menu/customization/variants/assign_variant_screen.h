#pragma once

#include "admin_module/manage_menu/customization/assignment_screen.h"
#include "admin_module/manage_menu/customization/assignment_box.h"
#include "admin_module/manage_menu/customization/assignment_table.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/variants/model/manage_variant_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
class ManageMenuStockButton;
}   // namespace managemenu

namespace manageitem {

class AssignVariantController;
class MenuTextField;

// The two-state box of the assignment lists; it takes the focus.
class VariantSelectionCheckbox : public AssignmentBox {
    Q_OBJECT

public:
    explicit VariantSelectionCheckbox(QWidget *parent = nullptr);

    void setOn(bool on) { setMark(on ? Mark::check : Mark::none); }
    bool isOn() const { return mark() == Mark::check; }
};

// One variant master in the assignment table: its check box and name, its
// price, barcode and (where asked) original price and deduct quantity, and
// the sold-out button while the variant is chosen and marks are offered. The
// fields of an unchosen row are faded and take no input but keep their texts.
class VariantSelectionRow : public QWidget {
    Q_OBJECT

public:
    VariantSelectionRow(AssignVariantController &controller, const managevariant::ManageVariantModel &master,
                        bool phone, QWidget *parent = nullptr);

    int sizeId() const { return m_sizeId; }
    void refresh(const managevariant::ManageVariantModel &master);
    void setLast(bool last);

    VariantSelectionCheckbox *checkbox() const { return m_check; }
    QLabel *nameLabel() const { return m_name; }
    MenuTextField *priceField() const { return m_price; }
    MenuTextField *barcodeField() const { return m_barcode; }
    MenuTextField *originalPriceField() const { return m_originalPrice; }
    MenuTextField *deductField() const { return m_deduct; }
    QToolButton *generateBarcodeButton() const { return m_generate; }
    // None where marks are not offered.
    managemenu::ManageMenuStockButton *stockButton() const { return m_stock; }
    QWidget *fields() const { return m_fields; }

private:
    AssignVariantController &m_controller;
    int m_sizeId;
    VariantSelectionCheckbox *m_check;
    QLabel *m_name;
    QWidget *m_fields;
    MenuTextField *m_price;
    MenuTextField *m_barcode;
    MenuTextField *m_originalPrice = nullptr;
    MenuTextField *m_deduct = nullptr;
    QToolButton *m_generate;
    managemenu::ManageMenuStockButton *m_stock = nullptr;
    QWidget *m_stockCell = nullptr;
    QWidget *m_rule;
};

// Where an item's variants are picked from the outlet's variant masters,
// each with its price and barcode, and new masters are added on the spot.
// It owns its state holder and starts the load of the masters; `done` is
// called once, with the chosen list after Save or with none when the screen
// was left otherwise.
class AssignVariantScreen : public AssignmentScreen {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QList<AssignedVariantModel>>)>;

    AssignVariantScreen(std::unique_ptr<AssignVariantController> controller, Done done, QWidget *parent = nullptr);
    ~AssignVariantScreen() override;

    AssignVariantController &controller() const { return *m_controller; }
    // The row of that master, while it is shown.
    VariantSelectionRow *rowOf(int sizeId) const { return m_rows.value(sizeId); }
    QList<int> shownRowIds() const;
    QLabel *countLabel() const { return m_table.count; }
    QStackedWidget *tableStates() const { return m_table.pages; }
    managemenu::ManageMenuButton *newVariantButton() const { return m_newVariant; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    using Result = std::shared_ptr<std::optional<QList<AssignedVariantModel>>>;
    AssignVariantScreen(std::unique_ptr<AssignVariantController> controller, Done done, Result result, QWidget *parent);

    void refresh();
    QCoro::Task<> save() override;
    QCoro::Task<> addVariant();

    std::unique_ptr<AssignVariantController> m_controller;
    Result m_result;
    bool m_narrow = false;
    assignment::SelectionTable m_table;
    QHash<int, VariantSelectionRow *> m_rows;
    managemenu::ManageMenuButton *m_newVariant = nullptr;
};

}   // namespace manageitem
