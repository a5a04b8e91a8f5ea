/*
 * Builds the add-on screen's sections for sizes, extras and preferences. The widgets are views of
 * one shared ItemCustomizationProvider: a tap calls a method on it, and its changed signal leads
 * back to refresh() or rebuildRows(), which read the state again. Every widget that listens also
 * updates itself once at the end of its constructor, because the signal tells of later changes
 * only. A new size reaches the extras the same way, as each group then makes its rows anew. The
 * provider is held by reference, so it has to outlive the widgets.
 */
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_sections.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_controls.h"
#include "shared/theme/app_style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace menu {

namespace {

// Cards in rows of a fixed count: the narrow screen takes fewer per row.
QGridLayout *cardGrid(bool narrow)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The count travels with the grid as a dynamic property, because QGridLayout has no fixed
    // number of columns of its own. addToGrid() divides by it, so a grid made any other way would
    // give 0 there.
    grid->setProperty("columns", narrow ? 2 : 5);
    return grid;
}

void addToGrid(QGridLayout *grid, QWidget *card)
{
    // The number of cards already placed gives the next cell: with 5 columns the seventh card has
    // index 6 and lands in row 1, column 1. This holds only while nothing is taken out of the grid
    // and each card fills one cell.
    const int columns = grid->property("columns").toInt();
    const int index = grid->count();
    grid->addWidget(card, index / columns, index % columns);
}

// `role` names the text's look in the shared style sheet.
QLabel *styledLabel(const QString &text, const char *role, bool narrow, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", role);
    label->setProperty("narrow", narrow);
    return label;
}

}   // namespace

SizeSectionWidget::SizeSectionWidget(const QList<MenuItemSizeModel> &sizes, const QList<MenuCustomizationModel> &extras,
                                     ItemCustomizationProvider &provider, bool narrow, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("sizeSection"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledLabel(l10n::tr("menu_screen_select_variant"), "addOnSectionTitle", narrow, this));
    QGridLayout *grid = cardGrid(narrow);
    for (const MenuItemSizeModel &size : sizes) {
        // A size without a price gets an empty price text, not a zero amount.
        const QString price = size.price ? CurrencyFormatter::toCurrency(*size.price) : QString();
        // The tap holds its own copies of the size and the extras, so the lists passed in may go
        // away after construction. It does not mark the card itself; the mark comes from refresh()
        // when the provider reports the change.
        auto *card = new AddOnSelectionCard(
            size.sizeName.value_or(QString()), price, size.soldOutFlag.value_or(0) == 1,
            [this, size, extras] { m_provider.setSelectedVariant(size.sizeId, size.sizeName, extras); }, narrow, this);
        m_cards.append({size.sizeId, card});
        addToGrid(grid, card);
    }
    column->addLayout(grid);
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &SizeSectionWidget::refresh);
    refresh();
}

void SizeSectionWidget::refresh()
{
    // A size without an id is never marked. Without the has_value() test it would equal the
    // "nothing selected" state, as two empty optionals compare equal. The second mark is false
    // because sizes have no No flag.
    for (const auto &[id, card] : std::as_const(m_cards))
        card->setMarks(id.has_value() && id == m_provider.selectedVariantId(), false);
}

// The row copies the extra and its group, since its slots hand both back to the provider long
// after the constructor has ended. The quantity and the free mark are looked up by group key and
// extra id.
ExtraItemRowWidget::ExtraItemRowWidget(const MenuIngredientModel &extra, const MenuCustomizationModel &group,
                                       ItemCustomizationProvider &provider, bool narrow, QWidget *parent)
    : QFrame(parent), m_extra(extra), m_group(group), m_provider(provider), m_groupKey(extrasGroupKey(group)),
      m_soldOut(extra.soldOutFlag.value_or(0) == 1)
{
    setObjectName(QStringLiteral("extraItemRow"));
    setProperty("soldOut", m_soldOut);
    setProperty("narrow", narrow);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("extraCheck"));
    m_check->setEnabled(!m_soldOut);
    // A click decides from the state before it, like a tap on the row.
    connect(m_check, &QCheckBox::clicked, this, [this](bool) {
        // Qt has already flipped the box when clicked arrives, so tapRow() asks the provider for
        // the quantity and ignores the box. Setting the box afterwards is needed because a refused
        // tap need not lead to a refresh. setChecked() does not emit clicked, so this cannot loop.
        tapRow();
        m_check->setChecked(m_provider.getExtraIngredientQty(m_groupKey, extraId()) > 0);   // a refusal unticks
    });
    m_name = new QLabel(extra.ingredientName.value_or(QString()), this);
    m_name->setObjectName(QStringLiteral("extraName"));
    m_name->setWordWrap(true);
    // Room for two wrapped lines plus 2 pixels: a line spacing of 18 gives a limit of 38. A longer
    // name is cut off there.
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2 + 2);
    m_price = new QLabel(this);
    m_price->setObjectName(QStringLiteral("extraPrice"));
    m_stepper = new QuantityStepperWidget(this);
    m_free = new QPushButton(l10n::tr("menu_screen_free"), this);
    m_free->setObjectName(QStringLiteral("freeButton"));
    connect(m_free, &QPushButton::clicked, this, [this] {
        // An extra has to be chosen before it can be free. refresh() also disables the button in
        // that case, and this test keeps the rule at the moment of the click.
        if (!m_soldOut && m_provider.getExtraIngredientQty(m_groupKey, extraId()) > 0)
            m_provider.toggleFreeForExtra(m_groupKey, extraId());
    });

    // Narrow rows stack the price under the name and the Free button under the stepper; wide rows
    // put everything on one line. In both, the name takes the spare width and all controls stay
    // direct children of the row, which mouseReleaseEvent() relies on.
    if (narrow) {
        auto *row = new QHBoxLayout(this);
        row->addWidget(m_check);
        auto *texts = new QVBoxLayout;
        texts->addWidget(m_name);
        texts->addWidget(m_price);
        row->addLayout(texts, 1);
        auto *controls = new QVBoxLayout;
        controls->addWidget(m_stepper);
        controls->addWidget(m_free);
        row->addLayout(controls);
    } else {
        auto *row = new QHBoxLayout(this);
        row->addWidget(m_check);
        row->addWidget(m_name, 1);
        row->addWidget(m_price);
        row->addWidget(m_stepper);
        row->addWidget(m_free);
    }
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &ExtraItemRowWidget::refresh);
    refresh();
}

int ExtraItemRowWidget::extraId() const
{
    return extraIdOf(m_extra);
}

void ExtraItemRowWidget::tapRow()
{
    if (m_soldOut) {
        showSoldOutToast();
        return;
    }
    // Decides by the quantity, not by the check box. A chosen extra goes to
    // removeExtraIngredient() whatever its quantity, while the minus button uses
    // decrementExtraIngredient().
    if (m_provider.getExtraIngredientQty(m_groupKey, extraId()) > 0)
        m_provider.removeExtraIngredient(m_group, m_extra);
    else
        m_provider.toggleExtraIngredient(m_group, m_extra);
}

void ExtraItemRowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The plain text labels do not take mouse events, so a release on them arrives here. The
    // position and the labels' geometries are both in the row's coordinates and can be compared
    // directly. Releases beside the texts do nothing, which keeps a near miss of a button from
    // changing the choice.
    const QPoint at = event->position().toPoint();
    const bool inTextArea = m_name->geometry().contains(at) || m_price->geometry().contains(at);
    if (event->button() == Qt::LeftButton && inTextArea)
        tapRow();
    QFrame::mouseReleaseEvent(event);
}

void ExtraItemRowWidget::refresh()
{
    const int quantity = m_provider.getExtraIngredientQty(m_groupKey, extraId());
    const bool free = m_provider.isExtraFree(m_groupKey, extraId());
    // These three values are all that can change in the row, and the size name counts because the
    // price depends on it. The signal reaches every row on every change, so rows with equal values
    // stop here. An empty m_shown equals no tuple, which lets the first call through.
    const auto shown = std::make_tuple(quantity, free, m_provider.selectedVariantName());
    if (m_shown == shown)
        return;
    m_shown = shown;
    const bool chosen = quantity > 0;
    m_check->setChecked(chosen);
    m_price->setText(CurrencyFormatter::toCurrency(m_extra.getEffectivePriceForSize(m_provider.selectedVariantName())));
    AppStyle::setLook(this, "free", free);
    std::function<void()> increase;
    // A sold-out extra still gets an increase action, so that the plus button answers with the
    // toast instead of being inert. Otherwise plus uses toggleExtraIngredient() at any quantity,
    // the same call that chooses the extra in tapRow().
    if (m_soldOut)
        increase = [] { showSoldOutToast(); };
    else
        increase = [this] { m_provider.toggleExtraIngredient(m_group, m_extra); };
    std::function<void()> decrease;
    // Left empty at quantity 0 or when sold out, which disables the minus button.
    if (!m_soldOut && quantity >= 1)
        decrease = [this] { m_provider.decrementExtraIngredient(m_group, m_extra); };
    m_stepper->set(quantity, std::move(increase), std::move(decrease));
    const bool enabled = chosen && !m_soldOut;
    m_free->setEnabled(enabled);
}

ExtraGroupCard::ExtraGroupCard(const MenuCustomizationModel &group, ItemCustomizationProvider &provider, bool narrow,
                               QWidget *parent)
    : QFrame(parent), m_group(group), m_provider(provider), m_narrow(narrow)
{
    setObjectName(QStringLiteral("extraGroupCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto *header = new QHBoxLayout;
    header->addWidget(
        styledLabel(group.customCatName.value_or(QString()) + QLatin1Char(' '), "addOnGroupTitle", narrow, this));
    // Selection type 1 shows the group's maximum, for example 3, and any other or missing type
    // shows the "any one" text. A missing maximum is shown as 0. The hint only informs; no limit
    // is applied in this class.
    const QString hint = group.selectionType.value_or(0) == 1
                             ? QStringLiteral(" (") + l10n::tr("order_detail_select_up_to") + QLatin1Char(' ')
                                   + QString::number(group.maxVal.value_or(0)) + QLatin1Char(')')
                             : QStringLiteral(" (") + l10n::tr("order_detail_select_any_one") + QLatin1Char(')');
    QLabel *hintLabel = styledLabel(hint, "addOnGroupHint", narrow, this);
    hintLabel->setObjectName(QStringLiteral("groupHint"));
    header->addWidget(hintLabel);
    header->addStretch();
    if (group.isMandatory.value_or(0) == 1)
        header->addWidget(new RequiredIndicatorWidget(narrow, this));
    column->addLayout(header);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    // Connected before any row exists. Qt calls slots in the order of connection, so on a size
    // change the group replaces its rows before the signal would get to the old ones.
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &ExtraGroupCard::rebuildRows);
    rebuildRows();
}

void ExtraGroupCard::rebuildRows()
{
    const std::optional<QString> size = m_provider.selectedVariantName();
    // Compared by hand: "==" would take the never-built state for an item
    // without sizes (no size either) as already built.
    if (m_shownSize.has_value() && *m_shownSize == size)
        return;
    m_shownSize = size;
    // Only a size card changes the size, so no row is in the middle of a slot here.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // takeAt() hands over the layout item only, so the row widget and the item are deleted
        // separately.
        delete item->widget();
        delete item;
    }
    int visible = 0;
    // A missing ingredient list counts as an empty one and leaves the card hidden.
    for (const MenuIngredientModel &extra : m_group.ingredientwidgetList.value_or(QList<MenuIngredientModel>())) {
        if (!extra.isAvailableForSize(size))
            continue;
        m_rows->addWidget(new ExtraItemRowWidget(extra, m_group, m_provider, m_narrow, this));
        ++visible;
    }
    // Hides the header too when no extra fits the size, and brings the card back when a later size
    // has some. The card needs a parent by now, since showing a widget without one opens it as a
    // window.
    setVisible(visible > 0);
}

ExtrasSectionWidget::ExtrasSectionWidget(const QList<MenuCustomizationModel> &groups,
                                         ItemCustomizationProvider &provider, bool narrow, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("extrasSection"));
    auto *column = new QVBoxLayout(this);
    // Groups without a fitting extra are still created, because they must listen for the next
    // size. While hidden they take no room in the column.
    for (const MenuCustomizationModel &group : groups)
        column->addWidget(new ExtraGroupCard(group, provider, narrow, this));
}

PreferenceGroupCard::PreferenceGroupCard(const MenuPreferenceModel &group, ItemCustomizationProvider &provider,
                                         bool narrow, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_groupKey(preferenceGroupKey(group))
{
    setObjectName(QStringLiteral("preferenceGroupCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto *header = new QHBoxLayout;
    header->addWidget(styledLabel(group.name.value_or(QString()), "addOnGroupTitle", narrow, this));
    header->addWidget(styledLabel(QStringLiteral(" (") + l10n::tr("order_detail_select_up_to") + QLatin1Char(' ')
                                      + QString::number(group.maxSelection.value_or(0)) + QLatin1Char(')'),
                                  "addOnGroupHint", narrow, this));
    header->addStretch();
    if (group.isMandatory.value_or(0) == 1)
        header->addWidget(new RequiredIndicatorWidget(narrow, this));
    header->addWidget(new NoButtonWidget(provider, m_groupKey, narrow, this));
    column->addLayout(header);
    QGridLayout *grid = cardGrid(narrow);
    // A sold-out group makes each of its options sold out, whatever the option's own flag says.
    const bool groupSoldOut = group.soldOutFlag.value_or(0) == 1;
    // Passed along with every tap, since the provider call takes the limit as an argument. A
    // missing maximum becomes 0, both here and in the header text.
    const int maximum = group.maxSelection.value_or(0);
    for (const MenuPreferenceOptionModel &option : group.prefOptionList.value_or(QList<MenuPreferenceOptionModel>())) {
        const QString key = preferenceOptionKey(option);
        auto *card = new AddOnSelectionCard(
            option.name.value_or(QString()), QString(), groupSoldOut || option.soldOutFlag.value_or(0) == 1,
            [this, key, maximum] { m_provider.togglePreferenceOption(m_groupKey, key, maximum); }, narrow, this);
        card->setObjectName(QStringLiteral("addOnSelectionCard"));
        m_cards.append({key, card});
        addToGrid(grid, card);
    }
    column->addLayout(grid);
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &PreferenceGroupCard::refresh);
    refresh();
}

void PreferenceGroupCard::refresh()
{
    // Selected and No are asked separately for each option, so a change made by the group's No
    // switch shows on the cards by the same path as a tap.
    for (const auto &[key, card] : std::as_const(m_cards))
        card->setMarks(m_provider.isPreferenceOptionSelected(m_groupKey, key),
                       m_provider.isPreferenceOptionNoSelected(m_groupKey, key));
}

PreferenceSectionWidget::PreferenceSectionWidget(const QList<MenuPreferenceModel> &groups,
                                                 ItemCustomizationProvider &provider, bool narrow, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("preferenceSection"));
    auto *column = new QVBoxLayout(this);
    for (int i = 0; i < groups.size(); ++i) {
        // Lines go between groups only: three groups get two lines, and a single group gets none.
        if (i > 0) {
            auto *line = new QFrame(this);
            line->setFixedHeight(1);
            line->setProperty("role", "groupSeparator");
            column->addWidget(line);
        }
        column->addWidget(new PreferenceGroupCard(groups.at(i), provider, narrow, this));
    }
}

}   // namespace menu
