#pragma once

#include "admin_module/manage_menu/items/cards/item_form_cards.h"

class QPushButton;
class ToggleSwitch;

namespace manageitem {

class ItemOrderLimitsController;
class MenuTextField;

// The collapsible availability section: the sold-out mark and the maximum
// and minimum quantity per order, each behind its switch. The subtitle names
// the settings that are on.
class OrderLimitsSection : public AddItemSectionCard {
    Q_OBJECT

public:
    OrderLimitsSection(ItemOrderLimitsController &limits, bool phone, QWidget *parent = nullptr);

    QPushButton *expandButton() const { return m_expand; }
    ToggleSwitch *soldOutSwitch() const { return m_soldOut; }
    ToggleSwitch *maxSwitch() const { return m_maxSwitch; }
    ToggleSwitch *minSwitch() const { return m_minSwitch; }
    MenuTextField *maxField() const { return m_maxField; }
    MenuTextField *minField() const { return m_minField; }

private:
    void refresh();
    void refreshErrors();

    ItemOrderLimitsController &m_limits;
    QPushButton *m_expand;
    QWidget *m_cards;
    QLabel *m_soldOutText;
    ToggleSwitch *m_soldOut;
    ToggleSwitch *m_maxSwitch;
    ToggleSwitch *m_minSwitch;
    MenuTextField *m_maxField;
    MenuTextField *m_minField;
};

}   // namespace manageitem
