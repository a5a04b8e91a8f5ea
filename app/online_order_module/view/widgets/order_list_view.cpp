/*
 * Shows orders as real card widgets laid over the rows of a list model. showOrders() turns the
 * orders into rows that reuse unchanged records, and the model's signals then lead to
 * materialize(), which builds cards for rows in or near the viewport. Scrolling and new geometry
 * lead there too. An application-wide event filter tracks mouse presses, and while one is held new
 * rows wait in m_pending until applyPending() puts them in after the release.
 */
#include "online_order_module/view/widgets/order_list_view.h"

#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/view/widgets/card/order_detail_card.h"
#include "online_order_module/view/widgets/order_row_delegate.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

// Rows this far outside the viewport are built ahead, so a slow scroll
// does not show them empty.
constexpr int kBuildAhead = 200;

QList<OrderListModel::Column> rowColumns()
{
    OrderListModel::Column order;
    order.headerKey = QStringLiteral("online_order_order");
    order.text = [](const OrderRow &row) { return row.order ? row.order->orderId : QString(); };
    // Only the spinner row, which has no order, answers true here.
    order.roleData = [](const OrderRow &row, int role) -> QVariant {
        if (role == Qt::UserRole)
            return !row.order;
        return {};
    };
    return {order};
}

}   // namespace

// Decides whether a row keeps its card. The same record, or two spinner rows with null orders, are
// equal at once; otherwise only status, paid status and source are compared. A field newly drawn
// on the card has to be added here, or its change will not bring a new card.
bool operator==(const OrderRow &a, const OrderRow &b)
{
    if (a.key != b.key)
        return false;
    if (a.order == b.order)
        return true;
    if (!a.order || !b.order)
        return false;
    return a.order->orderStatus == b.order->orderStatus && a.order->orderPaidStatus == b.order->orderPaidStatus
           && a.order->source == b.order->source;
}

OrderListView::OrderListView(const DeskServices &services, OnlineOrderTab tab, bool isMobile, QWidget *parent)
    : QListView(parent), m_services(services), m_tab(tab), m_isMobile(isMobile),
      m_model(new OrderListModel(
          rowColumns(), [](const OrderRow &row) { return row.key; }, this)),
      m_delegate(new OrderRowDelegate(this))
{
    setObjectName(QStringLiteral("orderListView"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setSpacing(isMobile ? 4 : 6);
    verticalScrollBar()->setSingleStep(24);
    setItemDelegate(m_delegate);
    setModel(m_model);
    viewport()->setAutoFillBackground(false);
    // A changed order gets a new card when it is next in view.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        // Setting a null widget makes the view drop the old card. The row then counts as unbuilt,
        // and materialize() builds it from the new record.
        for (int row = from.row(); row <= to.row(); ++row)
            setIndexWidget(m_model->index(row, 0), nullptr);
        QTimer::singleShot(0, this, &OrderListView::materialize);
    });
    // The zero timer lets the view finish handling the model's change before row positions are
    // asked for.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { QTimer::singleShot(0, this, &OrderListView::materialize); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { QTimer::singleShot(0, this, &OrderListView::materialize); });
    // Presses reach the cards' buttons, not the list: they are seen on the way.
    qApp->installEventFilter(this);
}

// Gives the rows in the order of the list, with the spinner row last: 20 orders while more load
// make 21 rows.
QList<OrderRow> OrderListView::rowsFor(const QList<OrderDetailsModel> &orders, bool loadingMore) const
{
    QList<OrderRow> rows;
    rows.reserve(orders.size() + 1);
    const QList<OrderRow> &current = m_model->records();
    for (const OrderDetailsModel &order : orders) {
        OrderRow row{order.orderId, std::make_shared<const OrderDetailsModel>(order)};
        // A row that did not change keeps its record, so its card stays.
        if (const std::optional<int> at = m_model->rowOf(row.key); at && current.at(*at) == row)
            row.order = current.at(*at).order;
        rows.append(std::move(row));
    }
    if (loadingMore)
        rows.append(OrderRow{QStringLiteral("\x01loading-more"), nullptr});
    return rows;
}

void OrderListView::showOrders(const QList<OrderDetailsModel> &orders, bool loadingMore)
{
    // A press whose release never reached us (a popup took it) holds nothing.
    if (m_pressed && QGuiApplication::mouseButtons() == Qt::NoButton)
        m_pressed = false;
    if (m_pressed) {
        // Only the latest list is held: of two updates during one press, the first is dropped.
        m_pending = rowsFor(orders, loadingMore);
        return;
    }
    // Drops older held rows. An applyPending() still queued from a release would otherwise put
    // them back over these.
    m_pending.reset();
    m_model->replaceRecords(rowsFor(orders, loadingMore));
}

void OrderListView::applyPending()
{
    // Another press may have begun between the release and this call; the rows then wait for the
    // next release. They may also be gone already, when showOrders() ran in between.
    if (m_pressed || !m_pending)
        return;
    // Rows kept from before the press are matched again by their records.
    const QList<OrderRow> rows = std::move(*m_pending);
    m_pending.reset();
    m_model->replaceRecords(rows);
}

bool OrderListView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees the whole application's events, so only presses on the viewport or on
        // widgets inside it count. Watched objects that are not widgets give null from the cast.
        if (widget && (widget == viewport() || viewport()->isAncestorOf(widget)))
            m_pressed = true;
    } else if (type == QEvent::MouseButtonRelease && m_pressed
               && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
        // Reached only when no button is left down, and wherever the pointer is by then, since a
        // press may start on a card and end outside the list.
        m_pressed = false;
        // After the release has reached the card, so its click comes first.
        if (m_pending)
            QTimer::singleShot(0, this, &OrderListView::applyPending);
    }
    return QListView::eventFilter(watched, event);
}

// Null for a row not built yet and for the spinner row, whose widget is no card.
OrderDetailCard *OrderListView::cardAt(int row) const
{
    return qobject_cast<OrderDetailCard *>(indexWidget(m_model->index(row, 0)));
}

// The widgets are made without a parent; setIndexWidget() gives them to the viewport, and the view
// owns them from then on.
QWidget *OrderListView::buildRow(const OrderRow &row)
{
    if (row.order)
        return new OrderDetailCard(m_services, *row.order, m_tab, m_isMobile);
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("loadingMoreRow"));
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    column->addWidget(new ProgressSpinner(20, theme::color(theme::kBrandTeal), loading), 0, Qt::AlignHCenter);
    auto *text = new QLabel(l10n::tr("online_order_loading_more_orders"), loading);
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, theme::color(theme::kGrey500));
    text->setPalette(colours);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return loading;
}

void OrderListView::materialize()
{
    // Setting a widget can bring on layout or scrolling that calls back in here; the flag stops
    // the nested run.
    if (m_materializing)
        return;
    m_materializing = true;
    // In viewport coordinates: a viewport 600 high reaches from 200 above its top to 200 below its
    // bottom, 1000 in all. Cards that leave this range stay built.
    const QRect reach = viewport()->rect().adjusted(0, -kBuildAhead, 0, kBuildAhead);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (indexWidget(index) || !visualRect(index).intersects(reach))
            continue;
        setIndexWidget(index, buildRow(m_model->record(row)));
        m_delegate->rowMeasured(index);
    }
    m_materializing = false;
}

void OrderListView::updateGeometries()
{
    QListView::updateGeometries();
    // Deferred because this runs in the middle of the view's own layout work.
    QTimer::singleShot(0, this, &OrderListView::materialize);
}

void OrderListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Called directly, not by timer, so that rows scrolled into view have their cards before the
    // next paint.
    materialize();
}

void OrderListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Cards wrap their texts again at the new width.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_delegate->rowMeasured(m_model->index(row, 0));
}

}   // namespace onlineorder
