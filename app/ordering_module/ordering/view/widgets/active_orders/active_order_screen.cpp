#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/loader/common_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ordering {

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

QList<QList<OrderProvider::KotEntry>> groupKotsByOrder(const QList<OrderProvider::KotEntry> &kots)
{
    QList<QList<OrderProvider::KotEntry>> groups;
    QHash<QString, qsizetype> groupOf;
    for (const OrderProvider::KotEntry &entry : kots) {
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

enum Page { LoaderPage, EmptyPage, BoardPage };

QString cardKey(const OrderProvider::KotEntry &entry, bool fullHeight)
{
    return entry.second.orderId + QLatin1Char('/') + entry.first.kotId + (fullHeight ? QStringLiteral("/f") : QString());
}

} // namespace

ActiveOrderScreen::ActiveOrderScreen(OrderProvider &orders, PrinterProvider *printer, KotCardHooks hooks, bool phone,
                                     QWidget *parent)
    : QWidget(parent), m_orders(orders), m_printer(printer), m_hooks(std::move(hooks)), m_phone(phone)
{
    setObjectName(QStringLiteral("activeOrderScreen"));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    if (!phone) {
        header->addWidget(new QLabel(l10n::tr("order_detail_order_summary"), this));
        header->addStretch(1);
    }
    auto *search = new CustomSearchField(l10n::tr("order_detail_search_order_id_kot_no_name"),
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
    m_empty->setStyleSheet(QStringLiteral("color:grey;font-size:16px;"));
    m_stack->addWidget(m_empty);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_board = new QWidget(scroll);
    scroll->setWidget(m_board);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    connect(&m_orders, &OrderProvider::changed, this, &ActiveOrderScreen::update);
    update();
}

ActiveOrderScreen::Observed ActiveOrderScreen::observe() const
{
    Observed o;
    o.kots = m_orders.flattenedKots();
    o.loading = m_orders.isActiveOrdersLoading();
    o.merge = AppPref::getIsMergeKOT();
    o.search = m_orders.isActiveSearchActive();
    o.vertical = AppPref::getIsVerticalOrderDetails();
    o.type = m_orders.currentOrderTypeFilter();
    return o;
}

void ActiveOrderScreen::update()
{
    Observed now = observe();
    if (m_built && now == m_shown)
        return;
    m_built = true;
    m_shown = std::move(now);
    if (m_shown.loading) {
        m_stack->setCurrentIndex(LoaderPage);
        return;
    }
    if (m_shown.kots.isEmpty()) {
        m_empty->setText(l10n::tr(activeBoardEmptyKey(m_shown.search, m_shown.type).toUtf8().constData()));
        m_stack->setCurrentIndex(EmptyPage);
        return;
    }
    m_stack->setCurrentIndex(BoardPage);
    layOut();
}

KotCardWidget *ActiveOrderScreen::cardFor(const OrderProvider::KotEntry &entry, bool fullHeight)
{
    const QString key = cardKey(entry, fullHeight);
    KotCardWidget *card = m_cards.value(key);
    if (card && card->order() == entry.second && card->ticket() == entry.first)
        return card;
    delete card;
    card = new KotCardWidget(&m_orders, m_printer, entry.second, entry.first, m_phone, fullHeight, m_hooks, m_board);
    m_cards.insert(key, card);
    return card;
}

void ActiveOrderScreen::layOut()
{
    const bool vertical = m_shown.vertical;
    QList<QList<OrderProvider::KotEntry>> blocks;
    if (!vertical && m_shown.merge)
        blocks = groupKotsByOrder(m_shown.kots);
    else
        for (const OrderProvider::KotEntry &entry : std::as_const(m_shown.kots))
            blocks.append({entry});

    // Cards are kept; only the layouts and the group frames are made anew.
    QHash<QString, KotCardWidget *> kept;
    QList<QWidget *> placed;
    const auto takeCard = [&](const OrderProvider::KotEntry &entry) {
        KotCardWidget *card = cardFor(entry, vertical);
        kept.insert(cardKey(entry, vertical), card);
        return card;
    };
    QList<QWidget *> blockWidgets;
    for (const QList<OrderProvider::KotEntry> &block : std::as_const(blocks)) {
        if (block.size() == 1) {
            blockWidgets.append(takeCard(block.first()));
            continue;
        }
        auto *frame = new QFrame(m_board);
        frame->setObjectName(QStringLiteral("mergedOrderFrame"));
        frame->setStyleSheet(QStringLiteral("#mergedOrderFrame{background:#fdecea;border:1px solid #f44336;border-radius:8px;}"));
        auto *inner = new QVBoxLayout(frame);
        inner->setSpacing(10);
        for (const OrderProvider::KotEntry &entry : block) {
            KotCardWidget *card = takeCard(entry);
            card->setParent(frame);
            inner->addWidget(card);
        }
        blockWidgets.append(frame);
    }
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it)
        if (!kept.contains(it.key()))
            delete it.value();
    m_cards = kept;

    // Old layout and the group frames of the last pass go; the kept cards
    // were moved out of them above or are moved below.
    QList<QFrame *> oldFrames = m_board->findChildren<QFrame *>(QStringLiteral("mergedOrderFrame"), Qt::FindDirectChildrenOnly);
    delete m_board->layout();
    for (QWidget *w : std::as_const(blockWidgets))
        if (w->parentWidget() != m_board)
            w->setParent(m_board);
    for (QFrame *frame : oldFrames)
        if (!blockWidgets.contains(frame))
            frame->deleteLater();

    if (vertical) {
        auto *row = new QHBoxLayout(m_board);
        row->setSpacing(12);
        const int width = m_phone && window() ? int(window()->width() * 0.9) : 350;
        for (QWidget *w : std::as_const(blockWidgets)) {
            w->setFixedWidth(width);
            row->addWidget(w);
        }
        row->addStretch(1);
    } else {
        m_columns = activeBoardColumns(window() ? window()->width() : width());
        auto *row = new QHBoxLayout(m_board);
        row->setSpacing(10);
        QList<QVBoxLayout *> columns;
        QList<int> heights(m_columns, 0);
        for (int c = 0; c < m_columns; ++c) {
            auto *col = new QVBoxLayout;
            col->setSpacing(10);
            row->addLayout(col, 1);
            columns.append(col);
        }
        for (QWidget *w : std::as_const(blockWidgets)) {
            const int shortest = int(std::min_element(heights.begin(), heights.end()) - heights.begin());
            columns[shortest]->addWidget(w);
            heights[shortest] += w->sizeHint().height() + 10;
        }
        for (QVBoxLayout *col : std::as_const(columns))
            col->addStretch(1);
    }
    for (QWidget *w : std::as_const(blockWidgets))
        w->show();
}

void ActiveOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_stack->currentIndex() == BoardPage && !m_shown.vertical
        && activeBoardColumns(window() ? window()->width() : width()) != m_columns)
        layOut();
}

QList<KotCardWidget *> ActiveOrderScreen::cards() const
{
    QList<KotCardWidget *> out;
    for (const OrderProvider::KotEntry &entry : m_shown.kots)
        if (KotCardWidget *card = m_cards.value(cardKey(entry, m_shown.vertical)))
            out.append(card);
    return out;
}

bool ActiveOrderScreen::showsLoader() const
{
    return m_stack->currentIndex() == LoaderPage;
}

} // namespace ordering
