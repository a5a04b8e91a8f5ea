/*
 * Shows the menu's items or deals as a grid of cards and decides what a tap on one does.
 * MenuItemGridView compares a key of everything it depends on with the last one and rebuilds only
 * when they differ; rebuild() turns the menu's data into card sources, and placeCards() reuses or
 * creates the cards and lays them out. A tap goes from MenuItemCard through its stored function to
 * handleItemTap() or handleDealTap(). These add to the cart or open a dialog through the
 * navigation registry, and each dialog is checked for with offers() before it is called.
 */
#include "ordering_module/menu/view/widgets/menu_item_grid.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "ordering_module/menu/view/widgets/category_widgets.h"
#include "ordering_module/menu/view/widgets/menu_picture.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/custom_colors.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace menu {

namespace {

// The price on a strip of the colour the owner picked freely (a stored hex
// value, not one of the program's own): painted here, the rest of its look
// comes from the style sheet.
class PriceStrip : public QLabel {
public:
    PriceStrip(const QString &text, const QColor &fill, QWidget *parent) : QLabel(text, parent), m_fill(fill)
    {
        setProperty("role", "priceStrip");
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        // The painter has to end before the base class paints, because QLabel opens its own
        // painter on the same widget. The order also puts the text over the fill.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_fill;
};

// A scale reading at or below this counts as no weight, so an empty scale leads to the weight
// dialog and not to a cart line of almost zero.
constexpr double kMinScaleReadingKg = 0.0001;

// A tap whose dialog (weight, options, open price, deal) is not built in
// this program says so instead of doing nothing.
ItemTapOutcome notOfferedHere()
{
    // Returns the outcome as well, so that a caller can show the message and leave in one
    // statement.
    CustomToast::showFailedCustomToast(l10n::tr("menu_screen_item_cannot_be_added_here_yet"));
    return ItemTapOutcome::notOffered;
}

}   // namespace

QWidget *menuSectionHeader(const QString &title, QWidget *parent)
{
    // The row holds a small coloured bar and the title, which takes the remaining width. The bar
    // is an empty label that gets its look from its role in the style sheet.
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("menuSectionHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *bar = new QLabel(row);
    bar->setFixedSize(4, 18);
    bar->setProperty("role", "sectionMark");
    auto *label = new QLabel(title, row);
    label->setObjectName(QStringLiteral("menuSectionTitle"));
    AppTextStyles::header(16).applyTo(label);
    layout->addWidget(bar);
    layout->addWidget(label, 1);
    return row;
}

int crossAxisCount(double windowWidth)
{
    // The limits are exclusive and tested from the widest down: 1201 gives 5 columns, while
    // exactly 1200 gives 4. The result is never below 2, and placeCards() relies on it being above
    // zero.
    if (windowWidth > 1350)
        return 6;
    if (windowWidth > 1200)
        return 5;
    if (windowWidth > 900)
        return 4;
    if (windowWidth > 600)
        return 3;
    return 2;
}

double weightForUnit(double kilograms, const std::optional<QString> &unit)
{
    // Case and outer spaces in the unit do not matter. A reading of 0.25 gives 250 for " gm " and
    // stays 0.25 for any other unit or none.
    const QString u = unit.value_or(QString()).trimmed().toUpper();
    const bool grams = u == QLatin1String("GM") || u == QLatin1String("G") || u == QLatin1String("GRAM")
                       || u == QLatin1String("GRAMS");
    return grams ? kilograms * 1000 : kilograms;
}

ItemTapOutcome handleItemTap(const MenuItemModel &item, CartProvider &cart, const nav::Registry &registry)
{
    using nav::Id;
    // The order of the tests decides between overlapping kinds of item. Sold out comes before
    // everything, a weighed item never reaches the options dialog, and an open price is asked for
    // only when the item has no customization. What passes all of them goes to the cart as it is.
    if (item.isSoldOut()) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_out_of_stock"));
        return ItemTapOutcome::refusedSoldOut;
    }
    if (item.isItemContainWeight()) {
        const double unitPrice = item.price.value_or(0);
        // An item is weighed without a dialog when a scale is registered and gives a usable
        // reading. With no scale, no reading or one that is too small, the weight dialog takes
        // over.
        const std::optional<double> reading =
            registry.offers(Id::ScaleReadingKg) ? registry.call<Id::ScaleReadingKg>() : std::nullopt;
        if (reading && *reading > kMinScaleReadingKg) {
            const double weight = weightForUnit(*reading, item.unit);
            // The price applies to the item's own unit, so the weight is converted first. A
            // reading of 0.25 for an item in grams at 0.02 gives a weight of 250 and an amount of
            // 5.
            cart.addToCart(item.copyWith(weight * unitPrice, unitPrice, AppUtils::formatWeight(weight)));
            return ItemTapOutcome::addedToCart;
        }
        if (!registry.offers(Id::OpenWeightDialog))
            return notOfferedHere();
        // The dialog may answer after this function has returned. The callback therefore owns a
        // copy of the item and watches the cart through a QPointer, which turns null if the cart
        // is destroyed; the answer is then dropped.
        QPointer<CartProvider> target(&cart);
        registry.call<Id::OpenWeightDialog>(item, [target, item](double amount, double weight, double price) {
            if (target)
                target->addToCart(item.copyWith(amount, price, AppUtils::formatWeight(weight)));
        });
        return ItemTapOutcome::openedWeight;
    }
    // The dialog gets the item and three flags saying which of sizes, choices and extras it has.
    // Adding to the cart is not done here, unlike in the two dialogs with a callback.
    if (!item.itemWithoutAnyCustomization()) {
        if (!registry.offers(Id::OpenAddOn))
            return notOfferedHere();
        registry.call<Id::OpenAddOn>(item, item.isVariantAvailable(), item.isChoicesAvailable(),
                                     item.isCustomizationAvailable());
        return ItemTapOutcome::openedAddOn;
    }
    if (item.openPrice.value_or(0) == 1) {
        if (!registry.offers(Id::OpenOpenPrice))
            return notOfferedHere();
        // Guarded like the weight dialog above. The entered price serves as both the amount and
        // the unit price, since no weight is involved.
        QPointer<CartProvider> target(&cart);
        registry.call<Id::OpenOpenPrice>(item.itemName.value_or(QString()), item.price.value_or(0),
                                         [target, item](double price) {
                                             if (target)
                                                 target->addToCart(item.copyWith(price, price));
                                         });
        return ItemTapOutcome::openedOpenPrice;
    }
    cart.addToCart(item);
    return ItemTapOutcome::addedToCart;
}

bool handleDealTap(const MenuDealModel &deal, const nav::Registry &registry)
{
    // Returns whether the deal was opened; on false the user has already seen the toast.
    if (!registry.offers(nav::Id::OpenDeal)) {
        notOfferedHere();
        return false;
    }
    registry.call<nav::Id::OpenDeal>(deal);
    return true;
}

CardDisplay CardDisplay::fromPrefs()
{
    // Takes a snapshot of the card preferences. It becomes part of the grid's key, so a changed
    // preference shows at the next refresh. The image preference is stored as text, and only
    // exactly "true" turns images on.
    CardDisplay display;
    display.fixedSize = AppPref::getIsFixedItemCard();
    display.showImage = AppPref::getIsItemImage() == QLatin1String("true");
    display.showPrice = AppPref::getIsItemPrice();
    display.showDefaultImage = AppPref::getIsItemDefaultImage();
    display.nameFontSize = AppPref::getItemNameFontSize();
    return display;
}

bool MenuItemCard::hasImage(const QString &imageFileName)
{
    const QString name = imageFileName.trimmed();
    // The text "null" counts as no picture, just like an empty or blank name.
    return !name.isEmpty() && name != QLatin1String("null");
}

MenuItemCard::MenuItemCard(const QString &displayName, double price, const QString &imageFileName,
                           std::function<void()> onTap, bool veg, bool soldOut, const CardDisplay &display,
                           bool dealCard, QWidget *parent)
    : QPushButton(parent), m_onTap(std::move(onTap)), m_soldOut(soldOut)
{
    setObjectName(QStringLiteral("menuItemCard"));
    setProperty("soldOut", soldOut);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto *marks = new QHBoxLayout;
    if (soldOut) {
        auto *badge = new QLabel(l10n::tr("menu_screen_out_of_stock"), this);
        badge->setObjectName(QStringLiteral("soldOutBadge"));
        marks->addWidget(badge);
    }
    marks->addStretch(1);
    auto *vegMark = new QLabel(this);
    vegMark->setObjectName(veg ? QStringLiteral("vegMark") : QStringLiteral("nonVegMark"));
    vegMark->setFixedSize(14, 14);
    vegMark->setPixmap(svgPixmap(veg ? QStringLiteral("assets/vegIcon.svg") : QStringLiteral("assets/non_veg.svg"),
                                 QSize(14, 14), std::nullopt, devicePixelRatioF()));
    marks->addWidget(vegMark);
    column->addLayout(marks);

    // The picture area exists only with images switched on, and then for a card with a file name
    // or when the default picture is allowed. A card without either keeps just its name and price.
    m_hasImageArea = display.showImage && (hasImage(imageFileName) || display.showDefaultImage);
    if (m_hasImageArea) {
        const bool named = hasImage(imageFileName);
        const auto fallback =
            display.showDefaultImage ? MenuPicture::Fallback::defaultImage : MenuPicture::Fallback::nothing;
        // A named picture falls back to the default one or to nothing, as the preference says. A
        // card without a name gets here only when the default picture is allowed, so it asks for
        // that directly.
        auto *picture =
            new MenuPicture(named ? imageFileName : QString(), dealCard ? PictureFolder::deals : PictureFolder::items,
                            named ? fallback : MenuPicture::Fallback::defaultImage, this);
        picture->setObjectName(QStringLiteral("itemImageArea"));
        picture->setFixedHeight(90);
        picture->setRedBorder(soldOut);
        column->addWidget(picture);
    } else if (display.fixedSize) {
        column->addStretch(1);
    }

    auto *name = new QLabel(displayName, this);
    name->setObjectName(QStringLiteral("itemName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = name->font();
    // Rounded and kept at 1 or more, because QFont does not accept a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(display.nameFontSize)));
    name->setFont(font);
    // With a fixed card size and no picture, the name gets a constant height, so that short and
    // long names give cards of equal height.
    if (!m_hasImageArea && display.fixedSize)
        name->setFixedHeight(70);
    column->addWidget(name);

    if (display.showPrice) {
        if (display.fixedSize)
            column->addStretch(1);
        const QString priceText = CurrencyFormatter::toCurrency(price);
        // The owner's colour is used only while images are switched off. With images on the price
        // is a plain label, even on a card that has no picture.
        QLabel *priceLabel = display.showImage ? new QLabel(priceText, this)
                                               : new PriceStrip(priceText, CustomColors::itemCardColor(), this);
        priceLabel->setObjectName(QStringLiteral("itemPrice"));
        priceLabel->setAlignment(Qt::AlignCenter);
        priceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(priceLabel);
    }
    // Lets clicks pass through every label, including the badge and the veg mark, to the button
    // beneath. It runs after all the labels have been created, so one added below this loop would
    // swallow clicks.
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QPushButton::clicked, this, &MenuItemCard::handleOnTap);
}

// A button sizes itself by its text; the card is as tall as its content.
QSize MenuItemCard::sizeHint() const
{
    // Asks the layout, whose total hints include the margins. The height-for-width methods below
    // do the same, so that a name that wraps makes its card taller.
    return layout()->totalSizeHint();
}

QSize MenuItemCard::minimumSizeHint() const
{
    return layout()->totalMinimumSize();
}

bool MenuItemCard::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int MenuItemCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void MenuItemCard::setOnTap(std::function<void()> onTap)
{
    // Lets placeCards() keep a card whose look is unchanged while its tap works with the newest
    // copy of the item or deal.
    m_onTap = std::move(onTap);
}

void MenuItemCard::handleOnTap()
{
    // The card refuses by itself, before the stored function runs. The flag is fixed at
    // construction; a change of it alters the card's look text in placeCards(), which then makes a
    // new card.
    if (m_soldOut) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_out_of_stock"));
        return;
    }
    if (m_onTap)
        m_onTap();
}

MenuItemGridView::MenuItemGridView(MenuProvider &menu, CartProvider &cart, QWidget *parent)
    : QWidget(parent), m_menu(menu), m_cart(cart)
{
    setObjectName(QStringLiteral("menuItemGrid"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // This holder stays for the whole life of the view. rebuild() only takes it out of the layout
    // and puts it back, which is what allows cards to survive a rebuild.
    m_cardGrid = new QWidget(this);
    m_cardGrid->setObjectName(QStringLiteral("menuCardGrid"));
    m_cardGrid->hide();
    connect(&m_menu, &MenuProvider::changed, this, &MenuItemGridView::refresh);
    refresh();
}

MenuItemGridView::Key MenuItemGridView::currentKey() const
{
    // Everything that should cause a rebuild has to be in this key, as refresh() skips the work
    // when it equals the last one. The column count stands in for the window width, so that
    // resizing within one range of widths changes nothing.
    Key key;
    key.searchKey = m_menu.searchKey();
    key.display = CardDisplay::fromPrefs();
    key.dealsView = m_menu.isDealsView();
    key.columns = crossAxisCount(Responsive::windowWidth(this));
    key.menuRevision = m_menu.menuRevision();
    return key;
}

void MenuItemGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void MenuItemGridView::refresh()
{
    const Key key = currentKey();
    if (m_lastKey && *m_lastKey == key)
        return;
    // Stored before rebuilding, so a refresh that arrives during the rebuild with the same key
    // returns at once.
    m_lastKey = key;
    rebuild(key);
}

void MenuItemGridView::rebuild(const Key &key)
{
    ++m_rebuilds;
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // Hidden at once: out of the layout, a widget waiting for its
        // deletion would stay painted where it was, over the new content.
        if (QWidget *w = item->widget(); w && w != m_cardGrid) {
            w->hide();
            // Not deleted directly, because the rebuild may have been started by a click on this
            // very widget, such as a sub-category card whose navigation changed the menu.
            w->deleteLater();
        }
        // The layout item is freed in every case, including the one of m_cardGrid, whose widget
        // lives on.
        delete item;
    }
    m_cardGrid->hide();
    const CardDisplay &display = key.display;
    QList<CardSource> sources;
    if (key.dealsView) {
        const QList<MenuDealModel> deals = m_menu.getFilteredDeals();
        for (const MenuDealModel &deal : deals) {
            auto onTap = [deal] { handleDealTap(deal, nav::registry()); };
            // The prefix keeps deal 7 and item 7 apart when placeCards() compares looks. Deals are
            // passed as never sold out.
            sources << CardSource{QStringLiteral("deal %1").arg(deal.dealId.value_or(0)),
                                  deal.dealName.value_or(QString()),
                                  deal.dealPrice.value_or(0),
                                  deal.dealImage.value_or(QString()),
                                  onTap,
                                  DealProvider::isVeg(deal),
                                  false};
        }
        // Called for an empty list as well, since this is what removes the cards of the previous
        // view.
        placeCards(sources, key.columns, display, true);
        if (deals.isEmpty()) {
            m_layout->addWidget(buildEmptyState(), 1);
            return;
        }
        m_layout->addWidget(m_cardGrid);
        m_cardGrid->show();
        m_layout->addStretch(1);
        return;
    }
    const QList<MenuItemModel> items = m_menu.getFilteredItems();
    const QList<MenuCategoryModel> subCategories = m_menu.visibleSubCategories();
    const bool open = m_menu.canGoBack();
    if (open) {
        MenuProvider *menu = &m_menu;
        m_layout->addWidget(new BreadcrumbNavigationBar(
            m_menu.breadcrumb(), [menu] { menu->navigateBack(); },
            [menu](int level) { menu->jumpToBreadcrumbLevel(level); }, this));
        m_layout->addSpacing(12);
    }
    if (!subCategories.isEmpty()) {
        m_layout->addWidget(menuSectionHeader(l10n::tr("menu_screen_categories"), this));
        QList<QWidget *> cards;
        MenuProvider *menu = &m_menu;
        for (const MenuCategoryModel &category : subCategories) {
            cards << new SubCategoryCard(category.categryName.value_or(QString()),
                                         category.categryImage.value_or(QString()),
                                         [menu, category] { menu->navigateToSubCategory(category); });
        }
        auto *grid = new QWidget(this);
        auto *gridLayout = new QGridLayout(grid);
        gridLayout->setSpacing(10);
        gridLayout->setContentsMargins(0, 6, 0, 6);
        // Integer division gives one column per 180 pixels, so a width of 800 gives 4. Below 180
        // it would give 0, and the lower limit of 1 prevents a division by zero in the loop.
        const int columns = qMax(1, int(width() / 180));
        for (int i = 0; i < cards.size(); ++i) {
            cards[i]->setParent(grid);
            gridLayout->addWidget(cards[i], i / columns, i % columns);
        }
        // The empty column after the last one takes the spare width and keeps the cards together
        // at the left.
        gridLayout->setColumnStretch(columns, 1);
        m_layout->addWidget(grid);
        if (!items.isEmpty())
            m_layout->addSpacing(16);
    }
    CartProvider *cart = &m_cart;
    for (const MenuItemModel &item : items) {
        auto onTap = [cart, item] { handleItemTap(item, *cart, nav::registry()); };
        sources << CardSource{QStringLiteral("item %1").arg(item.itemId.value_or(0)),
                              item.itemName.value_or(QString()),
                              item.getEffectivePrice(),
                              item.itemImage.value_or(QString()),
                              onTap,
                              item.isVeg.value_or(0) == 1,
                              item.isSoldOut()};
    }
    placeCards(sources, key.columns, display, false);
    if (!items.isEmpty()) {
        // The heading sets the items apart from what stands above them. At the top level without
        // sub-categories there is nothing above, so it is left out.
        if (!subCategories.isEmpty() || open)
            m_layout->addWidget(menuSectionHeader(l10n::tr("menu_screen_items"), this));
        m_layout->addWidget(m_cardGrid);
        m_cardGrid->show();
    }
    // A level that has sub-categories but no items is not empty, since the user can go on from
    // here.
    if (items.isEmpty() && subCategories.isEmpty()) {
        m_layout->addWidget(buildEmptyState(), 1);
        return;
    }
    m_layout->addStretch(1);
}

// A card that shows exactly what its item would show is kept, with the new
// item behind its tap; only the others are made anew.
void MenuItemGridView::placeCards(const QList<CardSource> &sources, int columns, const CardDisplay &display,
                                  bool dealCards)
{
    // The old cards move into a pool from which matching ones are taken back. Whatever is left in
    // it at the end is no longer needed and gets deleted.
    QList<ShownCard> pool = std::move(m_cards);
    m_cards.clear();
    // The look text does not contain the display settings, so a card made under other settings
    // could match wrongly. A change of them therefore empties the whole pool.
    if (!(display == m_cardsDisplay)) {
        for (const ShownCard &shown : std::as_const(pool)) {
            shown.card->hide();
            shown.card->deleteLater();
        }
        pool.clear();
        m_cardsDisplay = display;
    }
    for (const CardSource &source : sources) {
        // Joins all that is visible on a card. The separator character keeps neighbouring fields
        // from running together, as "ab" with "c" would otherwise equal "a" with "bc". 17 digits
        // keep different prices different, and the last number packs both flags: 1 is veg, 2 is
        // sold out, 3 is both.
        const QString look = source.key + QChar(0x1f) + source.name + QChar(0x1f)
                             + QString::number(source.price, 'g', 17) + QChar(0x1f) + source.image + QChar(0x1f)
                             + QString::number(int(source.veg) + 2 * int(source.soldOut));
        const auto same =
            std::find_if(pool.begin(), pool.end(), [&look](const ShownCard &c) { return c.look == look; });
        if (same != pool.end()) {
            same->card->setOnTap(source.onTap);
            m_cards << *same;
            // Taken out of the pool so that a second source with the same look gets a card of its
            // own, and so that the clean-up below spares this one.
            pool.erase(same);
            continue;
        }
        auto *card = new MenuItemCard(source.name, source.price, source.image, source.onTap, source.veg, source.soldOut,
                                      display, dealCards, m_cardGrid);
        if (display.fixedSize)
            card->setMaximumWidth(170);
        m_cards << ShownCard{look, card};
    }
    for (const ShownCard &shown : std::as_const(pool)) {
        shown.card->hide();
        shown.card->deleteLater();
    }

    // A fresh layout: the old one's rows and column stretches would linger.
    delete m_cardGrid->layout();
    // Deleting the old layout left the cards alone, as they belong to m_cardGrid. Here they fill
    // rows in order: with 4 columns, index 7 goes to row 1, column 3.
    if (display.fixedSize) {
        auto *layout = new QGridLayout(m_cardGrid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(10);
        layout->setVerticalSpacing(10);
        for (int i = 0; i < m_cards.size(); ++i) {
            layout->addWidget(m_cards.at(i).card, i / columns, i % columns);
            m_cards.at(i).card->show();
        }
        for (int c = 0; c < columns; ++c)
            layout->setColumnStretch(c, 1);
        return;
    }
    // Staggered: each card goes to the column that is shortest so far.
    auto *row = new QHBoxLayout(m_cardGrid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QList<QVBoxLayout *> stacks;
    QList<int> heights(columns, 0);
    for (int c = 0; c < columns; ++c) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(8);
        row->addLayout(stack, 1);
        stacks << stack;
    }
    for (const ShownCard &shown : std::as_const(m_cards)) {
        // Columns share the width equally, whatever their cards' texts.
        shown.card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The first of equally short columns wins. With two columns and card heights of 100, 60
        // and 50, the first card goes to column 0 (now 108), the second to column 1 (68) and the
        // third to column 1 again (126), so a fourth would go to column 0.
        const int shortest = int(std::min_element(heights.begin(), heights.end()) - heights.begin());
        stacks[shortest]->addWidget(shown.card);
        // Adds the height the card asks for, as the final one is not known before the layout runs.
        // The 8 matches the spacing of the stacks.
        heights[shortest] += shown.card->sizeHint().height() + 8;
        shown.card->show();
    }
    for (QVBoxLayout *stack : std::as_const(stacks))
        stack->addStretch(1);
}

int MenuItemGridView::staggeredColumnOf(const MenuItemCard *card) const
{
    // Fixed-size cards sit in a QGridLayout, for which this cast gives null. The answer is then
    // -1, the same as for a card that is in none of the columns.
    const auto *row = qobject_cast<QHBoxLayout *>(m_cardGrid->layout());
    if (!row)
        return -1;
    for (int c = 0; c < row->count(); ++c) {
        if (auto *stack = qobject_cast<QVBoxLayout *>(row->itemAt(c)->layout()); stack && stack->indexOf(card) >= 0)
            return c;
    }
    return -1;
}

QWidget *MenuItemGridView::buildEmptyState()
{
    // A menu with items says only that this view has none.
    if (!m_menu.allItems().isEmpty() || !m_menu.getFilteredDeals().isEmpty()) {
        auto *none = new QLabel(l10n::tr("menu_screen_no_item_found"), this);
        none->setObjectName(QStringLiteral("menuNoItemFound"));
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    auto *empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("menuEmptyState"));
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto *title = new QLabel(l10n::tr("order_detail_your_menu_is_empty"), empty);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("order_detail_add_items_and_subcategories_to_start_taking_orders"), empty);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // The button appears only for an admin login and when a screen for managing the menu is
    // registered.
    if (AppPref::getIsAdminLogin() && nav::registry().offers(nav::Id::ManageMenu)) {
        auto *manage = new QPushButton(l10n::tr("order_detail_go_to_manage_menu"), empty);
        manage->setObjectName(QStringLiteral("goToManageMenu"));
        connect(manage, &QPushButton::clicked, this, [] {
            // The registry is asked again at the time of the click, and a null screen is not
            // pushed.
            if (const auto manage = nav::registry().get<nav::Id::ManageMenu>()) {
                if (QWidget *screen = manage())
                    navigatorKey().push(screen);
            }
        });
        column->addWidget(manage, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return empty;
}

}   // namespace menu
