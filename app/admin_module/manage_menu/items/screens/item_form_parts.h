#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace manageitem {

// A category chosen in the category picker.
struct CategoryChoice {
    int id = 0;
    QString name;
};

// What the item screens need from modules built later, each an entry of the
// service registry that the module giving it registers in its setup. The
// screens look each up where they use it: without the picker the control that
// would open it is shown disabled; without a part, it is left out.

// The categories master's picker (the admin module).
class ItemCategoryPicker {
public:
    virtual ~ItemCategoryPicker() = default;
    // Opens the picker over `parent` with the form's current category; none
    // when it was dismissed.
    virtual QCoro::Task<std::optional<CategoryChoice>> pick(QWidget *parent, std::optional<int> currentId) = 0;
};

// What the variant assignment screen is opened with; it hands back the
// chosen list without saving it.
struct VariantPickRequest {
    qint64 itemId = 0;
    QString itemName;
    QList<AssignedVariantModel> variants;
    bool askOriginalPrice = true;
    bool askDeductQty = false;
    std::optional<QString> deductUnit;
};

// The variant assignment screen (the variants module).
class ItemVariantPicker {
public:
    virtual ~ItemVariantPicker() = default;
    // None when it was left without a choice.
    virtual QCoro::Task<std::optional<QList<AssignedVariantModel>>> pick(QWidget *parent,
                                                                         VariantPickRequest request) = 0;
};

class EditItemFormController;
class ItemOptionsController;

// The edit form's page of its variants and their stock (the variant stock views).
class VariantStockPage {
public:
    virtual ~VariantStockPage() = default;
    // True after Save.
    virtual QCoro::Task<bool> open(QWidget *parent, EditItemFormController &form) = 0;
};

// The body and trailing control of the edit form's item options card.
struct ItemOptionsCardParts {
    QWidget *table = nullptr;
    QWidget *trailing = nullptr;
};

// The edit form's item options card (the item options module).
class ItemOptionsCard {
public:
    virtual ~ItemOptionsCard() = default;
    virtual ItemOptionsCardParts build(ItemOptionsController &options, qint64 itemId, QString itemName, bool phone,
                                       std::function<void()> onManageVariants) = 0;
};

}   // namespace manageitem
