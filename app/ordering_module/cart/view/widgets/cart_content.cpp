#include "ordering_module/cart/view/widgets/cart_content.h"

#include "ordering_module/cart/cart_provider.h"
#include "shared/navigation/app_registry.h"
#include "ordering_module/cart/view/widgets/cart_calculation_summary.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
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

namespace {

QString teal()
{
    return theme::color(theme::kBrandTeal).name();
}

QString money(double amount)
{
    return CurrencyFormatter::toCurrency(amount);
}

// A row of the list: rebuilt in place when its line or deal changes.
class CartTile : public QWidget {
public:
    CartTile(CartProvider &cart, int index, QWidget *parent) : QWidget(parent), m_cart(cart), m_index(index)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 2, 0, 2);
        m_column->setSpacing(2);
    }
    virtual void refresh() = 0;
    QString rowText() const { return m_row ? m_name + QLatin1Char('|') + m_row->amountText() : QString(); }
    QStringList detailTexts() const { return m_details; }

protected:
    void setRow(const QString &name, const QString &amount, CartQuantityCounter::Actions actions)
    {
        if (m_row && name == m_name) {
            m_row->setAmount(amount);
            m_counter->refresh();
            return;
        }
        if (m_row) {
            m_row->hide();
            m_row->deleteLater();
        }
        m_name = name;
        QWidget *parent = this;
        const auto ask = nav::registry().get<nav::Id::AskQuantity>();
        if (AppPref::getIsManualQuantity() && ask && actions.setQuantity) {
            // The box asks for the number; a dismissed dialog changes nothing.
            auto set = actions.setQuantity;
            actions.setQuantity = [parent, set, ask](int current) {
                if (const std::optional<int> chosen = ask(parent, current))
                    set(*chosen);
            };
        } else {
            actions.setQuantity = nullptr;
        }
        m_counter = new CartQuantityCounter(std::move(actions), this);
        m_row = new CartItemRow(name, m_counter, amount, this);
        m_column->insertWidget(0, m_row);
    }
    void setDetails(QList<CartDetailRow *> rows)
    {
        QStringList texts;
        for (CartDetailRow *row : rows)
            texts << row->text();
        if (m_box && texts == m_details) {
            qDeleteAll(rows);
            return;
        }
        if (m_box) {
            m_box->hide();
            m_box->deleteLater();
        }
        m_details = texts;
        m_box = new CartDetailsBox(rows, this);
        m_column->addWidget(m_box);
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
    using CartTile::CartTile;

    void refresh() override
    {
        const QList<CartItemModel> lines = m_cart.cartItems();
        if (m_index >= lines.size())
            return;
        const CartItemModel line = lines.at(m_index);
        CartProvider *cart = &m_cart;
        const int i = m_index;
        setRow(line.orderItemName, money(line.subTotal),
               {[cart, i] {
                    const QList<CartItemModel> now = cart->cartItems();
                    return i < now.size() ? int(now.at(i).quantity) : 0;
                },
                [cart, i] { cart->incrementItemByIndex(i); }, [cart, i] { cart->decrementItemByIndex(i); },
                [cart, i](int q) { cart->updateItemQuantityByIndex(i, q); }});

        QList<CartDetailRow *> rows;
        if (!line.itemNotes.isEmpty()) {
            rows << new CartDetailRow(QStringLiteral("Note: "), line.itemNotes, std::nullopt,
                                      [cart, i] { cart->updateItemNoteByIndex(i, QString()); });
        }
        if (!line.weight.isEmpty() && !line.unit.isEmpty())
            rows << new CartDetailRow(QStringLiteral("Weight: "), line.weight + QLatin1Char(' ') + line.unit);
        if (!line.orderSize.isEmpty()) {
            rows << new CartDetailRow(QStringLiteral("Variant: "), line.orderSize,
                                      QLatin1Char('(') + money(line.orderItemPrice) + QLatin1Char(')'));
        }
        for (const DisplayExtra &extra : line.getDisplayExtras())
            rows << new CartDetailRow(extra.label + QStringLiteral(": "), extra.value, extra.price);
        for (const DisplayExtra &pref : line.getDisplayPreferences())
            rows << new CartDetailRow(pref.label + QStringLiteral(": "), pref.value);
        setDetails(rows);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        const auto askNote = nav::registry().get<nav::Id::AskNote>();
        if (!AppPref::getIsItemNotes() || !askNote)
            return;
        const QList<CartItemModel> lines = m_cart.cartItems();
        if (m_index >= lines.size())
            return;
        if (const std::optional<QString> note = askNote(this, lines.at(m_index).itemNotes))
            m_cart.updateItemNoteByIndex(m_index, *note);
    }
};

class DealTile : public CartTile {
public:
    using CartTile::CartTile;

    void refresh() override
    {
        const QList<CartDealModel> deals = m_cart.dealCartItems();
        if (m_index >= deals.size())
            return;
        const CartDealModel deal = deals.at(m_index);
        CartProvider *cart = &m_cart;
        const int i = m_index;
        setRow(deal.dealName, money(deal.subTotal()),
               {[cart, i] {
                    const QList<CartDealModel> now = cart->dealCartItems();
                    return i < now.size() ? now.at(i).quantity : 0;
                },
                [cart, i] { cart->incrementDealByIndex(i); }, [cart, i] { cart->decrementDealByIndex(i); },
                [cart, i](int q) { cart->updateDealQuantityByIndex(i, q); }});
        if (deal.items.isEmpty() || m_section)
            return;
        // A collapsed section listing the chosen items.
        const qsizetype n = deal.items.size();
        m_section = new QToolButton(this);
        m_section->setObjectName(QStringLiteral("dealItemsToggle"));
        m_section->setCheckable(true);
        m_section->setAutoRaise(true);
        m_section->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_section->setText(QString::number(n) + QStringLiteral(" item") + (n >= 2 ? QStringLiteral("s") : QString())
                           + QStringLiteral(" selected"));
        auto *body = new QWidget(this);
        auto *bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(8, 0, 0, 0);
        int position = 1;
        for (const CartDealItemModel &item : deal.items) {
            QList<CartDetailRow *> rows;
            QString title = QString::number(position++) + QStringLiteral(") ") + item.itemName;
            if (item.extraPrice > 0)
                title += QStringLiteral("+") + money(item.extraPrice);
            rows << new CartDetailRow(QString(), title);
            if (!item.sizeName.isEmpty())
                rows << new CartDetailRow(QStringLiteral("Variant: "), item.sizeName);
            for (const orders::OrderCustomDescModel &desc : item.customDesc)
                rows << new CartDetailRow(desc.itemCustCategory + QStringLiteral(": "), desc.itemCustValues);
            for (const QString &piece : item.preferenceNames.split(QLatin1Char(','))) {
                const qsizetype colon = piece.indexOf(QLatin1Char(':'));
                if (colon < 0)
                    continue;
                rows << new CartDetailRow(piece.left(colon).trimmed() + QStringLiteral(": "),
                                          piece.mid(colon + 1).trimmed());
            }
            for (CartDetailRow *row : rows)
                m_details << row->text();
            bodyColumn->addWidget(new CartDetailsBox(rows, body));
        }
        body->setVisible(false);
        connect(m_section, &QToolButton::toggled, body, &QWidget::setVisible);
        m_column->addWidget(m_section);
        m_column->addWidget(body);
    }

private:
    QToolButton *m_section = nullptr;
};

} // namespace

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

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("cartHeaderRow"));
    header->setStyleSheet(QStringLiteral("#cartHeaderRow { background: %1; }")
                              .arg(CustomColors::liteFrom(theme::color(theme::kBrandTeal)).name()));
    auto *headerRow = new QHBoxLayout(header);
    auto *items = new QLabel(l10n::tr("menu_screen_items"), header);
    auto *qty = new QLabel(l10n::tr("menu_screen_qty"), header);
    qty->setAlignment(Qt::AlignCenter);
    auto *amount = new QLabel(l10n::tr("menu_screen_amount"), header);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listBody = new QWidget(m_scroll);
    m_listColumn = new QVBoxLayout(m_listBody);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->addStretch();
    m_scroll->setWidget(m_listBody);
    m_listArea->addWidget(m_emptyPicture);
    m_listArea->addWidget(m_scroll);
    column->addWidget(m_listArea, 1);
    if (m_scrollPosition) {
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            m_scrollPosition->offset = value;
        });
        connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) {
            if (m_scrollPosition && m_scroll->verticalScrollBar()->value() != m_scrollPosition->offset)
                m_scroll->verticalScrollBar()->setValue(m_scrollPosition->offset);
        });
    }

    if (m_narrow) {
        auto *add = new CartCustomButton(l10n::tr("menu_screen_add_item"), [this] {
            nav::registry().callIfOffered<nav::Id::ShowMenuTab>();
            if (m_close)
                m_close();
        }, theme::color(theme::kBrandTeal), 6, 12, this);
        add->setObjectName(QStringLiteral("addItemButton"));
        column->addWidget(add);
    }

    m_summary = new CartCalculationSummary(m_cart, this);
    column->addWidget(m_summary);
    if (const auto actionButtons = nav::registry().get<nav::Id::CartActionButtons>()) {
        m_actions = actionButtons(m_narrow, this);
        if (m_actions)
            column->addWidget(m_actions);
    }

    connect(&m_cart, &CartProvider::changed, this, &CartContent::refresh);
    refresh();
}

void CartContent::rebuildMethods()
{
    const std::optional<int> method = m_cart.selectedMethod();
    if (m_methodsBuilt && method == m_shownMethod)
        return;
    m_methodsBuilt = true;
    m_shownMethod = method;
    auto *row = static_cast<QHBoxLayout *>(m_methods->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const int shown = method.value_or(1);
    struct Choice {
        bool offered;
        const char *key;
        int method;
    };
    const Choice choices[] = {{AppPref::getIsTakeAway(), "menu_screen_take_away", 1},
                              {AppPref::getIsDineIn(), "menu_screen_dine_in", 2},
                              {AppPref::getIsHomeDelivery(), "menu_screen_delivery", 5}};
    for (const Choice &choice : choices) {
        if (!choice.offered)
            continue;
        auto *button = new QPushButton(l10n::tr(choice.key), m_methods);
        button->setObjectName(QStringLiteral("method_%1").arg(choice.method));
        button->setCheckable(true);
        button->setChecked(shown == choice.method);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 6px; padding: 6px;"
                                             " background: white; color: %1; }"
                                             " QPushButton:checked { background: %1; color: white; }")
                                  .arg(teal()));
        const int m = choice.method;
        connect(button, &QPushButton::clicked, this, [this, m, button] {
            button->setChecked(m_cart.selectedMethod().value_or(1) == m);
            const QPointer<CartContent> self(this);
            auto task = m_cart.setSelectedMethod(m);
            // The charge read is local; the table map follows a dine-in tap.
            QCoro::connect(std::move(task), this, [self, m] {
                if (self && m == 2)
                    nav::registry().callIfOffered<nav::Id::OpenTableMap>(self->m_narrow);
            });
        });
        row->addWidget(button);
    }
}

void CartContent::rebuildList()
{
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_tiles.clear();
    while (m_listColumn->count() > 1) {
        QLayoutItem *item = m_listColumn->takeAt(0);
        delete item;
    }
    const bool placed = !m_cart.isActiveOrderEmpty();
    const auto placedTickets = nav::registry().get<nav::Id::PlacedTickets>();
    if (placed && placedTickets) {
        if (QWidget *tickets = placedTickets(m_listBody))
            m_rows << tickets;
    }
    QList<QWidget *> tiles;
    const int deals = int(m_cart.dealCartItems().size());
    const int lines = int(m_cart.cartItems().size());
    for (int i = 0; i < deals; ++i)
        tiles << new DealTile(m_cart, i, m_listBody);
    for (int i = 0; i < lines; ++i)
        tiles << new LineTile(m_cart, i, m_listBody);
    m_tiles = tiles;
    m_caption.clear();
    if (!tiles.isEmpty()) {
        if (placed) {
            m_rows << new CartGroupContainer(theme::color(theme::kSuccessGreen), theme::color(theme::kSuccessGreen),
                                             QStringLiteral("New"), tiles, m_listBody);
        } else {
            if (m_cart.selectedMethod() == 2) {
                std::pair<QString, int> table{m_cart.seatTableNo(), 1};
                if (const auto selected = nav::registry().get<nav::Id::SelectedTable>())
                    table = selected();
                m_caption = l10n::tr("order_detail_table") + QStringLiteral(": ") + table.first + QStringLiteral(" (")
                            + l10n::tr("real_time_offer_no_of_person") + QStringLiteral(": ")
                            + QString::number(table.second) + QLatin1Char(')');
            } else {
                m_caption = l10n::tr("order_detail_new_order");
            }
            auto *chip = new QLabel(m_caption, m_listBody);
            chip->setObjectName(QStringLiteral("cartCaption"));
            chip->setAlignment(Qt::AlignCenter);
            chip->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1; border-radius: 10px;"
                                               " padding: 2px 10px;")
                                    .arg(teal()));
            m_rows << chip;
            m_rows << tiles;
        }
    }
    int at = 0;
    for (QWidget *row : std::as_const(m_rows))
        m_listColumn->insertWidget(at++, row, 0, row->objectName() == QLatin1String("cartCaption") ? Qt::AlignHCenter
                                                                                                 : Qt::Alignment());
}

void CartContent::refreshRows()
{
    for (QWidget *tile : std::as_const(m_tiles))
        static_cast<CartTile *>(tile)->refresh();
}

void CartContent::onRowCountChanged(int count)
{
    const std::optional<int> previous = m_lastRowCount;
    m_lastRowCount = count;
    if (!previous || count <= *previous)
        return;
    const QPointer<QScrollArea> scroll(m_scroll);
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
    m_listArea->setCurrentWidget(empty && !placed ? static_cast<QWidget *>(m_emptyPicture) : m_scroll);

    const Shape shape{int(m_cart.cartItems().size()), int(m_cart.dealCartItems().size()), placed,
                      m_cart.selectedMethod()};
    if (!(shape == m_shape)) {
        m_shape = shape;
        rebuildList();
        onRowCountChanged(shape.lines + shape.deals);
    }
    refreshRows();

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

QStringList CartContent::rowTexts() const
{
    QStringList texts;
    for (QWidget *tile : m_tiles)
        texts << static_cast<CartTile *>(tile)->rowText();
    return texts;
}

QStringList CartContent::detailTexts(int row) const
{
    if (row < 0 || row >= m_tiles.size())
        return {};
    return static_cast<CartTile *>(m_tiles.at(row))->detailTexts();
}

QString CartContent::captionText() const
{
    return m_caption;
}
