/*
 * Shows the active tickets as cards, with a search field and a refresh button above a stack of
 * loader, empty note and board. A change in the store runs update(), which brings the model up to
 * the filtered tickets, compares the settings with those last shown and picks the page. When rows
 * or settings changed, layOut() groups the tickets into blocks and hands them to the board view.
 * The model's signals tell the view which cards are out of date, so the model has to change before
 * the blocks are handed over.
 */
#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_board_view.h"
#include "shared/loader/common_loader.h"

#include <QHBoxLayout>
#include <QSet>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ordering {

// The limits are exclusive: a window of 1200 gets three columns and one of 1201 gets four.
int activeBoardColumns(int windowWidth)
{
    if (windowWidth > 1350)
        return 5;
    if (windowWidth > 1200)
        return 4;
    if (windowWidth > 900)
        return 3;
    if (windowWidth > 600)
        return 2;
    return 1;
}

QString activeBoardEmptyKey(bool searchActive, OrderType filter)
{
    return searchActive || filter != OrderType::all ? QStringLiteral("order_detail_no_orders_match_the_current_filters")
                                                    : QStringLiteral("order_detail_no_active_orders");
}

// One pass, with a map from order id to group position. Tickets of orders A, B, A give one group
// with both tickets of A and then one with that of B, so a later ticket moves up to its order's
// first place.
QList<QList<ActiveOrderProvider::KotEntry>> groupKotsByOrder(const QList<ActiveOrderProvider::KotEntry> &kots)
{
    QList<QList<ActiveOrderProvider::KotEntry>> groups;
    QHash<QString, qsizetype> groupOf;
    for (const ActiveOrderProvider::KotEntry &entry : kots) {
        const QString &orderId = entry.second.orderId;
        auto found = groupOf.constFind(orderId);
        if (found == groupOf.constEnd()) {
            groupOf.insert(orderId, groups.size());
            groups.append({entry});
        } else {
            groups[*found].append(entry);
        }
    }
    return groups;
}

namespace {

// The values are stack indexes and follow the order in which the constructor adds the pages.
enum Page { LoaderPage, EmptyPage, BoardPage };

}   // namespace

ActiveOrderScreen::ActiveOrderScreen(ActiveOrderProvider &orders, print::OrderPrinter *printer, KotCardHooks hooks,
                                     bool phone, QWidget *parent)
    : QWidget(parent), m_orders(orders), m_printer(printer), m_hooks(std::move(hooks)), m_phone(phone)
{
    setObjectName(QStringLiteral("activeOrderScreen"));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    if (!phone) {
        header->addWidget(new QLabel(l10n::tr("order_detail_order_summary"), this));
        header->addStretch(1);
    }
    auto *search = new CustomSearchField(
        l10n::tr("order_detail_search_order_id_kot_no_name"),
        [this](const QString &text) { m_orders.searchActiveOrders(text); }, this);
    search->setObjectName(QStringLiteral("activeOrderSearch"));
    header->addWidget(search, 2);
    auto *refresh = new QPushButton(l10n::tr("order_detail_refresh"), this);
    refresh->setObjectName(QStringLiteral("activeOrderRefresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_orders.loadAllActiveOrders(); });
    header->addWidget(refresh);
    column->addLayout(header);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(commonLoader(m_stack));
    m_empty = new QLabel(m_stack);
    m_empty->setObjectName(QStringLiteral("activeOrderEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", "emptyNote");
    m_stack->addWidget(m_empty);
    m_model = newActiveOrderTableModel(this);
    // The flag is raised while update() changes the model, and update() reads it right afterwards.
    // These two signals share a signature, so one loop serves both.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] { m_rowsChanged = true; });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_rowsChanged = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_rowsChanged = true; });
    m_view = new KotBoardView(
        [this](const ActiveOrderProvider::KotEntry &entry, bool fullHeight, QWidget *parent) {
            return new KotCardWidget(&m_orders, m_printer, entry.second, entry.first, m_phone, fullHeight, m_hooks,
                                     parent);
        },
        m_model, m_stack);
    m_stack->addWidget(m_view);
    column->addWidget(m_stack, 1);

    connect(&m_orders, &ActiveOrderProvider::changed, this, &ActiveOrderScreen::update);
    update();
}

ActiveOrderScreen::Observed ActiveOrderScreen::observe() const
{
    Observed o;
    o.loading = m_orders.isActiveOrdersLoading();
    o.merge = AppPref::getIsMergeKOT();
    o.search = m_orders.isActiveSearchActive();
    o.vertical = AppPref::getIsVerticalOrderDetails();
    o.type = m_orders.activeOrderTypeFilter();
    return o;
}

// Hides QWidget::update(), so a call by this name here refreshes the board and does not ask for a
// repaint.
void ActiveOrderScreen::update()
{
    Observed now = observe();
    // A reload keeps the lists until it is done.
    m_rowsChanged = false;
    if (!now.loading && m_model->rowCount() == 0)
        m_model->setRecords(activeTicketRows(m_orders.flattenedKots()));
    else if (!now.loading)
        m_model->replaceRecords(activeTicketRows(m_orders.flattenedKots()));
    // m_built lets the first run through even when the state equals a default Observed, as it can
    // with an empty store; otherwise the stack would stay on the loader, its first page.
    if (m_built && now == m_shown && !m_rowsChanged)
        return;
    m_built = true;
    m_shown = std::move(now);
    if (m_shown.loading) {
        // A board of cards stays in view: the reload changes only the cards
        // of the orders it changed, where hiding the board for it would
        // paint every card again. The loader stands in for a board that has
        // none yet.
        if (m_stack->currentIndex() != BoardPage)
            m_stack->setCurrentIndex(LoaderPage);
        return;
    }
    if (m_model->rowCount() == 0) {
        m_empty->setText(l10n::tr(activeBoardEmptyKey(m_shown.search, m_shown.type).toUtf8().constData()));
        m_stack->setCurrentIndex(EmptyPage);
        return;
    }
    m_stack->setCurrentIndex(BoardPage);
    layOut();
}

int ActiveOrderScreen::windowWidth() const
{
    return window() ? window()->width() : width();
}

// A vertical board takes precedence over merge mode: there, as in a grid without merging, a block
// is a single ticket.
void ActiveOrderScreen::layOut()
{
    const bool vertical = m_shown.vertical;
    QList<ActiveOrderProvider::KotEntry> rows;
    rows.reserve(m_model->rowCount());
    for (const ActiveTicketRow &row : m_model->records())
        rows.append(*row);
    QList<KotBoardView::Block> blocks;
    // Only merge mode walks the whole list first.
    if (!vertical && m_shown.merge) {
        blocks = groupKotsByOrder(rows);
    } else {
        blocks.reserve(rows.size());
        for (const ActiveOrderProvider::KotEntry &entry : std::as_const(rows))
            blocks.append({entry});
    }
    m_laidOutWidth = windowWidth();
    // On a phone a card takes nine tenths of the window, 360 for a width of 400; elsewhere it is
    // 350 whatever the window.
    if (vertical)
        m_view->showStrip(std::move(blocks), m_phone ? int(m_laidOutWidth * 0.9) : 350);
    else
        m_view->showGrid(std::move(blocks), activeBoardColumns(m_laidOutWidth));
    // Cards of tickets filtered out are kept; those of tickets gone are not.
    QSet<QString> live;
    // Read from the store's orders and not from the rows, which lack the filtered tickets.
    for (const orders::ActiveOrderModel &order : m_orders.activeOrders())
        for (const orders::OrderKotModel &kot : order.kotList)
            live.insert(order.orderId + QLatin1Char('/') + kot.kotId);
    m_view->dropCardsExcept(live);
}

void ActiveOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On the other pages nothing needs doing, because update() lays the board out again when it
    // brings it back.
    if (m_stack->currentIndex() != BoardPage || windowWidth() == m_laidOutWidth)
        return;
    // Only a phone's strip takes its card width from the window. A grid going from 1000 to 1100
    // keeps three columns, and the view refits their width in its own resizeEvent().
    const bool changes =
        m_shown.vertical ? m_phone : activeBoardColumns(windowWidth()) != activeBoardColumns(m_laidOutWidth);
    if (changes)
        layOut();
}

QList<KotCardWidget *> ActiveOrderScreen::cards() const
{
    // The view may still hold cards behind the loader or the empty note; they do not count as on
    // the board.
    return m_stack->currentIndex() == BoardPage ? m_view->builtCards() : QList<KotCardWidget *>();
}

bool ActiveOrderScreen::showsLoader() const
{
    return m_stack->currentIndex() == LoaderPage;
}

}   // namespace ordering
