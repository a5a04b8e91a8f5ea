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

// Opens the category picker over `parent` with the form's current category;
// none when it was dismissed.
using CategoryPicker =
    std::function<QCoro::Task<std::optional<CategoryChoice>>(QWidget *parent, std::optional<int> currentId)>;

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

// None when it was left without a choice.
using VariantPicker =
    std::function<QCoro::Task<std::optional<QList<AssignedVariantModel>>>(QWidget *parent, VariantPickRequest request)>;

class EditItemFormController;
class ItemOptionsController;

// The edit form's page of its variants and their stock; true after Save.
using VariantStockOpener = std::function<QCoro::Task<bool>(QWidget *parent, EditItemFormController &form)>;

// The body and trailing control of the edit form's item options card.
struct ItemOptionsCardParts {
    QWidget *table = nullptr;
    QWidget *trailing = nullptr;
};
using ItemOptionsCardBuilder =
    std::function<ItemOptionsCardParts(ItemOptionsController &options, qint64 itemId, QString itemName, bool phone,
                                       std::function<void()> onManageVariants)>;

// The pickers and parts that modules built later lend the item screens; the
// screens made by the navigation entries take the one in the service
// registry. Without a picker, the control that would open it is shown
// disabled; without a part, it is left out.
struct ItemFormHooks {
    CategoryPicker pickCategory;
    VariantPicker pickVariants;
    VariantStockOpener openVariantStock;
    ItemOptionsCardBuilder optionsCard;
};

}   // namespace manageitem
