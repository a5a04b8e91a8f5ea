/*
 * Shows the held orders as cards or as a table, or a note when the filter leaves none, and starts
 * their recall and deletion. A change of the held store runs update, which reads the filtered list
 * and hands its rows to the model; the view sends back a row's index in that same list. recall and
 * remove are coroutines that may outlast the board, so they take what they need into locals before
 * they wait. Exceptions they catch end in a log line and a toast.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_screen.h"

#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/ordering/view/widgets/hold_orders/delete_hold_order_dialog.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_card.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_table.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ordering {

namespace {

// The values are positions in the stack, so the empty note has to be added before the list.
enum HoldPage { HoldEmptyPage, HoldListPage };

// The held store's failures reach the board; they end here, told.
void reportHeldFailure(const char *operation, const std::exception &e)
{
    const QString message = QString::fromLocal8Bit(e.what());
    qWarning().noquote() << QStringLiteral("Error in %1: ").arg(QLatin1String(operation)) + message;
    CustomToast::showFailedCustomToast(message);
}

}   // namespace

// Builds just one of the two views, so either m_table or m_cards stays null. The held store and
// the cart are kept by reference and must outlive the board.
HoldOrderScreen::HoldOrderScreen(const OrderParts &orders, CartProvider &cart, bool phone, QWidget *parent)
    : QWidget(parent), m_held(orders.held), m_orders(orders), m_cart(cart), m_phone(phone),
      m_confirmDelete([](QWidget *context) { return DeleteHoldOrderDialog::confirm(context); })
{
    setObjectName(QStringLiteral("holdOrderScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_empty = new QLabel(m_stack);
    m_empty->setObjectName(QStringLiteral("holdOrderEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", "emptyNote");
    m_stack->addWidget(m_empty);
    m_model = newHoldOrderTableModel(this);
    QWidget *list = nullptr;
    if (phone) {
        m_cards = new HoldOrderCard(m_model, m_stack);
        // The returned task is dropped here; a QCoro task runs on without being awaited.
        connect(m_cards, &HoldOrderCard::recallRequested, this, [this](int index) { recall(index); });
        connect(m_cards, &HoldOrderCard::deleteRequested, this, [this](int index) { remove(index); });
        list = m_cards;
    } else {
        m_table = new HoldOrderTable(m_model, m_stack);
        connect(m_table, &HoldOrderTable::recallRequested, this, [this](int index) { recall(index); });
        connect(m_table, &HoldOrderTable::deleteRequested, this, [this](int index) { remove(index); });
        list = m_table;
    }
    m_stack->addWidget(list);
    column->addWidget(m_stack);
    // The signal tells of later changes only; the direct call after it shows what the store
    // already holds. update is this class's own and hides QWidget::update, so it refreshes content
    // and is no repaint request.
    connect(&m_held, &HoldOrderProvider::changed, this, &HoldOrderScreen::update);
    update();
}

HoldOrderScreen::~HoldOrderScreen() = default;

void HoldOrderScreen::update()
{
    const QList<orders::HoldOrderModel> held = m_held.filteredHoldOrders();
    // The model is refreshed for an empty list too, so that no former rows stay behind the note.
    m_model->replaceRecords(holdOrderRows(held));
    if (held.isEmpty()) {
        // The filter of the selected tab; while this page shows, the held one.
        m_empty->setText(holdOrdersEmptyText(m_held.holdOrderTypeFilter()));
        m_stack->setCurrentIndex(HoldEmptyPage);
    } else {
        m_stack->setCurrentIndex(HoldListPage);
    }
}

bool HoldOrderScreen::showsEmptyText() const
{
    return m_stack->currentIndex() == HoldEmptyPage;
}

QCoro::Task<> HoldOrderScreen::recall(int index)
{
    // Read afresh, since the index must fit the list as it is now. This copy lives in the
    // coroutine's frame, which keeps the order passed on below valid during the wait.
    const QList<orders::HoldOrderModel> held = m_held.filteredHoldOrders();
    if (index < 0 || index >= held.size())
        co_return;
    // The board may be gone after the wait, so from then on `self`, `cart` and `phone` stand in
    // for the members.
    QPointer<HoldOrderScreen> self(this);
    CartProvider &cart = m_cart;
    const bool phone = m_phone;
    try {
        co_await OrderService::recallOrder(cart, held.at(index), index, m_orders);
    } catch (const std::exception &e) {
        reportHeldFailure("recallOrder", e);
        // A failed recall opens no cart page.
        co_return;
    }
    // On phones the cashier lands on the recalled cart. The board may go
    // with the page the recall replaced, so the cart keeps no scroll of it.
    if (phone && self)
        navigatorKey().push(new CartScreen(cart, nullptr));
}

QCoro::Task<> HoldOrderScreen::remove(int index)
{
    // An index out of range or an empty confirmation function ends here, before anything is asked.
    if (index < 0 || index >= m_held.filteredHoldOrders().size() || !m_confirmDelete)
        co_return;
    // The board may close while its question is open: the question is kept
    // here and asked without the board.
    QPointer<HoldOrderScreen> self(this);
    const std::function<QCoro::Task<bool>(QWidget *)> ask = m_confirmDelete;
    // A board that has closed before the question is put counts as a no. While it is there, it
    // serves as the question's parent.
    std::function<QCoro::Task<bool>()> confirm = [self, ask]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        auto asking = ask(self);
        co_return co_await std::move(asking);
    };
    try {
        auto deleting = OrderService::deleteHoldOrder(m_held, index, std::move(confirm));
        co_await std::move(deleting);
    } catch (const std::exception &e) {
        // Uses no member, so a failure is told even when the board has gone.
        reportHeldFailure("deleteHoldOrder", e);
    }
}

}   // namespace ordering
