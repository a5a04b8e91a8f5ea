/*
 * Shows the menu layouts as cards, each with a mock made of plain labels, and hands the chosen one
 * to the provider as its storage text. rebuild() asks offeredLayouts what suits the screen, makes
 * a card for each and marks the one the provider reports as current. The cards keep no selection
 * of their own: when the provider emits changed, the whole body is built again from its state.
 * Crossing the phone boundary on a resize rebuilds as well, because phones get one scrolling
 * column and wider screens a grid of two.
 */
#include "customization/view/category_view_selection.h"

#include "customization/provider/customization_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/models/menu_type.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace customization {

namespace {

using menu::MenuType;

const char *titleKey(MenuType layout)
{
    switch (layout) {
    case MenuType::vertical:
        return "customization_settings_layout_one_column";
    case MenuType::horizontal:
        return "customization_settings_layout_horizontal_tabs";
    case MenuType::twoColumn:
        return "customization_settings_layout_two_column";
    case MenuType::categoryGridView:
        // Leaves the switch for the return below, which also serves a value outside the enum, so a
        // key comes back in every case.
        break;
    }
    return "customization_settings_layout_category_grid";
}

QLabel *cell(QWidget *parent, bool chip, bool worded)
{
    auto *label = new QLabel(worded ? l10n::tr(chip ? "category" : "order_detail_item") : QString(), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("role", chip ? QStringLiteral("previewChip") : QStringLiteral("previewItem"));
    // An explicit minimum takes the place of the label's own minimum size hint, so cells can
    // shrink with the card down to 4 pixels instead of holding it open at the width of the word.
    label->setMinimumSize(4, 4);
    return label;
}

// A grid of `count` cells in `columns`; only the first `worded` show their word.
QWidget *mockGrid(QWidget *parent, int columns, int count, bool chips, int worded = 1)
{
    auto *grid = new QWidget(parent);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Fills row by row: with 3 columns, cell number 4 lands in row 1, column 1.
    for (int i = 0; i < count; ++i)
        layout->addWidget(cell(grid, chips, i < worded), i / columns, i % columns);
    return grid;
}

// The card that chooses a layout; a tap anywhere on it chooses too.
class LayoutOptionCard : public QFrame {
public:
    // The closure keeps a reference to the provider, which must therefore outlive the card, and
    // its own copy of the layout.
    LayoutOptionCard(MenuType layout, bool current, CustomizationProvider &provider, bool phone, QWidget *parent)
        : QFrame(parent), m_choose([&provider, layout] { provider.setCategoryViewType(menu::storageText(layout)); })
    {
        setObjectName(menu::storageText(layout));
        setProperty("role", QStringLiteral("layoutOption"));
        setProperty("current", current);
        auto *column = new QVBoxLayout(this);
        auto *title = new QLabel(l10n::tr(titleKey(layout)), this);
        title->setProperty("role", QStringLiteral("customizationCardTitle"));
        column->addWidget(title);
        auto *preview = new MenuLayoutPreview(layout, this);
        if (phone)
            preview->setFixedHeight(140);
        column->addWidget(preview, 1);
        auto *button = new QPushButton(
            l10n::tr(current ? "customization_settings_selected" : "customization_settings_select"), this);
        button->setProperty("variant", current ? QStringLiteral("primary") : QStringLiteral("outlined"));
        // The button of the current layout stays unconnected, so pressing it does not store the
        // same layout again.
        if (!current)
            connect(button, &QPushButton::clicked, this, [this] { m_choose(); });
        column->addWidget(button);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that took the press even when the pointer has moved
        // off it, so dragging out of the card cancels the choice. The button handles its own mouse
        // events, so a click on it does not choose a second time here.
        if (rect().contains(event->position().toPoint()))
            m_choose();
    }

private:
    std::function<void()> m_choose;
};

}   // namespace

QList<MenuType> offeredLayouts(bool phone)
{
    QList<MenuType> layouts;
    // The order of this list is the order of the cards on the screen. Wide screens get all four
    // layouts, phones those that menu::isAvailableOnMobile lets through.
    for (MenuType layout : {MenuType::vertical, MenuType::horizontal, MenuType::twoColumn, MenuType::categoryGridView})
        if (!phone || menu::isAvailableOnMobile(layout))
            layouts.append(layout);
    return layouts;
}

MenuLayoutPreview::MenuLayoutPreview(MenuType layout, QWidget *parent) : QFrame(parent)
{
    setProperty("role", QStringLiteral("layoutPreview"));
    // The horizontal layout puts its chip strip above the items; the others put the categories
    // beside them.
    auto *box =
        new QBoxLayout(layout == MenuType::horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(8);
    switch (layout) {
    case MenuType::vertical: {
        auto *side = new QWidget(this);
        side->setFixedWidth(55);
        auto *chips = new QVBoxLayout(side);
        chips->setContentsMargins(0, 0, 4, 0);
        for (int i = 0; i < 5; ++i) {
            QLabel *chip = cell(side, true, i == 0);
            chip->setFixedHeight(18);
            chips->addWidget(chip);
        }
        // Takes the height left over, so the chips stay together at the top of the column.
        chips->addStretch();
        box->addWidget(side);
        // The stretch of 1 gives the item grid, 3 by 3, all the width beyond the fixed side
        // column.
        box->addWidget(mockGrid(this, 3, 9, false), 1);
        break;
    }
    case MenuType::horizontal: {
        auto *strip = new QWidget(this);
        strip->setFixedHeight(26);
        auto *chips = new QHBoxLayout(strip);
        chips->setContentsMargins(0, 0, 0, 4);
        for (int i = 0; i < 5; ++i)
            chips->addWidget(cell(strip, true, i == 0));
        box->addWidget(strip);
        box->addWidget(mockGrid(this, 5, 10, false), 1);
        break;
    }
    case MenuType::twoColumn: {
        // Eight chips in 2 columns make 4 rows. The last argument puts the word on the first two
        // cells, so both columns start with one.
        QWidget *side = mockGrid(this, 2, 8, true, 2);
        side->setFixedWidth(100);
        box->addWidget(side);
        box->addWidget(mockGrid(this, 3, 6, false), 1);
        break;
    }
    case MenuType::categoryGridView:
        box->addWidget(mockGrid(this, 4, 12, true), 1);
        break;
    }
}

CategoryViewSelectionScreen::CategoryViewSelectionScreen(CustomizationProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("CategoryViewSelectionScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    MobileAppBarOptions options;
    options.title = l10n::tr("customization_settings_select_category_view_layout");
    column->addWidget(new CustomMobileAppBar(options, {}, this));
    // The signal may come from a click inside one of the cards, which is why rebuild() does not
    // delete them on the spot.
    connect(&provider, &CustomizationProvider::changed, this, &CategoryViewSelectionScreen::rebuild);
    rebuild();
}

void CategoryViewSelectionScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the phone boundary rebuilds; other resizes are left to the layouts. The
    // constructor's rebuild has already replaced the initial -1 with 0 or 1.
    if (int(Responsive::isMobile(this)) != m_builtNarrow)
        rebuild();
}

void CategoryViewSelectionScreen::rebuild()
{
    const bool phone = Responsive::isMobile(this);
    m_builtNarrow = int(phone);
    // A card's own click may have led here: the old body goes once it returns.
    if (m_body) {
        // A hidden widget takes no room in a layout, so the new body can fill the page while the
        // old one waits for the event loop to delete it.
        m_body->hide();
        m_body->deleteLater();
    }
    const MenuType current = m_provider.menuType();
    // On a phone a stored two-column layout marks no card.
    auto *inner = new QWidget;
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    const QList<MenuType> layouts = offeredLayouts(phone);
    for (int i = 0; i < layouts.size(); ++i) {
        auto *card = new LayoutOptionCard(layouts[i], layouts[i] == current, m_provider, phone, inner);
        if (phone) {
            card->setFixedHeight(260);
            grid->addWidget(card, i, 0);
        } else {
            // Two cards per row: the third layout goes to row 1, column 0.
            grid->addWidget(card, i / 2, i % 2);
        }
    }
    if (phone) {
        // An empty stretching row behind the last card takes the spare height, so the cards stay
        // at the top.
        grid->setRowStretch(int(layouts.size()), 1);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area takes ownership of the inner widget, so deleting m_body at the next
        // rebuild deletes the cards too.
        scroll->setWidget(inner);
        m_body = scroll;
    } else {
        inner->setParent(this);
        m_body = inner;
    }
    // The cast holds because the constructor installs a QVBoxLayout on this widget and nothing
    // here replaces it.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body, 1);
}

}   // namespace customization
