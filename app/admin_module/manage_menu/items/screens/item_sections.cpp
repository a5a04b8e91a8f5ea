/*
 * Builds the billing, food type and variant parts of the item form, and the check to run before
 * the stock level moves. The widgets keep no answers of their own: a click calls a setter on the
 * form state, and the changed signal of the form or its controllers leads back to a refresh that
 * redraws from that state. The variant list listens to the variants and the inventory alike, and
 * replaces its rows only when something they are built from differs. Typed prices are edited
 * through texts handed out by the variants controller. Form and controllers are held by reference,
 * so they must live as long as these widgets can react.
 */
#include "admin_module/manage_menu/items/screens/item_sections.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace manageitem {

// The returned check answers true to let the level move and false to stop it. It can be called
// long after this function has returned, so the screen and the form are held as guarded pointers
// that turn null when either is destroyed.
LevelChangeCheck levelChangeCheckFor(QWidget *screen, ItemFormController &form)
{
    QPointer<QWidget> parent(screen);
    QPointer<ItemFormController> held(&form);
    return [parent, held](InventoryLevel level) -> QCoro::Task<bool> {
        // With the form gone there is nothing to move, so the answer is no and nobody is asked.
        if (!held)
            co_return false;
        // The argument is the level being entered, so the data to look at is that of the other
        // one: moving to variant looks at the item's own stock, and moving to item looks at the
        // stock typed for the variants.
        const bool holdsData =
            level == InventoryLevel::variant ? held->inventory().hasStockData() : held->variants().hasStockData();
        if (!holdsData)
            co_return true;
        auto asking = confirmInventoryLevelChange(parent, level);
        // The captures belong to the lambda object, not to the coroutine. After this wait only
        // locals are used, and code added below it should not touch the captures unless the lambda
        // is known to be still there.
        const bool confirmed = co_await std::move(asking);
        co_return confirmed;
    };
}

namespace {

constexpr QRgb kVegGreen = 0xFF15803D;
constexpr QRgb kNonVegRed = 0xFFF44336;
// Compared with the width of the row widget, not of the window. At exactly 560 the row is already
// on one line.
constexpr int kOneRowFrom = 560;

// The button is not checkable, so a click alone does not change how it looks. The selected look is
// set by the section's refresh from the form state.
QPushButton *toggleButton(const QString &label, bool compact, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setProperty("variant", "itemToggle");
    button->setProperty("compact", compact);
    button->setFixedSize(compact ? QSize(60, 36) : QSize(74, 44));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The deduct unit of item-level stock: the selling unit when it applies,
// else the purchase unit, by its code or else its name.
std::optional<QString> deductUnitLabel(const ItemInventoryController &stock)
{
    const std::optional<ItemUnitModel> &unit = stock.alertUnit();
    // Null means that there is no unit at all. For item-level stock rebuild() turns that into an
    // empty label, so the row still gets its deduct field, only with nothing as the suffix.
    if (!unit)
        return std::nullopt;
    return unit->unitCode.isEmpty() ? unit->unitName : unit->unitCode;
}

// One variant: its name, price, original price, the deduct quantity when
// stock is kept for the item, and a remove button; in one row from 560
// wide, stacked below that.
class VariantRow : public QWidget {
public:
    // The name, sold-out mark and barcode are read once here; when they change, the summary makes
    // a new row. The price and original price texts are dereferenced at once, and the deduct text
    // too when a unit is given, so the variant must still be known to the controller when its row
    // is made.
    VariantRow(ItemVariantsController &variants, const AssignedVariantModel &variant,
               const std::optional<QString> &deductUnit, QWidget *parent)
        : QWidget(parent), m_variants(variants), m_sizeId(variant.sizeId), m_fields(variants.fieldsOf(variant.sizeId))
    {
        setObjectName(QStringLiteral("variantRow_%1").arg(variant.sizeId));
        m_name = new QWidget(this);
        auto *names = new QVBoxLayout(m_name);
        names->setContentsMargins(0, 4, 0, 0);
        names->setSpacing(2);
        auto *name = new QLabel(variant.sizeName, m_name);
        name->setProperty("role", "itemVariantName");
        names->addWidget(name);
        // The second line has room for one thing, and sold out wins: a sold-out variant with a
        // barcode does not show the barcode.
        if (variant.soldOutFlag == 1) {
            auto *soldOut = new QLabel(l10n::tr("managemenu_sold_out"), m_name);
            soldOut->setProperty("role", "itemSoldOut");
            names->addWidget(soldOut);
        } else if (!variant.barcode.isEmpty()) {
            auto *barcode = new QLabel(variant.barcode, m_name);
            barcode->setProperty("role", "itemOptionText");
            names->addWidget(barcode);
        }
        names->addStretch(1);
        m_price = new MenuTextField(*m_fields.price, l10n::tr("managemenu_price_2"), FieldKind::decimal, this);
        m_price->lineEdit()->setObjectName(QStringLiteral("variantPrice"));
        m_original =
            new MenuTextField(*m_fields.originalPrice, l10n::tr("managemenu_original_price"), FieldKind::decimal, this);
        // The presence of the unit decides here, not its text: an empty label still makes the
        // field. Without a unit m_deduct stays null, which place() and refreshErrors() both test
        // for.
        if (deductUnit) {
            m_deduct = new MenuTextField(*m_fields.deductQty, l10n::tr("managemenu_deduct_qty") + QStringLiteral("*"),
                                         FieldKind::decimal, this);
            m_deduct->setSuffix(*deductUnit);
        }
        m_remove = new QPushButton(QStringLiteral("\u2715"), this);
        m_remove->setProperty("variant", "itemRemove");
        m_remove->setFixedSize(46, 46);
        m_remove->setToolTip(l10n::tr("managemenu_remove_variant"));
        m_remove->setAccessibleName(l10n::tr("managemenu_remove_variant"));
        const int sizeId = variant.sizeId;
        connect(m_remove, &QPushButton::clicked, this, [this, sizeId] {
            // The row goes with the list it belongs to: leave the slot first.
            QPointer<ItemVariantsController> variants(&m_variants);
            // Queued on the controller, not on the row, because removing the variant may take the
            // row away. The inner lambda therefore holds a copy of the id and a guarded pointer,
            // and nothing of the row itself.
            QMetaObject::invokeMethod(
                &m_variants,
                [variants, sizeId] {
                    if (variants)
                        variants->remove(sizeId);
                },
                Qt::QueuedConnection);
        });
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(14, 12, 14, 12);
        m_grid->setHorizontalSpacing(10);
        m_grid->setVerticalSpacing(10);
        // Messages are worked out again after an edit to one of the three texts as well as after a
        // change in the controller.
        for (FormText *text : {m_fields.price, m_fields.originalPrice, m_fields.deductQty})
            connect(text, &FormText::textChanged, this, [this] { refreshErrors(); });
        connect(&variants, &ItemVariantsController::changed, this, [this] { refreshErrors(); });
        // The final width is not known yet, so the row starts stacked. The first resize event
        // moves it to one line if it is wide enough.
        place(false);
        refreshErrors();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(event->size().width() >= kOneRowFrom);
    }

private:
    // Lays the same widgets out in one of two shapes. A resize that stays on one side of the
    // limit, say from 600 to 700, returns at once. m_placed is needed because m_oneRow starts as
    // false, and the first place(false) would otherwise pass for work already done.
    void place(bool oneRow)
    {
        if (m_placed && oneRow == m_oneRow)
            return;
        m_placed = true;
        m_oneRow = oneRow;
        // This takes the widgets out of the grid only; they stay children of the row and are added
        // again below.
        for (QWidget *each : {m_name, static_cast<QWidget *>(m_price), static_cast<QWidget *>(m_original),
                              static_cast<QWidget *>(m_deduct), static_cast<QWidget *>(m_remove)})
            if (each)
                m_grid->removeWidget(each);
        // A column keeps its stretch after its widgets have left. Going from one line to stacked,
        // columns 2 and 3 would still claim a share of the width. One line fills at most five
        // columns, so eight covers both shapes.
        for (int column = 0; column < 8; ++column)
            m_grid->setColumnStretch(column, 0);
        // With a deduct field the name is in column 0, the three fields in 1 to 3 and the button
        // in 4, with the spare width shared 4:3:3:3. Without it the button moves up to column 3,
        // so no gap is left.
        if (oneRow) {
            int column = 0;
            m_grid->addWidget(m_name, 0, column);
            m_grid->setColumnStretch(column++, 4);
            for (QWidget *field : {static_cast<QWidget *>(m_price), static_cast<QWidget *>(m_original),
                                   static_cast<QWidget *>(m_deduct)}) {
                if (!field)
                    continue;
                m_grid->addWidget(field, 0, column, Qt::AlignTop);
                m_grid->setColumnStretch(column++, 3);
            }
            m_grid->addWidget(m_remove, 0, column, Qt::AlignBottom);
        } else {
            m_grid->addWidget(m_name, 0, 0);
            m_grid->addWidget(m_remove, 0, 1, Qt::AlignRight);
            m_grid->addWidget(m_price, 1, 0);
            m_grid->addWidget(m_original, 1, 1);
            m_grid->setColumnStretch(0, 1);
            m_grid->setColumnStretch(1, 1);
            // The deduct field takes the third line across both columns.
            if (m_deduct)
                m_grid->addWidget(m_deduct, 2, 0, 1, 2);
        }
    }

    void refreshErrors()
    {
        // A removed variant's texts are gone before its row is.
        m_fields = m_variants.fieldsOf(m_sizeId);
        // A missing price text stands for a variant that has been removed. The row then leaves its
        // fields alone until it is deleted.
        if (!m_fields.price)
            return;
        // Until the controller asks for errors to be shown, each field is given no message, which
        // also clears an earlier one.
        const bool shown = m_variants.showErrors();
        m_price->setError(shown ? m_fields.priceError() : std::nullopt);
        m_original->setError(shown ? m_fields.originalPriceError() : std::nullopt);
        if (m_deduct)
            m_deduct->setError(shown ? m_fields.deductQtyError() : std::nullopt);
    }

    ItemVariantsController &m_variants;
    int m_sizeId;
    // Pointers to texts this row does not own. refreshErrors() fetches them again before use,
    // since a removal makes the old ones invalid.
    VariantDraftFields m_fields;
    QWidget *m_name;
    MenuTextField *m_price;
    MenuTextField *m_original;
    MenuTextField *m_deduct = nullptr;
    QPushButton *m_remove;
    QGridLayout *m_grid;
    bool m_placed = false;
    bool m_oneRow = false;
};

}   // namespace

// The phone flag is fixed for the life of the section: it picks the button size and whether the
// buttons go under the texts or beside them. Both buttons must exist before the refresh at the
// end.
BillingSettingsSection::BillingSettingsSection(ItemFormController &form, bool phone, QWidget *parent)
    : AddItemSectionCard(l10n::tr("managemenu_billing_settings"), phone, parent), m_form(form)
{
    setObjectName(QStringLiteral("billingSettingsSection"));
    auto *box = new QFrame(this);
    box->setProperty("role", "itemLimitCard");
    auto *label = new QWidget(box);
    auto *texts = new QVBoxLayout(label);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto *title = new QLabel(l10n::tr("managemenu_allow_price_change_during_billing"), label);
    title->setProperty("role", "itemBillingTitle");
    title->setProperty("phone", phone);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *hint = new QLabel(l10n::tr("managemenu_staff_can_modify_price"), label);
    hint->setProperty("role", "itemOptionText");
    hint->setWordWrap(true);
    texts->addWidget(hint);
    auto *choice = new QWidget(box);
    auto *buttons = new QHBoxLayout(choice);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_yes = toggleButton(l10n::tr("managemenu_yes"), phone, choice);
    m_no = toggleButton(l10n::tr("managemenu_no"), phone, choice);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    // On phones the choice has the full width of the card, and the stretch keeps the buttons
    // together at its start.
    buttons->addStretch(phone ? 1 : 0);
    connect(m_yes, &QPushButton::clicked, this, [this] { m_form.setAllowPriceChange(true); });
    connect(m_no, &QPushButton::clicked, this, [this] { m_form.setAllowPriceChange(false); });
    const int inset = phone ? 10 : 12;
    if (phone) {
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(inset, inset, inset, inset);
        column->setSpacing(10);
        column->addWidget(label);
        column->addWidget(choice);
    } else {
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(inset, inset, inset, inset);
        row->setSpacing(16);
        // The texts take the spare width, which pushes the buttons to the far edge.
        row->addWidget(label, 1);
        row->addWidget(choice);
    }
    setBody(box);
    connect(&form, &ItemFormController::changed, this, &BillingSettingsSection::refresh);
    refresh();
}

// Both looks come from the one flag, so one button is selected and the other is not, whatever was
// clicked.
void BillingSettingsSection::refresh()
{
    AppStyle::setLook(m_yes, "selected", m_form.allowPriceChange());
    AppStyle::setLook(m_no, "selected", !m_form.allowPriceChange());
}

FoodTypeMark::FoodTypeMark(QColor color, bool compact, QWidget *parent)
    : QWidget(parent), m_color(color), m_compact(compact)
{
    setFixedSize(compact ? QSize(16, 16) : QSize(18, 18));
    // The mark sits on top of a pill; letting the mouse through makes a click on it count as a
    // click on the pill.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FoodTypeMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The pen is drawn centred on the path, so half its width, 0.75, is taken off each side. In an
    // 18 wide mark the path runs from 0.75 to 17.25 and the stroke just reaches the edges instead
    // of being cut.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    // The dot is half the mark's size and centred: 9 in 18 starts at 4.5, and 8 in 16 starts at 4.
    const double dot = m_compact ? 8 : 9;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF((width() - dot) / 2, (height() - dot) / 2, dot, dot));
}

FoodTypeSection::FoodTypeSection(ItemFormController &form, bool phone, QWidget *parent)
    : AddItemSectionCard(l10n::tr("managemenu_food_type"), phone, parent), m_form(form), m_phone(phone)
{
    setObjectName(QStringLiteral("foodTypeSection"));
    auto *pills = new QWidget(this);
    auto *row = new QHBoxLayout(pills);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A pill is a push button without text of its own, holding a mark, a label and a state sign in
    // a layout. That is why it needs an accessible name, and why its labels let the mouse through
    // to the button.
    const auto pill = [&](const char *key, QRgb colour, const char *food) {
        auto *button = new QPushButton(pills);
        button->setProperty("variant", "itemFoodPill");
        button->setProperty("food", food);
        button->setAccessibleName(l10n::tr(key));
        button->setFixedHeight(phone ? 42 : 48);
        button->setCursor(Qt::PointingHandCursor);
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(phone ? 10 : 12, 0, phone ? 10 : 12, 0);
        inside->setSpacing(8);
        inside->addWidget(new FoodTypeMark(theme::color(colour), phone, button));
        auto *label = new QLabel(l10n::tr(key), button);
        label->setProperty("role", "itemFoodLabel");
        label->setProperty("phone", phone);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(label);
        // The layout already puts 8 between the label and the sign; the 2 added here make the gap
        // 10.
        inside->addSpacing(10 - inside->spacing());
        auto *state = new QLabel(button);
        state->setObjectName(QStringLiteral("foodState"));
        state->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(state);
        // A push button works out its size from its own text, which is empty here, so the width is
        // taken from the inner layout. The state sign is not set yet when this is measured, and
        // the extra 40 leaves room for it.
        button->setMinimumWidth(inside->sizeHint().width() + 40);
        row->addWidget(button);
        return button;
    };
    m_veg = pill("managemenu_veg", kVegGreen, "veg");
    m_nonVeg = pill("managemenu_non_veg", kNonVegRed, "nonVeg");
    row->addStretch(1);
    connect(m_veg, &QPushButton::clicked, this, [this] { m_form.setVeg(true); });
    connect(m_nonVeg, &QPushButton::clicked, this, [this] { m_form.setVeg(false); });
    setBody(pills);
    connect(&form, &ItemFormController::changed, this, &FoodTypeSection::refresh);
    refresh();
}

void FoodTypeSection::refresh()
{
    for (QPushButton *pill : {m_veg, m_nonVeg}) {
        // True when the pill and the form agree. For a veg item the veg pill gives true == true
        // and the other false == true; for a non-veg item it is the other way round.
        const bool selected = (pill == m_veg) == m_form.isVeg();
        AppStyle::setLook(pill, "selected", selected);
        // Found by the object name given in the constructor, so the two must be changed together.
        auto *state = pill->findChild<QLabel *>(QStringLiteral("foodState"));
        state->setText(selected ? QStringLiteral("\u2714") : QStringLiteral("\u25EF"));
        AppStyle::setLook(state, "role", selected ? "itemFoodChecked" : "itemFoodUnchecked");
    }
}

// An empty manage callback is allowed: the button is then shown disabled.
ItemVariantsSummary::ItemVariantsSummary(ItemFormController &form, std::function<void()> manage, QWidget *parent)
    : QFrame(parent), m_form(form)
{
    setObjectName(QStringLiteral("itemVariantsSummary"));
    setProperty("role", "itemVariantSummary");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *header = new QFrame(this);
    header->setProperty("role", "itemVariantHeader");
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(header);
    m_title->setTextFormat(Qt::RichText);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(l10n::tr("managemenu_variant_stock_below"), header);
    m_subtitle->setProperty("role", "itemOptionText");
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    headerRow->addLayout(texts, 1);
    m_manage = new QPushButton(l10n::tr("managemenu_manage_variants"), header);
    m_manage->setProperty("variant", "outlined");
    m_manage->setFixedHeight(38);
    m_manage->setEnabled(bool(manage));
    connect(m_manage, &QPushButton::clicked, this, [manage] {
        if (manage)
            manage();
    });
    headerRow->addWidget(m_manage, 0, Qt::AlignVCenter);
    column->addWidget(header);
    // The rows have a layout of their own below the header, so rebuild() can empty it completely
    // without touching the header.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(0);
    column->addLayout(m_rowsColumn);

    connect(&form.variants(), &ItemVariantsController::changed, this, &ItemVariantsSummary::rebuild);
    connect(&form.inventory(), &ItemInventoryController::changed, this, &ItemVariantsSummary::rebuild);
    rebuild();
}

// Brings the header up to date on each call, then compares what the rows would show with what they
// show now, and only on a difference throws the old rows away and makes new ones.
void ItemVariantsSummary::rebuild()
{
    const ItemInventoryController &stock = m_form.inventory();
    // Empty while stock is not tracked. Comparing an empty level with item or variant gives false,
    // so neither case below applies then.
    const std::optional<InventoryLevel> level =
        stock.isTracking() ? std::optional<InventoryLevel>(stock.level()) : std::nullopt;
    const QList<AssignedVariantModel> &variants = m_form.variants().variants();
    // The label reads its text as HTML, so the translated word is escaped first; a plain & or < in
    // it would otherwise be taken as markup.
    m_title->setText(
        QStringLiteral("<span style=\"font-size:15px; font-weight:600;\">%1</span>"
                       "<span style=\"font-size:13px; color:#9e9e9e;\">&nbsp;&nbsp;&middot;&nbsp;&nbsp;%2</span>")
            .arg(l10n::tr("managemenu_variants").toHtmlEscaped())
            .arg(variants.size()));
    m_subtitle->setVisible(level == InventoryLevel::variant);

    // Same variants, same stock context: the rows stay, and so does the focus.
    const std::optional<QString> unit = level == InventoryLevel::item
                                            ? std::optional<QString>(deductUnitLabel(stock).value_or(QString()))
                                            : std::nullopt;
    // A key of what the rows are built from. An untracked item with one variant 7, "Large", not
    // sold out and without barcode gives -1, -, 7, Large, 0 and an empty string. The dash keeps
    // "no deduct field" apart from a field with an empty unit. Typed prices are left out on
    // purpose, or each edit could replace the field being typed in; anything new that a row
    // displays has to be added here.
    QStringList shown{QString::number(level ? int(*level) : -1), unit.value_or(QStringLiteral("-"))};
    for (const AssignedVariantModel &variant : variants)
        shown << QString::number(variant.sizeId) << variant.sizeName << QString::number(variant.soldOutFlag)
              << variant.barcode;
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;

    // Deleted later, not now, because a row listens to the same controller signal that may have
    // led here. Until the event loop gets to it an old row still exists and can still be called.
    for (QWidget *row : std::as_const(m_rows))
        row->deleteLater();
    for (QWidget *divider : std::as_const(m_dividers))
        divider->deleteLater();
    m_rows.clear();
    m_dividers.clear();
    // takeAt() hands over the layout item, which has to be deleted here. That does not delete the
    // widget in it; the loops above see to those.
    while (QLayoutItem *item = m_rowsColumn->takeAt(0))
        delete item;
    // Placed after the clearing, so that switching to per-variant stock also removes the rows of
    // the level before.
    if (level == InventoryLevel::variant)
        return;
    for (const AssignedVariantModel &variant : variants) {
        auto *divider = new QFrame(this);
        divider->setProperty("role", "divider");
        m_rowsColumn->addWidget(divider);
        // The unit is set only for item-level stock, so it also decides whether the row asks for a
        // deduct quantity.
        auto *row = new VariantRow(m_form.variants(), variant, unit, this);
        m_rowsColumn->addWidget(row);
        m_rows.append(row);
        m_dividers.append(divider);
    }
}

}   // namespace manageitem
