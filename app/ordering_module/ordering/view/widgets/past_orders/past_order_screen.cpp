/*
 * Shows the past orders of one chosen day, with a search field and a day button above the list.
 * The search text and the day go to the provider, and its changed signal brings the result back:
 * the screen refreshes the day's label, while the list compares a snapshot of the provider's state
 * with the one it last showed and swaps page or rows only on a difference. Taps on a row arrive as
 * row numbers, are turned into an order through the model, and open the payment change or the
 * details. Both widgets hold the provider by reference, so it has to outlive them.
 */
#include "ordering_module/ordering/view/widgets/past_orders/past_order_screen.h"
#include "core/utils/app_clock.h"

#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_widget.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_table.h"
#include "ordering_module/ordering/view/widgets/payment/past_order_payment.h"
#include "shared/controls/custom_search_field.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ordering {

QString pastBoardEmptyKey(bool searchActive, OrderType filter)
{
    // A search or a type filter may be what hides the orders, so the text then speaks of filters;
    // otherwise the day itself has none.
    return searchActive || filter != OrderType::all ? QStringLiteral("order_detail_no_orders_match_the_current_filters")
                                                    : QStringLiteral("order_detail_no_order_found");
}

namespace {

// The values are indexes into the stacked widget, so their order has to match the order in which
// the constructor adds the pages.
enum PastPage { PastLoaderPage, PastEmptyPage, PastOrdersPage };

}   // namespace

PastOrderListView::PastOrderListView(PastOrderProvider &orders, PastBoardServices services, bool phone, QWidget *parent)
    : QWidget(parent), m_orders(orders), m_services(std::move(services)), m_phone(phone)
{
    setObjectName(QStringLiteral("pastOrderListView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_model = newPastOrderTableModel(this);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(commonLoader(m_stack));
    m_empty = new QLabel(m_stack);
    m_empty->setObjectName(QStringLiteral("pastOrderEmpty"));
    m_empty->setProperty("role", "emptyNote");
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);

    auto *ordersPage = new QWidget(m_stack);
    auto *ordersColumn = new QVBoxLayout(ordersPage);
    ordersColumn->setContentsMargins(0, 0, 0, 0);
    ordersColumn->setSpacing(0);
    m_progress = new QProgressBar(ordersPage);
    m_progress->setObjectName(QStringLiteral("pastOrderProgress"));
    // An empty range makes the bar a moving busy indicator, as the length of a fetch is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    ordersColumn->addWidget(m_progress);
    // Passed to the delegates and asked again at each paint, so a payment button shows the
    // provider's current state without a change in the model.
    const auto busy = [&orders](const orders::PastOrderModel &order) {
        return orders.isUpdatingPaymentMethod(order.orderId);
    };
    // One of the two views is created and the other pointer stays null; update() and callers of
    // the accessors have to allow for that.
    if (phone) {
        m_cards = new PastOrderCard(m_model, busy, ordersPage);
        connect(m_cards, &PastOrderCard::orderTapped, this, &PastOrderListView::openDetails);
        connect(m_cards, &PastOrderCard::paymentTapped, this, &PastOrderListView::openPayment);
        ordersColumn->addWidget(m_cards, 1);
    } else {
        m_table = new PastOrderTable(m_model, busy, ordersPage);
        connect(m_table, &PastOrderTable::orderTapped, this, &PastOrderListView::openDetails);
        connect(m_table, &PastOrderTable::paymentTapped, this, &PastOrderListView::openPayment);
        ordersColumn->addWidget(m_table, 1);
    }
    m_stack->addWidget(ordersPage);
    column->addWidget(m_stack);

    connect(&m_orders, &PastOrderProvider::changed, this, &PastOrderListView::update);
    // The first fill is done by hand, because the signal reports later changes and the provider
    // may already hold orders.
    update();
}

PastOrderListView::Observed PastOrderListView::observe() const
{
    Observed o;
    o.loading = m_orders.isPastOrdersLoading();
    o.search = m_orders.isSearchActive();
    o.type = m_orders.pastOrderTypeFilter();
    o.orders = m_orders.filteredPastOrders();
    return o;
}

// Hides QWidget::update() for this class, so a call here refreshes the content from the provider
// and is not a plain repaint request. The viewport is repainted before the comparison, since a
// payment change can start or end while the snapshot stays equal.
void PastOrderListView::update()
{
    // The busy look of a payment button follows the store, not the rows.
    if (QAbstractItemView *view = m_table ? static_cast<QAbstractItemView *>(m_table) : m_cards)
        view->viewport()->update();
    Observed now = observe();
    // The flag forces the first pass through: a provider that is idle, unfiltered and empty equals
    // the default snapshot, and without the flag the stack would stay on its first page, the
    // loader.
    if (m_built && now == m_shown)
        return;
    m_built = true;
    m_shown = std::move(now);
    // Done before a page is chosen, so the model is also emptied when the loader or the empty text
    // takes over.
    m_model->replaceRecords(m_shown.orders);
    if (m_shown.orders.isEmpty()) {
        // The loader page is for a fetch with nothing to show yet. If orders are present, they
        // stay visible and the thin bar signals the fetch instead.
        if (m_shown.loading) {
            m_stack->setCurrentIndex(PastLoaderPage);
            return;
        }
        m_empty->setText(l10n::tr(pastBoardEmptyKey(m_shown.search, m_shown.type).toUtf8().constData()));
        m_stack->setCurrentIndex(PastEmptyPage);
        return;
    }
    m_progress->setVisible(m_shown.loading);
    m_stack->setCurrentIndex(PastOrdersPage);
}

bool PastOrderListView::showsLoader() const
{
    return m_stack->currentIndex() == PastLoaderPage;
}

bool PastOrderListView::showsOrders() const
{
    return m_stack->currentIndex() == PastOrdersPage;
}

void PastOrderListView::openPayment(int row)
{
    // The row comes from a signal or an outside caller, so it is checked against the present row
    // count before the record is read.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Taken as a copy, so the order in hand does not depend on the model, whose rows may be
    // replaced while a dialog is open.
    const orders::PastOrderModel order = m_model->record(row);
    // Split payments are tested first, so they open the view-only dialog even when a changePayment
    // callback is set.
    if (pastrows::hasSplitPayments(order)) {
        ShowPaymentMethodDialog::present(order.orderObject.splitPaymentDetails, this);
        return;
    }
    if (m_services.changePayment) {
        m_services.changePayment(order, m_phone, this);
        return;
    }
    if (!m_services.payments || !m_services.actions.permissions)
        return;
    const PastPaymentChange parts{m_orders, *m_services.payments, *m_services.actions.permissions};
    // The flow runs on by itself and its end needs no handling here, hence the empty callback.
    QCoro::connect(changePastOrderPaymentMethod(parts, order, m_phone, this), this, [] {});
}

void PastOrderListView::openDetails(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const orders::PastOrderModel order = m_model->record(row);
    if (m_services.openDetails) {
        m_services.openDetails(order);
        return;
    }
    if (m_phone)
        PastOrderDetailsWidget::openAsPage(m_services.actions, order);
    else
        PastOrderDetailsWidget::openAsDialog(m_services.actions, order, this);
}

PastOrderDayPicker::PastOrderDayPicker(const QDate &selected, const QDate &today, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pastOrderDayPicker"));
    auto *column = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    // The range is set before the selected day, which has to lie inside it; with today as the
    // maximum, future days cannot be picked.
    m_calendar->setMinimumDate(QDate(2000, 1, 1));
    m_calendar->setMaximumDate(today);
    m_calendar->setSelectedDate(selected);
    column->addWidget(m_calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a day, by double click or the Enter key, confirms it just as the OK button does.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    column->addWidget(buttons);
}

QDate PastOrderDayPicker::chosen() const
{
    return m_calendar->selectedDate();
}

PastOrderScreen::PastOrderScreen(PastOrderProvider &orders, PastBoardServices services, bool phone, QWidget *parent)
    : QWidget(parent), m_orders(orders), m_phone(phone)
{
    setObjectName(QStringLiteral("pastOrderScreen"));
    auto *column = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(12);
    const QString hint =
        l10n::tr("order_detail_search_order_id") + QLatin1Char(',') + l10n::tr("order_detail_name_here");
    m_search = new CustomSearchField(
        hint, [this](const QString &text) { m_orders.searchPastOrders(text); }, this);
    m_search->setObjectName(QStringLiteral("pastOrderSearch"));
    bar->addWidget(m_search, 1);
    if (!phone) {
        auto *square = new QLabel(this);
        square->setObjectName(QStringLiteral("notSyncedSquare"));
        square->setFixedSize(14, 14);
        bar->addWidget(square);
        auto *legend = new QLabel(l10n::tr("order_detail_orders_with_red_background_are_not_synced") + QLatin1Char('.')
                                      + l10n::tr("order_detail_please_sync_your_pending_orders_to_the_server"),
                                  this);
        legend->setObjectName(QStringLiteral("notSyncedLegend"));
        legend->setWordWrap(true);
        bar->addWidget(legend, 1);
        bar->addWidget(new QLabel(l10n::tr("order_detail_select_date") + QLatin1Char(':'), this));
    }
    m_day = new QPushButton(this);
    m_day->setObjectName(QStringLiteral("pastOrderDay"));
    // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
    // without its handle.
    connect(m_day, &QPushButton::clicked, this, [this] { chooseDay(); });
    bar->addWidget(m_day);
    column->addLayout(bar);
    m_list = new PastOrderListView(orders, std::move(services), phone, this);
    column->addWidget(m_list, 1);
    connect(&orders, &PastOrderProvider::changed, this, &PastOrderScreen::updateDay);
    updateDay();
}

QCoro::Task<> PastOrderScreen::chooseDay()
{
    // The screen may be destroyed while the coroutine waits for an answer, so it is watched
    // through a guarded pointer.
    QPointer<PastOrderScreen> self(this);
    const QDate selected = m_orders.selectedDate().date();
    std::optional<QDate> day;
    if (askDay) {
        // The copy lives in the coroutine's frame, so the callable and its captures stay alive
        // during the wait even if askDay is replaced.
        const auto ask = askDay;
        auto asking = ask(selected);
        day = co_await std::move(asking);
    } else {
        // A picker that was cancelled or closed gives no day, which leaves the provider's date as
        // it is.
        const auto chosen = [](const PastOrderDayPicker &picker) -> std::optional<QDate> {
            if (picker.result() != QDialog::Accepted)
                return std::nullopt;
            return picker.chosen();
        };
        auto asking = askDialog(new PastOrderDayPicker(selected, appclock::today(), this), chosen);
        day = co_await std::move(asking);
    }
    // The guard is tested before m_orders is touched, because that member is gone with the screen.
    // The chosen day is passed on as its midnight.
    if (self && day)
        QCoro::connect(m_orders.updateSelectedDate(QDateTime(*day, QTime(0, 0))), this, [] {});
}

void PastOrderScreen::updateDay()
{
    const QDate day = m_orders.selectedDate().date();
    // The provider signals for many reasons, so an unchanged day is skipped. The text test lets
    // the first call through even if the provider's date is invalid and thus equal to the initial
    // m_shownDay.
    if (day == m_shownDay && !m_day->text().isEmpty())
        return;
    m_shownDay = day;
    m_day->setText(AppUtils::formatDate(m_orders.selectedDate()));
}

}   // namespace ordering
