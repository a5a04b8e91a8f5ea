/*
 * Shows the cart as a panel of method buttons, a scrolling list, totals and action buttons,
 * brought up to date by refresh whenever the cart signals a change. refresh sets the method
 * buttons, picks the empty picture or the list, and calls syncRows, which rebuilds the frame if
 * needed and fits the deal and line tiles to the cart's lists. A tile knows its line by position
 * and sends edits to the cart by that index, so indexes must be renewed when rows shift. Most
 * parts remember what they last showed and skip equal updates. Dialogs and neighbouring screens
 * come from the navigation registry and may be absent.
 */
#include "ordering_module/cart/view/widgets/cart_content.h"

#include "ordering_module/cart/cart_provider.h"
#include "shared/navigation/app_registry.h"
#include "ordering_module/cart/view/widgets/active_order_kot_list.h"
#include "ordering_module/cart/view/widgets/cart_calculation_summary.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "ordering_module/cart/view/widgets/virtual_column.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Everything by value: the counter that asked may be replaced while the
// dialog is open; a row that left the cart meanwhile is not changed.
QCoro::Task<> askQuantity(QWidget *parent, int current, nav::Function<nav::Id::AskQuantity> ask,
                          std::function<void(int)> set, QPointer<QWidget> tile)
{
    auto asking = ask(parent, current);
    const std::optional<int> chosen = co_await std::move(asking);
    // A dismissed dialog gives no value. The set function holds a bare pointer to the tile, so it
    // may run only while the tile exists; it reads the tile's index when called, so a row that has
    // moved still changes its own line.
    if (chosen && tile)
        set(*chosen);
}

QString money(double amount)
{
    return CurrencyFormatter::toCurrency(amount);
}

// A row of the list, kept while its line or deal stays in the cart: a change
// of the line updates the widgets in place, and the row follows its line's
// position as lines above it come and go.
class CartTile : public QWidget {
public:
    CartTile(CartProvider &cart, int index, QWidget *parent) : QWidget(parent), m_cart(cart), m_index(index)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 2, 0, 2);
        m_column->setSpacing(2);
    }
    // The callbacks given to the counter read m_index when they run, so changing it here redirects
    // them without rewiring anything.
    void setIndex(int index) { m_index = index; }
    QString rowText() const { return m_row ? m_name + QLatin1Char('|') + m_row->amountText() : QString(); }
    QStringList detailTexts() const { return m_details; }

protected:
    // What a detail row shows, compared before any widget is made.
    struct Detail {
        QString label;
        QString value;
        std::optional<QString> price;
        std::function<void()> onRemove;
    };

    // With an unchanged name the row is kept and the actions passed in are dropped. The ones from
    // the first call stay good because they read the index and the stored model at call time. A
    // new name replaces the row and its counter.
    void setRow(const QString &name, const QString &amount, CartQuantityCounter::Actions actions)
    {
        if (m_row && name == m_name) {
            m_row->setAmount(amount);
            m_counter->refresh();
            return;
        }
        if (m_row) {
            m_column->removeWidget(m_row);
            // The change may have started from a tap inside this very row, so it is not deleted on
            // the spot. Hiding it keeps it from showing until the event loop deletes it.
            m_row->hide();
            m_row->deleteLater();
        }
        m_name = name;
        QWidget *parent = this;
        const auto ask = nav::registry().get<nav::Id::AskQuantity>();
        // Typing a number needs the shop setting, a dialog on offer and an action to receive the
        // result. If one is missing, the counter gets a null setQuantity.
        if (AppPref::getIsManualQuantity() && ask && actions.setQuantity) {
            // The box asks for the number; a dismissed dialog changes nothing.
            auto set = actions.setQuantity;
            const QPointer<QWidget> tile(this);
            actions.setQuantity = [parent, set, ask, tile](int current) {
                askQuantity(parent, current, ask, set, tile);
            };
        } else {
            actions.setQuantity = nullptr;
        }
        m_counter = new CartQuantityCounter(std::move(actions), this);
        m_row = new CartItemRow(name, m_counter, amount, this);
        // The row stays at position 0 and the details box at 1, so either can be replaced alone
        // without changing their order.
        m_column->insertWidget(0, m_row);
    }
    void setDetails(const QList<Detail> &details)
    {
        QStringList texts;
        for (const Detail &detail : details)
            texts << detail.label + detail.value;
        // Equal texts keep the present box and the remove actions in it; those also look up the
        // index when they run. The test for m_box makes the first call build a box even for an
        // empty list.
        if (m_box && texts == m_details)
            return;
        if (m_box) {
            m_column->removeWidget(m_box);
            m_box->hide();
            m_box->deleteLater();
        }
        m_details = texts;
        QList<CartDetailRow *> rows;
        for (const Detail &detail : details)
            rows << new CartDetailRow(detail.label, detail.value, detail.price, detail.onRemove);
        m_box = new CartDetailsBox(rows, this);
        m_column->insertWidget(1, m_box);
    }

    CartProvider &m_cart;
    int m_index;
    QVBoxLayout *m_column;
    CartItemRow *m_row = nullptr;
    CartQuantityCounter *m_counter = nullptr;
    CartDetailsBox *m_box = nullptr;
    QString m_name;
    QStringList m_details;
};

class LineTile : public CartTile {
public:
    using Model = CartItemModel;
    using CartTile::CartTile;

    const CartItemModel &shown() const { return m_line; }

    void show(const CartItemModel &line)
    {
        // Stored before setRow, because the counter reads the quantity from m_line through its
        // callback and would otherwise see the old one. It is also what syncCartTiles compares
        // with the cart next time.
        m_line = line;
        CartProvider *cart = &m_cart;
        setRow(line.orderItemName, money(line.subTotal),
               {[this] { return int(m_line.quantity); }, [this, cart] { cart->incrementItemByIndex(m_index); },
                [this, cart] { cart->decrementItemByIndex(m_index); },
                [this, cart](int q) { cart->updateItemQuantityByIndex(m_index, q); }});

        QList<Detail> rows;
        if (!line.itemNotes.isEmpty()) {
            // The only detail with a remove action: it writes an empty note to the line at the
            // tile's current index.
            rows << Detail{l10n::tr("menu_screen_note_label"), line.itemNotes, std::nullopt,
                           [this, cart] { cart->updateItemNoteByIndex(m_index, QString()); }};
        }
        // Shown only when both parts are present: weight 1.5 with unit kg reads "1.5 kg", while a
        // weight without a unit gives no row.
        if (!line.weight.isEmpty() && !line.unit.isEmpty())
            rows << Detail{l10n::tr("menu_screen_weight_label"), line.weight + QLatin1Char(' ') + line.unit, {}, {}};
        if (!line.orderSize.isEmpty()) {
            rows << Detail{l10n::tr("menu_screen_variant_label"),
                           line.orderSize,
                           QLatin1Char('(') + money(line.orderItemPrice) + QLatin1Char(')'),
                           {}};
        }
        for (const DisplayExtra &extra : line.getDisplayExtras())
            rows << Detail{extra.label + QStringLiteral(": "), extra.value, extra.price, {}};
        for (const DisplayExtra &pref : line.getDisplayPreferences())
            rows << Detail{pref.label + QStringLiteral(": "), pref.value, {}, {}};
        setDetails(rows);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Reached only by releases that no child widget has accepted, so a tap on a counter button
        // does not open the note dialog.
        QWidget::mouseReleaseEvent(event);
        const auto askNote = nav::registry().get<nav::Id::AskNote>();
        if (!AppPref::getIsItemNotes() || !askNote)
            return;
        // The returned task is not kept: a QCoro task starts at once and runs on after its handle
        // is gone.
        editNote(askNote);
    }

private:
    // The tile may go, or its line move, while the dialog is open.
    QCoro::Task<> editNote(nav::Function<nav::Id::AskNote> askNote)
    {
        const QList<CartItemModel> lines = m_cart.cartItems();
        if (m_index >= lines.size())
            co_return;
        const QPointer<QWidget> self(this);
        auto asking = askNote(this, lines.at(m_index).itemNotes);
        const std::optional<QString> note = co_await std::move(asking);
        if (!self || !note || m_index >= m_cart.cartItems().size())
            co_return;
        m_cart.updateItemNoteByIndex(m_index, *note);
    }

    CartItemModel m_line;
};

class DealTile : public CartTile {
public:
    using Model = CartDealModel;
    using CartTile::CartTile;

    const CartDealModel &shown() const { return m_deal; }

    void show(const CartDealModel &deal)
    {
        // Must be compared before m_deal is overwritten, or the items would always match. The flag
        // keeps the default deal from counting as one already shown.
        const bool sameItems = m_shownOnce && deal.items == m_deal.items;
        m_deal = deal;
        m_shownOnce = true;
        CartProvider *cart = &m_cart;
        setRow(deal.dealName, money(deal.subTotal()),
               {[this] { return m_deal.quantity; }, [this, cart] { cart->incrementDealByIndex(m_index); },
                [this, cart] { cart->decrementDealByIndex(m_index); },
                [this, cart](int q) { cart->updateDealQuantityByIndex(m_index, q); }});
        // A change of quantity or price alone ends here, so an opened item section stays open.
        if (sameItems)
            return;
        if (m_section) {
            for (QWidget *w : {static_cast<QWidget *>(m_section), m_body}) {
                m_column->removeWidget(w);
                w->hide();
                w->deleteLater();
            }
            // The old widgets live on only until the event loop deletes them. Clearing the
            // pointers matters when the new deal has no items, as the early return below would
            // leave them dangling.
            m_section = nullptr;
            m_body = nullptr;
            m_details.clear();
        }
        if (deal.items.isEmpty())
            return;
        // A collapsed section listing the chosen items.
        const qsizetype n = deal.items.size();
        m_section = new QToolButton(this);
        m_section->setObjectName(QStringLiteral("dealItemsToggle"));
        m_section->setCheckable(true);
        m_section->setAutoRaise(true);
        m_section->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_section->setText(
            l10n::fillTokens(l10n::tr(n >= 2 ? "order_detail_items_selected" : "order_detail_item_selected"),
                             {{"{count}", QString::number(n)}}));
        auto *body = new QWidget(this);
        m_body = body;
        auto *bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(8, 0, 0, 0);
        int position = 1;
        for (const CartDealItemModel &item : deal.items) {
            QList<CartDetailRow *> rows;
            // Numbering starts at 1, and a positive extra price is appended: the second item,
            // Fries, with an extra of 30 reads "2) Fries+" followed by 30 as money.
            QString title = QString::number(position++) + QStringLiteral(") ") + item.itemName;
            if (item.extraPrice > 0)
                title += QStringLiteral("+") + money(item.extraPrice);
            rows << new CartDetailRow(QString(), title);
            if (!item.sizeName.isEmpty())
                rows << new CartDetailRow(l10n::tr("menu_screen_variant_label"), item.sizeName);
            for (const orders::OrderCustomDescModel &desc : item.customDesc)
                rows << new CartDetailRow(desc.itemCustCategory + QStringLiteral(": "), desc.itemCustValues);
            // "Spice: Hot, Ice: None" gives two rows, Spice with Hot and Ice with None. Each piece
            // is cut at its first colon and trimmed. Pieces without a colon are skipped, which
            // also covers the single empty piece that splitting an empty string yields.
            for (const QString &piece : item.preferenceNames.split(QLatin1Char(','))) {
                const qsizetype colon = piece.indexOf(QLatin1Char(':'));
                if (colon < 0)
                    continue;
                rows << new CartDetailRow(piece.left(colon).trimmed() + QStringLiteral(": "),
                                          piece.mid(colon + 1).trimmed());
            }
            // Deals do not go through setDetails, so the texts that detailTexts returns are
            // gathered here; the list was cleared when the old section was removed.
            for (CartDetailRow *row : rows)
                m_details << row->text();
            bodyColumn->addWidget(new CartDetailsBox(rows, body));
        }
        // The toggle button starts unchecked, so the body must start hidden for the two to agree.
        // The explicit hide also keeps it closed when the tile itself is shown.
        body->setVisible(false);
        connect(m_section, &QToolButton::toggled, body, &QWidget::setVisible);
        m_column->addWidget(m_section);
        m_column->addWidget(body);
    }

private:
    CartDealModel m_deal;
    bool m_shownOnce = false;
    QToolButton *m_section = nullptr;
    QWidget *m_body = nullptr;
};

// Brings the tiles of one kind in line with the cart's list: rows equal at
// the top and the bottom stay untouched, rows in between are updated in
// place where both lists have one, and only the surplus is added or removed.
// A quantity change therefore touches one row, an added line makes one.
template<typename Tile>
void syncCartTiles(QList<QWidget *> &tiles, const QList<typename Tile::Model> &now, VirtualColumn *column, int base,
                   const std::function<Tile *()> &makeTile)
{
    const auto shownAt = [&tiles](qsizetype i) -> const typename Tile::Model & {
        // The cast holds because each list is filled by its own makeTile and contains one kind of
        // tile.
        return static_cast<Tile *>(tiles.at(i))->shown();
    };
    const qsizetype before = tiles.size();
    qsizetype front = 0;
    // Going from A, B, C to A, C: front is 1 and back is 1, which leaves one old row and no new
    // one in the middle. Only B's tile is removed, and C's tile moves from index 2 to 1.
    while (front < before && front < now.size() && shownAt(front) == now.at(front))
        ++front;
    qsizetype back = 0;
    // Both limits leave out the rows already matched at the top, so none is counted twice. From A,
    // A to A, front is 1 and back must stay 0, leaving one surplus tile to remove.
    while (back < before - front && back < now.size() - front
           && shownAt(before - 1 - back) == now.at(now.size() - 1 - back))
        ++back;
    const qsizetype oldMiddle = before - front - back;
    const qsizetype newMiddle = now.size() - front - back;
    const qsizetype kept = std::min(oldMiddle, newMiddle);
    for (qsizetype i = front; i < front + kept; ++i) {
        static_cast<Tile *>(tiles.at(i))->show(now.at(i));
        column->rowChanged(tiles.at(i));
    }
    for (qsizetype i = kept; i < oldMiddle; ++i) {
        // Each removal closes the gap, so the next surplus tile is at the same position. The
        // column lets go of the tile before its deletion is scheduled.
        QWidget *gone = tiles.takeAt(front + kept);
        column->removeRow(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = kept; i < newMiddle; ++i) {
        const qsizetype at = front + i;
        Tile *tile = makeTile();
        tile->setIndex(int(at));
        tile->show(now.at(at));
        tiles.insert(at, tile);
        // The column holds deals and lines in one sequence, and base is where this kind starts:
        // with two deals above, the line at index 1 goes in as row 3.
        column->insertRow(base + int(at), tile);
    }
    // With equal counts every tile keeps its position. Otherwise the tiles after the change have
    // shifted, and a stale index would send their edits to another line.
    if (oldMiddle != newMiddle) {
        for (qsizetype i = front; i < tiles.size(); ++i)
            static_cast<Tile *>(tiles.at(i))->setIndex(int(i));
    }
}

}   // namespace

CartContent::CartContent(CartProvider &cart, bool narrow, CartScrollPosition *scroll, std::function<void()> close,
                         QWidget *parent)
    : QWidget(parent), m_cart(cart), m_narrow(narrow), m_scrollPosition(scroll), m_close(std::move(close))
{
    setObjectName(QStringLiteral("cartContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    m_methods = new QWidget(this);
    auto *methodRow = new QHBoxLayout(m_methods);
    methodRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_methods);
    if (m_narrow && AppPref::getIsSeatWiseOrdering()) {
        if (const auto strip = nav::registry().get<nav::Id::SeatStrip>())
            column->addWidget(strip(this));
    }

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("cartHeaderRow"));
    auto *headerRow = new QHBoxLayout(header);
    auto *items = new QLabel(l10n::tr("menu_screen_items"), header);
    auto *qty = new QLabel(l10n::tr("menu_screen_qty"), header);
    qty->setAlignment(Qt::AlignCenter);
    auto *amount = new QLabel(l10n::tr("menu_screen_amount"), header);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ignoring the captions' own widths leaves the split to the stretch factors 4, 4 and 3,
    // whatever the length of the translated text.
    for (QLabel *caption : {items, qty, amount})
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(items, 4);
    headerRow->addWidget(qty, 4);
    headerRow->addWidget(amount, 3);
    column->addWidget(header);

    m_listArea = new QStackedWidget(this);
    m_emptyPicture = new QLabel(m_listArea);
    m_emptyPicture->setObjectName(QStringLiteral("emptyCartPicture"));
    m_emptyPicture->setAlignment(Qt::AlignCenter);
    m_emptyPicture->setPixmap(svgPixmap(QStringLiteral("assets/EmptyCart.svg"), QSize(160, 160)));
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wrap to the panel's width; the list never scrolls sideways, and
    // only the rows in view are laid out.
    m_list = new VirtualColumn(m_scroll);
    m_listArea->addWidget(m_emptyPicture);
    m_listArea->addWidget(m_scroll);
    column->addWidget(m_listArea, 1);
    // The position object belongs to the caller and is written through a plain pointer, so it must
    // outlive this panel. Without one, nothing is remembered.
    if (m_scrollPosition) {
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int value) { m_scrollPosition->offset = value; });
        // A scroll bar limits its value to its range, and a new list has no range until its rows
        // are laid out. The remembered offset is therefore applied when the range changes, not at
        // construction.
        connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) {
            if (m_scrollPosition && m_scroll->verticalScrollBar()->value() != m_scrollPosition->offset)
                m_scroll->verticalScrollBar()->setValue(m_scrollPosition->offset);
        });
    }

    if (m_narrow) {
        auto *add = new CartCustomButton(
            l10n::tr("menu_screen_add_item"),
            [this] {
                nav::registry().callIfOffered<nav::Id::ShowMenuTab>();
                if (m_close)
                    m_close();
            },
            theme::color(theme::kBrandTeal), 6, 12, this);
        add->setObjectName(QStringLiteral("addItemButton"));
        column->addWidget(add);
    }

    m_summary = new CartCalculationSummary(m_cart, this);
    column->addWidget(m_summary);
    if (const auto actionButtons = nav::registry().get<nav::Id::CartActionButtons>()) {
        // The factory may be absent or return null, so later uses of m_actions test it first.
        m_actions = actionButtons(m_narrow, this);
        if (m_actions)
            column->addWidget(m_actions);
    }

    connect(&m_cart, &CartProvider::changed, this, &CartContent::refresh);
    refresh();
}

CartContent::~CartContent() = default;

void CartContent::rebuildMethods()
{
    using orders::OrderMethod;
    const std::optional<OrderMethod> method = m_cart.selectedMethod();
    // The flag is needed because a cart with no method chosen equals the initial empty
    // m_shownMethod, and the buttons would never be made.
    if (m_methodsBuilt && method == m_shownMethod)
        return;
    m_methodsBuilt = true;
    m_shownMethod = method;
    auto *row = static_cast<QHBoxLayout *>(m_methods->layout());
    clearCartLayout(row);
    // With no method chosen, take away is highlighted, but nothing is written to the cart.
    const OrderMethod shown = method.value_or(OrderMethod::TakeAway);
    struct Choice {
        bool offered;
        const char *key;
        OrderMethod method;
    };
    const Choice choices[] = {{AppPref::getIsTakeAway(), "menu_screen_take_away", OrderMethod::TakeAway},
                              {AppPref::getIsDineIn(), "menu_screen_dine_in", OrderMethod::DineIn},
                              {AppPref::getIsHomeDelivery(), "menu_screen_delivery", OrderMethod::HomeDelivery}};
    for (const Choice &choice : choices) {
        if (!choice.offered)
            continue;
        auto *button = new QPushButton(l10n::tr(choice.key), m_methods);
        button->setObjectName(QStringLiteral("method_%1").arg(orders::orderMethodId(choice.method)));
        button->setCheckable(true);
        button->setChecked(shown == choice.method);
        // Equal shares of the panel's width; a label longer than its share
        // (a longer language's) takes what it needs from the others.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setProperty("variant", "toggle");
        const OrderMethod m = choice.method;
        connect(button, &QPushButton::clicked, this, [this, m, button] {
            // A click toggles a checkable button at once, so this puts the mark back to what the
            // cart holds until the cart changes. The button is not used after setSelectedMethod,
            // since the refresh that may follow can replace it.
            button->setChecked(m_cart.selectedMethod().value_or(OrderMethod::TakeAway) == m);
            const QPointer<CartContent> self(this);
            auto task = m_cart.setSelectedMethod(m);
            // The charge read is local; the table map follows a dine-in tap.
            QCoro::connect(std::move(task), this, [self, m] {
                if (self && m == OrderMethod::DineIn)
                    self->openTableMap();
            });
        });
        row->addWidget(button, 1);
    }
}

void CartContent::openTableMap()
{
    // Every dine-in tap opens the map, also with dine in already chosen; on
    // a phone the workspace shows its tables tab beneath it.
    const nav::Registry &registry = nav::registry();
    // Without a map on offer the tap does nothing more; the tables tab is not shown either.
    if (!registry.offers(nav::Id::OpenTableMap))
        return;
    if (m_narrow)
        registry.callIfOffered<nav::Id::ShowTablesTab>();
    registry.callIfOffered<nav::Id::OpenTableMap>(m_narrow);
}

void CartContent::rebuildFrame(bool placed, bool hasTiles)
{
    // Drops every tile and head row. With the tile lists empty, the syncCartTiles calls that
    // follow in syncRows make all tiles anew in the new frame, so this must run before them.
    for (QWidget *tile : rowWidgets()) {
        tile->hide();
        tile->deleteLater();
    }
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_list->clearFrame();
    m_dealTiles.clear();
    m_lineTiles.clear();
    // The old label was among the rows just scheduled for deletion, so the pointer must not
    // outlast them.
    m_chip = nullptr;
    if (placed) {
        auto *tickets = new ActiveOrderKotList(m_list);
        tickets->setOrder(m_cart.activeOrderForCart());
        m_tickets = tickets;
        m_rows << tickets;
        m_list->addHead(tickets);
    } else {
        m_tickets = nullptr;
    }
    if (hasTiles) {
        if (placed) {
            auto *group = new CartGroupContainer(theme::color(theme::kSuccessGreen), theme::color(theme::kSuccessGreen),
                                                 QStringLiteral("New"), {}, m_list);
            // The tag keeps its height; the rows are stacked over the frame.
            group->childColumn()->addStretch();
            const QMargins margins = group->childColumn()->contentsMargins();
            // The group is still empty, so its size hint is the tag plus the margins. If it asks
            // for 40 pixels with a bottom margin of 6, the rows begin 34 pixels down, just under
            // the tag.
            const int header = group->sizeHint().height() - margins.bottom();
            m_rows << group;
            m_list->setGroupFrame(group, QMargins(margins.left(), header, margins.right(), margins.bottom()));
        } else {
            m_chip = new QLabel(m_list);
            m_chip->setObjectName(QStringLiteral("cartCaption"));
            m_chip->setAlignment(Qt::AlignCenter);
            m_rows << m_chip;
            m_list->addHead(m_chip, true);
        }
    }
    // A new chip has no text yet, so the remembered method is forgotten to make updateCaption fill
    // it.
    m_captionMethod.reset();
    m_captionShown = false;
}

void CartContent::updateCaption()
{
    const std::optional<orders::OrderMethod> method = m_cart.selectedMethod();
    if (m_captionShown && method == m_captionMethod)
        return;
    m_captionShown = true;
    m_captionMethod = method;
    // Cleared before the chip is tested, so captionText returns an empty string when there is no
    // chip, as with a placed order.
    m_caption.clear();
    if (!m_chip)
        return;
    if (m_cart.selectedMethod() == orders::OrderMethod::DineIn) {
        // The cart's table number and one person stand in when no selected table is on offer.
        std::pair<QString, int> table{m_cart.seatTableNo(), 1};
        if (const auto selected = nav::registry().get<nav::Id::SelectedTable>())
            table = selected();
        m_caption = l10n::tr("order_detail_table") + QStringLiteral(": ") + table.first + QStringLiteral(" (")
                    + l10n::tr("real_time_offer_no_of_person") + QStringLiteral(": ") + QString::number(table.second)
                    + QLatin1Char(')');
    } else {
        m_caption = l10n::tr("order_detail_new_order");
    }
    m_chip->setText(m_caption);
}

void CartContent::syncRows()
{
    const QList<CartDealModel> deals = m_cart.dealCartItems();
    const QList<CartItemModel> lines = m_cart.cartItems();
    const std::optional<orders::ActiveOrderModel> order = m_cart.activeOrderForCart();
    const bool hasTiles = !deals.isEmpty() || !lines.isEmpty();
    // Two absent orders count as the same, one absent and one present as different, and two
    // present ones are compared by value with the copy kept from the last rebuild.
    const bool sameOrder = order ? m_shownOrder && *m_shownOrder == *order : !m_shownOrder;
    if (!m_frameBuilt || !sameOrder || hasTiles != m_frameHasTiles) {
        m_frameBuilt = true;
        m_frameHasTiles = hasTiles;
        m_shownOrder = order ? std::make_unique<orders::ActiveOrderModel>(*order) : nullptr;
        rebuildFrame(order.has_value(), hasTiles);
    }
    updateCaption();

    CartProvider &cart = m_cart;
    VirtualColumn *list = m_list;
    syncCartTiles<DealTile>(m_dealTiles, deals, list, 0, [&cart, list] { return new DealTile(cart, 0, list); });
    // Lines start after the deals, so the deal tiles must be synced first for their count to be
    // right. The index 0 given to a new tile is replaced before its first show.
    syncCartTiles<LineTile>(m_lineTiles, lines, list, int(m_dealTiles.size()),
                            [&cart, list] { return new LineTile(cart, 0, list); });
    m_list->layoutRows();
    onRowCountChanged(int(lines.size() + deals.size()));
}

void CartContent::onRowCountChanged(int count)
{
    const std::optional<int> previous = m_lastRowCount;
    m_lastRowCount = count;
    // Only growth scrolls to the end: from 2 rows to 3 does, from 3 to 2 or a mere quantity change
    // does not. The first call only records the count, so opening a filled cart does not jump past
    // a remembered offset.
    if (!previous || count <= *previous)
        return;
    const QPointer<QScrollArea> scroll(m_scroll);
    // Deferred to the event loop so that the scroll bar's maximum can take in the new row before
    // it is read.
    QTimer::singleShot(0, this, [scroll] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
}

void CartContent::refresh()
{
    rebuildMethods();
    const bool empty = m_cart.isCartItemsEmpty();
    const bool placed = !m_cart.isActiveOrderEmpty();
    // The picture needs both an empty cart and no placed order. With an order placed and nothing
    // new added, the list shows its tickets, the totals are hidden and the action buttons stay.
    m_listArea->setCurrentWidget(empty && !placed ? static_cast<QWidget *>(m_emptyPicture) : m_scroll);
    syncRows();

    m_summary->setVisible(!empty);
    if (m_actions)
        m_actions->setVisible(!(empty && !placed));
}

bool CartContent::showsEmptyPicture() const
{
    return m_listArea->currentWidget() == m_emptyPicture;
}

QStringList CartContent::methodLabels() const
{
    QStringList labels;
    for (QPushButton *b : m_methods->findChildren<QPushButton *>()) {
        // findChildren can also return buttons taken out of the layout but not yet destroyed; only
        // those still in it count.
        if (m_methods->layout()->indexOf(b) >= 0)
            labels << b->text();
    }
    return labels;
}

QString CartContent::selectedMethodLabel() const
{
    for (QPushButton *b : m_methods->findChildren<QPushButton *>()) {
        if (m_methods->layout()->indexOf(b) >= 0 && b->isChecked())
            return b->text();
    }
    return {};
}

QList<QWidget *> CartContent::rowWidgets() const
{
    // Deals come before lines, as in the column. Row numbers given to detailTexts follow this
    // order: with two deals, row 2 is the first line.
    return m_dealTiles + m_lineTiles;
}

QStringList CartContent::rowTexts() const
{
    QStringList texts;
    for (QWidget *tile : rowWidgets())
        texts << static_cast<CartTile *>(tile)->rowText();
    return texts;
}

QStringList CartContent::detailTexts(int row) const
{
    const QList<QWidget *> tiles = rowWidgets();
    if (row < 0 || row >= tiles.size())
        return {};
    return static_cast<CartTile *>(tiles.at(row))->detailTexts();
}

QString CartContent::captionText() const
{
    return m_caption;
}
