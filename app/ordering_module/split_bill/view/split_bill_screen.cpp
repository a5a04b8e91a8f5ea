/*
 * Builds the split-bill screen and keeps its rows in step with the shared providers. Button clicks
 * and typed names go to SplitBillProvider, whose signals come back to rebuild the rows, while
 * CheckOutProvider supplies the order and the total behind each share. Settling passes the names
 * and the card code to the settle flow and resets the split on success. The order is loaded into
 * the checkout only after the constructor has returned, so everything shown must also cope with no
 * order.
 */
#include "ordering_module/split_bill/view/split_bill_screen.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/widgets/apply_discount_button.h"
#include "shared/controls/busy_button.h"
#include "ordering_module/checkout/view/widgets/payment_method_widget.h"
#include "ordering_module/checkout/view/widgets/settle_footer_widget.h"
#include "ordering_module/checkout/view/widgets/settle_item_list_widget.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/split_bill/controller/split_bill_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QCoro/QCoroTask>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The buttons are wired to the provider rather than to this widget, so the counter and rows change
// only through its signals. The first fill at the end is explicit, because signals report later
// changes only.
SplitByPersonSection::SplitByPersonSection(Services services, bool narrow, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("splitByPersonSection"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto *counter = new QHBoxLayout;
    counter->addWidget(new QLabel(l10n::tr("order_detail_number_of_people"), this), 1);
    m_minus = new QPushButton(QStringLiteral("\u2212"), this);
    m_minus->setObjectName(QStringLiteral("personMinus"));
    m_plus = new QPushButton(QStringLiteral("+"), this);
    m_plus->setObjectName(QStringLiteral("personPlus"));
    for (QPushButton *round : {m_minus, m_plus}) {
        round->setFixedSize(40, 40);
        round->setProperty("variant", "round");
    }
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("personCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumSize(50, 45);
    counter->addWidget(m_minus);
    counter->addWidget(m_count);
    counter->addWidget(m_plus);
    SplitBillProvider &split = m_services.split;
    connect(m_minus, &QPushButton::clicked, &split, &SplitBillProvider::decrementPersonCount);
    connect(m_plus, &QPushButton::clicked, &split, &SplitBillProvider::incrementPersonCount);
    // The narrow layout has no reset button; there the split is reset only after a successful
    // settle.
    if (!narrow) {
        auto *reset = new QPushButton(QStringLiteral("\u21BB ") + l10n::tr("order_detail_reset"), this);
        reset->setObjectName(QStringLiteral("personReset"));
        connect(reset, &QPushButton::clicked, &split, &SplitBillProvider::reset);
        counter->addWidget(reset);
    }
    column->addLayout(counter);

    auto *amountsTitle = new QLabel(l10n::tr("order_detail_split_amounts"), this);
    amountsTitle->setProperty("role", QStringLiteral("strong"));
    column->addWidget(amountsTitle);
    m_rows = new QVBoxLayout;
    column->addLayout(m_rows);

    column->addWidget(new ApplyDiscountButton(m_services.checkout, m_services.offers, m_services.canDiscount, this));
    // One field serves two places: the payment widget receives it here, and onSettle reads its
    // text when the order is settled.
    m_cardAuth = new QLineEdit(this);
    m_cardAuth->setObjectName(QStringLiteral("splitCardAuthorizationCode"));
    column->addWidget(new PaymentMethodWidget(m_cardAuth, true, m_services.checkout, m_services.orders.payments,
                                              m_services.connectivity, this));
    m_settle = new BusyButton(l10n::tr("order_detail_settle_order"), QStringLiteral("primary"), this);
    m_settle->setObjectName(QStringLiteral("splitSettleButton"));
    m_settle->setMinimumHeight(52);
    connect(m_settle, &QPushButton::clicked, this, &SplitByPersonSection::onSettle);
    column->addWidget(m_settle);
    column->addStretch();

    // A reset emits namesReset and then changed, so rebuildRows runs twice; the second run finds
    // the fields equal to the names and leaves them in place.
    connect(&split, &SplitBillProvider::changed, this, &SplitByPersonSection::rebuildRows);
    connect(&split, &SplitBillProvider::namesReset, this, &SplitByPersonSection::rebuildRows);
    // Shares depend on the checkout's order and rounded total as well as on the names, so they
    // follow its changes without new rows.
    connect(&m_services.checkout, &CheckOutProvider::changed, this, &SplitByPersonSection::refreshShares);
    connect(&m_services.orders.active, &ordering::ActiveOrderProvider::changed, this,
            &SplitByPersonSection::refreshBusy);
    if (m_services.printer)
        connect(m_services.printer, &print::OrderPrinter::changed, this, &SplitByPersonSection::refreshBusy);
    rebuildRows();
    refreshBusy();
}

// Brings the rows in line with the provider, replacing them only when a count or a text differs.
// Going from 2 to 3 persons rebuilds all three rows, whereas a name typed in a field is already
// stored and keeps its field, cursor included.
void SplitByPersonSection::rebuildRows()
{
    refreshCounter();
    const QStringList names = m_services.split.names();
    bool same = m_names.size() == names.size();
    for (qsizetype i = 0; same && i < names.size(); ++i)
        same = m_names.at(i)->text() == names.at(i);
    if (!same) {
        // takeAt hands each item to the caller, so both the row layout and its cells are deleted
        // here. Deleting a cell does not delete its widget, which is a child of the section and
        // needs its own deleteLater.
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            if (QLayout *row = item->layout())
                while (QLayoutItem *cell = row->takeAt(0)) {
                    if (QWidget *w = cell->widget())
                        w->deleteLater();
                    delete cell;
                }
            delete item;
        }
        // The old widgets live until the event loop runs again, but the lists must drop them now,
        // or refreshShares would write to discarded labels.
        m_names.clear();
        m_shares.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            auto *row = new QHBoxLayout;
            auto *name = new QLineEdit(names.at(i), this);
            name->setObjectName(QStringLiteral("personName%1").arg(i + 1));
            // The position can be captured for good, since a change in the number of persons
            // replaces all rows together with their handlers.
            const int index = int(i);
            // textEdited fires for typing only and not for text set by code, so filling a field
            // never writes back to the provider.
            connect(name, &QLineEdit::textEdited, this,
                    [this, index](const QString &text) { m_services.split.setName(index, text); });
            auto *shareLabel = new QLabel(this);
            shareLabel->setProperty("role", QStringLiteral("hint"));
            shareLabel->setObjectName(QStringLiteral("personShare%1").arg(i + 1));
            row->addWidget(name, 1);
            row->addWidget(shareLabel);
            m_rows->addLayout(row);
            m_names << name;
            m_shares << shareLabel;
        }
    }
    refreshShares();
}

// Without an order the total counts as 0.0. Labels and amounts are matched by position, and the
// loop stops at the shorter of the two lists.
void SplitByPersonSection::refreshShares()
{
    const std::optional<orders::ActiveOrderModel> &order = m_services.checkout.order();
    const QList<orders::SplitPersonAmountModel> rows =
        settle::splitPersonRows(m_services.split.names(), order ? m_services.checkout.roundedTotal() : 0.0);
    for (qsizetype i = 0; i < m_shares.size() && i < rows.size(); ++i)
        m_shares.at(i)->setText(CurrencyFormatter::toCurrency(rows.at(i).amount));
}

// The buttons mirror the provider's own limits: at 2 persons minus is disabled, at 20 plus is.
void SplitByPersonSection::refreshCounter()
{
    const int count = m_services.split.personCount();
    m_count->setText(QString::number(count));
    m_minus->setEnabled(count > SplitBillProvider::kMinPersons);
    m_plus->setEnabled(count < SplitBillProvider::kMaxPersons);
}

// The settle button is busy while the active orders load or either kind of print is running;
// without a printer only the loading counts.
void SplitByPersonSection::refreshBusy()
{
    print::OrderPrinter *printer = m_services.printer;
    m_settle->setBusy(m_services.orders.active.isLoading()
                      || (printer && (printer->isBillPrinting() || printer->isKotPrinting())));
}

// Names and card code are read at the moment of the call, so later typing does not affect a settle
// that is under way.
void SplitByPersonSection::onSettle()
{
    const QPointer<SplitByPersonSection> self(this);
    SplitBillProvider *split = &m_services.split;
    // The provider is the context of the callback, not this section, so a successful settle resets
    // the split even if the screen has been closed meanwhile. A failed one keeps the names and the
    // count for another try.
    QCoro::connect(settle::settleSplitByPersons(m_services.checkout, m_services.cart, m_services.orders,
                                                m_services.hooks, split->names(), m_cardAuth->text()),
                   split, [split](bool ok) {
                       if (ok)
                           split->reset();
                   });
}

// The layout is chosen once, here, and does not follow later resizing.
SplitBillScreen::SplitBillScreen(SplitByPersonSection::Services services, orders::ActiveOrderModel order,
                                 const ChromeContext *chrome, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitBillScreen"));
    // The screen has no useful width of its own before it is shown, so the parent or the
    // navigator's widget is measured instead.
    const bool narrow = Responsive::isMobile(parent ? parent : navigatorKey().context());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (narrow) {
        MobileAppBarOptions bar;
        bar.title = l10n::tr("menu_screen_split_bill");
        column->addWidget(new CustomMobileAppBar(bar, {}, this));
    } else {
        column->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("menu_screen_split_bill"),
                                                chrome ? *chrome : ChromeContext{}, this));
    }
    // Taken out before services is moved into the section. The reference leads to the provider
    // itself, not into the struct, so the lambdas below can go on using it.
    CheckOutProvider &checkout = services.checkout;
    const QString serviceChargeLabel = services.cart.serviceChargeLabel();
    m_section = new SplitByPersonSection(std::move(services), narrow, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the section here; m_section only points to it.
    scroll->setWidget(m_section);
    if (narrow) {
        column->addWidget(scroll, 1);
    } else {
        auto *row = new QHBoxLayout;
        auto *left = new QVBoxLayout;
        // The item list is filled once from the order passed in, while the footer below follows
        // the checkout's current order.
        left->addWidget(SettleItemListWidget::ofTickets(order.kotList, this), 1);
        auto *footer = new SettleFooterWidget(serviceChargeLabel, this);
        left->addWidget(footer);
        // The footer hides while the checkout holds no order. It is also the context of the
        // connection, which therefore ends with it.
        const auto showFooter = [footer, &checkout] {
            footer->setVisible(checkout.order().has_value());
            if (checkout.order())
                footer->setOrder(*checkout.order());
        };
        connect(&checkout, &CheckOutProvider::changed, footer, showFooter);
        showFooter();
        row->addLayout(left, 1);
        row->addWidget(scroll, 2);
        column->addLayout(row, 1);
    }
    // Runs on the next turn of the event loop and is dropped if the screen is deleted first. Until
    // then the shares and the footer show whatever the checkout already holds. The order is
    // captured by value because the parameter is gone by that time.
    QTimer::singleShot(0, this, [&checkout, order] { checkout.initOrder(order); });
}
