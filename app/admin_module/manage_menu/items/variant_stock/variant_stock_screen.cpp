/*
 * Builds the page where the stock, availability and choice of an item's variants are edited. The
 * page works directly on the variants held by the edit form: Save copies their drafts into the
 * form's options, and leaving any other way puts back the snapshot taken at opening. The list view
 * rebuilds its content when its watch reports a change and calls back into the screen for the
 * cards, whose controls write to the same held variants. Form and page can go away independently
 * of a dialog or callback, so both are reached through QPointers there.
 */
#include "admin_module/manage_menu/items/variant_stock/variant_stock_screen.h"

#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"
#include "admin_module/manage_menu/customization/variants/variant_assignment_setup.h"
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_dialog.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace manageitem {

namespace {

// Puts the variants back as they were when the page opened whenever it is
// left without Save, then tells the caller.
std::function<void(bool)> restoringOnLeave(EditItemFormController &form, std::function<void(bool)> closed)
{
    // The snapshot is taken while the base class's arguments are evaluated, before the page
    // exists, so no edit made on the page can get into it. It is shared because std::function
    // copies its closure, and the copies can then use one snapshot.
    QPointer<EditItemFormController> alive(&form);
    auto opened = std::make_shared<const ItemVariantsController::Snapshot>(form.variants().snapshot());
    return [alive, opened, closed = std::move(closed)](bool saved) {
        // Restoring comes before the caller is told, so its callback already sees the old
        // variants. The caller is told even when the form has gone.
        if (!saved && alive)
            alive->variants().restore(*opened);
        if (closed)
            closed(saved);
    };
}

QIcon checkMaskIcon()
{
    QPixmap check(36, 36);
    check.fill(Qt::transparent);
    QPainter painter(&check);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(7, 19), QPointF(14, 26), QPointF(29, 10)}));
    // Painting ends before the icon takes its copy of the pixmap, so the tick is complete and the
    // painter no longer holds the pixmap.
    painter.end();
    return QIcon(check);
}

managemenu::ManageMenuButton *stockPageButton(const QString &label, bool outlined, int height, QWidget *parent,
                                              const QIcon &icon = {})
{
    managemenu::ManageMenuButton::Look look;
    look.outlined = outlined;
    look.height = height;
    return new managemenu::ManageMenuButton(label, icon, look, parent);
}

// The share of set-up variants: a thin bar on light grey.
class VariantSetUpBar final : public QWidget {
public:
    // The share is clamped to 0 to 1, so the fill can't grow wider than the track whatever the
    // caller passes.
    VariantSetUpBar(double value, QColor color, QWidget *parent)
        : QWidget(parent), m_value(qBound(0.0, value, 1.0)), m_color(std::move(color))
    {
        setObjectName(QStringLiteral("variantSetUpBar"));
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setProperty("value", m_value);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(theme::kGrey300));
        painter.drawRoundedRect(rect(), 3, 3);
        // With nothing set up, the grey track stands alone.
        if (m_value <= 0)
            return;
        painter.setBrush(m_color);
        // The width follows the widget at paint time: a share of 0.4 on a bar 200 wide fills 80.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_value, height()), 3, 3);
    }

private:
    double m_value;
    QColor m_color;
};

// A green check once the variant's stock is set up, an amber warning before.
class VariantStatusMark final : public QWidget {
public:
    VariantStatusMark(bool setUp, QWidget *parent) : QWidget(parent), m_setUp(setUp)
    {
        setFixedSize(22, 22);
        // Only the warning gets an accessible name, since its meaning is otherwise carried by
        // shape and colour alone.
        if (!setUp)
            setAccessibleName(l10n::tr("managemenu_stock_not_set_up"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the outline: half of the 1.8 pen lies outside the path and
        // would be cut off at the widget's edge. In the 22 by 22 widget the area runs from 1.5 to
        // 20.5, with its centre at 11.
        const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (m_setUp) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(variantlook::kSetUpGreen));
            painter.drawEllipse(area);
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = area.center();
            // The offsets are taken from the centre: at 11, 11 the tick runs from (6.5, 11.5)
            // through (9.5, 14.5) to (15.5, 8).
            painter.drawPolyline(QPolygonF({c + QPointF(-4.5, 0.5), c + QPointF(-1.5, 3.5), c + QPointF(4.5, -3)}));
            return;
        }
        const QColor amber = QColor::fromRgba(variantlook::kSetUpAmber);
        painter.setPen(QPen(amber, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath triangle;
        triangle.moveTo(area.center().x(), area.top() + 1);
        triangle.lineTo(area.right(), area.bottom() - 1);
        triangle.lineTo(area.left(), area.bottom() - 1);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        const qreal x = area.center().x();
        // The exclamation mark: with the area from 1.5 to 20.5 the stroke runs from 8.5 to 13.5
        // and the dot sits at 16.5, inside the triangle's base at 19.5. Other widget sizes need
        // these distances looked at again.
        painter.drawLine(QPointF(x, area.top() + 7), QPointF(x, area.bottom() - 7));
        painter.drawPoint(QPointF(x, area.bottom() - 4));
    }

private:
    bool m_setUp;
};

// The remove control of a card: a cross, red while the variant may go.
class VariantRemoveButton final : public QAbstractButton {
public:
    // A variant that may not go leaves the button enabled, so that a click can still explain why.
    // The flag just picks the colour and is fixed for the life of the card; the click handler asks
    // the holder again.
    VariantRemoveButton(bool removable, QWidget *parent) : QAbstractButton(parent), m_removable(removable)
    {
        setObjectName(QStringLiteral("variantRemove"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(l10n::tr("managemenu_remove_variant"));
        // Reads the tooltip back, so the tooltip has to be set first.
        setAccessibleName(toolTip());
        setFixedSize(36, 36);
    }

    bool isRemovable() const { return m_removable; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_removable ? theme::color(theme::kFailureRed) : theme::color(theme::kGrey500);
        painter.setPen(QPen(theme::color(theme::kGrey300), 1));
        painter.setBrush(Qt::white);
        // The half-pixel inset puts the 1-wide border on pixel centres, which keeps it sharp and
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        painter.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        painter.drawLine(c + QPointF(5, -5), c + QPointF(-5, 5));
    }

private:
    bool m_removable;
};

// The list under the page's title: the summary and one card per variant,
// or the empty state; rebuilt when the variants or their set-up count change.
class VariantStockListView final : public QWidget {
public:
    using CardBuilder = std::function<QWidget *(const AssignedVariantModel &variant, QWidget *parent)>;

    // The watch reports changes, not the state at the start, so the first content is built by
    // hand. That call has to come after the column layout is made, because rebuild() adds to
    // layout().
    VariantStockListView(ItemVariantsController &variants, bool phone, std::function<void()> addOrRemove,
                         CardBuilder buildCard, QWidget *parent)
        : QWidget(parent), m_variants(&variants), m_phone(phone), m_addOrRemove(std::move(addOrRemove)),
          m_buildCard(std::move(buildCard))
    {
        setObjectName(QStringLiteral("variantStockList"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto *watch = new VariantListWatch(variants, this);
        connect(watch, &VariantListWatch::changed, this, [this] { rebuild(); });
        rebuild();
    }

private:
    void rebuild()
    {
        if (m_content) {
            // The tap that set this off may come from the old cards.
            m_content->hide();
            // The old content lives until control returns to the event loop. Hidden, it takes no
            // room in the layout beside the new content, and clearing the pointer keeps a further
            // rebuild from retiring it twice.
            m_content->deleteLater();
            m_content = nullptr;
        }
        // Without the variants there is nothing to list, and the view stays empty.
        if (!m_variants)
            return;
        if (!m_variants->hasVariants()) {
            m_content = new VariantInventoryEmptyState(m_addOrRemove, this);
        } else {
            m_content = new QWidget(this);
            auto *cards = new QVBoxLayout(m_content);
            cards->setContentsMargins(0, 0, 0, 0);
            cards->setSpacing(10);
            // m_content must be set by now, as buildSummary() uses it as the parent of the box.
            cards->addWidget(buildSummary());
            const QList<AssignedVariantModel> list = m_variants->variants();
            for (const AssignedVariantModel &variant : list)
                cards->addWidget(m_buildCard(variant, m_content));
        }
        // Going through the layout also gets content shown that was created after the list itself
        // became visible; a child added late would otherwise stay hidden.
        layout()->addWidget(m_content);
    }

    QWidget *buildSummary()
    {
        const qsizetype total = m_variants->variants().size();
        const int done = m_variants->configuredCount();
        // One colour serves both the bar and the count, so the two can't disagree.
        const QColor tone = variantsSetUpColor(done, total);
        VariantStockBox::Look look;
        look.fill = variantlook::bandTint();
        auto *box = new VariantStockBox(look, m_content);
        box->setObjectName(QStringLiteral("variantStockSummary"));
        // The cast gives both branches of the conditional one type; the two layout classes don't
        // convert to each other.
        QBoxLayout *outer = m_phone ? static_cast<QBoxLayout *>(new QVBoxLayout(box)) : new QHBoxLayout(box);
        outer->setContentsMargins(16, 14, 16, 14);
        outer->setSpacing(m_phone ? 12 : 20);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto *title = new ElidedLabel(variantsTitle(total), box);
        AppTextStyles::semiBold(15, Qt::black).applyTo(title);
        texts->addWidget(title);
        auto *hint = new QLabel(l10n::tr("managemenu_variants_and_stock_hint"), box);
        hint->setWordWrap(true);
        AppTextStyles::body(12, QColor::fromRgba(variantlook::kMutedText)).applyTo(hint);
        texts->addWidget(hint);
        auto *progress = new QHBoxLayout;
        progress->setSpacing(10);
        // Both counts are made double before dividing: 2 of 4 gives 0.5, where whole numbers would
        // give 0. A total of 0 gives an empty bar instead of a division by zero.
        progress->addWidget(new VariantSetUpBar(total > 0 ? double(done) / double(total) : 0.0, tone, box), 1,
                            Qt::AlignVCenter);
        auto *count = new QLabel(variantsSetUpText(done, total), box);
        count->setObjectName(QStringLiteral("variantSetUpCount"));
        AppTextStyles::semiBold(12, tone).applyTo(count);
        progress->addWidget(count);
        texts->addLayout(progress);
        outer->addLayout(texts, 1);
        managemenu::ManageMenuButton::Look buttonLook;
        buttonLook.outlined = true;
        buttonLook.height = 42;
        buttonLook.fullWidth = m_phone;
        auto *button =
            new managemenu::ManageMenuButton(l10n::tr("managemenu_add_or_remove_variants"), {}, buttonLook, box);
        button->setObjectName(QStringLiteral("variantAddOrRemove"));
        connect(button, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function would throw, so a view built without this action
            // ignores the click.
            if (m_addOrRemove)
                m_addOrRemove();
        });
        if (m_phone)
            outer->addWidget(button);
        else
            outer->addWidget(button, 0, Qt::AlignVCenter);
        return box;
    }

    // A QPointer, because the variants can be destroyed before this view; rebuild() checks it
    // before reading them.
    QPointer<ItemVariantsController> m_variants;
    bool m_phone;
    std::function<void()> m_addOrRemove;
    // Called again for every variant at each rebuild, so whatever it captures has to stay usable
    // for as long as the view lives.
    CardBuilder m_buildCard;
    QWidget *m_content = nullptr;
};

}   // namespace

VariantStockScreen::VariantStockScreen(EditItemFormController &form, std::function<void(bool saved)> closed,
                                       QWidget *parent)
    : ItemFormScreen(l10n::tr("managemenu_variants_and_stock"), restoringOnLeave(form, std::move(closed)), parent),
      m_form(&form)
{
    setObjectName(QStringLiteral("variantStockScreen"));
    // Kept as a replaceable function, so addOrRemove() depends on the shape of the answer and not
    // on the dialog that gives it.
    m_chooser = [](AssignVariantOptions options) { return openVariantAssignment(std::move(options)); };
    rebuild();
}

VariantStockScreen::~VariantStockScreen()
{
    // Restores while the page is whole; its views follow the holder.
    reportClosed(false);
}

QWidget *VariantStockScreen::buildSections(bool phone)
{
    // Made without a parent; the caller takes it over and places it.
    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!m_form) {
        column->addStretch(1);
        return sections;
    }
    auto *name = new ElidedLabel(m_form->nameText().trimmed(), sections);
    name->setObjectName(QStringLiteral("variantStockItemName"));
    AppTextStyles::header(phone ? 16 : 18).applyTo(name);
    column->addWidget(name);
    // The list view stores the two callbacks below and calls them long after this method has
    // returned, so they hold the page weakly.
    QPointer<VariantStockScreen> self(this);
    column->addWidget(new VariantStockListView(
        m_form->variants(), phone,
        [self] {
            if (!self)
                return;
            // A QCoro task starts at once and runs on when its handle is dropped, so the click
            // handler returns while the chooser is still open.
            auto choosing = self->addOrRemove();
            Q_UNUSED(choosing);
        },
        [self, phone](const AssignedVariantModel &variant, QWidget *parent) -> QWidget * {
            // The view adds the result straight to its layout, so it needs a widget even when the
            // page has gone.
            return self ? self->buildCard(variant, phone, parent) : new QWidget(parent);
        },
        sections));
    column->addStretch(1);
    return sections;
}

QWidget *VariantStockScreen::buildCard(const AssignedVariantModel &variant, bool phone, QWidget *parent)
{
    // The form must be alive here. The list view asks for cards only while its variants exist.
    EditItemFormController &form = *m_form;
    ItemVariantsController &variants = form.variants();
    // The handlers below keep the id and look the variant up when they run, so they act on the
    // variant as it is then and not as it was when the card was built.
    const int sizeId = variant.sizeId;
    ItemInventoryController *stock = variants.inventoryOf(sizeId);
    // A variant counts as set up only if it also has an inventory, which is what makes it right to
    // dereference stock for the stock line below.
    const bool configured = variants.isConfigured(sizeId) && stock;

    auto *card = new VariantStockBox({}, parent);
    card->setObjectName(QStringLiteral("variantStockCard"));
    card->setProperty("sizeId", sizeId);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const VariantDraftFields fields = variants.fieldsOf(sizeId);
    // The text of the price field wins over the price in the model, so an edit not yet saved
    // shows. The model's price is the fallback for a variant without a field.
    auto *title = new ElidedLabel(
        variantPriceLine(variant.sizeName, fields.price ? fields.price->trimmed() : variant.price), card);
    title->setObjectName(QStringLiteral("variantStockTitle"));
    AppTextStyles::semiBold(14, Qt::black).applyTo(title);
    if (fields.price) {
        const QString name = variant.sizeName;
        // Typing a price updates the title in place, without a rebuild of the card. The label is
        // the context object, so the connection ends with it and the captured pointer can't
        // outlive it.
        connect(fields.price, &FormText::textChanged, title,
                [title, name](const QString &price) { title->setText(variantPriceLine(name, price.trimmed())); });
    }
    texts->addWidget(title);
    if (configured) {
        texts->addWidget(new VariantStockLine(*stock, true, card));
    } else {
        auto *missing = new QLabel(l10n::tr("managemenu_stock_not_set_up"), card);
        missing->setObjectName(QStringLiteral("variantStockMissing"));
        AppTextStyles::body(12, QColor::fromRgba(variantlook::kSetUpAmber)).applyTo(missing);
        texts->addWidget(missing);
    }

    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    // For a variant just the flag 1 means sold out; 0 and other values show as available.
    const bool available = variant.soldOutFlag != 1;
    auto *availability = new QLabel(l10n::tr(available ? "managemenu_available" : "managemenu_sold_out"), card);
    availability->setObjectName(QStringLiteral("variantAvailability"));
    AppTextStyles::semiBold(12,
                            available ? QColor::fromRgba(variantlook::kSetUpGreen) : theme::color(theme::kFailureRed))
        .applyTo(availability);
    controls->addWidget(availability, 0, Qt::AlignVCenter);
    auto *toggle = new managemenu::ManageMenuStatusSwitch(card);
    toggle->setObjectName(QStringLiteral("variantAvailable"));
    // Set before the handler is connected, so showing the present state can't come back as a
    // change.
    toggle->setValue(available);
    toggle->setAccessibleName(availability->text());
    QPointer<EditItemFormController> held(m_form);
    // The switch says available and the holder stores sold out, hence the negation: switching on
    // calls setSoldOut() with false. The handler writes to the holder alone; the label beside the
    // switch got its text and colour when the card was built.
    connect(toggle, &managemenu::ManageMenuStatusSwitch::changeRequested, card, [held, sizeId](bool on) {
        if (held)
            held->variants().setSoldOut(sizeId, !on);
    });
    controls->addWidget(toggle, 0, Qt::AlignVCenter);
    // The look follows the state: outlined for editing stock that exists, filled while the stock
    // still has to be set up.
    auto *stockButton = stockPageButton(l10n::tr(configured ? "managemenu_edit_stock" : "managemenu_set_up_stock"),
                                        configured, 40, card);
    stockButton->setObjectName(QStringLiteral("variantStockButton"));
    QPointer<ItemFormController> asForm(m_form.data());
    // The variant is captured by copy, because the reference passed to this method may be gone by
    // the time of the click. Whether batches are tracked per variant is read at the click, since
    // it may have changed after the card was built.
    connect(stockButton, &QPushButton::clicked, card, [card, asForm, held, variant] {
        if (!held)
            return;
        auto opening = showVariantStockDialog(card, asForm, variant, true, held->batchTrackingPerVariant());
        Q_UNUSED(opening);
    });
    controls->addWidget(stockButton, 0, Qt::AlignVCenter);
    auto *remove = new VariantRemoveButton(variants.canRemove(sizeId), card);
    const QString sizeName = variant.sizeName;
    connect(remove, &QAbstractButton::clicked, card, [held, sizeId, sizeName] {
        if (!held)
            return;
        ItemVariantsController &holder = held->variants();
        // Asked again at the click: the button's colour dates from when the card was built, and
        // stock may have been set up since.
        if (!holder.canRemove(sizeId)) {
            CustomToast::showFailedCustomToast(cannotRemoveStockedVariant({sizeName}));
            return;
        }
        // Removing can rebuild the list and retire this very card, so nothing of the card is used
        // after this line.
        holder.remove(sizeId);
    });
    controls->addWidget(remove, 0, Qt::AlignVCenter);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new VariantStatusMark(configured, card), 0, phone ? Qt::AlignTop : Qt::AlignVCenter);
    head->addLayout(texts, 1);
    if (phone) {
        column->addLayout(head);
        // On a phone the controls get a row of their own, and the leading stretch pushes them to
        // the right edge.
        controls->insertStretch(0, 1);
        column->addLayout(controls);
    } else {
        head->addLayout(controls);
        column->addLayout(head);
    }

    // Batches of stock held by the server are not edited here.
    if (!(stock && stock->hasSavedStock())) {
        // Without tracking per variant the tile works on the item's own inventory, the same one
        // for all cards. With it the tile needs the variant's inventory, and a variant that has
        // none gets no tile.
        if (!form.batchTrackingPerVariant())
            column->addWidget(new VariantBatchTile(form, variant, form.inventory(), card));
        else if (stock)
            column->addWidget(new VariantBatchTile(form, variant, *stock, card));
    }
    return card;
}

QWidget *VariantStockScreen::buildActions(bool phone)
{
    auto *bar = new QWidget;
    QBoxLayout *layout = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(bar)) : new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(phone ? 10 : 16);
    managemenu::ManageMenuButton::Look cancelLook;
    cancelLook.outlined = true;
    cancelLook.textColor = Qt::black;
    cancelLook.borderColor = QColor::fromRgba(variantlook::kLightOutline);
    cancelLook.height = 52;
    cancelLook.fontSize = 16;
    cancelLook.fullWidth = true;
    auto *cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, cancelLook, bar);
    cancel->setObjectName(QStringLiteral("variantStockPageCancel"));
    managemenu::ManageMenuButton::Look saveLook;
    saveLook.height = 52;
    saveLook.fontSize = 16;
    saveLook.fullWidth = true;
    auto *save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save_changes"), checkMaskIcon(), saveLook, bar);
    save->setObjectName(QStringLiteral("variantStockPageSave"));
    // Stacked, Save comes first; side by side, Cancel is on the left and both share the width
    // equally.
    if (phone) {
        layout->addWidget(save);
        layout->addWidget(cancel);
    } else {
        layout->addWidget(cancel, 1);
        layout->addWidget(save, 1);
    }
    // Leaving with false is what brings the snapshot back.
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    // The local button named save hides the method of that name, so the call needs this-> to reach
    // it.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    return bar;
}

void VariantStockScreen::save()
{
    if (!m_form)
        return;
    ItemVariantsController &variants = m_form->variants();
    // One invalid variant keeps the page open with the edits as they are, and the form's options
    // stay untouched.
    if (variants.firstInvalid(false)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_fix_variant_details"));
        return;
    }
    // The edit form's variant summary and options follow.
    m_form->options().replaceVariants(variants.drafts());
    // Comes last, so the caller's callback finds the options already replaced. Passing true keeps
    // the snapshot from being restored over the edits.
    finish(true);
}

QCoro::Task<> VariantStockScreen::addOrRemove()
{
    if (!m_form || !m_chooser)
        co_return;
    // The chooser can stay open for long, and page and form can each go away meanwhile, so both
    // are checked after the wait.
    QPointer<VariantStockScreen> self(this);
    QPointer<EditItemFormController> form = m_form;
    AssignVariantOptions options;
    options.itemId = form->itemId();
    options.itemName = form->nameText().trimmed();
    // The drafts are passed on, so the chooser starts from the edits made on this page and not
    // from what was last saved.
    options.initialVariants = form->variants().drafts();
    // The choice comes back to the page instead of going to the server.
    options.saveOnAssign = false;
    options.showOriginalPrice = true;
    options.requireDeductQty = false;
    // A local copy keeps the function and its captures alive in the coroutine's frame even if the
    // page, and m_chooser with it, is destroyed during the wait.
    const VariantChooser chooser = m_chooser;
    auto choosing = chooser(std::move(options));
    const std::optional<QList<AssignedVariantModel>> chosen = co_await std::move(choosing);
    // No value means that nothing was chosen, and the variants stay. An empty list is a choice of
    // its own and goes on to the replacement.
    if (!self || !form || !chosen)
        co_return;
    ItemVariantsController &variants = form->variants();
    // Variants that have stock can't be dropped by leaving them out. If M has stock and the choice
    // is S and L, merged still contains M, and kept carries its name for the toast.
    const auto [kept, merged] = variants.keepStocked(*chosen);
    variants.replace(merged);
    if (!kept.isEmpty())
        CustomToast::showFailedCustomToast(cannotRemoveStockedVariant(kept));
}

}   // namespace manageitem
