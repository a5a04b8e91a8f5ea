/*
 * Edits one stored item, moving between a loader, a retry view and the form. The constructor
 * starts the load, and from then on the controller's changed signal drives the view: onFormChanged
 * turns the controller's flags into one state number, and only a new number rebuilds the screen.
 * bodyReplacement reads that number to pick the loader or the retry view, or returns null for the
 * form's sections. Updating and picking variants are coroutines, which check after their wait that
 * the screen still exists.
 */
#include "admin_module/manage_menu/items/screens/edit_item_screen.h"

#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/track_inventory_section.h"
#include "admin_module/manage_menu/items/screens/item_information_section.h"
#include "admin_module/manage_menu/items/screens/item_sections.h"
#include "admin_module/manage_menu/items/screens/order_limits_section.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

namespace manageitem {

EditItemScreen::EditItemScreen(std::unique_ptr<EditItemFormController> form, AppImageProvider &images, qint64 itemId,
                               std::function<void(bool saved)> closed, QWidget *parent)
    : ItemFormScreen(l10n::tr("managemenu_edit_item_1"), std::move(closed), parent), m_form(std::move(form)),
      m_images(images), m_itemId(itemId)
{
    setObjectName(QStringLiteral("editItemScreen"));
    // Connected before load, so that a change signalled during the call itself is not missed; the
    // direct onFormChanged below covers a load that has signalled nothing yet.
    connect(m_form.get(), &ItemFormController::changed, this, &EditItemScreen::onFormChanged);
    auto loading = m_form->load(itemId);
    Q_UNUSED(loading);
    onFormChanged();
}

EditItemScreen::~EditItemScreen() = default;

void EditItemScreen::onFormChanged()
{
    // Loading wins over failure, so a retry shows the loader even if the failure flag is still
    // set. A load that fails and then succeeds on retry goes 0, 1, 0, 2 with a rebuild at each
    // step; typing in the form stays at 2 and keeps its widgets.
    const int state = m_form->isLoading() ? 0 : m_form->loadFailed() ? 1 : 2;
    // m_shownState starts at -1, so the first call always gets in. It is set before rebuild
    // because bodyReplacement reads it.
    if (state != m_shownState) {
        m_shownState = state;
        // The old widgets go with the rebuild; clearing the pointers first keeps the accessors
        // from handing out ones the new view lacks.
        m_update = nullptr;
        m_cancel = nullptr;
        m_retry = nullptr;
        m_information = nullptr;
        rebuild();
    }
    if (m_update)
        m_update->setBusy(m_form->isSaving());
}

QWidget *EditItemScreen::bodyReplacement()
{
    if (m_shownState == 0) {
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        column->addWidget(commonLoader(holder), 0, Qt::AlignCenter);
        return holder;
    }
    if (m_shownState != 1)
        return nullptr;
    auto *failed = new QWidget;
    failed->setObjectName(QStringLiteral("itemLoadFailed"));
    auto *column = new QVBoxLayout(failed);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto *icon = new QLabel(QStringLiteral("\u24D8"), failed);
    icon->setProperty("role", "itemLoadFailedIcon");
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(l10n::tr("managemenu_could_not_load_this_item"), failed);
    text->setProperty("role", "itemLoadFailedText");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    m_retry = new QPushButton(l10n::tr("managemenu_retry"), failed);
    m_retry->setProperty("variant", "primary");
    m_retry->setFixedSize(160, 46);
    // Only restarts the load; the view follows through onFormChanged.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        auto loading = m_form->load(m_itemId);
        Q_UNUSED(loading);
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    return failed;
}

QWidget *EditItemScreen::buildSections(bool phone)
{
    auto *sections = new QWidget;
    ItemInformationSection::Options options;
    options.phone = phone;
    // The edit screen's variants belong to the item's options.
    options.variantSummary = false;
    if (getIt().isRegistered<ItemVariantPicker>())
        options.onAddVariant = [this] { openVariants(); };
    options.categories = getIt().find<ItemCategoryPicker>();
    QVBoxLayout *column = openItemSections(sections, *m_form, m_images, std::move(options), m_information);
    TrackInventorySection::Inputs stock;
    stock.isMobile = phone;
    // Here the stock section gets the item's options; the add screen gives it a variant panel
    // instead.
    stock.itemOptions = &m_form->options();
    stock.onManageVariants = [this] { openVariants(); };
    stock.onLevelChange = levelChangeCheckFor(this, *m_form);
    stock.lockedLevel = m_form->storedLevel();
    column->addWidget(new TrackInventorySection(*m_form, std::move(stock), sections));
    column->addWidget(new OrderLimitsSection(m_form->orderLimits(), phone, sections));
    if (ItemOptionsCard *optionsCard = getIt().find<ItemOptionsCard>()) {
        const ItemOptionsCardParts parts =
            optionsCard->build(m_form->options(), m_itemId, m_form->itemName(), phone, [this] { openVariants(); });
        auto *card = new AddItemSectionCard(l10n::tr("managemenu_item_options"), phone, sections);
        card->setObjectName(QStringLiteral("itemOptionsCard"));
        card->setTrailing(parts.trailing);
        card->setBody(parts.table);
        column->addWidget(card);
    }
    column->addStretch(1);
    return sections;
}

void EditItemScreen::openVariants()
{
    auto opening = m_form->isVariantLevel() ? openVariantStock() : pickVariants();
    Q_UNUSED(opening);
}

QCoro::Task<> EditItemScreen::openVariantStock()
{
    VariantStockPage *page = getIt().find<VariantStockPage>();
    if (!page)
        co_return;
    auto opening = page->open(this, *m_form);
    // The page is given the form itself, so its result is not used. Nothing of the screen is
    // touched after the wait, which is why no QPointer is needed.
    co_await std::move(opening);
}

QWidget *EditItemScreen::buildActions(bool phone)
{
    auto *bar = new QWidget;
    QBoxLayout *layout = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(bar)) : new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(phone ? 10 : 16);
    m_cancel = new QPushButton(l10n::tr("managemenu_cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("cancelEdit"));
    m_cancel->setProperty("variant", "outlinedMuted");
    m_cancel->setProperty("look", "itemActionBlack");
    m_update =
        new BusyButton(QStringLiteral("\u2714  ") + l10n::tr("managemenu_update_item"), QStringLiteral("primary"), bar);
    m_update->setObjectName(QStringLiteral("updateItem"));
    m_update->setProperty("look", "itemAction");
    m_cancel->setFixedHeight(52);
    m_update->setFixedHeight(52);
    if (phone) {
        layout->addWidget(m_update);
        layout->addWidget(m_cancel);
    } else {
        layout->addWidget(m_cancel, 1);
        layout->addWidget(m_update, 1);
    }
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_update, &QPushButton::clicked, this, [this] {
        auto saving = save();
        Q_UNUSED(saving);
    });
    // A rebuild during a save makes a new button, which has to show that save too.
    m_update->setBusy(m_form->isSaving());
    return bar;
}

QCoro::Task<> EditItemScreen::save()
{
    if (m_form->isSaving())
        co_return;
    QPointer<EditItemScreen> self(this);
    auto saving = m_form->save();
    const bool saved = co_await std::move(saving);
    // self is null if the screen was destroyed meanwhile; a failed save keeps the screen open for
    // another try.
    if (self && saved)
        finish(true);
}

QCoro::Task<> EditItemScreen::pickVariants()
{
    ItemVariantPicker *picker = getIt().find<ItemVariantPicker>();
    // Per-variant stock is edited in the variant stock views.
    if (!picker || m_form->isVariantLevel())
        co_return;
    const ItemInventoryController &stock = m_form->inventory();
    VariantPickRequest request;
    // The item is stored already, so the request carries its id, where the add screen leaves the
    // default 0.
    request.itemId = m_form->itemId();
    request.itemName = m_form->itemName();
    request.variants = m_form->variants().drafts();
    request.askDeductQty = stock.isTracking() && stock.level() == InventoryLevel::item;
    const std::optional<ItemUnitModel> &unit = stock.alertUnit();
    // Without a unit deductUnit stays empty; with one the code goes first, so an empty code and
    // the name Piece give Piece.
    if (unit)
        request.deductUnit = unit->unitCode.isEmpty() ? unit->unitName : unit->unitCode;
    QPointer<EditItemScreen> self(this);
    auto picking = picker->pick(this, std::move(request));
    const std::optional<QList<AssignedVariantModel>> chosen = co_await std::move(picking);
    // Leaving without a choice changes nothing, whereas an empty list goes on to applyVariants as
    // a choice.
    if (!self || !chosen)
        co_return;
    // The choice may leave out variants that still hold stock. Those are kept, and their names
    // come back for the toast: with S, M and L on the item and only S and M chosen, a stocked L
    // stays and is named.
    const QStringList kept = m_form->applyVariants(*chosen);
    if (!kept.isEmpty())
        CustomToast::showFailedCustomToast(cannotRemoveStockedVariant(kept));
}

}   // namespace manageitem
