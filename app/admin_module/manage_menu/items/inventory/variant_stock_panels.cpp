/*
 * Builds the widgets that show an item's variants with their stock: a list with set-up buttons and
 * batch tiles, and a shorter summary with the names as chips. The views listen to the controllers'
 * change signals, compare the new state with the one they last showed and, on a difference, drop
 * their content widget and build a new one in the same layout. The stock line is the exception and
 * just rewrites its label. Clicks start dialog coroutines without waiting for them, so later
 * changes reach the views through those same signals.
 */
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_dialog.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace manageitem {

namespace {

// A missing value is formatted as the number 0, so an empty field and a typed zero read the same.
QString variantQuantityWithUnit(std::optional<double> value, const std::optional<ItemUnitModel> &unit)
{
    QString text = ItemInventoryController::formatQuantity(value.value_or(0));
    if (unit)
        text += QLatin1Char(' ') + ItemInventoryController::shortLabel(unit);
    // A unit with an empty short label would leave the joining blank at the end.
    return text.trimmed();
}

managemenu::ManageMenuButton *variantPanelButton(const QString &label, bool outlined, int height, QWidget *parent,
                                                 const QIcon &icon = {})
{
    managemenu::ManageMenuButton::Look look;
    look.outlined = outlined;
    look.height = height;
    return new managemenu::ManageMenuButton(label, icon, look, parent);
}

// Replaces the shown content of a view that rebuilds: the old one goes on
// a later turn, since the tap that set off the rebuild may come from it.
void dropVariantContent(QWidget *&content)
{
    if (!content)
        return;
    // Deletion waits for the event loop, so the old content is hidden at once; otherwise it would
    // stand beside its replacement until then.
    content->hide();
    content->deleteLater();
    // The pointer is passed by reference, so this clears the caller's own member. A second call
    // before new content exists then does nothing.
    content = nullptr;
}

// One variant of the add form's list: its name and price, its stock state,
// the set-up button and the batch tile.
QWidget *panelVariantRow(ItemFormController &form, const AssignedVariantModel &variant, QWidget *parent)
{
    ItemVariantsController &variants = form.variants();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("variantStockRow"));
    // The rows share one object name, so the size id is what tells them apart from outside.
    row->setProperty("sizeId", variant.sizeId);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const VariantDraftFields fields = variants.fieldsOf(variant.sizeId);
    // A price in the draft fields wins over the one in the variant, even when it is blank: a draft
    // of two blanks trims to an empty text and the line shows the amount 0.
    auto *title = new ElidedLabel(
        variantPriceLine(variant.sizeName, fields.price ? fields.price->trimmed() : variant.price), row);
    title->setObjectName(QStringLiteral("variantStockTitle"));
    AppTextStyles::semiBold(14, Qt::black).applyTo(title);
    texts->addWidget(title);
    ItemInventoryController *stock = variants.inventoryOf(variant.sizeId);
    // The mark alone is not enough, because the stock pointer may be null and the stock line below
    // dereferences it.
    const bool configured = variants.isConfigured(variant.sizeId) && stock;
    if (configured) {
        texts->addWidget(new VariantStockLine(*stock, false, row));
    } else {
        auto *missing = new QLabel(l10n::tr("managemenu_stock_not_set_up"), row);
        missing->setObjectName(QStringLiteral("variantStockMissing"));
        AppTextStyles::body(12, QColor::fromRgba(variantlook::kSetUpAmber)).applyTo(missing);
        texts->addWidget(missing);
    }
    line->addLayout(texts, 1);
    // Label and look follow the same flag: a filled "set up" button before, an outlined "edit"
    // button after.
    auto *button = variantPanelButton(l10n::tr(configured ? "managemenu_edit_stock" : "managemenu_set_up_stock"),
                                      configured, 40, row);
    button->setObjectName(QStringLiteral("variantStockButton"));
    // The row is the context object, so the connection ends with it. The variant is copied because
    // the list it comes from is local to the rebuild and gone by the time of a click; the form is
    // held weakly.
    QObject::connect(button, &QPushButton::clicked, row, [row, form = QPointer<ItemFormController>(&form), variant] {
        // Prices are typed in the form's own variant rows; batch tracking is
        // switched for the whole item.
        auto opening = showVariantStockDialog(row, form, variant, false, false);
        // A QCoro task starts at the call and runs on when its handle is dropped, so the click
        // handler returns while the dialog is still open.
        Q_UNUSED(opening);
    });
    line->addWidget(button, 0, Qt::AlignVCenter);
    column->addLayout(line);
    // The flags come from the item's stock and not from the variant's, so one switch on the item
    // shows or hides the tile in all rows.
    column->addWidget(new VariantBatchTile(form, variant, form.inventory(), row));
    return row;
}

QWidget *variantChip(const QString &name, QWidget *parent)
{
    VariantStockBox::Look look;
    look.fill = QColor::fromRgba(variantlook::kChipFill);
    look.border = theme::color(theme::kGrey300);
    look.radius = 6;
    auto *chip = new VariantStockBox(look, parent);
    chip->setObjectName(QStringLiteral("variantChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    auto *label = new QLabel(name, chip);
    AppTextStyles::body(12, Qt::black).applyTo(label);
    row->addWidget(label);
    return chip;
}

}   // namespace

// The constant itself is opaque. The tint is painted over the box's fill, which shows through at
// 80 %.
QColor variantlook::bandTint()
{
    QColor tint = QColor::fromRgba(kBandTeal);
    tint.setAlphaF(0.2);
    return tint;
}

QString variantStockText(const ItemInventoryController &stock)
{
    return variantQuantityWithUnit(stock.openingStock(), stock.stockUnit());
}

// The alert goes with its own unit and not with the stock unit, so the two texts may name
// different units.
QString variantAlertText(const ItemInventoryController &stock)
{
    return variantQuantityWithUnit(stock.lowStock(), stock.alertUnit());
}

QString variantPriceLine(const QString &sizeName, const QString &price)
{
    const double amount = ItemInventoryController::parseNumber(price).value_or(0);
    return sizeName + QStringLiteral("  ") + CurrencyFormatter::toCurrency(amount);
}

QString variantsTitle(qsizetype count)
{
    return l10n::tr("managemenu_variants") + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QString variantsSetUpText(int done, qsizetype total)
{
    return l10n::ManageMenuKeys().variantsSetUpCount(QString::number(done), QString::number(total));
}

// With an empty list 0 equals 0 and the colour is green; VariantStockPanel asks for it after
// hasVariants() has been checked.
QColor variantsSetUpColor(int done, qsizetype total)
{
    return QColor::fromRgba(done == total ? variantlook::kSetUpGreen : variantlook::kSetUpAmber);
}

// For example " Tea " and "Large" give "Tea · Large", while an item name of blanks gives "Large".
QString variantBatchTitle(const QString &itemName, const QString &sizeName)
{
    const QString item = itemName.trimmed();
    return item.isEmpty() ? sizeName : item + QStringLiteral(" · ") + sizeName;
}

VariantStockBox::VariantStockBox(Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look)) {}

// Paints from the back to the front: fill, band, border. The border comes last so that neither the
// fill nor the band covers its inner half.
void VariantStockBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // A pen is centred on its path, so the outline is moved in by half its width. In a box 100
    // wide it runs from 0.5 to 99.5, and the 1 px border fills the outermost pixels without being
    // cut off.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
    painter.fillPath(outline, m_look.fill);
    // The band is left out when its child is gone or hidden, or when the look has no band colour,
    // which is the default.
    if (m_band && m_band->isVisible() && m_look.band.isValid()) {
        // The child's bottom edge is mapped into this box on each paint, so the band follows the
        // layout. A child at y 0 with height 64 tints the rows 0 to 63. mapTo() needs the child to
        // lie somewhere inside this box.
        const int bottom = m_band->mapTo(this, QPoint(0, m_band->height())).y();
        painter.save();
        // The clip keeps the square band inside the rounded corners. It is undone before the
        // border is drawn, since the outer half of the pen lies outside this path.
        painter.setClipPath(outline);
        painter.fillRect(QRect(0, 0, width(), bottom), m_look.band);
        painter.restore();
    }
    QPen pen(m_look.border, 1);
    // Dash lengths count in pen widths; with a width of 1 that is 6 px drawn and 4 px left open.
    if (m_look.dashed)
        pen.setDashPattern({6, 4});
    painter.strokePath(outline, pen);
}

// Takes the present state as already seen, so a first notice that changes nothing stays silent. A
// view using this has to build itself once on its own.
VariantListWatch::VariantListWatch(ItemVariantsController &variants, QObject *parent)
    : QObject(parent), m_seen{variants.configuredCount(), variants.variants()}
{
    connect(&variants, &ItemVariantsController::changed, this, [this, &variants] {
        // The set-up count is compared beside the list, because setting up a variant's stock can
        // change the count while the list stays equal.
        std::pair<int, QList<AssignedVariantModel>> now{variants.configuredCount(), variants.variants()};
        if (now == m_seen)
            return;
        // Stored before the signal goes out, so that a notice arriving while the views rebuild is
        // compared with the new state and does not set off the same rebuild again.
        m_seen = std::move(now);
        emit changed();
    });
}

VariantStockLine::VariantStockLine(ItemInventoryController &stock, bool alertOnlyWhenSaved, QWidget *parent)
    : QWidget(parent), m_stock(&stock), m_alertOnlyWhenSaved(alertOnlyWhenSaved), m_label(new ElidedLabel(this))
{
    setObjectName(QStringLiteral("variantStockLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    AppTextStyles::body(12, QColor::fromRgba(variantlook::kMutedText)).applyTo(m_label);
    row->addWidget(m_label);
    // Listens to the variant's stock itself, so typing changes this label without rebuilding the
    // row around it.
    connect(&stock, &ItemInventoryController::stockFieldsChanged, this, &VariantStockLine::refresh);
    refresh();
}

QString VariantStockLine::text() const
{
    return m_label->text();
}

void VariantStockLine::refresh()
{
    // The stock is held weakly; once it is gone the line keeps its last text.
    if (!m_stock)
        return;
    const l10n::ManageMenuKeys keys;
    const QString alert = variantAlertText(*m_stock);
    // Stock held by the server changes with purchases and sales, not here.
    m_label->setText(m_alertOnlyWhenSaved && m_stock->hasSavedStock()
                         ? keys.variantAlertSummary(alert)
                         : keys.variantStockSummary(variantStockText(*m_stock), alert));
}

// The flags decide whether a tile shows, while the tile's stock is looked up from the form by size
// id. The two may be different controllers, and the connection is to the flags.
VariantBatchTile::VariantBatchTile(ItemFormController &form, AssignedVariantModel variant,
                                   ItemInventoryController &flags, QWidget *parent)
    : QWidget(parent), m_form(&form), m_variant(std::move(variant)), m_flags(&flags)
{
    setObjectName(QStringLiteral("variantBatchTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&flags, &ItemInventoryController::changed, this, &VariantBatchTile::refresh);
    refresh();
}

void VariantBatchTile::refresh()
{
    if (!m_flags || !m_form)
        return;
    const std::pair<bool, bool> flags{m_flags->isBatchTracking(), m_flags->isExpiryTracking()};
    // Nothing is stored before the first call, so that one goes on whatever the flags are. Later
    // notices that leave both flags alone keep the tile. A variant set up afterwards does not pass
    // here either: in VariantStockPanel the changed set-up count rebuilds the whole row with a new
    // tile.
    if (m_shown == flags)
        return;
    m_shown = flags;
    dropVariantContent(m_tile);
    // Hidden, it takes no room in its row.
    if (!flags.first) {
        hide();
        return;
    }
    // Undoes an earlier hide(). Without a parent, show() would open this widget as a window of its
    // own, so that case is left to the caller.
    if (isHidden() && parentWidget())
        show();
    ItemVariantsController &variants = m_form->variants();
    // Without set-up stock the tile asks for it first.
    ItemInventoryController *stock =
        variants.isConfigured(m_variant.sizeId) ? variants.inventoryOf(m_variant.sizeId) : nullptr;
    // The tap may come long after this lookup, so the handler keeps a weak pointer to the stock
    // and not the raw one.
    QPointer<ItemInventoryController> held(stock);
    m_tile = new BatchStockTile(
        stock, l10n::tr("managemenu_batch_and_expiry"), flags.second,
        [this, held] {
            // The pointer is null from the start for a variant that is not set up, so a tap does
            // nothing then.
            if (!held || !m_form || !m_flags)
                return;
            // The expiry flag is read again at the tap. The dialog gets the window as its parent
            // and not this tile, which a rebuild of the list can delete.
            auto managing = showBatchExpiryDialog(window(), m_flags->isExpiryTracking(), held,
                                                  variantBatchTitle(m_form->nameText().trimmed(), m_variant.sizeName));
            Q_UNUSED(managing);
        },
        this);
    layout()->addWidget(m_tile);
}

VariantInventoryEmptyState::VariantInventoryEmptyState(std::function<void()> onAdd, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("variantInventoryEmptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    VariantStockBox::Look look;
    look.dashed = true;
    auto *box = new VariantStockBox(look, this);
    outer->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(6);
    auto *title = new QLabel(l10n::tr("managemenu_no_variants_added_yet"), box);
    AppTextStyles::semiBold(15, Qt::black).applyTo(title);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("managemenu_add_variants_to_set_up_stock"), box);
    AppTextStyles::body(12, QColor::fromRgba(variantlook::kMutedText)).applyTo(text);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(8);
    auto *add = variantPanelButton(l10n::tr("managemenu_add_variant"), true, 44, box, managemenu::plusIcon());
    add->setObjectName(QStringLiteral("variantEmptyAdd"));
    // The callback moves into the connection and lives as long as it does. An empty one is
    // skipped, since calling it would throw std::bad_function_call.
    connect(add, &QPushButton::clicked, this, [onAdd = std::move(onAdd)] {
        if (onAdd)
            onAdd();
    });
    column->addWidget(add, 0, Qt::AlignHCenter);
}

// The form is kept as a plain reference, so it must outlive the panel. The first build is done
// here because the watch reports later changes and not the present state.
VariantStockPanel::VariantStockPanel(ItemFormController &form, std::function<void()> onManageVariants, QWidget *parent)
    : QWidget(parent), m_form(form), m_onManageVariants(std::move(onManageVariants))
{
    setObjectName(QStringLiteral("variantStockPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *watch = new VariantListWatch(form.variants(), this);
    connect(watch, &VariantListWatch::changed, this, &VariantStockPanel::rebuild);
    rebuild();
}

void VariantStockPanel::rebuild()
{
    dropVariantContent(m_content);
    // Goes through the member at the time of the tap, so the empty state needs no copy of the
    // callback itself.
    const auto manage = [this] {
        if (m_onManageVariants)
            m_onManageVariants();
    };
    // The old content has to be dropped before this, since the assignment overwrites the pointer
    // to it.
    m_content = m_form.variants().hasVariants() ? buildList() : new VariantInventoryEmptyState(manage, this);
    layout()->addWidget(m_content);
}

QWidget *VariantStockPanel::buildList()
{
    const ItemVariantsController &variants = m_form.variants();
    // The title, the count and the rows all work from this one copy, so they agree within a build.
    const QList<AssignedVariantModel> list = variants.variants();
    VariantStockBox::Look look;
    look.band = variantlook::bandTint();
    auto *box = new VariantStockBox(look, this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(box);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(16, 12, 12, 12);
    headerLine->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(variantsTitle(list.size()), header);
    AppTextStyles::semiBold(15, Qt::black).applyTo(title);
    texts->addWidget(title);
    const int done = variants.configuredCount();
    auto *count = new ElidedLabel(variantsSetUpText(done, list.size()), header);
    count->setObjectName(QStringLiteral("variantSetUpCount"));
    AppTextStyles::body(12, variantsSetUpColor(done, list.size())).applyTo(count);
    texts->addWidget(count);
    headerLine->addLayout(texts, 1);
    auto *manage = variantPanelButton(l10n::tr("managemenu_manage_variants"), true, 40, header);
    manage->setObjectName(QStringLiteral("variantManage"));
    connect(manage, &QPushButton::clicked, this, [this] {
        if (m_onManageVariants)
            m_onManageVariants();
    });
    headerLine->addWidget(manage, 0, Qt::AlignVCenter);
    column->addWidget(header);
    // The header is a child of the box and sits at its top, so the tint ends exactly where the
    // rows begin; margins and spacing of 0 in the column leave no gap there.
    box->setBand(header);

    // Dividers stand between rows and not around them: three variants get two.
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (index > 0)
            column->addWidget(dialogparts::divider(box));
        column->addWidget(panelVariantRow(m_form, list.at(index), box));
    }
    return box;
}

// The controller may be null; the panel then has nothing to follow and shows the empty state.
VariantInventoryPanel::VariantInventoryPanel(ItemOptionsController *itemOptions, std::function<void()> onManageVariants,
                                             QWidget *parent)
    : QWidget(parent), m_options(itemOptions), m_onManageVariants(std::move(onManageVariants))
{
    setObjectName(QStringLiteral("variantInventoryPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (itemOptions)
        connect(itemOptions, &ItemOptionsController::changed, this, &VariantInventoryPanel::refresh);
    refresh();
}

void VariantInventoryPanel::refresh()
{
    // A controller that was null or has been deleted counts as one without variants.
    const QList<AssignedVariantModel> list = m_options ? m_options->variants() : QList<AssignedVariantModel>();
    // The stored list is an optional, so "nothing built yet" differs from "built for an empty
    // list". Without that, a first call with no variants would return here and leave the panel
    // blank.
    if (m_shown == list)
        return;
    m_shown = list;
    dropVariantContent(m_content);
    const auto manage = [this] {
        if (m_onManageVariants)
            m_onManageVariants();
    };
    if (list.isEmpty()) {
        m_content = new VariantInventoryEmptyState(manage, this);
        layout()->addWidget(m_content);
        return;
    }
    auto *box = new VariantStockBox({}, this);
    box->setObjectName(QStringLiteral("variantSummary"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 12, 14);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *title = new ElidedLabel(variantsTitle(list.size()), box);
    AppTextStyles::semiBold(15, Qt::black).applyTo(title);
    top->addWidget(title, 1);
    auto *button = variantPanelButton(l10n::tr("managemenu_manage_variants"), true, 40, box);
    button->setObjectName(QStringLiteral("variantManage"));
    // The connection takes its own copy of the local function, which captures nothing but this
    // panel, and the panel is also the context object.
    connect(button, &QPushButton::clicked, this, manage);
    top->addWidget(button, 0, Qt::AlignVCenter);
    column->addLayout(top);
    auto *chips = new QWidget(box);
    auto *wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const AssignedVariantModel &variant : list)
        wrap->addWidget(variantChip(variant.sizeName, chips));
    column->addWidget(chips);
    // Kept so that the next refresh can drop the whole box at once, chips and button included.
    m_content = box;
    layout()->addWidget(m_content);
}

}   // namespace manageitem
