/*
 * Draws an item's variants, choices and extras as three rows of chips and opens the screens that
 * change them. The table listens to the options holder: a row's button opens an assignment, its
 * result is written to the holder, and the holder's signal brings the table back to refresh the
 * rows that differ. Results are merged or replace the list depending on `saveOnAssign`. The screen
 * around the table starts its load when first shown and swaps its body between loader, failure
 * text and sections as loads start and end.
 */
#include "admin_module/manage_menu/customization/options/item_options_view.h"

#include "admin_module/manage_menu/customization/options/item_options_operations.h"
#include "admin_module/manage_menu/customization/options/item_options_state.h"
#include "admin_module/manage_menu/customization/variants/variant_assignment_setup.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/wrap_layout.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace manageitem {

namespace {

const QString kNoteGlue = QStringLiteral(" · ");
// Shared by the header's action label and the button cell of each wide row, which keeps the two in
// one column.
constexpr int kActionColumn = 140;
constexpr int kChipMaxWidth = 280;

QString withCount(const char *key, qsizetype count)
{
    return l10n::tr(key).replace(QLatin1String("{var1}"), QString::number(count));
}

// Three sliders: the row already has entries to adjust.
QIcon tuneIcon(const QColor &color)
{
    QPixmap pixmap(36, 36);
    // A new pixmap has undefined content, so it has to be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    const int knobs[] = {22, 12, 26};
    for (int i = 0; i < 3; ++i) {
        // The sliders lie at heights 8, 18 and 28 of the 36 pixel square, each with its knob at a
        // different x.
        const int y = 8 + i * 10;
        painter.drawLine(6, y, 30, y);
        painter.setBrush(color);
        painter.drawEllipse(QPoint(knobs[i], y), 3, 3);
    }
    return QIcon(pixmap);
}

// A chip of an options row, drawn in one piece: the label, then the detail
// in the accent colour; a sold-out chip is red and struck through.
class OptionChip : public QWidget {
public:
    OptionChip(ItemOptionChip chip, bool more, QWidget *parent) : QWidget(parent), m_chip(std::move(chip)), m_more(more)
    {
        setObjectName(m_more ? QStringLiteral("moreChip") : QStringLiteral("optionChip"));
        // The text is painted by hand, so assistive tools learn it from this name.
        setAccessibleName(m_chip.detail.isEmpty() ? m_chip.label : m_chip.label + QLatin1Char(' ') + m_chip.detail);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The 24 are the 12 pixels paintEvent leaves free on either side, and the 8 below is its
        // gap before the detail. A label 60 wide with a detail 40 wide asks for 24 + 60 + 8 + 40 +
        // 4 = 136.
        int width = 24 + metrics.horizontalAdvance(m_chip.label);
        if (!m_chip.detail.isEmpty())
            width += 8 + metrics.horizontalAdvance(m_chip.detail);
        // A little slack so that rounding never elides a text that fits.
        return {std::min(width + 4, kChipMaxWidth), metrics.height() + 14};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = theme::color(theme::kFailureRed);
        const QColor border = m_chip.isSoldOut ? red : theme::color(theme::kGrey300);
        painter.setPen(QPen(border, 1));
        painter.setBrush(m_more ? theme::color(theme::kGrey100) : theme::color(theme::kWhite));
        // The half pixel inset keeps the one pixel border inside the widget instead of cutting it
        // at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QFontMetrics metrics(font());
        QRect text = rect().adjusted(12, 0, -12, 0);
        // The detail's room is set aside first, so a long label is shortened before the price or
        // note is. In a chip 280 wide the text has 256; a detail 60 wide takes 68 and leaves 188
        // for the label.
        const int detailWidth = m_chip.detail.isEmpty() ? 0 : metrics.horizontalAdvance(m_chip.detail) + 8;
        const int labelRoom = std::max(0, text.width() - detailWidth);
        const QString label = metrics.elidedText(m_chip.label, Qt::ElideRight, labelRoom);
        QFont labelFont = font();
        labelFont.setStrikeOut(m_chip.isSoldOut);
        painter.setFont(labelFont);
        painter.setPen(m_chip.isSoldOut ? red : theme::color(theme::kTextPrimary));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
        if (!m_chip.detail.isEmpty()) {
            painter.setFont(font());
            painter.setPen(m_chip.isSoldOut ? red : theme::color(theme::kBrandTeal));
            // Starts behind the label as shortened, so a short label is followed directly by its
            // detail. The detail itself is elided when it alone is wider than the chip.
            const int x = text.left() + metrics.horizontalAdvance(label) + 8;
            painter.drawText(QRect(x, 0, text.right() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(m_chip.detail, Qt::ElideRight, text.right() - x));
        }
    }

private:
    ItemOptionChip m_chip;
    // Marks the last chip that counts the entries left out; it has a grey fill and its own object
    // name.
    bool m_more;
};

// The small pill with the number of entries beside a row's title.
class CountBadge : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The minimum keeps a single digit from making a narrow sliver: a text 6 wide would ask
        // for 20 and gets 22.
        return {std::max(22, metrics.horizontalAdvance(text()) + 14), metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = theme::color(theme::kBrandTeal);
        // A faint tint of the same teal that the number is then drawn in at full strength.
        fill.setAlpha(36);
        painter.setBrush(fill);
        // A radius of half the height makes the ends round.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(theme::color(theme::kBrandTeal));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

}   // namespace

QList<ItemOptionChip> variantChips(const QList<AssignedVariantModel> &variants)
{
    QList<ItemOptionChip> chips;
    for (const AssignedVariantModel &variant : variants) {
        ItemOptionChip chip{variant.sizeName, {}, false};
        // The sold-out text takes the place of the price, which is then not shown at all.
        if (variant.soldOutFlag == 1) {
            chip.detail = l10n::tr("managemenu_sold_out");
            chip.isSoldOut = true;
        } else {
            bool ok = false;
            const double price = variant.price.trimmed().toDouble(&ok);
            // A price that is not a number is shown as it was stored; an empty one leaves the chip
            // without a detail.
            chip.detail = ok ? CurrencyFormatter::toCurrency(price) : variant.price;
        }
        chips.append(chip);
    }
    return chips;
}

QList<ItemOptionChip> choiceChips(const QList<AssignedChoiceModel> &choices)
{
    QList<ItemOptionChip> chips;
    for (const AssignedChoiceModel &choice : choices) {
        QStringList notes;
        if (choice.isMandatory)
            notes << l10n::tr("managemenu_required");
        // A limit of one gets no note. A required group with a limit of 3 gets both notes, joined
        // by the glue.
        if (choice.maxSelections > 1)
            notes << withCount("managemenu_up_to__count", choice.maxSelections);
        chips.append({choice.name, notes.join(kNoteGlue), false});
    }
    return chips;
}

QList<ItemOptionChip> extraChips(const QList<AssignedExtraModel> &extras)
{
    QList<ItemOptionChip> chips;
    for (const AssignedExtraModel &extra : extras) {
        // This note is present even when no extra item is selected, so an extra's chip has a
        // detail in each case.
        QStringList notes{withCount("managemenu_selected_count", extra.extraItemIds.size())};
        // The range, such as "1-3", is shown only where several may be picked.
        if (extra.isMultipleSelection)
            notes << QStringLiteral("%1-%2").arg(extra.minValue).arg(extra.maxValue);
        if (extra.isMandatory)
            notes << l10n::tr("managemenu_required");
        chips.append({extra.name, notes.join(kNoteGlue), false});
    }
    return chips;
}

ItemOptionRow::ItemOptionRow(const QString &title, const QString &emptyText, const QString &actionLabel, bool isMobile,
                             bool showDivider, QWidget *parent)
    : QWidget(parent), m_isMobile(isMobile), m_showDivider(showDivider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *titleLabel = new ElidedLabel(title, this);
    titleLabel->setProperty("role", "itemFieldLabel");
    line->addWidget(titleLabel);
    m_badge = new CountBadge(this);
    m_badge->setObjectName(QStringLiteral("optionCountBadge"));
    // The badge does not stretch with the row; setChips gives it a new size for each count.
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_badge->hide();
    line->addWidget(m_badge, 0, Qt::AlignVCenter);
    line->addStretch(1);
    managemenu::ManageMenuButton::Look look;
    look.outlined = true;
    if (isMobile) {
        look.height = 36;
        look.fontSize = 13;
    }
    m_action = new managemenu::ManageMenuButton(actionLabel, {}, look, this);
    m_action->setObjectName(QStringLiteral("optionRowAction"));
    // On a phone the button ends the title line. In the wide layout it is centred in a cell as
    // wide as the header's action column, so buttons with different label lengths still line up.
    if (isMobile) {
        line->addWidget(m_action);
    } else {
        auto *cell = new QWidget(this);
        cell->setFixedWidth(kActionColumn);
        auto *centred = new QHBoxLayout(cell);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(m_action, 0, Qt::AlignCenter);
        line->addWidget(cell);
    }
    column->addLayout(line);
    m_empty = new QLabel(emptyText, this);
    m_empty->setProperty("role", "hint");
    column->addWidget(m_empty);
    m_chipArea = new QWidget(this);
    m_chipArea->setLayout(new WrapLayout(8, 8));
    m_chipArea->hide();
    column->addWidget(m_chipArea);
    connect(m_action, &QPushButton::clicked, this, &ItemOptionRow::actionTriggered);
    // Puts badge, hint and icon into their state for an empty row, so the row is complete before
    // the table fills it.
    setChips({});
}

void ItemOptionRow::setChips(const QList<ItemOptionChip> &chips)
{
    // The flag lets the first call through: an empty list equals the initial `m_chips`, and
    // without it the constructor's call would leave the icon unset. Later calls with equal chips
    // keep the existing widgets.
    if (m_hasChips && chips == m_chips)
        return;
    m_hasChips = true;
    m_chips = chips;
    QLayout *layout = m_chipArea->layout();
    // An item taken from the layout belongs to the caller, and deleting it does not delete its
    // widget, so both are deleted. The widgets go at once, which keeps old chips out of
    // chipWidgets().
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qsizetype shown = std::min<qsizetype>(chips.size(), kShownChips);
    for (qsizetype i = 0; i < shown; ++i)
        layout->addWidget(new OptionChip(chips.at(i), false, m_chipArea));
    // Two entries beyond kShownChips give one extra chip that counts 2; a list of exactly
    // kShownChips gets none.
    if (chips.size() > kShownChips)
        layout->addWidget(new OptionChip({withCount("managemenu_more_count", chips.size() - kShownChips), {}, false},
                                         true, m_chipArea));
    m_badge->setText(QString::number(chips.size()));
    // Must follow setText, since the size depends on the number of digits. The badge counts all
    // entries, including those without a chip.
    m_badge->setFixedSize(m_badge->sizeHint());
    m_badge->setVisible(!chips.isEmpty());
    m_empty->setVisible(chips.isEmpty());
    m_chipArea->setVisible(!chips.isEmpty());
    // A phone row has no icon. In a wide one the plus stands for an empty row and the sliders for
    // one with entries.
    if (!m_isMobile)
        m_action->setIcon(chips.isEmpty() ? managemenu::plusIcon() : tuneIcon(theme::color(theme::kBrandTeal)));
}

QList<QWidget *> ItemOptionRow::chipWidgets() const
{
    // Includes the chip that counts the left-out entries when there is one.
    return m_chipArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

void ItemOptionRow::paintEvent(QPaintEvent *)
{
    if (!m_showDivider)
        return;
    QPainter painter(this);
    painter.setPen(theme::color(theme::kGrey300));
    // The last pixel row of the widget, so the line lies between this row and the next; the table
    // switches it off for its bottom row.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

ItemOptionsTable::ItemOptionsTable(ItemOptionsController &options, const ItemOptionsHooks &hooks, Inputs inputs,
                                   QWidget *parent)
    : QWidget(parent), m_options(options), m_hooks(hooks), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("itemOptionsTable"));
    auto *column = new QVBoxLayout(this);
    // One pixel stays free all round, so the rows do not cover the border drawn by paintEvent.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const bool mobile = m_inputs.isMobile;
    if (!mobile) {
        auto *header = new QWidget(this);
        auto *line = new QHBoxLayout(header);
        line->setContentsMargins(16, 10, 16, 10);
        auto *type = new QLabel(l10n::tr("managemenu_option_type"), header);
        type->setProperty("role", "hint");
        line->addWidget(type, 1);
        auto *action = new QLabel(l10n::tr("managemenu_action_1"), header);
        action->setProperty("role", "hint");
        action->setAlignment(Qt::AlignCenter);
        action->setFixedWidth(kActionColumn);
        line->addWidget(action);
        column->addWidget(header);
        auto *rule = new QWidget(this);
        rule->setProperty("role", "rule");
        rule->setFixedHeight(1);
        column->addWidget(rule);
    }
    // Where results are merged the screens can add or update but not remove, hence "add"; where
    // they replace the list the action is called "manage".
    const QString action = l10n::tr(m_inputs.saveOnAssign ? "managemenu_add" : "managemenu_manage");
    m_variants = new ItemOptionRow(l10n::tr("managemenu_variant"), l10n::tr("managemenu_no_sizes_added_yet"), action,
                                   mobile, true, this);
    m_choices = new ItemOptionRow(l10n::tr("managemenu_choice"), l10n::tr("managemenu_no_choices_added_yet"), action,
                                  mobile, true, this);
    m_extras = new ItemOptionRow(l10n::tr("managemenu_extras"), l10n::tr("managemenu_no_extras_added_yet"), action,
                                 mobile, false, this);
    m_variants->setObjectName(QStringLiteral("variantOptionRow"));
    m_choices->setObjectName(QStringLiteral("choiceOptionRow"));
    m_extras->setObjectName(QStringLiteral("extraOptionRow"));
    column->addWidget(m_variants);
    column->addWidget(m_choices);
    column->addWidget(m_extras);
    // Tested once, here: a picker set in the hooks after the table was built does not enable its
    // button.
    m_choices->actionButton()->setEnabled(bool(m_hooks.pickChoices));
    m_extras->actionButton()->setEnabled(bool(m_hooks.pickExtras));

    connect(m_variants, &ItemOptionRow::actionTriggered, this, [this] {
        // A handler from the owner takes over completely; the table then neither opens a screen
        // nor writes a result.
        if (m_inputs.onManageVariants) {
            m_inputs.onManageVariants();
            return;
        }
        // Started without waiting for it. The click handler returns at once and the coroutine
        // writes to the holder when the screen closes.
        auto opening = openAssignVariant(QPointer<ItemOptionsController>(&m_options), m_inputs.saveOnAssign,
                                         m_inputs.itemId, m_inputs.itemName);
        Q_UNUSED(opening);
    });
    connect(m_choices, &ItemOptionRow::actionTriggered, this, [this] {
        auto opening = openChoices();
        Q_UNUSED(opening);
    });
    connect(m_extras, &ItemOptionRow::actionTriggered, this, [this] {
        auto opening = openExtras();
        Q_UNUSED(opening);
    });
    connect(&m_options, &ItemOptionsController::changed, this, &ItemOptionsTable::refresh);
    // The signal tells of later changes only, so what the holder has now is fetched by hand.
    refresh();
}

void ItemOptionsTable::refresh()
{
    // Each row is rebuilt only when its own list changed.
    if (!m_shownOnce || m_options.variants() != m_shownVariants) {
        m_shownVariants = m_options.variants();
        m_variants->setChips(variantChips(m_shownVariants));
    }
    if (!m_shownOnce || m_options.choices() != m_shownChoices) {
        m_shownChoices = m_options.choices();
        m_choices->setChips(choiceChips(m_shownChoices));
    }
    if (!m_shownOnce || m_options.extras() != m_shownExtras) {
        m_shownExtras = m_options.extras();
        m_extras->setChips(extraChips(m_shownExtras));
    }
    // Until the first pass is through, each row is filled even if its list equals the empty
    // remembered one.
    m_shownOnce = true;
}

// Works on its arguments alone and not on the table, so the result still reaches the holder if the
// table is destroyed while the screen is open, as when the surrounding page is rebuilt.
QCoro::Task<> ItemOptionsTable::openAssignVariant(QPointer<ItemOptionsController> options, bool saveOnAssign,
                                                  qint64 itemId, QString itemName)
{
    if (!options)
        co_return;
    std::optional<QList<AssignedVariantModel>> result;
    if (saveOnAssign) {
        // This path stores the variants itself and returns those to be merged; the other one only
        // lets them be picked and returns the full selection.
        auto assigning = assignVariantsToStoredItem(itemId, std::move(itemName), options->variants());
        result = co_await std::move(assigning);
    } else {
        AssignVariantOptions request;
        request.itemId = itemId;
        request.itemName = std::move(itemName);
        request.initialVariants = options->variants();
        request.showOriginalPrice = false;
        request.requireDeductQty = false;
        auto picking = openVariantAssignment(std::move(request));
        result = co_await std::move(picking);
    }
    // The holder is checked again because it may have been deleted during the wait. No result
    // leaves the list as it was, which differs from an empty result: that clears the list when
    // replacing and changes nothing when merging.
    if (!options || !result)
        co_return;
    if (saveOnAssign)
        mergeVariants(*options, *result);
    else
        options->replaceVariants(*result);
}

QCoro::Task<> ItemOptionsTable::openChoices()
{
    // Calling an empty std::function throws, so this holds even if the method is reached without
    // the button.
    if (!m_hooks.pickChoices)
        co_return;
    // Unlike openAssignVariant, this uses members after the wait, so the result is dropped if the
    // table is gone by then.
    QPointer<ItemOptionsTable> self(this);
    // The screen gets a copy of the list as it is now; changes made there do not show in the table
    // until the result is written back.
    AssignmentRequest<AssignedChoiceModel> request{m_inputs.itemId, m_inputs.itemName, m_options.choices(),
                                                   m_inputs.saveOnAssign};
    auto picking = m_hooks.pickChoices(this, std::move(request));
    const std::optional<QList<AssignedChoiceModel>> result = co_await std::move(picking);
    if (!self || !result)
        co_return;
    if (m_inputs.saveOnAssign)
        mergeChoices(m_options, *result);
    else
        replaceChoices(m_options, *result);
}

// Runs as openChoices does, with the extras' hook and list. Writing the result makes the holder
// signal a change, which redraws the row, so nothing is refreshed here.
QCoro::Task<> ItemOptionsTable::openExtras()
{
    if (!m_hooks.pickExtras)
        co_return;
    QPointer<ItemOptionsTable> self(this);
    AssignmentRequest<AssignedExtraModel> request{m_inputs.itemId, m_inputs.itemName, m_options.extras(),
                                                  m_inputs.saveOnAssign};
    auto picking = m_hooks.pickExtras(this, std::move(request));
    const std::optional<QList<AssignedExtraModel>> result = co_await std::move(picking);
    if (!self || !result)
        co_return;
    if (m_inputs.saveOnAssign)
        mergeExtras(m_options, *result);
    else
        replaceExtras(m_options, *result);
}

void ItemOptionsTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.setBrush(theme::color(theme::kWhite));
    // Inset by half a pixel like the chips, so that the border fills the margin the layout leaves.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ItemOptionsScreen::ItemOptionsScreen(std::unique_ptr<ItemOptionsState> state, const ItemOptionsHooks &hooks,
                                     std::function<void(bool done)> closed, QWidget *parent)
    : ItemFormScreen(l10n::tr("managemenu_item_options"), std::move(closed), parent), m_state(std::move(state)),
      m_hooks(hooks)
{
    setObjectName(QStringLiteral("itemOptionsScreen"));
    // The body changes only when a load starts or ends; the table follows the
    // options holder by itself.
    connect(m_state.get(), &ItemOptionsState::changed, this, [this] {
        // A load that runs to its end gives two rebuilds: first to the loader, then to the
        // sections or the failure text. A signal that leaves the loading flag as it was is
        // ignored.
        if (m_state->isLoading() != m_wasLoading) {
            m_wasLoading = m_state->isLoading();
            rebuild();
        }
    });
}

// Defined here, where ItemOptionsState is a complete type, as its unique_ptr needs for deleting
// it.
ItemOptionsScreen::~ItemOptionsScreen() = default;

void ItemOptionsScreen::showEvent(QShowEvent *event)
{
    ItemFormScreen::showEvent(event);
    // Being shown again, for example after another page covered this one, does not load a second
    // time.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // load() signals its start before it first waits, so the body has already been rebuilt to the
    // loader when this call returns.
    auto loading = m_state->load();
    Q_UNUSED(loading);
}

QWidget *ItemOptionsScreen::bodyReplacement()
{
    // The second test covers the time before the first show, when no load runs yet and the empty
    // state would otherwise pass for a loaded item.
    if (m_state->isLoading() || !m_loadStarted)
        return commonLoader(this);
    // Null means that nothing stands in for the sections, which can then be shown.
    if (!m_state->loadFailed())
        return nullptr;
    auto *failed = new QWidget(this);
    auto *column = new QVBoxLayout(failed);
    column->addStretch(1);
    auto *text = new QLabel(l10n::tr("managemenu_failed_to_load_item_details"), failed);
    text->setProperty("role", "hint");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *retry = new managemenu::ManageMenuButton(l10n::tr("managemenu_retry"), {}, {}, failed);
    retry->setObjectName(QStringLiteral("itemOptionsRetry"));
    retry->setFixedWidth(190);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // A retry goes through the same load as the first one, so its start signal replaces this text
    // with the loader.
    connect(retry, &QPushButton::clicked, this, [this] {
        auto loading = m_state->load();
        Q_UNUSED(loading);
    });
    return failed;
}

QWidget *ItemOptionsScreen::buildSections(bool phone)
{
    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    column->setSpacing(12);
    // Name and price are read once, as this is built anew when a load ends. An item "Tea" reads
    // "Tea", two spaces, then the formatted price in brackets.
    auto *header = new ElidedLabel(m_state->itemName() + QStringLiteral("  (")
                                       + CurrencyFormatter::toCurrency(m_state->price()) + QLatin1Char(')'),
                                   sections);
    header->setObjectName(QStringLiteral("itemSummaryHeader"));
    QFont bold = header->font();
    bold.setBold(true);
    // A 10 point font becomes 11.5 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    header->setFont(bold);
    column->addWidget(header);
    ItemOptionsTable::Inputs inputs;
    inputs.isMobile = phone;
    inputs.itemId = m_state->itemId();
    inputs.itemName = m_state->itemName();
    // Each assignment is stored as it is made, so the page has nothing left to save at the end. No
    // `onManageVariants` is set, which makes the table open the variant assignment itself.
    inputs.saveOnAssign = true;
    m_table = new ItemOptionsTable(m_state->options(), m_hooks, std::move(inputs), sections);
    column->addWidget(m_table);
    // Takes up the spare height, so header and table stay at the top.
    column->addStretch(1);
    return sections;
}

QWidget *ItemOptionsScreen::buildActions(bool phone)
{
    auto *bar = new QWidget;
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    managemenu::ManageMenuButton::Look look;
    look.fullWidth = phone;
    auto *done = new managemenu::ManageMenuButton(l10n::tr("managemenu_done"), {}, look, bar);
    done->setObjectName(QStringLiteral("itemOptionsDone"));
    // On a phone the button fills the width; otherwise it has a fixed width and the stretch pushes
    // it to the right.
    if (phone) {
        done->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->addWidget(done);
    } else {
        done->setFixedWidth(190);
        line->addStretch(1);
        line->addWidget(done);
    }
    // Passing true tells leaving by this button apart from going back, and the item list is
    // reloaded on that value.
    connect(done, &QPushButton::clicked, this, [this] { finish(true); });
    return bar;
}

}   // namespace manageitem
