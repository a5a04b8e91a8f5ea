#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

#include "core/utils/currency_formatter.h"
#include "local_database_source/models/order_method.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_status_button.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QStyleHints>
#include <QToolButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ordering {

QString kotCardTitle(const orders::ActiveOrderModel &order, const std::optional<QString> &mergedLabel)
{
    const orders::OrderDetailsModel &details = order.orderDetails;
    if (details.deliveryMethodId == 1)
        return QStringLiteral("#") + order.orderId;
    if (details.deliveryMethodId == 2) {
        if (details.seatNo > 0)
            return QStringLiteral("#%1 \u00b7 Seat %2").arg(details.tableNo).arg(details.seatNo);
        if (mergedLabel && !mergedLabel->isEmpty())
            return *mergedLabel;
        return QStringLiteral("#") + details.tableNo;
    }
    return order.customerDetails.userAddress;
}

QStringList orderItemDetailLines(const orders::OrderItemModel &item, const char *noteKey)
{
    QStringList lines;
    if (!item.itemNotes.isEmpty())
        lines << l10n::tr(noteKey) + QStringLiteral(": ") + item.itemNotes;
    if (!item.weight.isEmpty() && !item.unit.isEmpty())
        lines << l10n::tr("order_detail_weight") + QStringLiteral(": ") + item.weight + QLatin1Char(' ') + item.unit;
    if (!item.orderSize.isEmpty())
        lines << l10n::tr("managemenu_variant") + QStringLiteral(": ") + item.orderSize + QStringLiteral(" (")
                     + CurrencyFormatter::toCurrency(item.orderItemPrice) + QLatin1Char(')');
    lines << item.formattedCustomizations() << item.formattedPreferences();
    return lines;
}

QString kotTimeText(const QString &kotDateTime)
{
    const QStringList parts = kotDateTime.split(QLatin1Char(' '));
    if (parts.size() > 3)
        return parts.mid(3).join(QLatin1Char(' '));
    return kotDateTime;
}

namespace {

// The card's look comes from the application's style by object name: a
// sheet on each card would be parsed and cascaded again for every card.
QLabel *bandLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

// One line cut with an ellipsis: a long name never widens the card.
QLabel *elidedLabel(const QString &text, QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setToolTip(text);
    return label;
}

// The white bin on a small red square of a ticket's delete buttons.
void styleDeleteButton(QToolButton *button)
{
    button->setCursor(Qt::PointingHandCursor);
    static const QIcon bin = dialogparts::tintedIcon(button->style(), QStyle::SP_TrashIcon, Qt::white, 16);
    button->setIcon(bin);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 26);
}

QToolButton *deleteButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("kotDelete"));
    styleDeleteButton(button);
    return button;
}

}   // namespace

KotCardWidget::KotCardWidget(OrderProvider *orders, print::OrderPrinter *printer, orders::ActiveOrderModel order,
                             orders::OrderKotModel ticket, bool phone, bool fullHeight, KotCardHooks hooks,
                             QWidget *parent)
    : QFrame(parent), m_orders(orders), m_printer(printer), m_order(std::move(order)), m_ticket(std::move(ticket)),
      m_hooks(std::move(hooks))
{
    Q_UNUSED(phone);
    setObjectName(QStringLiteral("kotCard"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Delivery method, then the band in the status colour.
    auto *method = bandLabel(m_order.orderDetails.deliveryMethod, this, "kotMethod");
    method->setAlignment(Qt::AlignCenter);
    column->addWidget(method);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("kotHeader"));
    // The band takes the status colour; its labels are white by the style.
    QPalette tone = header->palette();
    tone.setColor(QPalette::Window, KotStatusConstants::getStatusColor(m_ticket.kotStatus));
    tone.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(tone);
    header->setAutoFillBackground(true);
    auto *headerRow = new QHBoxLayout(header);
    m_person = new QWidget(header);
    auto *personColumn = new QVBoxLayout(m_person);
    personColumn->setContentsMargins(0, 0, 0, 0);
    personColumn->setSpacing(2);
    auto *icon = new QLabel(m_person);
    static const QPixmap personIcon =
        svgPixmap(QStringLiteral("assets/person_icon.svg"), QSize(20, 20), QColor(Qt::white));
    icon->setPixmap(personIcon);
    icon->setAlignment(Qt::AlignCenter);
    personColumn->addWidget(icon);
    QLabel *person = elidedLabel(m_order.orderDetails.orderPersonName, m_person);
    person->setObjectName(QStringLiteral("kotPerson"));
    person->setAlignment(Qt::AlignCenter);
    personColumn->addWidget(person);
    m_person->installEventFilter(this);
    for (QWidget *child : m_person->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pressHold.setSingleShot(true);
    m_pressHold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_pressHold, &QTimer::timeout, this, [this] {
        m_heldLong = true;
        longPressPerson();
    });
    headerRow->addWidget(m_person, 1);
    auto *kotNo = bandLabel(m_ticket.kotId + QLatin1Char('\n') + l10n::tr("order_detail_kot_no"), header);
    kotNo->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(kotNo, 1, Qt::AlignCenter);
    auto *time = bandLabel(kotTimeText(m_ticket.kotDateTime), header);
    time->setObjectName(QStringLiteral("kotTime"));
    headerRow->addWidget(time, 1, Qt::AlignCenter);
    column->addWidget(header);

    auto *customer = new QWidget(this);
    customer->setObjectName(QStringLiteral("kotBand"));
    customer->setAttribute(Qt::WA_StyledBackground);
    auto *customerRow = new QHBoxLayout(customer);
    customerRow->addWidget(elidedLabel(m_order.customerDetails.userName, customer), 1);
    auto *paid = bandLabel(l10n::tr(m_order.isOrderSettled ? "order_detail_paid" : "order_detail_unpaid"), customer,
                           "kotPaidState");
    paid->setProperty("paid", m_order.isOrderSettled);
    customerRow->addWidget(paid);
    QToolButton *removeTicket = deleteButton(customer);
    removeTicket->setObjectName(QStringLiteral("kotDeleteTicket"));
    connect(removeTicket, &QToolButton::clicked, this, &KotCardWidget::requestTicketDeletion);
    customerRow->addWidget(removeTicket);
    column->addWidget(customer);

    const std::optional<QString> merged =
        m_hooks.mergedLabelFor ? m_hooks.mergedLabelFor(m_order.orderDetails.tableNo) : std::nullopt;
    auto *title = bandLabel(kotCardTitle(m_order, merged), this, "kotTitle");
    title->setWordWrap(true);
    column->addWidget(title);

    auto *captions = new QWidget(this);
    captions->setObjectName(QStringLiteral("kotBand"));
    captions->setAttribute(Qt::WA_StyledBackground);
    auto *captionRow = new QHBoxLayout(captions);
    for (const auto &[key, share] : {std::pair{"order_detail_qty", 1}, std::pair{"order_detail_item", 2}}) {
        QLabel *caption = elidedLabel(l10n::tr(key), captions);
        captionRow->addWidget(caption, share);
    }
    const auto printButton = [captions, captionRow](const QString &label) {
        auto *button = new BusyButton(label, QStringLiteral("primary"), captions);
        button->setObjectName(QStringLiteral("kotPrint") + label);
        captionRow->addWidget(button);
        return button;
    };
    const QPointer<KotCardWidget> self(this);
    BusyButton *kot = printButton(QStringLiteral("KOT"));
    connect(kot, &QPushButton::clicked, this, [this] {
        if (m_printer)
            m_printer->printKotNew(
                m_ticket.kotId, PrintingObj::fromActiveOrder(m_order, m_ticket.kotId, m_order.isOrderSettled), false);
    });
    if (m_printer && m_printer->hasLabelPrinter()) {
        BusyButton *labels = printButton(QStringLiteral("Label"));
        connect(labels, &QPushButton::clicked, this, [this] {
            m_printer->printLabels(m_ticket.kotId,
                                   PrintingObj::fromActiveOrder(m_order, m_ticket.kotId, m_order.isOrderSettled));
        });
    }
    if (m_order.isOrderSettled) {
        BusyButton *bill = printButton(m_order.isBillPrinted ? QStringLiteral("Re-Bill") : QStringLiteral("Bill"));
        bill->setObjectName(QStringLiteral("kotPrintBill"));
        connect(bill, &QPushButton::clicked, this, [this] {
            if (!m_printer)
                return;
            const QPointer<OrderProvider> orders(m_orders);
            const QString orderId = m_order.orderId;
            m_printer->printBillNew(orderId, PrintingObj::fromActiveOrder(m_order, QString(), true), true,
                                    [orders, orderId] {
                                        if (orders)
                                            orders->updateBillPrintedStatus(orderId);
                                    });
        });
    }
    column->addWidget(captions);

    auto *lines = new QWidget(this);
    auto *lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    QList<KotCardLines::Line> drawn;
    for (const orders::OrderItemModel &item : m_ticket.itemList)
        drawn.append({item.quantity, item.orderItemName, orderItemDetailLines(item, "order_detail_notes")});
    for (const orders::OrderDealModel &deal : m_ticket.deals)
        drawn.append({deal.orderDealQty, deal.orderDealName + QStringLiteral(" [Deal]"), {}});
    auto *ticketLines = new KotCardLines(std::move(drawn), lines);
    const QList<QToolButton *> &removes = ticketLines->deleteButtons();
    for (int i = 0; i < removes.size(); ++i) {
        QToolButton *remove = removes.at(i);
        styleDeleteButton(remove);
        const int items = int(m_ticket.itemList.size());
        connect(remove, &QToolButton::clicked, this, [this, i, items] {
            if (i < items)
                requestItemDeletion(i);
            else
                requestDealDeletion(i - items);
        });
    }
    lineColumn->addWidget(ticketLines);
    if (!m_ticket.orderNotes.isEmpty()) {
        auto *notes =
            bandLabel(l10n::tr("order_detail_notes") + QStringLiteral(": ") + m_ticket.orderNotes, lines, "kotNotes");
        notes->setWordWrap(true);
        lineColumn->addWidget(notes);
    }
    if (fullHeight) {
        // The lines stay at the top of the card's free height.
        lineColumn->addStretch(1);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(lines);
        column->addWidget(scroll, 1);
    } else {
        column->addWidget(lines);
    }
    column->addWidget(new KotStatusButton(m_orders, m_ticket.kotStatus, m_order.orderDetails.deliveryMethod, m_order,
                                          m_ticket, this));
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &KotCardWidget::updatePrintButtons);
    updatePrintButtons();
}

void KotCardWidget::requestTicketDeletion()
{
    if (!m_orders)
        return;
    OrderActionRequest request;
    request.action = OrderActionType::deleteKot;
    request.orderId = m_order.orderId;
    request.kotId = m_ticket.kotId;
    OrderActionDialog::present(*m_orders, std::move(request), this);
}

void KotCardWidget::requestItemDeletion(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_ticket.itemList.size())
        return;
    const orders::OrderItemModel &item = m_ticket.itemList.at(itemIndex);
    OrderActionRequest request;
    request.itemId = item.orderItemId;
    request.itemIndex = itemIndex;
    requestLineDeletion(std::move(request), item.quantity, false);
}

void KotCardWidget::requestDealDeletion(int dealIndex)
{
    if (dealIndex < 0 || dealIndex >= m_ticket.deals.size())
        return;
    OrderActionRequest request;
    request.dealIndex = dealIndex;
    requestLineDeletion(std::move(request), m_ticket.deals.at(dealIndex).orderDealQty, true);
}

void KotCardWidget::requestLineDeletion(OrderActionRequest request, qint64 quantity, bool deal)
{
    if (!m_orders)
        return;
    request.orderId = m_order.orderId;
    request.kotId = m_ticket.kotId;
    if (quantity > 1) {
        // The counter starts at the whole line.
        m_orders->initDeletionQuantity(int(quantity));
        request.action = deal ? OrderActionType::reduceDealQuantity : OrderActionType::reduceQuantity;
        request.maxQuantity = int(quantity);
    } else {
        request.action = deal ? OrderActionType::deleteDeal : OrderActionType::deleteItem;
    }
    OrderActionDialog::present(*m_orders, std::move(request), this);
}

void KotCardWidget::longPressPerson()
{
    if (m_orders && m_order.orderDetails.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn))
        TransferCaptainDialog::show(this, *m_orders, m_order);
}

bool KotCardWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_person) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_heldLong = false;
                m_pressHold.start();
            }
            break;
        case QEvent::MouseButtonRelease:
            m_pressHold.stop();
            // A press held long enough is no tap on the card.
            if (m_heldLong) {
                m_heldLong = false;
                return true;
            }
            break;
        case QEvent::Leave:
            m_pressHold.stop();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void KotCardWidget::updatePrintButtons()
{
    if (!m_printer)
        return;
    // One kind's job disables that kind's button on every card.
    if (auto *b = findChild<BusyButton *>(QStringLiteral("kotPrintKOT")))
        b->setBusy(m_printer->isKotPrinting());
    if (auto *b = findChild<BusyButton *>(QStringLiteral("kotPrintLabel")))
        b->setBusy(m_printer->isLabelPrinting());
    if (auto *b = findChild<BusyButton *>(QStringLiteral("kotPrintBill")))
        b->setBusy(m_printer->isBillPrinting());
}

void KotCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_order.isOrderSettled || !m_hooks.openOrder)
        return;
    m_hooks.openOrder(m_order);
}

}   // namespace ordering
