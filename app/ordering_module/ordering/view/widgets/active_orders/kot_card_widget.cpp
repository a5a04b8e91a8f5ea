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
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_parts.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyleHints>
#include <QToolButton>
#include <QToolTip>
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

// The card's own colours; its frame comes from the application's style.
const QColor kBandTint(0xe0, 0xf4, 0xf2);
const QColor kPaidInk(0x2e, 0x7d, 0x32);
const QColor kUnpaidInk(0xd3, 0x2f, 0x2f);

// The white bin on a small red square of a ticket's delete buttons.
void styleDeleteButton(QToolButton *button)
{
    button->setCursor(Qt::PointingHandCursor);
    static const QIcon bin = dialogparts::tintedIcon(button->style(), QStyle::SP_TrashIcon, Qt::white, 16);
    button->setIcon(bin);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 26);
}

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// What a screen reader learns of a card: its title as the name, every
// text it paints as the description, read when asked.
class KotCardAccessible : public QAccessibleWidget {
public:
    explicit KotCardAccessible(KotCardWidget *card) : QAccessibleWidget(card, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto *card = static_cast<const KotCardWidget *>(widget());
        const QString own = QAccessibleWidget::text(kind);
        if (!own.isEmpty())
            return own;
        if (kind == QAccessible::Name)
            return card->text(KotCardWidget::Part::title);
        if (kind == QAccessible::Description)
            return card->spokenTexts().join(QLatin1Char('\n'));
        return own;
    }
};

QAccessibleInterface *kotCardAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(KotCardWidget::staticMetaObject.className()) && object && object->isWidgetType())
        return new KotCardAccessible(static_cast<KotCardWidget *>(object));
    return nullptr;
}

void installKotCardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(kotCardAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}   // namespace

// The painted parts of a card, each where the card's layouts put it. The
// layouts own them, as they own the items of the card's buttons.
struct KotCardWidget::Parts {
    Parts(const QFont &font, const orders::ActiveOrderModel &order, const orders::OrderKotModel &ticket,
          const QString &titleText)
        : method(new KotCardText(order.orderDetails.deliveryMethod, boldOf(font), Qt::white, KotCardText::Plain,
                                 QMargins(4, 4, 4, 4), Qt::AlignCenter)),
          person(new KotCardPerson(order.orderDetails.orderPersonName, font, Qt::white)),
          ticketNo(new KotCardText(ticket.kotId + QLatin1Char('\n') + l10n::tr("order_detail_kot_no"), font, Qt::white,
                                   KotCardText::Plain, {}, Qt::AlignCenter)),
          time(new KotCardText(kotTimeText(ticket.kotDateTime), font, Qt::white, KotCardText::Plain)),
          customer(new KotCardText(order.customerDetails.userName, font, QColor(), KotCardText::Elided)),
          paidState(new KotCardText(l10n::tr(order.isOrderSettled ? "order_detail_paid" : "order_detail_unpaid"),
                                    boldOf(font), order.isOrderSettled ? kPaidInk : kUnpaidInk, KotCardText::Plain)),
          title(new KotCardText(titleText, boldOf(font), QColor(), KotCardText::Wrapped, QMargins(8, 6, 8, 6))),
          quantityCaption(new KotCardText(l10n::tr("order_detail_qty"), font, QColor(), KotCardText::Elided)),
          itemCaption(new KotCardText(l10n::tr("order_detail_item"), font, QColor(), KotCardText::Elided))
    {
    }

    KotCardText *method;
    KotCardPerson *person;
    KotCardText *ticketNo;
    KotCardText *time;
    KotCardText *customer;
    KotCardText *paidState;
    KotCardText *title;
    KotCardText *quantityCaption;
    KotCardText *itemCaption;
    // The parts in the card's font and in its bold one.
    QList<KotCardText *> plain() const { return {ticketNo, time, customer, quantityCaption, itemCaption}; }
    QList<KotCardText *> strong() const { return {method, paidState, title}; }
    // The bands' rows, for their backgrounds.
    QBoxLayout *header = nullptr;
    QBoxLayout *customerRow = nullptr;
    QBoxLayout *captionRow = nullptr;
};

KotCardWidget::KotCardWidget(OrderProvider *orders, print::OrderPrinter *printer, orders::ActiveOrderModel order,
                             orders::OrderKotModel ticket, bool phone, bool fullHeight, KotCardHooks hooks,
                             QWidget *parent)
    : QFrame(parent), m_orders(orders), m_printer(printer), m_order(std::move(order)), m_ticket(std::move(ticket)),
      m_hooks(std::move(hooks))
{
    Q_UNUSED(phone);
    installKotCardAccessibility();
    setObjectName(QStringLiteral("kotCard"));
    setFrameShape(QFrame::StyledPanel);
    const std::optional<QString> merged =
        m_hooks.mergedLabelFor ? m_hooks.mergedLabelFor(m_order.orderDetails.tableNo) : std::nullopt;
    m_parts = std::make_unique<Parts>(font(), m_order, m_ticket, kotCardTitle(m_order, merged));
    Parts &parts = *m_parts;
    // The texts are painted here; only what takes input is a widget. The
    // rows are laid out as bands of labels would be.
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    const int top = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    const auto band = [side, top, spacing] {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(side, top, side, top);
        row->setSpacing(spacing);
        return row;
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Delivery method, then the band in the status colour.
    column->addItem(parts.method);
    parts.header = band();
    parts.header->addItem(parts.person);
    parts.ticketNo->setAlignment(Qt::AlignCenter);
    parts.header->addItem(parts.ticketNo);
    parts.time->setAlignment(Qt::AlignCenter);
    parts.header->addItem(parts.time);
    for (int i = 0; i < 3; ++i)
        parts.header->setStretch(i, 1);
    column->addLayout(parts.header);
    m_pressHold.setSingleShot(true);
    m_pressHold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_pressHold, &QTimer::timeout, this, [this] {
        m_heldLong = true;
        longPressPerson();
    });

    parts.customerRow = band();
    parts.customerRow->addItem(parts.customer);
    parts.customerRow->setStretch(0, 1);
    parts.customerRow->addItem(parts.paidState);
    auto *removeTicket = new QToolButton(this);
    removeTicket->setObjectName(QStringLiteral("kotDeleteTicket"));
    styleDeleteButton(removeTicket);
    connect(removeTicket, &QToolButton::clicked, this, &KotCardWidget::requestTicketDeletion);
    parts.customerRow->addWidget(removeTicket);
    column->addLayout(parts.customerRow);

    parts.title->setIndented();
    column->addItem(parts.title);

    parts.captionRow = band();
    parts.captionRow->addItem(parts.quantityCaption);
    parts.captionRow->setStretch(0, 1);
    parts.captionRow->addItem(parts.itemCaption);
    parts.captionRow->setStretch(1, 2);
    const auto printButton = [this, &parts](const QString &label) {
        auto *button = new BusyButton(label, QStringLiteral("primary"), this);
        button->setObjectName(QStringLiteral("kotPrint") + label);
        parts.captionRow->addWidget(button);
        return button;
    };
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
    column->addLayout(parts.captionRow);

    QList<KotCardLines::Line> drawn;
    for (const orders::OrderItemModel &item : m_ticket.itemList)
        drawn.append({item.quantity, item.orderItemName, orderItemDetailLines(item, "order_detail_notes")});
    for (const orders::OrderDealModel &deal : m_ticket.deals)
        drawn.append({deal.orderDealQty, deal.orderDealName + QStringLiteral(" [Deal]"), {}});
    m_lines = new KotCardLines(std::move(drawn), m_ticket.orderNotes, this);
    const QList<QToolButton *> &removes = m_lines->deleteButtons();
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
    if (fullHeight) {
        // The lines stay at the top of the card's free height.
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(m_lines);
        column->addWidget(scroll, 1);
    } else {
        column->addWidget(m_lines);
    }
    column->addWidget(new KotStatusButton(m_orders, m_ticket.kotStatus, m_order.orderDetails.deliveryMethod, m_order,
                                          m_ticket, this));
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &KotCardWidget::updatePrintButtons);
    updatePrintButtons();
}

KotCardWidget::~KotCardWidget() = default;

const KotCardText &KotCardWidget::part(Part which) const
{
    switch (which) {
    case Part::method:
        return *m_parts->method;
    case Part::person:
        return m_parts->person->name();
    case Part::ticketNo:
        return *m_parts->ticketNo;
    case Part::time:
        return *m_parts->time;
    case Part::customer:
        return *m_parts->customer;
    case Part::paidState:
        return *m_parts->paidState;
    case Part::title:
        return *m_parts->title;
    case Part::quantityCaption:
        return *m_parts->quantityCaption;
    case Part::itemCaption:
        break;
    }
    return *m_parts->itemCaption;
}

QString KotCardWidget::text(Part which) const
{
    return part(which).text();
}

QString KotCardWidget::shownText(Part which) const
{
    return part(which).shownText();
}

QRect KotCardWidget::partRect(Part which) const
{
    return part(which).textRect();
}

QStringList KotCardWidget::spokenTexts() const
{
    QStringList texts;
    for (Part which :
         {Part::method, Part::person, Part::ticketNo, Part::time, Part::customer, Part::paidState, Part::title})
        texts << text(which).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (int i = 0; i < m_lines->lineCount(); ++i)
        texts << m_lines->textsOf(i).join(QStringLiteral(", "));
    if (!m_lines->notesText().isEmpty())
        texts << m_lines->notesText();
    texts << KotStatusConstants::localizedKotStatus(m_ticket.kotStatus);
    texts.removeAll(QString());
    return texts;
}

void KotCardWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const Parts &parts = *m_parts;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(parts.method->geometry(), theme::color(theme::kBrandTeal));
    painter.fillRect(parts.header->geometry(), KotStatusConstants::getStatusColor(m_ticket.kotStatus));
    painter.fillRect(parts.customerRow->geometry(), kBandTint);
    painter.fillRect(parts.captionRow->geometry(), kBandTint);
    const QColor ink = palette().color(QPalette::WindowText);
    for (const KotCardText *text : parts.strong() + parts.plain())
        text->paint(painter, ink);
    parts.person->paint(painter);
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

bool KotCardWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A cut name shows whole where its label would have.
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        for (Part which : {Part::person, Part::customer, Part::quantityCaption, Part::itemCaption}) {
            const QRect room = part(which).geometry();
            if (room.contains(at)) {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(which), this, room);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QFrame::event(event);
}

void KotCardWidget::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    for (KotCardText *text : m_parts->plain())
        text->setFont(font());
    for (KotCardText *text : m_parts->strong())
        text->setFont(boldOf(font()));
    m_parts->person->setFont(font());
    if (layout())
        layout()->invalidate();
    update();
}

void KotCardWidget::mousePressEvent(QMouseEvent *event)
{
    // A press held on the person column is the long press.
    if (event->button() == Qt::LeftButton && m_parts->person->geometry().contains(event->position().toPoint())) {
        m_heldLong = false;
        m_pressHold.start();
    }
    QFrame::mousePressEvent(event);
}

void KotCardWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_parts->person->geometry().contains(event->position().toPoint()))
        m_pressHold.stop();
    QFrame::mouseMoveEvent(event);
}

void KotCardWidget::leaveEvent(QEvent *event)
{
    m_pressHold.stop();
    QFrame::leaveEvent(event);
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
    m_pressHold.stop();
    // A press held long enough is no tap on the card.
    if (m_heldLong) {
        m_heldLong = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_order.isOrderSettled || !m_hooks.openOrder)
        return;
    m_hooks.openOrder(m_order);
}

}   // namespace ordering
