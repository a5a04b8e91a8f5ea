#pragma once

#include "admin_module/manage_menu/items/cards/item_form_cards.h"
#include "admin_module/manage_menu/items/inventory/track_inventory_section.h"

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QStringList>

#include <functional>

class QVBoxLayout;

namespace manageitem {

class ItemFormController;

// The forms' check before the stock level moves: a question only when the
// level being left holds stock data.
LevelChangeCheck levelChangeCheckFor(QWidget *screen, ItemFormController &form);
struct AssignedVariantModel;

// Whether staff may change the item's price at billing.
class BillingSettingsSection : public AddItemSectionCard {
    Q_OBJECT

public:
    BillingSettingsSection(ItemFormController &form, bool phone, QWidget *parent = nullptr);

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

private:
    void refresh();

    ItemFormController &m_form;
    QPushButton *m_yes;
    QPushButton *m_no;
};

// The food-type mark: a square in the type's colour with a dot inside.
class FoodTypeMark : public QWidget {
    Q_OBJECT

public:
    FoodTypeMark(QColor color, bool compact, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_compact;
};

// Vegetarian or not, as two pills.
class FoodTypeSection : public AddItemSectionCard {
    Q_OBJECT

public:
    FoodTypeSection(ItemFormController &form, bool phone, QWidget *parent = nullptr);

    QPushButton *vegPill() const { return m_veg; }
    QPushButton *nonVegPill() const { return m_nonVeg; }

private:
    void refresh();

    ItemFormController &m_form;
    bool m_phone;
    QPushButton *m_veg;
    QPushButton *m_nonVeg;
};

// The item's variants with their typed prices, and, while stock is tracked
// for the item as a whole, how much of it each variant takes. Per-variant
// stock leaves only the header, pointing to the variant stock views.
class ItemVariantsSummary : public QFrame {
    Q_OBJECT

public:
    ItemVariantsSummary(ItemFormController &form, std::function<void()> manage, QWidget *parent = nullptr);

    QPushButton *manageButton() const { return m_manage; }
    int rowCount() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.value(index); }

private:
    void rebuild();

    ItemFormController &m_form;
    QLabel *m_title;
    QLabel *m_subtitle;
    QPushButton *m_manage;
    QVBoxLayout *m_rowsColumn;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_dividers;
    QStringList m_shown;
    bool m_built = false;
};

}   // namespace manageitem
