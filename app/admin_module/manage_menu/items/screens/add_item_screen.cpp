/*
 * Shows the form for a new menu item and turns its two actions into saves. The sections are built
 * straight over the form controller, whose changed signal comes back to refreshActions to set the
 * buttons. Both actions await the same kind of save and differ in what follows: closing, or going
 * on to the item's options. The variant picker is looked up in the service registry, gets the
 * form's present variants and hands back a list that replaces them.
 */
#include "admin_module/manage_menu/items/screens/add_item_screen.h"

#include "admin_module/manage_menu/items/form/add_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/track_inventory_section.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"
#include "admin_module/manage_menu/items/screens/item_information_section.h"
#include "admin_module/manage_menu/items/screens/item_sections.h"
#include "admin_module/manage_menu/items/screens/order_limits_section.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QBoxLayout>
#include <QPointer>

namespace manageitem {

namespace {

// The deduct unit of the variant assignment: the selling unit when it
// applies, else the purchase unit, by code or else name.
std::optional<QString> deductUnitOf(const ItemInventoryController &stock)
{
    const std::optional<ItemUnitModel> &unit = stock.alertUnit();
    if (!unit)
        return std::nullopt;
    // Code KG with the name Kilogram gives KG; an empty code gives Kilogram.
    return unit->unitCode.isEmpty() ? unit->unitName : unit->unitCode;
}

}   // namespace

AddItemScreen::AddItemScreen(std::unique_ptr<AddItemFormController> form, AppImageProvider &images,
                             std::function<void(bool saved)> closed, QWidget *parent)
    : ItemFormScreen(l10n::tr("managemenu_add_new_item"), std::move(closed), parent), m_form(std::move(form)),
      m_images(images)
{
    setObjectName(QStringLiteral("addItemScreen"));
    connect(m_form.get(), &ItemFormController::changed, this, &AddItemScreen::refreshActions);
    // Built here and not by the base constructor: there m_form is not set yet and virtual calls
    // would not reach this class's overrides.
    rebuild();
}

// Defined here because unique_ptr needs the complete AddItemFormController to delete it, and the
// header only declares that class.
AddItemScreen::~AddItemScreen() = default;

QWidget *AddItemScreen::buildSections(bool phone)
{
    auto *sections = new QWidget;
    ItemInformationSection::Options options;
    options.phone = phone;
    options.variantSummary = true;
    // onAddVariant stays empty when no picker is registered; onManageVariants below is set either
    // way, so pickVariants looks the picker up again and may find none.
    if (getIt().isRegistered<ItemVariantPicker>())
        options.onAddVariant = [this] { openVariantPicker(); };
    options.categories = getIt().find<ItemCategoryPicker>();
    QVBoxLayout *column = openItemSections(sections, *m_form, m_images, std::move(options), m_information);
    TrackInventorySection::Inputs stock;
    stock.isMobile = phone;
    stock.onManageVariants = [this] { openVariantPicker(); };
    stock.variantPanel = [this](QWidget *parent) -> QWidget * {
        return new VariantStockPanel(
            *m_form, [this] { openVariantPicker(); }, parent);
    };
    stock.onLevelChange = levelChangeCheckFor(this, *m_form);
    column->addWidget(new TrackInventorySection(*m_form, std::move(stock), sections));
    column->addWidget(new OrderLimitsSection(m_form->orderLimits(), phone, sections));
    column->addStretch(1);
    return sections;
}

QWidget *AddItemScreen::buildActions(bool phone)
{
    auto *bar = new QWidget;
    QBoxLayout *layout = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(bar)) : new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(phone ? 10 : 16);
    m_quickAdd =
        new BusyButton(QStringLiteral("\u2295  ") + l10n::tr("managemenu_quick_add_1"), QStringLiteral("primary"), bar);
    m_quickAdd->setObjectName(QStringLiteral("quickAdd"));
    m_quickAdd->setProperty("look", "itemAction");
    m_addMoreInfo = new BusyButton(QStringLiteral("\u2295  ") + l10n::tr("managemenu_add_more_info_1"),
                                   QStringLiteral("outlined"), bar);
    m_addMoreInfo->setObjectName(QStringLiteral("addMoreInfo"));
    m_addMoreInfo->setProperty("look", "itemActionBlack");
    for (BusyButton *button : {m_quickAdd, m_addMoreInfo})
        button->setFixedHeight(52);
    // Quick add comes first on a phone, where the buttons are stacked, but last in the wide row.
    if (phone) {
        layout->addWidget(m_quickAdd);
        layout->addWidget(m_addMoreInfo);
    } else {
        layout->addWidget(m_addMoreInfo, 1);
        layout->addWidget(m_quickAdd, 1);
    }
    connect(m_quickAdd, &QPushButton::clicked, this, [this] {
        // The click does not wait: a QCoro task starts at once and runs on after its handle is
        // dropped.
        auto saving = quickAdd();
        Q_UNUSED(saving);
    });
    connect(m_addMoreInfo, &QPushButton::clicked, this, [this] {
        auto saving = addMoreInfo();
        Q_UNUSED(saving);
    });
    // New buttons know nothing of a save under way, so they are given its state here.
    refreshActions();
    return bar;
}

void AddItemScreen::refreshActions()
{
    // Null until buildActions has run; the changed signal is connected before that.
    if (!m_quickAdd)
        return;
    const std::optional<AddItemIntent> intent = m_form->intent();
    const bool saving = m_form->isSaving();
    // During a quick add only that button shows busy, yet both are disabled below. An empty intent
    // equals neither value, so then neither is busy.
    m_quickAdd->setBusy(intent == AddItemIntent::quickAdd);
    m_addMoreInfo->setBusy(intent == AddItemIntent::addMoreInfo);
    // The other action waits too: one save at a time.
    m_quickAdd->setEnabled(!saving);
    m_addMoreInfo->setEnabled(!saving);
}

QCoro::Task<> AddItemScreen::quickAdd()
{
    if (m_form->isSaving())
        co_return;
    // The screen may be destroyed while the save is awaited; self then turns null and no member
    // may be touched.
    QPointer<AddItemScreen> self(this);
    auto saving = m_form->save(AddItemIntent::quickAdd);
    const bool saved = co_await std::move(saving);
    if (self && saved)
        finish(true);
}

QCoro::Task<> AddItemScreen::addMoreInfo()
{
    if (m_form->isSaving())
        co_return;
    QPointer<AddItemScreen> self(this);
    auto saving = m_form->save(AddItemIntent::addMoreInfo);
    const bool saved = co_await std::move(saving);
    if (!self || !saved)
        co_return;
    const nav::Registry &registry = nav::registry();
    Navigator &navigator = navigatorKey();
    // Going on needs a registered options screen and this screen still being the current one;
    // otherwise the saved item is reported by closing, as after quick add.
    if (!registry.offers(nav::Id::ItemOptions) || navigator.current() != this) {
        finish(true);
        co_return;
    }
    // The item exists now: the list that opened this screen reloads.
    reportClosed(true);
    navigator.pushReplacement(registry.call<nav::Id::ItemOptions>(m_form->savedItemId()));
}

void AddItemScreen::openVariantPicker()
{
    auto picking = pickVariants();
    Q_UNUSED(picking);
}

QCoro::Task<> AddItemScreen::pickVariants()
{
    ItemVariantPicker *picker = getIt().find<ItemVariantPicker>();
    if (!picker)
        co_return;
    const ItemInventoryController &stock = m_form->inventory();
    VariantPickRequest request;
    request.itemName = m_form->nameText().trimmed();
    if (request.itemName.isEmpty())
        request.itemName = l10n::tr("managemenu_add_new_item");
    request.variants = m_form->variants().drafts();
    // Stock counted for the whole item has to know how much one variant takes from it: tracked at
    // item level gives true, untracked or at another level false.
    request.askDeductQty = stock.isTracking() && stock.level() == InventoryLevel::item;
    request.deductUnit = deductUnitOf(stock);
    QPointer<AddItemScreen> self(this);
    auto picking = picker->pick(this, std::move(request));
    const std::optional<QList<AssignedVariantModel>> chosen = co_await std::move(picking);
    // An empty optional leaves the variants alone; a list without entries is still a choice and
    // replaces them with nothing.
    if (self && chosen)
        m_form->variants().replace(*chosen);
}

}   // namespace manageitem
