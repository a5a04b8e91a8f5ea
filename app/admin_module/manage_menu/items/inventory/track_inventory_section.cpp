/*
 * Builds the track-inventory card and the question asked before stock moves between the item and
 * the variant level. The controller's changed signal drives the card: each refresh sets the switch
 * and the hint, then compares the state it last built for with the present one and rebuilds
 * widgets only where the two differ. A tap on a level card starts a coroutine that may wait for
 * the caller's check before it sets the level. The widgets hold references to the form and its
 * stock, while callbacks that can run later hold guarded pointers.
 */
#include "admin_module/manage_menu/items/inventory/track_inventory_section.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_dialog.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>

namespace manageitem {

namespace {

constexpr QRgb kLevelDialogOutline = 0xFFC7C7C8;
// Both the upper limit and the starting width of the question; a narrow window brings it down.
constexpr int kLevelDialogMaxWidth = 440;

// One row per level: the card's object name and the untranslated keys of its four texts. The keys
// are looked up when a card is built, so the table itself holds no language.
struct LevelTexts {
    InventoryLevel level;
    const char *name;
    const char *title;
    const char *description;
    const char *use;
    const char *tip;
};

// The order of the rows is the order of the cards on screen, and a level without a row gets no
// card.
constexpr LevelTexts kLevelTexts[] = {
    {InventoryLevel::item, "itemLevelCard", "managemenu_item_level_inventory",
     "managemenu_item_level_inventory_description", "managemenu_item_level_inventory_use",
     "managemenu_item_level_inventory_tip"},
    {InventoryLevel::variant, "variantLevelCard", "managemenu_variant_level_inventory",
     "managemenu_variant_level_inventory_description", "managemenu_variant_level_inventory_use",
     "managemenu_variant_level_inventory_tip"},
};

// Asks before the level moves; the level changes only on a yes.
QCoro::Task<> selectInventoryLevel(QPointer<ItemInventoryController> stock, LevelChangeCheck check,
                                   InventoryLevel level)
{
    // A tap on the level already in force ends here, so nobody is asked about a change that
    // changes nothing.
    if (!stock || stock->level() == level)
        co_return;
    // Stays true when no check was given, and the level then moves without a question.
    bool allowed = true;
    if (check) {
        auto asking = check(level);
        allowed = co_await std::move(asking);
    }
    // The controller can be destroyed while the check is awaited. The guarded pointer is empty
    // then, so it has to be tested a second time.
    if (allowed && stock)
        stock->setLevel(level);
}

// The heading and one card per level offered, the controller's marked.
class InventoryLevelSelector : public QWidget {
public:
    InventoryLevelSelector(ItemInventoryController &stock, bool isMobile, LevelChangeCheck onLevelChange,
                           std::optional<InventoryLevel> lockedLevel, QWidget *parent)
        : QWidget(parent), m_stock(stock)
    {
        setObjectName(QStringLiteral("inventoryLevelSelector"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *heading = new QLabel(l10n::tr("managemenu_inventory_level"), this);
        heading->setProperty("role", "itemFieldLabelStrong");
        column->addWidget(heading);
        QBoxLayout *cards = isMobile ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
        cards->setSpacing(isMobile ? 10 : 12);
        // The tap hands on a guarded pointer instead of the reference, because the coroutine it
        // starts can outlast this widget and the controller.
        QPointer<ItemInventoryController> held(&stock);
        for (const LevelTexts &texts : kLevelTexts) {
            // With a locked level only the matching row gets a card: locked to variant, the item
            // row is skipped and one card remains.
            if (lockedLevel && *lockedLevel != texts.level)
                continue;
            auto *card = new AddItemOptionCard(l10n::tr(texts.title), l10n::tr(texts.description), l10n::tr(texts.use),
                                               new InventoryInfoTip(l10n::tr(texts.tip)), this);
            card->setObjectName(QString::fromLatin1(texts.name));
            const InventoryLevel level = texts.level;
            card->setOnTap([held, onLevelChange, level] {
                // Nobody awaits this task. A QCoro coroutine runs on after its task object is
                // gone, so the tap returns at once while the check is still waiting for its
                // answer.
                auto selecting = selectInventoryLevel(held, onLevelChange, level);
                Q_UNUSED(selecting);
            });
            cards->addWidget(card, 1);
            m_cards.append({level, card});
        }
        column->addLayout(cards);
        connect(&stock, &ItemInventoryController::changed, this, &InventoryLevelSelector::refresh);
        // The signal reports later changes only, so the first marking is done by hand once the
        // cards are in the list.
        refresh();
    }

private:
    // Takes the mark from the controller's level and not from the tap, so a level set from
    // elsewhere is marked as well.
    void refresh()
    {
        for (const auto &[level, card] : std::as_const(m_cards))
            card->setSelected(level == m_stock.level());
    }

    ItemInventoryController &m_stock;
    QList<std::pair<InventoryLevel, AddItemOptionCard *>> m_cards;
};

// The batch tile of the item's own stock, while its batches are kept here.
class ItemBatchesSlot : public QWidget {
public:
    ItemBatchesSlot(ItemFormController &form, ItemInventoryController &stock, QWidget *parent)
        : QWidget(parent), m_form(form), m_stock(stock)
    {
        setObjectName(QStringLiteral("itemBatchesSlot"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        connect(&stock, &ItemInventoryController::changed, this, &ItemBatchesSlot::refresh);
        refresh();
    }

private:
    // Replaces the tile only when its visibility or the expiry setting has changed; other changes
    // of the stock leave it in place.
    void refresh()
    {
        const bool shown = m_stock.isBatchTracking() && !m_stock.hasSavedStock();
        // The tile takes the expiry setting in its constructor, so a change there needs a new one.
        // With batches on, nothing saved and expiry off the state is {true, false}; switching
        // expiry on makes it {true, true} and the tile is rebuilt.
        const std::pair<bool, bool> state{shown, m_stock.isExpiryTracking()};
        // The remembered state is empty before the first call, so that call always gets past this
        // test.
        if (m_state == state)
            return;
        m_state = state;
        if (m_tile) {
            layout()->removeWidget(m_tile);
            // Hidden at once so that the old and the new tile are not seen together. The deletion
            // waits for the event loop, because the change may have started in a handler of this
            // very tile.
            m_tile->hide();
            m_tile->deleteLater();
            m_tile = nullptr;
        }
        setVisible(shown);
        if (!shown)
            return;
        const bool expiry = state.second;
        // The tap may come long after this call, so all three objects are guarded. The expiry flag
        // can be a plain copy, since a change of it replaces the tile and its callback.
        QPointer<ItemInventoryController> stock(&m_stock);
        QPointer<ItemFormController> form(&m_form);
        QPointer<QWidget> host(this);
        m_tile = new BatchStockTile(
            &m_stock, l10n::tr("managemenu_opening_stock_batches"), expiry,
            [stock, form, host, expiry] {
                if (!stock || !form || !host)
                    return;
                // Read at the tap, so the dialog gets the name as it is typed by then. A name of
                // blanks only is empty after trimming and the general text takes its place.
                const QString name = form->nameText().trimmed();
                auto opening = showBatchExpiryDialog(host->window(), expiry, stock,
                                                     name.isEmpty() ? l10n::tr("managemenu_add_new_item") : name);
                Q_UNUSED(opening);
            },
            this);
        layout()->addWidget(m_tile);
    }

    ItemFormController &m_form;
    ItemInventoryController &m_stock;
    // What the slot was last built for; empty until the first refresh.
    std::optional<std::pair<bool, bool>> m_state;
    QWidget *m_tile = nullptr;
};

// Tracking is tested before the level, so the level has no influence on the hint while tracking is
// off.
const char *inventoryHintKey(const ItemInventoryController &stock)
{
    if (!stock.isTracking())
        return "managemenu_track_inventory_off";
    return stock.level() == InventoryLevel::variant ? "managemenu_track_inventory_variant_on"
                                                    : "managemenu_track_inventory_item_on";
}

}   // namespace

// The base class reads the mobile flag before the inputs are moved into the member, so the body
// must use the member and not the parameter. The form is kept by reference and has to outlive this
// card.
TrackInventorySection::TrackInventorySection(ItemFormController &form, Inputs inputs, QWidget *parent)
    : AddItemSectionCard(l10n::tr("managemenu_track_inventory"), inputs.isMobile, parent), m_form(form),
      m_stock(form.inventory()), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trackInventorySection"));
    m_switch = new managemenu::ManageMenuStatusSwitch(this);
    m_switch->setObjectName(QStringLiteral("trackInventorySwitch"));
    m_switch->setAccessibleName(titleLabel()->text());
    // The request goes to the controller only; the position shown is set in refresh from what the
    // controller then holds.
    connect(m_switch, &managemenu::ManageMenuStatusSwitch::changeRequested, this,
            [this](bool value) { m_stock.setTracking(value); });
    setTrailing(m_switch);
    connect(&m_stock, &ItemInventoryController::changed, this, &TrackInventorySection::refresh);
    refresh();
}

// Works in two stages. Tracking decides whether there is a body at all; level, conversion and
// saved stock then decide the part below the level cards. The order matters, because the second
// stage adds to the layout that the first one creates.
void TrackInventorySection::refresh()
{
    m_switch->setValue(m_stock.isTracking());
    const QString hint = l10n::tr(inventoryHintKey(m_stock));
    if (subtitleLabel()->text() != hint || subtitleLabel()->isHidden())
        setSubtitle(hint);

    const bool tracking = m_stock.isTracking();
    if (m_tracking != tracking) {
        m_tracking = tracking;
        // The old part belongs to the body that is being replaced. Forgetting the pointer and the
        // remembered state makes the second stage build a new part, instead of removing an old one
        // from a layout it was never in.
        m_levelPart = nullptr;
        m_levelShown.reset();
        if (!tracking) {
            setBody(nullptr);
            return;
        }
        auto *body = new QWidget(this);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(
            new InventoryLevelSelector(m_stock, m_inputs.isMobile, m_inputs.onLevelChange, m_inputs.lockedLevel, body));
        setBody(body);
    }
    if (!tracking)
        return;
    // The summary needs both sides of the conversion, so one of them alone does not count.
    const bool hasConversion = m_stock.purchaseApplies() && m_stock.sellingApplies();
    // The values the part was built for. When a second unit comes into play at item level, {item,
    // false, false} becomes {item, true, false}, and the part is rebuilt with the summary in it.
    const std::tuple<InventoryLevel, bool, bool> shown{m_stock.level(), hasConversion, m_stock.hasSavedStock()};
    if (m_levelShown == shown)
        return;
    m_levelShown = shown;
    // The cast holds because the body is the widget made above, whose layout is a vertical box.
    // Another kind of layout there has to be matched here.
    auto *column = static_cast<QVBoxLayout *>(body()->layout());
    if (m_levelPart) {
        column->removeWidget(m_levelPart);
        m_levelPart->hide();
        // Deleted later, not now: the signal that led here may come from a field inside this part.
        m_levelPart->deleteLater();
    }
    m_levelPart = buildLevelPart(std::get<0>(shown), hasConversion, std::get<2>(shown));
    column->addWidget(m_levelPart);
}

// Builds a new part from the values just remembered and leaves adding it to the caller. The
// conversion and saved-stock flags only affect the item level.
QWidget *TrackInventorySection::buildLevelPart(InventoryLevel level, bool hasConversion, bool hasSavedStock)
{
    auto *part = new QWidget(body());
    part->setObjectName(level == InventoryLevel::item ? QStringLiteral("itemLevelStock")
                                                      : QStringLiteral("variantLevelStock"));
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // A locked level drops the batch settings at both levels, and at item level the batch tile
    // with them.
    const bool batchCards = !m_inputs.lockedLevel.has_value();
    if (level == InventoryLevel::item) {
        column->addWidget(new InventoryStockFields(m_form, m_stock, part));
        if (hasConversion)
            column->addWidget(new InventoryConversionSummary(m_stock, part));
        if (hasSavedStock) {
            auto *note = new InventoryHelperText(l10n::tr("managemenu_saved_stock_note"), part);
            note->setObjectName(QStringLiteral("savedStockNote"));
            column->addWidget(note);
        }
        if (batchCards) {
            column->addWidget(new BatchExpiryCard(m_stock, part));
            column->addWidget(new ItemBatchesSlot(m_form, m_stock, part));
        }
        return part;
    }
    if (batchCards)
        column->addWidget(new BatchExpiryCard(m_stock, part));
    // A panel from the caller takes precedence over the variant summary. It may be null, and the
    // part then has no panel.
    QWidget *panel = m_inputs.variantPanel
                         ? m_inputs.variantPanel(part)
                         : new VariantInventoryPanel(m_inputs.itemOptions, m_inputs.onManageVariants, part);
    if (panel)
        column->addWidget(panel);
    return part;
}

// The level passed in is the one being moved to, and it picks the title, the body and the note.
// The coroutine waits for the dialog and gives true only if it was accepted.
QCoro::Task<bool> confirmInventoryLevelChange(QWidget *parent, InventoryLevel level)
{
    const bool toVariant = level == InventoryLevel::variant;
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("levelConfirmDialog"));
    dialog->setModal(true);
    dialog->setMaximumWidth(kLevelDialogMaxWidth);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *title = new QLabel(
        l10n::tr(toVariant ? "managemenu_switch_to_variant_level_title" : "managemenu_switch_to_item_level_title"),
        dialog);
    AppTextStyles::semiBold(18).applyTo(title);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *message = new QLabel(
        l10n::tr(toVariant ? "managemenu_switch_to_variant_level_body" : "managemenu_switch_to_item_level_body"),
        dialog);
    message->setWordWrap(true);
    column->addWidget(message);
    auto *note = new QLabel(
        l10n::tr(toVariant ? "managemenu_switch_to_variant_level_note" : "managemenu_switch_to_item_level_note"),
        dialog);
    note->setObjectName(QStringLiteral("levelConfirmNote"));
    note->setProperty("role", "notice");
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(4);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    managemenu::ManageMenuButton::Look secondary;
    secondary.outlined = true;
    secondary.textColor = theme::color(theme::kBlack);
    secondary.borderColor = theme::color(kLevelDialogOutline);
    auto *cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, secondary, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *confirm = new managemenu::ManageMenuButton(l10n::tr("managemenu_switch_level"), {}, {}, dialog);
    confirm->setObjectName(QStringLiteral("switchLevelButton"));
    for (QPushButton *button : {static_cast<QPushButton *>(cancel), static_cast<QPushButton *>(confirm)}) {
        // A dialog presses an auto-default button on the return key. With this off for both
        // buttons, the key does not pick an answer by itself.
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addLayout(buttons);
    int width = kLevelDialogMaxWidth;
    // Leaves 32 of the window's width free: a window 400 wide gives 368 and one 1000 wide stays at
    // 440. One 280 wide would give 248, which the lower limit below raises to 260.
    if (parent)
        width = qMin(width, parent->window()->width() - 32);
    width = qMax(260, width);
    // The wrapped texts grow taller as the dialog gets narrower, so the width is settled first and
    // the height is worked out from it.
    dialog->resize(width, dialog->hasHeightForWidth() ? dialog->heightForWidth(width) : dialog->sizeHint().height());
    // Reads the answer from the closed dialog. Escape rejects it just as the cancel button does,
    // so both give false.
    auto asking = askDialog(dialog, [](const QDialog &closed) { return closed.result() == QDialog::Accepted; });
    const bool confirmed = co_await std::move(asking);
    co_return confirmed;
}

}   // namespace manageitem
