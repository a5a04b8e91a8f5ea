#pragma once

#include "admin_module/manage_menu/items/cards/item_form_cards.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"

#include <QList>

#include <functional>

class AppImageProvider;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace manageitem {

class AddItemImagePicker;
class ItemFormController;
class ItemVariantsSummary;
class MenuTextField;

// The first section of the item form: name, category, price and original
// price (or the variant summary once the item has variants), sold by each or
// by weight with the unit, barcode, description, the item type and the
// image box. Everything it shows lives in the form state.
class ItemInformationSection : public AddItemSectionCard {
    Q_OBJECT

public:
    struct Options {
        bool phone = false;
        // The add screen shows the variant summary in place of the prices.
        bool variantSummary = false;
        std::function<void()> onAddVariant;
        // The category picker; without one the category field is disabled.
        ItemCategoryPicker *categories = nullptr;
    };

    ItemInformationSection(ItemFormController &form, AppImageProvider &images, Options options,
                           QWidget *parent = nullptr);

    MenuTextField *nameField() const { return m_name; }
    MenuTextField *priceField() const { return m_price; }
    MenuTextField *originalPriceField() const { return m_originalPrice; }
    MenuTextField *barcodeField() const { return m_barcode; }
    MenuTextField *descriptionField() const { return m_description; }
    QPushButton *categoryButton() const { return m_category; }
    QPushButton *addVariantButton() const { return m_addVariant; }
    QPushButton *generateButton() const { return m_generate; }
    QWidget *eachOption() const { return m_each; }
    QWidget *weightOption() const { return m_weight; }
    QComboBox *unitPicker() const { return m_units; }
    QWidget *priceBlock() const { return m_priceBlock; }
    ItemVariantsSummary *variantSummary() const { return m_summary; }
    const QList<AddItemOptionCard *> &typeCards() const { return m_typeCards; }
    AddItemImagePicker *imagePicker() const { return m_image; }

    // Whether a category picker is open anywhere in the program.
    static bool isPickingCategory();

private:
    void refresh();
    void refreshPricing();
    void pickCategory();

    ItemFormController &m_form;
    Options m_options;
    MenuTextField *m_name;
    MenuTextField *m_price;
    MenuTextField *m_originalPrice;
    MenuTextField *m_barcode;
    MenuTextField *m_description;
    QPushButton *m_category;
    QPushButton *m_addVariant;
    QPushButton *m_generate;
    QWidget *m_priceBlock;
    ItemVariantsSummary *m_summary = nullptr;
    QWidget *m_each;
    QWidget *m_weight;
    QWidget *m_unitRow;
    QWidget *m_unitsLoading;
    QComboBox *m_units;
    QList<AddItemOptionCard *> m_typeCards;
    AddItemImagePicker *m_image;
};

// The sections the add and edit screens open with, in a new column on
// `sections`: this one, then the food type beside the billing settings (one
// under the other on phones). The screen's own sections follow in the column.
QVBoxLayout *openItemSections(QWidget *sections, ItemFormController &form, AppImageProvider &images,
                              ItemInformationSection::Options options, ItemInformationSection *&information);

}   // namespace manageitem
