/*
 * Stacks the orders page from top to bottom, an optional app bar, the header and the boards, and
 * then queues one load of their data. The header and the boards work on the same board state,
 * taken from the stored services.
 */
#include "ordering_module/ordering/view/screens/order_details_screen.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/order_board_state.h"
#include "ordering_module/ordering/view/widgets/active_orders/order_header.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace ordering {

OrderDetailsScreen::OrderDetailsScreen(OrderBoardServices services, bool phone, const ChromeContext *chrome,
                                       QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("orderDetailsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!phone && chrome)
        column->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("order_detail_order_details"),
                                                *chrome, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    // Built from the member, because the constructor's parameter has already been moved from.
    m_header = new OrderHeader(m_services.board, phone, this);
    body->addWidget(m_header);
    m_content = new OrderTabContent(m_services, phone, this);
    body->addWidget(m_content, 1);
    column->addLayout(body, 1);

    // Loading changes the store that the boards are still being built from.
    QPointer<OrderDetailsScreen> self(this);
    // A zero timeout fires when control is back in the event loop, after this constructor has
    // finished. The screen is also the context of the load, so closing the page drops the
    // continuation.
    QTimer::singleShot(0, this, [self] {
        if (self)
            QCoro::connect(self->m_services.board.refreshOrderDetailsData(), self.data(), [] {});
    });
}

}   // namespace ordering
