/*
 * Builds the card for an item's basic details and keeps it in step with the form controller. Text
 * fields work on the controller's text objects and the other controls call its setters; its
 * changed signal runs refresh(), which reads the state back into the widgets, so the form and not
 * the card holds the values. The price fields and the variant summary trade places in
 * refreshPricing(), which follows the variants controller. Choosing a category runs as a coroutine
 * behind a flag shared by all such cards. openItemSections() puts this card at the top of a
 * column, with the food type and billing cards below.
 */
#include "admin_module/manage_menu/items/screens/item_information_section.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "admin_module/manage_menu/items/screens/item_image_picker.h"
#include "admin_module/manage_menu/items/screens/item_sections.h"
#include "core/scanner/barcode_generator_service.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/app_style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace manageitem {

namespace {

// Raised in pickCategory() and lowered by the scope guard in runCategoryPicker(). It belongs to no
// single card, so a second item screen cannot open a picker over the first.
bool s_pickingCategory = false;

QPushButton *radioOption(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setProperty("variant", "itemRadioOption");
    // The visible label is a child widget and the button has no text of its own, so the name is
    // given to assistive tools here.
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *dot = new AddItemRadioDot(false, button);
    row->addWidget(dot);
    auto *text = new QLabel(label, button);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    // A QPushButton works out its size from its own text and icon, not from a layout placed inside
    // it. Without this minimum the dot and label could be squeezed.
    button->setMinimumWidth(row->sizeHint().width() + 4);
    button->setMinimumHeight(30);
    return button;
}

// The option must come from radioOption(), which puts the dot inside it; the dot is found by its
// type and used directly.
void setRadio(QWidget *option, bool selected)
{
    option->findChild<AddItemRadioDot *>()->setSelected(selected);
}

// A unit named "Kilogram" with code "kg" reads "Kilogram (kg)"; with an empty code it reads just
// "Kilogram".
QString unitText(const ItemUnitModel &unit)
{
    return unit.unitCode.isEmpty() ? unit.unitName : unit.unitName + QStringLiteral(" (") + unit.unitCode + u')';
}

// Runs the picker and takes its choice into the form, unless the field is
// gone by then. One picker at a time in the whole program.
QCoro::Task<> runCategoryPicker(QPointer<QWidget> field, ItemCategoryPicker *picker, QPointer<ItemFormController> form)
{
    // Lowers the flag on every way out of the coroutine: a choice, a dismissal, a vanished form or
    // an exception. If it stayed up, no category picker could be opened again.
    const auto release = qScopeGuard([] { s_pickingCategory = false; });
    try {
        // The current category is read before the wait, so the picker opens with what the form
        // holds at that moment.
        auto picking = picker->pick(field, form ? form->categoryId() : std::nullopt);
        const std::optional<CategoryChoice> choice = co_await std::move(picking);
        // The screen or the form may be destroyed while the picker is open. The QPointers are then
        // null and the choice is dropped, as it is when the picker was dismissed.
        if (!choice || !field || !form)
            co_return;
        form->setCategory(choice->id, choice->name);
    } catch (const std::exception &error) {
        // No caller awaits this task, so an error has to be handled here; the form keeps its
        // category.
        qWarning() << "Category picker failed:" << error.what();
    }
}

}   // namespace

bool ItemInformationSection::isPickingCategory()
{
    return s_pickingCategory;
}

ItemInformationSection::ItemInformationSection(ItemFormController &form, AppImageProvider &images, Options options,
                                               QWidget *parent)
    : AddItemSectionCard(l10n::tr("managemenu_item_information"), options.phone, parent), m_form(form),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("itemInformationSection"));
    // Read from m_options because options has been moved from by now. The base class could still
    // use options.phone, since bases are initialised before members.
    const bool phone = m_options.phone;
    auto *body = new QWidget(this);

    m_name = new MenuTextField(form.nameText(), l10n::tr("managemenu_item_name") + QStringLiteral("*"), FieldKind::line,
                               body);
    m_name->lineEdit()->setObjectName(QStringLiteral("itemName"));

    m_category = new QPushButton(body);
    m_category->setObjectName(QStringLiteral("itemCategory"));
    m_category->setProperty("variant", "itemPickerBox");
    m_category->setFixedHeight(50);
    m_category->setEnabled(m_options.categories != nullptr);
    connect(m_category, &QPushButton::clicked, this, &ItemInformationSection::pickCategory);
    auto *categoryField = new QWidget(body);
    auto *categoryColumn = new QVBoxLayout(categoryField);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(4);
    // Takes up the height of a caption above the button in the wide layout, where the category
    // shares a row with the name field. In the phone column it has no neighbour to line up with
    // and is left out of the layout.
    auto *categoryCaption = new QLabel(QStringLiteral(" "), categoryField);
    categoryCaption->setProperty("role", "itemFieldLabel");
    if (!phone)
        categoryColumn->addWidget(categoryCaption);
    categoryColumn->addWidget(m_category);
    // Takes the spare height, so the button stays at the top when the row is taller.
    categoryColumn->addStretch(1);

    // Prices, or the variant summary once there are variants.
    m_priceBlock = new QWidget(body);
    m_price = new MenuTextField(form.priceText(), l10n::tr("managemenu_item_price") + QStringLiteral("*"),
                                FieldKind::decimal, m_priceBlock);
    m_price->lineEdit()->setObjectName(QStringLiteral("itemPrice"));
    m_originalPrice = new MenuTextField(form.originalPriceText(), l10n::tr("managemenu_original_price"),
                                        FieldKind::decimal, m_priceBlock);
    m_addVariant = new QPushButton(QStringLiteral("+  ") + l10n::tr("managemenu_add_variant"), m_priceBlock);
    m_addVariant->setObjectName(QStringLiteral("addVariant"));
    m_addVariant->setProperty("variant", "outlined");
    m_addVariant->setProperty("look", "itemAddVariant");
    m_addVariant->setFixedHeight(phone ? 44 : 50);
    // Without a callback the button is shown but cannot be pressed.
    m_addVariant->setEnabled(bool(m_options.onAddVariant));
    connect(m_addVariant, &QPushButton::clicked, this, [this] {
        if (m_options.onAddVariant)
            m_options.onAddVariant();
    });
    if (phone) {
        auto *column = new QVBoxLayout(m_priceBlock);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        column->addWidget(m_price);
        column->addWidget(m_originalPrice);
        column->addWidget(m_addVariant);
    } else {
        auto *row = new QHBoxLayout(m_priceBlock);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(m_price, 1);
        row->addWidget(m_originalPrice, 1);
        row->addWidget(m_addVariant, 0, Qt::AlignBottom);
    }
    auto *pricing = new QWidget(body);
    auto *pricingColumn = new QVBoxLayout(pricing);
    pricingColumn->setContentsMargins(0, 0, 0, 0);
    pricingColumn->addWidget(m_priceBlock);
    // When the summary is not asked for, none is built and variant changes are not followed, so
    // the price fields stay in view.
    if (m_options.variantSummary) {
        m_summary = new ItemVariantsSummary(form, m_options.onAddVariant, pricing);
        pricingColumn->addWidget(m_summary);
        connect(&form.variants(), &ItemVariantsController::changed, this, &ItemInformationSection::refreshPricing);
    }

    // Sold by each or by weight; the unit under it while by weight.
    auto *soldBy = new QWidget(body);
    auto *soldByColumn = new QVBoxLayout(soldBy);
    soldByColumn->setContentsMargins(0, 0, 0, 0);
    soldByColumn->setSpacing(10);
    auto *soldByBox = new QFrame(soldBy);
    soldByBox->setProperty("role", "itemPickerFrame");
    soldByBox->setFixedHeight(50);
    auto *soldByRow = new QHBoxLayout(soldByBox);
    soldByRow->setContentsMargins(12, 0, 12, 0);
    soldByRow->setSpacing(8);
    auto *soldByLabel = new QLabel(l10n::tr("managemenu_sold_by") + QStringLiteral(" :"), soldByBox);
    soldByRow->addWidget(soldByLabel);
    m_each = radioOption(l10n::tr("managemenu_each"), soldByBox);
    m_weight = radioOption(l10n::tr("managemenu_weight"), soldByBox);
    soldByRow->addWidget(m_each);
    soldByRow->addWidget(m_weight);
    soldByRow->addStretch(1);
    // The handlers only tell the form; the dots move in refresh(). Pressing the option that is
    // already selected therefore cannot switch it off, as it could with a checkable button. The
    // cast is valid because radioOption() made the widget.
    connect(static_cast<QPushButton *>(m_each), &QPushButton::clicked, this,
            [this] { m_form.setSoldBy(ItemSoldBy::each); });
    connect(static_cast<QPushButton *>(m_weight), &QPushButton::clicked, this,
            [this] { m_form.setSoldBy(ItemSoldBy::weight); });
    soldByColumn->addWidget(soldByBox);
    // Holds both the loading notice and the unit list; refresh() shows one of them at a time, and
    // the whole row only while selling by weight.
    m_unitRow = new QWidget(soldBy);
    auto *unitRow = new QHBoxLayout(m_unitRow);
    unitRow->setContentsMargins(0, 0, 0, 0);
    m_unitsLoading = new QWidget(m_unitRow);
    auto *loadingRow = new QHBoxLayout(m_unitsLoading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(new ProgressSpinner(18, theme::color(theme::kBrandTeal), m_unitsLoading));
    loadingRow->addWidget(new QLabel(l10n::tr("managemenu_loading_units"), m_unitsLoading));
    loadingRow->addStretch(1);
    unitRow->addWidget(m_unitsLoading);
    m_units = new QComboBox(m_unitRow);
    m_units->setObjectName(QStringLiteral("itemUnit"));
    m_units->setMinimumHeight(42);
    m_units->setPlaceholderText(l10n::tr("managemenu_select_unit"));
    unitRow->addWidget(m_units, 1);
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // refresh() cannot write back into the form through it. The index points into the form's unit
    // list, which the entries follow in order, and is checked against that list's present size.
    connect(m_units, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_form.units().size())
            m_form.setUnit(m_form.units().at(index));
    });
    soldByColumn->addWidget(m_unitRow);

    m_barcode = new MenuTextField(form.barcodeText(), l10n::tr("managemenu_barcode__optional"), FieldKind::line, body);
    m_generate = new QPushButton(QStringLiteral("↻ ") + l10n::tr("managemenu_generate"), body);
    m_generate->setProperty("variant", "link");
    // Replaces whatever barcode text the form already holds.
    connect(m_generate, &QPushButton::clicked, this,
            [this] { m_form.barcodeText().setText(BarcodeGeneratorService::generateUniqueBarcode()); });
    m_barcode->setTrailing(m_generate);
    m_description =
        new MenuTextField(form.descriptionText(), l10n::tr("managemenu_item_description"), FieldKind::multiline, body);

    // The item type cards.
    auto *types = new QWidget(body);
    auto *typesColumn = new QVBoxLayout(types);
    typesColumn->setContentsMargins(0, 0, 0, 0);
    typesColumn->setSpacing(10);
    auto *typeTitle = new QLabel(l10n::tr("managemenu_item_type"), types);
    typeTitle->setProperty("role", "itemFieldLabelStrong");
    typesColumn->addWidget(typeTitle);
    // The cast gives both branches one type; a QVBoxLayout pointer and a QHBoxLayout pointer have
    // no common type that the conditional could choose.
    QBoxLayout *cards = phone ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    cards->setSpacing(phone ? 10 : 12);
    // The cards are stored in this order and refresh() finds the type of each by its index, so its
    // order list must be changed together with these rows.
    const std::tuple<ItemType, const char *, const char *> typeRows[] = {
        {ItemType::sellOnly, "managemenu_sell_only", "managemenu_sell_only_description"},
        {ItemType::purchaseOnly, "managemenu_purchase_only", "managemenu_purchase_only_description"},
        {ItemType::purchaseAndSell, "managemenu_purchase_and_sell", "managemenu_purchase_and_sell_description"},
    };
    for (const auto &[type, title, description] : typeRows) {
        auto *card = new AddItemOptionCard(l10n::tr(title), l10n::tr(description), std::nullopt, nullptr, types);
        // The handler runs long after the loop has ended, so it keeps its own copy of the type.
        const ItemType chosen = type;
        card->setOnTap([this, chosen] { m_form.setItemType(chosen); });
        cards->addWidget(card, 1);
        m_typeCards.append(card);
    }
    typesColumn->addLayout(cards);

    m_image = new AddItemImagePicker(images, phone ? 190 : 210, std::nullopt, body);

    if (phone) {
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        // The casts give the braced list a single element type, which the loop needs; the fields
        // are of different widget classes. The order here is the order on the phone.
        for (QWidget *part :
             {static_cast<QWidget *>(m_name), categoryField, pricing, soldBy, static_cast<QWidget *>(m_barcode),
              static_cast<QWidget *>(m_description), types, static_cast<QWidget *>(m_image)})
            column->addWidget(part);
    } else {
        auto *grid = new QGridLayout(body);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(20);
        auto *left = new QVBoxLayout;
        left->setSpacing(14);
        auto *nameRow = new QHBoxLayout;
        nameRow->setSpacing(16);
        nameRow->addWidget(m_name, 1);
        nameRow->addWidget(categoryField, 1);
        left->addLayout(nameRow);
        for (QWidget *part :
             {pricing, soldBy, static_cast<QWidget *>(m_barcode), static_cast<QWidget *>(m_description)})
            left->addWidget(part);
        grid->addLayout(left, 0, 0);
        m_image->setFixedWidth(320);
        grid->addWidget(m_image, 0, 1, Qt::AlignTop);
        // The type cards run across both columns below the fields and the image. The image column
        // has a fixed width of 320, so column 0 takes the rest.
        grid->addWidget(types, 1, 0, 1, 2);
        grid->setColumnStretch(0, 1);
    }
    setBody(body);

    connect(&form, &ItemFormController::changed, this, &ItemInformationSection::refresh);
    // The signals report only later changes, so both refreshes run once here to show what the form
    // already holds, such as an item being edited.
    refresh();
    refreshPricing();
}

// Runs on each change of the form, whatever changed, so the costlier steps below compare first and
// touch the widgets only when there is a difference.
void ItemInformationSection::refresh()
{
    const QString name = m_form.categoryName();
    const bool named = !name.isEmpty();
    // A button reads "&" as a shortcut mark: "Salads & Soups" must show as typed.
    m_category->setText(named ? QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"))
                              : l10n::tr("managemenu_category") + QStringLiteral(" *"));
    AppStyle::setLook(m_category, "chosen", named);

    const bool byWeight = m_form.soldBy() == ItemSoldBy::weight;
    setRadio(m_each, !byWeight);
    setRadio(m_weight, byWeight);
    m_unitRow->setVisible(byWeight);
    m_unitsLoading->setVisible(m_form.isLoadingUnits());
    m_units->setVisible(!m_form.isLoadingUnits());
    QStringList entries;
    for (const ItemUnitModel &unit : m_form.units())
        entries << unitText(unit);
    QStringList present;
    for (int index = 0; index < m_units->count(); ++index)
        present << m_units->itemText(index);
    // Refilling only when the texts differ leaves the list alone while other fields are edited.
    // Signals are blocked because clearing and filling move the current index, which is set again
    // just below.
    if (present != entries) {
        const QSignalBlocker quiet(m_units);
        m_units->clear();
        m_units->addItems(entries);
    }
    // With units kg and g and g chosen this gives 1. No unit, or one that is not in the list,
    // gives -1, which selects nothing and lets the placeholder show.
    const int current = m_form.unit() ? int(m_form.units().indexOf(*m_form.unit())) : -1;
    if (m_units->currentIndex() != current) {
        const QSignalBlocker quiet(m_units);
        m_units->setCurrentIndex(current);
    }

    // Must match the order of typeRows in the constructor. With purchaseOnly in the form only the
    // card at index 1 is selected.
    const QList<ItemType> order{ItemType::sellOnly, ItemType::purchaseOnly, ItemType::purchaseAndSell};
    for (int index = 0; index < m_typeCards.size(); ++index)
        m_typeCards[index]->setSelected(order[index] == m_form.itemType());
}

void ItemInformationSection::refreshPricing()
{
    // The summary takes the place of the price fields only if it was built and the form has
    // variants. Once the last variant is removed, the prices come back.
    const bool summary = m_summary && m_form.variants().hasVariants();
    m_priceBlock->setVisible(!summary);
    if (m_summary)
        m_summary->setVisible(summary);
}

void ItemInformationSection::pickCategory()
{
    // A second press while a picker is open, on this card or another, does nothing.
    if (s_pickingCategory || !m_options.categories)
        return;
    // Raised before the call because a QCoro task starts running at once. A picker that finishes
    // without waiting lowers the flag before the call returns, and raising it afterwards would
    // leave it up for good.
    s_pickingCategory = true;
    auto picking = runCategoryPicker(QPointer<QWidget>(this), m_options.categories, QPointer(&m_form));
    // The task object may go out of scope here: a QCoro coroutine carries on without it, and its
    // QPointers cover the case where this card is destroyed first.
    Q_UNUSED(picking);
}

// The sections widget owns the cards and the column. The caller gets the information card through
// the last parameter and the column as the result, so it can add more cards below these.
QVBoxLayout *openItemSections(QWidget *sections, ItemFormController &form, AppImageProvider &images,
                              ItemInformationSection::Options options, ItemInformationSection *&information)
{
    // Copied out first, because options is moved into the information card before the layout is
    // chosen for the other two.
    const bool phone = options.phone;
    auto *column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    information = new ItemInformationSection(form, images, std::move(options), sections);
    column->addWidget(information);
    auto *foodType = new FoodTypeSection(form, phone, sections);
    auto *billing = new BillingSettingsSection(form, phone, sections);
    if (phone) {
        column->addWidget(foodType);
        column->addWidget(billing);
    } else {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        // Aligned to the top, each card keeps its own height instead of stretching to match a
        // taller neighbour.
        row->addWidget(foodType, 1, Qt::AlignTop);
        row->addWidget(billing, 1, Qt::AlignTop);
        column->addLayout(row);
    }
    return column;
}

}   // namespace manageitem
