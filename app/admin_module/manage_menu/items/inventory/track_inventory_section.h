#pragma once

#include "admin_module/manage_menu/items/cards/item_form_cards.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <tuple>

namespace managemenu {
class ManageMenuStatusSwitch;
}

namespace manageitem {

class ItemFormController;
class ItemInventoryController;
class ItemOptionsController;

// Asked before the stock level changes; true lets it change.
using LevelChangeCheck = std::function<QCoro::Task<bool>(InventoryLevel level)>;

// The item form's track-inventory card: the switch, the level choice and,
// at item level, the stock fields with batches; at variant level the
// variant panel.
class TrackInventorySection : public AddItemSectionCard {
    Q_OBJECT

public:
    struct Inputs {
        bool isMobile = false;
        // The edit form's options: the variant summary follows them.
        ItemOptionsController *itemOptions = nullptr;
        std::function<void()> onManageVariants;
        // The add form's own per-variant panel; without it the card builds
        // the variant summary over `itemOptions`.
        std::function<QWidget *(QWidget *parent)> variantPanel;
        LevelChangeCheck onLevelChange;
        // The stored item's level: only it is offered, without batch cards.
        std::optional<InventoryLevel> lockedLevel;
    };

    TrackInventorySection(ItemFormController &form, Inputs inputs, QWidget *parent = nullptr);

    managemenu::ManageMenuStatusSwitch *trackingSwitch() const { return m_switch; }

private:
    void refresh();
    QWidget *buildLevelPart(InventoryLevel level, bool hasConversion, bool hasSavedStock);

    ItemFormController &m_form;
    ItemInventoryController &m_stock;
    Inputs m_inputs;
    managemenu::ManageMenuStatusSwitch *m_switch;
    QWidget *m_levelPart = nullptr;
    // Tracking on, then level, conversion and saved stock of the part shown.
    std::optional<bool> m_tracking;
    std::optional<std::tuple<InventoryLevel, bool, bool>> m_levelShown;
};

// The question before the stock moves to `level`; true when confirmed.
QCoro::Task<bool> confirmInventoryLevelChange(QWidget *parent, InventoryLevel level);

}   // namespace manageitem
